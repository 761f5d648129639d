/*
 * Builds the widget that shows an agent's drafted reply for review before it is sent. From top to
 * bottom it stacks a line of facts about the draft, a warning that the text goes out as written, a
 * scroll area with the reply and its structured lines, and, when the draft no longer matches the
 * journal, a second warning. The constructor lays all of this out once from its own copy of the
 * review, so a changed review needs a new widget.
 */
#include "app/agent/AgentDraftText.h"

#include "api/core/TextTrim.h"
#include "app/agent/LocalAgentState.h"
#include "design/page/PageChrome.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

const QString AgentDraftText::sendWarning = u"Goes to the buyer exactly as written"_s;
const QString AgentDraftText::changedWarning =
    u"This text differs from what the agent on this computer drafted: it was changed in Orvane since."_s;

namespace {

TokenLabel* draftLabel(const QString& text, const QFont& font, std::function<QColor()> color, QWidget* parent,
                       bool selectable = false) {
    auto* label = new TokenLabel(text, font, std::move(color), parent);
    label->setWordWrap(true);
    // Draft text comes from outside the interface. Without this setting QLabel guesses the format,
    // and a reply containing tags could be drawn as rich text and not as the characters that will
    // be sent.
    label->setTextFormat(Qt::PlainText);
    if (selectable)
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

// A box with a faint fill and round corners behind the structured lines.
class LinesBox : public QWidget {
public:
    explicit LinesBox(QWidget* parent)
        : QWidget(parent) {
        // Has to match the selector in the style sheet below. Selecting by this name also keeps
        // the fill and the round corners off the labels inside the box.
        setObjectName(u"draftLines"_s);
        styleWithTokens(this, [] {
            const QColor fill = OrvaneColor::fillFaint();
            return u"#draftLines { background: rgba(%1,%2,%3,%4); border-radius: 8px; }"_s.arg(fill.red())
                .arg(fill.green())
                .arg(fill.blue())
                .arg(fill.alphaF());
        });
        // A plain QWidget subclass does not paint its style sheet background unless this attribute
        // is set.
        setAttribute(Qt::WA_StyledBackground);
    }
};

} // namespace

QString AgentDraftText::timeText(const QDateTime& at, const QDateTime& now) {
    return agentTimeText(at, now);
}

// Joins the parts that are known with a middle dot. Form "Quote" and buyer " Ann " without a
// creation time give "Quote · for Ann"; a buyer name of only spaces or tabs is dropped like a
// missing one.
QString AgentDraftText::metaLine(const AgentDraftReview& review, const QDateTime& now) {
    QStringList parts{review.formName};
    const QString buyer = review.buyerName ? trimSpacesAndTabs(*review.buyerName) : QString();
    if (!buyer.isEmpty())
        parts.append(u"for "_s + buyer);
    if (review.createdAt)
        parts.append(u"drafted "_s + timeText(*review.createdAt, now));
    return parts.join(u" · "_s);
}

// The review is moved into m_review, so the body has to read the member and not the parameter.
AgentDraftText::AgentDraftText(AgentDraftReview review, std::optional<int> maxTextHeight, QWidget* parent)
    : QWidget(parent)
    , m_review(std::move(review)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* meta = draftLabel(metaLine(m_review), OrvaneFont::subheadline(), OrvaneColor::textSecondary, this);
    meta->setObjectName(u"draftMeta"_s);
    column->addWidget(meta);

    auto* warning = new QWidget(this);
    auto* warningRow = new QHBoxLayout(warning);
    warningRow->setContentsMargins(0, 0, 0, 0);
    warningRow->setSpacing(6);
    auto* plane = new QLabel(warning);
    const auto paintPlane = [plane] {
        plane->setPixmap(OrvaneSymbols::pixmap(u"paperplane"_s, 14, OrvaneColor::warn()));
    };
    paintPlane();
    // The pixmap has its color baked in, so it must be drawn again when the appearance changes.
    // With plane as the context object the connection ends when the label is destroyed, and the
    // captured pointer is not used after that.
    connect(&OrvaneAppearance::instance(), &OrvaneAppearance::changed, plane, paintPlane);
    warningRow->addWidget(plane);
    warningRow->addWidget(draftLabel(sendWarning, OrvaneFont::subheadline(), OrvaneColor::warn, warning), 1);
    column->addWidget(warning);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"draftScroll"_s);
    // Lets the body follow the width of the viewport, so long lines wrap. This matters because the
    // horizontal scroll bar is switched off and text running past the edge would be out of reach.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(m_scroll);
    body->setAutoFillBackground(false);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(8);
    auto* text = draftLabel(m_review.text, OrvaneFont::callout(), OrvaneColor::textPrimary, body, true);
    text->setObjectName(u"draftReply"_s);
    bodyColumn->addWidget(text);
    if (!m_review.structuredLines.isEmpty()) {
        auto* box = new LinesBox(body);
        auto* rows = new QVBoxLayout(box);
        rows->setContentsMargins(8, 8, 8, 8);
        rows->setSpacing(4);
        for (const FlooringDraftLines::Line& line : m_review.structuredLines) {
            auto* row = new QHBoxLayout;
            row->setSpacing(8);
            auto* label = draftLabel(line.label, OrvaneFont::subheadline(), OrvaneColor::textSecondary, box);
            // One fixed width for all the labels lines the values up in a column, although each
            // row has a layout of its own.
            label->setFixedWidth(110);
            label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
            row->addWidget(label, 0, Qt::AlignTop);
            row->addWidget(
                draftLabel(line.value, OrvaneFont::subheadline(), OrvaneColor::textBody, box, true), 1,
                Qt::AlignTop);
            rows->addLayout(row);
        }
        bodyColumn->addWidget(box);
    }
    // Takes up spare height, so a short reply stays at the top of the viewport.
    bodyColumn->addStretch(1);
    m_scroll->setWidget(body);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Repeated on purpose: QScrollArea::setWidget turns autoFillBackground on for the widget it
    // receives, so the earlier call alone would leave an opaque body.
    body->setAutoFillBackground(false);
    // The limit covers the whole scroll area, structured lines included, and longer content
    // scrolls. With 200 the area grows to at most 200 pixels and the stretch at the end takes the
    // rest; without a limit the area itself takes the spare height.
    if (maxTextHeight)
        m_scroll->setMaximumHeight(*maxTextHeight);
    // With a limit the room left over goes below the warnings, not between them.
    column->addWidget(m_scroll, maxTextHeight ? 0 : 1);

    if (m_review.matchesJournal == false) {
        auto* changed = draftLabel(changedWarning, OrvaneFont::subheadline(), OrvaneColor::warn, this);
        changed->setObjectName(u"draftChanged"_s);
        column->addWidget(changed);
    }
    if (maxTextHeight)
        column->addStretch(1);
}

} // namespace orvane
