#pragma once

#include "agent/inbox/InboxConversation.h"
#include "agent/store/AgentJournalRecords.h"

#include <array>
#include <optional>
#include <QDateTime>
#include <QSet>
#include <QString>

namespace orvane {

// Whether a conversation should be answered at all. Pure: no clock, store or network, and
// nothing is changed; what follows from a skip is the handler's.
namespace ConversationGuards {

// Why a conversation was left alone. The raw values are the JSON form.
enum class SkipReason {
    notOpen,
    lastVisibleFromBusiness,
    businessDraftPending,
    duplicateSequence,
    rateLimited,
    unmonitored,
    notAvailable, // the conversation could not be read; never given by decide
};

inline constexpr std::array allSkipReasons{SkipReason::notOpen,
                                           SkipReason::lastVisibleFromBusiness,
                                           SkipReason::businessDraftPending,
                                           SkipReason::duplicateSequence,
                                           SkipReason::rateLimited,
                                           SkipReason::unmonitored,
                                           SkipReason::notAvailable};

QString toWire(SkipReason reason);
// Exactly one of the seven raw values, else none.
std::optional<SkipReason> skipReasonFromWire(const QString& text);
// Whether the skip marks the conversation's current sequence as dealt with. Rate-limited and
// unwatched conversations are looked at again at the same sequence later.
bool advancesLastSeenSequence(SkipReason reason);

struct Decision {
    enum class Kind { proceed, skip };
    Kind kind = Kind::proceed;
    SkipReason reason = SkipReason::notOpen; // only for skip

    static Decision proceed() { return {}; }
    static Decision skip(SkipReason reason) { return {Kind::skip, reason}; }
    bool isSkip() const { return kind == Kind::skip; }

    friend bool operator==(const Decision& a, const Decision& b) {
        return a.kind == b.kind && (a.kind == Kind::proceed || a.reason == b.reason);
    }
};

// The first rule that matches, in a fixed order: not open or archived; the last visible
// message not the buyer's; a business draft waiting; the sequence already dealt with; the
// hourly reply limit reached; an unwatched lead form.
Decision decide(const InboxConversation& conversation, const ConversationRecord* record,
                const QSet<QString>& monitored, const QDateTime& now, qint64 maxRepliesPerHour);

} // namespace ConversationGuards

// Customer text as plain words for a work item: Markdown punctuation and empty parentheses
// dropped, whitespace collapsed, cut to `limit` UTF-16 units. None when no letter or digit is
// left.
std::optional<QString> plainExcerpt(const QString& text, qsizetype limit);
// Every line (split at line feeds, empty ones kept) quoted with "> ".
QString quotedBlock(const QString& text);

} // namespace orvane
