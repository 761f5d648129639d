/*
 * Supplies the default failure sentence: the exception's what(), read as UTF-8.
 */
#include "app/agent/PlaybookAgentLink.h"

namespace orvane {

QString PlaybookAgentLink::errorText(const std::exception& error) const {
    return QString::fromUtf8(error.what());
}

} // namespace orvane
