/*
 * Turns a request to record calendar or mail activity into a plan the user confirms, and after the
 * confirmation runs the scan and reports its outcome as JSON. The two tool entry points at the end
 * differ only in the kind they pass to the shared plan step. That step refuses a source the app
 * cannot read, works out the time window for the confirmation text, and packs the scan into a
 * deferred call. When that call runs, a scan error becomes a status answer, while a finished scan
 * is summarised with counts, a few contacts and address suggestions.
 */
#include "ai/tools/crm/DeviceRecordingTools.h"

#include "ai/tools/ToolDefinitions.h"

#include <cmath>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// Any kind other than calendar maps to mail, so a new kind would need its own case here.
RecordedInteractionSource sourceOf(DeviceRecordingKind kind) {
    return kind == DeviceRecordingKind::calendar ? RecordedInteractionSource::appleCalendar
                                                 : RecordedInteractionSource::appleMail;
}

// Outcomes of an unknown kind never reach the answer, so a lenient lookup by case is enough.
qint64 countOf(const InteractionScanReport& report, RecordedInteractionOutcome::Case outcome) {
    return report.count(RecordedInteractionOutcome(outcome));
}

} // namespace

InteractionScanRange DeviceRecordingTools::range(RecordingWindowArgument window) {
    // The standard window leaves the switch and falls through to the automatic range, which is
    // also the result for a value outside the enum.
    switch (window) {
    case RecordingWindowArgument::last90Days:
        return InteractionScanRange::pastDays(90);
    case RecordingWindowArgument::last12Months:
        // 365 days agrees with the threshold in windowLabel, where a span of 365 days or more is
        // worded as 12 months. Changing one number without the other would change the wording the
        // user confirms.
        return InteractionScanRange::pastDays(365);
    case RecordingWindowArgument::standard:
        break;
    }
    return InteractionScanRange::automatic();
}

QString DeviceRecordingTools::windowLabel(DeviceRecordingKind kind, const InteractionScanRange& range,
                                          const DateInterval& interval,
                                          const std::optional<QDateTime>& lastRecording,
                                          const QDateTime& now) {
    // Rounding to the nearest day absorbs small differences between the clock reading behind the
    // interval and the one passed as now. A span of 7,776,001 seconds is 90.00001 days and reads
    // as 90; one a second short of 90 days also reads as 90, where truncation would give 89.
    const qint64 days = std::llround(double(interval.start.secsTo(now)) / 86'400.0);
    QString label;
    // An automatic scan that follows an earlier recording is told by its start date, in the user's
    // local time. A first automatic scan and the fixed windows are told by length, so a start 30
    // days ago gives "The last 30 days".
    if (range.kind == InteractionScanRange::Kind::automatic && lastRecording) {
        label = days >= 365 ? u"The last 12 months"_s
                            : u"Since "_s + interval.start.toLocalTime().date().toString(Qt::ISODate);
    } else {
        label = days < 365 ? u"The last "_s + QString::number(days) + u" days"_s : u"The last 12 months"_s;
    }
    // The 90 days ahead are fixed text and are not derived from interval.end, so this wording must
    // be kept in step with how far ahead the calendar scan looks.
    if (kind == DeviceRecordingKind::calendar)
        label += u" and the next 90 days"_s;
    return label;
}

QString DeviceRecordingTools::resultJSON(const InteractionScanReport& report,
                                         const QList<AddressSuggestion>& suggestions) {
    ToolJSON json;
    json.setString(u"status"_s, u"recorded"_s);
    json.setString(u"source"_s, recordingSourceName(report.source));
    json.setValue(u"read"_s, report.itemsRead);
    json.setValue(u"recorded"_s, countOf(report, RecordedInteractionOutcome::recorded));
    json.setValue(u"duplicates"_s, countOf(report, RecordedInteractionOutcome::duplicate));
    json.setValue(u"removed"_s, countOf(report, RecordedInteractionOutcome::removed));
    json.setValue(u"unmatched"_s, countOf(report, RecordedInteractionOutcome::unmatched));
    json.setValue(u"ambiguous"_s, countOf(report, RecordedInteractionOutcome::ambiguous));
    QList<JSONValue> names;
    // At most five names, each cut to 60 characters, keep the answer short for the model.
    for (qsizetype i = 0; i < report.contacts.size() && i < 5; ++i)
        names.append(JSONValue(truncateWithEllipsis(report.contacts[i].name, 60)));
    if (!names.isEmpty())
        json.setValue(u"contacts"_s, JSONValue(names));
    // An address longer than 80 characters is dropped whole instead of being shortened, because a
    // cut address would be a wrong one to offer for update_contact.
    QList<AddressSuggestion> kept;
    for (const AddressSuggestion& suggestion : suggestions) {
        if (characterCount(suggestion.address) <= 80)
            kept.append(suggestion);
    }
    QList<ToolJSON> shown;
    for (qsizetype i = 0; i < kept.size() && i < 5; ++i) {
        ToolJSON one;
        one.setString(u"contact"_s, kept[i].contactName, 60);
        one.setString(u"email"_s, kept[i].address);
        shown.append(one);
    }
    if (!shown.isEmpty()) {
        json.setObjectList(u"suggestions"_s, shown);
        json.setString(u"next"_s,
                       u"Offer to add each email to its contact with update_contact. Ask first."_s);
    }
    // Suggestions are compared with the kept list, so an address dropped for its length does not
    // set the flag. Seven contacts give five names and set it; five contacts with six kept
    // suggestions set it too.
    if (names.size() < report.contacts.size() || shown.size() < kept.size())
        json.setValue(u"more"_s, true);
    return json.render();
}

QString DeviceRecordingTools::failureJSON(const InteractionScanError& error) {
    const QString name = recordingSourceName(error.source());
    ToolJSON json;
    // Every error kind except alreadyRunning is answered as a missing permission, so a new kind
    // needs a branch before that fallback.
    if (error.kind() == InteractionScanError::Kind::alreadyRunning) {
        json.setString(u"status"_s, u"already_running"_s);
        json.setString(u"source"_s, name);
        return json.render();
    }
    json.setString(u"status"_s, u"needs_permission"_s);
    json.setString(u"source"_s, name);
    json.setString(
        u"message"_s,
        accessMessage(error.access(), error.source()).value_or(u"Orvane cannot read "_s + name + u"."_s),
        240);
    return json.render();
}

// The parameters are taken by value because a coroutine keeps its own copies across suspensions,
// so the API object stays alive until the scan ends.
QCoro::Task<ToolResult> DeviceRecordingTools::apply(DeviceRecordingKind kind, InteractionScanRange range,
                                                    std::shared_ptr<AssistantAPI> api) {
    InteractionScanReport report;
    try {
        // Only InteractionScanError becomes an answer; other exceptions pass on to whoever awaits
        // the task.
        InteractionScanReport scanned = co_await api->recordDeviceActivity(kind, range);
        report = std::move(scanned);
    } catch (const InteractionScanError& error) {
        ToolResult refused{failureJSON(error), {}, std::nullopt};
        co_return refused;
    }
    QList<AddressSuggestion> suggestions;
    // The scan has already finished here, so letting a failed lookup escape would lose the report
    // of what was recorded.
    try {
        QList<AddressSuggestion> found = co_await api->addressSuggestions(report);
        suggestions = std::move(found);
    } catch (const std::exception&) {
        // The counts and contacts are told without suggestions.
    }
    ToolResult result{resultJSON(report, suggestions), {}, std::nullopt};
    co_return result;
}

QCoro::Task<ToolPlan> DeviceRecordingTools::plan(DeviceRecordingKind kind, RecordingWindowArgument window,
                                                 const AssistantToolContext& context) {
    const bool calendar = kind == DeviceRecordingKind::calendar;
    // An unreadable source is turned down before the first await, so the user is not asked to
    // confirm a scan that cannot run.
    if (!context.api->deviceRecordingKinds().contains(kind)) {
        ToolPlan question = ToolPlan::clarify(ToolResult::clarification(
            calendar
                ? u"This app can\u2019t read a calendar, so it can\u2019t record meetings."_s
                : u"This app can\u2019t read Mail, so it can\u2019t record email. Orvane for Mac can."_s));
        co_return question;
    }
    const InteractionScanRange scanRange = range(window);
    const std::optional<QDateTime> last = co_await context.api->lastDeviceRecordingDate(kind);
    // The lambda holds context by reference and is called after a suspension, so the caller must
    // keep context alive until the plan is ready.
    const auto clock = [&context] { return context.now ? context.now() : QDateTime::currentDateTimeUtc(); };
    // The interval serves only the label. The deferred call receives scanRange instead, not these
    // computed start and end times.
    const DateInterval interval = InteractionScanner::window(sourceOf(kind), scanRange, last, clock());
    const QList<ConfirmLine> lines{
        {u"Record"_s, calendar ? u"Meetings from your calendar"_s : u"Email from Mail"_s, std::nullopt},
        {u"Window"_s, windowLabel(kind, scanRange, interval, last, clock()), std::nullopt},
        {u"Sent to Orvane"_s, calendar ? u"Only who attended and when"_s : u"Only who and when"_s,
         calendar ? u"Titles, notes and attachments stay on this device."_s
                  : u"Subjects, text and attachments stay on this device."_s}};
    const std::shared_ptr<AssistantAPI> api = context.api;
    // Captures copies and leaves context out, since the call may run long after the plan has been
    // returned.
    ToolPlan::Execute execute = [kind, scanRange, api]() { return apply(kind, scanRange, api); };
    ToolPlan confirmed = ToolPlan::confirm(lines, execute);
    co_return confirmed;
}

// This is a plain function that returns the inner task. The window is read from arguments before
// it returns, while context is handed on by reference and must outlive the task.
QCoro::Task<ToolPlan> RecordCalendarActivityTool::plan(const Arguments& arguments,
                                                       const AssistantToolContext& context) {
    return DeviceRecordingTools::plan(DeviceRecordingKind::calendar, arguments.window, context);
}

QCoro::Task<ToolPlan> RecordMailActivityTool::plan(const Arguments& arguments,
                                                   const AssistantToolContext& context) {
    return DeviceRecordingTools::plan(DeviceRecordingKind::mail, arguments.window, context);
}

} // namespace orvane
