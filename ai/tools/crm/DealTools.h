#pragma once

// What the deal and invoice tools share: money as text, the pipeline's word, the invoicing
// access that decides whether money is shown, and the owner, company and contact a person
// names for a deal.

#include "ai/dispatch/AssistantToolContext.h"

#include <optional>
#include <QList>
#include <QString>

namespace orvane {

namespace DealTools {

struct Links {
    std::optional<QString> ownerId;
    std::optional<QString> companyId;
    std::optional<QString> contactId;
    QList<ConfirmLine> lines; // owner, company, contact, as resolved
    friend bool operator==(const Links&, const Links&) = default;
};

// The amount in the record's own currency in the person's locale, without decimals when whole
// ("$12,000", "$1,200.50", "1.200,50 €"). A currency that is missing or unknown gives the plain
// number; a text that is no number comes back unchanged.
QString formatAmount(const QString& amount, const std::optional<QString>& currency);

// "Deal", "Lead", "Inquiry", "Opportunity"; an unknown word as its plural title.
QString pipelineWord(const AssistantWorkspaceContext& meta);

// Whether the person may see invoice money: Send & collect or Manage access.
QCoro::Task<bool> canSeeMoney(const AssistantToolContext& context);

// Owner, then company (only when the workspace keeps companies), then contact; the first
// question ends the resolution.
QCoro::Task<AssistantToolContext::Match<Links>> resolveLinks(std::optional<QString> owner,
                                                             std::optional<QString> company,
                                                             std::optional<QString> contact,
                                                             const AssistantToolContext& context);

} // namespace DealTools

} // namespace orvane
