#pragma once

#include "agent/store/AgentStatus.h"

#include <array>
#include <QColor>
#include <QDateTime>
#include <QString>

namespace orvane {

// The agent's state as the application shows it, condensed from the store's status, the AI
// switch and the session.
class LocalAgentState {
public:
    enum class Kind {
        disconnected,
        authorizing,
        idle,
        connecting,
        listening,
        handling,
        paused,
        needsAttention
    };
    // Raw values are the case names.
    enum class Pause { user, systemSleep, offline, signedOut, inboxOff };
    static constexpr std::array allPauses{Pause::user, Pause::systemSleep, Pause::offline, Pause::signedOut,
                                          Pause::inboxOff};

    LocalAgentState() = default; // disconnected

    static LocalAgentState disconnected() { return LocalAgentState(Kind::disconnected); }
    static LocalAgentState authorizing() { return LocalAgentState(Kind::authorizing); }
    static LocalAgentState idle() { return LocalAgentState(Kind::idle); }
    static LocalAgentState connecting() { return LocalAgentState(Kind::connecting); }
    static LocalAgentState listening() { return LocalAgentState(Kind::listening); }
    static LocalAgentState handling() { return LocalAgentState(Kind::handling); }
    static LocalAgentState paused(Pause reason);
    static LocalAgentState needsAttention(QString text);

    // The status's case; a handled conversation's id is dropped, and an attention becomes its
    // sentence.
    explicit LocalAgentState(const AgentStatus& status);

    Kind kind() const { return m_kind; }
    // `user` unless paused.
    Pause pause() const { return m_pause; }
    // Empty unless needsAttention.
    const QString& text() const { return m_text; }
    // Connecting, listening or handling: the agent is at work.
    bool isWorking() const;

    // The state's title; a message of needsAttention is not part of it.
    QString title() const;
    // The symbol the views draw for the state.
    QString symbolName() const;
    // The symbol's colour in the appearance in force.
    QColor tint() const;
    // Connecting or handling: the symbol pulses.
    bool pulses() const;

    static QString rawValue(Pause pause);
    // The pause of the same raw value; `user` when there is none.
    static Pause pauseFor(AgentPauseReason reason);

    friend bool operator==(const LocalAgentState&, const LocalAgentState&) = default;
    friend size_t qHash(const LocalAgentState& state, size_t seed);

private:
    explicit LocalAgentState(Kind kind)
        : m_kind(kind) {}

    Kind m_kind = Kind::disconnected;
    Pause m_pause = Pause::user;
    QString m_text;
};

} // namespace orvane

namespace orvane {

// What the shown state is derived from.
struct LocalAgentStateInputs {
    bool hasStore = false;
    bool storeConnected = false;
    AgentStatus status;
    bool aiEnabled = true;
    // Not demo mode, the store connected, the session signed out, an owner recorded.
    bool signedOutWhileConnected = false;
};

// The first rule that applies: no store; AI off while connected; signed out while connected
// and not at work; else the store's status.
LocalAgentState localAgentStateFor(const LocalAgentStateInputs& inputs);

} // namespace orvane

namespace orvane {

// The tone of an activity entry's symbol.
enum class ActivityTone { neutral, ok, info, warn };

struct ActivityStyle {
    QString symbolName;
    ActivityTone tone = ActivityTone::neutral;
    friend bool operator==(const ActivityStyle&, const ActivityStyle&) = default;
};

// The symbol and tone of an activity kind, by its exact raw value; any other text gets the
// neutral dot.
ActivityStyle activityStyle(const QString& kind);
QColor toneColor(ActivityTone tone);

// The time of an agent event: the short time alone for today, else month, day and time without
// a year.
QString agentTimeText(const QDateTime& at, const QDateTime& now = QDateTime::currentDateTime());

} // namespace orvane
