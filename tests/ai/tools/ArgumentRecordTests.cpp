/*
 * Checks how a model's tool arguments are decoded, encoded and described as JSON schemas. Decoding
 * is lenient about unknown keys but strict about kinds, required keys and enum values. Encoding
 * writes the fields that are present, with sorted keys. Each record also supplies a generation
 * schema, rendered as JSON for the model, and the last test walks every tool definition to hold
 * the coding keys and that schema together.
 */
#include "ai/tools/ToolDefinitions.h"
#include "api/core/OrvaneCoding.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {
namespace {

// Turns the outcome into text so that table rows can compare it: the error's description, or the
// marker "decoded" on success. Only DecodingError is caught; another exception type escapes and
// fails the test.
template <class T>
QString failureOf(const char* json) {
    try {
        decodeArguments<T>(QString::fromUtf8(json));
    } catch (const DecodingError& error) {
        return error.description();
    }
    return QStringLiteral("decoded");
}

template <class T>
QString encoded(const T& value) {
    return QString::fromUtf8(OrvaneCoding::encode(value));
}

TEST(ArgumentRecords, DecodesGoodArgumentsAndIgnoresUnknownKeys) {
    // Keys are case-sensitive: "Query" is unknown and ignored like "extra", so it does not
    // overwrite "login".
    const auto search = decodeArguments<SearchWorkArguments>(QStringLiteral(
        R"({"query":"login","types":["issue","deal","note","project"],"priority":"none","dueWithin":"this_week","Query":"x","extra":[1]})"));
    EXPECT_EQ(search.query, QStringLiteral("login"));
    ASSERT_TRUE(search.types);
    EXPECT_EQ(search.types->size(), 4); // the limit of three guides generation only
    EXPECT_EQ(search.priority, IssuePriorityArgument::noPriority);
    EXPECT_EQ(search.dueWithin, DueWithinArgument::this_week);
    EXPECT_EQ(search.status, std::nullopt);

    const auto empty = decodeArguments<ListWaitingArguments>(QStringLiteral("{}"));
    EXPECT_EQ(empty, ListWaitingArguments{});
    EXPECT_EQ(encoded(empty), QStringLiteral("{}"));

    // A null on an optional field reads as absent, so this equals a record built from the request
    // alone. A null on a required field is an error, as the failure table below shows.
    const auto nulls = decodeArguments<CaptureInquiryArguments>(
        QStringLiteral(R"({"request":"A quote","phone":null,"channel":null})"));
    EXPECT_EQ(nulls, (CaptureInquiryArguments{QStringLiteral("A quote")}));

    // A present false differs from an absent flag, and is written again.
    const auto snoozed = decodeArguments<ListWaitingArguments>(QStringLiteral(R"({"snoozed":false})"));
    EXPECT_EQ(snoozed.snoozed, false);
    EXPECT_NE(snoozed, empty);
    EXPECT_EQ(encoded(snoozed), QStringLiteral(R"({"snoozed":false})"));

    // An empty list stays a present empty list.
    const auto cycle = decodeArguments<CreateCycleArguments>(
        QStringLiteral(R"({"startsAt":"this week","endsAt":"next week","issues":[]})"));
    ASSERT_TRUE(cycle.issues);
    EXPECT_TRUE(cycle.issues->isEmpty());
    EXPECT_EQ(encoded(cycle), QStringLiteral(R"({"endsAt":"next week","issues":[],"startsAt":"this week"})"));

    // A status outside the guide's examples is kept as given.
    EXPECT_EQ(decodeArguments<ListInvoicesArguments>(QStringLiteral(R"({"status":"haunted"})")).status,
              QStringLiteral("haunted"));
}

TEST(ArgumentRecords, EmptyRecordsReadNothing) {
    // A record without fields never looks into the value, so even null, a list or a number
    // decodes. As soon as a record has a field, even an optional one, a value that is not an
    // object is refused; see the "not an object" row below.
    for (const char* json : {"{}", R"({"team":"Design"})", "null", "[]", "3"}) {
        EXPECT_EQ(failureOf<NoArguments>(json), QStringLiteral("decoded")) << json;
        EXPECT_EQ(failureOf<ListDealStagesArguments>(json), QStringLiteral("decoded")) << json;
    }
    EXPECT_EQ(encoded(NoArguments{}), QStringLiteral("{}"));
    EXPECT_TRUE(NoArguments::generationSchema().properties.empty());
    EXPECT_EQ(
        toolJSONSchema<NoArguments>(),
        QStringLiteral(R"({"additionalProperties":false,"properties":{},"required":[],"type":"object"})"));
}

// One row of the failure table. The function pointer holds failureOf for one record type, which
// lets rows for different types share an array. A null description means that decoding must fail
// but the wording is left open.
struct Failure {
    const char* name;
    QString (*decode)(const char*);
    const char* json;
    const char* description;
};

TEST(ArgumentRecords, StrictKindsMissingRequiredAndEnumMisses) {
    // The enum rows expect the offending raw value and the enum's type name in the message, so
    // renaming such a type touches these texts. Matching is exact, which is why "Active" fails
    // where "active" is valid. "none" is refused for a new issue because its priority type has no
    // such value, although searching and updating accept it.
    const Failure cases[] = {
        {"missing required", &failureOf<GetInvoiceArguments>, "{}", "missing key invoice"},
        {"null required", &failureOf<CaptureInquiryArguments>, R"({"request":null})", nullptr},
        {"number for text", &failureOf<GetIssueArguments>, R"({"issue":42})", nullptr},
        {"string for bool", &failureOf<ListMyWorkArguments>, R"({"includeCompleted":"true"})", nullptr},
        {"string for list", &failureOf<CreateIssueArguments>, R"({"title":"t","labels":"bug"})", nullptr},
        {"bad list element", &failureOf<CreateIssueArguments>, R"({"title":"t","labels":["bug",3]})",
         nullptr},
        {"not an object", &failureOf<ListProjectsArguments>, "[]", nullptr},
        {"not JSON", &failureOf<ListProjectsArguments>, "{", nullptr},
        {"enum miss", &failureOf<ListStuckWorkArguments>, R"({"list":"everything"})",
         R"(Unexpected rawValue "everything" for StuckListArgument)"},
        {"enum case differs", &failureOf<ListProjectsArguments>, R"({"status":"Active"})",
         R"(Unexpected rawValue "Active" for ProjectStatusArgument)"},
        {"enum list element miss", &failureOf<ListWaitingArguments>, R"({"types":["reply","call"]})",
         R"(Unexpected rawValue "call" for WaitingTypeArgument)"},
        {"no-priority on a new issue", &failureOf<CreateIssueArguments>, R"({"title":"t","priority":"none"})",
         R"(Unexpected rawValue "none" for IssueDraftPriority)"},
        {"enum of wrong kind", &failureOf<ResolveWaitingItemArguments>, R"({"item":"W-1","action":1})",
         nullptr},
        {"missing required enum", &failureOf<ResolveWaitingItemArguments>, R"({"item":"W-1"})",
         "missing key action"},
    };
    for (const Failure& c : cases) {
        SCOPED_TRACE(c.name);
        const QString description = c.decode(c.json);
        // Checked for every row first, since a row without a description has no other assertion.
        EXPECT_NE(description, QStringLiteral("decoded"));
        if (c.description) {
            EXPECT_EQ(description, QString::fromUtf8(c.description));
        }
    }
}

TEST(ArgumentRecords, EncodingWritesPresentFieldsOnly) {
    CaptureInquiryArguments inquiry{QStringLiteral("A quote")};
    EXPECT_EQ(encoded(inquiry), QStringLiteral(R"({"request":"A quote"})"));
    inquiry.channel = ChannelArgument::text;
    // The channel was set after the request, yet it comes first: the output order follows the key
    // names, not the fields.
    EXPECT_EQ(encoded(inquiry), QStringLiteral(R"({"channel":"text","request":"A quote"})"));
    ListProjectsArguments projects;
    projects.status = ProjectStatusArgument::active;
    EXPECT_EQ(encoded(projects), QStringLiteral(R"({"status":"active"})"));
    // A required enum has no absent state, so a default-built record already writes its first
    // value.
    EXPECT_EQ(encoded(ListStuckWorkArguments{}), QStringLiteral(R"({"list":"accepted_no_project"})"));
    UpdateIssueArguments update{QStringLiteral("ORVN-42")};
    // Setting "no priority" is a real value and must not be confused with leaving the priority
    // alone, which would drop the key.
    update.priority = IssuePriorityArgument::noPriority;
    EXPECT_EQ(decodeArguments<UpdateIssueArguments>(encoded(update)), update);
}

TEST(ArgumentEnums, RawValuesAndLookup) {
    // The C++ name and the wire text differ here. Only the wire text is accepted on lookup, so
    // "noPriority" finds nothing.
    EXPECT_EQ(rawValue(IssuePriorityArgument::noPriority), QStringLiteral("none"));
    EXPECT_EQ(fromRawValue<IssuePriorityArgument>(QStringLiteral("none")), IssuePriorityArgument::noPriority);
    EXPECT_EQ(fromRawValue<IssuePriorityArgument>(QStringLiteral("noPriority")), std::nullopt);
    EXPECT_EQ(fromRawValue<WorkflowStatusTypeArgument>(QStringLiteral("Started")), std::nullopt);
    EXPECT_EQ(rawValues<WorkflowStatusTypeArgument>().last(), QStringLiteral("canceled"));
    // "default" is a C++ keyword and cannot be an enumerator's name, so the wire text needs its
    // own mapping.
    EXPECT_EQ(rawValue(RecordingWindowArgument::standard), QStringLiteral("default"));
    EXPECT_EQ(allCases<StuckListArgument>().size(), 2);
    // Values come back in declaration order, not sorted.
    EXPECT_EQ(rawValues<DueWithinArgument>(),
              (QStringList{"today", "tomorrow", "this_week", "next_week", "overdue"}));
}

// One row of the rendering table. The schema is rendered while the table is built, so the loop
// only compares text.
struct Rendering {
    const char* name;
    QString schema;
    const char* expected;
};

TEST(ArgumentRecords, JSONSchemaRenderingsHaveSortedKeys) {
    // Object keys are sorted but the "required" list keeps declaration order: the cycle schema
    // lists endsAt first among its properties and startsAt first in "required". A field without a
    // guide text has no "description" key. "maxItems" is only advice to the model: the waiting
    // types show 3 here, while decoding another record's list of four succeeds above.
    const Rendering cases[] = {
        {"choice list with a limit", toolJSONSchema<ListWaitingArguments>(),
         R"({"additionalProperties":false,"properties":{"snoozed":{"description":"true lists snoozed items instead.","type":"boolean"},"types":{"description":"Only these kinds.","items":{"enum":["inquiry","reply","quote","kickoff","payment","follow_up"],"type":"string"},"maxItems":3,"type":"array"},"view":{"description":"mine (default) or everyone.","enum":["mine","everyone"],"type":"string"}},"required":[],"type":"object"})"},
        {"required enum without guide", toolJSONSchema<ListStuckWorkArguments>(),
         R"({"additionalProperties":false,"properties":{"list":{"enum":["accepted_no_project","delivered_balance_outstanding"],"type":"string"}},"required":["list"],"type":"object"})"},
        {"required texts in declaration order", toolJSONSchema<AttachLinkArguments>(),
         R"({"additionalProperties":false,"properties":{"issue":{"description":"The issue identifier, like ORVN-42.","type":"string"},"title":{"type":"string"},"url":{"description":"An http or https URL.","type":"string"}},"required":["issue","title","url"],"type":"object"})"},
        {"text list", toolJSONSchema<CreateCycleArguments>(),
         R"({"additionalProperties":false,"properties":{"endsAt":{"description":"The end day or week as said. Never computed.","type":"string"},"issues":{"description":"Issue identifiers from a search result to move into the cycle.","items":{"type":"string"},"maxItems":10,"type":"array"},"name":{"description":"Only if the user named it.","type":"string"},"startsAt":{"description":"The start day or week as said, like this week. Never computed.","type":"string"},"team":{"description":"The team, by name or key, when the workspace has several.","type":"string"}},"required":["startsAt","endsAt"],"type":"object"})"},
        {"example hostname", toolJSONSchema<CreateCompanyArguments>(),
         R"({"additionalProperties":false,"properties":{"domain":{"description":"Its website hostname, like example.com.","type":"string"},"name":{"type":"string"}},"required":["name"],"type":"object"})"},
    };
    for (const Rendering& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.schema, QString::fromUtf8(c.expected));
    }
    // The slash in the description must come out as it is, without a backslash before it.
    EXPECT_EQ(
        toolJSONSchema(argument::record("R", {argument::text("url", "A http/https address.", true)})),
        QStringLiteral(
            R"({"additionalProperties":false,"properties":{"url":{"description":"A http/https address.","type":"string"}},"required":["url"],"type":"object"})"));
    // A choice with no values cannot be described, so the whole schema falls back to a bare object
    // type instead of carrying an empty enum.
    EXPECT_EQ(toolJSONSchema(DynamicSchema::object(
                  "Broken", std::nullopt,
                  {SchemaProperty{"a", std::nullopt, DynamicSchema::choice("A", std::nullopt, {}), false}})),
              QStringLiteral(R"({"type":"object"})"));
}

TEST(ArgumentRecords, SchemaPropertiesFollowDeclarationOrder) {
    // The schema object itself keeps the order in which fields were declared; the sorting seen
    // above happens only in the JSON text.
    const auto schema = CreateInitiativeArguments::generationSchema();
    QStringList names;
    for (const auto& property : schema.properties)
        names.append(property.name);
    EXPECT_EQ(names, (QStringList{"name", "objectiveMd", "targetDate", "priority", "owner"}));
    EXPECT_FALSE(schema.properties[0].isOptional);
    EXPECT_FALSE(schema.properties[0].description.has_value());
    EXPECT_TRUE(schema.properties[3].isOptional);
    // An optional priority still offers "none" as a choice, so the model can tell clearing it from
    // not mentioning it.
    EXPECT_EQ(schema.properties[3].schema.choices.first(), QStringLiteral("none"));
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE

namespace orvane::ORVANE_TEST_FILE {
namespace {

// The coding keys and the schema's properties are written separately; they must agree.
TEST(ArgumentRecords, CodingKeysMatchSchemaProperties) {
    // The template lambda is run once for each tool type, so a newly listed tool is covered
    // without a new test. Its Arguments must be default-constructible for the steps below.
    forEachToolDefinition([]<class Tool>() {
        using Arguments = typename Tool::Arguments;
        SCOPED_TRACE(Tool::name);
        const DynamicSchema schema = Arguments::generationSchema();
        QStringList required;
        for (const SchemaProperty& property : schema.properties) {
            if (!property.isOptional)
                required.append(property.name);
        }
        // A default-built record has its optional fields absent, so the keys it writes should be
        // exactly the required ones. A key that is misspelt on one side, or required on one side
        // only, shows up as a difference.
        const QJsonObject written = OrvaneCoding::parse(OrvaneCoding::encode(Arguments{})).toObject();
        QStringList keys = written.keys();
        // QJsonObject returns its keys sorted while the schema gives declaration order, so the
        // names are sorted before the two lists are compared.
        required.sort();
        EXPECT_EQ(keys, required);
        // Every property decodes under its own name: a required-only object round-trips.
        EXPECT_EQ(decodeArguments<Arguments>(QString::fromUtf8(OrvaneCoding::encode(Arguments{}))),
                  Arguments{});
    });
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
