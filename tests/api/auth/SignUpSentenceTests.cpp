/*
 * Checks the sign-up sentence from the single options up to the finished text. An option has a
 * wire value for JSON, a label, and in some cases a phrase for the sentence. SentencePhrases turns
 * the choices into the words of each blank, puts fixed text and blanks together as runs, and names
 * the first blank still open. SentenceAnswers is the JSON form of the choices, and SentenceCopy
 * supplies the hints and questions around the blanks.
 */
#include "api/auth/SignUpSentence.h"

#include "tests/api/account/ClientFixture.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using test::decodeJSON;
using test::encodeJSON;

namespace {

// Fills the blanks up to tools and leaves out email, the last one, so firstOpenBlank() must return
// email.
SentencePhrases filledThroughTools() {
    SentencePhrases p;
    p.name = "Ada";
    p.role = SignupRole::engineering;
    p.workspaceName = "Acme";
    p.companySize = SignupCompanySize::upTo50;
    p.industryChoice = SignupIndustry::software;
    p.clientType = SignupClientType::both;
    p.useCase = SignupGoal::leads;
    p.work = {SignupWork::projects};
    p.people = {SignupPeople::team};
    p.tools = {SignupTool::linear};
    return p;
}

} // namespace

TEST(SentenceOptions, WireValuesAreExact) {
    EXPECT_EQ(sentenceOptionFromWire<SignupTool>(u"none"), SignupTool::nothingYet);
    EXPECT_FALSE(sentenceOptionFromWire<SignupTool>(u"nothingYet"));
    EXPECT_EQ(toWire(SignupTool::nothingYet), "none");
    // The label uses an en dash and the wire value a hyphen, so label text is not accepted as a
    // value.
    EXPECT_FALSE(sentenceOptionFromWire<SignupCompanySize>(QString::fromUtf8("1–15")));
    EXPECT_EQ(sentenceOptionFromWire<SignupCompanySize>(u"1-15"), SignupCompanySize::upTo15);
    EXPECT_EQ(sentenceLabel(SignupCompanySize::upTo1000), QString::fromUtf8("501–1,000"));
    EXPECT_EQ(toWire(SignupRole::customerSuccess), "customer-success");
    // The option other has no phrase as an industry but has one as an agent, so a caller must
    // handle an empty result.
    EXPECT_FALSE(sentencePhrase(SignupIndustry::other));
    EXPECT_EQ(sentencePhrase(SignupAgent::other), "other agents");
    EXPECT_EQ(allSentenceOptions<SignupGoal>(),
              (QList{SignupGoal::leads, SignupGoal::jobs, SignupGoal::billing, SignupGoal::exploring}));

    // Sorting the grouped tools and comparing them with the full list shows that each tool is in
    // exactly one group: a forgotten tool makes the list shorter, a repeated one longer. The
    // comparison also needs allSentenceOptions() to return enumerator order.
    QList<SignupTool> grouped;
    for (const auto& group : signupToolGroups())
        grouped += group.options;
    std::sort(grouped.begin(), grouped.end());
    EXPECT_EQ(grouped, allSentenceOptions<SignupTool>());
    EXPECT_EQ(signupToolGroups()[1].name, "Projects & docs");
}

TEST(SentenceAnswersCoding, RequiredKeysAndOptionalTexts) {
    SentenceAnswers answers;
    answers.name = "Ada";
    answers.role = SignupRole::siteLead;
    answers.workspaceName = "Acme";
    answers.work = {SignupWork::notes, SignupWork::projects};
    answers.tools = {SignupTool::nothingYet};
    const QByteArray json = encodeJSON(answers);
    // Fields not set above still appear with their defaults, such as companySize 1-15 and useCase
    // leads, and empty lists are written as []. roleOther is unset and gets no key.
    EXPECT_EQ(json, R"({"agents":[],"clientType":"people","companySize":"1-15","industryChoice":"software",)"
                    R"("name":"Ada","people":[],"role":"site-lead","tools":["none"],"useCase":"leads",)"
                    R"("work":["notes","projects"],"workspaceName":"Acme"})");
    EXPECT_EQ(OrvaneCoding::decode<SentenceAnswers>(json), answers);

    // replace() changes the array in place, so each variant starts from its own copy of json.
    QByteArray withNull = json;
    withNull.replace(R"("name":"Ada")", R"("name":"Ada","roleOther":null)");
    EXPECT_FALSE(OrvaneCoding::decode<SentenceAnswers>(withNull).roleOther);
    QByteArray label = json;
    label.replace(R"("role":"site-lead")", R"("role":"Project or site lead")");
    EXPECT_THROW(OrvaneCoding::decode<SentenceAnswers>(label), DecodingError);
    // One unknown tool fails the whole record, even next to a valid one; it is not skipped as a
    // broken workspace is in WorkspacesResponse.
    QByteArray unknownTool = json;
    unknownTool.replace(R"(["none"])", R"(["none","abacus"])");
    EXPECT_THROW(OrvaneCoding::decode<SentenceAnswers>(unknownTool), DecodingError);

    SentenceAnswers reordered = answers;
    // Equality follows the order of the choices, which is also their order in the JSON.
    reordered.work = {SignupWork::projects, SignupWork::notes};
    EXPECT_NE(reordered, answers);
}

TEST(SignUpSentence, SentenceListJoins) {
    EXPECT_EQ(sentenceList({}), "");
    EXPECT_EQ(sentenceList({"x"}), "x");
    EXPECT_EQ(sentenceList({"x", "y"}), "x and y");
    EXPECT_EQ(sentenceList({"x", "y", "z"}), "x, y and z");
}

TEST(SignUpSentence, PhrasesOfTheBlanks) {
    struct Case {
        const char* name;
        std::function<void(SentencePhrases&)> set;
        SentenceBlank blank;
        std::optional<QString> words;
    };
    const QList<Case> cases{
        {"blank name", [](auto& p) { p.name = "   "; }, SentenceBlank::name, std::nullopt},
        {"typed role is trimmed",
         [](auto& p) {
             p.role = SignupRole::other;
             p.roleOther = "  Chef \n";
         },
         SentenceBlank::role, "Chef"},
        {"other role without text", [](auto& p) { p.role = SignupRole::other; }, SentenceBlank::role,
         std::nullopt},
        {"other role of spaces",
         [](auto& p) {
             // Spaces alone are trimmed to nothing and count as no text, so the blank has no
             // words.
             p.role = SignupRole::other;
             p.roleOther = "  ";
         },
         SentenceBlank::role, std::nullopt},
        {"work with untyped other",
         [](auto& p) {
             // In a list, an untyped other reads as "something else", so the missing text does not
             // empty the blank as it does for role.
             p.work = {SignupWork::projects, SignupWork::other};
         },
         SentenceBlank::work, "projects & issues and something else"},
        {"people with agents",
         [](auto& p) {
             // The agents entry is replaced by the agents chosen, joined into the same list. With
             // none chosen it reads "AI agents", as the next row shows.
             p.people = {SignupPeople::team, SignupPeople::agents};
             p.agents = {SignupAgent::claude, SignupAgent::other};
         },
         SentenceBlank::people, "my team, Claude and other agents"},
        {"agents without a choice", [](auto& p) { p.people = {SignupPeople::agents}; }, SentenceBlank::people,
         "AI agents"},
        {"solo stands alone",
         [](auto& p) {
             // solo comes second here and still drops team from the phrase. nothingYet does the
             // same to hubspot in the next row.
             p.people = {SignupPeople::team, SignupPeople::solo};
         },
         SentenceBlank::people, "just me for now"},
        {"nothing yet stands alone",
         [](auto& p) {
             p.tools = {SignupTool::hubspot, SignupTool::nothingYet};
         },
         SentenceBlank::tools, "scratch"},
        {"three tools",
         [](auto& p) {
             p.tools = {SignupTool::salesforce, SignupTool::spreadsheets, SignupTool::email};
         },
         SentenceBlank::tools, "Salesforce, spreadsheets and email"},
        {"size phrase", [](auto& p) { p.companySize = SignupCompanySize::over1000; },
         SentenceBlank::companySize, "1,001+"},
        {"size with en dash", [](auto& p) { p.companySize = SignupCompanySize::upTo1000; },
         SentenceBlank::companySize, QString::fromUtf8("501–1,000")},
    };
    for (const auto& c : cases) {
        SentencePhrases phrases;
        c.set(phrases);
        EXPECT_EQ(phrases.phrase(c.blank), c.words) << c.name;
    }
}

TEST(SignUpSentence, RunsAndTheFirstOpenBlank) {
    const SentencePhrases empty = SentencePhrases::empty();
    EXPECT_EQ(empty.runs(SentenceBlank::name),
              (QList{SentenceRun::fixed("Hi, I'm "), SentenceRun::empty(SentenceBlank::name)}));
    EXPECT_EQ(empty.firstOpenBlank(), SentenceBlank::name);

    SentencePhrases blankName;
    blankName.name = "  ";
    EXPECT_EQ(blankName.firstOpenBlank(), SentenceBlank::name);

    const SentencePhrases filled = filledThroughTools();
    EXPECT_EQ(filled.firstOpenBlank(), SentenceBlank::email);
    const auto runs = filled.runs();
    // Eleven blanks, each with fixed text before it, and the closing full stop make 11 * 2 + 1 =
    // 23 runs. Email is the eleventh blank, so it stands at index 21.
    ASSERT_EQ(runs.size(), 23);
    EXPECT_EQ(runs[21], SentenceRun::empty(SentenceBlank::email));
    EXPECT_EQ(runs[22], SentenceRun::fixed("."));

    SentencePhrases complete = filled;
    complete.email = "ada@acme.example";
    // Joining the runs must give the sentence with its spaces and punctuation, because these
    // belong to the fixed runs and nothing is added between them.
    QString sentence;
    for (const auto& run : complete.runs())
        sentence += run.text;
    EXPECT_EQ(sentence,
              QString::fromUtf8(
                  "Hi, I'm Ada. I work in engineering at Acme, a 16–50 person software team working for "
                  "people and businesses. We'll start by capturing leads and following up, then run "
                  "projects & issues in Orvane with my team, starting from Linear. Save it all to "
                  "ada@acme.example."));
}

TEST(SignUpSentence, CopyTexts) {
    // The second argument becomes the issue prefix in this hint, and without it a general sentence
    // is used. The industry hint below ignores it.
    EXPECT_EQ(SentenceCopy::hint(SentenceBlank::workspaceName, QString("TEAM")),
              QString::fromUtf8("Usually your company. Issues will be numbered TEAM-1, TEAM-2…"));
    EXPECT_EQ(SentenceCopy::hint(SentenceBlank::workspaceName),
              "Usually your company. It sets how your issues are numbered.");
    EXPECT_EQ(SentenceCopy::hint(SentenceBlank::industry, QString("X")), "Pick one.");
    EXPECT_EQ(SentenceCopy::question(SentenceBlank::email), "Save it all to");
    EXPECT_EQ(placeholder(SentenceBlank::useCase), "first goal");
    EXPECT_EQ(decodeJSON<SentenceBlank>(R"("workspaceName")"), SentenceBlank::workspaceName);
    EXPECT_THROW(decodeJSON<SentenceBlank>(R"("company")"), DecodingError);
}

} // namespace orvane::ORVANE_TEST_FILE
