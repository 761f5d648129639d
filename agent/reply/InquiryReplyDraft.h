#pragma once

#include "agent/flooring/WireEnum.h"

#include <optional>
#include <QString>

namespace orvane {

struct DynamicSchema;

// What the model fills when it answers a customer conversation: the reply to send, or a
// request that a person answer instead, with the reason.
struct InquiryReplyDraft {
    QString message;
    bool needsHuman = false;
    std::optional<QString> reason;

    // The record as a model fills it: the JSON Schema sent to model servers, and the schema
    // tree with the descriptions guided generation is given.
    static constexpr const char* structuredOutputName = "InquiryReplyDraft";
    static QString jsonSchema();
    static DynamicSchema generationSchema();

    friend bool operator==(const InquiryReplyDraft&, const InquiryReplyDraft&) = default;
};

size_t qHash(const InquiryReplyDraft& draft, size_t seed = 0);

// Decoding is strict about the types of the keys it knows and ignores the others; the
// schema's length limits are not enforced here.
ORVANE_FLOORING_CODEC(InquiryReplyDraft)

} // namespace orvane
