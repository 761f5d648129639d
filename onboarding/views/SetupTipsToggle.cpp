/*
 * Ties a checkbox to the draft's setupTipsOptIn in both directions: a toggle writes to the model,
 * and render copies the draft into the box. Each side compares first, so one update does not set
 * off another.
 */
#include "onboarding/views/SetupTipsToggle.h"

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"

namespace orvane {

SetupTipsToggle::SetupTipsToggle(OnboardingModel* model, QWidget* parent)
    : QCheckBox(SentenceCopy::setupTipsLabel(), parent)
    , m_model(model) {
    setObjectName(QStringLiteral("SetupTips"));
    setFont(OrvaneFont::callout());
    setStyleSheet(QStringLiteral("QCheckBox { color: %1; spacing: 10px; }"
                                 "QCheckBox::indicator { width: 16px; height: 16px; border: 1px solid %2;"
                                 " border-radius: 4px; background: transparent; }"
                                 "QCheckBox::indicator:checked { background: %3; border-color: %3; }")
                      .arg(styleColor(OrvaneColor::textBody()), styleColor(OrvaneColor::borderStrong()),
                           styleColor(OrvaneColor::textStrong())));
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        if (m_model && m_model->draft().setupTipsOptIn != on)
            m_model->updateDraft([on](OnboardingDraft& d) { d.setupTipsOptIn = on; });
    });
    render();
}

void SetupTipsToggle::render() {
    // With the draft on and the box still clear, setChecked emits toggled(true); the handler finds
    // the draft already true and writes nothing.
    if (m_model && isChecked() != m_model->draft().setupTipsOptIn)
        setChecked(m_model->draft().setupTipsOptIn);
}

} // namespace orvane
