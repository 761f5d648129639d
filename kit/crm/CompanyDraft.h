#pragma once

#include "api/crm/CompanyRecords.h"
#include "kit/crm/SocialDraft.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvane {

// The company form's values: empty for a new company or taken from a stored one. Gives the
// form's messages, the create input, and an update input that carries only what changed.
struct CompanyDraft {
    QString name;
    QList<QString> domains;
    QString descriptionMd;
    std::optional<QString> teamId;
    QList<QString> categories;
    std::optional<QString> employeeRange;
    std::optional<CalendarDay> foundationDate;
    // None until the person picks one (the picker then shows "No activity"): the service infers
    // the strength of a record that was never given one, and sending a value would stop that.
    std::optional<ConnectionStrength> connectionStrength;
    std::optional<CrmLocation> primaryLocation;
    SocialDraft socials;
    std::optional<QString> estimatedArr;
    std::optional<QString> fundingRaisedAmount; // canonical amount text
    QString fundingRaisedCurrency = QStringLiteral("USD");
    QList<QString> dealIds;

    CompanyDraft() = default;
    // `dealIds`: the deals linked to the company now.
    CompanyDraft(const Company& company, QList<QString> dealIds);

    QString trimmedName() const;
    QStringList problems() const;
    bool canSave() const { return problems().isEmpty(); }

    CreateCompanyInput createInput() const;
    // Only the fields that differ from `stored`; `originalDealIds` are the deals the draft
    // was made with.
    UpdateCompanyInput updateInput(const Company& stored, const QList<QString>& originalDealIds) const;

    friend bool operator==(const CompanyDraft&, const CompanyDraft&) = default;
};

size_t qHash(const CompanyDraft& draft, size_t seed = 0);

} // namespace orvane
