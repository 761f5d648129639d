/*
 * Checks how a tool's result is made small enough for the model and how it becomes a card for the
 * user. A result is first split into prose and JSON segments; these are then learned into a handle
 * table, trimmed, rendered and cut to a budget, or turned into card rows. Tests of the static
 * steps compare exact values, while tests of compact() parse its output again or compare its text.
 * The handle table is the only state that carries over between calls, and each test starts with a
 * fresh one.
 */
#include "agent/chat/MCPResultCompactor.h"
#include "api/core/OrvaneCoding.h"

#include <limits>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

using Segment = MCPResultCompactor::Segment;

// Two record ids that the handle and card tests put into results and expect back as handles,
// labels or paths.
const QString A = "1b4e28ba-2fa1-11d2-883f-0016d3cca427";
const QString B = "6fa459ea-ee8a-3ca4-894e-db77e160355e";
const QString ellipsis = QString(QChar(0x2026));
// Added after the cut, on a line of its own, and not counted in the budget: a text cut at 4000
// characters ends up longer than 4000 by this mark.
const QString mark = "\n" + ellipsis + "(shortened)";
const QString thumbs = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"); // one character, four units
const QString accented = QString::fromUtf8("e\xCC\x81");                      // e and a combining acute

JSONValue json(const QString& text) {
    return OrvaneCoding::decode<JSONValue>(text.toUtf8());
}

// Each string becomes a separate text block, which matters because segments() and receipt() look
// at blocks one at a time.
MCPCallToolResult textResult(const QStringList& texts) {
    MCPCallToolResult result;
    for (const QString& text : texts)
        result.content.append(MCPContent{"text", text});
    return result;
}

// The two sizes lie on either side of the boundary between a small and a large profile, so the
// pair also pins that boundary. A call without a table gets a new one, so handles never leak
// between compactors.
MCPResultCompactor compactor(bool small, std::shared_ptr<MCPHandleTable> table = {}) {
    return MCPResultCompactor(small ? ChatModelProfile::localServer(16383)
                                    : ChatModelProfile::localServer(16384),
                              table ? table : std::make_shared<MCPHandleTable>());
}

// {"items":[{"n":"…"}…]} of `count` records, each `width` characters of text.
JSONValue records(int count, int width) {
    // Letters repeat after 26 records. Each record renders to its width plus 8 characters for
    // {"n":""}, a sum the budget tests rely on.
    QList<JSONValue> items;
    for (int i = 0; i < count; ++i)
        items.append(JSONValue::makeObject({{"n", QString(width, QChar('a' + i % 26))}}));
    return JSONValue::makeObject({{"items", JSONValue(items)}});
}

TEST(MCPResultCompactor, SegmentsOfResults) {
    // Structured content wins over the text, so the text block must leave no trace in the
    // segments.
    MCPCallToolResult structured = textResult({"{\"ignored\":true}"});
    structured.structuredContent = json(R"({"a":1})");
    // A block that parses as a whole becomes one JSON segment. Otherwise closed fences split it,
    // and a fence whose body is not JSON turns into prose without its fence lines. An unclosed
    // fence leaves the text whole. Blank blocks give nothing, and text between two fences, like
    // the x, is kept as prose.
    const struct {
        MCPCallToolResult result;
        QList<Segment> segments;
    } cases[] = {
        {structured, {Segment::json(json(R"({"a":1})"))}},
        {textResult({"  [1, 2]\n"}), {Segment::json(json("[1,2]"))}},
        {textResult({"Found one:\n```json\n{\"id\":\"x\"}\n```\nThat is all."}),
         {Segment::prose("Found one:"), Segment::json(json(R"({"id":"x"})")),
          Segment::prose("That is all.")}},
        {textResult({"Log:\n```text\nnot json\n```"}), {Segment::prose("Log:"), Segment::prose("not json")}},
        {textResult({"Start\n```json\n{\"a\":1}"}), {Segment::prose("Start\n```json\n{\"a\":1}")}},
        {textResult({"```"}), {Segment::prose("```")}},
        {textResult({"{not json", "  ", "plain"}), {Segment::prose("{not json"), Segment::prose("plain")}},
        {textResult({"```\n[1]\n```x```\n{\"b\":2}\n```"}),
         {Segment::json(json("[1]")), Segment::prose("x"), Segment::json(json(R"({"b":2})"))}},
        {textResult({}), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MCPResultCompactor::segments(c.result), c.segments);

    // Content without text, such as an image, is skipped rather than giving an empty segment.
    MCPCallToolResult withoutText;
    withoutText.content.append(MCPContent{"image", std::nullopt});
    EXPECT_TRUE(MCPResultCompactor::segments(withoutText).isEmpty());
}

TEST(MCPResultCompactor, Receipts) {
    const QString receiptText = R"({"receipt":{"id":"r1"},"entity":{"type":"issue"}})";
    MCPCallToolResult structured = textResult({receiptText});
    structured.structuredContent = json(R"({"summary":"Saved"})");
    EXPECT_EQ(MCPResultCompactor::receipt(structured), std::nullopt); // the text block is not consulted

    // In structured content the key alone is enough: a null receipt still makes the object a
    // receipt.
    structured.structuredContent = json(R"({"receipt":null})");
    EXPECT_EQ(MCPResultCompactor::receipt(structured), json(R"({"receipt":null})"));

    // Among text blocks, plain prose and the object with an empty receipt and no entity are passed
    // over, and the later block that has both is returned. Leading space does not stop it from
    // parsing.
    EXPECT_EQ(MCPResultCompactor::receipt(textResult({"Done.", R"({"receipt":{}})", " " + receiptText})),
              json(receiptText));
    EXPECT_EQ(MCPResultCompactor::receipt(textResult({"Done."})), std::nullopt);
}

// Lists are cut at every depth, each with its own marker, and a list of exactly the limit gets
// none. Under the key "messages" the end is kept and the marker comes first, so 12 entries at
// limit 10 become the marker and then 3 to 12. Nulls, workspaceId and sortRank are dropped at any
// depth, but an object emptied this way stays in its list as {}.
TEST(MCPResultCompactor, TrimmingCutsListsAndDropsNoise) {
    QList<JSONValue> twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.append(i);
    const JSONValue list(twelve);
    const QString twoMore = ellipsis + "(2 more not shown)";
    const struct {
        JSONValue value;
        qsizetype limit;
        std::optional<QString> key;
        JSONValue trimmed;
    } cases[] = {
        {list, 10, {}, json(QString(R"([1,2,3,4,5,6,7,8,9,10,"%1"])").arg(twoMore))},
        {list, 10, QString("issues"), json(QString(R"([1,2,3,4,5,6,7,8,9,10,"%1"])").arg(twoMore))},
        {list, 10, QString("messages"), json(QString(R"(["%1",3,4,5,6,7,8,9,10,11,12])").arg(twoMore))},
        {list, 12, {}, list},
        {json(R"({"messages":[1,2,3],"other":[1,2,3]})"),
         2,
         {},
         json(QString(R"({"messages":["%1",2,3],"other":[1,2,"%1"]})").arg(ellipsis + "(1 more not shown)"))},
        {json(
             R"({"a":null,"workspaceId":"w","sortRank":1,"b":[{"c":null,"sortRank":2,"d":[{"workspaceId":1}]}]})"),
         10,
         {},
         json(R"({"b":[{"d":[{}]}]})")},
        {json(R"([[1,2],[3,4]])"),
         1,
         {},
         json(QString(R"([[1,"%1"],"%1"])").arg(ellipsis + "(1 more not shown)"))},
        {JSONValue("text"), 1, {}, JSONValue("text")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MCPResultCompactor::trim(c.value, c.limit, c.key), c.trimmed)
            << MCPResultCompactor::renderJSON(c.trimmed).toStdString();
}

TEST(MCPResultCompactor, RenderedJSON) {
    // In UTF-16 the emoji begins with the unit 0xD83D, below 0xFF5E, so a plain QString comparison
    // would put it first. The last case expects code point order, with the wave before the smile.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, a surrogate pair
    const QString wave = QString(QChar(0xFF5E));                 // after the surrogates in UTF-16 order
    // Numbers use the shortest text that reads back as the same double. 9007199254740993 is 2^53 +
    // 1, which a double cannot hold, so the literal is already 2^53 before rendering. NaN and
    // infinity have no JSON form and become null. The keys id, identifier, title and name lead in
    // that order at every depth, and the rest follow in text order.
    const struct {
        JSONValue value;
        QString text;
    } cases[] = {
        {JSONValue(3.0), "3"},
        {JSONValue(-0.0), "0"},
        {JSONValue(0.5), "0.5"},
        {JSONValue(1e-7), "1e-07"},
        {JSONValue(1e300), "1e+300"},
        {JSONValue(0.1 + 0.2), "0.30000000000000004"},
        {JSONValue(9007199254740993.0), "9007199254740992"},
        {JSONValue(std::numeric_limits<double>::quiet_NaN()), "null"},
        {JSONValue(std::numeric_limits<double>::infinity()), "null"},
        {JSONValue(), "null"},
        {JSONValue(true), "true"},
        {JSONValue(QString("a\u0001b\tc\nd\re\"f\\g/h\u00e9\bi")),
         "\"a\\u0001b\\tc\\nd\\re\\\"f\\\\g/h\u00e9\\u0008i\""},
        {json(R"({"b":1,"name":"n","a":[1,{"z":null,"title":"t"}],"id":"x"})"),
         R"({"id":"x","name":"n","a":[1,{"title":"t","z":null}],"b":1})"},
        {json(R"({"title":"t","identifier":"K-1","name":"n","id":"x","Z":0})"),
         R"({"id":"x","identifier":"K-1","title":"t","name":"n","Z":0})"},
        {JSONValue::makeObject({{smile, 1}, {wave, 2}, {"b", 3}}),
         "{\"b\":3,\"" + wave + "\":2,\"" + smile + "\":1}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MCPResultCompactor::renderJSON(c.value), c.text);
}

TEST(MCPResultCompactor, CompactsWithinTheBudgetByTrimmingTheOriginalAgain) {
    // Twelve records of 900 characters: ten and five items overflow the 4000-character budget,
    // two fit, and the marker counts from the original list.
    const auto large = compactor(false);
    // Each record renders to 908 characters, so five already take 4540 while two take 1816 and
    // leave room for the marker.
    const QString text = large.compact({Segment::json(records(12, 900))}, {});
    const JSONValue output = json(text);
    const auto items = output.value("data")->value("items")->arrayValue();
    ASSERT_TRUE(items);
    // Two records and the marker. Had the five-item cut been trimmed again, the marker would count
    // 4 hidden entries, one of them the earlier marker, instead of 12 - 2 = 10.
    ASSERT_EQ(items->size(), 3);
    EXPECT_EQ(items->at(2), JSONValue(ellipsis + "(10 more not shown)"));

    // Fits at once: ten kept, and the small model starts at five.
    const JSONValue fits = json(large.compact({Segment::json(records(12, 5))}, {}));
    // Ten records plus the marker make 11 entries; the small model's five plus the marker make 6.
    EXPECT_EQ(fits.value("data")->value("items")->arrayValue()->size(), 11);
    const JSONValue smallFits = json(compactor(true).compact({Segment::json(records(12, 5))}, {}));
    EXPECT_EQ(smallFits.value("data")->value("items")->arrayValue()->size(), 6);
}

TEST(MCPResultCompactor, DataOverTheCapIsCutAsText) {
    // One record of 5000 characters stays over the cap at one item per list.
    const auto large = compactor(false);
    // Even a single record takes 5008 characters, so no item limit can bring the data under 4000.
    const QString text = large.compact({Segment::json(records(3, 5000))}, {});
    const JSONValue output = json(text);
    ASSERT_EQ(output.objectValue()->keys(), QStringList{"data"});
    // Cut JSON no longer parses, so "data" now holds a string instead of an object. Readers of the
    // output have to accept both forms.
    const QString data = *output.value("data")->stringValue();
    // Built from the form trimmed to one item, because the cut applies to that text and not to the
    // original three records.
    const QString full = MCPResultCompactor::renderJSON(
        JSONValue::makeObject({{"items", JSONValue::array({JSONValue::makeObject({{"n", QString(5000, 'a')}}),
                                                           JSONValue(ellipsis + "(2 more not shown)")})}}));
    EXPECT_EQ(data, full.left(4000) + mark);
}

TEST(MCPResultCompactor, ProseRoomBesideTheData) {
    const auto large = compactor(false);
    const JSONValue data3500 = JSONValue::makeObject({{"n", QString(3492, 'd')}}); // {"n":"…"} is 3500
    const JSONValue data1000 = JSONValue::makeObject({{"n", QString(992, 'd')}});
    ASSERT_EQ(MCPResultCompactor::renderJSON(data3500).size(), 3500);
    // Prose of 3000 characters is too long beside the larger data but fits exactly beside the
    // smaller: 4000 - 1000 = 3000.
    const QString prose = QString(3000, 'p');

    const JSONValue wide = json(large.compact({Segment::prose(prose), Segment::json(data3500)}, {}));
    // Only 500 characters are left beside 3500 of data, yet the prose keeps 1333, which is 4000 /
    // 3 rounded down. The data is not shortened to make that room, so the two together can exceed
    // 4000.
    EXPECT_EQ(*wide.value("text")->stringValue(), QString(1333, 'p') + mark);
    EXPECT_EQ(wide.value("data"), data3500);
    // The keys come from a sorted map, so this shows which members exist and not their order in
    // the text.
    EXPECT_EQ(wide.objectValue()->keys(), (QStringList{"data", "text"}));

    const JSONValue narrow = json(large.compact({Segment::prose(prose), Segment::json(data1000)}, {}));
    EXPECT_EQ(*narrow.value("text")->stringValue(), prose);
}

TEST(MCPResultCompactor, CutsCountCharactersNotCodeUnits) {
    const auto small = compactor(true);
    // The small model's budget is 1200 characters. 1200 thumbs take 4800 code units and still pass
    // whole. In the mixed case 1199 letters and one emoji fill the budget, so the accented letter
    // goes as a unit and not just its accent.
    const struct {
        QString prose;
        QString result;
    } cases[] = {
        {thumbs.repeated(1200), thumbs.repeated(1200)},
        {thumbs.repeated(1201), thumbs.repeated(1200) + mark},
        {accented.repeated(1201), accented.repeated(1200) + mark},
        {QString(1199, 'x') + thumbs + accented, QString(1199, 'x') + thumbs + mark},
        {"", ""},
    };
    for (const auto& c : cases) {
        const JSONValue output = json(small.compact({Segment::prose(c.prose)}, {}));
        // With prose alone the text goes under "result"; "text" and "data" appear when there is
        // JSON to show.
        EXPECT_EQ(output, JSONValue::makeObject({{"result", c.result}}));
    }
    // No segments gives the same shape as empty prose, so the model still gets a valid object.
    EXPECT_EQ(small.compact({}, {}), R"({"result":""})");
}

TEST(MCPResultCompactor, CompactedResultsCarryHandles) {
    auto table = std::make_shared<MCPHandleTable>();
    const auto large = compactor(false, table);
    // B appears first in the prose and again as the assignee, while A appears only in the JSON.
    // That order decides the handle numbers expected below.
    const QList<Segment> segments{
        Segment::prose(QString("Moved %1.").arg(B)),
        Segment::json(
            json(QString(R"({"issues":[{"id":"%1","title":"Roof","identifier":"ORVN-3","workspaceId":"w",
            "assigneeId":"%2","url":"https://orvane.example/issues/%1"}]})")
                     .arg(A, B))),
    };
    // Learning fills the shared table with the record's title as its label and with its identifier
    // as another name for the id.
    large.learn(segments, QString("issue"));
    EXPECT_EQ(table->label(A), "Roof");
    EXPECT_EQ(table->resolve("ORVN-3"), A);
    const QString text = large.compact(segments, QString("issue"));
    // Handles are numbered by first appearance, so B is issue1 from the prose on and keeps that
    // handle as assigneeId, and A becomes issue2. Inside the url the id stays in full. The
    // workspaceId is dropped, and id, identifier and title lead the record.
    EXPECT_EQ(text,
              QString(R"({"text":"Moved issue1.","data":{"issues":[{"id":"issue2","identifier":"ORVN-3",)"
                      R"("title":"Roof","assigneeId":"issue1","url":"https://orvane.example/issues/%1"}]}})")
                  .arg(A));
}

TEST(MCPResultCompactor, CardRows) {
    const auto issues = [](int count) {
        QList<JSONValue> items;
        for (int i = 0; i < count; ++i)
            items.append(
                JSONValue::makeObject({{"id", QString("id%1").arg(i)}, {"title", QString("T%1").arg(i)}}));
        return Segment::json(JSONValue::makeObject({{"issues", JSONValue(items)}}));
    };
    // At most 50 rows are shown, and a list of exactly 50 already counts as perhaps having more.
    // Only 49 or fewer, with no sign of paging, count as complete.
    const struct {
        int count;
        qsizetype rows;
        bool more;
    } sizes[] = {{49, 49, false}, {50, 50, true}, {51, 50, true}};
    for (const auto& c : sizes) {
        const auto card = MCPResultCompactor::presentation({issues(c.count)}, QString("issue"));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->rows.size(), c.rows);
        EXPECT_EQ(card->mayHaveMore, c.more) << c.count;
    }

    // Mixes record shapes: one wrapped under its kind, one with only a name, one whose title is a
    // number and one that is plain text. The last two give no row.
    const Segment wrapped = Segment::json(json(
        QString(R"({"results":[{"issue":{"id":"%1","identifier":"ORVN-4","title":"Roof","status":"Todo"}},
        {"name":"Only a name","statusName":"Open"},{"title":7},"text"],"page":{"nextCursor":"c2"}})")
            .arg(A)));
    const auto card = MCPResultCompactor::presentation({Segment::prose("Here:"), wrapped}, QString("issue"));
    ASSERT_TRUE(card);
    // The title joins identifier and title with a dash. A record without an id takes its
    // zero-based position, here "1", and gets no path because there is nothing to link to. The
    // state is read from status or statusName.
    EXPECT_EQ(card->rows, (QList<ToolPresentation::Row>{
                              {A, QString::fromUtf8("ORVN-4 \xE2\x80\x94 Roof"), "Todo", "/issues/" + A},
                              {"1", "Only a name", "Open", std::nullopt},
                          }));
    EXPECT_TRUE(card->mayHaveMore); // the paging key, one level down

    // No card is made for a kind that matches nothing in the result, for no kind at all, or for an
    // empty list.
    EXPECT_EQ(MCPResultCompactor::presentation({wrapped}, QString("invoice")), std::nullopt);
    EXPECT_EQ(MCPResultCompactor::presentation({wrapped}, std::nullopt), std::nullopt);
    EXPECT_EQ(MCPResultCompactor::presentation({Segment::json(json(R"({"issues":[]})"))}, QString("issue")),
              std::nullopt);

    // A title of 205 characters is cut to 200 with no mark. A false hasMore and an empty next_page
    // both mean that nothing follows, so a paging key alone does not set mayHaveMore.
    const auto deals = MCPResultCompactor::presentation(
        {Segment::json(json(QString(R"({"deals":[{"id":"d1","title":"%1"}],"hasMore":false,"next_page":""})")
                                .arg(QString(205, 'x'))))},
        QString("deal"));
    ASSERT_TRUE(deals);
    EXPECT_EQ(deals->rows.front().title, QString(200, 'x'));
    EXPECT_EQ(deals->rows.front().path, "/deals/d1");
    EXPECT_FALSE(deals->mayHaveMore);
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
