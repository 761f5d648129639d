#pragma once

#include "agent/flooring/FlooringPlaybook.h"
#include "agent/flooring/FlooringResultValidator.h"

namespace orvane {

struct AgentCalendar;

// What the flooring rules decided, and by which rule.
struct FlooringDecision {
    enum class Rule {
        outsideServiceArea,
        inspectionRequested,
        noAvailability,
        materialUndecided,
        pricingNotConfigured,
        siteReviewNeeded,
        estimate
    };

    FlooringResultBody body;
    Rule rule = Rule::estimate;
    bool downgraded = false;

    QString message() const { return body.message(); }
    friend bool operator==(const FlooringDecision&, const FlooringDecision&) = default;
};

template <>
struct WireCases<FlooringDecision::Rule> {
    static constexpr const char* name = "Rule";
    static constexpr std::array values{QLatin1StringView("outside_service_area"),
                                       QLatin1StringView("inspection_requested"),
                                       QLatin1StringView("no_availability"),
                                       QLatin1StringView("material_undecided"),
                                       QLatin1StringView("pricing_not_configured"),
                                       QLatin1StringView("site_review_needed"),
                                       QLatin1StringView("estimate")};
};

// Answers a flooring inquiry from the playbook alone; every answer is validated, and one that
// fails is replaced by a more careful one or dropped.
struct FlooringRulesEngine {
    struct Rules {
        FlooringPlaybook playbook;
        bool holdForApproval = false;
    };

    // None when the flooring rules are off or no valid answer exists.
    static std::optional<FlooringDecision> evaluate(const FlooringInquiry& inquiry,
                                                    const FlooringPlaybook& playbook, const QDateTime& now,
                                                    bool requiresHumanApproval,
                                                    const AgentCalendar& calendar);

    static std::optional<FlooringDecision> downgradeIfInvalid(const FlooringDecision& decision,
                                                              const FlooringInquiry& inquiry,
                                                              const Rules& rules, const QDateTime& now,
                                                              const AgentCalendar& calendar);

    // The first occurrence of each text, in order.
    static QList<QString> uniqued(const QList<QString>& texts);
};

} // namespace orvane
