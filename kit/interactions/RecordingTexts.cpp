/*
 * Puts the counts, stages and dates of a recording into sentences for the person. The public
 * functions choose the wording by source and by which figures are present, and share the small
 * helpers for numbers and nouns so that mail and calendar texts stay parallel. Nothing is kept
 * between calls. An empty optional from status() means there is nothing to show, whereas the other
 * functions return a sentence in every case.
 */
#include "kit/interactions/RecordingTexts.h"
#include "kit/workspace/DateText.h"

#include <QLocale>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace orvane::RecordingTexts {

namespace {

const QString separator = u" \u00B7 "_s;

// Uses the default locale's digits and grouping, so 1234 reads "1,234" in US English.
QString number(qint64 n) {
    return QLocale().toString(n);
}

// Singular is used for exactly 1; zero takes the plural, as in "0 emails".
QString itemNoun(qint64 n, RecordedInteractionSource source) {
    if (isMail(source))
        return n == 1 ? u"email"_s : u"emails"_s;
    return n == 1 ? u"meeting"_s : u"meetings"_s;
}

QString clientNoun(qint64 n) {
    return n == 1 ? u"client"_s : u"clients"_s;
}

QString appNoun(RecordedInteractionSource source) {
    return isMail(source) ? u"Mail"_s : u"Calendar"_s;
}

} // namespace

QString privacyFooter() {
    return u"Orvane can read who you emailed or met, and when, and keep your clients\u2019 \u201CLast heard "
           u"from\u201D "
           u"and \u201CLast contacted\u201D current. Only those addresses with their display names, the "
           u"dates, and "
           u"message and event identifiers reach Orvane: never a subject, a message or a meeting\u2019s "
           u"details."_s;
}

QString progress(const InteractionScanProgress& progress, RecordedInteractionSource source) {
    switch (progress.stage) {
    case InteractionScanProgress::Stage::requestingAccess:
        return u"Asking for access\u2026"_s;
    case InteractionScanProgress::Stage::reading:
        // Before the first item is counted the figure is left out, so the line does not say "0
        // looked at".
        if (progress.itemsRead <= 0)
            return u"Reading "_s + appNoun(source) + u"\u2026"_s;
        return u"Reading "_s + appNoun(source) + u"\u2026 "_s + number(progress.itemsRead) + u" looked at"_s;
    case InteractionScanProgress::Stage::sending:
        break;
    }
    // With one batch or none a position says nothing, so the figures appear from two batches on.
    if (progress.batchesTotal < 2)
        return u"Sending\u2026"_s;
    // Names the batch now under way, one more than those already sent. With 3 in total, 0 sent
    // reads "1 of 3"; once all 3 are sent, the minimum keeps it from reading "4 of 3".
    return u"Sending "_s + number(std::min(progress.batchesSent + 1, progress.batchesTotal)) + u" of "_s +
           number(progress.batchesTotal) + u"\u2026"_s;
}

QString summary(const InteractionScanReport& report) {
    // Tests what was read, not what was recorded: items that were read but all known already still
    // get the full summary below.
    if (report.itemsRead <= 0)
        return u"Nothing to record in that time."_s;
    QStringList parts;
    const qint64 recorded = report.recorded();
    const qint64 contacts = report.contacts.size();
    // The first part is present even when nothing new was recorded, so the counts that follow have
    // something to stand behind, as in "Nothing new recorded · 4 already recorded".
    parts.append(recorded >= 1 ? u"Recorded "_s + number(recorded) + u" for "_s + number(contacts) + u' ' +
                                     clientNoun(contacts)
                               : u"Nothing new recorded"_s);
    // The order of this table is the order in the sentence. Outcomes with a count of zero are left
    // out.
    const std::pair<RecordedInteractionOutcome::Case, QString> others[] = {
        {RecordedInteractionOutcome::duplicate, u" already recorded"_s},
        {RecordedInteractionOutcome::removed, u" taken back"_s},
        {RecordedInteractionOutcome::unmatched, u" matched nobody"_s},
        {RecordedInteractionOutcome::ambiguous, u" matched more than one contact"_s},
    };
    for (const auto& [outcome, words] : others) {
        if (const qint64 n = report.count(outcome); n > 0)
            parts.append(number(n) + words);
    }
    return parts.join(separator);
}

std::optional<QString> status(const std::optional<InteractionSourceStatus>& status,
                              RecordedInteractionSource source) {
    // A source that holds no interactions is treated like one without a status, so the caller gets
    // no text for either.
    if (!status || status->interactions <= 0)
        return std::nullopt;
    const QString figures = number(status->interactions) + u' ' + itemNoun(status->interactions, source) +
                            u" for "_s + number(status->contacts) + u' ' + clientNoun(status->contacts);
    if (!status->lastRecordedAt)
        return figures;
    const QLocale locale;
    // Converted to local time before the date is taken; otherwise a moment near midnight could
    // show the neighbouring day.
    const QString date =
        DateText::text(status->lastRecordedAt->toLocalTime().date(), DateText::Shape::monthDayYear, locale);
    return u"Last recorded "_s + date + separator + figures;
}

QString forgetTitle(RecordedInteractionSource source) {
    return u"Forget what Orvane recorded from "_s + recordingSourceName(source) + u'?';
}

QString forgetMessage(const std::optional<InteractionSourceStatus>& status,
                      RecordedInteractionSource source) {
    // Without a status the number is unknown, so the sentence speaks of "Everything" instead of
    // giving a count.
    const QString subject = status
                                ? number(status->interactions) + u' ' + itemNoun(status->interactions, source)
                                : u"Everything"_s;
    return subject + u" you recorded from "_s + recordingSourceName(source) +
           u" will be removed from your clients, and their dates go back to what Orvane knows otherwise. "
           u"Nothing in "_s +
           appNoun(source) + u" changes."_s;
}

QString forgotten(qint64 removed, qint64 contacts, RecordedInteractionSource source) {
    return u"Removed "_s + number(removed) + u' ' + itemNoun(removed, source) + u" for "_s +
           number(contacts) + u' ' + clientNoun(contacts) + u'.';
}

QString forgotten(const ForgetInteractionSourceResult& result, RecordedInteractionSource source) {
    // A zero is left unsaid only when countedByACopy is set as well. A plain zero goes on to the
    // counted sentence and reads "Removed 0 emails for 0 clients."
    if (result.countedByACopy && result.removed == 0)
        return u"Removed what Orvane recorded from "_s + recordingSourceName(source) + u'.';
    return forgotten(result.removed, result.contacts, source);
}

} // namespace orvane::RecordingTexts
