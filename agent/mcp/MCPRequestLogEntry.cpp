/*
 * Turns the outcome of one request into a single log line and a severity, both worked out from the
 * entry's fields alone, and writes the line at that severity.
 */
#include "agent/mcp/MCPRequestLogEntry.h"

#include "agent/core/AgentLog.h"

#include <cmath>
#include <QHashFunctions>

namespace orvane {

QString MCPRequestLogEntry::description() const {
    QString line = QStringLiteral("POST /mcp ") + method;
    if (tool)
        line += QLatin1Char(' ') + *tool;
    line += QLatin1Char(' ') + (status ? QString::number(*status) : QStringLiteral("\u2014"));
    // Whole milliseconds, cut rather than rounded: 0.2349 s prints as 234ms, and anything under a
    // millisecond as 0ms.
    line += QLatin1Char(' ') + QString::number(static_cast<qint64>(std::trunc(duration * 1000.0))) +
            QStringLiteral("ms");
    if (rpcCode)
        line += QStringLiteral(" rpc=") + QString::number(*rpcCode);
    if (failure)
        line += QStringLiteral(" error=") + *failure;
    return line;
}

MCPRequestLogEntry::Level MCPRequestLogEntry::level() const {
    if (failure)
        return Level::error;
    // Must come before the 400 test, which a 503 would also pass.
    if (status && *status >= 500)
        return Level::error;
    if (status && *status >= 400)
        return Level::info;
    if (rpcCode)
        return Level::info;
    return Level::debug;
}

void MCPRequestLogEntry::log(const MCPRequestLogEntry& entry) {
    const QString line = entry.description();
    switch (entry.level()) {
    case Level::error:
        // An error entry goes out as a Qt warning. The "%s" keeps percent signs in the line from
        // being read as format specifiers.
        qCWarning(AgentLog::mcp, "%s", qUtf8Printable(line));
        break;
    case Level::info:
        qCInfo(AgentLog::mcp, "%s", qUtf8Printable(line));
        break;
    case Level::debug:
        qCDebug(AgentLog::mcp, "%s", qUtf8Printable(line));
        break;
    }
}

size_t qHash(const MCPRequestLogEntry& entry, size_t seed) {
    // Presence is hashed beside each value, so that a missing status and a status of 0, which
    // compare unequal, also feed the hash differently.
    seed = qHashMulti(seed, entry.method, entry.tool.value_or(QString()), entry.tool.has_value(),
                      entry.status.value_or(0), entry.status.has_value(), entry.rpcCode.value_or(0),
                      entry.rpcCode.has_value(), entry.duration);
    return qHashMulti(seed, entry.failure.value_or(QString()), entry.failure.has_value());
}

} // namespace orvane
