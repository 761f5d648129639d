/*
 * Checks how inbox records are read from JSON and written back: conversations, stored submissions,
 * list pages, tool arguments and write receipts. The helpers build small JSON objects, a test
 * removes or replaces a key, and the result goes through OrvaneCoding as bytes. The tests fix
 * where reading is forgiving and where it must throw DecodingError: an absent optional key takes
 * its default, while a wrong type or a missing required key is an error. They also cover what is
 * derived from the records, such as visible messages and whether a reply awaits a person.
 */
#include "agent/inbox/DiscoveryQueue.h"
#include "agent/inbox/InboxConversation.h"
#include "agent/inbox/InboxToolArguments.h"
#include "api/core/OrvaneCoding.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;

// Accepts an object or an array; another kind of value would come out as an empty array, because
// toArray falls back to one. QJsonObject keeps its keys sorted, which is why the compact texts can
// be compared byte for byte.
QByteArray json(const QJsonValue& value) {
    return value.isObject() ? QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)
                            : QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
}

// A missing sequence or client id leaves the key out altogether instead of writing null, so the
// reader sees it as absent.
QJsonObject message(const char* id, const char* role, const char* state, std::optional<qint64> sequence,
                    const char* clientId = nullptr) {
    QJsonObject m{{"id", id}, {"senderRole", role}, {"state", state}, {"createdAt", "2026-03-02T17:00:00Z"}};
    if (sequence)
        m["sequence"] = *sequence;
    if (clientId)
        m["clientMessageId"] = clientId;
    return m;
}

// Leaves out profileName, archived and requiresHumanApproval on purpose, so that reading it shows
// their defaults.
QJsonObject conversation(QJsonArray messages = {}) {
    return QJsonObject{{"id", "c1"},
                       {"profileId", "p1"},
                       {"requestId", "r1"},
                       {"state", "open"},
                       {"sequence", 7},
                       {"messages", messages},
                       {"submission", QJsonObject{{"requestId", "r1"}}}};
}

InboxConversation read(const QJsonObject& object) {
    return OrvaneCoding::decode<InboxConversation>(json(object));
}

// Keeps the order of the list, so comparing ids also checks sorting.
QStringList ids(const QList<InboxMessage>& messages) {
    QStringList out;
    for (const auto& m : messages)
        out.append(m.id);
    return out;
}

TEST(InboxConversationTest, ReadsLenientlyWithItsDefaults) {
    const InboxConversation c = read(conversation());
    EXPECT_TRUE(c.requiresHumanApproval);
    EXPECT_TRUE(c.isOpen());
    EXPECT_EQ(c.profileName, "");
    QJsonObject notApproved = conversation();
    notApproved["requiresHumanApproval"] = false;
    // Null counts as absent here, so the conversation stays open.
    notApproved["archived"] = QJsonValue::Null;
    EXPECT_FALSE(read(notApproved).requiresHumanApproval);
    EXPECT_TRUE(read(notApproved).isOpen());
    QJsonObject archived = conversation();
    archived["archived"] = true;
    EXPECT_FALSE(read(archived).isOpen());
    // An unknown state does not fail the read: the text is kept as received, and the conversation
    // just does not count as open. The comparison is case-sensitive, so "Open" is not "open".
    for (const char* state : {"Open", "pending"}) {
        QJsonObject odd = conversation();
        odd["state"] = state;
        const InboxConversation kept = read(odd);
        EXPECT_FALSE(kept.isOpen()) << state;
        EXPECT_EQ(kept.state.wireValue(), QString::fromLatin1(state));
    }
    // Written back with its defaults, without the absent optional keys.
    const QJsonObject written = encodeValue(c).toObject();
    EXPECT_EQ(written["profileName"].toString(), "");
    EXPECT_FALSE(written.contains("archived"));
}

TEST(InboxConversationTest, VisibleMessagesDraftsAndOwnMessages) {
    // This body has an outcome but no estimate to go with it. The message must stay in the
    // conversation and lose just the body.
    QJsonObject badBody = message("m5", "business", "visible", 3);
    badBody["structuredResponse"] = QJsonObject{{"outcome", "estimate"}};
    const InboxConversation c = read(conversation(
        QJsonArray{message("d0", "business", "draft", 9, "mine"), message("m2", "buyer", "visible", 2),
                   message("m0", "buyer", "visible", std::nullopt), message("m1", "business", "visible", 1),
                   message("r0", "business", "rejected", 4, "gone"), message("b0", "buyer", "draft", 5),
                   badBody, message("m6", "buyer", "visible", 3)}));
    // Drafts and rejected messages are left out, the buyer's as well as the business's. A message
    // without a sequence sorts first, and m5 and m6, both at 3, keep the order they arrived in.
    // That makes m6 the last one, which is why the buyer counts as having spoken last.
    EXPECT_EQ(ids(c.visibleMessages()), QStringList({"m0", "m1", "m2", "m5", "m6"}));
    EXPECT_TRUE(c.lastVisibleIsFromBuyer());
    EXPECT_TRUE(c.hasPendingBusinessDraft());
    ASSERT_TRUE(c.message(u"gone"_s));
    // The lookup goes by client id over all messages, not just the visible ones, so a rejected
    // reply can still be found.
    EXPECT_EQ(c.message(u"gone"_s)->id, "r0");
    EXPECT_FALSE(c.message(u""_s)); // m1 has no id: it may be a person's
    EXPECT_FALSE(c.message(u"nobody"_s));
    // Index 6 is the position in the JSON array: the stored list keeps the order received, and
    // sorting applies to visibleMessages alone.
    EXPECT_FALSE(c.messages[6].structuredResponse);
    EXPECT_EQ(c.messages[6].id, "m5");

    const InboxConversation drafts = read(
        conversation(QJsonArray{message("d", "business", "draft", 1), message("b", "buyer", "draft", 2)}));
    EXPECT_TRUE(drafts.visibleMessages().isEmpty());
    EXPECT_FALSE(drafts.lastVisibleIsFromBuyer());

    // The creation time has no default, so one message without it fails the whole conversation,
    // unlike the unreadable body above.
    QJsonObject undated = message("x", "buyer", "visible", 1);
    undated.remove("createdAt");
    EXPECT_THROW(read(conversation(QJsonArray{undated})), DecodingError);
}

TEST(StoredDiscoverySubmissionTest, ConsentAndTheFlooringRequest) {
    // Takes the object by value, so adding the required requestId does not touch the caller's
    // copy.
    auto submission = [](QJsonObject extra) {
        extra["requestId"] = "r1";
        return OrvaneCoding::decode<StoredDiscoverySubmission>(json(extra));
    };
    // No consent stored is no consent given.
    EXPECT_FALSE(submission({}).consent.approved);
    EXPECT_FALSE(submission({{"consent", QJsonValue::Null}}).consent.approved);
    EXPECT_TRUE(
        submission({{"consent", QJsonObject{{"approved", true}, {"approvedFields", QJsonArray{"email"}}}}})
            .consent.approved);
    // Absent or null consent reads as not approved, but consent that says approved without listing
    // its fields is an error and is not filled in.
    EXPECT_THROW(submission({{"consent", QJsonObject{{"approved", true}}}}), DecodingError);
    EXPECT_EQ(submission({{"buyer", QJsonObject{}}}).buyer, StoredDiscoverySubmission::Buyer{});

    EXPECT_FALSE(submission({{"capabilityRequest", QJsonValue::Null}}).hasCapabilityRequest);
    // Something was asked for but cannot be read, which is different from nothing being asked. The
    // flag records that difference, and the other members, such as the requested outcome, are
    // still read.
    for (const QJsonValue& unreadable :
         {QJsonValue("flooring"), QJsonValue(QJsonObject{{"requestId", "x"}})}) {
        const auto s = submission({{"capabilityRequest", unreadable}, {"requestedOutcome", "quote"}});
        EXPECT_TRUE(s.hasCapabilityRequest);
        EXPECT_FALSE(s.capabilityRequest);
        EXPECT_EQ(s.requestedOutcome, "quote");
        // The flag survives only through the request itself.
        EXPECT_FALSE(
            OrvaneCoding::decode<StoredDiscoverySubmission>(OrvaneCoding::encode(s)).hasCapabilityRequest);
    }
    EXPECT_THROW(submission({{"answers", QJsonArray{}}}), DecodingError);
}

TEST(InboxPagesTest, ConversationRowsAreLossyDiscoveryRowsAreNot) {
    QJsonObject broken = conversation();
    broken.remove("profileId");
    // Of five rows two remain: the one without a profileId, the text and the null are dropped. The
    // two equal rows both stay, so repeated conversations are not merged.
    const auto page = OrvaneCoding::decode<InboxConversationPage>(json(QJsonObject{
        {"conversations", QJsonArray{conversation(), broken, "row", QJsonValue::Null, conversation()}},
        {"offset", QJsonValue::Null}}));
    EXPECT_EQ(page.conversations.size(), 2);
    EXPECT_EQ(page.limit, 5);
    EXPECT_EQ(page.offset, 0);
    EXPECT_FALSE(page.hasMore);
    const QJsonObject written = encodeValue(page).toObject();
    EXPECT_TRUE(written.contains("limit") && written.contains("offset") && written.contains("hasMore"));
    // Leniency ends at the rows: the list itself must be present and be an array, and a paging
    // value of the wrong type is still an error.
    for (const char* bad : {R"({})", R"({"conversations":null})", R"({"conversations":{}})",
                            R"({"conversations":[],"hasMore":"no"})"})
        EXPECT_THROW(OrvaneCoding::decode<InboxConversationPage>(bad), DecodingError) << bad;

    const QJsonObject item{
        {"requestId", "q1"},
        {"profileId", "p1"},
        {"status", "pending"},
        {"taskId", QJsonValue::Null},
        {"response", QJsonObject{{"responseId", "a"},
                                 {"message", "Hi"},
                                 {"structuredResponse", QJsonObject{{"k", QJsonArray{1, 2}}}}}},
        {"draft", QJsonObject{{"responseId", "b"}, {"message", "Draft"}}}};
    const auto queue = OrvaneCoding::decode<DiscoveryQueuePage>(
        json(QJsonObject{{"requests", QJsonArray{item}}, {"hasMore", false}, {"offset", 0}, {"limit", 20}}));
    ASSERT_EQ(queue.requests.size(), 1);
    EXPECT_FALSE(queue.requests[0].taskId);
    ASSERT_TRUE(queue.requests[0].response && queue.requests[0].draft);
    EXPECT_EQ(queue.requests[0].response->structuredResponse->toQJsonValue(),
              QJsonValue(QJsonObject{{"k", QJsonArray{1, 2}}}));
    // One row without a status fails the whole queue page, even though the row before it is fine.
    QJsonObject statusless = item;
    statusless.remove("status");
    EXPECT_THROW(
        OrvaneCoding::decode<DiscoveryQueuePage>(json(QJsonObject{
            {"requests", QJsonArray{item, statusless}}, {"hasMore", false}, {"offset", 0}, {"limit", 20}})),
        DecodingError);
    // The missing hasMore is an error here, where a conversation page would fall back to false.
    EXPECT_THROW(OrvaneCoding::decode<DiscoveryQueuePage>(R"({"requests":[],"offset":0,"limit":20})"),
                 DecodingError);
}

TEST(InboxToolArgumentsTest, KeysAsTheToolsTakeThem) {
    EXPECT_EQ(json(encodeValue(ListInquiryConversationsArguments{})), "{}");
    // Zero is a value and is written, while an unset limit leaves the key out. Testing the limit
    // for truth instead of presence would lose this case.
    EXPECT_EQ(json(encodeValue(ListInquiryConversationsArguments{std::nullopt, 0, std::nullopt})),
              R"({"limit":0})");
    // The one response id is written under two keys, requestId and responseId, while the inquiry's
    // own id goes under inquiryId.
    const ReplyDiscoveryRequestArguments plain(u"q1"_s, u"resp-1"_s, u"Thanks"_s, std::nullopt);
    EXPECT_EQ(json(encodeValue(plain)),
              R"({"inquiryId":"q1","message":"Thanks","requestId":"resp-1","responseId":"resp-1"})");
    const ReplyDiscoveryRequestArguments withBody(
        u"q1"_s, u"resp-1"_s, u"No"_s,
        FlooringResultBody(FlooringDecline{FlooringDecline::Code::noAvailability, u"No"_s}));
    EXPECT_EQ(encodeValue(withBody).toObject()["structuredResponse"].toObject()["outcome"].toString(),
              "declined");

    // A null limit reads as unset and an unknown key is ignored, but a limit given as text is
    // refused below.
    const auto listing = OrvaneCoding::decode<ListInquiryConversationsArguments>(
        R"({"profileId":"p","limit":null,"other":1})");
    EXPECT_EQ(listing, (ListInquiryConversationsArguments{u"p"_s, std::nullopt, std::nullopt}));
    EXPECT_THROW(OrvaneCoding::decode<ListInquiryConversationsArguments>(R"({"limit":"5"})"), DecodingError);
    EXPECT_THROW(OrvaneCoding::decode<SendInquiryMessageArguments>(
                     R"({"conversationId":"c","clientMessageId":"m","message":"x"})"),
                 DecodingError);
    EXPECT_EQ(InboxToolName::required(),
              QList<QString>({"read_inquiry_conversation", "list_inquiry_conversations",
                              "send_inquiry_message", "reply_discovery_request"}));
}

TEST(MCPWriteReceiptTest, TellsAHeldReplyFromASentOne) {
    struct Case {
        const char* json;
        bool awaiting;
    };
    // One warning is enough to mean waiting, even when the summary says the reply was sent.
    // Otherwise the wording decides, whatever its case. Headline and summary are read as one text:
    // "Reply drafted for" and "review by the owner" match together though neither does alone.
    for (const Case& c : std::vector<Case>{
             {R"({})", false},
             {R"({"warnings":null,"replayed":null})", false},
             {R"({"warnings":["held"],"summary":"Reply sent."})", true},
             {R"({"summary":"Awaiting a person."})", true},
             {R"({"headline":"DRAFTED FOR REVIEW"})", true},
             {R"({"headline":"Reply drafted for","summary":"review by the owner"})", true},
             {R"({"headline":"Sent","summary":"Reply sent."})", false},
         })
        EXPECT_EQ(OrvaneCoding::decode<MCPWriteReceipt>(c.json).awaitingApproval(), c.awaiting) << c.json;
    EXPECT_THROW(OrvaneCoding::decode<MCPWriteReceipt>(R"({"replayed":"yes"})"), DecodingError);
    // A single entry that is not text fails the receipt; the readable warning beside it is not
    // kept on its own.
    EXPECT_THROW(OrvaneCoding::decode<MCPWriteReceipt>(R"({"warnings":["a",1]})"), DecodingError);
    // An empty receipt still writes its two defaults, while the unset headline and summary are
    // left out.
    EXPECT_EQ(json(encodeValue(MCPWriteReceipt{})), R"({"replayed":false,"warnings":[]})");
}

} // namespace orvane::ORVANE_TEST_FILE
