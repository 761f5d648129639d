/*
 * Checks the tool that captures an inquiry, from the model's arguments to the card and then to the
 * input sent. The first part compares card lines, or the question when a date can't be read. The
 * second applies plans and looks at the values that the card doesn't show, such as channel, owner
 * id and exact due time.
 */
#include "tests/ai/tools/work/WorkToolFixture.h"

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

class CaptureInquiryTest : public WorkToolTest {};

TEST_F(CaptureInquiryTest, CardLinesAndTheInquirySent) {
    struct Case {
        QString arguments;
        QStringList lines;
    };
    // 250 characters are shown as 199 plus an ellipsis. With no name the card falls back to the
    // phone number, and without that to "them".
    const QString request = QString(250, QChar('r'));
    const QList<Case> cases{
        {R"({"request":"Quote for a deck","name":" Sam "})",
         {"From: Sam", "Request: Quote for a deck",
          "Next step: Reply to Sam [Due one business hour from now.]",
          "Note: No phone or email [Kept as a New inquiry to sort out in Orvane.]"}},
        {R"({"request":")" + request + R"("})",
         {"From: them", "Request: " + QString(199, QChar('r')) + "\u2026",
          "Next step: Reply to them [Due one business hour from now.]",
          "Note: No phone or email [Kept as a New inquiry to sort out in Orvane.]"}},
        {R"({"request":"Deck","phone":"555 0101","email":"sam@example.com","owner":"ben","nextStep":"Call back",)"
         R"("dueAt":"tomorrow","channel":"call","company":"Acme"})",
         {"From: 555 0101", "Request: Deck", "Phone: 555 0101", "Email: sam@example.com", "Owner: Ben Ode",
          "Next step: Call back by Mar 12"}},
        {R"({"request":"Deck","dueAt":"someday"})",
         {"I couldn\u2019t read the date \u201Csomeday\u201D. When exactly?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.toStdString());
        EXPECT_EQ(cardLines(plan<CaptureInquiryTool>(c.arguments)), c.lines);
    }

    // Set before planning, so the company in the arguments is dropped from what is sent.
    meta.companiesTracked = false;
    const ToolPlan p = plan<CaptureInquiryTool>(cases[2].arguments);
    const ToolResult result = apply(p);
    ASSERT_EQ(api->inquiries.size(), 1);
    const AssistantInquiryInput& sent = api->inquiries.first();
    EXPECT_EQ(sent.channel, "call");
    EXPECT_EQ(sent.ownerId, QString("u2"));
    EXPECT_EQ(sent.company, std::nullopt);
    // "tomorrow" has no time of day and becomes 9:00 local time.
    EXPECT_EQ(sent.dueAt, QDateTime(QDate(2026, 3, 12), QTime(9, 0)));
    EXPECT_EQ(result.json, R"({"status":"captured","from":"555 0101","nextStep":"Call back"})");
    EXPECT_EQ(result.chips.first().navigate, QString("/actions?item=inquiry:w-77"));

    apply(plan<CaptureInquiryTool>(R"({"request":" Deck ","name":"Sam","company":"Acme"})"));
    // Without a channel or owner the inquiry goes out as "sms" and belongs to u1; the request is
    // trimmed.
    EXPECT_EQ(api->inquiries.last().channel, "sms");
    EXPECT_EQ(api->inquiries.last().ownerId, QString("u1"));
    EXPECT_EQ(api->inquiries.last().request, "Deck");
    EXPECT_EQ(api->inquiries.last().company, std::nullopt) << "this workspace keeps no companies";
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
