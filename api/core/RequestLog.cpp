/*
 * Turns one finished transfer into a log line and chooses the level it is logged at. The default
 * sink takes the level from the entry first and then writes its description to the matching Qt
 * category level.
 */
#include "api/core/RequestLog.h"

namespace orvane {

Q_LOGGING_CATEGORY(requestLogger, "orvane.app.api")

QString RequestLogEntry::description() const {
    QString line = wireText(method) + QLatin1Char(' ') + path;
    // A dash stands in when there was no status, so the duration keeps its place in the line. The
    // cast below truncates: 0.1439 s prints as 143ms.
    line += QLatin1Char(' ') + (status ? QString::number(*status) : QStringLiteral("\u2014"));
    line += QLatin1Char(' ') + QString::number(static_cast<qint64>(duration * 1000.0)) + QStringLiteral("ms");
    if (requestId)
        line += QStringLiteral(" rid=") + *requestId;
    if (failure)
        line += QStringLiteral(" error=") + *failure;
    return line;
}

RequestLogEntry::Level RequestLogEntry::level() const {
    // A failure outranks the status, so a 200 that carries one is still an error.
    if (failure || (status && *status >= 500))
        return Level::error;
    if (status && *status >= 400)
        return Level::info;
    return Level::debug;
}

void defaultRequestLogSink(const RequestLogEntry& entry) {
    switch (entry.level()) {
    case RequestLogEntry::Level::error:
        if (requestLogger().isWarningEnabled())
            qCWarning(requestLogger).noquote() << entry.description();
        break;
    case RequestLogEntry::Level::info:
        if (requestLogger().isInfoEnabled())
            qCInfo(requestLogger).noquote() << entry.description();
        break;
    case RequestLogEntry::Level::debug:
        if (requestLogger().isDebugEnabled())
            qCDebug(requestLogger).noquote() << entry.description();
        break;
    }
}

} // namespace orvane
