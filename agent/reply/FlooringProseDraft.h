#pragma once

#include "agent/flooring/WireEnum.h"

#include <QList>
#include <QString>

namespace orvane {

struct DynamicSchema;

// The model's customer-friendly rewording of an estimate's assumptions, one sentence per
// assumption in the given order. The composer checks it before it is used.
struct FlooringProseDraft {
    QList<QString> assumptions;

    static constexpr const char* structuredOutputName = "FlooringProseDraft";
    static QString jsonSchema();
    static DynamicSchema generationSchema();

    friend bool operator==(const FlooringProseDraft&, const FlooringProseDraft&) = default;
};

size_t qHash(const FlooringProseDraft& draft, size_t seed = 0);

ORVANE_FLOORING_CODEC(FlooringProseDraft)

} // namespace orvane
