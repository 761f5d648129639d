#pragma once

#include "agent/flooring/FlooringResultBody.h"
#include "agent/inbox/InboxConversation.h"
#include "agent/playbook/ResponderPlaybook.h"

#include <QList>
#include <QString>

namespace orvane {

// What has been said in a conversation, each text tagged with who said it. The playbook's own
// texts (instructions, flooring assumptions) are the business's too; the gate adds them itself.
struct GateGrounds {
    // The agent's own earlier messages are its words, not the business's: they ground nothing, so
    // that a figure that got out once does not let the next reply out.
    enum class Side { business, customer, agent };
    struct Said {
        QString text;
        Side side = Side::business;
        friend bool operator==(const Said&, const Said&) = default;
    };
    QList<Said> texts;

    // The business's messages as the business's, every other sender's as the customer's.
    static GateGrounds of(const QList<InboxMessage>& conversation);
    // The same, with the business messages that are among `own` (this computer's answers, by
    // service id, client message id or sequence) as the agent's.
    static GateGrounds of(const QList<InboxMessage>& conversation, const QList<InboxMessage>& own);
    GateGrounds& add(QString text, Side side);
    // A flooring answer's own figures as the business's: the rules' estimate, slots and reasons.
    // The assumptions the model may have reworded are left out, so that a rewording never
    // grounds what it adds; the playbook's own assumptions are the gate's ground already.
    GateGrounds& addRulesOf(const FlooringResultBody& body);

    friend bool operator==(const GateGrounds&, const GateGrounds&) = default;
};

// The gate's word on one text.
struct GateVerdict {
    enum class Kind {
        send,             // the text goes out exactly as given
        sendWithRemovals, // the text goes out without model remnants and surplus spacing
        hold,             // a person must look; `reason` says why
    };
    Kind kind = Kind::hold;
    QString text;   // what goes out; empty when held
    QString reason; // one sentence for the person; empty unless held

    bool sendable() const { return kind != Kind::hold; }
    static GateVerdict held(QString reason) { return {Kind::hold, {}, std::move(reason)}; }
    friend bool operator==(const GateVerdict&, const GateVerdict&) = default;
};

// The one gate of every text that reaches a customer or the workspace on the business's behalf:
// a reply, a rewording, a memory note or follow-up text of the planner. It matches on a folded
// view of the text and sends the text as written. Held: a link the playbook does not allow, a
// line of data, a text longer than allowed, a forbidden promise, an amount or a percentage the
// business never gave, an e-mail address or phone number the business never gave, a run of its
// private instructions that the conversation does not give. Pure; any thread.
class ReplyGate {
public:
    // A reply is held at the playbook's reply limit; a note of the planner at 4000 units.
    enum class Use { reply, note };

    static GateVerdict judge(const QString& text, const GateGrounds& grounds,
                             const ResponderPlaybook& playbook, Use use = Use::reply);
    // How the gate reads and grounds each figure and contact of `text` as written (no removals),
    // spans in its own units: grounded, or not (a reply holding it is held); and what the reader
    // read as no figure, with why. What a census of the text's figures is checked against.
    struct Judgement {
        enum class Kind { grounded, held, dismissed };
        Kind kind = Kind::held;
        qsizetype start = 0;
        qsizetype end = 0;
        QString reason; // why it says no figure; dismissed ones only
    };
    static QList<Judgement> judgements(const QString& text, const GateGrounds& grounds,
                                       const ResponderPlaybook& playbook);
    // Whether `reworded` promises something `given` does not: a booking, a completion date, a
    // warranty, a free offer or a price match, or a date, time or term inside one.
    static bool addsCommitment(const QString& given, const QString& reworded);
    // Whether every commitment pattern has literals of which each match holds one, so that an
    // ASCII text holding none is known to make no commitment without the patterns being tried at
    // each of its places: a pattern whose literals cannot be read turns that off for every reply.
    static bool readsCommitmentsByTheirLiterals();

    // Makes, once and on the application's workers, what the gate reads with (the words it takes
    // from ICU's data and its own files, its compiled patterns), so that the first judgement does
    // not make them on the caller's thread. A judgement that comes first waits for them. The
    // application waits for its workers before it ends, these readings among them. Any thread.
    static void prepareAhead();
    // Reads on a worker what the playbook's own texts give the gate (its customer-facing
    // figures, its private passages), kept by those texts, so that the first judgement under a
    // playbook just loaded or changed finds it read. A judgement that comes while it is being read
    // waits for it; one under a playbook whose texts differ reads its own. Given before
    // `prepareAhead()` has begun, it is read after the vocabulary is made. Any thread.
    static void prepareAhead(const ResponderPlaybook& playbook);
    // Reads on a worker the conversation's texts that ground a reply to it (the customer's
    // and the business's messages), kept by every text and sender, so that the judgement of the
    // reply being written finds them read. A judgement of a conversation that differs in any
    // message reads its own. Read only once `prepareAhead()` has begun. Any thread.
    static void prepareAhead(const GateGrounds& grounds, const ResponderPlaybook& playbook);
    // Returns once what `prepareAhead` began is made, the readings given so far included, and the
    // workers are idle; makes the vocabulary on this thread if nothing began it. Never on a worker.
    static void waitUntilPrepared();
    // Reads the playbook's own texts for the gate on this thread, unless they are read already or
    // being read. Any thread.
    static void preparePlaybook(const ResponderPlaybook& playbook);
    // Reads the conversation's grounds for the gate on this thread, unless they are read already or
    // being read. Any thread.
    static void prepareConversation(const GateGrounds& grounds, const ResponderPlaybook& playbook);
};

} // namespace orvane
