/*
 * Checks the confirmation card shown before a tool call is applied: which lines it holds, in what
 * order, and how long values are clipped. The first tests build a tool and its arguments, pass
 * them through one helper to MCPResultCompactor::cardLines and compare whole lines, so label,
 * wording and position all count. The later ones call the static helpers for size limits, field
 * labels, plain text and key order directly. Nothing mutable is shared, so the tests can run in
 * any order.
 */
#include "agent/chat/MCPResultCompactor.h"
#include "api/core/OrvaneCoding.h"

#include <limits>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

using Delivery = MCPResultCompactor::Delivery;

const QString ellipsis = QString(QChar(0x2026));
const QString thumbs = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"); // one character, four units
// The notes below are compared as whole strings, so a change of wording in the compactor has to be
// made here as well.
const QString closingNote =
    "Closes this conversation now and tells the buyer. There is no review step, and the "
    "buyer can't reply after it.";
const QString sentNote = "Sent to the buyer as soon as you apply: this form doesn't ask for review.";
const QString draftNote =
    "Saved as a draft: this form asks for review, so the buyer sees it only after you approve "
    "it (menu bar, or Orvane on the web).";
const QString outsideNote = "This reaches someone outside your workspace.";

// Decoding the literals means tests compare values, so spacing and key order inside a literal
// don't matter.
JSONValue json(const QString& text) {
    return OrvaneCoding::decode<JSONValue>(text.toUtf8());
}

// Annotations stay unset unless at least one hint is given. That keeps "no annotations at all"
// apart from "hint present and false", and the delivery cases below use both.
MCPToolInfo tool(const QString& name, std::optional<bool> openWorld = {},
                 std::optional<bool> destructive = {}, std::optional<QString> title = {}) {
    MCPToolInfo info;
    info.name = name;
    if (openWorld || destructive || title) {
        MCPToolInfo::Annotations annotations;
        annotations.openWorldHint = openWorld;
        annotations.destructiveHint = destructive;
        annotations.title = title;
        info.annotations = annotations;
    }
    return info;
}

ConfirmLine line(const QString& label, const QString& value) {
    return ConfirmLine{label, value, std::nullopt};
}

// Parameter order differs from cardLines, which takes the delivery last. Here it comes early
// because more tests vary it than vary the labels or the email.
QList<ConfirmLine> card(const MCPToolInfo& info, const QMap<QString, JSONValue>& arguments,
                        Delivery delivery = Delivery::noConversation, const QStringList& cleared = {},
                        const QMap<QString, QString>& labels = {}, std::optional<QString> email = {}) {
    return MCPResultCompactor::cardLines(info, arguments, cleared, labels, "orvane-linux-agent", email,
                                         delivery);
}

// Without an email the author reads "you"; with one, the email takes its place and the word before
// "via" loses its comma.
const ConfirmLine savedAs = line("Saved as", "you, via orvane-linux-agent");

TEST(MCPProposalCard, HiddenArgumentsGiveOnlyTheAuthor) {
    // All seven keys carry values, yet none may reach the card. What remains is the author line,
    // which is present even when there are no arguments.
    const QMap<QString, JSONValue> guards{
        {"requestId", "r"},     {"clientMessageId", "c"}, {"expectedSequence", 3}, {"expectedRevision", 4},
        {"expectedVersion", 5}, {"responseId", "x"},      {"connectionId", "conn"}};
    EXPECT_EQ(card(tool("update_issue"), guards), QList<ConfirmLine>{savedAs});
    EXPECT_EQ(card(tool("update_issue"), {}, Delivery::noConversation, {}, {}, QString("owner@example.com")),
              QList<ConfirmLine>{line("Saved as", "owner@example.com via orvane-linux-agent")});
}

TEST(MCPProposalCard, LinesInOrderWithTheFixedOnes) {
    // QMap iterates by key, so the order written here has no effect and the expected order must
    // come from the card's own ranking. The empty list, the null and requestId give no line.
    const QMap<QString, JSONValue> arguments{
        {"notes", "Bring samples"},
        {"dueDate", "2026-12-24"},
        {"title", "Measure the kitchen"},
        {"labels", json("[]")},
        {"priority", JSONValue()},
        {"assigneeId", "4c1f…"},
        {"estimate", 3},
        {"requestId", "r"},
        {"instagram", "@floors"},
    };
    // A label given for a key replaces the raw value, so assigneeId shows "Dana (member1)" and not
    // the id.
    const QList<ConfirmLine> lines =
        card(tool("update_issue", true, true, QString("Update issue")), arguments, Delivery::noConversation,
             {}, {{"dueDate", "Thu Dec 24, 2026 (2026-12-24)"}, {"assigneeId", "Dana (member1)"}});
    // Fixed lines frame the arguments: the buyer line comes first, while the change warning and
    // the author come last. The warning shows the annotated title when there is one.
    EXPECT_EQ(lines, (QList<ConfirmLine>{
                         line("Goes to the buyer", outsideNote),
                         line("Title", "Measure the kitchen"),
                         line("Assignee", "Dana (member1)"),
                         line("Due date", "Thu Dec 24, 2026 (2026-12-24)"),
                         line("Estimate", "3"),
                         line("Notes", "Bring samples"),
                         line("Instagram", "@floors"),
                         line("Changes existing work", "Update issue"),
                         savedAs,
                     }));

    // A null argument normally gives no line, but a key listed as cleared gives a "Clear" line
    // with its field label. With no title the change warning falls back to the tool's name, and an
    // open-world hint of false gives no buyer line.
    EXPECT_EQ(card(tool("update_issue", false, true), {{"dueDate", JSONValue()}}, Delivery::noConversation,
                   {"dueDate"}),
              (QList<ConfirmLine>{line("Clear", "Due date"), line("Changes existing work", "update_issue"),
                                  savedAs}));
}

// The card once warned of a buyer only when the tool claimed open-world; a conversation write
// or an inbox tool now always says where it goes.
TEST(MCPProposalCard, BuyerLineFollowsTheDeliveryNotTheAnnotations) {
    // The same arguments serve every case, so only the tool and the delivery can explain a
    // different note.
    const QMap<QString, JSONValue> message{{"conversationId", "c1"}, {"bodyMd", "Hello"}};
    // An explicit delivery decides the note even for update_issue with a false hint. With
    // noConversation the tool's name decides for the inquiry and discovery tools: closing still
    // warns of closing, and sending counts as a draft. Only after that does the open-world hint
    // matter.
    const struct {
        MCPToolInfo info;
        Delivery delivery;
        std::optional<QString> note;
    } cases[] = {
        {tool("send_inquiry_message", false), Delivery::goesToBuyer, sentNote},
        {tool("send_inquiry_message"), Delivery::savedAsDraft, draftNote},
        {tool("close_inquiry_conversation", false), Delivery::closesConversation, closingNote},
        {tool("close_inquiry_conversation"), Delivery::noConversation, closingNote},
        {tool("send_inquiry_message"), Delivery::noConversation, draftNote},
        {tool("capture_discovery_request"), Delivery::noConversation, outsideNote},
        {tool("update_issue", false), Delivery::savedAsDraft, draftNote},
        {tool("update_issue", true), Delivery::noConversation, outsideNote},
        {tool("update_issue", false), Delivery::noConversation, std::nullopt},
        {tool("update_issue"), Delivery::noConversation, std::nullopt},
        {tool("unknown_tool"), Delivery::noConversation, std::nullopt},
    };
    for (const auto& c : cases) {
        const QList<ConfirmLine> lines = card(c.info, message, c.delivery);
        if (c.note) {
            EXPECT_EQ(lines.front(), line("Goes to the buyer", *c.note)) << c.info.name.toStdString();
        } else {
            EXPECT_NE(lines.front().label, "Goes to the buyer") << c.info.name.toStdString();
        }
    }
}

TEST(MCPProposalCard, LongValuesAreClippedAndReported) {
    // 4500 characters against a limit of 4000 leaves 500, the number the suffix reports.
    const QString long4500 = QString(4500, 'v');
    const QList<ConfirmLine> lines = card(tool("update_issue"), {{"descriptionMd", long4500}});
    EXPECT_EQ(lines.front(), line("Description", QString(4000, 'v') + ellipsis + "(500 more characters)"));

    // A field is reported only above 4000 characters, and only one field is reported per call.
    // Cleared and hidden keys are not measured. A label is measured in place of its value, so
    // "short" with a 4001-character label is still reported. Sizes count characters: 4000 thumbs
    // pass although they take 16000 code units.
    const struct {
        QMap<QString, JSONValue> arguments;
        QStringList cleared;
        QMap<QString, QString> labels;
        std::optional<MCPResultCompactor::OversizedField> field;
    } cases[] = {
        {{{"descriptionMd", long4500}, {"title", "Short"}},
         {},
         {},
         MCPResultCompactor::OversizedField{"descriptionMd", 4500}},
        {{{"b", QString(4001, 'b')}, {"a", QString(4002, 'a')}},
         {},
         {},
         MCPResultCompactor::OversizedField{"a", 4002}},
        {{{"a", QString(4002, 'a')}}, {"a"}, {}, std::nullopt},
        {{{"requestId", QString(4002, 'a')}}, {}, {}, std::nullopt},
        {{{"a", "short"}}, {}, {{"a", QString(4001, 'l')}}, MCPResultCompactor::OversizedField{"a", 4001}},
        {{{"a", thumbs.repeated(4000)}}, {}, {}, std::nullopt},
        {{{"a", thumbs.repeated(4001)}}, {}, {}, MCPResultCompactor::OversizedField{"a", 4001}},
        {{{"a", JSONValue()}}, {}, {}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MCPResultCompactor::oversizedField(c.arguments, c.cleared, c.labels), c.field);

    // The cut falls after 4000 whole emoji, 16000 code units, so no surrogate pair or skin tone
    // modifier is split. The suffix has no singular form.
    EXPECT_EQ(MCPResultCompactor::clipCardValue(thumbs.repeated(4001)),
              thumbs.repeated(4000) + ellipsis + "(1 more characters)");
    EXPECT_EQ(MCPResultCompactor::clipCardValue(thumbs.repeated(4000)), thumbs.repeated(4000));
}

TEST(MCPProposalCard, FieldLabels) {
    // A trailing Id or Md is dropped and Ids leaves a plural s; then each capital starts a new
    // lower-case word and the first letter is raised. So "URL" becomes "U r l". "id" has a label
    // of its own, "Id" keeps its text, and "md" ends up empty. The accented case shows that
    // raising works beyond ASCII.
    const struct {
        QString key;
        QString label;
    } cases[] = {
        {"id", "Record"},
        {"contactIds", "Contacts"},
        {"descriptionMd", "Description"},
        {"dueDate", "Due date"},
        {"assigneeId", "Assignee"},
        {"Id", "Id"},
        {"bodyMd", "Body"},
        {"md", ""},
        {"", ""},
        {"URL", "U r l"},
        {"teamKey", "Team key"},
        {"\u00e9tatId", "\u00c9tat"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MCPResultCompactor::fieldLabel(c.key), c.label) << c.key.toStdString();
}

TEST(MCPProposalCard, PlainTextOfValues) {
    // Null has no text at all, while an empty list has empty text. Inside a list nulls are skipped
    // but an empty list still takes a place, which gives the trailing ", ". Objects list their
    // fields under field labels, and NaN shows as a dash.
    const struct {
        JSONValue value;
        std::optional<QString> text;
    } cases[] = {
        {JSONValue(), std::nullopt},
        {JSONValue("text"), "text"},
        {JSONValue(true), "Yes"},
        {JSONValue(false), "No"},
        {JSONValue(3.0), "3"},
        {JSONValue(2.5), "2.5"},
        {JSONValue(std::numeric_limits<double>::quiet_NaN()), QString::fromUtf8("\xE2\x80\x94")},
        {json(R"(["a",null,2,[]])"), "a, 2, "},
        {json("[]"), ""},
        {json(R"({"title":"Roof","dueDate":"2026-12-24","gone":null})"), "Due date: 2026-12-24; Title: Roof"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MCPResultCompactor::proseText(c.value), c.text);
}

TEST(MCPProposalCard, KeyOrder) {
    // No two of these keys tie, so the expected order does not depend on how they are listed here.
    QStringList keys{"zeta",  "alpha",      "instagram", "teamId",
                     "title", "contactIds", "limit",     "foundationDate"};
    std::stable_sort(keys.begin(), keys.end(), MCPResultCompactor::cardKeyPrecedes);
    // title 0, team (teamId) 22, limit 37, then unlisted keys in plain order, then trailing keys.
    EXPECT_EQ(keys, (QStringList{"title", "teamId", "limit", "alpha", "contactIds", "zeta", "foundationDate",
                                 "instagram"}));
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
