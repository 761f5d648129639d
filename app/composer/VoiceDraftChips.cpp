/*
 * Shows the composer model's voice notes as rows of text, choice buttons and a dismiss button. The
 * model holds the state: the constructor and each voiceNotesChanged signal lead to rebuild(),
 * which throws the rows away and makes them anew from voiceNotes(). Clicks go the other way, to
 * applyVoiceNote() or dismissVoiceNote(), and leave the rows alone; the view changes when the
 * model signals again. The VoiceNoteCopy functions supply most of the wording, and a text that
 * ends in a dash leads into what the row adds after it.
 */
#include "app/composer/VoiceDraftChips.h"

#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"
#include "kit/composer/ComposerModel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::StringLiterals;

namespace VoiceNoteCopy {
QString heading() {
    return u"From your voice command"_s;
}
// With count 2 and spoken "sam" this gives: 2 matches for “sam” —, and the candidates' buttons
// complete the line.
QString matchCount(qsizetype count, const QString& spoken) {
    return QString::number(count) + u" matches for \u201C"_s + spoken + u"\u201D \u2014"_s;
}
// No dash at the end, since rebuild() offers no choice for an unknown member.
QString notAMember(const QString& spoken) {
    return u"\u201C"_s + spoken + u"\u201D isn\u2019t a member here"_s;
}
QString projectMatchCount(qsizetype count, const QString& spoken) {
    return QString::number(count) + u" projects match \u201C"_s + spoken + u"\u201D \u2014"_s;
}
QString noProjectNamed(const QString& spoken) {
    return u"No project named \u201C"_s + spoken + u"\u201D"_s;
}
QString unreadableDate(const QString& spoken) {
    return u"Couldn\u2019t read the date \u201C"_s + spoken + u"\u201D \u2014"_s;
}
QString pickDate() {
    return u"Pick a date"_s;
}
QString notALabel(const QString& name) {
    return u"\u201C"_s + name + u"\u201D isn\u2019t an existing label \u2014"_s;
}
QString addAnyway() {
    return u"Add it anyway"_s;
}
// Holds no quoted text of its own: rebuild() appends a space and the comment in quotation marks.
QString commentAfterCreate() {
    return u"Comment after create:"_s;
}
QString removeQueuedComment() {
    return u"Remove the queued comment"_s;
}
QString understandingTimedOut() {
    return u"Understanding timed out"_s;
}
} // namespace VoiceNoteCopy

// The rows get a layout of their own below the heading, so rebuild() can empty it without touching
// the heading. The last call draws the notes the model already holds, for which no signal will
// come.
VoiceDraftChips::VoiceDraftChips(std::shared_ptr<ComposerModel> model, QWidget* parent)
    : QWidget(parent)
    , m_model(std::move(model)) {
    setObjectName(u"VoiceDraftChips"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    // Upper case is applied here, so other users of heading() get it in sentence case.
    auto* heading = new TokenLabel(VoiceNoteCopy::heading().toUpper(), OrvaneFont::eyebrow(0.06),
                                   [] { return OrvaneColor::textTertiary(); });
    layout->addWidget(heading);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(8);
    layout->addLayout(m_rows);
    connect(m_model.get(), &ComposerModel::voiceNotesChanged, this, &VoiceDraftChips::rebuild);
    rebuild();
}

void VoiceDraftChips::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, OrvaneColor::fillFaint());
}

// With no notes the heading stays on its own; this class does not hide itself.
void VoiceDraftChips::rebuild() {
    // takeAt() hands over the layout item but not the widget in it, so the two are freed
    // separately. The widget goes through deleteLater() because a click on one of its own buttons
    // may have led here, and that button must outlive its signal.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    // The click handlers hold the model weakly, so a button waiting for deletion does not keep it
    // alive; once the model is gone, a click does nothing.
    std::weak_ptr<ComposerModel> weak = m_model;
    for (const VoiceNote& note : m_model->voiceNotes()) {
        // Made without a parent; adding it to m_rows at the end of the loop gives it one.
        auto* row = new QWidget;
        row->setObjectName(u"VoiceNoteRow"_s);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        // Returns the label so that a branch can adjust it further, as the comment and failure
        // notes do. Both helpers capture the loop's locals by reference and must not be kept
        // beyond this pass.
        const auto addText = [&](const QString& text, std::function<QColor()> color) {
            auto* label = new TokenLabel(text, OrvaneFont::callout(), std::move(color));
            line->addWidget(label);
            return label;
        };
        const auto body = [] { return OrvaneColor::textBody(); };
        // An empty choice stands for accepting the note itself, with no candidate to pick, as for
        // a label that does not exist yet.
        const auto addChoice = [&](const QString& title, std::optional<ResolvedField> choice) {
            auto* button = new QPushButton(title);
            button->setProperty("controlSize", u"small"_s);
            button->setFont(OrvaneFont::subheadline());
            // The note and the choice are captured by value, because the loop's reference means
            // nothing by the time of a click. With row as context, the connection ends with the
            // row.
            connect(button, &QPushButton::clicked, row, [weak, note, choice] {
                if (auto model = weak.lock())
                    model->applyVoiceNote(note, choice);
            });
            line->addWidget(button);
        };
        bool isComment = false;
        // Each kind of note selects its branch at compile time. A new kind without a branch still
        // compiles and gives a row with nothing but the dismiss button, so add one here along with
        // its text.
        std::visit(
            [&](const auto& kind) {
                using K = std::decay_t<decltype(kind)>;
                if constexpr (std::is_same_v<K, VoiceNote::MemberMatches>) {
                    addText(VoiceNoteCopy::matchCount(kind.candidates.size(), kind.spoken), body);
                    for (const ResolvedField& candidate : kind.candidates)
                        addChoice(candidate.label, candidate);
                } else if constexpr (std::is_same_v<K, VoiceNote::MemberUnmatched>) {
                    addText(VoiceNoteCopy::notAMember(kind.spoken), body);
                } else if constexpr (std::is_same_v<K, VoiceNote::ProjectMatches>) {
                    addText(VoiceNoteCopy::projectMatchCount(kind.candidates.size(), kind.spoken), body);
                    for (const ResolvedField& candidate : kind.candidates)
                        addChoice(candidate.label, candidate);
                } else if constexpr (std::is_same_v<K, VoiceNote::ProjectUnmatched>) {
                    addText(VoiceNoteCopy::noProjectNamed(kind.spoken), body);
                } else if constexpr (std::is_same_v<K, VoiceNote::DateUnresolved>) {
                    addText(VoiceNoteCopy::unreadableDate(kind.spoken), body);
                    // Not a button: the due-date chip sets the day.
                    addText(VoiceNoteCopy::pickDate(), [] { return OrvaneColor::textSecondary(); });
                } else if constexpr (std::is_same_v<K, VoiceNote::LabelUnmatched>) {
                    addText(VoiceNoteCopy::notALabel(kind.name), body);
                    addChoice(VoiceNoteCopy::addAnyway(), std::nullopt);
                } else if constexpr (std::is_same_v<K, VoiceNote::Comment>) {
                    isComment = true;
                    TokenLabel* label = addText(
                        VoiceNoteCopy::commentAfterCreate() + u" \u201C"_s + kind.text + u"\u201D"_s, body);
                    label->setWordWrap(true);
                    // Caps a long comment at two lines plus 2 pixels of slack: a line spacing of
                    // 16 gives a maximum height of 34.
                    label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 2);
                    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
                } else if constexpr (std::is_same_v<K, VoiceNote::Failed>) {
                    TokenLabel* label =
                        addText(VoiceNoteCopy::understandingTimedOut(), [] { return OrvaneColor::bad(); });
                    // The row keeps to a short fixed sentence; the particular reason is found in
                    // the tooltip.
                    label->setToolTip(kind.description);
                }
            },
            note.kind);
        // Takes up the spare width, which keeps the dismiss button at the far end of the row.
        line->addStretch(1);
        auto* dismiss = new QToolButton;
        dismiss->setObjectName(u"VoiceNoteDismiss"_s);
        dismiss->setAutoRaise(true);
        dismiss->setIcon(OrvaneSymbols::icon(u"xmark"_s, OrvaneColor::textTertiary(), 12));
        dismiss->setToolTip(isComment ? VoiceNoteCopy::removeQueuedComment() : u"Dismiss"_s);
        // The button shows just an icon, so a screen reader needs the tooltip's text as its name.
        dismiss->setAccessibleName(dismiss->toolTip());
        connect(dismiss, &QToolButton::clicked, row, [weak, note] {
            if (auto model = weak.lock())
                model->dismissVoiceNote(note);
        });
        line->addWidget(dismiss);
        m_rows->addWidget(row);
    }
}

} // namespace orvane
