#pragma once

#include "api/crm/DealRecords.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvane {

// The deal form's values: a new deal placed by the page that opens the form, or taken from
// a stored deal.
struct DealDraft {
    QString name;
    QString scopeMd;
    std::optional<QString> stageId;
    std::optional<QString> ownerId;
    std::optional<QString> initiativeId;
    std::optional<QString> valueAmount; // canonical amount text
    QString valueCurrency = QStringLiteral("USD");
    std::optional<QString> companyId;
    QList<QString> contactIds;

    DealDraft(std::optional<QString> stageId = std::nullopt, std::optional<QString> ownerId = std::nullopt,
              std::optional<QString> companyId = std::nullopt, QList<QString> contactIds = {});
    explicit DealDraft(const Deal& deal);

    QString trimmedName() const;
    QStringList problems() const;
    bool canSave() const { return problems().isEmpty(); }

    CreateDealInput createInput() const;
    // Only the fields that differ from `stored`.
    UpdateDealInput updateInput(const Deal& stored) const;

    friend bool operator==(const DealDraft&, const DealDraft&) = default;
};

size_t qHash(const DealDraft& draft, size_t seed = 0);

} // namespace orvane
