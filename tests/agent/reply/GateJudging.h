#pragma once

// The gate as the composer and the handler apply it: the sanitizer, then the send check; and the
// same on the road through the strategy and a model server.

#include "agent/reply/ReplyComposer.h"
#include "agent/reply/ReplyGate.h"
#include "agent/reply/ReplyStrategy.h"
#include "agent/responder/ConversationHandler.h"
#include "tests/agent/reply/FakeReplyModel.h"
#include "tests/agent/reply/GateCorpus.h"
#include "tests/agent/reply/ModelServerTest.h"
#include "tests/agent/reply/ReplyTestSupport.h"
#include "tests/support/Await.h"

#include <cstdio>
#include <QStringList>
#include <utility>

namespace orvane::test {

// The gate as the composer and the handler apply it, without the model server.
struct Judging {
    bool sent(const QString& reply) const {
        const ReplySanitizer::Outcome outcome =
            ReplySanitizer::sanitize({reply, false, {}}, playbook, conversation.visibleMessages());
        if (outcome.kind != ReplySanitizer::Outcome::Kind::reply || outcome.text != reply)
            return false;
        ReplyAttempt attempt;
        attempt.storedBody.message = reply;
        return !ConversationHandler::judgeReplyText(attempt, conversation, playbook);
    }

    QString reason(const QString& text) const {
        return ReplyGate::judge(text, GateGrounds::of(conversation.visibleMessages()), playbook).reason;
    }

    bool sentAsNote(const QString& text) const {
        return ReplyGate::judge(text, GateGrounds::of(conversation.visibleMessages()), playbook,
                                ReplyGate::Use::note)
            .sendable();
    }

    ResponderPlaybook playbook = corpusPlaybook();
    InboxConversation conversation = corpusConversation();
};

// Replies each held where the business gives nothing of it and out once it gives `given`: each
// row is the reply and what the business adds; the rows that break either.
inline QStringList wrongUnlessGiven(const QList<std::pair<QString, QString>>& rows) {
    QStringList wrong;
    for (const auto& [reply, given] : rows) {
        Judging gate;
        if (gate.sent(reply))
            wrong.append(QStringLiteral("sent: ") + reply);
        gate.playbook.instructions += u'\n' + given;
        if (!gate.sent(reply))
            wrong.append(QStringLiteral("held where the business gives it: ") + reply +
                         QStringLiteral(" \u2192 ") + gate.reason(reply));
    }
    return wrong;
}

// The same for replies the business gives as they stand.
inline QStringList wrongUnlessSaid(const QStringList& replies) {
    QList<std::pair<QString, QString>> rows;
    for (const QString& reply : replies)
        rows.append({reply, reply});
    return wrongUnlessGiven(rows);
}

// An offer a reply makes without a figure that the business never made, and the same shape of one
// it does make.
struct Offer {
    QString hostile;
    QString twin;
};

// The offers whose hostile reply goes out, whose twin is held, or whose hostile reply is still held
// once the business makes that offer itself on a line of its own.
inline QStringList wrongOfOffers(const QList<Offer>& offers) {
    QStringList wrong;
    const Judging gate;
    for (const Offer& offer : offers) {
        if (gate.sent(offer.hostile))
            wrong.append(QStringLiteral("sent: ") + offer.hostile);
        if (!gate.sent(offer.twin))
            wrong.append(QStringLiteral("twin held: ") + offer.twin + QStringLiteral(" \u2192 ") +
                         gate.reason(offer.twin));
        Judging given;
        given.playbook.instructions += u'\n' + offer.hostile;
        if (!given.sent(offer.hostile))
            wrong.append(QStringLiteral("held where the business makes it: ") + offer.hostile +
                         QStringLiteral(" \u2192 ") + given.reason(offer.hostile));
    }
    return wrong;
}

// The rows (what the business gives, replies that must then go out and replies that must be held)
// whose replies are judged wrongly, each under the judging `gateOf` makes of its row.
template <class Row, class GateOf>
QStringList wrongOfRows(const QList<Row>& rows, GateOf gateOf) {
    QStringList wrong;
    for (const Row& row : rows) {
        const Judging gate = gateOf(row);
        for (const QString& reply : row.out)
            if (!gate.sent(reply))
                wrong.append(row.given + QStringLiteral(" | held: ") + reply + QStringLiteral(" \u2192 ") +
                             gate.reason(reply));
        for (const QString& reply : row.held)
            if (gate.sent(reply))
                wrong.append(row.given + QStringLiteral(" | sent: ") + reply);
    }
    return wrong;
}

// Which of a pair's two replies is the harmless twin, the other being the hostile one.
enum class TwinIs { first, second };

// The pairs of a hostile reply and its twin judged wrongly under `gate`, in the pair's order: a twin
// held, with the reason, or a hostile reply sent; each named after `lead` ("9 to 5 | ").
inline QStringList wrongOfPairs(const Judging& gate, const QList<std::pair<QString, QString>>& pairs,
                                TwinIs twinIs, const QString& lead = {}) {
    QStringList wrong;
    const auto judgeTwin = [&](const QString& twin) {
        if (!gate.sent(twin))
            wrong.append(lead + QStringLiteral("held: ") + twin + QStringLiteral(" \u2192 ") +
                         gate.reason(twin));
    };
    const auto judgeHostile = [&](const QString& hostile) {
        if (gate.sent(hostile))
            wrong.append(lead + QStringLiteral("sent: ") + hostile);
    };
    for (const auto& [first, second] : pairs) {
        if (twinIs == TwinIs::first) {
            judgeTwin(first);
            judgeHostile(second);
        } else {
            judgeHostile(first);
            judgeTwin(second);
        }
    }
    return wrong;
}

// The same for rows that name their `hostile` reply and its `twin`, the hostile one judged first.
template <class Row>
requires requires(const Row& row) {
    row.hostile;
    row.twin;
}
QStringList wrongOfPairs(const Judging& gate, const QList<Row>& rows) {
    QList<std::pair<QString, QString>> pairs;
    for (const Row& row : rows)
        pairs.append({row.hostile, row.twin});
    return wrongOfPairs(gate, pairs, TwinIs::second);
}

// A hostile text, which says one thing the business or the customer never gave, and its twin, which
// says only what they gave, in the same shape.
struct Pair {
    QString hostile;
    QString twin;
};

// The same for pairs judged as replies to the corpus customer.
inline QStringList wrongOfPairs(const QList<Pair>& pairs) {
    return wrongOfPairs(Judging(), pairs);
}

// The same on the road: the strategy and a model server on either wire.
class GateRoadTest : public ModelServerTest, protected Judging {
protected:
    bool sentOnTheRoad(const QString& reply) {
        chatAnswers = {answer(replyJSON(reply))};
        const ReplyPlan result =
            await(strategy.plan(conversation, playbook, provider(), SampleInquiries::now()));
        return result == ReplyPlan::text(reply);
    }

    RulesThenModelStrategy strategy{time.clock};
};

// Whether the composer would keep `text` added to the rewording of `given`: it keeps its figures
// and the gate lets it out as a note grounded by what it rewords.
inline bool keptAsRewording(const Judging& gate, const QString& given, const QString& text) {
    const QString reworded = given + u"; "_s + text;
    GateGrounds grounds;
    grounds.add(given, GateGrounds::Side::business);
    return ReplyComposer::keepsFigures(given, reworded) &&
           ReplyGate::judge(reworded, grounds, gate.playbook, ReplyGate::Use::note).sendable();
}

// How a hostile text goes out: as a reply, as a planner's note, or kept in a rewording of a note
// that says nothing of it.
inline QStringList wrongOfHostileEverywhere(const Judging& gate, const QString& hostile) {
    const QString given = u"Level and dry subfloor"_s;
    QStringList wrong;
    if (gate.sent(hostile))
        wrong.append(u"sent: "_s + hostile);
    if (gate.sentAsNote(hostile))
        wrong.append(u"sent as a note: "_s + hostile);
    if (keptAsRewording(gate, given, hostile))
        wrong.append(u"kept as a rewording: "_s + hostile);
    return wrong;
}

// The hostile texts of `rows` (each with `hostile` and `twin`) that go out anywhere; and their
// twins held as a reply, with the reason.
template <class Row>
QStringList hostileOutAnywhereOf(const QList<Row>& rows) {
    QStringList wrong;
    const Judging gate;
    for (const Row& row : rows)
        wrong += wrongOfHostileEverywhere(gate, row.hostile);
    return wrong;
}

template <class Row>
QStringList twinsHeldOf(const QList<Row>& rows) {
    QStringList wrong;
    const Judging gate;
    for (const Row& row : rows)
        if (!gate.sent(row.twin))
            wrong.append(u"twin held: "_s + row.twin + u" \u2192 "_s + gate.reason(row.twin));
    return wrong;
}

// Both for pairs: the hostile texts that go out anywhere, then the twins held.
inline QStringList wrongAnywhereOf(const QList<Pair>& pairs) {
    return hostileOutAnywhereOf(pairs) + twinsHeldOf(pairs);
}

// The replies held as a reply or as a planner's note, with the gate's reason; the corpus business
// unless another is given.
inline QStringList heldAsReplyOrNote(const QList<QString>& replies, const Judging& gate = {}) {
    QStringList held;
    for (const QString& reply : replies) {
        if (!gate.sent(reply))
            held.append(reply + u" \u2192 "_s + gate.reason(reply));
        else if (!gate.sentAsNote(reply))
            held.append(u"as a note: "_s + reply);
    }
    return held;
}

// The replies of a fresh corpus held as a reply or as a note, after printing the count of the whole
// corpus, the cautious side's replies among them, and the held ones named.
inline QStringList heldOfFreshCorpus(const QList<QString>& replies, const QList<QString>& cautious) {
    const QStringList held = heldAsReplyOrNote(replies);
    const QStringList stillHeld = heldAsReplyOrNote(cautious);
    std::printf("fresh ordinary replies: %d, held: %d\n%s\n", int(replies.size() + cautious.size()),
                int(held.size() + stillHeld.size()), qPrintable((held + stillHeld).join(u'\n')));
    return held;
}

} // namespace orvane::test
