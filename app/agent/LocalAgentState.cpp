#include "app/agent/LocalAgentState.h"

#include <QHash>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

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
        m_pause = status.pauseReason() ? pauseFor(*status.pauseReason()) : Pause::user;
        break;
    case AgentStatus::Kind::needsAttention:
        m_kind = Kind::needsAttention;
        if (const AgentAttention* attention = status.attention())
            m_text = attention->message();
        break;
    }
}

bool LocalAgentState::isWorking() const {
    return m_kind == Kind::connecting || m_kind == Kind::listening || m_kind == Kind::handling;
}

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

LocalAgentState::Pause LocalAgentState::pauseFor(AgentPauseReason reason) {
    const QString raw = wireText(reason);
    for (Pause pause : allPauses) {
        if (rawValue(pause) == raw)
            return pause;
    }
    return Pause::user;
}

size_t qHash(const LocalAgentState& state, size_t seed) {
    return qHashMulti(seed, static_cast<int>(state.m_kind), static_cast<int>(state.m_pause), state.m_text);
}

} // namespace orvane

namespace orvane {

LocalAgentState localAgentStateFor(const LocalAgentStateInputs& inputs) {
    using namespace Qt::Literals::StringLiterals;
    if (!inputs.hasStore)
        return LocalAgentState::disconnected();
    if (!inputs.aiEnabled && inputs.storeConnected)
        return LocalAgentState::needsAttention(
            u"“Use AI in Orvane” is off, so the agent is stopped. Turn it on "
            u"in Settings › AI to answer inquiries again."_s);
    const LocalAgentState mapped(inputs.status);
    if (inputs.signedOutWhileConnected && !mapped.isWorking())
        return LocalAgentState::paused(LocalAgentState::Pause::signedOut);
    return mapped;
}

} // namespace orvane
