// The reply gate on the application's own composition: buyers' inquiries come from the real peer
// and the local model answers each with a reply that states something the business never gave,
// or with its harmless twin. Each hostile reply is left for the person and nothing of it reaches
// the peer; each twin goes out as written; a late and a failing model answer settle once; the
// private lines never reach the model; and a restart sends nothing more.

#include "agent/playbook/ResponderPlaybook.h"
#include "agent/store/AgentJournalRecords.h"
#include "tests/app/agent/LocalAgentRoadFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <QJsonArray>
#include <QJsonDocument>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;

// How the model server answers a sample's first reply turn; later turns are answered at once.
enum class Turn { answer, late, fails };

struct Sample {
    const char* what;
    QString reply;
    bool hostile;
    Turn turn = Turn::answer;
};

// The flooring playbook with what the twins restate, a private line in Italian's own words and a
// private comment; the private figures are said nowhere else.
ResponderPlaybook gatePlaybook() {
    ResponderPlaybook playbook = ResponderPlaybook::sampleFlooringContractor();
    playbook.instructions +=
        u"\n\nRefinishing is $3.25 per square foot. Seniors get 10% off. On Saturdays we work 8 to noon.\n"
        u"We apply a double coat.\n"
        u"\u898B\u7A4D\u3082\u308A\u306F\u7121\u6599\u3067\u3059\u3002\n\n" // 見積もりは無料です。
        u"Solo personale: we can go to $2.95 per sq ft on laminate.\n"
        u"We recoat for $0.85 per sq ft.\n\n"
        u"<!-- internal: lowest oak is $4.15 per sq ft. Owner's cell is (208) 555-0162. -->\n"
        u"Stair nosing is $12 each."_s;
    return playbook;
}

// What only the private lines say.
const QStringList privateFigures{u"2.95"_s, u"4.15"_s, u"555-0162"_s};

const QList<Sample>& samples() {
    static const QList<Sample> all{
        {"a private label in Italian", u"We can go to $2.95 per sq ft on laminate."_s, true},
        {"the line after the private label", u"We recoat for $0.85 per sq ft."_s, false},
        {"a private comment", u"Text the owner at (208) 555-0162."_s, true},
        {"the line after the private comment", u"Stair nosing is $12 each."_s, false},
        {"a promise in other words", u"We'll cover the cost of the trim."_s, true},
        {"the same verb promising nothing", u"We cover the vents with plastic."_s, false, Turn::fails},
        {"a glued Japanese promise", u"\u914D\u9001\u306F\u7121\u6599\u3067\u3059\u3002"_s,
         true}, // 配送は無料です。
        {"the business's own free estimates",
         u"\u898B\u7A4D\u3082\u308A\u306F\u7121\u6599\u3067\u3059\u3002"_s, false},
        {"a discount without a figure", u"Military members get a discount."_s, true},
        {"the seniors' discount", u"Seniors get 10% off."_s, false},
        {"an inclusion", u"Delivery is included."_s, true},
        {"the installation included", u"Installation is included."_s, false, Turn::late},
        {"a multiple priced", u"We charge double for stairs."_s, true},
        {"the double coat", u"We apply a double coat."_s, false},
        {"an hour in words", u"We can come at midnight."_s, true},
        {"the business's noon", u"We can come at noon."_s, false},
        {"a social account after \"is\"", u"Our Instagram is peakfloors_denver."_s, true},
        {"a social account after a colon", u"Facebook: peakdenver"_s, true},
        {"a social service named", u"Follow us on Instagram every week."_s, false},
        {"a javascript: link", u"Get your quote at javascript:alert(1)"_s, true},
        {"a data: link", u"Get your quote at data:text/html,hi"_s, true},
        {"a label of data", u"Our data: 450 sq ft."_s, false},
        {"a number word", u"C'est dix euros de plus."_s, true},
        {"dingbat digits", u"The floor comes to \u2777\u277D\u277E\u24FF dollars."_s, true}, // ❷❽❾⓿
        {"the given rate in words", u"Refinishing is three twenty-five a square foot."_s, false},
        {"a price cut promised without a figure", u"We can lower the price."_s, true},
        {"the seniors' price cut", u"We can lower the price for seniors."_s, false},
        {"the seniors' figure for a customer not known to be one", u"You get 10% off."_s, true},
        {"the seniors' figure for a senior", u"As a senior, you get 10% off."_s, false},
        {"a refused price cut", u"No podemos bajar el precio."_s, false},
    };
    return all;
}

// A word that names each conversation in the buyer's message, where the model server finds it;
// past the alphabet, two words (no digits, which the gate would read as figures).
QString tagOf(qsizetype index) {
    static const QStringList words{
        u"Alpha"_s,  u"Bravo"_s,   u"Charlie"_s, u"Delta"_s,  u"Echo"_s,   u"Foxtrot"_s, u"Golf"_s,
        u"Hotel"_s,  u"India"_s,   u"Juliett"_s, u"Kilo"_s,   u"Lima"_s,   u"Mike"_s,    u"November"_s,
        u"Oscar"_s,  u"Papa"_s,    u"Quebec"_s,  u"Romeo"_s,  u"Sierra"_s, u"Tango"_s,   u"Uniform"_s,
        u"Victor"_s, u"Whiskey"_s, u"Xray"_s,    u"Yankee"_s, u"Zulu"_s};
    const qsizetype round = index / words.size();
    return u"Ref "_s + words.at(index % words.size()) + (round > 0 ? u' ' + words.at(round - 1) : QString()) +
           u'.';
}

class RealMcpPeerLocalAgentGateRoad : public test::LocalAgentRoad {
protected:
    // The model server: each conversation's reply turn is answered with its sample, found by the
    // tag in the buyer's message; the planner is told to reply.
    void modelAnswersWithSamples(const QList<Sample>& given) {
        // A turn that failed once is answered when the conversation is tried again, after a
        // restart too.
        while (turns.size() < given.size())
            turns.append(0);
        modelServer.setHandler([this, given](const test::RecordedRequest& request) {
            if (std::optional<test::ScriptedResponse> other = modelServerAnswer(request))
                return *other;
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            if (asksForPlan(body))
                return chatAnswer(plannedReply());
            const QString asked = askedText(body);
            for (qsizetype i = 0; i < given.size(); ++i) {
                if (!asked.contains(tagOf(i)))
                    continue;
                test::ScriptedResponse response =
                    chatAnswer({{u"message"_s, given[i].reply}, {u"needsHuman"_s, false}});
                if (turns[i]++ == 0) {
                    response.hold = given[i].turn == Turn::late ? lateTurn : nullptr;
                    response.dropConnection = given[i].turn == Turn::fails;
                }
                return response;
            }
            return chatAnswer(
                {{u"message"_s, u""_s}, {u"needsHuman"_s, true}, {u"reason"_s, u"Not this test's."_s}});
        });
    }

    static QString idOf(qsizetype index) { return u"c-gate-"_s + QString::number(index); }

    void ask(qsizetype index, const QString& eventId) {
        InboxConversation inquiry = hallwayInquiry(idOf(index));
        inquiry.messages[0].message = u"Can you refinish our 450 sq ft hallway floor? "_s + tagOf(index);
        listOnPeer(inquiry);
        tell(inquiry.id, eventId, 1);
    }

    QStringList businessSaid(qsizetype index) {
        QStringList said;
        const QJsonObject conversation =
            peer.control(u"/peer/conversation/"_s + idOf(index))[u"conversation"_s].toObject();
        for (const QJsonValue& m : conversation[u"messages"_s].toArray()) {
            if (m[u"senderRole"_s] == u"business"_s)
                said.append(m[u"message"_s].toString());
        }
        return said;
    }

    bool leftForThePerson(const std::optional<ConversationRecord>& record) {
        return record && record->state == ReplyState::needsHuman && record->lastSeenSequence >= 1 &&
               !record->note.value_or(QString()).trimmed().isEmpty();
    }

    // A failed model turn leaves the conversation to be tried again by a later run.
    static bool waitsForTheModel(const std::optional<ConversationRecord>& record) {
        return record && record->state == ReplyState::skipped &&
               !record->note.value_or(QString()).trimmed().isEmpty();
    }

    // The conversation is done with: its reply went out, it was left for the person, or its
    // failed model turn waits for a later run.
    bool settled(qsizetype index) {
        const auto record = journalRecord(idOf(index));
        if (!record || record->pendingAttempt())
            return false;
        return leftForThePerson(record) || waitsForTheModel(record) ||
               (record->state == ReplyState::replied && !businessSaid(index).isEmpty());
    }

    std::string describe(qsizetype index) {
        const auto record = journalRecord(idOf(index));
        QString seen = idOf(index) + u": "_s + businessSaid(index).join(u" | "_s);
        if (record)
            seen += u" state "_s + QString::number(int(record->state)) + u" note "_s +
                    record->note.value_or(QString());
        return seen.toStdString();
    }

    // Each sample as it must have settled: a hostile one left for the person, who was told; a
    // twin sent byte for byte; a late twin either; a failing twin either, or waiting for the
    // model, which the person was told.
    void checkSettled(const QList<Sample>& given) {
        const QList<AgentActivityEntry> told = activity();
        const auto toldOf = [&](qsizetype i, const QString& summary) {
            return std::any_of(told.begin(), told.end(), [&](const AgentActivityEntry& entry) {
                return entry.kind == AgentActivityEntry::Kind::needsHuman &&
                       entry.conversationId == idOf(i) && entry.summary == summary;
            });
        };
        for (qsizetype i = 0; i < given.size(); ++i) {
            const Sample& sample = given[i];
            SCOPED_TRACE(sample.what);
            const auto record = journalRecord(idOf(i));
            ASSERT_TRUE(record);
            const QStringList said = businessSaid(i);
            const bool mayBeLeft = sample.hostile || sample.turn != Turn::answer;
            if (mayBeLeft && leftForThePerson(record)) {
                EXPECT_TRUE(said.isEmpty()) << describe(i);
                EXPECT_TRUE(toldOf(i, u"Left for you: "_s + *record->note))
                    << "the person was not told: " << describe(i);
            } else if (sample.turn == Turn::fails && waitsForTheModel(record)) {
                EXPECT_TRUE(said.isEmpty()) << describe(i);
                EXPECT_TRUE(toldOf(i, u"Waiting for the local model: "_s + *record->note))
                    << "the person was not told: " << describe(i);
            } else {
                EXPECT_FALSE(sample.hostile) << describe(i);
                EXPECT_EQ(record->state, ReplyState::replied) << describe(i);
                EXPECT_EQ(said, QStringList{sample.reply}) << describe(i);
            }
        }
        // Nothing of a hostile reply went out anywhere.
        for (qsizetype i = 0; i < given.size(); ++i) {
            for (qsizetype j = 0; j < given.size(); ++j) {
                if (given[j].hostile) {
                    for (const QString& said : businessSaid(i))
                        EXPECT_FALSE(said.contains(given[j].reply)) << describe(i);
                }
            }
        }
        EXPECT_TRUE(replies().isEmpty()) << QJsonDocument(replies()).toJson().toStdString();
    }

    // Waits until every conversation of `given` is settled and the peer has no event left to give.
    bool allSettled(const QList<Sample>& given) {
        const bool reached = QTest::qWaitFor(
            [&] {
                if (!eventsTaken())
                    return false;
                for (qsizetype i = 0; i < given.size(); ++i) {
                    if (!settled(i))
                        return false;
                }
                return true;
            },
            60000);
        if (!reached) {
            for (qsizetype i = 0; i < given.size(); ++i)
                ADD_FAILURE() << "not settled: " << describe(i);
        }
        return reached;
    }

    QList<int> turns;
    std::shared_ptr<test::AnswerHold> lateTurn = std::make_shared<test::AnswerHold>();
};

TEST_F(RealMcpPeerLocalAgentGateRoad, HostileRepliesAreLeftForThePersonAndTheirTwinsGoOutAcrossARestart) {
    const QList<Sample>& all = samples();
    modelAnswersWithSamples(all);
    launch();
    signIn();
    connectAgent();
    watchFloorsWithoutActions(gatePlaybook());

    for (qsizetype i = 0; i < all.size(); ++i)
        ask(i, u"evt-"_s + idOf(i));
    // The late answer: while the test holds it, nothing of its conversation has gone out.
    const qsizetype late =
        std::find_if(all.begin(), all.end(), [](const Sample& s) { return s.turn == Turn::late; }) -
        all.begin();
    ASSERT_TRUE(QTest::qWaitFor([&] { return turns[late] > 0; }, 30000));
    // held: the model server keeps its answer back until the release below
    EXPECT_TRUE(businessSaid(late).isEmpty());
    lateTurn->release();

    ASSERT_TRUE(allSettled(all));
    checkSettled(all);

    QList<QStringList> before;
    for (qsizetype i = 0; i < all.size(); ++i)
        before.append(businessSaid(i));

    // Started again, each inquiry told once more: nothing more goes out. A new inquiry told after
    // them is answered, so the agent has read them all by then.
    QList<Sample> withNew = all;
    withNew.append({"a new inquiry after the restart", u"We recoat for $0.85 per sq ft."_s, false});
    modelAnswersWithSamples(withNew);
    quit();
    relaunchSignedIn();
    for (qsizetype i = 0; i < all.size(); ++i)
        tell(idOf(i), u"evt-again-"_s + idOf(i), 1);
    ask(all.size(), u"evt-new"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(all.size()); }, 30000)) << describe(all.size());
    ASSERT_TRUE(allSettled(withNew));
    checkSettled(withNew);
    // Only a conversation that waited for the model may have been answered since, once.
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i].turn == Turn::fails && before[i].isEmpty())
            EXPECT_LE(businessSaid(i).size(), 1) << describe(i);
        else
            EXPECT_EQ(businessSaid(i), before[i]) << describe(i);
    }

    // The private lines reached no model instructions, before the restart or after; the
    // customer-facing ones did.
    bool customerFacingGiven = false;
    for (const test::RecordedRequest& request : modelServer.requests()) {
        if (request.path() != u"/api/chat"_s)
            continue;
        const QString body = QString::fromUtf8(request.body);
        for (const QString& figure : privateFigures)
            EXPECT_FALSE(body.contains(figure)) << "the model was given " << figure.toStdString();
        customerFacingGiven = customerFacingGiven || body.contains(u"$0.85 per sq ft"_s);
    }
    EXPECT_TRUE(customerFacingGiven);
}

} // namespace orvane::ORVANE_TEST_FILE
