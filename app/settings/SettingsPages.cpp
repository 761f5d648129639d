#include "app/settings/SettingsPages.h"

#include "app/settings/AccountSettingsView.h"
#include "app/settings/AdvancedSettingsView.h"
#include "app/settings/CalendarMailSection.h"
#include "app/shell/AppRecording.h"

#include <QVBoxLayout>

namespace orvane {

namespace {

// The assistant's page. "Calendar and Mail" is always its last section, below the model
// server sections.
QWidget* makeAssistantPage(AppModel* app, QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("AssistantSettingsView"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0); // the settings window gives every page its margins
    layout->addWidget(new CalendarMailSection(recordingOf(app), page));
    layout->addStretch(1);
    return page;
}

} // namespace

QWidget* makeSettingsPage(SettingsTab tab, AppModel* app, MacRouter* router, QWidget* parent) {
    switch (tab) {
    case SettingsTab::account:
        return new AccountSettingsView(app, router, parent);
    case SettingsTab::advanced:
        return new AdvancedSettingsView(app, router, parent);
    case SettingsTab::ai:
        return makeAssistantPage(app, parent);
    case SettingsTab::general:
    case SettingsTab::agent:
        return nullptr;
    }
    return nullptr;
}

} // namespace orvane
