/*
 * Condenses the store's status, the AI switch and the session into one LocalAgentState value, and
 * derives the shown title, symbol and colour from it. localAgentStateFor is the way in: it tests
 * its overriding conditions first and otherwise falls back to the constructor that maps an
 * AgentStatus case by case. The remaining functions style activity entries by kind and word event
 * times. No mutable state is shared here, so texts and colours are worked out afresh on each call.
 */
#include "app/agent/LocalAgentState.h"

#include "design/tokens/OrvaneColor.h"
#include "kit/workspace/DateText.h"

#include <QHash>
#include <QLocale>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

// The reason is set after construction because the private constructor takes only a kind. Kinds
// that have no reason or text keep the member defaults, so the defaulted == never tells two states
// apart by a leftover value.
LocalAgentState LocalAgentState::paused(Pause reason) {
    LocalAgentState state(Kind::paused);
    state.m_pause = reason;
    return state;
}

LocalAgentState LocalAgentState::needsAttention(QString text) {
    LocalAgentState state(Kind::needsAttention);
    state.m_text = std::move(text);
    return state;
}

// The switch has no default, which lets a compiler that checks enumerators point out a new status
// kind. At run time a kind that matches no case would leave the members at their defaults, that is
// disconnected.
LocalAgentState::LocalAgentState(const AgentStatus& status) {
    switch (status.kind()) {
    case AgentStatus::Kind::disconnected:
        m_kind = Kind::disconnected;
        break;
    case AgentStatus::Kind::authorizing:
        m_kind = Kind::authorizing;
        break;
    case AgentStatus::Kind::idle:
        m_kind = Kind::idle;
        break;
    case AgentStatus::Kind::connecting:
        m_kind = Kind::connecting;
        break;
    case AgentStatus::Kind::listening:
        m_kind = Kind::listening;
        break;
    case AgentStatus::Kind::handling:
        m_kind = Kind::handling;
        break;
    case AgentStatus::Kind::paused:
        m_kind = Kind::paused;
        // A paused status that carries no reason counts as a pause by the user.
        m_pause = status.pauseReason() ? pauseFor(*status.pauseReason()) : Pause::user;
        break;
    case AgentStatus::Kind::needsAttention:
        m_kind = Kind::needsAttention;
        // Without an attention object the kind still becomes needsAttention, only with an empty
        // text.
        if (const AgentAttention* attention = status.attention())
            m_text = attention->message();
        break;
    }
}

// Also decides in localAgentStateFor whether a sign-out may replace the state, so adding a kind
// here changes that rule too.
bool LocalAgentState::isWorking() const {
    return m_kind == Kind::connecting || m_kind == Kind::listening || m_kind == Kind::handling;
}

// Narrower than isWorking(): listening is work, but its symbol stays still.
bool LocalAgentState::pulses() const {
    return m_kind == Kind::connecting || m_kind == Kind::handling;
}

QString LocalAgentState::title() const {
    switch (m_kind) {
    case Kind::disconnected:
        return u"Not connected"_s;
    case Kind::authorizing:
        return u"Waiting for you in the browser…"_s;
    case Kind::idle:
        return u"Connected, not listening"_s;
    case Kind::connecting:
        return u"Connecting…"_s;
    case Kind::listening:
        return u"Listening for inquiries"_s;
    case Kind::handling:
        return u"Answering an inquiry…"_s;
    case Kind::paused:
        switch (m_pause) {
        case Pause::user:
            return u"Paused"_s;
        case Pause::systemSleep:
            return u"Paused while this computer sleeps"_s;
        case Pause::offline:
            return u"Paused: no network"_s;
        case Pause::signedOut:
            return u"Paused: signed out of Orvane"_s;
        case Pause::inboxOff:
            return u"Paused: the agent inbox is off"_s;
        }
        // Reached only when m_pause holds none of the listed values; the title then falls back to
        // the plain one at the end.
        break;
    case Kind::needsAttention:
        return u"Needs your attention"_s;
    }
    return u"Paused"_s;
}

QString LocalAgentState::symbolName() const {
    switch (m_kind) {
    case Kind::disconnected:
        return u"bolt.horizontal.circle"_s;
    case Kind::authorizing:
        return u"person.badge.key"_s;
    case Kind::idle:
        return u"pause.circle"_s;
    case Kind::connecting:
        return u"arrow.triangle.2.circlepath"_s;
    case Kind::listening:
        return u"antenna.radiowaves.left.and.right"_s;
    case Kind::handling:
        return u"ellipsis.bubble"_s;
    case Kind::paused:
        switch (m_pause) {
        case Pause::user:
            return u"pause.circle"_s;
        case Pause::systemSleep:
            return u"moon.zzz"_s;
        case Pause::offline:
            return u"wifi.slash"_s;
        case Pause::signedOut:
            return u"person.crop.circle.badge.xmark"_s;
        case Pause::inboxOff:
            return u"tray.circle"_s;
        }
        break;
    case Kind::needsAttention:
        return u"exclamationmark.triangle"_s;
    }
    return u"pause.circle"_s;
}

QColor LocalAgentState::tint() const {
    switch (m_kind) {
    case Kind::authorizing:
    case Kind::connecting:
    case Kind::handling:
        return OrvaneColor::info();
    case Kind::listening:
        return OrvaneColor::ok();
    case Kind::needsAttention:
        return OrvaneColor::warn();
    case Kind::disconnected:
    case Kind::idle:
    case Kind::paused:
        break;
    }
    return OrvaneColor::textSecondary();
}

// pauseFor compares these strings with the wire text of a reason, so a changed spelling here would
// silently turn that reason into `user`.
QString LocalAgentState::rawValue(Pause pause) {
    switch (pause) {
    case Pause::user:
        return u"user"_s;
    case Pause::systemSleep:
        return u"systemSleep"_s;
    case Pause::offline:
        return u"offline"_s;
    case Pause::signedOut:
        return u"signedOut"_s;
    case Pause::inboxOff:
        return u"inboxOff"_s;
    }
    return u"user"_s;
}

// Matches by text rather than by enumerator value, so the two enums need not share an order. For
// the text "offline" the loop passes `user` and `systemSleep` and stops at the third entry. A new
// Pause must be listed in allPauses as well, or it is never found.
LocalAgentState::Pause LocalAgentState::pauseFor(AgentPauseReason reason) {
    const QString raw = wireText(reason);
    for (Pause pause : allPauses) {
        if (rawValue(pause) == raw)
            return pause;
    }
    return Pause::user;
}

// Covers the same three fields as the defaulted ==, so equal states hash alike. A field hashed
// here but left out of the comparison would break lookups.
size_t qHash(const LocalAgentState& state, size_t seed) {
    return qHashMulti(seed, static_cast<int>(state.m_kind), static_cast<int>(state.m_pause), state.m_text);
}

} // namespace orvane

namespace orvane {

LocalAgentState localAgentStateFor(const LocalAgentStateInputs& inputs) {
    using namespace Qt::Literals::StringLiterals;
    // The order of these tests is the rule. Without a store the other inputs are not looked at.
    if (!inputs.hasStore)
        return LocalAgentState::disconnected();
    // Comes before the sign-out test, so with both conditions true the user reads about the AI
    // switch. With the store not connected, the switch changes nothing here.
    if (!inputs.aiEnabled && inputs.storeConnected)
        return LocalAgentState::needsAttention(
            u"“Use AI in Orvane” is off, so the agent is stopped. Turn it on "
            u"in Settings › AI to answer inquiries again."_s);
    const LocalAgentState mapped(inputs.status);
    // A working state survives the sign-out: listening stays listening, while idle becomes paused
    // with `signedOut`. An attention is replaced as well, and its text goes with it.
    if (inputs.signedOutWhileConnected && !mapped.isWorking())
        return LocalAgentState::paused(LocalAgentState::Pause::signedOut);
    return mapped;
}

} // namespace orvane

namespace orvane {

using namespace Qt::Literals::StringLiterals;

ActivityStyle activityStyle(const QString& kind) {
    // Built once, on the first call. The lookup is exact and case-sensitive, so "Replied" would
    // get the fallback style.
    static const QHash<QString, ActivityStyle> styles{
        {u"received"_s, {u"tray.and.arrow.down"_s, ActivityTone::neutral}},
        {u"replied"_s, {u"paperplane"_s, ActivityTone::ok}},
        {u"draftAwaitingApproval"_s, {u"checkmark.seal"_s, ActivityTone::info}},
        {u"needsHuman"_s, {u"person.crop.circle.badge.exclamationmark"_s, ActivityTone::warn}},
        {u"skipped"_s, {u"arrow.uturn.right"_s, ActivityTone::neutral}},
        {u"failed"_s, {u"xmark.octagon"_s, ActivityTone::warn}},
        {u"closed"_s, {u"checkmark.circle"_s, ActivityTone::neutral}},
        {u"modelUnavailable"_s, {u"cpu"_s, ActivityTone::warn}},
        {u"attention"_s, {u"exclamationmark.triangle"_s, ActivityTone::warn}},
        {u"leadCaptured"_s, {u"person.crop.circle.badge.plus"_s, ActivityTone::ok}},
        {u"followUpCreated"_s, {u"checklist"_s, ActivityTone::ok}},
        {u"quoteDrafted"_s, {u"doc.text"_s, ActivityTone::info}},
        {u"memoryAdded"_s, {u"text.book.closed"_s, ActivityTone::neutral}},
        {u"actionsPaused"_s, {u"hand.raised"_s, ActivityTone::warn}},
    };
    return styles.value(kind, ActivityStyle{u"circle.fill"_s, ActivityTone::neutral});
}

QColor toneColor(ActivityTone tone) {
    switch (tone) {
    case ActivityTone::ok:
        return OrvaneColor::ok();
    case ActivityTone::info:
        return OrvaneColor::info();
    case ActivityTone::warn:
        return OrvaneColor::warn();
    case ActivityTone::neutral:
        break;
    }
    return OrvaneColor::textSecondary();
}

// Both times are made local before their dates are compared, so "today" ends at local midnight. An
// event at 23:50 seen at 00:10 shows its month and day, though it is only 20 minutes old.
QString agentTimeText(const QDateTime& at, const QDateTime& now) {
    const QDateTime local = at.toLocalTime();
    if (local.date() == now.toLocalTime().date())
        return DateText::time(local.time());
    return DateText::withTime(local, DateText::Shape::monthDay);
}

} // namespace orvane
