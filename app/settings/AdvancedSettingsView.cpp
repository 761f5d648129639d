/*
 * Builds the settings page that clears the on-disk cache, tells whether dictation is ready, and
 * shows the version and system with two web links. The handlers change `m_purged` or
 * `m_speechStatus` and then call `render()`, which writes both to the widgets and emits
 * `stateChanged`. Dictation is asked about on the first show, not at construction, so the two
 * function members can be replaced in between. Both coroutines hold a `QPointer` to the view and
 * stop after their wait if it has been destroyed.
 */
#include "app/settings/AdvancedSettingsView.h"

#include "ai/session/AssistantCopy.h"
#include "app/shell/AppModel.h"
#include "design/helpers/ExternalLink.h"
#include "design/page/PageChrome.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "kit/app/AppServices.h"
#include "kit/app/WebHandoff.h"
#include "kit/cache/DiskCache.h"
#include "kit/speech/PocketSphinxBackend.h"
#include "kit/speech/SpeechTranscriptionService.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The flag decides the font alone; wrapping and the muted colour apply either way. Explanatory
// texts pass true, while the dictation status passes false and keeps the default font.
QLabel* mutedLabel(const QString& text, QWidget* parent, bool subheadline) {
    auto* label = new QLabel(text, parent);
    if (subheadline)
        label->setFont(OrvaneFont::subheadline());
    label->setWordWrap(true);
    paletteWithToken(label, QPalette::WindowText, OrvaneColor::textMuted);
    return label;
}

// The service is a local of the coroutine, so it stays alive in the coroutine's frame until the
// answer has arrived.
QCoro::Task<SpeechAvailability> askDictation() {
    auto service = std::make_shared<SpeechTranscriptionService>(std::make_shared<PocketSphinxBackend>());
    const SpeechAvailability availability = co_await service->availability();
    co_return availability;
}

} // namespace

// The switch has no default, so a compiler that checks enum switches can point out a value added
// later. The empty string after it covers a value outside the four cases.
QString AdvancedSettingsView::speechStatusText(SpeechAvailability availability) {
    switch (availability) {
    case SpeechAvailability::unsupported:
        return QStringLiteral("On-device dictation isn\u2019t available on this device.");
    case SpeechAvailability::needsDownload:
        return QStringLiteral("Language asset downloads on first use");
    case SpeechAvailability::downloading:
        return QStringLiteral("Downloading the language asset\u2026");
    case SpeechAvailability::ready:
        return QStringLiteral("Ready");
    }
    return {};
}

// A denied microphone overrides every answer except unsupported, since there a microphone would
// not help. So ready with denied gives the microphone text, unsupported with denied still says
// that dictation isn't available, and needsDownload with undetermined gives the download text.
QString AdvancedSettingsView::speechStatusText(SpeechAvailability availability,
                                               MicrophoneAccess::Status microphone) {
    // The microphone button's own words, so the two never disagree.
    if (availability != SpeechAvailability::unsupported && microphone == MicrophoneAccess::Status::denied)
        return AssistantCopy::microphoneOff;
    return speechStatusText(availability);
}

AdvancedSettingsView::AdvancedSettingsView(AppModel* app, MacRouter*, QWidget* parent)
    : QWidget(parent)
    , m_app(app) {
    // Both defaults are plain functions that `readSpeechStatus()` calls later, so building the
    // page starts no recogniser.
    speechAvailability = askDictation;
    microphoneStatus = MicrophoneAccess::status;
    setObjectName(QStringLiteral("AdvancedSettingsView"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0); // the settings window gives every page its margins
    root->setSpacing(OrvaneSpacing::lg);

    auto* cacheBox = new QGroupBox(QStringLiteral("Cache"), this);
    auto* cache = new QVBoxLayout(cacheBox);
    cache->addWidget(mutedLabel(
        QStringLiteral(
            "Lists and pages are kept on disk so the app opens on what you last saw, then refreshes."),
        cacheBox, true));
    m_clearButton = new QPushButton(cacheBox);
    m_clearButton->setObjectName(QStringLiteral("clearCacheButton"));
    connect(m_clearButton, &QPushButton::clicked, this, &AdvancedSettingsView::clearCache);
    cache->addWidget(m_clearButton, 0, Qt::AlignLeft);
    root->addWidget(cacheBox);

    auto* speechBox = new QGroupBox(QStringLiteral("Speech"), this);
    auto* speech = new QVBoxLayout(speechBox);
    auto* speechForm = new QFormLayout;
    m_speechValue = mutedLabel(QString(), speechBox, false);
    m_speechValue->setObjectName(QStringLiteral("speechStatus"));
    speechForm->addRow(QStringLiteral("On-device dictation"), m_speechValue);
    speech->addLayout(speechForm);
    speech->addWidget(
        mutedLabel(QStringLiteral("Orvane transcribes with on-device speech models; the first use "
                                  "downloads the language asset."),
                   speechBox, true));
    root->addWidget(speechBox);

    auto* aboutBox = new QGroupBox(QStringLiteral("About"), this);
    auto* about = new QVBoxLayout(aboutBox);
    auto* aboutForm = new QFormLayout;
    // `m_app` is a `QPointer` and may be null, as may its services; the page then still shows a
    // version, from `ClientInfo::current()`.
    const ClientInfo info =
        m_app && m_app->services() ? m_app->services()->clientInfo() : ClientInfo::current();
    auto* version = new QLabel(info.version + QStringLiteral(" (") + info.build + QLatin1Char(')'), aboutBox);
    version->setObjectName(QStringLiteral("version"));
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The system as the person knows it; the service's platform name stays on the wire.
    auto* system = new QLabel(info.deviceDescription, aboutBox);
    system->setObjectName(QStringLiteral("system"));
    system->setTextInteractionFlags(Qt::TextSelectableByMouse);
    aboutForm->addRow(QStringLiteral("Version"), version);
    aboutForm->addRow(QStringLiteral("System"), system);
    about->addLayout(aboutForm);
    auto* help = new QPushButton(QStringLiteral("Help Center"), aboutBox);
    help->setObjectName(QStringLiteral("helpCenterButton"));
    connect(help, &QPushButton::clicked, this, &AdvancedSettingsView::openHelpCenter);
    auto* report = new QPushButton(QStringLiteral("Report a problem"), aboutBox);
    report->setObjectName(QStringLiteral("reportProblemButton"));
    connect(report, &QPushButton::clicked, this, &AdvancedSettingsView::reportProblem);
    ExternalLink::mark(help);
    ExternalLink::mark(report);
    // `AlignAbsolute` keeps the button at the left edge in right-to-left layouts too, where a
    // plain `AlignLeft` is mirrored.
    about->addWidget(help, 0, Qt::AlignLeft | Qt::AlignAbsolute);
    about->addWidget(report, 0, Qt::AlignLeft | Qt::AlignAbsolute);
    root->addWidget(aboutBox);
    root->addStretch(1);

    render();
}

AdvancedSettingsView::~AdvancedSettingsView() = default;

void AdvancedSettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_speechAsked) {
        // Set before the call, so hiding and showing the page again does not ask a second time.
        // The returned task is not awaited; it runs on by itself.
        m_speechAsked = true;
        readSpeechStatus();
    }
}

QCoro::Task<void> AdvancedSettingsView::readSpeechStatus() {
    QPointer<AdvancedSettingsView> self(this);
    if (!speechAvailability)
        co_return;
    // Also the result when the check throws: the page then says that dictation isn't available
    // instead of staying on the checking text.
    SpeechAvailability availability = SpeechAvailability::unsupported;
    try {
        availability = co_await speechAvailability();
    } catch (...) {
    }
    if (!self)
        co_return;
    // The microphone is read after the wait, so the text reflects its state at that moment. With
    // no function set it counts as undetermined, which does not override the engine's answer.
    m_speechStatus = speechStatusText(
        availability, microphoneStatus ? microphoneStatus() : MicrophoneAccess::Status::undetermined);
    render();
}

QCoro::Task<void> AdvancedSettingsView::clearCache() {
    // The disabled button doubles as the mark of a clearing in progress, so a direct call during
    // one returns here just as a click would do nothing.
    if (m_purged || !m_clearButton->isEnabled())
        co_return;
    QPointer<AdvancedSettingsView> self(this);
    m_clearButton->setEnabled(false); // one clearing at a time
    // The shared pointer held here keeps the cache alive through the wait, even if the application
    // model goes away meanwhile.
    std::shared_ptr<DiskCache> cache = m_app && m_app->services() ? m_app->services()->cache() : nullptr;
    if (cache) {
        try {
            co_await cache->removeAllEnvironments();
        } catch (...) {
            // What could not be removed is simply read again later; the person is not bothered.
        }
    }
    if (!self)
        co_return;
    m_purged = true;
    render();
}

void AdvancedSettingsView::openHelpCenter() {
    openPage(true);
}

void AdvancedSettingsView::reportProblem() {
    openPage(false);
}

// Both buttons end here: true opens the help page, false the support page. The address is built
// for the environment in use, and one that does not match that environment's server is dropped
// without a message.
void AdvancedSettingsView::openPage(bool help) {
    if (!m_app || !m_app->services())
        return;
    const ServerEnvironment environment = m_app->services()->environment();
    const QUrl url =
        WebHandoff::url(help ? WebHandoff::WebPage::help() : WebHandoff::WebPage::support(), environment);
    if (!linkMatchesServer(url, environment))
        return;
    // A handler set on the application model takes the link instead of the system.
    if (m_app->openExternalURL)
        m_app->openExternalURL(url);
    else
        ExternalLink::open(url, this);
}

void AdvancedSettingsView::render() {
    m_clearButton->setText(m_purged ? QStringLiteral("Cache cleared") : QStringLiteral("Clear cached data"));
    // Nothing sets `m_purged` back to false, so after a clearing the button stays disabled for the
    // life of this view.
    m_clearButton->setEnabled(!m_purged);
    m_speechValue->setText(m_speechStatus.value_or(QStringLiteral("Checking\u2026")));
    Q_EMIT stateChanged();
}

} // namespace orvane
