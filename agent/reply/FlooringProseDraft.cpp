/*
 * Describes the shape of the model's reworded assumptions twice, as JSON Schema text and as a
 * DynamicSchema, and converts the draft to and from JSON. The two descriptions and the codec share
 * the key "assumptions" and must change together.
 */
#include "agent/reply/FlooringProseDraft.h"

#include "ai/tools/GenerationSchema.h"

#include <QHashFunctions>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

QString FlooringProseDraft::jsonSchema() {
    static const QString schema =
        uR"({"$schema":"https://json-schema.org/draft/2020-12/schema","type":"object","properties":{)"
        uR"("assumptions":{"type":"array","maxItems":20,"items":{"type":"string","minLength":1,"maxLength":240}}},)"
        uR"("required":["assumptions"],"additionalProperties":false})"_s;
    return schema;
}

DynamicSchema FlooringProseDraft::generationSchema() {
    // The limit of 20 repeats maxItems in jsonSchema. The length bounds of 1 to 240 stand only in
    // that text.
    std::vector<SchemaProperty> properties{
        {u"assumptions"_s, u"One reworded sentence per given assumption, in the same order."_s,
         DynamicSchema::array(DynamicSchema::scalar(DynamicSchema::Kind::string), std::nullopt, 20), false}};
    return DynamicSchema::object(QString::fromLatin1(structuredOutputName),
                                 u"The same assumptions, reworded for a customer. Keep every number exactly "
                                 u"as given and add no new ones."_s,
                                 std::move(properties));
}

// Depends on the order of the sentences, as operator== does, so equal drafts hash alike.
size_t qHash(const FlooringProseDraft& draft, size_t seed) {
    return qHashRange(draft.assumptions.begin(), draft.assumptions.end(), seed);
}

// Neither the 20 entries nor the 240 characters are checked in this function.
FlooringProseDraft JsonCodec<FlooringProseDraft>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    return {strictjson::requiredList<QString>(o, "assumptions"_L1, path)};
}

QJsonValue JsonCodec<FlooringProseDraft>::encode(const FlooringProseDraft& v) {
    return QJsonObject{{"assumptions"_L1, strictjson::encodeList(v.assumptions)}};
}

} // namespace orvane
