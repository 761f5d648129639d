/*
 * Pins how a JSON schema for a tool's input becomes a GenerationSchema, and which schemas are
 * refused. Conversion either returns a tree of DynamicSchema nodes or throws Unsupported with the
 * path of the offending node and a reason. Paths grow from the tool name: a dot for a property,
 * brackets for array items, a bar and index for a union alternative. The last test skips the
 * conversion and gives hand-made trees straight to GenerationSchema::build, which has refusals of
 * its own.
 */
#include "ai/tools/JSONSchemaGeneration.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using JSONSchemaGeneration::Unsupported;
using Kind = DynamicSchema::Kind;

// The name becomes the root of each path, so with the default a property a is reported as t.a.
GenerationSchema convert(const char* json, const char* name = "t") {
    return JSONSchemaGeneration::generationSchema(QString::fromLatin1(name), QString::fromUtf8(json));
}

struct RefusalCase {
    const char* json;
    const char* path;
    const char* detail;
};

// Null is removed before the type is judged, which explains several reasons: ["null"] leaves
// nothing and reads as a missing type, while ["string","integer","null"] still has two types left
// and is refused with the full list. A plain "null" is reported as a type of its own. Properties
// without a type are taken as an object, so most cases leave it out.
TEST(JSONSchemaGeneration, RefusalsNameThePlaceAndTheReason) {
    const RefusalCase cases[] = {
        {"{}", "t", "type missing"},
        {"[1]", "t", "not a schema object"},
        {"{nope", "t", "the input schema is not JSON"},
        {R"({"properties":{"tags":{"type":["array","null"],"items":{"type":"foo"}}}})", "t.tags[]",
         "type foo"},
        {R"({"properties":{"a":{"$ref":"#/components/Item"}}})", "t.a", "unresolved $ref #/components/Item"},
        {R"({"properties":{"a":{"enum":["x",1]}}})", "t.a", "non-string enum"},
        {R"({"properties":{"a":{"enum":[null]}}})", "t.a", "non-string enum"},
        {R"({"properties":{"a":{"const":3}}})", "t.a", "non-string const"},
        {R"({"properties":{"a":{"type":["string","integer","null"]}}})", "t.a",
         R"(type list ["string", "integer", "null"])"},
        {R"({"properties":{"a":{"type":["null"]}}})", "t.a", "type missing"},
        {R"({"properties":{"a":{"type":"null"}}})", "t.a", "type null"},
        {R"({"properties":{"a":{"anyOf":[]}}})", "t.a", "only null"},
        {R"({"properties":{"a":{"anyOf":[{"const":null}]}}})", "t.a", "only null"},
        {R"({"type":"object","properties":{},"additionalProperties":true})", "t", "a free-form map"},
        {R"({"anyOf":[{"type":"object"},{"type":"object","properties":{"a":{"type":"string"}}}]})", "t",
         "the input schema is not an object"},
        {R"({"type":"string"})", "t", "the input schema is not an object"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            convert(c.json);
            // Records a failure without throwing, so it cannot be mistaken for a refusal and the
            // remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const Unsupported& refusal) {
            EXPECT_EQ(refusal, Unsupported(QString::fromLatin1(c.path), QString::fromUtf8(c.detail)))
                << refusal.description().toStdString();
        }
    }
}

TEST(JSONSchemaGeneration, ObjectsArraysAndScalars) {
    EXPECT_TRUE(convert(R"({"type":"object"})").root().properties.empty());
    EXPECT_TRUE(convert(R"({"type":"object","properties":{},"additionalProperties":false})")
                    .root()
                    .properties.empty());

    // The properties are written as c, a, b, tags but come out as b, a, c, tags: required ones
    // first, the rest by name. The required name zz has no property and is dropped, leaving four.
    const auto schema = convert(
        R"({"type":"object","required":["b","zz"],"properties":{"c":{"type":"string"},"a":{"type":"boolean","description":"A."},"b":{"type":"number","minimum":0.5},
            "tags":{"type":["array","null"],"minItems":1,"maxItems":2.5,"items":{"type":"integer","minimum":1.5,"maximum":10}}}})");
    const auto& props = schema.root().properties;
    ASSERT_EQ(props.size(), 4u);
    EXPECT_EQ(props[0].name, "b");
    EXPECT_FALSE(props[0].isOptional);
    EXPECT_EQ(props[0].schema.minimum, 0.5);
    EXPECT_EQ(props[1].name, "a");
    EXPECT_TRUE(props[1].isOptional);
    EXPECT_EQ(props[1].description, QStringLiteral("A."));
    EXPECT_EQ(props[2].name, "c");
    EXPECT_EQ(props[3].name, "tags");
    EXPECT_TRUE(props[3].isOptional);
    const DynamicSchema& tags = props[3].schema;
    EXPECT_EQ(tags.kind, Kind::array);
    EXPECT_EQ(tags.minimumCount, 1);
    // A count limit of 2.5 is not a whole number, so it is dropped rather than rounded. The
    // integer minimum of 1.5 below is treated the same way, while the number property b keeps its
    // 0.5.
    EXPECT_EQ(tags.maximumCount, std::nullopt);
    ASSERT_TRUE(tags.items);
    EXPECT_EQ(tags.items->kind, Kind::integer);
    EXPECT_EQ(tags.items->minimum, std::nullopt);
    EXPECT_EQ(tags.items->maximum, 10);
}

TEST(JSONSchemaGeneration, UnionsChoicesAndReferences) {
    const auto schema = convert(R"({"properties":{
        "choice":{"anyOf":[{"const":"a"},{"enum":["c","b","a"]},{"type":"null"}]},
        "x":{"oneOf":[{"type":"string"},{"type":"integer"}]},
        "one":{"anyOf":[{"$ref":"#/$defs/Item"},{"type":"null"}],"description":"ignored"},
        "def":{"$ref":"#/definitions/Item"},
        "nullableEnum":{"enum":["on",null]},
        "flag":{"const":false}},
        "$defs":{"Item":{"type":"object","description":"An item.","properties":{"id":{"type":"string"}}}},
        "definitions":{"Item":{"type":"string"}}})");
    std::map<QString, SchemaProperty> byName;
    for (const auto& property : schema.root().properties)
        byName.emplace(property.name, property);

    const auto& choice = byName.at("choice");
    EXPECT_TRUE(choice.isOptional);
    EXPECT_EQ(choice.schema.kind, Kind::stringChoice);
    // The const and the enum merge into one choice: a, then c, b, a, gives a, b, c, with the
    // duplicate gone and the values sorted.
    EXPECT_EQ(choice.schema.choices, (QStringList{"a", "b", "c"}));

    const auto& x = byName.at("x").schema;
    EXPECT_EQ(x.kind, Kind::anyOf);
    ASSERT_EQ(x.alternatives.size(), 2u);
    EXPECT_EQ(x.alternatives[1].kind, Kind::integer);

    // With null removed only one alternative remains, so the union collapses into the referenced
    // object. It is named after the place of use, t.one, but keeps the definition's description
    // instead of the one beside anyOf.
    const auto& one = byName.at("one").schema;
    EXPECT_EQ(one.kind, Kind::object);
    EXPECT_EQ(one.name, QStringLiteral("t.one"));
    EXPECT_EQ(one.description, QStringLiteral("An item."));
    // Both $defs and definitions are searched by the full reference: the two entries called Item
    // differ, and this one is the string.
    EXPECT_EQ(byName.at("def").schema.kind, Kind::string);
    EXPECT_EQ(byName.at("nullableEnum").schema.choices, QStringList{"on"});
    EXPECT_EQ(byName.at("flag").schema.kind, Kind::boolean);

    // Alternatives of a kept union are converted under their own paths.
    try {
        convert(R"({"properties":{"x":{"anyOf":[{"type":"string"},{"type":"date"}]}}})");
        ADD_FAILURE();
    } catch (const Unsupported& refusal) {
        // Alternatives are numbered from zero, so |1 is the date, the second one.
        EXPECT_EQ(refusal.path, QStringLiteral("t.x|1"));
    }
    // A root union of one object and null is an object.
    EXPECT_NO_THROW(convert(R"({"anyOf":[{"type":"object"},{"type":"null"}]})"));
}

TEST(JSONSchemaGeneration, DepthLimitIsEight) {
    // Root at depth 0; each nesting level adds one.
    const auto nested = [](int levels) {
        QString json = QStringLiteral(R"({"type":"string"})");
        // Wraps from the inside out: the string ends up at depth equal to levels. nested(8) puts
        // it at depth 8, which is still accepted, and nested(9) puts it one too deep.
        for (int i = 0; i < levels; ++i)
            json = QStringLiteral(R"({"properties":{"p":%1}})").arg(json);
        return json;
    };
    EXPECT_NO_THROW(JSONSchemaGeneration::generationSchema(QStringLiteral("t"), nested(8)));
    try {
        JSONSchemaGeneration::generationSchema(QStringLiteral("t"), nested(9));
        ADD_FAILURE();
    } catch (const Unsupported& refusal) {
        EXPECT_EQ(refusal.detail, QStringLiteral("nested too deeply"));
        EXPECT_EQ(refusal.path, QStringLiteral("t.p.p.p.p.p.p.p.p.p"));
    }
}

// Names alone decide a repeat, as the two properties differ in being optional. The empty choice
// sits inside a property, so build has to look below the root.
TEST(GenerationSchema, BuildRefusesEmptyChoicesAndRepeatedProperties) {
    const auto text = DynamicSchema::scalar(Kind::string);
    EXPECT_THROW(
        GenerationSchema::build(DynamicSchema::object(
            "t", std::nullopt,
            {SchemaProperty{"a", std::nullopt, text, false}, SchemaProperty{"a", std::nullopt, text, true}})),
        GenerationSchema::BuildError);
    EXPECT_THROW(
        GenerationSchema::build(DynamicSchema::object(
            "t", std::nullopt,
            {SchemaProperty{"a", std::nullopt, DynamicSchema::choice("t.a", std::nullopt, {}), false}})),
        GenerationSchema::BuildError);
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
