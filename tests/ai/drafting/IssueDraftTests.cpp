/*
 * Checks the issue draft as a plain value: its length limits, its JSON form and schema, and its
 * conversion from the form used for guided generation. IssueDraft treats everything but the title
 * as optional, while IssueDraftGeneration also requires a priority and spells its absence as
 * "none". Helpers turn validation and decoding errors into strings, so that the tests can compare
 * messages. Validation stops at the first broken rule, which makes the order of the rules part of
 * what is tested.
 */
#include "ai/drafting/IssueDraft.h"

#include "api/core/OrvaneCoding.h"

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// The title is the one field a draft needs, so this is the smallest draft that validates.
IssueDraft titled(QString title) {
    IssueDraft draft;
    draft.title = std::move(title);
    return draft;
}

// "field: reason" of the first broken rule, or "ok".
QString verdict(const IssueDraft& draft) {
    try {
        draft.validate();
        return QStringLiteral("ok");
    } catch (const IssueDraft::ValidationError& error) {
        return error.field + QStringLiteral(": ") + error.reason;
    }
}

// Returns the error text, or "decoded" if no error came. Comparing against that word is how the
// tests below assert that decoding failed.
QString decodeFailure(const char* json) {
    try {
        OrvaneCoding::decode<IssueDraft>(QByteArray(json));
        return QStringLiteral("decoded");
    } catch (const DecodingError& error) {
        return QString::fromUtf8(error.what());
    }
}

} // namespace

TEST(IssueDraftTest, ValidationChecksLimitsInOrderCountingUserPerceivedCharacters) {
    // The bytes form two four-byte sequences and one three-byte sequence, which is five UTF-16
    // units. 200 copies therefore have a QString size of 1000 and pass the limit of 200 only if
    // clusters are counted.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB"); // one cluster
    struct Case {
        const char* name;
        // Alters a draft that is otherwise valid, so the verdict comes from this change.
        std::function<void(IssueDraft&)> edit;
        const char* expected;
    };
    // Blanks are ignored when deciding whether a title is missing but count towards its length: 2
    // + 198 + 1 = 201 characters is too long although the text itself would fit.
    const Case cases[] = {
        {"blank title", [](IssueDraft& d) { d.title = " \n\t"; }, "title: missing"},
        {"200 characters", [](IssueDraft& d) { d.title = QString(200, u'a'); }, "ok"},
        {"201 characters", [](IssueDraft& d) { d.title = QString(201, u'a'); },
         "title: longer than 200 characters"},
        {"surrounding blanks count", [](IssueDraft& d) { d.title = u"  "_qs + QString(198, u'a') + u" "_qs; },
         "title: longer than 200 characters"},
        {"200 emoji", [&](IssueDraft& d) { d.title = emoji.repeated(200); }, "ok"},
        {"description 2000", [](IssueDraft& d) { d.descriptionMd = QString(2000, u'd'); }, "ok"},
        {"description 2001", [](IssueDraft& d) { d.descriptionMd = QString(2001, u'd'); },
         "descriptionMd: longer than 2000 characters"},
        {"description before comment",
         [](IssueDraft& d) {
             // Both fields break their limit; the description is checked first, so it is the one
             // reported.
             d.descriptionMd = QString(2001, u'd');
             d.commentBody = QString(2001, u'c');
         },
         "descriptionMd: longer than 2000 characters"},
        {"assignee 81", [](IssueDraft& d) { d.assigneeName = QString(81, u'x'); },
         "assigneeName: longer than 80 characters"},
        {"project 121", [](IssueDraft& d) { d.projectName = QString(121, u'x'); },
         "projectName: longer than 120 characters"},
        {"due phrase 61", [](IssueDraft& d) { d.dueDatePhrase = QString(61, u'x'); },
         "dueDatePhrase: longer than 60 characters"},
        {"comment 2001", [](IssueDraft& d) { d.commentBody = QString(2001, u'x'); },
         "commentBody: longer than 2000 characters"},
        {"six labels, one too long",
         [](IssueDraft& d) {
             // Six items, the last of them 41 characters long, break two rules at once. The item
             // count is checked before the length of each label.
             d.labelNames = ArgumentList<QString>{"a", "b", "c", "d", "e", QString(41, u'f')};
         },
         "labelNames: more than 5 items"},
        {"41-character label",
         [](IssueDraft& d) {
             d.labelNames = ArgumentList<QString>{"ok", QString(41, u'f')};
         },
         "labelNames: longer than 40 characters"},
        {"empty optionals and labels",
         [](IssueDraft& d) {
             // Present but empty is allowed for these fields, unlike for the title.
             d.descriptionMd = "";
             d.commentBody = "";
             d.labelNames = ArgumentList<QString>{};
         },
         "ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh draft for each row keeps one edit from leaking into the next.
        IssueDraft draft = titled("Fix it");
        c.edit(draft);
        EXPECT_EQ(verdict(draft), QString::fromUtf8(c.expected));
    }
}

TEST(IssueDraftTest, JSONFormAndSchema) {
    // Compared as text because the order of keys matters here, and a parsed QJsonObject would not
    // preserve it.
    EXPECT_TRUE(IssueDraft::jsonSchema().startsWith(
        uR"({"$schema":"https://json-schema.org/draft/2020-12/schema","type":"object","properties":{"title":)"_qs));
    EXPECT_TRUE(IssueDraft::jsonSchema().contains(uR"("labelNames":{"maxItems":5,"type":"array")"_qs));
    EXPECT_FALSE(QJsonDocument::fromJson(IssueDraft::jsonSchema().toUtf8()).isNull());

    // The unknown key "extra" is ignored, and encoding the result again leaves out the unset
    // fields instead of writing nulls.
    const IssueDraft onlyTitle = OrvaneCoding::decode<IssueDraft>(R"({"title":"T","extra":1})");
    EXPECT_EQ(onlyTitle, titled("T"));
    EXPECT_EQ(QJsonDocument(encodeValue(onlyTitle).toObject()).toJson(QJsonDocument::Compact),
              R"({"title":"T"})");
    const IssueDraft lists =
        OrvaneCoding::decode<IssueDraft>(R"({"title":"T","labelNames":[],"priority":"high"})");
    // An empty list and a null are different values: the first gives a list with no items, the
    // second gives no list.
    EXPECT_EQ(lists.labelNames, ArgumentList<QString>{});
    EXPECT_EQ(lists.priority, IssueDraftPriority::high);
    EXPECT_FALSE(OrvaneCoding::decode<IssueDraft>(R"({"title":"T","labelNames":null})").labelNames);

    EXPECT_TRUE(
        decodeFailure(R"({"title":"T","priority":"none"})").contains(u"Unexpected rawValue \"none\""));
    // A missing title, a title of the wrong type and a single bad label each reject the whole
    // draft; nothing is skipped or converted.
    EXPECT_NE(decodeFailure(R"({"descriptionMd":"x"})"), "decoded");
    EXPECT_NE(decodeFailure(R"({"title":3})"), "decoded");
    EXPECT_NE(decodeFailure(R"({"title":"T","labelNames":["a",2]})"), "decoded");
}

TEST(IssueDraftTest, GuidedFormConvertsAndKeepsItsOrder) {
    IssueDraftGeneration generated;
    generated.title = "Fix";
    // The priority is written even though it was not set, since this form requires one. Converting
    // to IssueDraft turns "none" into an empty optional.
    EXPECT_EQ(generated.generatedContent(), R"({"title":"Fix","priority":"none"})");
    EXPECT_FALSE(IssueDraft::initFromGenerated(generated).priority);

    generated.priority = IssueDraftPriorityOrNone::urgent;
    // Deliberately unsorted, so that any reordering on the way through would show.
    generated.labelNames = ArgumentList<QString>{"b", "a", "c"};
    // An empty name must survive as an empty string in the text and in the converted draft, not
    // turn into an unset field.
    generated.assigneeName = "";
    generated.descriptionMd = "Body";
    EXPECT_EQ(
        generated.generatedContent(),
        R"({"title":"Fix","descriptionMd":"Body","priority":"urgent","assigneeName":"","labelNames":["b","a","c"]})");
    const IssueDraft converted = IssueDraft::initFromGenerated(generated);
    EXPECT_EQ(converted.priority, IssueDraftPriority::urgent);
    EXPECT_EQ(converted.labelNames, (ArgumentList<QString>{"b", "a", "c"}));
    EXPECT_EQ(converted.assigneeName, "");
    EXPECT_EQ(IssueDraftGeneration::fromGeneratedContent(generated.generatedContent()), generated);

    // IssueDraft accepts this same JSON; the generation form does not, because the priority is
    // missing.
    EXPECT_THROW(IssueDraftGeneration::fromGeneratedContent(R"({"title":"T"})"), DecodingError);
    // Caught by hand because EXPECT_THROW checks the type but not the message.
    try {
        IssueDraftGeneration::fromGeneratedContent(R"({"title":"T","priority":"asap"})");
        ADD_FAILURE() << "decoded";
    } catch (const DecodingError& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what())
                        .contains(u"Unexpected rawValue \"asap\" for IssueDraftPriorityOrNone"));
    }

    const QJsonObject schema =
        GenerationSchema::build(IssueDraftGeneration::generationSchema()).toJSONSchema();
    EXPECT_EQ(schema.value("required").toVariant().toStringList(), (QStringList{"title", "priority"}));
    EXPECT_EQ(schema.value("properties").toObject().value("labelNames").toObject().value("maxItems").toInt(),
              5);
}

} // namespace orvane::ORVANE_TEST_FILE
