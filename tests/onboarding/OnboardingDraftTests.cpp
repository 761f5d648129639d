/*
 * Exercises the sign-up draft and the plain functions around it on values alone, with no request
 * sent. Choices enter a draft through its toggles or by direct assignment, encode and decode carry
 * it as JSON, and answers() turns it into trimmed values or nothing at all. The validation
 * messages read the same draft, one question at a time, and share the 80 character limit with
 * answers(). Times are counted from the fixed kStart, so expiry checks do not depend on the real
 * clock. The last tests cover trimming and the team key made from a workspace name.
 */
#include "onboarding/model/OnboardingDraft.h"
#include "onboarding/model/OnboardingText.h"
#include "onboarding/model/OnboardingValidation.h"
#include "onboarding/model/TeamKey.h"
#include "tests/onboarding/OnboardingFixture.h"

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::ORVANE_TEST_FILE {

using test::answeredDraft;
using test::kStart;
namespace V = OnboardingValidation;

// QJsonObject returns its keys sorted, so the expected list has to stay alphabetical. Choices not
// yet made, such as the role, leave no key behind.
TEST(OnboardingDraft, NewDraftWritesOnlyItsAlwaysPresentKeysAndReadsBack) {
    const OnboardingDraft draft = OnboardingDraft::fresh(kStart);
    const QJsonObject object = QJsonDocument::fromJson(draft.encode()).object();
    EXPECT_EQ(object.keys(),
              QStringList({"agents", "email", "industryOther", "name", "people", "resumeStep", "roleOther",
                           "setupTipsOptIn", "tools", "updatedAt", "work", "workOther", "workspaceName"}));
    // The default of -1 keeps a missing index from passing as question 0.
    EXPECT_EQ(object["resumeStep"].toObject()["question"].toObject()["_0"].toInt(-1), 0);
    EXPECT_EQ(OnboardingDraft::decode(draft.encode()), draft);

    // Fills the optional parts as well, while one field of the Apple continuation stays unset, so
    // both present and absent values must survive the round trip.
    OnboardingDraft full = answeredDraft();
    full.signupProof = "proof";
    full.apple = AppleContinuation{"a-token", kStart.addSecs(600), std::nullopt, "apple-user"};
    full.provider = ProviderContinuation{WebSignInProvider::microsoft, "p-token", kStart.addSecs(600)};
    full.resumeStep = OnboardingStep::otp();
    EXPECT_EQ(OnboardingDraft::decode(full.encode()), full);
}

TEST(OnboardingDraft, DecodingIsStrict) {
    const QJsonObject good = QJsonDocument::fromJson(answeredDraft().encode()).object();
    // Changes one key of a draft that is otherwise good, so a refusal can only come from that key.
    // An undefined value means the key is taken out.
    const auto with = [&good](const QString& key, const QJsonValue& value) {
        QJsonObject copy = good;
        if (value.isUndefined())
            copy.remove(key);
        else
            copy[key] = value;
        return QJsonDocument(copy).toJson();
    };
    // Decoding refuses the whole draft over a single bad key and repairs nothing. The ten
    // questions run from 0 to 9, so index 10 is the first one outside.
    const struct {
        const char* name;
        QByteArray json;
    } cases[] = {
        {"tools missing", with("tools", QJsonValue::Undefined)},
        {"unknown role", with("role", "astronaut")},
        {"tips not a boolean", with("setupTipsOptIn", "yes")},
        {"step with two keys",
         with("resumeStep", QJsonObject{{"account", QJsonObject{}}, {"otp", QJsonObject{}}})},
        {"step with no key", with("resumeStep", QJsonObject{})},
        {"question out of range", with("resumeStep", QJsonObject{{"question", QJsonObject{{"_0", 10}}}})},
        {"account not an object", with("resumeStep", QJsonObject{{"account", 1}})},
        {"not JSON", "{"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(OnboardingDraft::decode(c.json));
    }
}

// A company size alone leaves the draft blank. Three spaces as a name do not, because the text is
// looked at untrimmed here, although validation calls the same name missing.
TEST(OnboardingDraft, BlankLooksAtNameWorkspaceEmailAndRoleAsStored) {
    OnboardingDraft draft = OnboardingDraft::fresh(kStart);
    EXPECT_TRUE(draft.isBlank());
    draft.companySize = SignupCompanySize::upTo50;
    EXPECT_TRUE(draft.isBlank());
    draft.name = "   ";
    EXPECT_FALSE(draft.isBlank());
}

TEST(OnboardingDraft, TogglesKeepExclusiveOptionsAlone) {
    OnboardingDraft draft;
    draft.people = {SignupPeople::team, SignupPeople::clients};
    // The exclusive option works both ways: choosing solo drops the others, and choosing another
    // drops solo.
    draft.togglePeople(SignupPeople::solo);
    EXPECT_EQ(draft.people, QList<SignupPeople>{SignupPeople::solo});
    draft.togglePeople(SignupPeople::team);
    EXPECT_EQ(draft.people, QList<SignupPeople>{SignupPeople::team});

    draft.people = {SignupPeople::team, SignupPeople::agents};
    draft.agents = {SignupAgent::claude};
    // Taking agents out of the people also empties the list of agents, which would otherwise
    // outlive the choice it depends on.
    draft.togglePeople(SignupPeople::agents);
    EXPECT_EQ(draft.people, QList<SignupPeople>{SignupPeople::team});
    EXPECT_TRUE(draft.agents.isEmpty());

    draft.tools = {SignupTool::linear, SignupTool::jira};
    draft.toggleTool(SignupTool::nothingYet);
    EXPECT_EQ(draft.tools, QList<SignupTool>{SignupTool::nothingYet});
    draft.toggleTool(SignupTool::asana);
    EXPECT_EQ(draft.tools, QList<SignupTool>{SignupTool::asana});

    draft.work = {SignupWork::projects, SignupWork::other};
    draft.workOther = "Quotes";
    // Switching "other" off keeps its text, so the words are still there if it is switched on
    // again.
    draft.toggleWork(SignupWork::other);
    EXPECT_EQ(draft.work, QList<SignupWork>{SignupWork::projects});
    EXPECT_EQ(draft.workOther, "Quotes");
}

TEST(OnboardingDraft, AnswersTrimAndNormaliseOrAreAbsent) {
    OnboardingDraft draft = answeredDraft();
    draft.role = SignupRole::other;
    // Ends in a paragraph separator, which has to be trimmed like the spaces in front.
    draft.roleOther = "  Surveyor\u2029";
    // Assigned directly, since the toggles would not leave solo beside team. answers() reduces the
    // pair to solo, and the agents go too because agents is not among the people.
    draft.people = {SignupPeople::solo, SignupPeople::team}; // from an older draft
    draft.agents = {SignupAgent::claude};
    draft.work = {SignupWork::projects, SignupWork::other};
    std::optional<SentenceAnswers> answers = draft.answers();
    ASSERT_TRUE(answers);
    EXPECT_EQ(answers->roleOther, QString("Surveyor"));
    EXPECT_EQ(answers->people, QList<SignupPeople>{SignupPeople::solo});
    EXPECT_TRUE(answers->agents.isEmpty());
    // "Other" work without text is allowed and just sends no text. A role of "other" is stricter:
    // with blank text there are no answers at all, as the next step shows.
    EXPECT_EQ(answers->workOther, std::nullopt);

    draft.roleOther = "  ";
    EXPECT_FALSE(draft.answers());

    OnboardingDraft longWork = answeredDraft();
    longWork.workOther = QString(81, 'x'); // counted although "other" is not chosen
    EXPECT_FALSE(longWork.answers());
}

// The code step and the finished state share number 12, so the count never passes twelve. A
// continuation is valid one second before its expiry and no longer valid at the expiry itself.
TEST(OnboardingDraft, StepsNumberTwelveAndContinuationsEndAtTheirExpiry) {
    EXPECT_EQ(OnboardingStep::ask(OnboardingQuestion::tools).number(), 10);
    EXPECT_EQ(OnboardingStep::account().number(), 11);
    EXPECT_EQ(OnboardingStep::otp().number(), 12);
    EXPECT_EQ(OnboardingStep::done().number(), 12);
    const ProviderContinuation continuation{WebSignInProvider::google, "t", kStart};
    EXPECT_TRUE(continuation.isValid(kStart.addSecs(-1)));
    EXPECT_FALSE(continuation.isValid(kStart));
}

TEST(OnboardingValidation, QuestionMessages) {
    // Has to be free of faults in each question tested, or the cases that expect no message would
    // fail for a reason of their own.
    const OnboardingDraft good = answeredDraft();
    const struct {
        const char* name;
        OnboardingQuestion question;
        std::function<void(OnboardingDraft&)> edit;
        std::optional<QString> message;
    } cases[] = {
        {"blank name", OnboardingQuestion::name, [](OnboardingDraft& d) { d.name = "   "; }, V::nameMissing},
        {"no role", OnboardingQuestion::role, [](OnboardingDraft& d) { d.role.reset(); }, V::pickOne()},
        {"role other, blank", OnboardingQuestion::role,
         [](OnboardingDraft& d) {
             d.role = SignupRole::other;
             d.roleOther = " ";
         },
         V::roleOtherMissing},
        {"role other, 81 letters", OnboardingQuestion::role,
         [](OnboardingDraft& d) {
             d.role = SignupRole::other;
             // One past the limit of 80.
             d.roleOther = QString(81, 'a');
         },
         V::tooLong()},
        {"role other, 80 letters in spaces", OnboardingQuestion::role,
         [](OnboardingDraft& d) {
             d.role = SignupRole::other;
             // 84 characters as typed, 80 once trimmed: the length is measured after trimming.
             d.roleOther = "  " + QString(80, 'a') + "  ";
         },
         std::nullopt},
        {"80 accented letters count as 80", OnboardingQuestion::role,
         [](OnboardingDraft& d) {
             d.role = SignupRole::other;
             // Each letter is an e followed by a combining accent, so the string holds 160 UTF-16
             // units but 80 visible characters. Counting with size() would wrongly refuse it.
             d.roleOther = QString("e\u0301").repeated(80);
         },
         std::nullopt},
        {"industry other, blank", OnboardingQuestion::industry,
         [](OnboardingDraft& d) { d.industryChoice = SignupIndustry::other; }, V::industryOtherMissing},
        {"no work", OnboardingQuestion::work, [](OnboardingDraft& d) { d.work.clear(); },
         V::pickAtLeastOne()},
        {"work text of 90", OnboardingQuestion::work,
         [](OnboardingDraft& d) { d.workOther = QString(90, 'w'); }, V::tooLong()},
        {"work other, empty text", OnboardingQuestion::work,
         [](OnboardingDraft& d) { d.work = {SignupWork::other}; }, std::nullopt},
        {"agents without a choice", OnboardingQuestion::people,
         [](OnboardingDraft& d) { d.people = {SignupPeople::agents}; }, std::nullopt},
        {"no tools", OnboardingQuestion::tools, [](OnboardingDraft& d) { d.tools.clear(); },
         V::pickAtLeastOne()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OnboardingDraft draft = good;
        // Edits a copy, so no case sees the changes of another.
        c.edit(draft);
        EXPECT_EQ(V::message(c.question, draft), c.message);
    }
    EXPECT_EQ(V::tooLong(), "Keep it to 80 characters or fewer.");
}

TEST(OnboardingValidation, EmailPasswordAndCode) {
    EXPECT_EQ(V::normalizedEmail(" Ada@Example.COM "), QString("ada@example.com"));
    // Covers an inner space, more than one @, nothing before or after the @, a domain without a
    // dot, and a dot at either end of the domain.
    for (const char* bad : {"a b@example.com", "a@@example.com", "a@b@example.com", "@example.com",
                            "a@example", "a@.example.com", "a@example.com.", "a@"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(V::normalizedEmail(bad), std::nullopt);
        EXPECT_EQ(V::emailMessage(bad), V::invalidEmail);
    }
    const QString twelve(12, 'p');
    // The allowed length is 12 to 128, both included: 11 and 129 fail, 128 passes. Both fields
    // hold the same text here, so a mismatch cannot be what is reported.
    EXPECT_EQ(V::passwordMessage(QString(11, 'p'), QString(11, 'p')), V::passwordLength);
    EXPECT_EQ(V::passwordMessage(QString(128, 'p'), QString(128, 'p')), std::nullopt);
    EXPECT_EQ(V::passwordMessage(QString(129, 'p'), QString(129, 'p')), V::passwordLength);
    EXPECT_EQ(V::passwordMessage(twelve, twelve + "x"), V::passwordMismatch);
    // Canonically equal texts match.
    EXPECT_EQ(V::passwordMessage("caf\u00e9-password", "cafe\u0301-password"), std::nullopt);

    EXPECT_TRUE(V::isValidCode("123456"));
    // Too short, too long, a letter, and a space inside: exactly six digits pass.
    for (const char* bad : {"12345", "1234567", "12345a", "123 56"})
        EXPECT_FALSE(V::isValidCode(bad)) << bad;
}

TEST(OnboardingText, TrimsTheListedSpacesOnly) {
    // The no-break space, the line separator, the tab and the next-line character all go, not just
    // ordinary spaces.
    EXPECT_EQ(trimmedOrNil(QString("\u00a0\u2028 name\t\u0085")), QString("name"));
    EXPECT_EQ(trimmedOrNil(" \n "), std::nullopt);
    EXPECT_EQ(trimmedText(QString("\u200bname")), QString("\u200bname")); // a format character stays
    // Two visible characters are four UTF-16 units here, so the cut must not part a letter from
    // its accent.
    EXPECT_EQ(graphemePrefix(QString("e\u0301").repeated(3), 2), QString("e\u0301e\u0301"));
}

// One word gives its first six characters, several give their initials, and a name without letters
// or digits gives TEAM. A key starting with a digit gets an S in front, and a single letter is
// filled up with X.
TEST(TeamKey, DerivesFromWorkspaceNames) {
    // The S comes after the cut to six but counts towards the limit of twelve. So 123456789
    // becomes 123456 and then S123456, seven long, while thirteen words starting with 1 end at K,
    // since the S takes one of the twelve places. An accented letter splits a word: Résumé Lab
    // reads as R, sum and Lab, hence RSL.
    const struct {
        QString name;
        QString key;
    } cases[] = {
        {"", "TEAM"},
        {"!!! ---", "TEAM"},
        {"Lakeside", "LAKESI"},
        {"Granite Hill Builders", "GHB"},
        {"3M", "S3M"},
        {"2 Brothers Roofing", "S2BR"},
        {"123456789", "S123456"},
        {"Q", "QX"},
        {"Q Corp", "QC"},
        {"Smith & Sons", "SS"},
        {"O'Neil.co", "ONC"},
        {QString("Caf\u00e9 Noir"), "CN"}, // the accent only ends a word
        {QString("R\u00e9sum\u00e9 Lab"), "RSL"},
        {QString("\uff2c\uff41\uff4b\uff45"), "LAKE"}, // full-width letters
        {QString("\ufb01re"), "FIRE"},                 // a ligature
        {"a b c d e f g h i j k l m", "ABCDEFGHIJKL"},
        {"1 b c d e f g h i j k l m", "S1BCDEFGHIJK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(TeamKey::derive(c.name), c.key);
    }
}

} // namespace orvane::ORVANE_TEST_FILE
