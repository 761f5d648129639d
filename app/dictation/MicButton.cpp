/*
 * A button that opens a dictation for one text target and passes the transcript to a callback. It
 * follows the model's changed() to enable or disable itself, and on a click makes sure a panel
 * covers its window before starting the model.
 */
#include "app/dictation/MicButton.h"

#include "app/dictation/DictationPanel.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"

namespace orvane {

MicButton::MicButton(DictationModel* model, DictationTarget target, DictationHost host,
                     std::optional<int> diameter, std::function<void(const QString&)> onTranscript,
                     QWidget* parent)
    : QToolButton(parent)
    , m_model(model)
    , m_target(std::move(target))
    , m_host(host)
    , m_onTranscript(std::move(onTranscript)) {
    setIcon(OrvaneSymbols::icon(QStringLiteral("mic"), OrvaneColor::textPrimary()));
    if (diameter) {
        setToolButtonStyle(Qt::ToolButtonIconOnly);
        setFixedSize(*diameter, *diameter);
        // Half the side as corner radius makes the square a circle: 28 gives 14.
        setStyleSheet(QStringLiteral("QToolButton { border-radius: %1px; }").arg(*diameter / 2));
    } else {
        setText(tr("Dictate"));
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    setAutoRaise(true);
    setToolTip(tr("Dictate on this computer; audio never leaves it"));
    setAccessibleName(tr("Dictate"));
    connect(this, &QToolButton::clicked, this, &MicButton::startDictation);
    if (m_model) {
        auto follow = [this] { setEnabled(m_model && !m_model->isOpen()); };
        connect(m_model, &DictationModel::changed, this, follow);
        // Sets the first state, since a dictation may already be open when the button is made.
        follow();
    }
}

void MicButton::startDictation() {
    if (!m_model)
        return;
    // The panel covers the window (or sheet) this button sits in.
    DictationPanel::over(m_model, m_host, window());
    QPointer<MicButton> self(this);
    // The result handler holds its own copy of the callback, not the button, so a transcript can
    // still be delivered after the button is deleted.
    auto onTranscript = m_onTranscript;
    m_model->start(m_target, m_host, DictationModel::Mode::dictate, [onTranscript](const QString& text) {
        if (onTranscript)
            onTranscript(text);
    });
}

} // namespace orvane
