/*
 * Shows a row of controls for each recordable source, Calendar and, if the model has a mail
 * source, Mail. Clicks go to the shared DeviceRecordingModel as record, stop or forget calls, and
 * its changed signal makes the section render itself and then its rows, which read their state
 * back from the model. The section also asks the model to refresh the stored figures when it is
 * shown or when the model changes while it is visible, but not twice in a row for the same scanner
 * key. The model is held through QPointer, so rows and section do nothing once it is gone.
 */
#include "app/settings/CalendarMailSection.h"

#include "design/page/SheetOverlay.h"
#include "design/page/Spinner.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/SplitMenuButton.h"
#include "design/views/TokenLabel.h"
#include "kit/interactions/DeviceRecordingModel.h"
#include "kit/interactions/InteractionDeviceSource.h"
#include "kit/interactions/RecordingTexts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <QVBoxLayout>

namespace orvane {

namespace {

// Starts hidden: a hidden widget takes no room in a Qt layout, so unused lines leave no gap in the
// row.
TokenLabel* lineLabel(std::function<QColor()> color, QWidget* parent) {
    auto* label = new TokenLabel(QString(), OrvaneFont::subheadline(), std::move(color), parent);
    label->setWordWrap(true);
    label->hide();
    return label;
}

// Only a missing text hides the label. An empty string still counts as text and keeps the line's
// room, so callers pass nullopt to clear a line.
void showText(QLabel* label, const std::optional<QString>& text) {
    label->setText(text.value_or(QString()));
    label->setVisible(text.has_value());
}

// A forget runs on its own, so it completes even when the settings page closes meanwhile.
QCoro::Task<void> forgetSource(QPointer<DeviceRecordingModel> model, RecordedInteractionSource source) {
    // Both arguments are taken by value, so they live in the coroutine's own frame across the
    // await and nothing here depends on the row that started it.
    if (model)
        co_await model->forget(source);
}

} // namespace

CalendarMailRow::CalendarMailRow(DeviceRecordingModel* model, RecordedInteractionSource source,
                                 QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_source(source) {
    // The children have the same object names in each row, so the source's wire name in the row's
    // own name is what tells the rows apart.
    setObjectName(QStringLiteral("CalendarMailRow.") + toWire(source));
    auto* lines = new QVBoxLayout(this);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);

    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    m_name = new QLabel(recordingSourceName(source), this);
    top->addWidget(m_name);
    top->addStretch(1);
    m_spinner = makeSpinner(this);
    top->addWidget(m_spinner, 0, Qt::AlignVCenter);
    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    m_stop->setObjectName(QStringLiteral("stop"));
    top->addWidget(m_stop, 0, Qt::AlignVCenter);
    m_forget = new QPushButton(QStringLiteral("Forget\u2026"), this);
    m_forget->setObjectName(QStringLiteral("forget"));
    top->addWidget(m_forget, 0, Qt::AlignVCenter);
    m_record = new SplitMenuButton(QStringLiteral("Record"), this);
    m_record->setObjectName(QStringLiteral("record"));
    auto* menu = new QMenu(m_record);
    QAction* sinceLast = menu->addAction(QStringLiteral("Since last time"));
    QAction* lastYear = menu->addAction(QStringLiteral("Last 12 months"));
    m_record->setMenu(menu);
    top->addWidget(m_record, 0, Qt::AlignVCenter);
    lines->addLayout(top);

    m_activity = lineLabel([] { return OrvaneColor::textSecondary(); }, this);
    m_activity->setObjectName(QStringLiteral("activity"));
    lines->addWidget(m_activity);
    m_batches = new QProgressBar(this);
    m_batches->setObjectName(QStringLiteral("batches"));
    // QProgressBar takes whole numbers, so the share of batches sent is shown in thousandths.
    m_batches->setRange(0, 1000);
    m_batches->setTextVisible(false);
    m_batches->setMaximumHeight(6);
    m_batches->hide();
    lines->addWidget(m_batches);
    m_result = lineLabel([] { return OrvaneColor::textBody(); }, this);
    m_result->setObjectName(QStringLiteral("result"));
    lines->addWidget(m_result);
    // A problem may name a place to look at: it wraps fully and can be copied.
    m_problem = lineLabel([] { return OrvaneColor::warn(); }, this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lines->addWidget(m_problem);
    m_status = lineLabel([] { return OrvaneColor::textSecondary(); }, this);
    m_status->setObjectName(QStringLiteral("status"));
    lines->addWidget(m_status);

    // Shared by the button and both menu entries. The model is checked at click time because it
    // can be destroyed while the row still exists.
    const auto record = [this](InteractionScanRange range) {
        if (m_model)
            m_model->record(m_source, range);
    };
    // A click on the button itself does the same as "Since last time"; only the second menu entry
    // asks for a fixed span of 365 days.
    connect(m_record, &QToolButton::clicked, this, [record] { record(InteractionScanRange::automatic()); });
    connect(sinceLast, &QAction::triggered, this, [record] { record(InteractionScanRange::automatic()); });
    connect(lastYear, &QAction::triggered, this, [record] { record(InteractionScanRange::pastDays(365)); });
    connect(m_stop, &QPushButton::clicked, this, [this] {
        if (m_model)
            m_model->stop(m_source);
    });
    connect(m_forget, &QPushButton::clicked, this, &CalendarMailRow::confirmForget);
    render();
}

// The row does not listen to the model itself: after construction it depends on the section
// calling this on each change. Without a model it keeps what it last showed.
void CalendarMailRow::render() {
    if (!m_model)
        return;
    const bool recording = m_model->isRecording(m_source);
    const DeviceRecordingModel::SourceState state = m_model->state(m_source);
    const auto statuses = m_model->statuses();
    // No entry means the figures are not known, which is kept apart from a known count of zero.
    // Forget is hidden in both cases.
    const std::optional<InteractionSourceStatus> status =
        statuses.contains(m_source) ? std::optional(statuses.value(m_source)) : std::nullopt;

    // A running recording's progress goes before a forget. A recording that has not reported
    // progress yet leaves this line empty, and just the spinner and Stop show that it runs.
    std::optional<QString> activity;
    bool showBatches = false;
    if (recording && state.progress) {
        activity = RecordingTexts::progress(*state.progress, m_source);
        // The total must be above zero both for the bar to mean something and for the division
        // below.
        if (state.progress->stage == InteractionScanProgress::Stage::sending &&
            state.progress->batchesTotal > 0) {
            showBatches = true;
            // Divided as doubles, since whole-number division would stay at 0 until the last
            // batch. With 3 of 8 batches sent this gives 0.375 and the bar stands at 375 of 1000;
            // the clamp holds it at 1000 if more are sent than were counted.
            const double done = double(state.progress->batchesSent) / double(state.progress->batchesTotal);
            m_batches->setValue(int(std::clamp(done, 0.0, 1.0) * m_batches->maximum()));
        }
    } else if (state.forgetting) {
        activity = QStringLiteral("Forgetting\u2026");
    }
    showText(m_activity, activity);
    m_batches->setVisible(showBatches);
    // The last result and problem belong to an earlier run, so they are hidden while a new one is
    // going. The status line stays.
    showText(m_result, recording ? std::nullopt : state.result);
    showText(m_problem, recording ? std::nullopt : state.problem);
    showText(m_status, RecordingTexts::status(status, m_source));

    m_spinner->setVisible(recording);
    m_stop->setVisible(recording);
    m_forget->setVisible(!recording && status && status->interactions >= 1);
    // During a forget the buttons are disabled rather than hidden, so neither a recording nor a
    // second forget of this source can be started from the row.
    m_forget->setEnabled(!state.forgetting);
    m_record->setVisible(!recording);
    m_record->setEnabled(!state.forgetting);
}

// m_confirm is set for as long as the prompt exists, so a second click does not open a second
// prompt.
void CalendarMailRow::confirmForget() {
    if (!m_model || m_confirm)
        return;
    const auto statuses = m_model->statuses();
    const std::optional<InteractionSourceStatus> status =
        statuses.contains(m_source) ? std::optional(statuses.value(m_source)) : std::nullopt;
    // Asked inside the window, with Cancel the default: only the Forget button forgets.
    QDialog* prompt = promptInWindow(this, RecordingTexts::forgetTitle(m_source),
                                     RecordingTexts::forgetMessage(status, m_source),
                                     QStringLiteral("Forget"), QStringLiteral("Cancel"), true);
    prompt->setObjectName(QStringLiteral("forgetConfirmation"));
    // The accept button is found by the name the prompt gives it. If there is none, the renaming
    // is skipped and the prompt works as before.
    if (auto* forget = prompt->findChild<QPushButton*>(QStringLiteral("SheetPromptAccept")))
        forget->setObjectName(QStringLiteral("confirmForget"));
    m_confirm = prompt;
    // The handler gets its own copies and reads no member of the row. The row is still the
    // connection's context, so destroying it disconnects the handler.
    QPointer<DeviceRecordingModel> model = m_model;
    const RecordedInteractionSource source = m_source;
    connect(prompt, &QDialog::finished, this, [model, source, prompt](int result) {
        // The prompt is still emitting its signal here, so it is deleted later from the event
        // loop. That also clears m_confirm and lets the question be asked again.
        prompt->deleteLater();
        if (result == QDialog::Accepted) {
            // A QCoro task starts at once and keeps running when its Task object is dropped, so
            // the result need not be kept.
            auto task = forgetSource(model, source);
            Q_UNUSED(task);
        }
    });
}

CalendarMailSection::CalendarMailSection(DeviceRecordingModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("CalendarMailSection"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(6);
    m_box = new QGroupBox(QStringLiteral("Calendar and Mail"), this);
    auto* rows = new QVBoxLayout(m_box);
    rows->setSpacing(12);
    // Calendar first, then Mail where the mail folders can be reached.
    if (m_model) {
        // The set of rows is settled here, once; later model changes only re-render them.
        m_rows.append(new CalendarMailRow(m_model, RecordedInteractionSource::appleCalendar, m_box));
        if (m_model->mailSource())
            m_rows.append(new CalendarMailRow(m_model, RecordedInteractionSource::appleMail, m_box));
    }
    for (CalendarMailRow* row : std::as_const(m_rows))
        rows->addWidget(row);
    root->addWidget(m_box);
    m_footer = new TokenLabel(
        RecordingTexts::privacyFooter(), OrvaneFont::subheadline(),
        [] { return OrvaneColor::textSecondary(); }, this);
    m_footer->setObjectName(QStringLiteral("privacyFooter"));
    m_footer->setWordWrap(true);
    root->addWidget(m_footer);
    if (m_model)
        connect(m_model, &DeviceRecordingModel::changed, this, &CalendarMailSection::render);
    render();
}

bool CalendarMailSection::hasScope() const {
    return m_model && m_model->scanner();
}

// Returns null for a source without a row, such as Mail when the model had no mail source at
// construction.
CalendarMailRow* CalendarMailSection::row(RecordedInteractionSource source) const {
    for (CalendarMailRow* row : m_rows) {
        if (row->source() == source)
            return row;
    }
    return nullptr;
}

void CalendarMailSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    askForStatuses();
}

void CalendarMailSection::render() {
    // Nobody signed in to a workspace: nothing to show.
    const bool shown = hasScope();
    m_box->setVisible(shown);
    m_footer->setVisible(shown);
    // Rows are rendered even while the box is hidden, so they are current when it appears.
    for (CalendarMailRow* row : std::as_const(m_rows))
        row->render();
    if (isVisible())
        askForStatuses();
}

void CalendarMailSection::askForStatuses() {
    // Once per scope: the figures of each account, workspace and server are fetched anew.
    if (!m_model || !m_model->scanner() || m_model->scannerKey() == m_askedFor)
        return;
    // Remembered before the refresh starts: if the refresh makes the model emit changed, render()
    // leads back here and must find the key already set. Only the last key is kept, so going from
    // scope A to B and back to A asks three times.
    m_askedFor = m_model->scannerKey();
    auto task = m_model->refreshStatuses();
    Q_UNUSED(task);
}

} // namespace orvane
