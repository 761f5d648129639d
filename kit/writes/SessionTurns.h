#pragma once

#include <QStringList>
#include <QtGlobal>

namespace orvane {

// The count a scope's owner (the workspace store, the session store) keeps of its session turns:
// it moves on at every switch, sign-out and sign-in, so that coming back to a workspace is a turn
// of its own and an answer asked in the earlier one is not taken for this one's. The road reads it
// as it asks and wraps it in the turn it hands out; no one else makes a turn of it.
class SessionTurns {
public:
    // The current turn, once `identity` (the session's token, its person and the workspace chosen)
    // is seen: a new turn whenever it differs from the last seen.
    quint64 at(const QStringList& identity) {
        if (identity != m_identity) {
            m_identity = identity;
            ++m_turn;
        }
        return m_turn;
    }

private:
    QStringList m_identity;
    quint64 m_turn = 0;
};

} // namespace orvane
