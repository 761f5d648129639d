/*
 * Lets the person point the assistant at a model server on a typed address and keep an optional
 * key for it. A typed address passes a policy verdict, then a yes-or-no question if it is remote,
 * then a network probe, and the settings change only once the probe has found a server. The
 * settings hold the current host, and one render function derives the widgets from it and from a
 * few member flags. The probe and the keyring calls are coroutines, so each checks after its wait
 * that the widget still exists before it touches a member.
 */
#include "app/assistant/ServerAddressSection.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "ai/models/ModelServerDetector.h"
#include "ai/models/ModelServerKeyStore.h"
#include "ai/models/OllamaHostPolicy.h"
#include "ai/providers/ModelServerTransport.h"
#include "app/assistant/AssistantSettingsParts.h"
#include "app/shell/AppModel.h"
#include "design/page/SheetOverlay.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "kit/app/Settings.h"

namespace orvane {

namespace {

// True for an empty text and for one made only of spaces and tabs; any other character, a line
// break included, counts as content. So " \t" gives true and " a" gives false.
bool trimmedOfSpacesIsEmpty(const QString& text) {
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    }
    return true;
}

const QString remoteText =
    QStringLiteral("This server is not on this computer. Conversations go to it over the network.");

// A server elsewhere over plain http: the chat crosses the network as it is.
bool sendsInTheClear(const QUrl& host) {
    // Both parts must hold: http to a loopback host gives false, and so does https to a remote
    // one. A host judged invalid gives false too, since only the remote verdict counts.
    return host.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 &&
           OllamaHostPolicy::hostVerdict(host).kind == OllamaHostPolicy::Verdict::Kind::remote;
}

} // namespace

const QString ServerAddressSection::plainHttpWarning =
    QStringLiteral("The address uses plain http, so the chat is sent unencrypted: anyone on the network "
                   "between can read it. Use HTTPS if the server offers it.");

ServerAddressSection::ServerAddressSection(AppModel* app, QWidget* parent)
    : QGroupBox(parent)
    , m_app(app) {
    setObjectName(QStringLiteral("ServerAddressSection"));
    // The default question needs this widget as its anchor, so it is set here. The member is
    // public and can be replaced after construction.
    confirmRemote = [this](const QString& title, const QString& message) {
        return askInWindow(this, title, message, QStringLiteral("Use this server"),
                           QStringLiteral("Keep it on this computer"), false);
    };

    auto* column = new QVBoxLayout(this);
    m_toggle = new QToolButton(this);
    m_toggle->setObjectName(QStringLiteral("addressToggle"));
    m_toggle->setText(QStringLiteral("Use a different address"));
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggle->setAutoRaise(true);
    m_toggle->setCheckable(true);
    m_toggle->setFont(OrvaneFont::body(QFont::Medium));
    connect(m_toggle, &QToolButton::toggled, this, &ServerAddressSection::setExpanded);
    column->addWidget(m_toggle, 0, Qt::AlignLeft);

    m_content = new QWidget(this);
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(OrvaneSpacing::md);
    content->addWidget(
        settingsNote(QStringLiteral("Orvane finds Ollama, LM Studio, llama.cpp, MLX and Jan when they "
                                    "use their usual ports. Enter an address only for a server on "
                                    "another port or another computer."),
                     m_content));
    content->addWidget(
        settingsNote(QStringLiteral("For a server on another computer, use the server's IP address, a "
                                    ".local name, or HTTPS."),
                     m_content));

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto* addressRow = new QHBoxLayout;
    m_address = new QLineEdit(m_content);
    m_address->setObjectName(QStringLiteral("address"));
    m_address->setPlaceholderText(QStringLiteral("http://localhost:8000"));
    // textEdited fires for typing only, not for setText or clear, so code that fills or empties
    // the field must reset the problem and render by itself.
    connect(m_address, &QLineEdit::textEdited, this, [this] {
        setProblem(std::nullopt);
        render();
    });
    // Return does not go through the button, so its enabled state is checked here. That keeps out
    // an empty address and a second probe while one is running.
    connect(m_address, &QLineEdit::returnPressed, this, [this] {
        if (m_connect->isEnabled())
            connectToAddress();
    });
    m_connect = new QPushButton(QStringLiteral("Connect"), m_content);
    m_connect->setObjectName(QStringLiteral("connect"));
    connect(m_connect, &QPushButton::clicked, this, &ServerAddressSection::connectToAddress);
    addressRow->addWidget(m_address, 1);
    addressRow->addWidget(m_connect);
    form->addRow(QStringLiteral("Address"), addressRow);
    content->addLayout(form);

    m_problemLabel = settingsNote(QString(), m_content);
    m_problemLabel->setObjectName(QStringLiteral("problem"));
    setLabelColor(m_problemLabel, OrvaneColor::bad());
    content->addWidget(m_problemLabel);
    m_remoteNotice = settingsNote(remoteText, m_content);
    m_remoteNotice->setObjectName(QStringLiteral("remoteNotice"));
    setLabelColor(m_remoteNotice, OrvaneColor::warn());
    content->addWidget(m_remoteNotice);
    m_usualPorts = new QPushButton(QStringLiteral("Use the usual ports again"), m_content);
    m_usualPorts->setObjectName(QStringLiteral("usualPorts"));
    connect(m_usualPorts, &QPushButton::clicked, this, &ServerAddressSection::useUsualPorts);
    content->addWidget(m_usualPorts, 0, Qt::AlignLeft);

    auto* keyForm = new QFormLayout;
    keyForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto* keyRow = new QHBoxLayout;
    m_key = new QLineEdit(m_content);
    m_key->setObjectName(QStringLiteral("key"));
    m_key->setEchoMode(QLineEdit::Password);
    connect(m_key, &QLineEdit::textEdited, this, [this] { render(); });
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle. Return reaches saveKey even when the button is disabled, which is why saveKey tests
    // for blank text again.
    connect(m_key, &QLineEdit::returnPressed, this, [this] { saveKey(); });
    m_saveKey = new QPushButton(QStringLiteral("Save key"), m_content);
    m_saveKey->setObjectName(QStringLiteral("saveKey"));
    connect(m_saveKey, &QPushButton::clicked, this, [this] { saveKey(); });
    m_removeKey = new QPushButton(QStringLiteral("Remove key"), m_content);
    m_removeKey->setObjectName(QStringLiteral("removeKey"));
    connect(m_removeKey, &QPushButton::clicked, this, [this] { removeKey(); });
    keyRow->addWidget(m_key, 1);
    keyRow->addWidget(m_saveKey);
    keyRow->addWidget(m_removeKey);
    keyForm->addRow(QStringLiteral("API key (optional)"), keyRow);
    content->addLayout(keyForm);
    m_keyCaption = settingsNote(QString(), m_content);
    m_keyCaption->setObjectName(QStringLiteral("keyCaption"));
    content->addWidget(m_keyCaption);
    column->addWidget(m_content);

    // These three settings decide what serverHost returns, and a stored key belongs to one host.
    // render shows the new host at once, and readKey renders again when it has the answer for that
    // host.
    if (m_app && m_app->settings()) {
        connect(m_app->settings(), &Settings::changed, this, [this](const QString& key) {
            if (key == QLatin1String("aiProvider") || key == QLatin1String("ollamaHost") ||
                key == QLatin1String("localServerHost")) {
                readKey();
                render();
            }
        });
    }
    render();
}

ServerAddressSection::~ServerAddressSection() = default;

bool ServerAddressSection::usesLocalServer() const {
    return m_app && m_app->settings() &&
           m_app->settings()->aiProvider() == AIProviderChoice::openAICompatible;
}

// The host of the chosen provider; a provider other than openAICompatible gets the Ollama host.
// The URL is empty when there are no settings or the app model is gone, as m_app turns null when
// the model is destroyed.
QUrl ServerAddressSection::serverHost() const {
    if (!m_app || !m_app->settings())
        return {};
    return usesLocalServer() ? m_app->settings()->localServerHost() : m_app->settings()->ollamaHost();
}

// The first show does the setup and later ones return early, so a group that the person has closed
// does not spring open again when the page is shown once more.
void ServerAddressSection::showEvent(QShowEvent* event) {
    QGroupBox::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // A server the person typed in earlier is shown with the group open.
    if (!ModelServerDetector::isUsualAddress(serverHost())) {
        // The text goes in before the group opens: setText emits no textEdited, and the render
        // inside setExpanded reads the field to decide whether Connect is enabled.
        m_address->setText(serverHost().toString(QUrl::FullyEncoded));
        setExpanded(true);
    }
    readKey();
}

// Reached from the toggle's signal and from code. The setChecked call below emits toggled and
// enters this method a second time; by then the flag and the button both match, so the first check
// ends that call. Comparing the flag alone would miss a button that is out of step with it.
void ServerAddressSection::setExpanded(bool expanded) {
    if (m_expanded == expanded && m_toggle->isChecked() == expanded)
        return;
    m_expanded = expanded;
    m_toggle->setChecked(expanded);
    render();
}

// Only stores the text or clears it; the label follows at the next render, which is left to the
// caller.
void ServerAddressSection::setProblem(std::optional<QString> problem) {
    m_problem = std::move(problem);
}

// Sorts the typed text by its verdict. An invalid entry ends here with the policy's reason on
// show, a loopback address goes straight to the probe, and a remote one must be confirmed first.
// Nothing is written to the settings in this method.
void ServerAddressSection::connectToAddress() {
    const auto verdict = OllamaHostPolicy::entryVerdict(m_address->text());
    using Kind = OllamaHostPolicy::Verdict::Kind;
    switch (verdict.kind) {
    case Kind::invalid:
        setProblem(verdict.reason);
        render();
        return;
    case Kind::loopback:
        useServer(verdict.url, false);
        return;
    case Kind::remote: {
        // The decoded form is for reading. A host of studio.local gives the title "Send
        // conversations to studio.local?", with scheme and port left out.
        const QString host = verdict.url.host(QUrl::FullyDecoded);
        const QString title = QStringLiteral("Send conversations to ") +
                              (host.isEmpty() ? QStringLiteral("this server") : host) + QLatin1Char('?');
        QString message = QStringLiteral(
            "That server is not on this computer. Everything the assistant reads — issue titles, names, tool "
            "results "
            "and what you type — would be sent to it. Pick this only for a server you run and trust.");
        if (sendsInTheClear(verdict.url))
            message += QLatin1Char(' ') + plainHttpWarning;
        // An unset confirmRemote counts as a no. After a no the typed address stays in the field
        // and the server in use does not change.
        if (confirmRemote && confirmRemote(title, message))
            useServer(verdict.url, true);
        return;
    }
    }
}

// Probes the address and, if a server answers, makes it the current one. The URL is taken by value
// because the caller's verdict is gone by the time the coroutine resumes. remote tells whether the
// address was confirmed as one off this computer; it is not worked out again here.
QCoro::Task<void> ServerAddressSection::useServer(QUrl url, bool remote) {
    QPointer<ServerAddressSection> self(this);
    // The flag must be set before this render, which disables Connect for the length of the probe.
    m_connecting = true;
    render();
    const auto found = co_await ModelServerDetector::probeAddress(url, transport);
    if (!self)
        co_return;
    m_connecting = false;
    if (!found) {
        // Nothing on this platform refuses plain http to a name, so silence is the only cause.
        setProblem(QStringLiteral("No model server answered at that address."));
        render();
        co_return;
    }
    // Checked after the wait, since the app model can be destroyed while the probe runs.
    if (m_app && m_app->settings()) {
        Settings* settings = m_app->settings();
        // The kind of server that answered, not the address, decides which provider is switched on
        // and which pair of settings is written.
        const bool local = found->kind == ModelServerKind::localServer;
        const QString key = local ? localServerConfirmedKey : ollamaConfirmedKey;
        // The consent is stored as the confirmed URL itself, one for each kind of server. An
        // address on this computer removes it, so that an earlier consent does not outlast the
        // server it was given for.
        if (remote)
            settings->defaults().set(key, url.toString(QUrl::FullyEncoded));
        else
            settings->defaults().remove(key);
        if (local) {
            // Host before provider: once the provider changes, serverHost reads this setting, and
            // the other order would briefly show that provider's old address.
            settings->setLocalServerHost(url);
            settings->setAiProvider(AIProviderChoice::openAICompatible);
        } else {
            settings->setOllamaHost(url);
            settings->setAiProvider(AIProviderChoice::ollama);
        }
    }
    // Needed even when the settings already held these values, because the button still reads
    // "Connecting…" until a render sees the cleared flag.
    render();
}

// Resets the hosts and consents of both kinds of server, whichever is in use, and leaves the
// chosen provider as it is.
void ServerAddressSection::useUsualPorts() {
    if (m_app && m_app->settings()) {
        Settings* settings = m_app->settings();
        settings->defaults().remove(ollamaConfirmedKey);
        settings->defaults().remove(localServerConfirmedKey);
        settings->setOllamaHost(Settings::defaultOllamaHost());
        settings->setLocalServerHost(Settings::defaultLocalServerHost());
    }
    m_address->clear();
    setProblem(std::nullopt);
    render();
}

// Looks up whether the current host has a stored key. Lookups can overlap, and the revision lets
// only the newest one report. If the host changes during lookup 1, lookup 2 raises m_keyRevision
// to 2, and the late answer of lookup 1 is dropped instead of being shown for the wrong host.
QCoro::Task<void> ServerAddressSection::readKey() {
    QPointer<ServerAddressSection> self(this);
    const int revision = ++m_keyRevision;
    if (!m_app || !m_app->modelServerKeychain)
        co_return;
    const QUrl host = serverHost();
    const bool stored = co_await ModelServerKeyStore::hasKey(m_app->modelServerKeychain, host);
    if (!self || revision != m_keyRevision)
        co_return;
    m_hasKey = stored;
    render();
}

QCoro::Task<void> ServerAddressSection::saveKey() {
    if (trimmedOfSpacesIsEmpty(m_key->text()) || !m_app || !m_app->modelServerKeychain)
        co_return;
    QPointer<ServerAddressSection> self(this);
    // Key and host are copied before the wait, so the key is filed under the host that was current
    // when saving began, even if the field or the settings change meanwhile.
    const QString key = m_key->text();
    const QUrl host = serverHost();
    const bool saved = co_await ModelServerKeyStore::saveKey(m_app->modelServerKeychain, key, host);
    if (!self)
        co_return;
    // After a failure the typed key stays in the field for another try. Either result reaches the
    // screen through the render in readKey.
    if (saved)
        m_key->clear();
    else
        setProblem(QStringLiteral("The key could not be saved in the keyring."));
    co_await readKey();
}

QCoro::Task<void> ServerAddressSection::removeKey() {
    if (!m_app || !m_app->modelServerKeychain)
        co_return;
    QPointer<ServerAddressSection> self(this);
    const QUrl host = serverHost();
    co_await ModelServerKeyStore::removeKey(m_app->modelServerKeychain, host);
    if (!self)
        co_return;
    // The keyring is asked again rather than m_hasKey being cleared, so a key that is still there
    // goes on being shown as saved.
    co_await readKey();
}

// Brings every changing widget in line with the members and the settings. It changes no state of
// its own, so it can be called after any change and more than once.
void ServerAddressSection::render() {
    m_toggle->setArrowType(m_expanded ? Qt::DownArrow : Qt::RightArrow);
    m_content->setVisible(m_expanded);
    m_connect->setText(m_connecting ? QStringLiteral("Connecting…") : QStringLiteral("Connect"));
    // Only a truly empty field disables the button; spaces alone leave it enabled and are judged
    // by entryVerdict.
    m_connect->setEnabled(!m_connecting && !m_address->text().isEmpty());
    m_problemLabel->setText(m_problem.value_or(QString()));
    m_problemLabel->setVisible(m_problem.has_value());
    const QUrl host = serverHost();
    // Whatever is not judged loopback gets the notice, an invalid host included, while the added
    // plain http sentence needs a remote verdict.
    const bool remote = OllamaHostPolicy::hostVerdict(host).kind != OllamaHostPolicy::Verdict::Kind::loopback;
    m_remoteNotice->setVisible(remote);
    m_remoteNotice->setText(sendsInTheClear(host) ? remoteText + QLatin1Char(' ') + plainHttpWarning
                                                  : remoteText);
    m_usualPorts->setVisible(!ModelServerDetector::isUsualAddress(host));
    m_key->setPlaceholderText(m_hasKey ? QStringLiteral("Saved")
                                       : QStringLiteral("Only if the server asks for one"));
    m_saveKey->setEnabled(!trimmedOfSpacesIsEmpty(m_key->text()));
    m_removeKey->setVisible(m_hasKey);
    // Three cases: no key stored, a key that may go to this host, and a key that is withheld from
    // it. maySend is asked only when a key exists.
    if (!m_hasKey)
        m_keyCaption->setText(
            QStringLiteral("Only for a server that asks for a key. It is kept in your keyring for "
                           "this server and sent only over HTTPS or to a server on this computer."));
    else if (ModelServerKey::maySend(host))
        m_keyCaption->setText(
            QStringLiteral("Saved in your keyring for this server. This version of Orvane does not "
                           "send it yet; a later update uses it for servers that ask for a key."));
    else
        m_keyCaption->setText(
            QStringLiteral("Saved in your keyring. It will not be sent to this server: it is on "
                           "another computer over plain http. Use HTTPS to send a key."));
    // Sent on every render, whether or not something changed, so a slot that causes another render
    // directly would recurse without end.
    Q_EMIT stateChanged();
}

} // namespace orvane
