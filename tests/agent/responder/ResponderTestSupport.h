/*
 * Builds the inbox conversations, messages and fixed time that responder tests share, so that a
 * test can write its expected values out by hand. The builders keep no state: a call returns a
 * fresh value, which the caller may alter before scripting it into a test.
 */
#pragma once

#include "agent/inbox/InboxConversation.h"
#include "agent/store/AgentJournalRecords.h"

#include <QDateTime>

namespace orvane::test {

// An open conversation of lead form "form-1" whose last visible message is the buyer's.
inline InboxConversation buyerConversation(const QString& id = QStringLiteral("conv-1"),
                                           qint64 sequence = 1) {
    InboxConversation c;
    c.id = id;
    c.profileId = QStringLiteral("form-1");
    c.profileName = QStringLiteral("Floors");
    c.requestId = QStringLiteral("req-") + id;
    c.state = InboxConversation::State::open;
    c.sequence = sequence;
    c.requiresHumanApproval = false;
    InboxMessage m;
    // The sequence argument numbers the message as well as the conversation, so 4 gives message
    // "m-4" at sequence 4 in a conversation that also stands at 4.
    m.id = QStringLiteral("m-") + QString::number(sequence);
    m.sequence = sequence;
    m.senderRole = InboxMessage::SenderRole::buyer;
    m.state = InboxMessage::State::visible;
    m.message = QStringLiteral("Can you quote my kitchen floor?");
    c.messages.append(m);
    return c;
}

// The id is derived from the client message id, so "c1" gives "b-c1".
inline InboxMessage businessMessage(const QString& clientMessageId, InboxMessage::State state,
                                    qint64 sequence) {
    InboxMessage m;
    m.id = QStringLiteral("b-") + clientMessageId;
    m.clientMessageId = clientMessageId;
    m.sequence = sequence;
    m.senderRole = InboxMessage::SenderRole::business;
    m.state = state;
    m.message = QStringLiteral("Thanks for asking.");
    return m;
}

inline InboxMessage buyerMessage(const QString& id, qint64 sequence, const QString& text) {
    InboxMessage m;
    m.id = id;
    m.sequence = sequence;
    m.senderRole = InboxMessage::SenderRole::buyer;
    m.state = InboxMessage::State::visible;
    m.message = text;
    return m;
}

// A constant UTC instant, so expected times depend on neither the machine's clock nor its time
// zone.
inline QDateTime testNow() {
    return QDateTime(QDate(2026, 3, 2), QTime(16, 0), Qt::UTC);
}

} // namespace orvane::test
