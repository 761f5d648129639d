/*
 * Shows the dictation open on one host and turns clicks and keys into calls on the model. The
 * constructor builds three screens once and stacks them; from then on, whenever the model emits
 * changed(), render() reads host, stage, mode and capture afresh, picks the screen and fills it.
 * Panels for different hosts can share one model, so render(), the destructor and the Escape and
 * Return keys first compare the model's host with the panel's own. The panel is a child of the
 * carrier that is not put in a layout, so an event filter keeps it at the carrier's size.
 */
#include "app/dictation/DictationPanel.h"

#include "ai/session/AssistantCopy.h"
#include "app/dictation/RecordingOrb.h"
#include "design/page/PageChrome.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "kit/speech/TranscriptInsertion.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Word wrap is on by default here; the two labels of the capture header, which must stay on one
// line, turn it off again after the call.
QLabel* label(const QFont& font, std::function<QColor()> color, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setFont(font);
    colorWithToken(l, std::move(color));
    l->setWordWrap(true);
    return l;
}

} // namespace

// Everything render() touches must exist before it is called, so the screens are built first, the
// signal is connected next and render() comes last. That last call also covers a panel made while
// its dictation is already open, which would otherwise stay out of sight until the next changed().
DictationPanel::DictationPanel(DictationModel* model, DictationHost host, QWidget* carrier)
    : QWidget(carrier)
    , m_model(model)
    , m_host(host) {
    setObjectName(QStringLiteral("DictationPanel"));
    setAccessibleName(tr("Dictation"));
    // A click on an empty part of the panel takes the focus too, so Escape and Return still arrive
    // here afterwards.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground, false);
    m_screens = new QStackedLayout(this);

    QLabel* symbol = nullptr;
    QLabel* title = nullptr;
    // buildMessageScreen() hands its widgets back through reference parameters. The ones render()
    // or the button getters need go to members; symbol is a local that the second call below
    // overwrites, so its pixmap has to be set before then. The title and message stay empty here
    // because they depend on the mode and the model server, which render() looks up.
    m_explainer =
        buildMessageScreen(symbol, m_explainerTitle, m_explainerMessage, m_explainerCancel, m_allow);
    symbol->setPixmap(OrvaneSymbols::pixmap(QStringLiteral("mic"), 34, OrvaneColor::textPrimary()));
    m_allow->setText(tr("Allow microphone"));
    connect(m_explainerCancel, &QPushButton::clicked, this, [this] {
        if (m_model)
            m_model->cancel();
    });
    connect(m_allow, &QPushButton::clicked, this, [this] {
        if (m_model)
            m_model->allowMicrophone();
    });

    QLabel* deniedMessage = nullptr;
    QPushButton* deniedCancel = nullptr;
    // The refusal wording does not vary with the mode, so it is set once here and render() merely
    // switches to this screen.
    m_denied = buildMessageScreen(symbol, title, deniedMessage, deniedCancel, m_ok);
    symbol->setPixmap(OrvaneSymbols::pixmap(QStringLiteral("mic.slash"), 34, OrvaneColor::bad()));
    title->setText(AssistantCopy::microphoneOff);
    deniedMessage->setText(SpeechError::microphoneAccess());
    // OK is the one way on from a refusal. The hidden Cancel also drops out of the Tab ring, which
    // skips buttons that are not visible.
    deniedCancel->hide();
    m_ok->setText(tr("OK"));
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (m_model)
            m_model->cancel();
    });

    m_captureScreen = buildCaptureScreen();
    m_screens->addWidget(m_explainer);
    m_screens->addWidget(m_denied);
    m_screens->addWidget(m_captureScreen);

    // Later resizes of the carrier arrive through this filter; the geometry set next covers the
    // size it has now.
    carrier->installEventFilter(this);
    setGeometry(carrier->rect());
    if (m_model)
        connect(m_model, &DictationModel::changed, this, &DictationPanel::render);
    render();
}

// With no dictation open, host() is empty and compares unequal to m_host, so destroying an idle
// panel, or one whose dictation is shown on another host, cancels nothing.
DictationPanel::~DictationPanel() {
    // The carrier is going away with its panel: a dictation shown here ends with it.
    if (m_model && m_model->host() == m_host)
        m_model->cancel();
}

DictationPanel* DictationPanel::over(DictationModel* model, DictationHost host, QWidget* carrier) {
    if (!carrier)
        return nullptr;
    // Only direct children are searched, so a panel belonging to a widget nested inside the
    // carrier is not mistaken for this one. Model and host must both match: one carrier can hold a
    // panel for each host.
    for (DictationPanel* panel : carrier->findChildren<DictationPanel*>(Qt::FindDirectChildrenOnly))
        if (panel->m_model == model && panel->m_host == host)
            return panel;
    // The carrier owns the new panel as its Qt parent and deletes it; callers must not.
    return new DictationPanel(model, host, carrier);
}

QString DictationPanel::elapsedText(double seconds) {
    // The cast drops the fraction instead of rounding, so a second counts once it is complete:
    // 75.9 becomes 75 and reads "1:15", and 3605 reads "60:05".
    const auto whole = qint64(seconds);
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString DictationPanel::stopTitle(DictationModel::Stage stage, DictationModel::Mode mode) {
    // Finishing is tested before the mode, so dictation and command share one title while the
    // transcript is being completed.
    if (stage == DictationModel::Stage::finishing)
        return tr("Finishing…");
    return mode == DictationModel::Mode::command ? tr("Stop") : tr("Stop & insert");
}

QString DictationPanel::explainerTitle(DictationModel::Mode mode) {
    return mode == DictationModel::Mode::command ? tr("Talk to Orvane") : tr("Dictate instead of typing");
}

QString DictationPanel::explainerMessage(DictationModel::Mode mode,
                                         const std::optional<QString>& remoteHost) {
    // There is no system prompt for the microphone on Linux; the default input is used.
    if (mode == DictationModel::Mode::command && remoteHost)
        return tr("Orvane turns your voice into text on this computer, then sends the words to the model "
                  "server at %1 to understand them. Audio never leaves your computer, and nothing changes "
                  "without your approval. Orvane will use your system’s default microphone next.")
            .arg(*remoteHost);
    if (mode == DictationModel::Mode::command)
        return tr("Orvane listens and answers on this device with local models. Audio never leaves your "
                  "computer, and nothing changes without your approval. Orvane will use your system’s "
                  "default microphone next.");
    return tr("Orvane transcribes your voice on this device with a local model. Audio never leaves your "
              "computer, and nothing is sent to a server. Orvane will use your system’s default microphone "
              "next.");
}

// The button Return presses, chosen by stage in step with the screen render() shows. Capturing and
// finishing share the capture screen and therefore m_stop, which can be disabled, so callers check
// that before clicking.
QPushButton* DictationPanel::primaryButton() const {
    if (!m_model)
        return nullptr;
    switch (m_model->stage()) {
    case DictationModel::Stage::explainer:
        return m_allow;
    case DictationModel::Stage::denied:
        return m_ok;
    default:
        return m_stop;
    }
}

QPushButton* DictationPanel::cancelButton() const {
    if (m_model && m_model->stage() == DictationModel::Stage::explainer)
        return m_explainerCancel;
    return m_captureCancel;
}

QWidget* DictationPanel::buildMessageScreen(QLabel*& symbol, QLabel*& title, QLabel*& message,
                                            QPushButton*& cancel, QPushButton*& primary) {
    // A sized panel in the middle of the dimmed window, holding the whole message.
    auto* screen = new QWidget(this);
    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(32, 32, 32, 32);
    // Equal stretches above and below keep the card centred vertically at any window height.
    outer->addStretch(1);
    auto* card = new QWidget(screen);
    card->setObjectName(QStringLiteral("DictationMessage"));
    // The width is fixed so that the wrapped height can be computed from it: render() asks the
    // layout for the height at this same messageWidth. With side margins of 24, the text gets 440
    // - 48 = 392 pixels.
    card->setFixedWidth(messageWidth);
    // Lets a style sheet paint the card's background; the properties set on the card and the
    // primary button are there for its selectors to match.
    card->setAttribute(Qt::WA_StyledBackground, true);
    card->setProperty("panel", true);
    outer->addWidget(card, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);
    symbol = new QLabel(card);
    symbol->setAlignment(Qt::AlignCenter);
    column->addWidget(symbol);
    title = label(OrvaneFont::title(), OrvaneColor::textPrimary, card);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    // No alignment in the layout: the label takes the card's width and the height its wrapped
    // lines need.
    message = label(OrvaneFont::body(), OrvaneColor::textSecondary, card);
    message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(message);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addStretch(1);
    cancel = new QPushButton(tr("Cancel"), card);
    primary = new QPushButton(card);
    primary->setDefault(true);
    primary->setProperty("prominent", true);
    row->addWidget(cancel);
    row->addWidget(primary);
    row->addStretch(1);
    column->addSpacing(4);
    column->addLayout(row);
    return screen;
}

QWidget* DictationPanel::buildCaptureScreen() {
    auto* screen = new QWidget(this);
    auto* column = new QVBoxLayout(screen);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(20);
    auto* header = new QHBoxLayout;
    m_elapsed =
        label(OrvaneFont::monospaced(OrvaneFont::Style::subheadline), OrvaneColor::textPrimary, screen);
    m_elapsed->setWordWrap(false);
    header->addWidget(m_elapsed);
    header->addStretch(1);
    QLabel* privacy = label(OrvaneFont::subheadline(), OrvaneColor::textTertiary, screen);
    privacy->setWordWrap(false);
    privacy->setText(tr("Private transcription · on this device"));
    header->addWidget(privacy);
    column->addLayout(header);
    column->addStretch(1);

    auto* transcript = new QWidget(screen);
    transcript->setMaximumWidth(800);
    auto* tiers = new QVBoxLayout(transcript);
    tiers->setContentsMargins(0, 0, 0, 0);
    tiers->setSpacing(8);
    m_older = label(OrvaneFont::callout(), OrvaneColor::textTertiary, transcript);
    m_middle = label(OrvaneFont::body(), OrvaneColor::textSecondary, transcript);
    m_latest = label(OrvaneFont::font(OrvaneFont::Style::largeTitle, QFont::DemiBold),
                     OrvaneColor::textPrimary, transcript);
    m_progress = new QProgressBar(transcript);
    // Progress arrives as a fraction from 0 to 1 and the bar takes integers, so render() scales by
    // 1000: 0.425 is shown as 425, in steps of a tenth of a percent.
    m_progress->setRange(0, 1000);
    m_progress->setFormat(tr("Preparing on-device speech…"));
    m_progress->setTextVisible(true);
    m_autoStopped = label(OrvaneFont::subheadline(), OrvaneColor::textSecondary, transcript);
    // The ten seconds are written into the text, not read from the service, so the two have to be
    // kept in agreement by hand.
    m_autoStopped->setText(tr("Stopped after 10 seconds of silence."));
    m_error = label(OrvaneFont::callout(), OrvaneColor::bad, transcript);
    for (QWidget* w : {static_cast<QWidget*>(m_older), static_cast<QWidget*>(m_middle),
                       static_cast<QWidget*>(m_latest), static_cast<QWidget*>(m_progress),
                       static_cast<QWidget*>(m_autoStopped), static_cast<QWidget*>(m_error)})
        tiers->addWidget(w);
    column->addWidget(transcript, 0, Qt::AlignHCenter);

    m_orb = new RecordingOrb(screen);
    column->addWidget(m_orb, 0, Qt::AlignHCenter);

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addStretch(1);
    m_captureCancel = new QPushButton(tr("Cancel"), screen);
    m_stop = new QPushButton(screen);
    m_stop->setDefault(true);
    row->addWidget(m_captureCancel);
    row->addWidget(m_stop);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    connect(m_captureCancel, &QPushButton::clicked, this, [this] {
        if (m_model)
            m_model->cancel();
    });
    // One button serves both stop and retry. The test on the capture status is the one render()
    // uses for the button's title, so the action matches the words on it; change both together.
    connect(m_stop, &QPushButton::clicked, this, [this] {
        if (!m_model)
            return;
        if (m_model->capture().status == SpeechStatus::error)
            m_model->retry();
        else
            m_model->stop();
    });
    return screen;
}

// Brings every visible part in line with the model. It keeps nothing between calls, so it can run
// after any change and in any stage.
void DictationPanel::render() {
    const bool shown = m_model && m_model->host() == m_host;
    if (!shown) {
        // Called from the constructor, this also marks the panel as explicitly hidden, so showing
        // the carrier later does not show the panel with it.
        hide();
        return;
    }
    const DictationModel::Stage stage = m_model->stage();
    const DictationModel::Mode mode = m_model->mode();
    switch (stage) {
    case DictationModel::Stage::explainer:
        m_explainerTitle->setText(explainerTitle(mode));
        // commandServerHost may be unset, and calling an empty std::function throws, hence the
        // test. It is asked on each render, so a changed server shows up in the text.
        m_explainerMessage->setText(
            explainerMessage(mode, m_model->commandServerHost ? m_model->commandServerHost() : std::nullopt));
        m_screens->setCurrentWidget(m_explainer);
        break;
    case DictationModel::Stage::denied:
        m_screens->setCurrentWidget(m_denied);
        break;
    case DictationModel::Stage::capturing:
    case DictationModel::Stage::finishing: {
        const SpeechCaptureState& capture = m_model->capture();
        m_elapsed->setText(elapsedText(capture.elapsedSeconds));
        // The partial transcript is split into three tiers, the newest words in the largest type.
        // Empty older tiers are hidden so they leave no gap, while the latest tier falls back to a
        // status word and is never blank.
        const TranscriptCascade cascade(capture.partialTranscript);
        m_older->setText(cascade.older);
        m_older->setVisible(!cascade.older.isEmpty());
        m_middle->setText(cascade.middle);
        m_middle->setVisible(!cascade.middle.isEmpty());
        m_latest->setText(!cascade.latest.isEmpty()                   ? cascade.latest
                          : stage == DictationModel::Stage::finishing ? tr("Finishing…")
                                                                      : tr("Listening…"));
        // An unset progress and one that has reached 1 both hide the bar, so it shows just while
        // speech assets are still being prepared.
        const bool downloading = capture.assetProgress && *capture.assetProgress < 1;
        m_progress->setVisible(downloading);
        if (downloading)
            m_progress->setValue(int(*capture.assetProgress * 1000));
        m_autoStopped->setVisible(capture.autoStopped);
        m_error->setText(capture.error.value_or(QString()));
        m_error->setVisible(capture.error.has_value());
        m_orb->setActive(capture.status == SpeechStatus::recording);
        const bool failed = capture.status == SpeechStatus::error;
        m_stop->setText(failed ? tr("Try again") : stopTitle(stage, mode));
        // A failure keeps the button enabled even in the finishing stage, so "Try again" can be
        // pressed; a normal finish disables it, so stop is not sent twice.
        m_stop->setEnabled(failed || stage != DictationModel::Stage::finishing);
        m_screens->setCurrentWidget(m_captureScreen);
        break;
    }
    }
    // A message panel is as tall as its wrapped text needs at its width, never cut.
    if (QWidget* screen = m_screens->currentWidget(); screen != m_captureScreen) {
        // This runs after the texts are set, because the height depends on how they wrap.
        if (auto* card = screen->findChild<QWidget*>(QStringLiteral("DictationMessage")))
            card->setFixedHeight(card->layout()->totalHeightForWidth(messageWidth));
    }
    // Runs on the change from hidden to shown, not on each render. Live capture updates would
    // otherwise pull the focus back to the panel each time, away from a button reached with Tab.
    // raise() puts the panel above siblings added to the carrier since.
    if (isHidden()) {
        setGeometry(parentWidget()->rect());
        show();
        raise();
        setFocus();
    }
}

// The panel is modal to the window it covers: while the focus is in it, the window's shortcuts
// give way to its own keys.
bool DictationPanel::event(QEvent* event) {
    // Qt offers a key as ShortcutOverride before it looks for a matching shortcut. Accepting it
    // makes the key arrive as an ordinary key press, which is how Escape and Return get to
    // keyPressEvent().
    if (event->type() == QEvent::ShortcutOverride && isVisible()) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

// Tab goes round the shown screen's buttons, never to the controls beneath the panel.
bool DictationPanel::focusNextPrevChild(bool next) {
    QList<QWidget*> ring;
    if (QWidget* screen = m_screens->currentWidget())
        for (QPushButton* button : screen->findChildren<QPushButton*>())
            if (button->isVisibleTo(this) && button->isEnabled())
                ring.append(button);
    // With no button to go to, the panel holds the focus itself. Returning true here and below
    // tells Qt the move is done; false would let the focus pass on to widgets outside the panel.
    if (ring.isEmpty()) {
        setFocus(Qt::TabFocusReason);
        return true;
    }
    const qsizetype at = ring.indexOf(QApplication::focusWidget());
    const qsizetype count = ring.size();
    // If the focus is on no button in the ring, such as on the panel itself, Tab enters at the
    // first and Shift+Tab at the last. Going back adds count - 1 instead of subtracting 1, which
    // keeps the index from turning negative: with two buttons, back from 0 gives (0 + 1) % 2 = 1.
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    ring.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool DictationPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The resize is watched, not consumed, so the carrier still handles it.
    return QWidget::eventFilter(watched, event);
}

void DictationPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_model && m_model->host() == m_host) {
        m_model->cancel();
        event->accept();
        return;
    }
    // Return presses the shown screen's default button, wherever in the panel the focus is.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_model &&
        m_model->host() == m_host) {
        // A disabled button, as while finishing, is not clicked, but the key is accepted all the
        // same and does not travel on to the covered window.
        if (QPushButton* button = primaryButton(); button && button->isVisible() && button->isEnabled())
            button->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DictationPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor background = OrvaneColor::windowBackground();
    // Slightly short of opaque, so a trace of the covered view shows through.
    background.setAlphaF(0.96);
    painter.fillRect(rect(), background);
}

} // namespace orvane
