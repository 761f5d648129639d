/*
 * Builds a short place text from an address; city Oslo and country Norway give "Oslo, Norway".
 */
#include "api/crm/CrmLocation.h"

#include <QStringList>

namespace orvane {

QString CrmLocation::summary() const {
    QStringList parts;
    for (const auto* part : {&city, &region, &country}) {
        if (*part && !(*part)->isEmpty())
            parts.append(**part);
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace orvane
