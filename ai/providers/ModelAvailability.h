/*
 * Models availability as an optional reason: with no reason the model can be used, and with one
 * the reason carries a kind and, for some kinds, a value. Named factories build the reasons so
 * that each kind gets the value its texts expect. A reason is then wrapped by unavailable(), and
 * the wrapper passes message requests on to it.
 */
#pragma once

#include <optional>
#include <QString>

namespace orvane {

// Chooses between wordings of a message; it does not affect whether a model counts as available.
enum class AssistantPlatform { iOS, macOS };

// Whether a provider's model can be used now, and if not, why.
struct ModelAvailability {
    // Fields are public, so a kind can be set without its value; going through the factories below
    // keeps the pair consistent.
    struct UnavailableReason {
        enum class Kind {
            ollamaUnreachable,  // value: host
            ollamaModelMissing, // value: model
            serverUnreachable,  // value: host
            serverModelMissing, // value: model
            serverHasNoModels,  // value: host
            unknown,            // value: a description
            deviceNotEligible,
            appleIntelligenceNotEnabled,
            modelNotReady,
        };
        // A reason built with no arguments is unknown with an empty value, not a sign of
        // availability.
        Kind kind = Kind::unknown;
        QString value;

        static UnavailableReason ollamaUnreachable(QString host) {
            return {Kind::ollamaUnreachable, std::move(host)};
        }
        static UnavailableReason ollamaModelMissing(QString model) {
            return {Kind::ollamaModelMissing, std::move(model)};
        }
        static UnavailableReason serverUnreachable(QString host) {
            return {Kind::serverUnreachable, std::move(host)};
        }
        static UnavailableReason serverModelMissing(QString model) {
            return {Kind::serverModelMissing, std::move(model)};
        }
        static UnavailableReason serverHasNoModels(QString host) {
            return {Kind::serverHasNoModels, std::move(host)};
        }
        static UnavailableReason unknown(QString text) { return {Kind::unknown, std::move(text)}; }
        // Kinds that need no value leave it empty, which also keeps two such reasons equal.
        static UnavailableReason deviceNotEligible() { return {Kind::deviceNotEligible, {}}; }
        static UnavailableReason appleIntelligenceNotEnabled() {
            return {Kind::appleIntelligenceNotEnabled, {}};
        }
        static UnavailableReason modelNotReady() { return {Kind::modelNotReady, {}}; }

        // The sentence shown to the person.
        QString message(AssistantPlatform platform = AssistantPlatform::macOS) const;
        // The case name, with its value: serverUnreachable(host: "http://localhost:1234").
        QString writtenOut() const;

        // Compares kind and value, so the same failure at two hosts counts as two different
        // reasons.
        friend bool operator==(const UnavailableReason&, const UnavailableReason&) = default;
    };

    std::optional<UnavailableReason> reason; // none: available

    // The empty braces leave the reason unset, so a default-constructed ModelAvailability also
    // reads as available.
    static ModelAvailability available() { return {}; }
    static ModelAvailability unavailable(UnavailableReason reason) { return {std::move(reason)}; }

    bool isAvailable() const { return !reason.has_value(); }
    std::optional<QString> message(AssistantPlatform platform = AssistantPlatform::macOS) const;

    friend bool operator==(const ModelAvailability&, const ModelAvailability&) = default;
};

} // namespace orvane
