/*
 * Builds the settings group that finds a model server, lets the person pick its model and, for an
 * OpenAI-compatible server, states the context it was loaded with. Two coroutines ask
 * ModelServerDetector about the configured server; the answer passes through
 * keepingAChosenServer() into m_notFound, m_models and m_offered, and render() redraws the widgets
 * from those members and the settings. A changed provider or host or a finished download starts a
 * new check, while a changed model or context just redraws. m_generation numbers the checks, so an
 * answer overtaken by a later check or an adoption is dropped. Automatic checks wait until the
 * section has been shown once.
 */
#include "app/assistant/ModelServerSection.h"
#include "design/helpers/ExternalLink.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ai/models/OllamaModelDownloads.h"
#include "ai/providers/LocalModelCatalog.h"
#include "app/assistant/AssistantModel.h"
#include "app/assistant/AssistantSettingsParts.h"
#include "app/shell/AppModel.h"
#include "design/page/Spinner.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "kit/app/Settings.h"
#include "kit/platform/DefaultsSuite.h"

namespace orvane {

namespace {

// The fit note is display text only; callers keep the bare name as the item's data. A name the
// catalogue does not know has no memory figure to compare, so it is shown without a note.
QString modelLabel(const QString& name) {
    const std::optional<LocalModel> model = LocalModelCatalog::model(name);
    if (!model)
        return name;
    switch (LocalModelCatalog::fit(model->memoryGB, LocalModelCatalog::physicalMemory())) {
    case LocalModelCatalog::Fit::comfortable:
        return name + QStringLiteral(" · fits this computer");
    case LocalModelCatalog::Fit::tight:
        return name + QStringLiteral(" · tight on this computer");
    case LocalModelCatalog::Fit::tooLarge:
        return name + QStringLiteral(" · too large for this computer");
    }
    return name;
}

// The second value goes into the picker as item data and is what gets stored. 0 stands for
// "unknown" and is turned into an empty optional before it reaches the settings.
const QList<std::pair<QString, qint64>>& contextChoices() {
    static const QList<std::pair<QString, qint64>> choices = {
        {QStringLiteral("Unknown — use a conservative budget"), 0},
        {QStringLiteral("4k"), 4096},
        {QStringLiteral("8k"), 8192},
        {QStringLiteral("16k"), 16384},
        {QStringLiteral("32k"), 32768},
    };
    return choices;
}

} // namespace

ModelServerSection::ModelServerSection(AppModel* app, QWidget* parent)
    : QGroupBox(QStringLiteral("Model server"), parent)
    , m_app(app) {
    setObjectName(QStringLiteral("ModelServerSection"));
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    auto* serverRow = new QHBoxLayout;
    serverRow->setSpacing(OrvaneSpacing::md);
    m_spinner = makeSpinner(this);
    m_serverText = new QLabel(this);
    m_serverText->setObjectName(QStringLiteral("serverName"));
    m_serverText->setWordWrap(true);
    m_lookAgain = new QPushButton(QStringLiteral("Look again"), this);
    m_lookAgain->setObjectName(QStringLiteral("lookAgain"));
    // The returned task is not awaited: a QCoro task starts running at the call and goes on by
    // itself after the handler returns.
    connect(m_lookAgain, &QPushButton::clicked, this, [this] { lookForServers(); });
    serverRow->addWidget(m_spinner);
    serverRow->addWidget(m_serverText, 1);
    serverRow->addWidget(m_lookAgain);
    form->addRow(QStringLiteral("Server"), serverRow);

    // The label is kept in a member because render() has to hide it together with its picker;
    // hiding the field alone would leave the caption standing in the form.
    m_modelLabel = new QLabel(QStringLiteral("Model"), this);
    m_modelPicker = new QComboBox(this);
    m_modelPicker->setObjectName(QStringLiteral("modelPicker"));
    // Long model names must not widen the whole settings page, so the picker's width does not
    // follow its contents.
    m_modelPicker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The activated signal comes from the person's choice and not from setCurrentIndex(), so
    // refilling the picker in rebuildModelPicker() does not write to the settings.
    connect(m_modelPicker, &QComboBox::activated, this, [this](int index) {
        if (!m_app || !m_app->settings())
            return;
        // The data is the plain model name, without the fit note. For a local server the first
        // entry carries an empty name, which leaves the choice to the server's own list.
        const QString value = m_modelPicker->itemData(index).toString();
        if (usesLocalServer())
            m_app->settings()->setLocalServerModel(value);
        else
            m_app->settings()->setOllamaModel(value);
    });
    form->addRow(m_modelLabel, m_modelPicker);

    m_contextLabel = new QLabel(QStringLiteral("Context loaded by the server"), this);
    m_contextLabel->setWordWrap(true);
    m_contextPicker = new QComboBox(this);
    m_contextPicker->setObjectName(QStringLiteral("contextPicker"));
    for (const auto& [label, tokens] : contextChoices())
        m_contextPicker->addItem(label, tokens);
    connect(m_contextPicker, &QComboBox::activated, this, [this](int index) {
        if (!m_app || !m_app->settings())
            return;
        const qint64 tokens = m_contextPicker->itemData(index).toLongLong();
        // Choosing 0 clears the stored value, while 8192 is stored as 8192. render() maps the
        // empty value back to 0 when it selects the entry.
        m_app->settings()->setLocalServerContextTokens(tokens < 1 ? std::nullopt
                                                                  : std::optional<qint64>(tokens));
    });
    form->addRow(m_contextLabel, m_contextPicker);
    column->addLayout(form);

    m_contextNote =
        settingsNote(QStringLiteral("Match the context configured when loading the model in your server. "
                                    "This setting does not resize the server’s context."),
                     this);
    column->addWidget(m_contextNote);

    // A typed-in address that is silent keeps its place; the server found elsewhere is a choice.
    m_offerBlock = new QWidget(this);
    m_offerBlock->setObjectName(QStringLiteral("offerBlock"));
    auto* offer = new QHBoxLayout(m_offerBlock);
    offer->setContentsMargins(0, 0, 0, 0);
    offer->setSpacing(OrvaneSpacing::md);
    m_offerText = settingsNote(QString(), m_offerBlock);
    m_offerText->setObjectName(QStringLiteral("offerText"));
    m_offerButton = new QPushButton(m_offerBlock);
    m_offerButton->setObjectName(QStringLiteral("useFoundServer"));
    // The offer can be withdrawn by a later check, so the handler reads m_offered at the time of
    // the click instead of capturing a server when the button is made.
    connect(m_offerButton, &QPushButton::clicked, this, [this] {
        if (m_offered)
            adoptServer(*m_offered);
    });
    offer->addWidget(m_offerText, 1);
    offer->addWidget(m_offerButton, 0, Qt::AlignTop);
    column->addWidget(m_offerBlock);

    m_helpBlock = new QWidget(this);
    m_helpBlock->setObjectName(QStringLiteral("helpBlock"));
    auto* help = new QVBoxLayout(m_helpBlock);
    help->setContentsMargins(0, 0, 0, 0);
    help->setSpacing(OrvaneSpacing::md);
    help->addWidget(
        settingsNote(QStringLiteral("To run models on this computer, install a model server app. Ollama "
                                    "and LM Studio are free: download one, open it, and Orvane finds it."),
                     m_helpBlock));
    auto* links = new QHBoxLayout;
    links->setSpacing(OrvaneSpacing::md);
    // The host application may supply its own way to open pages through openExternalURL; without
    // it the link is opened directly. Both buttons copy this lambda, so it may outlive the
    // constructor.
    const auto open = [this](const QUrl& url) {
        if (m_app && m_app->openExternalURL)
            m_app->openExternalURL(url);
        else
            ExternalLink::open(url, this);
    };
    auto* getOllama = new QPushButton(QStringLiteral("Get Ollama"), m_helpBlock);
    getOllama->setObjectName(QStringLiteral("getOllama"));
    connect(getOllama, &QPushButton::clicked, this,
            [open] { open(ModelServerDetector::ollamaDownloadPage()); });
    auto* getLMStudio = new QPushButton(QStringLiteral("Get LM Studio"), m_helpBlock);
    getLMStudio->setObjectName(QStringLiteral("getLMStudio"));
    connect(getLMStudio, &QPushButton::clicked, this, [open] { open(ModelServerDetector::lmStudioPage()); });
    ExternalLink::mark(getOllama);
    ExternalLink::mark(getLMStudio);
    links->addWidget(getOllama);
    links->addWidget(getLMStudio);
    links->addStretch(1);
    help->addLayout(links);
    column->addWidget(m_helpBlock);

    // The stored model is not on the server: the page names the one every request goes out with.
    m_activeModelNote = settingsNote(QString(), this);
    m_activeModelNote->setObjectName(QStringLiteral("activeModelNote"));
    column->addWidget(m_activeModelNote);

    // A new provider or address makes the known model list doubtful, so it needs a fresh check. A
    // new model or context size changes nothing about the server and only needs redrawing.
    // adoptServer() writes these same keys, so adopting a server can come back through here.
    if (m_app && m_app->settings()) {
        connect(m_app->settings(), &Settings::changed, this, [this](const QString& key) {
            if (key == QLatin1String("aiProvider") || key == QLatin1String("ollamaHost") ||
                key == QLatin1String("localServerHost"))
                scheduleCheck();
            else if (key == QLatin1String("ollamaModel") || key == QLatin1String("localServerModel") ||
                     key == QLatin1String("localServerContextTokens"))
                render();
        });
    }
    // The active model can change without any setting changing, and the note about a missing
    // stored model depends on both.
    if (m_app && m_app->assistant())
        connect(m_app->assistant(), &AssistantModel::activeModelChanged, this, [this] { render(); });
    // A finished download may have added a model, so the server is asked again to bring it into
    // the picker.
    if (m_app && m_app->modelDownloads())
        connect(m_app->modelDownloads(), &OllamaModelDownloads::finishedChanged, this,
                [this] { scheduleCheck(); });
    // The first drawing uses the initial state: no search running and no result yet. It shows the
    // configured server's name and hides the model, offer and help parts until a check has
    // answered.
    render();
}

ModelServerSection::~ModelServerSection() = default;

// Without an app or settings this is false, so kind() falls back to Ollama. The null checks also
// matter because m_app is a QPointer and turns null when the app object is destroyed.
bool ModelServerSection::usesLocalServer() const {
    return m_app && m_app->settings() &&
           m_app->settings()->aiProvider() == AIProviderChoice::openAICompatible;
}

ModelServerKind ModelServerSection::kind() const {
    return usesLocalServer() ? ModelServerKind::localServer : ModelServerKind::ollama;
}

// The host belongs to the kind reported by kind(), so the two form a matching pair. An empty URL
// means there are no settings to read.
QUrl ModelServerSection::serverHost() const {
    if (!m_app || !m_app->settings())
        return {};
    return usesLocalServer() ? m_app->settings()->localServerHost() : m_app->settings()->ollamaHost();
}

// The first check waits for the first showing, so building the settings page does not contact a
// server. Later showings do not repeat it; settings changes, downloads, the button and window
// activation do.
void ModelServerSection::showEvent(QShowEvent* event) {
    QGroupBox::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        scheduleCheck();
    }
}

// The m_looking test keeps repeated activations from starting a search on top of a running one.
// The event is still handed to the base class, which needs it for its own handling.
bool ModelServerSection::event(QEvent* event) {
    // Coming back to the application while nothing was found looks again: a server started
    // meanwhile is picked up.
    if (event->type() == QEvent::WindowActivate && m_notFound && !m_looking && aiEnabledIn(m_app))
        lookForServers();
    return QGroupBox::event(event);
}

void ModelServerSection::scheduleCheck() {
    // With AI off no model server is contacted, even by a section left hidden on the page.
    if (m_shownOnce && aiEnabledIn(m_app))
        checkConfiguredServer();
}

// Presence of a key counts, not its value. With Ollama in use, a stored "ollamaHost" or
// "aiProvider" makes this true, but a stored "localServerHost" alone does not, since that address
// is not the one in use.
bool ModelServerSection::serverChosen() const {
    if (!m_app || !m_app->settings())
        return false;
    const DefaultsSuite& defaults = m_app->settings()->defaults();
    return defaults.contains(QStringLiteral("aiProvider")) ||
           defaults.contains(usesLocalServer() ? QStringLiteral("localServerHost")
                                               : QStringLiteral("ollamaHost"));
}

// Only an adoption is turned into an offer; the other outcomes pass through unchanged. The found
// server stays in the resolution, because the offer text and its button need it.
ModelServerDetector::Resolution
ModelServerSection::keepingAChosenServer(ModelServerDetector::Resolution resolution) const {
    // A server the person chose (a preset at its usual address too) is never replaced by one
    // found elsewhere; that one is offered.
    if (resolution.kind == ModelServerDetector::Resolution::Kind::adopt && serverChosen())
        resolution.kind = ModelServerDetector::Resolution::Kind::offer;
    return resolution;
}

// Unlike lookForServers(), this runs without being asked for, so it keeps the current display
// where it can. Between the call and the answer the section may be destroyed, the settings may
// change or another check may start, which is why the state is tested again after the wait.
QCoro::Task<void> ModelServerSection::checkConfiguredServer() {
    QPointer<ModelServerSection> self(this);
    const int generation = ++m_generation;
    const ModelServerDetector::Candidate configured{kind(), serverHost()};
    // "Looking…" appears only while there is no earlier result to show. adoptServer() fills
    // m_models before it writes the settings, so a check set off by those writes does not make the
    // display flicker.
    if (!m_notFound && !m_models)
        m_looking = true;
    render();
    const ModelServerDetector::Resolution found =
        co_await ModelServerDetector::resolveConfigured(configured, transport, usualServers);
    // The pointer is tested first because m_generation belongs to the section. If check 4 is
    // waiting when the host changes, the new check raises m_generation to 5; the answer to 4 then
    // no longer matches and is dropped, leaving the display to check 5.
    if (!self || generation != m_generation)
        co_return;
    const ModelServerDetector::Resolution resolution = keepingAChosenServer(found);
    m_looking = false;
    // An offer from an earlier check is cleared before the outcome is applied; only the offer case
    // sets a new one.
    m_offered.reset();
    using Kind = ModelServerDetector::Resolution::Kind;
    switch (resolution.kind) {
    case Kind::answered:
        m_notFound = false;
        m_models = resolution.found->models;
        break;
    case Kind::adopt:
        m_notFound = false;
        m_models = resolution.found->models;
        // The state is set before this call, since adoptServer() writes settings and may start
        // another check straight away. It also reports and redraws, so one check can emit
        // needsModelChanged and stateChanged more than once.
        adoptServer(*resolution.found);
        break;
    case Kind::offer:
        // The configured server stays; nothing is written until the person chooses.
        m_notFound = false;
        // The models reported belong to the server on offer, not to the configured one. Listing
        // them would let the person store a name for a server that has not answered.
        m_models.reset();
        m_offered = resolution.found;
        break;
    case Kind::notFound:
        m_notFound = true;
        m_models.reset();
        break;
    }
    updateNeedsModel();
    render();
}

// This search was asked for or follows a return to the application, so it shows "Looking…" at
// once, even over an earlier result. render() disables the button meanwhile.
QCoro::Task<void> ModelServerSection::lookForServers() {
    QPointer<ModelServerSection> self(this);
    const int generation = ++m_generation;
    m_looking = true;
    render();
    const ModelServerDetector::Candidate configured{kind(), serverHost()};
    const ModelServerDetector::Resolution found =
        co_await ModelServerDetector::resolveConfigured(configured, transport, usualServers);
    if (!self || generation != m_generation)
        co_return;
    // The offer rule is applied before the outcome is read, so the tests below already see an
    // adoption of another server as an offer when a choice is stored.
    const ModelServerDetector::Resolution resolution = keepingAChosenServer(found);
    m_looking = false;
    m_offered.reset();
    using Kind = ModelServerDetector::Resolution::Kind;
    m_notFound = resolution.kind == Kind::notFound;
    m_models = resolution.kind == Kind::answered || resolution.kind == Kind::adopt
                   ? std::optional<QStringList>(resolution.found->models)
                   : std::nullopt;
    if (resolution.kind == Kind::adopt)
        adoptServer(*resolution.found);
    else if (resolution.kind == Kind::offer)
        m_offered = resolution.found;
    updateNeedsModel();
    render();
}

// The server is taken by value on purpose: the offer button passes *m_offered, which is cleared
// here before the server's fields are used.
void ModelServerSection::adoptServer(ModelServerDetector::Found found) {
    if (!m_app || !m_app->settings())
        return;
    Settings* settings = m_app->settings();
    m_offered.reset();
    m_models = found.models;
    m_notFound = false;
    ++m_generation; // a check still under way must not undo the choice
    // The host is written before the provider. A check started by the provider change then reads
    // the right kind and the right address together; with the order reversed it would first ask
    // the old address of the new kind.
    if (found.kind == ModelServerKind::localServer) {
        if (settings->localServerHost() != found.host)
            settings->setLocalServerHost(found.host);
        settings->setAiProvider(AIProviderChoice::openAICompatible);
    } else {
        if (settings->ollamaHost() != found.host)
            settings->setOllamaHost(found.host);
        settings->setAiProvider(AIProviderChoice::ollama);
    }
    updateNeedsModel();
    render();
}

// An unknown list does not count as a missing model: with m_notFound false, an empty list reports
// true, but no list at all, as when another server is offered, reports false.
void ModelServerSection::updateNeedsModel() {
    Q_EMIT needsModelChanged(m_notFound || (m_models && m_models->isEmpty()));
}

// The list is built anew from m_models and the stored choice. With models A and B on the server
// and C stored, the picker holds A, B and C and shows C.
void ModelServerSection::rebuildModelPicker() {
    m_filling = true;
    m_modelPicker->clear();
    const bool local = usesLocalServer();
    const QString selection = !m_app || !m_app->settings() ? QString()
                              : local                      ? m_app->settings()->localServerModel()
                                                           : m_app->settings()->ollamaModel();
    if (local)
        m_modelPicker->addItem(QStringLiteral("First model the server lists"), QString());
    for (const QString& name : m_models.value_or(QStringList()))
        m_modelPicker->addItem(modelLabel(name), name);
    // A stored choice the server does not list stays visible.
    if (!selection.isEmpty() && !m_models.value_or(QStringList()).contains(selection))
        m_modelPicker->addItem(selection, selection);
    // findData() gives -1 when nothing matches, and max() turns that into the first entry.
    // Selecting it here does not store it.
    m_modelPicker->setCurrentIndex(std::max(0, m_modelPicker->findData(selection)));
    m_filling = false;
}

// Redraws everything from the members and settings and starts no check, so it may be called at any
// time after construction of the widgets. A running search takes precedence over an earlier "not
// found", and both over the server's name.
void ModelServerSection::render() {
    const bool local = usesLocalServer();
    m_spinner->setVisible(m_looking);
    if (m_looking)
        m_serverText->setText(QStringLiteral("Looking…"));
    else if (m_notFound)
        m_serverText->setText(QStringLiteral("None found on this computer"));
    else
        m_serverText->setText(ModelServerDetector::serverDisplayName(kind(), serverHost()));
    setLabelColor(m_serverText, m_notFound && !m_looking ? OrvaneColor::warn() : OrvaneColor::textBody());
    m_lookAgain->setEnabled(!m_looking);

    // A missing list and an empty one both hide the picker, as neither gives a choice.
    const bool showModels = m_models && !m_models->isEmpty();
    m_modelLabel->setVisible(showModels);
    m_modelPicker->setVisible(showModels);
    if (showModels)
        rebuildModelPicker();

    if (m_offered && !m_looking) {
        const QString configured = ModelServerDetector::serverDisplayName(kind(), serverHost());
        const QString address = serverHost().toString();
        const QString found = ModelServerDetector::serverDisplayName(m_offered->kind, m_offered->host);
        // All four values go into one arg() call, which replaces the markers in a single pass.
        // With chained calls, a percent sign and digit inside an address could be taken for a
        // marker.
        m_offerText->setText(QStringLiteral("The server at %1 (%2) isn’t answering. %3 answers at %4.")
                                 .arg(address, configured, found, m_offered->host.toString()));
        m_offerButton->setText(QStringLiteral("Use %1").arg(found));
    }
    m_offerBlock->setVisible(m_offered && !m_looking);
    m_helpBlock->setVisible(m_notFound && !m_looking);

    const std::optional<QString> active =
        m_app && m_app->assistant() ? m_app->assistant()->activeModel() : std::nullopt;
    const QString stored = m_app && m_app->settings() ? m_app->settings()->ollamaModel() : QString();
    // This applies to Ollama alone. If A is stored and the assistant reports B as active, the note
    // names both; if it reports A or nothing, the note stays hidden.
    const bool showActive = !local && active && *active != stored;
    if (showActive)
        m_activeModelNote->setText(
            QStringLiteral("%1 isn’t installed, so the assistant is using %2. Pick a model to change that.")
                .arg(stored, *active));
    m_activeModelNote->setVisible(showActive);

    const bool showContext = local && !m_notFound;
    m_contextLabel->setVisible(showContext);
    m_contextPicker->setVisible(showContext);
    m_contextNote->setVisible(showContext);
    if (showContext && m_app && m_app->settings()) {
        // The value is read as qint64, the type stored in the picker's data. 8192 is found at
        // index 2; a value that is not among the choices gives -1 and selects index 0, leaving the
        // setting as it is.
        const qint64 tokens = m_app->settings()->localServerContextTokens().value_or(0);
        const int index = m_contextPicker->findData(tokens);
        m_contextPicker->setCurrentIndex(index < 0 ? 0 : index);
    }
    // Sent after each redraw, changed or not. A slot that leads back into render() would recurse.
    Q_EMIT stateChanged();
}

} // namespace orvane
