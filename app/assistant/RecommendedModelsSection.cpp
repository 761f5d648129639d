/*
 * Lists the catalogue's models in a collapsible group and gives each row the action that suits the
 * server in use: a running download's progress, a button to use an installed model, a download
 * button, or a command or search name to copy. listServerModels() keeps the Ollama server's answer
 * in m_serverModels, and render() discards the rows and builds them again through makeRow() and
 * actionArea(). Settings changes and download events lead back to these two methods. Since rows
 * are replaced so often, lasting state is kept in the section, the settings or the downloads
 * object and not in row widgets.
 */
#include "app/assistant/RecommendedModelsSection.h"

#include <cmath>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "ai/models/OllamaHostPolicy.h"
#include "ai/models/OllamaModelDownloads.h"
#include "app/assistant/AssistantSettingsParts.h"
#include "app/shell/AppModel.h"
#include "app/shell/ToastCenter.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TagView.h"
#include "kit/app/Settings.h"

namespace orvane {

namespace {

using Preset = LocalServerConfiguration::Preset;

// The style hint makes Qt look for another fixed-width font if the requested family is not
// installed.
QFont commandFont() {
    QFont font = OrvaneFont::monospaced(OrvaneFont::Style::subheadline);
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace

QString RecommendedModelsSection::fitText(LocalModelCatalog::Fit fit) {
    switch (fit) {
    case LocalModelCatalog::Fit::comfortable:
        return QStringLiteral("Fits");
    case LocalModelCatalog::Fit::tight:
        return QStringLiteral("Tight");
    case LocalModelCatalog::Fit::tooLarge:
        return QStringLiteral("Too large");
    }
    return {};
}

// The result is either a command to run or a name to search for. makeRow() makes the same
// startCommand() test to decide whether the row needs a "search for" line above it.
QString RecommendedModelsSection::command(const LocalModel& model, ModelServerKind kind, Preset preset) {
    if (kind == ModelServerKind::ollama)
        return QStringLiteral("ollama pull ") + model.ollamaTag;
    if (const auto start = LocalServerConfiguration::startCommand(preset, model))
        return *start;
    // LM Studio and Jan search by the repository's name, without the quantisation suffix.
    for (const QString& piece : model.ggufRepo.split(QLatin1Char(':'))) {
        // The first non-empty piece wins: "owner/name:Q4" gives "owner/name". A value without a
        // colon comes back whole, and one with no usable piece falls through to the unchanged
        // repository text.
        if (!piece.isEmpty())
            return piece;
    }
    return model.ggufRepo;
}

RecommendedModelsSection::RecommendedModelsSection(AppModel* app, QWidget* parent)
    : QGroupBox(parent)
    , m_app(app) {
    setObjectName(QStringLiteral("RecommendedModelsSection"));
    auto* column = new QVBoxLayout(this);
    m_toggle = new QToolButton(this);
    m_toggle->setObjectName(QStringLiteral("modelsToggle"));
    m_toggle->setText(QStringLiteral("Models that fit this computer"));
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggle->setAutoRaise(true);
    m_toggle->setCheckable(true);
    m_toggle->setFont(OrvaneFont::body(QFont::Medium));
    // A click and a call to setExpanded() end in the same method, so the arrow, the button's
    // checked state and the content stay in step.
    connect(m_toggle, &QToolButton::toggled, this, &RecommendedModelsSection::setExpanded);
    column->addWidget(m_toggle, 0, Qt::AlignLeft);

    m_content = new QWidget(this);
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(OrvaneSpacing::md);
    auto* presetForm = new QFormLayout;
    m_presetLabel = new QLabel(QStringLiteral("Get it with"), m_content);
    m_presetPicker = new QComboBox(m_content);
    m_presetPicker->setObjectName(QStringLiteral("presetPicker"));
    // The preset is kept as an int in the item data, because both the handler below and findData()
    // in render() compare it in that form.
    for (const Preset preset : LocalServerConfiguration::allPresets())
        m_presetPicker->addItem(LocalServerConfiguration::displayName(preset), int(preset));
    // A preset picked by hand takes the place of the one derived from the server's port, and the
    // rows must be rebuilt because their commands depend on it.
    connect(m_presetPicker, &QComboBox::activated, this, [this](int index) {
        m_chosenPreset = Preset(m_presetPicker->itemData(index).toInt());
        render();
    });
    presetForm->addRow(m_presetLabel, m_presetPicker);
    content->addLayout(presetForm);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(OrvaneSpacing::md);
    content->addLayout(m_rows);
    m_memory = settingsNote(QString(), m_content);
    m_memory->setObjectName(QStringLiteral("memorySentence"));
    content->addWidget(m_memory);
    column->addWidget(m_content);

    if (m_app && m_app->settings()) {
        connect(m_app->settings(), &Settings::changed, this, [this](const QString& key) {
            if (key == QLatin1String("aiProvider") || key == QLatin1String("ollamaHost") ||
                key == QLatin1String("localServerHost")) {
                // Before the first showing no server is asked; showEvent() makes up for it. The
                // redraw below does not wait for the answer, so the preset picker and the commands
                // follow the new provider at once.
                if (m_shownOnce)
                    listServerModels();
                render();
            } else if (key == QLatin1String("ollamaModel")) {
                render();
            }
        });
    }
    if (m_app && m_app->modelDownloads()) {
        // Progress is drawn by rebuilding the rows, which is why actionArea() reads it afresh from
        // the downloads object.
        connect(m_app->modelDownloads(), &OllamaModelDownloads::activeChanged, this, [this] { render(); });
        // A finished download changes what the server holds, so a redraw from the old list would
        // not be enough; the server is asked again.
        connect(m_app->modelDownloads(), &OllamaModelDownloads::finishedChanged, this, [this] {
            if (m_shownOnce)
                listServerModels();
        });
    }
    render();
}

RecommendedModelsSection::~RecommendedModelsSection() = default;

// Anything other than the OpenAI-compatible provider counts as Ollama, including the case where
// there is no app or no settings.
ModelServerKind RecommendedModelsSection::kind() const {
    return m_app && m_app->settings() && m_app->settings()->aiProvider() == AIProviderChoice::openAICompatible
               ? ModelServerKind::localServer
               : ModelServerKind::ollama;
}

QUrl RecommendedModelsSection::host() const {
    if (!m_app || !m_app->settings())
        return {};
    return kind() == ModelServerKind::localServer ? m_app->settings()->localServerHost()
                                                  : m_app->settings()->ollamaHost();
}

// A preset chosen by hand wins; otherwise it is derived from the port of the configured host.
LocalServerConfiguration::Preset RecommendedModelsSection::preset() const {
    return m_chosenPreset.value_or(ModelServerDetector::presetForPort(host()));
}

// The guard compares both the member and the button because setChecked() calls back into this
// method. Opened from code, the member becomes true, setChecked() emits toggled, and the inner
// call finds both equal and returns. After a click the button is already checked, so setChecked()
// emits nothing. Either way there is one redraw.
void RecommendedModelsSection::setExpanded(bool expanded) {
    if (m_expanded == expanded && m_toggle->isChecked() == expanded)
        return;
    m_expanded = expanded;
    m_toggle->setChecked(expanded);
    render();
}

// This can open the list but not close it: a false value is ignored, so a list the person is
// reading does not fold up when the condition passes.
void RecommendedModelsSection::setExpandWhen(bool expand) {
    if (expand)
        setExpanded(true);
}

void RecommendedModelsSection::showEvent(QShowEvent* event) {
    QGroupBox::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        listServerModels();
    }
}

// The list stays empty-handed for two different reasons that the rows treat alike: the server is
// of the other kind or AI is off, or the probe got no answer. An empty list is something else: the
// server answered and holds no models.
QCoro::Task<void> RecommendedModelsSection::listServerModels() {
    QPointer<RecommendedModelsSection> self(this);
    // The number is raised before the early exit too. If a probe of Ollama is under way when the
    // provider changes, its late answer no longer matches and cannot bring the old list back.
    const int generation = ++m_generation;
    if (kind() == ModelServerKind::localServer || !aiEnabledIn(m_app)) {
        m_serverModels.reset();
        render();
        co_return;
    }
    const ModelServerDetector::Candidate candidate{ModelServerKind::ollama, host()};
    const auto found = co_await ModelServerDetector::probeCandidate(candidate, transport);
    // The section may have been destroyed during the wait, so the pointer has to be tested before
    // any member is read.
    if (!self || generation != m_generation)
        co_return;
    m_serverModels = found ? std::optional<QStringList>(found->models) : std::nullopt;
    render();
}

void RecommendedModelsSection::copy(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    if (m_app && m_app->toasts())
        m_app->toasts()->show(OrvaneTone::ok, QStringLiteral("Copied"));
}

// Picks the first action that applies: progress while the model is downloading, then "Use" for an
// installed model, then a download to this computer, and last a text to copy. Everything is
// parented to the returned area, so it goes away with its row.
QWidget* RecommendedModelsSection::actionArea(const LocalModel& model, QWidget* parent) {
    auto* area = new QWidget(parent);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(OrvaneSpacing::md);
    // The click handlers run long after this method has returned, so they capture copies of the
    // tag and name and not the model reference.
    const QString tag = model.ollamaTag;
    OllamaModelDownloads* downloads = m_app ? m_app->modelDownloads() : nullptr;
    const bool ollama = kind() == ModelServerKind::ollama;
    // A loopback address means the Ollama server runs on this machine. It decides both the wording
    // and whether a download is offered here.
    const bool onThisComputer =
        OllamaHostPolicy::hostVerdict(host()).kind == OllamaHostPolicy::Verdict::Kind::loopback;

    // "In use" only where the server answered and holds the model; the model chosen while none
    // answers is only chosen.
    const auto useButton = [&](bool served) {
        // The stored name is read when the row is built; a change of "ollamaModel" triggers a
        // redraw, which moves the "In use" or "Chosen" label to the right row.
        const QString current = m_app && m_app->settings() ? m_app->settings()->ollamaModel() : QString();
        const QString chosen = served ? QStringLiteral("In use") : QStringLiteral("Chosen");
        auto* use = new QPushButton(current == tag ? chosen : QStringLiteral("Use"), area);
        use->setObjectName(QStringLiteral("use"));
        use->setEnabled(current != tag);
        connect(use, &QPushButton::clicked, this, [this, tag] {
            if (m_app && m_app->settings())
                m_app->settings()->setOllamaModel(tag);
        });
        return use;
    };

    // This comes before the installed test, so a running download keeps its progress and Cancel
    // button whatever the last server list said.
    if (ollama && downloads && downloads->progress(tag)) {
        const OllamaPullProgress progress = *downloads->progress(tag);
        auto* bar = new QProgressBar(area);
        bar->setTextVisible(false);
        if (const auto fraction = progress.fraction()) {
            // The bar counts in thousandths to move smoothly: a fraction of 0.4567 becomes 457 of
            // 1000.
            bar->setRange(0, 1000);
            bar->setValue(int(std::lround(*fraction * 1000)));
        } else {
            // An equal minimum and maximum makes Qt show a busy bar, which suits a download whose
            // total is not known yet.
            bar->setRange(0, 0);
        }
        auto* summary = settingsNote(progress.pullSummary(), area);
        summary->setObjectName(QStringLiteral("pullSummary"));
        summary->setWordWrap(false);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), area);
        cancel->setObjectName(QStringLiteral("cancelDownload"));
        connect(cancel, &QPushButton::clicked, this, [downloads, tag] { downloads->cancel(tag); });
        row->addWidget(bar, 1);
        row->addWidget(summary);
        row->addWidget(cancel);
        return area;
    }
    // Without a list nothing is known about what is installed, so neither "On this computer" nor
    // "Not on this computer yet" may be claimed, and the row falls through to the command.
    if (ollama && m_serverModels) {
        const bool installed = isModelInstalled(tag, *m_serverModels);
        // A model missing from a server on another machine enters this branch but does not return:
        // it goes on to the command below, because the download button is kept for a server on
        // this computer.
        if (installed || !onThisComputer) {
            if (installed) {
                auto* where = settingsNote(onThisComputer ? QStringLiteral("On this computer")
                                                          : QStringLiteral("On the server"),
                                           area);
                row->addWidget(where, 1);
                row->addWidget(useButton(true));
                return area;
            }
        } else {
            auto* missing = settingsNote(QStringLiteral("Not on this computer yet"), area);
            auto* download = new QPushButton(QStringLiteral("Download"), area);
            download->setObjectName(QStringLiteral("download"));
            // Address and name are captured with the row, so the download goes to the server whose
            // list showed the model as missing.
            const QUrl server = host();
            const QString name = model.name;
            connect(download, &QPushButton::clicked, this, [this, downloads, tag, server, name] {
                if (!downloads)
                    return;
                // The callback may come after this section is gone, so it holds a guarded pointer
                // to the toasts and does not capture the section.
                QPointer<ToastCenter> toasts = m_app ? m_app->toasts() : nullptr;
                downloads->pull(
                    tag, server, name,
                    [toasts](OrvaneTone tone, const QString& title, const std::optional<QString>& body) {
                        if (toasts)
                            toasts->show(tone, title, body);
                    });
            });
            row->addWidget(missing, 1);
            row->addWidget(download);
            return area;
        }
    }
    const QString text = command(model, kind(), preset());
    auto* commandLabel = new QLabel(text, area);
    commandLabel->setObjectName(QStringLiteral("command"));
    commandLabel->setFont(commandFont());
    commandLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    commandLabel->setWordWrap(true);
    auto* copyButton = new QPushButton(QStringLiteral("Copy"), area);
    copyButton->setObjectName(QStringLiteral("copy"));
    // The handler copies exactly the text the label shows, even if the preset has changed by the
    // time another row is built.
    connect(copyButton, &QPushButton::clicked, this, [this, text] { copy(text); });
    row->addWidget(commandLabel, 1);
    row->addWidget(copyButton);
    // Reaching this point with Ollama means no list was received or the model is not on it, so the
    // button says "Chosen" and not "In use". For a local server the choice of model is not made in
    // this section.
    if (ollama)
        row->addWidget(useButton(false));
    return area;
}

// The row's object name carries the model's id, which makes a row findable although its widgets
// are replaced at every redraw.
QWidget* RecommendedModelsSection::makeRow(const LocalModel& model) {
    auto* row = new QWidget(m_content);
    row->setObjectName(QStringLiteral("model:") + model.id);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, OrvaneSpacing::xs, 0, OrvaneSpacing::xs);
    column->setSpacing(OrvaneSpacing::xs);
    auto* head = new QHBoxLayout;
    head->setSpacing(OrvaneSpacing::md);
    auto* name = new QLabel(model.name, row);
    name->setFont(OrvaneFont::body(QFont::Medium));
    head->addWidget(name);
    if (model == LocalModelCatalog::defaultModel())
        head->addWidget(new TagView(QStringLiteral("Recommended"), OrvaneTone::ok, std::nullopt, row));
    head->addStretch(1);
    auto* sizes = settingsNote(
        QString::asprintf("%.1f GB download · about %.0f GB in use", model.downloadGB, model.memoryGB), row);
    sizes->setWordWrap(false);
    head->addWidget(sizes);
    // The tag uses the same physicalMemory that render() prints below the list, so the verdict and
    // the sentence agree.
    const auto fit = LocalModelCatalog::fit(model.memoryGB, physicalMemory);
    const OrvaneTone tone = fit == LocalModelCatalog::Fit::comfortable ? OrvaneTone::ok
                            : fit == LocalModelCatalog::Fit::tight     ? OrvaneTone::warn
                                                                       : OrvaneTone::bad;
    auto* fitTag = new TagView(fitText(fit), tone, std::nullopt, row);
    fitTag->setObjectName(QStringLiteral("fit"));
    head->addWidget(fitTag);
    column->addLayout(head);
    column->addWidget(settingsNote(model.summary, row));
    // Where the preset has no start command, command() returns a repository name. This line tells
    // the person to type it into the app's search and not into a terminal.
    if (kind() == ModelServerKind::localServer && !LocalServerConfiguration::startCommand(preset(), model))
        column->addWidget(settingsNote(QStringLiteral("In ") +
                                           LocalServerConfiguration::displayName(preset()) +
                                           QStringLiteral(", search for"),
                                       row));
    column->addWidget(actionArea(model, row));
    return row;
}

// Brings the whole section in line with the current state. It asks no server, so
// listServerModels() and the signal handlers can call it freely.
void RecommendedModelsSection::render() {
    m_toggle->setArrowType(m_expanded ? Qt::DownArrow : Qt::RightArrow);
    m_content->setVisible(m_expanded);
    const bool local = kind() == ModelServerKind::localServer;
    m_presetLabel->setVisible(local);
    m_presetPicker->setVisible(local);
    // Setting the index from code does not emit activated, so a preset derived from the port is
    // shown without being recorded as the person's choice.
    m_presetPicker->setCurrentIndex(m_presetPicker->findData(int(preset())));
    // takeAt() hands over the layout item, and the loop ends when it returns null. Deleting the
    // item does not delete its widget, so the two are disposed of separately.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        // A row may be going away inside its own button's click: it leaves the tree now and
        // is deleted once the event is over.
        if (QWidget* old = item->widget()) {
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
        delete item;
    }
    // A collapsed section keeps no rows, so frequent progress signals cost little while it is
    // closed; opening it builds them from the current state.
    if (m_expanded) {
        for (const LocalModel& model : LocalModelCatalog::models())
            m_rows->addWidget(makeRow(model));
    }
    // The divisor is 2 to the power of 30, so 17179869184 bytes give 16. Rounding to the nearest
    // whole number lets a machine that reports 15.6 still read as 16 GB.
    const double gigabytes = double(physicalMemory) / 1073741824.0;
    m_memory->setText(
        QStringLiteral("This computer has %1 GB of memory. Memory in use includes the context the "
                       "assistant asks for.")
            .arg(std::llround(gigabytes)));
    Q_EMIT stateChanged();
}

} // namespace orvane
