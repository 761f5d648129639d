/*
 * Pins down how MCPHandleTable trades long identifiers for short handles such as issue1, and how
 * it turns them back. Rewriting JSON or prose marks ids as seen and mints handles, numbered from 1
 * for each prefix; learning from records and list items adds labels, issue keys and revisions;
 * resolving then accepts what was seen, minted or learned. A handle's number depends on all the
 * table met before, so tables are not shared between tests and the order of calls inside a test
 * decides the expected numbers. The static helpers for kinds, prefixes, labels and patterns are
 * also checked without a table.
 */
#include "agent/chat/MCPHandleTable.h"
#include "api/core/OrvaneCoding.h"

#include <QRegularExpression>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

// All four ids are written in lower case, the form in which the table hands ids back. Tests that
// need the other case call toUpper(), so a comparison with the plain constant also proves that the
// table folded the case.
const QString A = "1b4e28ba-2fa1-11d2-883f-0016d3cca427";
const QString B = "6fa459ea-ee8a-3ca4-894e-db77e160355e";
const QString C = "9c5b94b1-35ad-49bb-b118-8e8fc24abf80";
const QString D = "0d1f6b5e-8c53-4c9e-9d7c-2a5f3b1e7c44";

JSONValue json(const QString& text) {
    return OrvaneCoding::decode<JSONValue>(text.toUtf8());
}

TEST(MCPHandleTable, OneHandlePerIdentifierWhateverItsCase) {
    MCPHandleTable table;
    EXPECT_EQ(table.handle(A.toUpper(), "issue"), "issue1");
    // A was first handed over in upper case with kind "issue". Asking again in lower case with
    // another kind finds the same entry, so no project1 comes into being and the next issue is
    // numbered 2, not 3.
    EXPECT_EQ(table.handle(A, "project"), "issue1"); // the first kind holds
    EXPECT_EQ(table.handle(B, "issue"), "issue2");
    EXPECT_EQ(table.resolve(A.toUpper()), A);
    EXPECT_EQ(table.resolve(A), A);
    EXPECT_EQ(table.idForHandle("ISSUE2"), B);
    EXPECT_EQ(table.existingHandle(C), std::nullopt);
    EXPECT_EQ(table.existingHandle(C), std::nullopt); // asking mints nothing
    EXPECT_EQ(table.handle(C, "issue"), "issue3");
    // An identifier that is no UUID gets a handle too, and is never taken as seen.
    EXPECT_EQ(table.handle("Local-Key", "note"), "note1");
    // The id went in as "Local-Key" and comes back in lower case: ids that are not UUIDs are
    // folded too.
    EXPECT_EQ(table.idForHandle("NOTE1"), "local-key");
    EXPECT_FALSE(table.hasSeen("local-key"));
}

TEST(MCPHandleTable, ResolvesOnlyWhatAResultShowed) {
    MCPHandleTable table;
    // A model can write a UUID that looks right but was in no result. The table refuses it until
    // some result has shown it, so the form alone proves nothing.
    EXPECT_EQ(table.resolve(A), std::nullopt); // well-formed, but invented
    EXPECT_EQ(table.resolve("issue1"), std::nullopt);
    EXPECT_EQ(table.resolve("ORVN-12"), std::nullopt);

    // Being seen and having a handle are separate states. An id inside a link is noted as seen, so
    // it resolves when quoted back, but it gets no handle and uses up no number.
    table.noteSeenIds(json(QString(R"({"links":["https://orvane.example/issues/%1"]})").arg(A)));
    EXPECT_EQ(table.resolve(A), A); // seen inside a link
    EXPECT_EQ(table.existingHandle(A), std::nullopt);

    // Two calls share the work: rewriteJSON marks B as seen and mints issue1 for it, and
    // learnRecords ties the key ORVN-12 to it. Without the second call the ORVN-12 cases below
    // would find nothing.
    table.rewriteJSON(json(QString(R"({"issues":[{"id":"%1","identifier":"ORVN-12"}]})").arg(B)));
    table.learnRecords(json(QString(R"({"issues":[{"id":"%1","identifier":"ORVN-12"}]})").arg(B)));
    const struct {
        QString reference;
        std::optional<QString> id;
    } cases[] = {
        {"ISSUE1", B},
        {"  issue1 \n", B},
        {"orvn-12", B},
        {"ORVN-12", B},
        {"issue2", {}},
        {"ORVN-13", {}},
        {C, {}},
        {B.toUpper(), B},
        {"", {}},
        {"member1", {}},
        // A handle's number names it only as written when minted.
        {"issue01", {}},
        {"issue0", {}},
        {"issue", {}},
        {"1", {}},
        {"issue99999999999999999999", {}},
    };
    // References are trimmed and compared without regard to case. A number must be the exact text
    // that was minted: "issue01" is not issue1, and the run of twenty nines, too large for 64
    // bits, must end in no match rather than wrap round to a valid number.
    for (const auto& c : cases)
        EXPECT_EQ(table.resolve(c.reference), c.id) << c.reference.toStdString();
}

// Handles are minted in two passes over the JSON, first for the ids of records and then for ids
// that merely refer to something. Within a pass the keys are taken in sorted order, so the numbers
// do not depend on how the text was laid out.
TEST(MCPHandleTable, RecordsAreNumberedByTheirSortedPlaces) {
    const JSONValue result = json(QString(R"({"issues":[{"id":"%1","title":"First","assigneeId":"%4"},
        {"id":"%2","title":"Second"}],"assignee":{"id":"%3","name":"Dana"},"projectIds":["%4"]})")
                                      .arg(A, B, C, D));
    MCPHandleTable table;
    const JSONValue rewritten = table.rewriteJSON(result);
    // C becomes member1 although D stands earlier in the text: C is the id of the assignee record,
    // while D is only referred to and waits for the second pass. There D is met under issues
    // before projectIds, so it is member2 in both places and not project1.
    EXPECT_EQ(rewritten, json(R"({"issues":[{"id":"issue1","title":"First","assigneeId":"member2"},
        {"id":"issue2","title":"Second"}],"assignee":{"id":"member1","name":"Dana"},"projectIds":["member2"]})"));
    // The second pass gives D the kind of where it is first met: under assigneeId.
    EXPECT_EQ(table.idForHandle("member2"), D);

    // Rewriting the same result again must give the same text and leave the counters alone. A and
    // B hold issue1 and issue2, so a fresh id asked for next gets issue3.
    EXPECT_EQ(table.rewriteJSON(result), rewritten);
    EXPECT_EQ(table.handle("99999999-9999-4999-8999-999999999999", "issue"), "issue3"); // nothing more minted
    // Labels come from learning, not from rewriting.
    EXPECT_EQ(table.label(A), std::nullopt);
}

TEST(MCPHandleTable, KindOfARecordFromWhereItStands) {
    const QString items = QString(R"({"items":[{"id":"%1","entityType":"deal"}]})").arg(A);
    const QString results = QString(R"({"results":[{"id":"%1","type":"project"}]})").arg(B);
    {
        // Neither "items" nor "results" says what its records are, so the kind is read from the
        // record itself, from entityType in one case and type in the other.
        MCPHandleTable table;
        EXPECT_EQ(table.rewriteJSON(json(items)), json(R"({"items":[{"id":"deal1","entityType":"deal"}]})"));
        EXPECT_EQ(table.rewriteJSON(json(results)),
                  json(R"({"results":[{"id":"project1","type":"project"}]})"));
    }
    {
        // A new table is needed here: in the one above B already holds project1, and the first
        // kind given to an id stays, so the default kind would have no effect.
        MCPHandleTable table;
        // With a default kind given, the record's own "type" loses: B becomes contact1 although it
        // says "project".
        EXPECT_EQ(table.rewriteJSON(json(results), QString("contact")),
                  json(R"({"results":[{"id":"contact1","type":"project"}]})"));
        // A bare list at the top takes the default kind; without one, "item".
        EXPECT_EQ(table.rewriteJSON(json(QString(R"([{"id":"%1"}])").arg(C))), json(R"([{"id":"item1"}])"));
        // An entity names its type even beside a default kind.
        EXPECT_EQ(table.rewriteJSON(json(QString(R"({"entity":{"id":"%1","type":"invoice"}})").arg(D)),
                                    QString("contact")),
                  json(R"({"entity":{"id":"invoice1","type":"invoice"}})"));
    }
}

// A key is reduced to a kind by cutting endings and mapping known words: projectId gives
// "project", companies gives "company", boxes gives "box", and people such as assigneeIds or
// createdBy give "member". A key with nothing in front of the ending is just lower-cased or kept,
// as "Id" gives "id" and "ids" stays "ids".
TEST(MCPHandleTable, KindsOfKeysAndValues) {
    const struct {
        QString key;
        QString kind;
    } cases[] = {
        {"projectId", "project"}, {"assigneeIds", "member"}, {"createdBy", "member"},
        {"workId", "issue"},      {"companies", "company"},  {"ids", "ids"},
        {"parentIssue", "issue"}, {"addresses", "address"},  {"statuses", "status"},
        {"boxes", "box"},         {"entityId", "entity"},    {"Id", "id"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MCPHandleTable::kindForValue(c.key, JSONValue(), {}, {}), c.kind) << c.key.toStdString();

    // For entityId the neighbouring entityType in the same object names the kind, but only when it
    // is written like a kind. "crm_activity" is taken as it is; "Company", with its capital, is
    // passed over and the key's own "entity" is used.
    EXPECT_EQ(
        MCPHandleTable::kindForValue(QString("entityId"), json(R"({"entityType":"crm_activity"})"), {}, {}),
        "crm_activity");
    EXPECT_EQ(MCPHandleTable::kindForValue(QString("entityId"), json(R"({"entityType":"Company"})"), {}, {}),
              "entity");
    // When the key is a plain "id" both fallback kinds could apply, and the last argument wins
    // over the third. With no key at all the third is used, and with neither the result is "item".
    EXPECT_EQ(MCPHandleTable::kindForValue(QString("id"), JSONValue(), QString("deal"), QString("note")),
              "note");
    EXPECT_EQ(MCPHandleTable::kindForValue({}, JSONValue(), QString("deal"), {}), "deal");
    EXPECT_EQ(MCPHandleTable::kindForValue(QString("results"), JSONValue(), {}, {}), "item");
}

// A prefix holds letters only, in lower case, from any script. Digits are dropped so that the
// number at the end of a handle can be read in one way: a prefix "issue2" with number 1 would look
// like issue 21. A kind with no letters left falls back to "item".
TEST(MCPHandleTable, HandlePrefixes) {
    const struct {
        QString kind;
        QString prefix;
    } cases[] = {
        {"crm_activity", "crmactivity"},
        {"123", "item"},
        {"", "item"},
        {"Deal", "deal"},
        {"ärende", "ärende"},
        {"issue2", "issue"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MCPHandleTable::handlePrefix(c.kind), c.prefix);

    MCPHandleTable table;
    // The shortened prefix does the counting: both ids of kind crm_activity draw from the
    // crmactivity numbers, while "42" has no letters and starts the item numbers at 1.
    EXPECT_EQ(table.handle(A, "crm_activity"), "crmactivity1");
    EXPECT_EQ(table.handle(B, "crm_activity"), "crmactivity2");
    EXPECT_EQ(table.handle(C, "42"), "item1");
}

// The limit counts characters as a reader sees them, not UTF-16 units. Eighty thumbs are 320 units
// and stay whole; with 81 the label becomes 79 thumbs and an ellipsis, which is 80 again, and no
// thumb loses its skin tone. Space at the ends is trimmed first, and a label with nothing else
// counts as none.
TEST(MCPHandleTable, LabelsAreCutToEightyCharacters) {
    const QString thumbs = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"); // one character, four units
    const QString accented = QString::fromUtf8("e\xCC\x81");                      // e and a combining acute
    const struct {
        QString label;
        std::optional<QString> kept;
    } cases[] = {
        {QString(80, 'a'), QString(80, 'a')},
        {QString(81, 'a'), QString(79, 'a') + QChar(0x2026)},
        {thumbs.repeated(80), thumbs.repeated(80)},
        {thumbs.repeated(81), thumbs.repeated(79) + QChar(0x2026)},
        {accented.repeated(81), accented.repeated(79) + QChar(0x2026)},
        {"  \n Roof repair\t\n", "Roof repair"},
        {" \n\t", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MCPHandleTable::cleanLabel(c.label), c.kept) << c.label.toStdString();
}

TEST(MCPHandleTable, LearnsLabelsKeysRevisionsAndMemoryVersions) {
    MCPHandleTable table;
    // These two labels are set beforehand so the records below can show the difference between a
    // title, which replaces a known label, and an e-mail address, which does not.
    table.handle(A, "issue", QString("Old title"));
    table.handle(B, "member", QString("Pat"));
    // One result covers several shapes at once. C and D arrive in upper case, yet what is learned
    // must be found under their lower-case form. "revision" is read before "version", and
    // "version" counts when "revision" is absent, as for B. The two memory objects are keyed by
    // their target, a company by its id and the workspace by its name alone.
    table.learnRecords(json(QString(R"({"issues":[{"id":"%1","title":"  New title ","identifier":"orvn-7",
        "revision":4},{"id":"%2","email":"pat@example.com","version":2},
        {"id":"%3","name":"Lee","email":"lee@example.com","revision":"5","version":9}],
        "memory":{"target":{"kind":"company","companyId":"%4","companyName":"Acme"},"version":12},
        "workspaceMemory":{"target":{"kind":"workspace"},"version":3}})")
                                .arg(A, B, C.toUpper(), D.toUpper())));
    EXPECT_EQ(table.label(A), "New title");
    EXPECT_EQ(table.identifier(A), "orvn-7");
    EXPECT_EQ(table.idForIdentifier("ORVN-7"), A);
    EXPECT_EQ(table.revision(A), 4);
    EXPECT_EQ(table.label(B), "Pat"); // the e-mail only stands in for a missing label
    EXPECT_EQ(table.revision(B), 2);
    EXPECT_EQ(table.label(C), "Lee");
    EXPECT_EQ(table.revision(C), std::nullopt); // a revision that is not a number does not fall back
    EXPECT_EQ(table.memoryVersion("company:" + D), 12);
    EXPECT_EQ(table.label(D), "Acme");
    EXPECT_EQ(table.memoryVersion("workspace"), 3);
    // The short name prefers the issue key over the label, so A is "orvn-7" and not "New title". C
    // has no key and falls back to "Lee".
    EXPECT_EQ(table.shortName(A), "orvn-7");
    EXPECT_EQ(table.shortName(C), "Lee");

    table.learnRecords(json(QString(R"([{"id":"%1","email":"new@example.com"}])").arg(D)));
    EXPECT_EQ(table.label(D), "Acme");
    // A title that is present but is not text ends the search for a name: 7 gives no label, "Not
    // used" is not tried in its place, and the e-mail does not replace the known "Lee".
    table.learnRecords(
        json(QString(R"([{"id":"%1","title":7,"name":"Not used","email":"x@example.com"}])").arg(C)));
    EXPECT_EQ(table.label(C), "Lee");

    // A revision is stored under the lower-case id, so forgetting it by the upper-case form must
    // hit the same entry.
    table.forgetRevision(A.toUpper());
    table.forgetMemoryVersion("workspace");
    EXPECT_EQ(table.revision(A), std::nullopt);
    EXPECT_EQ(table.memoryVersion("workspace"), std::nullopt);
    // Text that does not have the form of an issue key is ignored, and the key already known stays
    // in place.
    table.recordIdentifier("not a key", A);
    EXPECT_EQ(table.identifier(A), "orvn-7");
}

TEST(MCPHandleTable, ProseKeepsIdentifiersInsideLinks) {
    MCPHandleTable table;
    // The same id stands in every position that matters: free, in backquotes, in a link, and right
    // after each of the marks ?, &, #, / and =. Swapping it after one of those marks could break
    // an address or a query, so only the first two places are rewritten.
    const QString text = QString("Moved %1 to `%1`.\nSee https://orvane.example/issues/%1 and ?%1, &%1, #%1, "
                                 "a/%1 and b=%1.\n%2")
                             .arg(A, B);
    const QString rewritten = table.rewriteProse(text, QString("issue"));
    EXPECT_EQ(rewritten, QString("Moved issue1 to `issue1`.\nSee https://orvane.example/issues/%1 and ?%1, "
                                 "&%1, #%1, a/%1 and b=%1.\nissue2")
                             .arg(A));
    EXPECT_TRUE(table.hasSeen(A));

    // An id at the very start of the text has no character before it to look at, which is the edge
    // case here. Without a kind it becomes an "item".
    const QString atStart = table.rewriteProse(C + " opened", {});
    EXPECT_EQ(atStart, "item1 opened");
}

TEST(MCPHandleTable, ProseListItemsAndQuotedPairs) {
    MCPHandleTable table;
    const QString text =
        QString::fromUtf8("- [deal] **Kitchen floor** \xE2\x80\x94 ORVN-4\n  - id: `%1`\n"
                          "- [crm_activity] **Call back** \xE2\x80\x94 tomorrow\n\t- id: `%2`\n"
                          "- `ab-77` **Fix the door**  (open)\n  - id: `%3`\n"
                          "{\"assigneeId\": \"%4\"}")
            .arg(A, B, C, D);
    // Before rewriting, the prose is read for what it teaches. A list item gives the id on the
    // line below its title a kind, a label and perhaps an issue key, so A becomes deal1 and not
    // item1.
    const QString rewritten = table.rewriteProse(text);
    EXPECT_EQ(table.label(A), "Kitchen floor");
    EXPECT_EQ(table.identifier(A), "ORVN-4");
    EXPECT_EQ(table.label(B), "Call back");
    EXPECT_EQ(table.identifier(B), std::nullopt); // "tomorrow" is not an issue key
    EXPECT_EQ(table.identifier(C), "ab-77");
    EXPECT_EQ(table.resolve("AB-77"), C);
    EXPECT_EQ(table.existingHandle(A), "deal1");
    EXPECT_EQ(table.existingHandle(B), "crmactivity1");
    // An item opened by an issue key instead of a kind in brackets is taken to be an issue when
    // the caller gives no kind.
    EXPECT_EQ(table.existingHandle(C), "issue1");
    EXPECT_EQ(table.existingHandle(D), "member1"); // quoted pairs are minted first
    EXPECT_TRUE(rewritten.endsWith("{\"assigneeId\": \"member1\"}"));
    EXPECT_TRUE(rewritten.contains("- id: `deal1`"));
}

// The text with {A}…{D}, {AU} (A upper-cased) and {LONE} (a lone surrogate) put in.
QString withIds(const char* utf8) {
    // A lone surrogate has no valid UTF-8 form, so it cannot be written in the source literal; it
    // is put in as a QChar after decoding.
    return QString::fromUtf8(utf8)
        .replace("{LONE}", QChar(0xD800))
        .replace("{AU}", A.toUpper())
        .replace("{A}", A)
        .replace("{B}", B)
        .replace("{C}", C)
        .replace("{D}", D);
}

// What the table knows of A…D after a rewrite: seen, handle, label, issue key.
QString knowledge(const MCPHandleTable& table) {
    QStringList lines;
    for (const auto& [name, id] : {std::pair{"A", A}, {"B", B}, {"C", C}, {"D", D}}) {
        const QString line =
            QString("%1 %2 %3 %4")
                .arg(table.hasSeen(id) ? "seen" : "-", table.existingHandle(id).value_or("-"),
                     table.label(id).value_or("-"), table.identifier(id).value_or("-"));
        // An id the table has not touched is left out, so an empty string in a case below means
        // that nothing at all was learned. An id kept inside a link still shows as "seen - - -".
        if (line != "- - - -")
            lines.append(QString(name) + ": " + line);
    }
    return lines.join("; ");
}

// Each row is run on a new table, so numbers start at 1, and both the text and the resulting
// knowledge are compared. Rewriting alone could look right while a label or a seen mark went
// wrong.
TEST(MCPHandleTable, ProseRewritingCases) {
    const struct {
        const char* text;
        // The fallback kind of the call. A kind in brackets outranks it, so "[x]" gives x1 even
        // when "issue" is passed, but the "issue" implied by a key item gives way to it, so the
        // item for ab-77 becomes task1.
        std::optional<QString> kind;
        // Numbers follow the order of minting, not of the text. In the row that opens with a free
        // {D}, the quoted "id" pair mints A first as issue1, so D, though it leads the line, reads
        // issue2.
        const char* rewritten;
        // A title ends where the rest of the line fits the item, so "**a** b**" gives the label
        // "a** b". A carriage return, a blank line or a dash without spaces breaks an item, and
        // its id then learns nothing. When one id is listed both as [deal] and under `AB-1`, the
        // key item wins and it is issue1.
        const char* known;
    } cases[] = {
        {"", {}, "", ""},
        {"Nothing to see: ünïcødé, 日本語, 12345678-1234-1234-1234-1234-1234-123456789abc.",
         {},
         "Nothing to see: ünïcødé, 日本語, 12345678-1234-1234-1234-1234-1234-123456789abc.",
         ""},
        // Case, and UUIDs touching hexadecimal digits, hyphens and one another.
        {"{A} {AU} f{B}f -{C}- {A}{D}", QString("issue"), "issue1 issue1 fissue2f -issue3- issue1issue4",
         "A: seen issue1 - -; B: seen issue2 - -; C: seen issue3 - -; D: seen issue4 - -"},
        {"0{A}-{B}0123 {C}{C} x{A}.",
         {},
         "0item1-item20123 item3item3 xitem1.",
         "A: seen item1 - -; B: seen item2 - -; C: seen item3 - -"},
        {"1b4e28ba-2fa1-11d2-883f-0016d3cca42 {D}",
         {},
         "1b4e28ba-2fa1-11d2-883f-0016d3cca42 item1",
         "D: seen item1 - -"},
        // Links keep their ids; so do ids after "/", "=", "#", "?" and "&".
        {"see https://orvane.example/a/{A}?b={B} then {A}, 1http://x/y{C} and 9://y/x{D}", QString("issue"),
         "see https://orvane.example/a/{A}?b={B} then issue1, 1http://x/y{C} and 9://y/xissue2",
         "A: seen issue1 - -; B: seen - - -; C: seen - - -; D: seen issue2 - -"},
        {"<https://a.example/{A}> `ftp://b/{B}` [x](http://c/{C}){D} mailto:{A} https:// {B}",
         {},
         "<https://a.example/{A}> `ftp://b/{B}` [x](http://c/{C})item1 mailto:item2 https:// item3",
         "A: seen item2 - -; B: seen item3 - -; C: seen - - -; D: seen item1 - -"},
        {"https://a/b\u00a0{A} https://a/b\u3000{B} https://a/b\u200b{C} https://a/\u00fc{D}",
         {},
         "https://a/b\u00a0item1 https://a/b\u3000item2 https://a/b\u200b{C} https://a/ü{D}",
         "A: seen item1 - -; B: seen item2 - -; C: seen - - -; D: seen - - -"},
        {"https://a/b\u0085{A} https://a/b\u180e{B} https://a/b\u2029{C} x-y.z+w://q\"{D}",
         {},
         "https://a/b\u0085item1 https://a/b\u180eitem2 https://a/b\u2029item3 x-y.z+w://q\"item4",
         "A: seen item1 - -; B: seen item2 - -; C: seen item3 - -; D: seen item4 - -"},
        {"https://{A} ?{B} &{C} #{D} ={A} /{B}",
         {},
         "https://{A} ?{B} &{C} #{D} ={A} /{B}",
         "A: seen - - -; B: seen - - -; C: seen - - -; D: seen - - -"},
        // Quoted pairs, minted before the free ids, the kind from the key.
        {"{D} {\"id\": \"{A}\", \"assigneeId\":\"{B}\", \"projectIds\" : \"{C}\", \"items\":\"{D}\"}",
         QString("issue"),
         "issue2 {\"id\": \"issue1\", \"assigneeId\":\"member1\", \"projectIds\" : \"project1\", "
         "\"items\":\"issue2\"}",
         "A: seen issue1 - -; B: seen member1 - -; C: seen project1 - -; D: seen issue2 - -"},
        {"\"клиентId\": \"{A}\" \"naïve_2\":\"{B}\" \"a-b\": \"{C}\" \"\": \"{D}\"",
         {},
         "\"клиентId\": \"клиент1\" \"naïve_2\":\"naïve1\" \"a-b\": \"item1\" \"\": \"item2\"",
         "A: seen клиент1 - -; B: seen naïve1 - -; C: seen item1 - -; D: seen item2 - -"},
        {"\"ownerId\"\u00a0:\u3000\"{A}\" \"leadId\" :\n \"{B}\" \"e\u0301Id\": \"{C}\" "
         "\"\U0001d400Id\":\"{D}\"",
         {},
         "\"ownerId\"\u00a0:\u3000\"member1\" \"leadId\" :\n \"member2\" \"e\u0301Id\": \"item1\" "
         "\"𝐀Id\":\"𝐀1\"",
         "A: seen member1 - -; B: seen member2 - -; C: seen item1 - -; D: seen 𝐀1 - -"},
        {"\"a\": \"{A}\"b\": \"{B}\" \"c\":\"{C}x\" \"123\":\"{AU}\" \"entityId\": \"{D}\"",
         {},
         "\"a\": \"a1\"b\": \"item1\" \"c\":\"item2x\" \"123\":\"a1\" \"entityId\": \"entity1\"",
         "A: seen a1 - -; B: seen item1 - -; C: seen item2 - -; D: seen entity1 - -"},
        // List items name kinds, labels and issue keys.
        {"- [deal] **Kitchen floor** — ORVN-4 \t\n  - id: `{A}`\n- [crm_activity] **Call back** — "
         "tomorrow\n\t- "
         "id: `{B}`\n- [x] **a** b**\n - id: `{C}`\n- [Deal] **D**\n  - id: `{D}`",
         {},
         "- [deal] **Kitchen floor** — ORVN-4 \t\n  - id: `deal1`\n- [crm_activity] **Call back** — "
         "tomorrow\n\t- id: `crmactivity1`\n- [x] **a** b**\n - id: `x1`\n- [Deal] **D**\n  - id: `item1`",
         "A: seen deal1 Kitchen floor ORVN-4; B: seen crmactivity1 Call back -; C: seen x1 a** b -; D: seen "
         "item1 - -"},
        {"- [x] *****\n- id: `{A}`\n- [x] **T**\r\n  - id: `{B}`\n- [x] **T**—ORVN-1\n  - id: `{C}`\n- [x] "
         "**T**\n\n  - id: `{D}`",
         QString("issue"),
         "- [x] *****\n- id: `x1`\n- [x] **T**\r\n  - id: `issue1`\n- [x] **T**—ORVN-1\n  - id: `issue2`\n- "
         "[x] **T**\n\n  - id: `issue3`",
         "A: seen x1 * -; B: seen issue1 - -; C: seen issue2 - -; D: seen issue3 - -"},
        {"- `ab-77` **Fix the door**  (open)\n  - id: `{A}`\n- `ORVN-١٢` **Arabic**\n - id: `{B}`\n- "
         "`A-𝟎𝟎` **Wide** x\n - id: `{C}`\n- `1A-2` **No**\n - id: `{D}`",
         QString("task"),
         "- `ab-77` **Fix the door**  (open)\n  - id: `task1`\n- `ORVN-١٢` **Arabic**\n - id: `task2`\n- "
         "`A-𝟎𝟎` **Wide** x\n - id: `task3`\n- `1A-2` **No**\n - id: `task4`",
         "A: seen task1 Fix the door ab-77; B: seen task2 Arabic ORVN-١٢; C: seen task3 Wide A-𝟎𝟎; D: seen "
         "task4 - -"},
        {"- `A-12345678` **Long**\n - id: `{A}`\n- `ABCDEFGHIJK-1` **Long**\n - id: `{B}`\n- [deal] "
         "**Both**\n "
         "- id: `{C}`\n- `AB-1` **Both** — x\n - id: `{C}`\n- [deal] - [lead] **Inner**\n - id: `{D}`",
         {},
         "- `A-12345678` **Long**\n - id: `item1`\n- `ABCDEFGHIJK-1` **Long**\n - id: `item2`\n- [deal] "
         "**Both**\n - id: `issue1`\n- `AB-1` **Both** — x\n - id: `issue1`\n- [deal] - [lead] **Inner**\n - "
         "id: `lead1`",
         "A: seen item1 - -; B: seen item2 - -; C: seen issue1 Both AB-1; D: seen lead1 Inner -"},
        // A lone surrogate stops nothing.
        {"\"ownerId\": \"{A}\" https://a/x{B} {LONE}\n- [deal] **Roof**\n - id: `{C}`",
         {},
         "\"ownerId\": \"member1\" https://a/x{B} {LONE}\n- [deal] **Roof**\n - id: `deal1`",
         "A: seen member1 - -; B: seen - - -; C: seen deal1 Roof -"},
    };
    for (const auto& c : cases) {
        MCPHandleTable table;
        const QString text = withIds(c.text);
        const QString rewritten = table.rewriteProse(text, c.kind);
        EXPECT_EQ(rewritten, withIds(c.rewritten)) << c.text;
        EXPECT_EQ(knowledge(table), withIds(c.known)) << c.text;
    }
}

// Texts pieced together from the parts of list items, many items opened on one line and left
// unclosed, titles closed only at the line's end: what the table learns from each equals what
// the two list-item patterns match in it.
TEST(MCPHandleTable, ListItemsAsThePatternsMatchThem) {
    const QString uuid = "[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}";
    // Groups: 1 the kind, 2 the title, 3 the optional text after the dash, 4 the id. The title is
    // lazy, so it stops at the first closing stars after which the rest of the item still fits,
    // and "[^\n]" keeps it on one line.
    const QRegularExpression kindItem(
        QString::fromUtf8(
            "- \\[([a-z_]+)\\] \\*\\*([^\\n]+?)\\*\\*(?: \xE2\x80\x94 ([^\\n]*))?\\n[ \\t]*- id: `(") +
            uuid + ")`",
        QRegularExpression::UseUnicodePropertiesOption);
    // Groups: 1 the issue key, 2 the title, 3 the id. Unlike the kind item, any text may follow
    // the title on its line. The Unicode option lets \d match digits of other scripts.
    const QRegularExpression keyItem(
        "- `([A-Za-z][A-Za-z0-9]{0,9}-\\d{1,7})` \\*\\*([^\\n]+?)\\*\\*[^\\n]*\\n[ \\t]*- id: `(" + uuid +
            ")`",
        QRegularExpression::UseUnicodePropertiesOption);
    // Openers, closers and stray marks are mixed so that most joins are nearly right. The ids stay
    // as placeholders until the text is complete, and "{D}`" supplies an id with its closing mark
    // but no opening.
    const QStringList parts{"- [deal] **",
                            "- [x] **",
                            "- `AB-12` **",
                            "- `K-1` **",
                            "Title",
                            "**",
                            QString::fromUtf8(" \xE2\x80\x94 "),
                            "ORVN-4",
                            "\n",
                            "  - id: `{A}`",
                            "- id: `{B}`",
                            "\t- id: `{C}`",
                            " ",
                            "*",
                            "`",
                            "[",
                            "- ",
                            "{D}`"};
    int kindMatches = 0;
    int keyMatches = 0;
    // The seed is fixed, so all runs build the same texts and a failure can be repeated.
    quint32 seed = 7;
    // Gives a number from 0 up to but not including bound, which must not be 0. The unsigned
    // arithmetic wraps by design, and the low eight bits are shifted out because in such a
    // generator they repeat after short periods; the lowest merely alternates.
    const auto next = [&seed](quint32 bound) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    for (int round = 0; round < 1500; ++round) {
        QString text;
        // Between 10 and 69 pieces, enough for several items to open on one line before any of
        // them is closed.
        const quint32 count = 10 + next(60);
        for (quint32 i = 0; i < count; ++i)
            text += parts[next(quint32(parts.size()))];
        text = withIds(text.toUtf8().constData());

        QHash<QString, QString> labels;
        QHash<QString, QString> keys;
        QHash<QString, QString> kinds;
        // A later item for the same id replaces the label, and a blank title takes the earlier one
        // away. Counting units is enough for the limit here because the pieces hold no character
        // of more than one unit.
        const auto learn = [&](const QString& id, const QString& title) {
            const QString trimmed = title.trimmed();
            if (trimmed.isEmpty())
                labels.remove(id);
            else
                labels.insert(id, trimmed.size() <= 80 ? trimmed : trimmed.left(79) + QChar(0x2026));
        };
        for (auto it = kindItem.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            ++kindMatches;
            const QString id = m.captured(4).toLower();
            kinds.insert(id, m.captured(1));
            learn(id, m.captured(2));
            if (m.hasCaptured(3)) {
                QString after = m.captured(3);
                // Only spaces and tabs are removed, and what is left must be an issue key as a
                // whole. Other text after the dash leaves a key learned earlier untouched.
                while (!after.isEmpty() && (after.front() == ' ' || after.front() == '\t'))
                    after.remove(0, 1);
                while (!after.isEmpty() && (after.back() == ' ' || after.back() == '\t'))
                    after.chop(1);
                if (MCPHandleTable::isIssueKey(after))
                    keys.insert(id, after);
            }
        }
        // Key items are gone through after all kind items, so for an id listed both ways the kind
        // "issue" and this title stand, wherever the two items were in the text.
        for (auto it = keyItem.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            ++keyMatches;
            const QString id = m.captured(3).toLower();
            kinds.insert(id, "issue");
            learn(id, m.captured(2));
            keys.insert(id, m.captured(1));
        }

        MCPHandleTable table;
        // Learning comes first and the handles later, in the loop below. They are numbered in the
        // order A to D and not in the order of the text, so absorbing must record a kind without
        // using up a number.
        table.absorbProse(text);
        QHash<QString, int> minted;
        for (const QString& id : {A, B, C, D}) {
            EXPECT_EQ(table.label(id), labels.contains(id) ? std::optional(labels.value(id)) : std::nullopt)
                << text.toStdString();
            EXPECT_EQ(table.identifier(id), keys.contains(id) ? std::optional(keys.value(id)) : std::nullopt)
                << text.toStdString();
            // The kind a listed id was given names its handle.
            const QString prefix = MCPHandleTable::handlePrefix(kinds.value(id, "item"));
            // With a single id as the text, the rewritten result is its handle. The count is kept
            // for each prefix: if A and C were both listed as deals, they become deal1 and deal2,
            // and an id that was not listed becomes an item.
            EXPECT_EQ(table.rewriteProse(id), prefix + QString::number(++minted[prefix]))
                << text.toStdString();
        }
    }
    // The pieces make items of both kinds often enough to test.
    EXPECT_GT(kindMatches, 40);
    // Without a floor on both counts the loop could pass by comparing empty results with empty
    // results.
    EXPECT_GT(keyMatches, 40);
}

// Many ids alike but for a digit, each repeated in the other case and as a quoted pair; then
// the same text again, upper-case first, on the same table.
TEST(MCPHandleTable, ProseWithManyRepeatedIdsAcrossResults) {
    constexpr int kIds = 300;
    QStringList ids;
    QString text;
    QString expected;
    for (int i = 0; i < kIds; ++i) {
        // Zeros but for one digit: any two ids differ in one or two places.
        QString digits(32, QChar('0'));
        // The place is i % 32 and the digit 1 + i / 32, so no pair repeats. For i = 33 that is
        // digit 2 in place 1, "02000000-…"; the largest, i = 299, puts "a" in place 11. Ids this
        // alike catch a lookup that compares or hashes only part of them.
        digits[i % 32] = QString::number(1 + i / 32, 16).at(0);
        const QString id = digits.left(8) + '-' + digits.mid(8, 4) + '-' + digits.mid(12, 4) + '-' +
                           digits.mid(16, 4) + '-' + digits.mid(20);
        ids.append(id);
        // The first arg fills both places of %1, and the second call then fills the three id
        // places at once. Each id thus appears in a list item, free in the text and as a quoted
        // pair.
        text += QString("- `K-%1` **T%1**\n  - id: `%2`\n  by %3 {\"id\": \"%4\"}\n")
                    .arg(i)
                    .arg(id, id.toUpper(), id);
        expected += QString("- `K-%1` **T%1**\n  - id: `issue%2`\n  by issue%2 {\"id\": \"issue%2\"}\n")
                        .arg(i)
                        .arg(i + 1);
    }
    MCPHandleTable table;
    EXPECT_EQ(table.rewriteProse(text, QString("issue")), expected);
    const QString upperFirst =
        QString(text).replace("`" + ids.first() + "`", "`" + ids.first().toUpper() + "`");
    // The fallback kind is now "task", yet the expected text is the same: ids that already have a
    // handle keep it.
    EXPECT_EQ(table.rewriteProse(upperFirst, QString("task")), expected);
    for (int i = 0; i < kIds; i += 37) {
        EXPECT_EQ(table.resolve(QString("issue%1").arg(i + 1)), ids[i]);
        EXPECT_EQ(table.resolve(QString("K-%1").arg(i)), ids[i]);
        EXPECT_EQ(table.label(ids[i].toUpper()), QString("T%1").arg(i));
    }
    // Each id was met six times over the two passes but must have used one number, so the next
    // handle is issue301.
    EXPECT_EQ(table.handle(QString("ffffffff-0000-4000-8000-000000000000"), "issue"),
              QString("issue%1").arg(kIds + 1));
}

TEST(MCPHandleTable, DisplayNames) {
    MCPHandleTable table;
    table.handle(A, "issue", QString("Roof"));
    table.recordIdentifier("ORVN-9", A);
    table.handle(B, "member", QString("Dana"));
    table.handle(C, "project");
    // The name in brackets after a label is the issue key if there is one, otherwise the handle,
    // as for B. Without a label the handle stands alone, and text that is no known id is returned
    // unchanged.
    EXPECT_EQ(table.displayName(A.toUpper()), "Roof (ORVN-9)");
    EXPECT_EQ(table.displayName(B), "Dana (member1)");
    EXPECT_EQ(table.displayName(C), "project1");
    EXPECT_EQ(table.displayName("Something else"), "Something else");
}

TEST(MCPHandleTable, KnownIdsAndHandlesBothWays) {
    MCPHandleTable table;
    table.handle(A, "issue");
    // This direction works from known ids only: B was not seen by the table, so it stays as
    // written and gets no handle, which the next check confirms.
    EXPECT_EQ(table.replaceKnownIds(QString("Refused %1 and %2").arg(A.toUpper(), B)),
              QString("Refused issue1 and %1").arg(B));
    EXPECT_EQ(table.existingHandle(B), std::nullopt);
    // A string is turned back only when the whole of it is a known handle, in any case. "issue9"
    // was not minted and "issue1 x" is longer than a handle, so both pass through.
    EXPECT_EQ(
        table.idsForHandles(json(R"({"issueId":"ISSUE1","ids":["issue1","issue9"],"title":"issue1 x"})")),
        json(QString(R"({"issueId":"%1","ids":["%1","issue9"],"title":"issue1 x"})").arg(A)));
}

TEST(MCPHandleTable, ResetForgetsEverything) {
    MCPHandleTable table;
    table.rewriteJSON(json(QString(R"({"issues":[{"id":"%1","identifier":"ORVN-1"}]})").arg(A)));
    table.learnRecords(
        json(QString(R"({"issues":[{"id":"%1","identifier":"ORVN-1","revision":3}]})").arg(A)));
    // Set directly, with the version before the key, so that reset has a memory version to clear
    // next to the ids, key and revision.
    table.setMemoryVersion(2, "workspace");
    table.reset();
    EXPECT_EQ(table.resolve("issue1"), std::nullopt);
    EXPECT_EQ(table.resolve(A), std::nullopt);
    EXPECT_EQ(table.resolve("ORVN-1"), std::nullopt);
    EXPECT_EQ(table.revision(A), std::nullopt);
    EXPECT_EQ(table.memoryVersion("workspace"), std::nullopt);
    // The counters start again too: B gets issue1, the handle A had before, so handles from before
    // a reset must not be used after it.
    EXPECT_EQ(table.handle(B, "issue"), "issue1");
}

TEST(MCPHandleTable, MemoryKeysAndPatterns) {
    // The workspace flag wins over a company id that is also given. A company key is built on the
    // lower-case id, and with neither a flag nor an id there is no key.
    EXPECT_EQ(MCPHandleTable::memoryKey(QString("ABC"), true), "workspace");
    EXPECT_EQ(MCPHandleTable::memoryKey(QString("ABC"), false), "company:abc");
    EXPECT_EQ(MCPHandleTable::memoryKey({}, false), std::nullopt);
    EXPECT_TRUE(MCPHandleTable::isIssueKey("ORVN-12"));
    // The smallest and longest parts together: one letter before the hyphen and seven digits after
    // it. The refused keys below each step over one limit, with a leading digit, eleven characters
    // in front, or eight digits.
    EXPECT_TRUE(MCPHandleTable::isIssueKey("a-1234567"));
    EXPECT_FALSE(MCPHandleTable::isIssueKey("1A-2"));
    EXPECT_FALSE(MCPHandleTable::isIssueKey("ABCDEFGHIJK-1"));
    EXPECT_FALSE(MCPHandleTable::isIssueKey("ORVN-12345678"));
    // The hand checks agree with the patterns they stand for.
    const QString texts[] = {"ORVN-12",
                             "a-1234567",
                             "1A-2",
                             "ABCDEFGHIJ-1",
                             "ABCDEFGHIJK-1",
                             "ORVN-",
                             "-12",
                             "A--1",
                             "A-1-2",
                             "ORVN-12\n",
                             " ORVN-1",
                             QString::fromUtf8("ORVN-\xD9\xA1\xD9\xA2"),
                             "",
                             A,
                             A.toUpper(),
                             A + "\n",
                             A.left(35) + "g",
                             "x" + A,
                             QString(A).replace('-', '_')};
    // Each text goes through both checks, so the ids also test the issue key check and the keys
    // the UUID check.
    for (const QString& text : texts) {
        EXPECT_EQ(MCPHandleTable::isIssueKey(text), MCPHandleTable::issueKeyPattern().match(text).hasMatch())
            << text.toStdString();
        // The length is compared as well because isUUID judges the whole text: an id with a line
        // break after it has 37 characters and must be refused, whatever the pattern finds in it.
        EXPECT_EQ(MCPHandleTable::isUUID(text),
                  MCPHandleTable::uuidPattern().match(text).hasMatch() && text.size() == 36)
            << text.toStdString();
    }
    EXPECT_TRUE(
        MCPHandleTable::isIssueKey(QString::fromUtf8("ORVN-\xD9\xA1\xD9\xA2"))); // any script's digits
    EXPECT_TRUE(MCPHandleTable::isUUID(A.toUpper()));
    EXPECT_FALSE(MCPHandleTable::isUUID(A + " "));
    EXPECT_FALSE(MCPHandleTable::isUUID(A.left(35) + "g"));
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
