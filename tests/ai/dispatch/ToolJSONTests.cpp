/*
 * Pins the exact text of the JSON that tool results are made of, and the helpers that cut it to a
 * budget, summarise it and name its subject. Most checks compare whole strings, so key order,
 * escaping and spacing are part of the contract. Text rendered by ToolJSON is what the budget and
 * summary helpers then parse again, so a change to the writer can reach them too. The result
 * builders and the identifier index are checked at the end.
 */
#include "ai/dispatch/IdentifierIndex.h"
#include "ai/dispatch/ToolJSON.h"
#include "ai/tools/BridgedTool.h"
#include "ai/tools/JSONText.h"
#include "api/core/OrvaneCoding.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>

namespace orvane::ORVANE_TEST_FILE {
namespace {

TEST(ToolJSON, KeysKeepTheirFirstPlaceAndValuesRenderCompact) {
    ToolJSON json;
    json.setString("a", "x/y");
    // Keys of a nested object come out sorted (m, n, z), unlike the top-level keys, which keep the
    // order in which they were first set.
    json.setValue("b", JSONValue::makeObject({{"z", 1}, {"m", JSONValue(2.5)}, {"n", nullptr}}));
    json.setString("a", "again");
    // A null string leaves the key out altogether, so no "c" is rendered.
    json.setOptionalString("c", QString());
    json.setStringList("d", {"p", "q\"r"});
    EXPECT_EQ(json.render(), R"({"a":"again","b":{"m":2.5,"n":null,"z":1},"d":["p","q\"r"]})");
    EXPECT_EQ(ToolJSON().render(), "{}");
    EXPECT_EQ(ToolJSON::jsonText(JSONValue(1e20)), "1e+20");
    // Every escape, in a value and in a key; keys in code-unit order (an astral character's
    // surrogates before U+FFFD, capitals before small letters).
    const QString escapes = QString::fromUtf8("q\"b\\c\nd\re\tf\bg\fh\x01i/\u00FC");
    EXPECT_EQ(ToolJSON::jsonText(JSONValue::makeObject({{escapes, escapes},
                                                        {QString::fromUtf8("\uFFFD"), 1},
                                                        {QString::fromUtf8("\U0001F600"), 2},
                                                        {"a", 3},
                                                        {"Z", 4}})),
              QString::fromUtf8("{\"Z\":4,\"a\":3,\"q\\\"b\\\\c\\nd\\re\\tf\\bg\\fh\\u0001i/\u00FC\":"
                                "\"q\\\"b\\\\c\\nd\\re\\tf\\bg\\fh\\u0001i/\u00FC\","
                                "\"\U0001F600\":2,\"\uFFFD\":1}"));
    // JSON cannot write infinity or NaN. A bare infinity becomes null, while renderValue answers
    // an array holding NaN with an empty object.
    EXPECT_EQ(ToolJSON::jsonText(JSONValue(std::numeric_limits<double>::infinity())), "null");
    EXPECT_EQ(ToolJSON::renderValue(JSONValue::array({JSONValue(std::nan(""))})), "{}");
    // A "status" among the fields replaces the first argument's value but keeps its place at the
    // front.
    EXPECT_EQ(ToolJSON::status("done", {{"id", "A-1"}, {"status", "changed"}}),
              R"({"status":"changed","id":"A-1"})");
    EXPECT_EQ(ToolJSON::listing("items", {}, 0), R"({"items":[]})");
    ToolJSON one;
    one.setValue("n", 1);
    // One item listed against a count of 3 adds the "more" mark; none against 0 does not.
    EXPECT_EQ(ToolJSON::listing("items", {one}, 3), R"({"items":[{"n":1}],"more":true})");
}

// Each character a literal escapes, and characters that only look like one to a wide
// comparison (units from 0x8000 up), at every place in and around a run of eight units, as
// Qt's own writer escapes them (which leaves "/" as it is too).
TEST(ToolJSON, StringsAreEscapedWhereverTheirCharactersStand) {
    const QList<char16_t> characters{u'"', u'\\', u'\n', u'\r', u'\t', u'\b',  u'\f', 0x01,
                                     0x1F, 0x20,  u'/',  0x7F,  0xFC,  0x8000, 0xFFFD};
    for (const char16_t c : characters) {
        // With up to 20 letters and the character put at each place among them, it falls in each
        // slot of a run of eight and in the shorter tail after it. The longest text with one
        // insertion has 21 units: two full runs and five over.
        for (qsizetype length = 0; length <= 20; ++length) {
            for (qsizetype at = 0; at <= length; ++at) {
                QString text(length, u'a');
                text.insert(at, QChar(c));
                if (at % 3 == 0)
                    text.append(QChar(c)); // a second one, for runs ending on one
                // The text is wrapped in an array for Qt's writer, and taking one byte off each
                // end removes the brackets but leaves the quotes.
                const QByteArray expected =
                    QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact).sliced(1).chopped(1);
                QString written;
                appendToolJSONString(written, text);
                JSONTextBuffer buffer;
                appendJSONString(buffer, text);
                SCOPED_TRACE(QString::number(c, 16).toStdString() + " at " + std::to_string(at));
                EXPECT_EQ(written.toUtf8(), expected);
                // There are two writers, one for a QString and one for the buffer, and they must
                // agree. A change to the escaping in one has to be made in the other.
                EXPECT_EQ(buffer.take(), written);
            }
        }
    }
    JSONTextBuffer empty;
    // A null view still writes a pair of quotes, so the output stays valid JSON.
    appendJSONString(empty, QStringView());
    EXPECT_EQ(empty.take(), "\"\"");
}

TEST(ToolJSON, CutsCountUserPerceivedCharacters) {
    // Two emoji held together by a zero-width joiner: five UTF-16 units but one character to a
    // reader.
    const QString family = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"); // one character
    const QString accented = QString::fromUtf8("e\xCC\x81"); // e + combining acute
    // Eight UTF-16 units, three characters.
    EXPECT_EQ(characterCount(family + accented + "x"), 3);
    // The ellipsis counts towards the limit: four characters cut to 3 keep two and add the mark.
    // At a limit of 1 only the mark is left.
    EXPECT_EQ(truncateWithEllipsis(family + accented + "xy", 3), family + accented + QString(QChar(0x2026)));
    EXPECT_EQ(truncateWithEllipsis("abc", 1), QString(QChar(0x2026)));
    EXPECT_EQ(truncateWithEllipsis(QString(60, 'a'), 60), QString(60, 'a'));
    EXPECT_EQ(truncateWithEllipsis(QString(61, 'a'), 60), QString(59, 'a') + QChar(0x2026));
    ToolJSON json;
    // Nine letters and the family are exactly 10 characters, so nothing is cut, although they take
    // 14 units. One letter more makes 11, and the family then goes as a whole.
    json.setString("t", QString(9, 'a') + family, 10);
    EXPECT_EQ(json.render(), "{\"t\":\"" + QString(9, 'a') + family + "\"}");
    json.setString("t", QString(9, 'a') + family + "b", 10);
    EXPECT_EQ(json.render(), "{\"t\":\"" + QString(9, 'a') + QChar(0x2026) + "\"}");
    // Token cuts never split a character and add no ellipsis.
    EXPECT_EQ(truncateToTokens("abcdefgh", 2), "abcdef");
    // A token stands for three UTF-8 bytes, rounded up. Each accented letter is three bytes, so
    // two of them fill 2 tokens, and the four bytes of "abcd" need 2.
    EXPECT_EQ(truncateToTokens(accented + accented + accented, 2), accented + accented);
    EXPECT_EQ(truncateToTokens("abc", 0), "");
    EXPECT_EQ(estimatedTokens("abcd"), 2);
}

TEST(ToolJSON, FitToBudgetCutsInStagesAndKeepsTheEssentials) {
    const QString fitting = R"({"z":1,"a":2})";
    // Text within the budget comes back as it was, with "z" still before "a".
    EXPECT_EQ(ToolJSON::fitToBudget(fitting, 32), fitting);

    const QString prose(300, 'p');
    // Prose that is not JSON is wrapped in an object. The 24 letters kept are 8 tokens, 32 fewer
    // than the budget of 40.
    EXPECT_EQ(ToolJSON::fitToBudget(prose, 40),
              R"({"result":")" + QString(24, 'p') + R"(","truncated":true})");

    QList<JSONValue> big;
    for (int i = 0; i < 200; ++i)
        big.append(JSONValue(QString(200, 'w')));
    // At a budget of 32 none of the text is kept, and a fixed message takes its place.
    EXPECT_EQ(ToolJSON::fitToBudget(ToolJSON::renderValue(JSONValue(QString(300, 'w'))), 32),
              R"({"result":"Result omitted to fit. Ask for a specific record.","truncated":true})");

    const QString handle(150, 'h');
    ToolJSON object;
    object.setString("status", "ok");
    object.setString("handle", handle);
    object.setValue("rows", JSONValue(big));
    const QString stage1 = ToolJSON::fitToBudget(object.render(), 200);
    const auto pruned = ToolJSON::parseObject(stage1);
    EXPECT_EQ(pruned.value("rows").arrayValue()->size(), 1); // 5 and 3 items do not fit 200 tokens
    // The mark tells a reader of the shortened object that rows were left out.
    EXPECT_EQ(pruned.value("more").boolValue(), true);
    EXPECT_EQ(pruned.value("handle").stringValue(), handle);

    // A single row of 200 letters is already 67 tokens, so no row can fit in 60. The next stage
    // drops the list and keeps the short status and the whole handle.
    const QString essentials = ToolJSON::fitToBudget(object.render(), 60);
    const auto kept = ToolJSON::parseObject(essentials);
    EXPECT_EQ(kept.value("handle").stringValue(), handle);
    EXPECT_EQ(kept.value("status").stringValue(), "ok");
    EXPECT_EQ(kept.value("truncated").boolValue(), true);
    EXPECT_FALSE(kept.contains("rows"));
}

TEST(ToolJSON, SummaryLinesOfListsAndRecords) {
    auto list = [](int count, bool more) {
        QList<ToolJSON> objects;
        for (int i = 0; i < count; ++i) {
            ToolJSON o;
            o.setString("id", QString("A-%1").arg(i));
            o.setString("title", "T");
            o.setString("status", "Todo");
            objects.append(o);
        }
        ToolJSON json;
        json.setObjectList("issues", objects);
        if (more)
            json.setValue("more", true);
        return json.render();
    };
    const QString andMore = QChar(0x2026) + QString("and more");
    struct Case {
        int count;
        bool more;
        int lines;
        bool marked;
    };
    // At most six lines come back, the last being the marker when items are left over or the list
    // says there are more. The total is the number of items in the list, so ten items give six
    // lines and a total of 10.
    for (const Case& c : {Case{10, false, 6, true}, Case{6, true, 6, true}, Case{3, false, 3, false}}) {
        SCOPED_TRACE(c.count);
        const auto summary = ToolJSON::summaryLines(list(c.count, c.more));
        ASSERT_EQ(summary.lines.size(), c.lines);
        EXPECT_EQ(summary.total, c.count);
        EXPECT_EQ(summary.lines.first(), (ConfirmLine{"A-0", QString("T \u00B7 Todo"), std::nullopt}));
        EXPECT_EQ(summary.lines.last().value == andMore, c.marked);
    }
    // A single record gives a line for each text or list field. Only the first letter of a label
    // is a capital, so nextActions becomes "Nextactions"; the number in "points" gets no line, and
    // there is no total.
    const auto record =
        ToolJSON::summaryLines(R"({"title":"Fix","status":"Done","points":3,"nextActions":["a","b"]})");
    EXPECT_EQ(record.lines, (QList<ConfirmLine>{
                                {"Title", "Fix", {}}, {"Status", "Done", {}}, {"Nextactions", "a, b", {}}}));
    EXPECT_FALSE(record.total);
    // The name only repeats the id, so it is left out of the value.
    const auto same = ToolJSON::summaryLines(R"({"items":[{"id":"x","name":"x","status":"Open"}]})");
    EXPECT_EQ(same.lines.first(), (ConfirmLine{"x", "Open", std::nullopt}));
    // A question to the person is not a result, so it gives no summary lines and is read through
    // clarificationQuestion instead.
    const QString question = ToolResult::clarification("Which one?").json;
    EXPECT_TRUE(ToolJSON::summaryLines(question).lines.isEmpty());
    EXPECT_EQ(ToolJSON::clarificationQuestion(question), "Which one?");
    EXPECT_FALSE(ToolJSON::clarificationQuestion("not json"));
    EXPECT_FALSE(ToolJSON::summaryLines("not json").total);
}

TEST(ToolJSON, SubjectsOfCallsAndResults) {
    // This tool has a fixed subject, whatever its arguments. Otherwise the subject is a trimmed
    // argument, with "issue" ahead of "title", and a blank one counts as none.
    EXPECT_EQ(ToolJSON::stepSubject("list_my_work", R"({"query":"x"})"), "your work");
    EXPECT_EQ(ToolJSON::stepSubject("get_issue", R"({"title":"t","issue":"  ORVN-4 "})"), "ORVN-4");
    EXPECT_FALSE(ToolJSON::stepSubject("search_work", R"({"query":"   "})"));
    // Without a query, the filters are put together into a phrase.
    EXPECT_EQ(ToolJSON::stepSubject("search_work", R"({"assignee":"me","status":"started"})"),
              "my started issues");
    EXPECT_EQ(ToolJSON::stepSubject("search_work", R"({"priority":"urgent","dueWithin":"this_week"})"),
              "urgent issues due this week");
    EXPECT_EQ(ToolJSON::stepSubject("search_work", R"({"assignee":"Ana"})"), QString("Ana\u2019s issues"));
    EXPECT_EQ(ToolJSON::resultSubject(R"({"name":"n","project":"P"})"), "P");
    EXPECT_FALSE(ToolJSON::resultSubject("nope"));
}

TEST(ToolResultBuilders, QuestionsChipsAndPresentation) {
    EXPECT_EQ(ToolResult::whichQuestion("project", {}).json,
              R"({"status":"needs_clarification","question":"Which project: ?"})");
    QList<ResolvedField> six;
    for (int i = 1; i <= 6; ++i)
        six.append({QString::number(i), QString("P%1").arg(i)});
    // The question names all six options, but only the first four become chips.
    const auto which = ToolResult::whichQuestion("project", six);
    EXPECT_EQ(ToolJSON::clarificationQuestion(which.json),
              "Which project: P1 or P2 or P3 or P4 or P5 or P6?");
    ASSERT_EQ(which.chips.size(), 4);
    EXPECT_EQ(which.chips[3].send, "P4");
    EXPECT_EQ(SuggestionChip::openIssue("A-1", "i1").navigate, "/issues/i1");

    QList<ToolPresentation::Row> rows;
    for (int i = 0; i < 51; ++i)
        rows.append({QString::number(i), "t", "d", std::nullopt});
    // Cutting 51 rows to 50 sets the flag even though false was passed. Exactly 50 rows leave it
    // false, and a true that was passed in stays.
    const ToolPresentation cut(rows, false);
    EXPECT_EQ(cut.rows.size(), 50);
    EXPECT_TRUE(cut.mayHaveMore);
    rows.resize(50);
    EXPECT_FALSE(ToolPresentation(rows, false).mayHaveMore);
    EXPECT_TRUE(ToolPresentation({}, true).mayHaveMore);

    const ToolPresentation stored({{"1", "t", "d", std::nullopt}}, false);
    const QByteArray encoded = OrvaneCoding::encode(stored);
    EXPECT_FALSE(encoded.contains("path"));
    EXPECT_EQ(OrvaneCoding::decode<ToolPresentation>(encoded), stored);
    // Text with nothing but rows is refused; the rest is not filled in with defaults.
    EXPECT_ANY_THROW(OrvaneCoding::decode<ToolPresentation>(R"({"rows":[]})"));
}

TEST(IdentifierIndex, NormalisesHandlesAndForgetsOnReset) {
    IdentifierIndex index;
    index.registerHandle("ORVN-42", "i1");
    // Lookups trim the handle and ignore its case, so a later "orvn-42" replaces the entry made
    // for "ORVN-42".
    EXPECT_EQ(index.resolve("  orvn-42\n"), "i1");
    index.registerHandle("orvn-42", "i2");
    EXPECT_EQ(index.resolve("ORVN-42"), "i2");
    // The literal is split because a hex escape takes in all the hex digits that follow, and the
    // "e" is one. Upper-casing turns the sharp s into SS, hence the key STRASSE.
    index.registerHandle(QString::fromUtf8("stra\xC3\x9F"
                                           "e"),
                         "s");
    EXPECT_EQ(index.entries().value("STRASSE"), "s");
    // The start of a known handle is not a match.
    EXPECT_FALSE(index.resolve("ORVN-4"));
    index.reset();
    EXPECT_FALSE(index.resolve("ORVN-42"));
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
