#pragma once

#include "agent/flooring/WireEnum.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

namespace orvane {

// The contract's date-times: ISO 8601 with a numeric offset and whole seconds.
struct FlooringDate {
    // A date-time with a zone designator ("Z" or an offset), fractional seconds allowed.
    static std::optional<QDateTime> parse(QStringView text);
    // Cut down to the whole second (the floor of the seconds since 1970).
    static QDateTime wholeSeconds(const QDateTime& instant);
    // "2026-03-04T09:30:00-07:00": whole seconds, the zone's offset at that instant, never "Z".
    static QString format(const QDateTime& instant, const QTimeZone& timeZone);
};

// Reads the text under `key` as a flooring date-time; a text that is none fails there with
// "Not an ISO 8601 date-time with an offset: <text>".
QDateTime decodeFlooringDate(JsonRef object, QLatin1StringView key, const CodingPath& path);
// The agent's business zone (America/Denver, or its fallback).
QString formatBusinessDate(const QDateTime& instant);

// A structured flooring request as a lead form carries it.
struct FlooringInquiry {
    // The skill of this contract. C++ cannot give a constant the name of a field, so the
    // field keeps "skillId" and the constant takes this one.
    static constexpr QLatin1StringView contractSkillId{"flooring.estimate-or-inspection"};

    enum class Intent { preliminaryEstimate, inspectionOptions };
    enum class Material { luxuryVinylPlank, engineeredHardwood, tile, carpet, undecided };
    enum class ExistingFloor { carpet, wood, tile, concrete, unknown };
    enum class SubfloorCondition { apparentlyLevelAndDry, uneven, moistureConcern, unknown };

    struct Contract {
        QString id;
        QString version;
        QString digest;
        friend bool operator==(const Contract&, const Contract&) = default;
    };

    struct Location {
        QString country;
        QString region;
        QString postalCode;
        friend bool operator==(const Location&, const Location&) = default;
    };

    struct Project {
        Location location;
        QString service;
        Material material = Material::undecided;
        qint64 areaSqFt = 0;
        std::optional<ExistingFloor> existingFloor;
        std::optional<bool> removalRequired;
        std::optional<SubfloorCondition> subfloorCondition;
        std::optional<qint64> rooms;
        std::optional<QString> targetStart;
        std::optional<qint64> budgetMaxCents;
        friend bool operator==(const Project&, const Project&) = default;
    };

    struct PreferredWindow {
        QDateTime start;
        QDateTime end;
        QString timeZone;
        // Both bounds inclusive.
        bool contains(const QDateTime& slotStart, const QDateTime& slotEnd) const {
            return slotStart >= start && slotEnd <= end;
        }
        friend bool operator==(const PreferredWindow&, const PreferredWindow&) = default;
    };

    struct SiteAddress {
        QString line1;
        std::optional<QString> line2;
        QString city;
        QString region;
        QString postalCode;
        QString country;
        friend bool operator==(const SiteAddress&, const SiteAddress&) = default;
    };

    struct Contact {
        std::optional<QString> name;
        std::optional<QString> email;
        std::optional<QString> phone;
        friend bool operator==(const Contact&, const Contact&) = default;
    };

    QString requestId;
    QString businessId;
    QString skillId;
    Contract contract;
    Intent intent = Intent::preliminaryEstimate;
    Project project;
    std::optional<QList<PreferredWindow>> preferredWindows;
    std::optional<SiteAddress> siteAddress;
    std::optional<Contact> contact;
    QString authorizationId;

    friend bool operator==(const FlooringInquiry&, const FlooringInquiry&) = default;
};

template <>
struct WireCases<FlooringInquiry::Intent> {
    static constexpr const char* name = "Intent";
    static constexpr std::array values{QLatin1StringView("preliminary_estimate"),
                                       QLatin1StringView("inspection_options")};
};
template <>
struct WireCases<FlooringInquiry::Material> {
    static constexpr const char* name = "Material";
    static constexpr std::array values{QLatin1StringView("luxury_vinyl_plank"),
                                       QLatin1StringView("engineered_hardwood"), QLatin1StringView("tile"),
                                       QLatin1StringView("carpet"), QLatin1StringView("undecided")};
};
template <>
struct WireCases<FlooringInquiry::ExistingFloor> {
    static constexpr const char* name = "ExistingFloor";
    static constexpr std::array values{QLatin1StringView("carpet"), QLatin1StringView("wood"),
                                       QLatin1StringView("tile"), QLatin1StringView("concrete"),
                                       QLatin1StringView("unknown")};
};
template <>
struct WireCases<FlooringInquiry::SubfloorCondition> {
    static constexpr const char* name = "SubfloorCondition";
    static constexpr std::array values{QLatin1StringView("apparently_level_and_dry"),
                                       QLatin1StringView("uneven"), QLatin1StringView("moisture_concern"),
                                       QLatin1StringView("unknown")};
};

ORVANE_FLOORING_CODEC(FlooringInquiry)
ORVANE_FLOORING_CODEC(FlooringInquiry::Contract)
ORVANE_FLOORING_CODEC(FlooringInquiry::Location)
ORVANE_FLOORING_CODEC(FlooringInquiry::Project)
ORVANE_FLOORING_CODEC(FlooringInquiry::PreferredWindow)
ORVANE_FLOORING_CODEC(FlooringInquiry::SiteAddress)
ORVANE_FLOORING_CODEC(FlooringInquiry::Contact)

} // namespace orvane
