/*
 * Loads a network information backend on start and passes its state on as plain reachable or
 * unreachable reports. Listeners should be connected before the start, since the first report is
 * emitted during that call.
 */
#include "kit/platform/NetworkReachability.h"

#include "platform/NetworkModule.h"

#include <QLoggingCategory>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(reachabilityLog, "orvane.app.network")

} // namespace

QtNetworkReachability::QtNetworkReachability(QObject* parent)
    : QtNetworkReachability(&QtNetworkReachability::loadSystemBackend, parent) {}

QtNetworkReachability::QtNetworkReachability(Load load, QObject* parent)
    : NetworkReachability(parent)
    , m_load(std::move(load)) {}

QNetworkInformation* QtNetworkReachability::loadSystemBackend() {
    NetworkModule* module = networkModule();
    return module ? module->loadReachabilityBackend() : nullptr;
}

void QtNetworkReachability::start() {
    if (m_started)
        return;
    // Set before loading, so a start that finds no backend is not tried again.
    m_started = true;
    QNetworkInformation* information = m_load ? m_load() : nullptr;
    if (!information) {
        qCInfo(reachabilityLog) << "no network information backend; reachability goes unreported";
        return;
    }
    NetworkModule* module = networkModule();
    if (!module) {
        qCInfo(reachabilityLog) << "no network module; reachability goes unreported";
        return;
    }
    // Following begins before the current state is read, so a change in between is not lost.
    module->followReachability(information, this, [this](QNetworkInformation::Reachability reachability) {
        Q_EMIT reported(isReachable(reachability));
    });
    // The state at the start is a report of its own, unless the backend has not measured yet.
    const QNetworkInformation::Reachability now = module->reachability(information);
    // Unknown would otherwise be reported as unreachable, though nothing has been measured.
    if (now != QNetworkInformation::Reachability::Unknown)
        Q_EMIT reported(isReachable(now));
}

} // namespace orvane
