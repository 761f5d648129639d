#pragma once

#include "api/core/WorkspaceEnums.h"

#include <optional>
#include <QList>
#include <QString>

namespace orvane {

// The fixed option lists of the company and contact forms and the labels under which
// stored option identifiers and connection strengths are shown.
namespace CrmOptions {

// `id` is what the service stores, `label` what the person sees.
struct Option {
    QString id;
    QString label;
    friend bool operator==(const Option&, const Option&) = default;
};

const QList<Option>& arrBuckets();
const QList<Option>& employeeRanges();
const QList<Option>& companyCategories();

inline const QString activityLabel = QStringLiteral("Activity (90 days)");
inline const QString signalsHint =
    QStringLiteral("Leave these empty and Orvane keeps them up to date. Setting one here sets them by hand.");

// The label of the entry with this identifier; none for no identifier or one not listed.
std::optional<QString> label(const std::optional<QString>& id, const QList<Option>& options);
QString connectionStrengthLabel(const ConnectionStrength& strength);

} // namespace CrmOptions

} // namespace orvane
