#pragma once

#include "agent/flooring/FlooringInquiry.h"
#include "api/core/JSONValue.h"

#include <QMap>

namespace orvane {

// What the service stored of a lead-form submission. For a flooring form it carries the
// structured inquiry, and keeps apart whether one was sent and whether it could be read.
struct StoredDiscoverySubmission {
    struct Buyer {
        std::optional<QString> name;
        std::optional<QString> email;
        friend bool operator==(const Buyer&, const Buyer&) = default;
    };

    // No consent stored reads as none given: nothing may take a missing record for approval.
    struct Consent {
        bool approved = false;
        QList<QString> approvedFields;
        friend bool operator==(const Consent&, const Consent&) = default;
    };

    StoredDiscoverySubmission() = default;
    StoredDiscoverySubmission(QString requestId, QString contractHash, QString requestedOutcome, Buyer buyer,
                              QMap<QString, JSONValue> answers, Consent consent,
                              std::optional<FlooringInquiry> capabilityRequest)
        : requestId(std::move(requestId))
        , contractHash(std::move(contractHash))
        , requestedOutcome(std::move(requestedOutcome))
        , buyer(std::move(buyer))
        , answers(std::move(answers))
        , consent(std::move(consent))
        , capabilityRequest(std::move(capabilityRequest))
        , hasCapabilityRequest(this->capabilityRequest.has_value()) {}

    QString requestId;
    QString contractHash;
    QString requestedOutcome;
    Buyer buyer;
    QMap<QString, JSONValue> answers;
    Consent consent;
    std::optional<FlooringInquiry> capabilityRequest;
    // A request was sent, readable or not; only reading sets it apart from `capabilityRequest`.
    bool hasCapabilityRequest = false;

    friend bool operator==(const StoredDiscoverySubmission&, const StoredDiscoverySubmission&) = default;
};

ORVANE_FLOORING_CODEC(StoredDiscoverySubmission::Buyer)
ORVANE_FLOORING_CODEC(StoredDiscoverySubmission::Consent)
ORVANE_FLOORING_CODEC(StoredDiscoverySubmission)

} // namespace orvane
