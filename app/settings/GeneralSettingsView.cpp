/*
 * Builds the general settings page, with its appearance, updates and server boxes, and keeps it in
 * step with the application. What the person does goes out to the stored settings, the updater or
 * `switchServer`; change signals then lead back to `syncAppearance`, `syncUpdates` and `sync`,
 * which read the current values afresh. The page itself holds two things the application doesn't
 * know yet: the typed address, and `m_choosingCustom`, set while Custom is picked but no address
 * is applied. The sync methods use their widgets without null checks, so each may run only once
 * its box is built.
 */
#include "app/settings/GeneralSettingsView.h"

#include "app/shell/AppModel.h"
#include "app/shell/AppUpdater.h"
#include "design/page/PageChrome.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(OrvaneFont::subheadline());
    label->setWordWrap(true);
    paletteWithToken(label, QPalette::WindowText, OrvaneColor::textMuted);
    return label;
}

// Both parts count: an environment with production's id but another address isn't production, and
// the server box then shows.
bool sameEnvironment(const ServerEnvironment& a, const ServerEnvironment& b) {
    return a.id == b.id && a.baseURL == b.baseURL;
}

// A free function taking its arguments by value, so the coroutine's frame owns them and a
// suspended switch doesn't lean on the view or its lambda. If the application is already gone,
// nothing happens.
QCoro::Task<void> switchTo(QPointer<AppModel> app, ServerEnvironment environment) {
    if (app)
        co_await app->switchServer(std::move(environment));
}

} // namespace

// With neither an updater nor an application, `m_updater` stays null and the updates box is
// hidden.
GeneralSettingsView::GeneralSettingsView(AppModel* app, QWidget* parent, AppUpdater* updater)
    : QWidget(parent)
    , m_app(app)
    , m_updater(updater ? updater
                : app   ? app->updater()
                        : nullptr) {
    setObjectName(QStringLiteral("GeneralSettingsView"));
    switchServer = [this](ServerEnvironment environment) { return switchTo(m_app, std::move(environment)); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0); // the settings window gives every page its margins
    layout->setSpacing(OrvaneSpacing::lg);

    auto* appearanceSection = new QGroupBox(QStringLiteral("Appearance"), this);
    auto* appearanceForm = new QFormLayout(appearanceSection);
    auto* segments = new QWidget(appearanceSection);
    auto* segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    m_appearance = new QButtonGroup(this);
    m_appearance->setExclusive(true);
    const std::array themes{std::pair{OrvaneTheme::system, QStringLiteral("System")},
                            std::pair{OrvaneTheme::light, QStringLiteral("Light")},
                            std::pair{OrvaneTheme::dark, QStringLiteral("Dark")}};
    for (const auto& [theme, title] : themes) {
        auto* button = new QToolButton(segments);
        button->setText(title);
        button->setCheckable(true);
        button->setObjectName(QStringLiteral("Appearance-") + toWire(theme));
        // The theme's number is the button's id: `idClicked` turns it back into a theme, and
        // `appearanceButton` looks a button up by it.
        m_appearance->addButton(button, int(theme));
        segmentRow->addWidget(button);
    }
    segmentRow->addStretch(1);
    // The section's title already says what the segments choose; a row label repeating it read
    // as a stutter. Assistive technologies still hear the picker's name.
    segments->setAccessibleName(QStringLiteral("Appearance"));
    appearanceForm->addRow(segments);
    appearanceForm->addRow(caption(
        QStringLiteral("Follows this computer's setting by default. The web app keeps its own setting."),
        appearanceSection));
    layout->addWidget(appearanceSection);

    m_updatesSection = new QGroupBox(QStringLiteral("Updates"), this);
    m_updatesSection->setObjectName(QStringLiteral("UpdatesSection"));
    auto* updatesLayout = new QVBoxLayout(m_updatesSection);
    m_automaticChecks = new QCheckBox(QStringLiteral("Check for updates automatically"), m_updatesSection);
    m_automaticChecks->setObjectName(QStringLiteral("AutomaticUpdateChecks"));
    m_checkNow = new QPushButton(QStringLiteral("Check Now"), m_updatesSection);
    m_checkNow->setObjectName(QStringLiteral("CheckNow"));
    m_updatesCaption = caption(QString(), m_updatesSection);
    updatesLayout->addWidget(m_automaticChecks);
    updatesLayout->addWidget(m_checkNow, 0, Qt::AlignLeft);
    updatesLayout->addWidget(m_updatesCaption);
    layout->addWidget(m_updatesSection);
    // `toggled` also fires when code sets the box, which is why `syncUpdates` blocks signals while
    // it does so.
    connect(m_automaticChecks, &QAbstractButton::toggled, this, [this](bool on) {
        if (m_updater)
            m_updater->setAutomaticallyChecks(on);
    });
    connect(m_checkNow, &QPushButton::clicked, this, [this] {
        if (m_updater && m_updater->controller())
            m_updater->checkForUpdates();
    });
    if (m_updater) {
        connect(m_updater, &AppUpdater::canCheckForUpdatesChanged, this, &GeneralSettingsView::syncUpdates);
        connect(m_updater, &AppUpdater::automaticallyChecksChanged, this, &GeneralSettingsView::syncUpdates);
    }
    // Uses only the updates box, so it can run before the server widgets exist.
    syncUpdates();

    m_serverSection = new QGroupBox(QStringLiteral("Server"), this);
    m_serverSection->setObjectName(QStringLiteral("ServerSection"));
    auto* serverForm = new QFormLayout(m_serverSection);
    m_serverPicker = new QComboBox(m_serverSection);
    m_serverPicker->setObjectName(QStringLiteral("ServerPicker"));
    // Each item's data is the value `serverSelection` returns for it: a named server's id, or
    // "custom". `sync` finds the item by that value, not by its title.
    m_serverPicker->addItem(QStringLiteral("Production"), ServerEnvironment::production().id);
    m_serverPicker->addItem(QStringLiteral("Staging"), ServerEnvironment::staging().id);
    m_serverPicker->addItem(QStringLiteral("Local development"), ServerEnvironment::local().id);
    m_serverPicker->addItem(QStringLiteral("Custom"), customSelection);
    serverForm->addRow(QStringLiteral("Server"), m_serverPicker);

    m_customRow = new QWidget(m_serverSection);
    auto* customLayout = new QVBoxLayout(m_customRow);
    customLayout->setContentsMargins(0, 0, 0, 0);
    auto* fieldRow = new QHBoxLayout;
    m_customField = new QLineEdit(m_customRow);
    m_customField->setObjectName(QStringLiteral("ServerURL"));
    m_customField->setPlaceholderText(QStringLiteral("https://orvane.example.com"));
    m_useServer = new QPushButton(QStringLiteral("Use this server"), m_customRow);
    m_useServer->setObjectName(QStringLiteral("UseThisServer"));
    fieldRow->addWidget(m_customField, 1);
    fieldRow->addWidget(m_useServer);
    customLayout->addLayout(fieldRow);
    m_refusal = caption(QString(), m_customRow);
    m_refusal->setObjectName(QStringLiteral("ServerURLRefusal"));
    customLayout->addWidget(m_refusal);
    serverForm->addRow(QStringLiteral("Server URL"), m_customRow);

    m_current = new QLabel(m_serverSection);
    m_current->setObjectName(QStringLiteral("CurrentServer"));
    m_current->setTextInteractionFlags(Qt::TextSelectableByMouse);
    serverForm->addRow(QStringLiteral("Current"), m_current);
    serverForm->addRow(caption(
        QStringLiteral("Switching servers signs you out of the current one; sessions are kept per server."),
        m_serverSection));
    m_demoCaption = caption(QStringLiteral("Leave the demo workspace to change servers."), m_serverSection);
    m_demoCaption->setObjectName(QStringLiteral("DemoCaption"));
    serverForm->addRow(m_demoCaption);
    layout->addWidget(m_serverSection);
    layout->addStretch(1);

    // `idClicked` comes from a click and not from `setChecked`, so `syncAppearance` can move the
    // selection without writing the setting again.
    connect(m_appearance, &QButtonGroup::idClicked, this, [this](int id) {
        if (m_app && m_app->services())
            m_app->services()->settings()->setAppearance(OrvaneTheme(id));
    });
    // `activated` reports what the person picks, even the entry already shown, and stays silent
    // when `sync` sets the index. Picking the current named server again therefore still calls
    // `switchServer`.
    connect(m_serverPicker, &QComboBox::activated, this,
            [this](int index) { setServerSelection(m_serverPicker->itemData(index).toString()); });
    // Also fires for the text `showEvent` fills in, so the button and the refusal follow a stored
    // address too.
    connect(m_customField, &QLineEdit::textChanged, this, &GeneralSettingsView::sync);
    connect(m_customField, &QLineEdit::returnPressed, this, &GeneralSettingsView::applyCustomURL);
    connect(m_useServer, &QPushButton::clicked, this, &GeneralSettingsView::applyCustomURL);
    if (m_app && m_app->services()) {
        AppServices* services = m_app->services();
        connect(services, &AppServices::environmentChanged, this, &GeneralSettingsView::sync);
        connect(services, &AppServices::isDemoChanged, this, &GeneralSettingsView::sync);
        connect(services->settings(), &Settings::changed, this, [this](const QString& key) {
            if (key == QStringLiteral("appearance"))
                syncAppearance();
        });
    }
    syncAppearance();
    sync();
}

// Counts as production without services, which keeps the server box hidden.
ServerEnvironment GeneralSettingsView::environment() const {
    return m_app && m_app->services() ? m_app->services()->environment() : ServerEnvironment::production();
}

bool GeneralSettingsView::isDemo() const {
    return m_app && m_app->services() && m_app->services()->isDemo();
}

// On staging with Custom just picked, this is "custom" although the application still runs on
// staging; once `m_choosingCustom` is cleared it is staging's id again. An environment whose id
// starts with "custom:" gives "custom" whatever the flag says.
QString GeneralSettingsView::serverSelection() const {
    const ServerEnvironment current = environment();
    if (current.id.startsWith(QStringLiteral("custom:")) || m_choosingCustom)
        return customSelection;
    return current.id;
}

// Picking Custom only sets the flag. Any other value clears it and starts a switch, and a value
// that is neither staging's nor local's id means production.
void GeneralSettingsView::setServerSelection(const QString& value) {
    m_choosingCustom = value == customSelection;
    if (m_choosingCustom) {
        // Only shows the address field: nothing changes until an address is applied.
        sync();
        return;
    }
    ServerEnvironment chosen = ServerEnvironment::production();
    if (value == ServerEnvironment::staging().id)
        chosen = ServerEnvironment::staging();
    else if (value == ServerEnvironment::local().id)
        chosen = ServerEnvironment::local();
    // Puts the picker back on the server still in use. It moves to the chosen one when
    // `environmentChanged` arrives, so a switch that changes nothing leaves the picker showing the
    // real server.
    sync();
    if (switchServer)
        switchServer(chosen);
}

bool GeneralSettingsView::showsCustomAddress() const {
    return environment().id.startsWith(QStringLiteral("custom:")) || serverSelection() == customSelection;
}

QString GeneralSettingsView::customURL() const {
    return m_customField->text();
}

// The one test of the typed address, shared by the button's state, the refusal and
// `applyCustomURL`, so that they agree.
std::optional<ServerEnvironment> GeneralSettingsView::typedEnvironment() const {
    const QString text = m_customField->text().trimmed();
    // Typed in full, scheme and host, and an address the session token may travel to.
    const QUrl typed(text, QUrl::StrictMode);
    // `orvane.example.com` has no scheme, and `localhost:8080` reads as the scheme `localhost`
    // with no host, so both are turned down before the parser is asked.
    if (!typed.isValid() || typed.scheme().isEmpty() || typed.host().isEmpty() ||
        !ServerEnvironment::isAcceptableBaseURL(typed))
        return std::nullopt;
    return ServerEnvironment::parseCustomAddress(text).environment;
}

// Blank text is not an error, there is just nothing to apply. The parser's own message comes
// first; the general sentence covers text it reports no error for but `typedEnvironment` still
// refused.
QString GeneralSettingsView::customURLRefusal() const {
    const QString text = m_customField->text();
    if (text.trimmed().isEmpty() || typedEnvironment())
        return {};
    const CustomAddress address = ServerEnvironment::parseCustomAddress(text);
    if (!address.error.isEmpty())
        return address.error;
    return QStringLiteral("Enter a server address such as https://orvane.example.com.");
}

// Return in the field gets here without passing the button, so the address is tested again and not
// left to the button's disabled state.
void GeneralSettingsView::applyCustomURL() {
    if (isDemo())
        return;
    const std::optional<ServerEnvironment> chosen = typedEnvironment();
    if (!chosen)
        return;
    // Cleared before the switch so that the picker follows the real environment from now on.
    // Coming from staging, it shows Staging without the address row until `environmentChanged`
    // brings the custom one.
    m_choosingCustom = false;
    sync();
    if (switchServer)
        switchServer(*chosen);
}

// Null for a theme without a button; `syncAppearance` checks for that.
QAbstractButton* GeneralSettingsView::appearanceButton(OrvaneTheme theme) const {
    return m_appearance->button(int(theme));
}

void GeneralSettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window
    // returns, and must not wipe a half-typed address. A show by the application itself starts
    // over from the stored one.
    if (event->spontaneous())
        return;
    const std::optional<QUrl> stored =
        m_app && m_app->services() ? m_app->services()->settings()->customServerURL() : std::nullopt;
    m_customField->setText(stored ? stored->toString() : QString());
}

void GeneralSettingsView::syncAppearance() {
    const OrvaneTheme theme =
        m_app && m_app->services() ? m_app->services()->settings()->appearance() : OrvaneTheme::system;
    if (QAbstractButton* button = appearanceButton(theme))
        button->setChecked(true);
}

void GeneralSettingsView::syncUpdates() {
    // An updater without a controller counts as none: the box is hidden and its widgets are left
    // as they were.
    const bool available = m_updater && m_updater->controller();
    m_updatesSection->setVisible(available);
    if (!available)
        return;
    {
        // Without the blocker, `setChecked` would emit `toggled` and send the value just read back
        // to the updater.
        const QSignalBlocker blocker(m_automaticChecks);
        m_automaticChecks->setChecked(m_updater->automaticallyChecks());
    }
    m_checkNow->setEnabled(m_updater->canCheckForUpdates());
    m_updatesCaption->setText(
        QStringLiteral("Orvane asks ") + m_updater->feedHost() +
        QStringLiteral(" about a newer version once a day and installs one only if Orvane "
                       "signed it. Nothing about you or this computer is sent."));
}

// Rewrites the server box from the current environment. It runs on edits to the address as well as
// on changes of server or demo mode, so it must leave the field's text alone: changing it would
// emit `textChanged` and call this again.
void GeneralSettingsView::sync() {
    const ServerEnvironment current = environment();
    m_serverSection->setVisible(!sameEnvironment(current, ServerEnvironment::production()));
    const bool demo = isDemo();
    {
        const QSignalBlocker blocker(m_serverPicker);
        // `findData` gives -1 for a value no item carries; `qMax` turns that into 0, the
        // Production entry.
        m_serverPicker->setCurrentIndex(qMax(0, m_serverPicker->findData(serverSelection())));
    }
    m_serverPicker->setEnabled(!demo);
    m_customRow->setVisible(showsCustomAddress());
    // The form layout made the row's label as a widget of its own, and hiding the field doesn't
    // hide it.
    if (QWidget* label = qobject_cast<QFormLayout*>(m_serverSection->layout())->labelForField(m_customRow))
        label->setVisible(showsCustomAddress());
    m_customField->setEnabled(!demo);
    // Demo mode locks the picker, the field and this button together, whatever is typed.
    m_useServer->setEnabled(!demo && typedEnvironment().has_value());
    const QString refusal = customURLRefusal();
    m_refusal->setText(refusal);
    m_refusal->setVisible(!refusal.isEmpty());
    m_current->setText(current.baseURL.toString());
    m_demoCaption->setVisible(demo);
}

} // namespace orvane
