/*
 * Builds and compares the values the responder hands to the app, and sorts caught exceptions into
 * something to act on. An event factory sets the kind and the field or fields that belong to it
 * and leaves the rest at their defaults, so a reader has to look at the kind first. The error
 * helpers rethrow the exception they are given and pick a result by its type, without letting it
 * out again.
 */
#include "agent/responder/AgentResponderTypes.h"

#include "agent/mcp/MCPClientError.h"
#include "agent/oauth/MCPOAuthError.h"
#include "api/core/APIError.h"

namespace orvane {

using namespace Qt::Literals::StringLiterals;

// Compares the field that belongs to the kind and ignores the others: two handling states with the
// same conversation id are equal whatever their reason holds.
bool operator==(const AgentResponderState& a, const AgentResponderState& b) {
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case AgentResponderState::Kind::handling:
        return a.conversationId == b.conversationId;
    case AgentResponderState::Kind::paused:
        return a.reason == b.reason;
    case AgentResponderState::Kind::needsAttention:
        return a.attention == b.attention;
    // Idle, connecting and listening carry no data. A new kind with a field of its own needs a
    // case above, or two different values of it would compare equal here.
    default:
        return true;
    }
}

AgentResponderEvent AgentResponderEvent::stateChanged(AgentResponderState state) {
    AgentResponderEvent e;
    e.kind = Kind::state;
    e.state = std::move(state);
    return e;
}

AgentResponderEvent AgentResponderEvent::handshakeStored(AgentHandshake handshake) {
    AgentResponderEvent e;
    e.kind = Kind::handshake;
    e.handshake = std::move(handshake);
    return e;
}

AgentResponderEvent AgentResponderEvent::subscribed(QString profileId, std::optional<QString> connectionId) {
    AgentResponderEvent e;
    e.kind = Kind::subscribed;
    e.profileId = std::move(profileId);
    e.connectionId = std::move(connectionId);
    return e;
}

AgentResponderEvent AgentResponderEvent::polled(QDateTime at, qint64 events) {
    AgentResponderEvent e;
    e.kind = Kind::polled;
    e.at = std::move(at);
    e.events = events;
    return e;
}

AgentResponderEvent AgentResponderEvent::activityAdded(AgentActivityEntry entry) {
    AgentResponderEvent e;
    e.kind = Kind::activity;
    e.activity = std::move(entry);
    return e;
}

AgentResponderEvent AgentResponderEvent::notice(AgentAttention attention) {
    AgentResponderEvent e;
    e.kind = Kind::attention;
    e.attention = std::move(attention);
    return e;
}

AgentResponderEvent AgentResponderEvent::sweepOnlyChanged(bool on) {
    AgentResponderEvent e;
    e.kind = Kind::sweepOnly;
    e.sweepOnly = on;
    return e;
}

// Fills the same field as workspaceRepointedTo; the kind alone tells a receiver which of the two
// happened.
AgentResponderEvent AgentResponderEvent::workspaceNamed(AgentWorkspace workspace) {
    AgentResponderEvent e;
    e.kind = Kind::workspace;
    e.workspace = std::move(workspace);
    return e;
}

AgentResponderEvent AgentResponderEvent::workspaceRepointedTo(AgentWorkspace workspace) {
    AgentResponderEvent e;
    e.kind = Kind::workspaceRepointed;
    e.workspace = std::move(workspace);
    return e;
}

AgentResponderEvent AgentResponderEvent::failed(QString message) {
    AgentResponderEvent e;
    e.kind = Kind::error;
    e.error = std::move(message);
    return e;
}

// The limit is declared before the text, so it is already set when message() reads it here.
// Keeping the bytes in the object lets what() return a pointer that stays valid as long as the
// error does.
AgentResponderError::AgentResponderError(int limit)
    : m_limit(limit)
    , m_what(message().toUtf8()) {}

QString AgentResponderError::message() const {
    return u"This computer can answer up to "_s + QString::number(m_limit) +
           u" lead forms. Stop watching one before adding another."_s;
}

const char* AgentResponderError::what() const noexcept {
    return m_what.constData();
}

std::optional<AgentAttention> attentionForError(std::exception_ptr error) {
    try {
        // The pointer must hold an exception; rethrowing a null one is undefined behaviour. The
        // same goes for the two helpers below.
        std::rethrow_exception(error);
    } catch (const StopError& stop) {
        return stop.attention;
    } catch (const MCPClientError& e) {
        // An MCP error of another kind, such as a cancelled call, leaves the handler and ends at
        // the empty result below.
        if (e.kind() == MCPClientError::Kind::unauthorized ||
            e.kind() == MCPClientError::Kind::reconsentRequired)
            return AgentAttention::reconsentRequired();
    } catch (...) {
    }
    return std::nullopt;
}

QString agentErrorMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const MCPClientError& e) {
        return e.message();
    } catch (const MCPOAuthError& e) {
        return e.message();
    } catch (const APIError& e) {
        return e.message();
    } catch (const AgentResponderError& e) {
        // Handlers are tried in order, so this one has to stand before std::exception, its base
        // class, which would otherwise take the error and go through what().
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return u"Unknown error."_s;
}

// An exception of any type other than these two counts as a real failure, as does either of them
// with another cause.
bool isCancellation(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const APIError& e) {
        return e.isCancelled();
    } catch (const MCPClientError& e) {
        return e.kind() == MCPClientError::Kind::cancelled;
    } catch (...) {
    }
    return false;
}

} // namespace orvane
