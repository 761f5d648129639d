/*
 * Builds the settings page that switches AI on or off, chooses between the on-device model and a
 * model server, and shows whether the chosen one answers. Choices are written to the settings or
 * the assistant; their change signals come back here, and `render()` redraws the page from the
 * stored values. `m_availability` holds the last answer, and empty means that a check is pending
 * or has not been made. Answers arrive from `refreshAvailability()`, from the assistant's own
 * signal, and again when the server section finds something that contradicts the status line. The
 * server sections are built the first time they are needed and only hidden afterwards.
 */
#include "app/settings/AssistantSettingsView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ai/models/AvailabilityText.h"
#include "ai/models/OllamaHostPolicy.h"
#include "ai/providers/AssistantAvailability.h"
#include "ai/providers/AssistantProviderFactory.h"
#include "ai/session/AssistantSession.h"
#include "app/assistant/AssistantModel.h"
#include "app/assistant/AssistantSettingsParts.h"
#include "app/assistant/ModelServerSection.h"
#include "app/assistant/RecommendedModelsSection.h"
#include "app/assistant/ServerAddressSection.h"
#include "app/settings/CalendarMailSection.h"
#include "app/shell/AppModel.h"
#include "app/shell/AppRecording.h"
#include "design/page/Spinner.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "kit/app/Settings.h"

namespace orvane {

namespace {

const QString onText =
    QStringLiteral("The assistant and “Describe the issue” use the model below. Turn this off "
                   "and Orvane loads no model and contacts no model server.");
const QString offText =
    QStringLiteral("Off. The assistant and “Describe the issue” are hidden, no model is loaded "
                   "and no model server is contacted. Dictation still turns speech into text on "
                   "this computer.");

// This page is Settings › AI, so its status points to the sections below it, never to itself.
std::optional<QString> statusProblem(const ModelAvailability& availability) {
    // No text means there is no problem to report, and `render()` then writes the available line.
    // The wording below applies only when the reason's value names a host on this computer; for
    // another host the general text stays, because advice to start a server here would not help.
    std::optional<QString> text = unavailableText(availability);
    if (!text || !availability.reason || !hostIsOnThisMac(availability.reason->value))
        return text;
    using Kind = ModelAvailability::UnavailableReason::Kind;
    switch (availability.reason->kind) {
    case Kind::ollamaUnreachable:
    case Kind::serverUnreachable:
        return QStringLiteral("No model server is running on this computer. Open Ollama or LM Studio if "
                              "you have one, or get one under Model server below.");
    case Kind::serverHasNoModels:
        return QStringLiteral("The model server on this computer has no model loaded. Load one of the "
                              "models that fit this computer, listed below.");
    // Other kinds keep the general text, even for a host on this computer.
    default:
        return text;
    }
}

} // namespace

AssistantSettingsView::AssistantSettingsView(AppModel* app, QWidget* parent)
    : QWidget(parent)
    , m_app(app) {
    setObjectName(QStringLiteral("AssistantSettingsView"));
    // The check reads `m_app` into a local before its first wait and uses only locals afterwards,
    // so it can finish after the view has gone.
    checkAvailability = [this]() -> QCoro::Task<ModelAvailability> {
        QPointer<AppModel> app = m_app;
        // With AI off no model server is asked anything.
        if (!app || !app->settings() || !aiEnabledIn(app))
            co_return ModelAvailability::unavailable(ModelAvailability::UnavailableReason::unknown({}));
        // The assistant's own check, so the page shows what the assistant will use.
        if (QPointer<AssistantModel> assistant = app->assistant()) {
            co_await assistant->refreshAvailability();
            // The assistant may have been destroyed during the wait, so its pointer is tested
            // again before its answer is read. The answer is copied to a local before it is
            // returned.
            if (assistant && assistant->availability()) {
                const ModelAvailability availability = *assistant->availability();
                co_return availability;
            }
            // The application may have closed or AI may have been turned off during the wait.
            // Without this second test the fallback below would contact a server although the
            // switch is off.
            if (!app || !app->settings() || !aiEnabledIn(app))
                co_return ModelAvailability::unavailable(ModelAvailability::UnavailableReason::unknown({}));
        }
        // Reached when there is no assistant or it has no answer: a provider made from the stored
        // settings is checked directly.
        auto provider = AssistantProviderFactory::makeProvider(*app->settings());
        const ModelAvailability availability = co_await AssistantAvailability::check(std::move(provider));
        co_return availability;
    };

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0); // the settings window gives every page its margins
    root->setSpacing(OrvaneSpacing::lg);

    auto* switchBox = new QGroupBox(this);
    auto* switchColumn = new QVBoxLayout(switchBox);
    m_enabled = new QCheckBox(QStringLiteral("Use AI in Orvane"), switchBox);
    m_enabled->setObjectName(QStringLiteral("aiEnabled"));
    // `toggled` also fires when `render()` sets the box from the stored value. `setAiEnabled()`
    // returns at once when the value is already stored, which keeps the two from calling each
    // other in a loop.
    connect(m_enabled, &QCheckBox::toggled, this, &AssistantSettingsView::setAiEnabled);
    m_enabledNote = settingsNote(QString(), switchBox);
    m_enabledNote->setObjectName(QStringLiteral("aiEnabledNote"));
    switchColumn->addWidget(m_enabled);
    switchColumn->addWidget(m_enabledNote);
    root->addWidget(switchBox);

    m_assistantBox = new QGroupBox(QStringLiteral("Assistant"), this);
    auto* assistant = new QVBoxLayout(m_assistantBox);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_provider = new QComboBox(m_assistantBox);
    m_provider->setObjectName(QStringLiteral("understandsWith"));
    // The item's data is the value handed to `setUsesModelServer()`. The order matters as well:
    // `render()` selects index 0 for the on-device model and index 1 for a server.
    m_provider->addItem(QStringLiteral("On-device model"), false);
    m_provider->addItem(QStringLiteral("A model server on this computer"), true);
    // `activated` fires only for a choice made by the person, so `setCurrentIndex()` in `render()`
    // does not write the setting back.
    connect(m_provider, &QComboBox::activated, this,
            [this](int index) { setUsesModelServer(m_provider->itemData(index).toBool()); });
    form->addRow(QStringLiteral("Understands with"), m_provider);
    auto* statusRow = new QHBoxLayout;
    m_spinner = makeSpinner(m_assistantBox);
    m_status = new QLabel(m_assistantBox);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    statusRow->addWidget(m_spinner);
    statusRow->addWidget(m_status, 1);
    form->addRow(QStringLiteral("Status"), statusRow);
    assistant->addLayout(form);
    m_privacy = settingsNote(QString(), m_assistantBox);
    m_privacy->setObjectName(QStringLiteral("privacy"));
    assistant->addWidget(m_privacy);
    root->addWidget(m_assistantBox);

    m_serverSections = new QWidget(this);
    auto* sections = new QVBoxLayout(m_serverSections);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(OrvaneSpacing::lg);
    // Added while still empty to hold its place: the sections built later appear between the
    // assistant box and the recording section.
    root->addWidget(m_serverSections);
    // Recording is the page's last section, below the model server's.
    root->addWidget(new CalendarMailSection(recordingOf(m_app), this));
    root->addStretch(1);

    if (m_app && m_app->settings()) {
        connect(m_app->settings(), &Settings::changed, this, [this](const QString& key) {
            static const QStringList watched = {
                QStringLiteral("aiProvider"),       QStringLiteral("ollamaHost"),
                QStringLiteral("localServerHost"),  QStringLiteral("ollamaModel"),
                QStringLiteral("localServerModel"), QStringLiteral("localServerContextTokens")};
            if (!watched.contains(key))
                return;
            // Every change of provider, model or address here (and in the server sections)
            // goes through the assistant, which rebuilds only when its configuration changed.
            reconfigureAssistant();
            render();
            // The assistant's configuration changed: its answer is checked afresh.
            AssistantAvailability::invalidate();
            m_availability.reset();
            // A page that has not been shown yet asks nothing; its first show makes the check.
            if (m_shownOnce)
                refreshAvailability();
        });
    }
    if (m_app && m_app->assistant()) {
        connect(m_app->assistant(), &AssistantModel::enabledChanged, this, &AssistantSettingsView::render);
        connect(m_app->assistant(), &AssistantModel::sessionChanged, this, &AssistantSettingsView::render);
        connect(m_app->assistant(), &AssistantModel::availabilityChanged, this, [this] {
            // A rebuild clears the assistant's answer until its new check comes back.
            if (QPointer<AssistantModel> assistant = m_app ? m_app->assistant() : nullptr) {
                // Redraws only when the answer differs from the one shown. A cleared answer counts
                // as different too, so the spinner comes back until the next one arrives.
                if (assistant->availability() != m_availability) {
                    m_availability = assistant->availability();
                    render();
                }
            }
        });
    }
    // Fills the labels that were created empty. It must stay after the widgets above are created,
    // since it writes to them without null checks, and it may already build the server sections
    // here.
    render();
}

AssistantSettingsView::~AssistantSettingsView() = default;

// Does nothing until the application, its assistant and its services are all there, since
// `configure()` is given the services.
void AssistantSettingsView::reconfigureAssistant() {
    if (m_app && m_app->assistant() && m_app->services())
        m_app->assistant()->configure(m_app->services());
}

bool AssistantSettingsView::aiEnabled() const {
    return aiEnabledIn(m_app);
}

void AssistantSettingsView::setAiEnabled(bool enabled) {
    if (!m_app || !m_app->settings() || enabled == aiEnabled())
        return;
    if (m_app->assistant())
        m_app->assistant()->setEnabled(enabled); // stores the switch and reconfigures
    else
        m_app->settings()->defaults().set(enabledKey, enabled);
    // Turned on, the page learns whether the model answers; it was not asked while off.
    if (enabled && m_shownOnce && !m_availability)
        refreshAvailability();
    // Without an assistant there is no `enabledChanged` to redraw the page, so it is redrawn here
    // in either case.
    render();
}

// Every provider other than `appleIntelligence` counts as a model server, so both `ollama` and
// `openAICompatible` give true.
bool AssistantSettingsView::usesModelServer() const {
    return m_app && m_app->settings() &&
           m_app->settings()->aiProvider() != AIProviderChoice::appleIntelligence;
}

void AssistantSettingsView::setUsesModelServer(bool value) {
    // Comparing the yes or no instead of the provider keeps a server choice intact: with
    // `openAICompatible` stored, choosing the server entry again returns here and does not reset
    // it to `ollama`.
    if (!m_app || !m_app->settings() || value == usesModelServer())
        return;
    // A model server always starts as Ollama; the server section switches to the other API
    // when that is what it finds.
    m_app->settings()->setAiProvider(value ? AIProviderChoice::ollama : AIProviderChoice::appleIntelligence);
}

void AssistantSettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_shownOnce) {
        // Only the first show asks. Later checks come from changed settings, from turning AI on
        // without an answer, or from the server section.
        m_shownOnce = true;
        refreshAvailability();
    }
}

QCoro::Task<void> AssistantSettingsView::refreshAvailability() {
    QPointer<AssistantSettingsView> self(this);
    // Numbers each request so that only the latest one may store its answer. If a second request
    // raises the counter from 4 to 5 while the first still waits, the first finds 5 instead of 4
    // and is dropped. The counter also moves when AI is off, which discards an answer still on its
    // way.
    const int generation = ++m_generation;
    if (!checkAvailability || !aiEnabled())
        co_return;
    const ModelAvailability availability = co_await checkAvailability();
    // The view is tested first, because `m_generation` can be read only while the view exists.
    if (!self || generation != m_generation)
        co_return;
    m_availability = availability;
    render();
}

// Safe to call on every redraw: once the sections exist it returns. They are children of
// `m_serverSections`, which deletes them with the page.
void AssistantSettingsView::ensureServerSections() {
    if (m_serverSection)
        return;
    m_serverSection = new ModelServerSection(m_app, m_serverSections);
    m_recommended = new RecommendedModelsSection(m_app, m_serverSections);
    m_address = new ServerAddressSection(m_app, m_serverSections);
    // No server, or a server without a model: the models that fit open by themselves.
    connect(m_serverSection, &ModelServerSection::needsModelChanged, m_recommended,
            &RecommendedModelsSection::setExpandWhen);
    connect(m_serverSection, &ModelServerSection::stateChanged, this,
            &AssistantSettingsView::followServerSection);
    // The cast is unchecked and relies on the constructor giving this container a `QVBoxLayout`;
    // another layout type there would have to be changed here too.
    auto* layout = static_cast<QVBoxLayout*>(m_serverSections->layout());
    layout->addWidget(m_serverSection);
    layout->addWidget(m_recommended);
    layout->addWidget(m_address);
}

void AssistantSettingsView::followServerSection() {
    // The section has just asked the server itself. A status line from an earlier answer that
    // disagrees about whether the server answers is asked again, through the assistant, so the
    // page (and everything else that uses the assistant) says what the section found.
    if (!m_serverSection || m_serverSection->looking() || !m_availability || !aiEnabled() ||
        !usesModelServer())
        return;
    using Kind = ModelAvailability::UnavailableReason::Kind;
    const auto& reason = m_availability->reason;
    // Any answer except the two unreachable kinds means that the server replied. A server with no
    // models therefore counts as reached.
    const bool statusReaches =
        !reason || (reason->kind != Kind::ollamaUnreachable && reason->kind != Kind::serverUnreachable);
    // A list that is present but empty still means that the server answered, so it agrees with a
    // status of no models. With the status at `ollamaUnreachable` and a list present, the two are
    // false and true, and the check is repeated.
    const bool sectionReaches = m_serverSection->models().has_value();
    if (statusReaches == sectionReaches)
        return;
    AssistantAvailability::invalidate();
    // Clearing the answer shows the spinner at once. It also makes further signals from the
    // section return early until a new answer is stored, so one disagreement does not start
    // several checks.
    m_availability.reset();
    render();
    refreshAvailability();
}

void AssistantSettingsView::render() {
    const bool enabled = aiEnabled();
    m_enabled->setChecked(enabled);
    m_enabledNote->setText(enabled ? onText : offText);
    m_assistantBox->setVisible(enabled);

    const bool server = usesModelServer();
    m_provider->setCurrentIndex(server ? 1 : 0);
    const bool local =
        m_app && m_app->settings() && m_app->settings()->aiProvider() == AIProviderChoice::openAICompatible;
    // With the on-device model chosen this is still the stored Ollama address; `server` is passed
    // beside it below, so the privacy text can tell the two apart.
    const QUrl host = !m_app || !m_app->settings() ? QUrl()
                      : local                      ? m_app->settings()->localServerHost()
                                                   : m_app->settings()->ollamaHost();

    m_spinner->setVisible(!m_availability);
    if (m_availability) {
        const std::optional<QString> problem = statusProblem(*m_availability);
        // A session describes its own privacy. Without one, the wording follows the chosen
        // provider.
        const AssistantSession* session =
            m_app && m_app->assistant() ? m_app->assistant()->session() : nullptr;
        const QString line = session  ? session->privacyLine()
                             : server ? QStringLiteral("Private · understood on this computer")
                                      : QStringLiteral("Private · understood on this device");
        // A problem text replaces the whole line. Without one, a page with no session and a server
        // chosen reads “Available · Private · understood on this computer”.
        m_status->setText(problem.value_or(QStringLiteral("Available · ") + line));
        setLabelColor(m_status, m_availability->isAvailable() ? OrvaneColor::ok() : OrvaneColor::warn());
    } else {
        m_status->setText(QStringLiteral("Checking…"));
        setLabelColor(m_status, OrvaneColor::textSecondary());
    }

    m_privacy->setText(OllamaHostPolicy::privacyText(host, server));
    // Only a server in use can warn: a host that is not loopback gets the warning colour, while
    // the on-device model keeps the normal one whatever address is stored.
    const bool warn =
        server && OllamaHostPolicy::hostVerdict(host).kind != OllamaHostPolicy::Verdict::Kind::loopback;
    setLabelColor(m_privacy, warn ? OrvaneColor::warn() : OrvaneColor::textSecondary());

    // Both conditions are needed, so with AI off the server sections are neither built nor shown,
    // even when a server is the stored choice.
    const bool showServer = enabled && server;
    if (showServer)
        ensureServerSections();
    m_serverSections->setVisible(showServer);
    // Emitted last, so a listener finds the widgets already matching the state.
    Q_EMIT stateChanged();
}

} // namespace orvane
