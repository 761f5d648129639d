#pragma once

#include "api/core/Coding.h"

#include <optional>
#include <QString>

namespace orvane {

// The postal address of a company or contact, kept exactly as the service sends it.
struct CrmLocation {
    std::optional<QString> line1;
    std::optional<QString> line2;
    std::optional<QString> city;
    std::optional<QString> region;
    std::optional<QString> postalCode;
    std::optional<QString> country;

    // City, region and country, the empty ones left out, joined with ", ".
    QString summary() const;
    friend bool operator==(const CrmLocation&, const CrmLocation&) = default;
};
ORVANE_CODING(CrmLocation, field("line1", &CrmLocation::line1), field("line2", &CrmLocation::line2),
              field("city", &CrmLocation::city), field("region", &CrmLocation::region),
              field("postalCode", &CrmLocation::postalCode), field("country", &CrmLocation::country))

} // namespace orvane
