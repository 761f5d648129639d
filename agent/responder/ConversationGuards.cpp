/*
 * Decides from values passed in whether a conversation gets an answer, and prepares customer text
 * for quoting. The decision tries its rules in turn and gives the first reason that applies; a
 * separate function then tells the caller whether that reason marks the sequence as seen. The text
 * helpers are independent of the decision and return new strings.
 */
#include "agent/responder/ConversationGuards.h"

#include "agent/reply/ReplySanitizer.h"

#include <QRegularExpression>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

namespace ConversationGuards {

namespace {

// Indexed by the enum's numeric value in both directions, so the order must match SkipReason:
// rateLimited is 4 and gives "rate_limited". Reordering one without the other would change the
// meaning of stored values.
constexpr std::array wireValues{"not_open"_L1,
                                "last_visible_from_business"_L1,
                                "business_draft_pending"_L1,
                                "duplicate_sequence"_L1,
                                "rate_limited"_L1,
                                "unmonitored"_L1,
                                "not_available"_L1};

constexpr qint64 rateWindowSeconds = 3600;

} // namespace

QString toWire(SkipReason reason) {
    return QString(wireValues[static_cast<size_t>(reason)]);
}

std::optional<SkipReason> skipReasonFromWire(const QString& text) {
    for (size_t i = 0; i < wireValues.size(); ++i) {
        if (text == wireValues[i])
            return static_cast<SkipReason>(i);
    }
    return std::nullopt;
}

// The switch has no default, so a compiler can warn when a new reason is not sorted into either
// group.
bool advancesLastSeenSequence(SkipReason reason) {
    switch (reason) {
    case SkipReason::notOpen:
    case SkipReason::lastVisibleFromBusiness:
    case SkipReason::businessDraftPending:
    case SkipReason::duplicateSequence:
        return true;
    case SkipReason::rateLimited:
    case SkipReason::unmonitored:
    case SkipReason::notAvailable:
        return false;
    }
    return false;
}

// The order decides which reason is reported, and with it whether the sequence counts as seen: a
// closed conversation on an unwatched form gives notOpen, which advances it, and not unmonitored,
// which does not.
Decision decide(const InboxConversation& conversation, const ConversationRecord* record,
                const QSet<QString>& monitored, const QDateTime& now, qint64 maxRepliesPerHour) {
    if (!conversation.isOpen())
        return Decision::skip(SkipReason::notOpen);
    if (!conversation.lastVisibleIsFromBuyer())
        return Decision::skip(SkipReason::lastVisibleFromBusiness);
    if (conversation.hasPendingBusinessDraft())
        return Decision::skip(SkipReason::businessDraftPending);
    // With a replied record last seen at 7, sequence 7 is skipped and 8 goes on. An idle record
    // does not block, even at 7.
    if (record && record->state != ReplyState::idle && record->lastSeenSequence >= conversation.sequence)
        return Decision::skip(SkipReason::duplicateSequence);
    // With a limit of 3, three replies counted in the past hour already hold back the fourth.
    if (record && record->repliesSince(now.addSecs(-rateWindowSeconds)) >= maxRepliesPerHour)
        return Decision::skip(SkipReason::rateLimited);
    if (!monitored.contains(conversation.profileId))
        return Decision::skip(SkipReason::unmonitored);
    return Decision::proceed();
}

} // namespace ConversationGuards

namespace {

bool hasLetterOrNumber(const QString& text) {
    // Goes by whole code points, since half of a surrogate pair would not count as a letter.
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isLetterOrNumber(c))
            return true;
    }
    return false;
}

} // namespace

std::optional<QString> plainExcerpt(const QString& text, qsizetype limit) {
    static const QRegularExpression markdown(u"[`*_#\\[\\]<>|]"_s);
    static const QRegularExpression emptyParentheses(u"\\(\\s*\\)"_s,
                                                     QRegularExpression::UseUnicodePropertiesOption);
    QString plain = text;
    // A space, not nothing, keeps words apart: "a|b" becomes "a b". This runs before the
    // parentheses are cleared, because "([])" matches as empty only once its brackets are gone.
    plain.replace(markdown, u" "_s);
    plain.replace(emptyParentheses, u" "_s);
    plain = ReplySanitizer::collapsingWhitespace(plain);
    if (!hasLetterOrNumber(plain))
        return std::nullopt;
    return ReplySanitizer::truncatedWithEllipsis(plain, limit);
}

// "a\nb" becomes "> a\n> b", and empty text still gives one "> ". Text ending in a line feed ends
// with an empty quoted line.
QString quotedBlock(const QString& text) {
    // A carriage return and line feed together are one line end of the customer's own text,
    // not a split point.
    QString quoted = u"> "_s;
    quoted.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        quoted.append(c);
        if (c == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            quoted.append(u"> "_s);
    }
    return quoted;
}

} // namespace orvane
