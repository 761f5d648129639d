/*
 * Builds the widget for one transcript row and keeps it in step with newer states of that row. The
 * variant in `m_row.kind` picks a content widget at layout index 0, and disclosures of retrieved
 * records follow it from index 1. A new state goes through an in-place update where the kind
 * allows it and through a full rebuild otherwise. Both routes end in `syncResults`, which reads
 * `m_row`, so `m_row` must hold the new state before that call. Taps on chips and on retrieved
 * records leave through the same chip handler.
 */
#include "app/assistant/chat/ChatRowView.h"

#include "api/core/Overloaded.h"

#include "ai/session/AssistantItem.h"
#include "ai/session/AssistantSession.h"
#include "app/assistant/chat/ChatMessageViews.h"
#include "app/assistant/chat/ChatToolRowView.h"
#include "app/assistant/chat/ConfirmCardView.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/MarkdownTextView.h"
#include "design/views/TokenLabel.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

// One retrieved record: its title over its detail, the whole width pressable when it has a path.
class ResultRowButton : public QAbstractButton {
public:
    // The two child labels do all the drawing; the button around them supplies the press, the
    // keyboard access and the accessible name.
    ResultRowButton(const ToolPresentation::Row& row, QWidget* parent)
        : QAbstractButton(parent) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        auto* title = new TokenLabel(
            row.title, OrvaneFont::callout(), [] { return OrvaneColor::textPrimary(); }, this);
        title->setWordWrap(true);
        layout->addWidget(title);
        auto* detail = new TokenLabel(
            row.detail, OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); }, this);
        detail->setWordWrap(true);
        layout->addWidget(detail);
        setAccessibleName(row.title);
        setAccessibleDescription(row.detail);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // A record without a path has nowhere to lead. Disabling the button keeps Qt from emitting
        // `clicked` for it, while its text stays on show.
        setEnabled(row.path.has_value());
        if (row.path)
            setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }
    // Both labels wrap, so a narrower row needs more height. Answering true makes the enclosing
    // layout ask `heightForWidth` instead of relying on the size hint alone.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }

protected:
    // `QAbstractButton` leaves this pure virtual, so an override has to exist even though there is
    // no frame or background to draw.
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

ChatRowView::ChatRowView(ChatRow row, AssistantSession* session, ChipHandler onChip,
                         std::function<void(const QString& callId)> onComposer, QWidget* parent)
    : QWidget(parent)
    , m_row(std::move(row))
    , m_session(session)
    , m_onChip(std::move(onChip))
    , m_onComposer(std::move(onComposer)) {
    // The layout must exist before `build`, which inserts into it. On this first run `m_content`
    // is null and `m_results` is empty, so the deletions there do nothing.
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    build();
}

// An equal row returns at once and leaves the widgets untouched. The comparison of variant indexes
// has to come before `updateInPlace`, because the casts there rely on `m_content` having been made
// for the same kind.
void ChatRowView::setRow(ChatRow row) {
    if (row == m_row)
        return;
    if (row.kind.index() == m_row.kind.index() && updateInPlace(row)) {
        m_row = std::move(row);
        syncResults();
        return;
    }
    m_row = std::move(row);
    build();
}

// Starts from nothing: the old disclosures go as well, so one that was open comes back as a new
// view. Deleting a widget also takes it out of the layout, which leaves index 0 free for the new
// content.
void ChatRowView::build() {
    for (const Results& results : m_results)
        delete results.view;
    m_results.clear();
    delete m_content;
    // Looks up `m_onChip` at the time of the tap and tolerates an empty handler. Capturing `this`
    // works because the widgets that receive the lambda are children of this row and are destroyed
    // with it.
    auto onChip = [this](const ChatChip& chip) {
        if (m_onChip)
            m_onChip(chip);
    };
    m_content = std::visit(
        Overloaded{
            [&](const ChatRow::User& user) -> QWidget* { return new ChatUserBubble(user.text, this); },
            [&](const ChatRow::Assistant& reply) -> QWidget* {
                // `openLink` returns a bool, but the prose takes a function returning void;
                // `std::function` accepts it and drops the result.
                return new ChatAssistantProse(reply.text, reply.streaming, &ChatRowView::openLink, this);
            },
            [&](const ChatRow::Notice& notice) -> QWidget* {
                return new ChatNoticeLine(notice.tone, notice.text, this);
            },
            [&](const ChatRow::Tool& tool) -> QWidget* {
                return new ChatToolUnitRow(tool.unit, onChip, this);
            },
            [&](const ChatRow::Group& group) -> QWidget* {
                return new ChatToolGroupRow(group.units, onChip, this);
            },
            [&](const ChatRow::Confirm& confirm) -> QWidget* {
                // `m_session` is a `QPointer`, so the card gets null if the session has been
                // destroyed by the time the row is built.
                return new ConfirmCardView(confirm.step, m_session, m_onComposer, this);
            },
            [&](const ChatRow::Clarify& clarify) -> QWidget* {
                return new ChatClarifyRow(clarify.step, onChip, this);
            },
        },
        m_row.kind);
    m_layout->insertWidget(0, m_content);
    syncResults();
}

// Pushes the new state into the existing widget and returns false when only a rebuild will do.
// `m_row` still holds the old state here, so the code reads from the argument. A question row has
// no setter, so any change to it leads to a rebuild.
bool ChatRowView::updateInPlace(const ChatRow& row) {
    return std::visit(Overloaded{
                          [&](const ChatRow::User& user) {
                              static_cast<ChatUserBubble*>(m_content)->setText(user.text);
                              return true;
                          },
                          [&](const ChatRow::Assistant& reply) {
                              static_cast<ChatAssistantProse*>(m_content)->set(reply.text, reply.streaming);
                              return true;
                          },
                          [&](const ChatRow::Notice& notice) {
                              static_cast<ChatNoticeLine*>(m_content)->set(notice.tone, notice.text);
                              return true;
                          },
                          [&](const ChatRow::Tool& tool) {
                              static_cast<ChatToolUnitRow*>(m_content)->setUnit(tool.unit);
                              return true;
                          },
                          [&](const ChatRow::Group& group) {
                              static_cast<ChatToolGroupRow*>(m_content)->setUnits(group.units);
                              return true;
                          },
                          [&](const ChatRow::Confirm& confirm) {
                              static_cast<ConfirmCardView*>(m_content)->setStep(confirm.step);
                              return true;
                          },
                          [&](const ChatRow::Clarify&) { return false; },
                      },
                      row.kind);
}

// Works in four steps: collect the row's tool steps, look up their records, take over the views
// that still fit, then delete the rest and create what is missing. With no session or no steps the
// wanted list is empty, so the existing disclosures are all removed.
void ChatRowView::syncResults() {
    // Only tool and group rows list what their read tools retrieved.
    QList<const ChatToolStep*> steps;
    if (const auto* tool = std::get_if<ChatRow::Tool>(&m_row.kind)) {
        for (const ChatToolStep& step : tool->unit.steps())
            steps.append(&step);
    } else if (const auto* group = std::get_if<ChatRow::Group>(&m_row.kind)) {
        for (const ChatToolUnit& unit : group->units) {
            for (const ChatToolStep& step : unit.steps())
                steps.append(&step);
        }
    }
    QList<Results> next;
    if (m_session && !steps.isEmpty()) {
        const QList<AssistantItem>& items = m_session->items();
        for (const ChatToolStep* step : steps) {
            // A step whose item has no records yet is passed over. It gains a disclosure on a
            // later sync, once the session holds its results.
            std::optional<ToolPresentation> presentation = retrievedResults(items, step->id);
            if (!presentation)
                continue;
            next.append({step->id, std::move(*presentation), nullptr});
        }
    }
    // Keep a disclosure (and whether it is open) while its step's records stay the same.
    for (Results& wanted : next) {
        for (Results& old : m_results) {
            if (old.view && old.stepId == wanted.stepId && old.presentation == wanted.presentation) {
                // Moving the pointer marks the old entry as claimed, so it is neither deleted
                // below nor handed out twice. For steps A and B where only B's records changed, A
                // keeps its view and B's is deleted and made anew.
                wanted.view = old.view;
                old.view = nullptr;
                break;
            }
        }
    }
    for (const Results& old : m_results)
        delete old.view;
    // Index 0 belongs to the content widget. Qt takes a kept view out of its old place before
    // inserting it, so going through the list in order puts two disclosures at 1 and 2, whatever
    // their places before.
    int position = 1;
    for (Results& wanted : next) {
        if (!wanted.view)
            wanted.view = resultsDisclosure(wanted.presentation, m_onChip, this);
        m_layout->insertWidget(position++, wanted.view);
    }
    m_results = std::move(next);
}

// An allowlist: a scheme not named here, such as `file`, is refused, and so is a relative link,
// which has no scheme. True means the link was handed to the opener, whose own outcome is not
// looked at.
bool ChatRowView::openLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme.isEmpty())
        return false;
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
        scheme != QLatin1String("mailto"))
        return false;
    MarkdownTextView::defaultOpener()(url);
    return true;
}

std::optional<ToolPresentation> ChatRowView::retrievedResults(const QList<AssistantItem>& items,
                                                              const QString& stepId) {
    for (const AssistantItem& item : items) {
        if (item.id != stepId)
            continue;
        const ToolCard* card = item.toolCardPointer();
        // The first item with a matching id settles the answer. If it has no usable records the
        // search ends here and does not go on to later items.
        if (!card || !card->presentation || card->presentation->rows.isEmpty())
            return std::nullopt;
        return card->presentation;
    }
    return std::nullopt;
}

QWidget* ChatRowView::resultsDisclosure(const ToolPresentation& presentation, ChipHandler onChip,
                                        QWidget* parent) {
    auto* label = new TokenLabel(tr("Show %1 retrieved results").arg(presentation.rows.size()),
                                 OrvaneFont::callout(), [] { return OrvaneColor::textSecondary(); });
    label->setAccessibleName(label->text());
    // Captures copies of the presentation and the handler, so the builder can run after this
    // function has returned and its reference argument is gone.
    auto details = [presentation, onChip]() -> QWidget* {
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        for (const ToolPresentation::Row& row : presentation.rows) {
            auto* button = new ResultRowButton(row, box);
            button->setObjectName(row.id);
            // With `box` as context, the connection ends when the box is destroyed. The row is
            // captured by value because the loop variable is gone by the time of a click.
            QObject::connect(button, &QAbstractButton::clicked, box, [row, onChip] {
                if (onChip && row.path)
                    onChip(ChatChip{row.title, std::nullopt, std::nullopt, row.path});
            });
            layout->addWidget(button);
        }
        // Added after the records so that it stands below the last one, and only when the tool
        // reported that there may be more than it returned.
        if (presentation.mayHaveMore) {
            auto* note = new TokenLabel(
                tr("This is a limited set of results. Narrow the request to see other records."),
                OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); }, box);
            note->setObjectName(QStringLiteral("limitedNote"));
            note->setWordWrap(true);
            layout->addWidget(note);
        }
        return box;
    };
    auto* disclosure = new ChatDisclosure(true, label, std::move(details), parent);
    disclosure->setObjectName(QStringLiteral("retrievedResults"));
    return disclosure;
}

} // namespace orvane
