/*
 * Gives the reply draft its two schema forms, its hash and its JSON codec. The member names
 * message, needsHuman and reason are spelled out separately in both schemas, in decode and in
 * encode, so a renamed or added member has to be changed in all four, and in the hash too.
 */
#include "agent/reply/InquiryReplyDraft.h"

#include "ai/tools/GenerationSchema.h"

#include <QHashFunctions>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

// Building this through QJsonObject would lose the order, since that class keeps its keys sorted:
// additionalProperties would come out ahead of type.
QString InquiryReplyDraft::jsonSchema() {
    // A fixed text: its member order is what the model servers are given.
    static const QString schema =
        uR"({"$schema":"https://json-schema.org/draft/2020-12/schema","type":"object","properties":{)"
        uR"("message":{"type":"string","maxLength":4000},"needsHuman":{"type":"boolean"},)"
        uR"("reason":{"type":"string","maxLength":300}},"required":["message","needsHuman"],)"
        uR"("additionalProperties":false})"_s;
    return schema;
}

DynamicSchema InquiryReplyDraft::generationSchema() {
    using Kind = DynamicSchema::Kind;
    // The closing flag is true for reason alone, the one member that the required list in
    // jsonSchema leaves out.
    std::vector<SchemaProperty> properties{
        {u"message"_s,
         u"The reply to send to the customer, in plain text, written as the business. Empty when "
         u"needsHuman is true."_s,
         DynamicSchema::scalar(Kind::string), false},
        {u"needsHuman"_s,
         u"True when the business instructions do not cover the question, or a price, date, booking "
         u"or promise would have to be invented."_s,
         DynamicSchema::scalar(Kind::boolean), false},
        {u"reason"_s, u"Only when needsHuman is true: one short sentence on why a person should answer."_s,
         DynamicSchema::scalar(Kind::string), true}};
    return DynamicSchema::object(
        QString::fromLatin1(structuredOutputName),
        u"A business's reply to a customer's lead-form inquiry, or a request for a person to answer it."_s,
        std::move(properties));
}

// Hashing has_value keeps a missing reason apart from an empty one: both give an empty string to
// the last argument, but the flag is false for the first and true for the second.
size_t qHash(const InquiryReplyDraft& draft, size_t seed) {
    return qHashMulti(seed, draft.message, draft.needsHuman, draft.reason.has_value(),
                      draft.reason.value_or(QString()));
}

InquiryReplyDraft JsonCodec<InquiryReplyDraft>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    InquiryReplyDraft draft;
    draft.message = decodeRequired<QString>(o, "message"_L1, path);
    draft.needsHuman = decodeRequired<bool>(o, "needsHuman"_L1, path);
    draft.reason = strictjson::optionalMember<QString>(o, "reason"_L1, path);
    return draft;
}

QJsonValue JsonCodec<InquiryReplyDraft>::encode(const InquiryReplyDraft& v) {
    QJsonObject o{{"message"_L1, v.message}, {"needsHuman"_L1, v.needsHuman}};
    strictjson::putOptional(o, "reason"_L1, v.reason);
    return o;
}

} // namespace orvane
