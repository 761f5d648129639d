#include "kit/interactions/DeviceRecordingModel.h"

#include "api/core/APIError.h"
#include "kit/app/AppServices.h"
#include "kit/interactions/EvolutionCalendarSource.h"
#include "kit/interactions/LocalMailSource.h"
#include "kit/interactions/LocalMailStore.h"
#include "kit/interactions/MailSourceError.h"
#include "kit/interactions/RecordingTexts.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "kit/writes/RecordWrites.h"

#include <QCoreApplication>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace orvane {

DeviceRecordingModel::DeviceRecordingModel(std::shared_ptr<InteractionDeviceSource> calendarSource,
                                           std::shared_ptr<InteractionDeviceSource> mailSource,
                                           QObject* parent)
    : QObject(parent)
    , m_calendarSource(std::move(calendarSource))
    , m_mailSource(std::move(mailSource)) {}

std::unique_ptr<DeviceRecordingModel> DeviceRecordingModel::makeDefault() {
    std::shared_ptr<InteractionDeviceSource> mail;
    if (!runsInSandbox())
        mail = LocalMailSource::makeDefault();
    return std::make_unique<DeviceRecordingModel>(std::make_shared<EvolutionCalendarSource>(), mail);
}

std::optional<InteractionScanScope> DeviceRecordingModel::scanScope(const AppServices& services) {
    const SessionState& state = services.session()->state();
    if (!state.isSignedIn())
        return std::nullopt;
    const auto session = state.session();
    if (!session || !session->user || session->user->email.isEmpty())
        return std::nullopt;
    const auto& workspace = services.workspace()->currentId();
    if (!workspace)
        return std::nullopt;
    return InteractionScanScope{services.environment().id, session->user->email, *workspace};
}

QString DeviceRecordingModel::makeScannerKey(const AppServices& services) {
    const auto scope = scanScope(services);
    if (!scope)
        return {};
    return QStringList{QString::number(reinterpret_cast<quintptr>(services.api().owner().get())),
                       services.isDemo() ? u"true"_s : u"false"_s, scope->environmentId,
                       scope->accountEmail.toLower(), scope->workspaceId}
        .join(u'|');
}

void DeviceRecordingModel::bind(AppServices* services) {
    if (m_services == services)
        return;
    m_services = services;
    refreshScanner();
    for (const auto& connection : std::as_const(m_watch))
        disconnect(connection);
    m_watch.clear();
    if (!services)
        return;
    const auto changedScope = [this] {
        if (refreshScanner() && onScannerChange)
            onScannerChange();
    };
    m_watch = {connect(services, &AppServices::environmentChanged, this, changedScope),
               connect(services, &AppServices::apiChanged, this, changedScope),
               connect(services, &AppServices::isDemoChanged, this, changedScope),
               connect(services->session(), &SessionStore::stateChanged, this, changedScope),
               connect(services->workspace(), &WorkspaceStore::currentIdChanged, this, changedScope)};
}

bool DeviceRecordingModel::refreshScanner() {
    const QString key = m_services ? makeScannerKey(*m_services) : QString();
    if (key == m_scannerKey)
        return false;
    for (const auto& cancel : std::as_const(m_tasks))
        cancel->cancel();
    m_tasks.clear();
    m_states.clear();
    m_statuses.clear();
    m_scannerKey = key;
    const auto scope = m_services ? scanScope(*m_services) : std::nullopt;
    if (scope) {
        const ServiceAPI& api = m_services->api();
        m_scanner = std::make_shared<InteractionScanner>(
            std::shared_ptr<ClientsAPI>(api.owner(), &api.clients()), RecordingClient::mac,
            m_services->settings(), *scope, [] { return QDateTime::currentDateTimeUtc(); },
            &RecordWrites::of(m_services->workspace(), m_services));
    } else {
        m_scanner.reset();
    }
    Q_EMIT changed();
    return true;
}

void DeviceRecordingModel::setState(RecordedInteractionSource source, SourceState state) {
    m_states.insert(source, std::move(state));
    Q_EMIT changed();
}

void DeviceRecordingModel::record(RecordedInteractionSource source, InteractionScanRange range) {
    if (m_tasks.contains(source) || !m_scanner)
        return;
    std::shared_ptr<InteractionDeviceSource> reader;
    if (source == RecordedInteractionSource::appleMail)
        reader = m_mailSource;
    else if (source == RecordedInteractionSource::appleCalendar)
        reader = m_calendarSource;
    if (!reader)
        return;
    auto cancel = std::make_shared<CancellationSource>();
    m_tasks.insert(source, cancel);
    setState(source, SourceState{InteractionScanProgress{}, std::nullopt, std::nullopt, false});
    auto task = run(source, reader, range, m_scannerKey, cancel->token());
    Q_UNUSED(task);
}

void DeviceRecordingModel::stop(RecordedInteractionSource source) {
    if (const auto cancel = m_tasks.value(source))
        cancel->cancel();
}

QCoro::Task<void> DeviceRecordingModel::run(RecordedInteractionSource source,
                                            std::shared_ptr<InteractionDeviceSource> reader,
                                            InteractionScanRange range, QString key,
                                            CancellationToken cancel) {
    QPointer<DeviceRecordingModel> self(this);
    const auto scanner = m_scanner;
    // Reports may come from the reader's thread; each is applied on the main thread while this
    // recording is still the current one.
    InteractionScanner::Progress progress = [self, source, key](const InteractionScanProgress& report) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, source, key, report] {
                if (!self || self->m_scannerKey != key || !self->m_tasks.contains(source))
                    return;
                SourceState state = self->m_states.value(source);
                state.progress = report;
                self->setState(source, state);
            },
            Qt::QueuedConnection);
    };
    std::optional<InteractionScanReport> report;
    std::exception_ptr error;
    try {
        report = co_await scanner->scan(reader, range, progress, cancel);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self || self->m_scannerKey != key)
        co_return; // the scope changed meanwhile; its state is gone
    self->m_tasks.remove(source);
    SourceState state;
    if (report) {
        state.result = RecordingTexts::summary(*report);
    } else {
        bool cancelled = false;
        try {
            std::rethrow_exception(error);
        } catch (const APIError& apiError) {
            cancelled = apiError.isCancelled();
        } catch (...) {
        }
        if (cancelled)
            state.result = RecordingTexts::stopped;
        else
            state.problem = problemText(error);
    }
    self->setState(source, state);
    auto refresh = self->refreshStatuses();
    Q_UNUSED(refresh);
}

QString DeviceRecordingModel::problemText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const InteractionScanError& scanError) {
        return scanError.message();
    } catch (const MailSourceError& mailError) {
        return mailError.message();
    } catch (const CalendarSourceError& calendarError) {
        return calendarError.message();
    } catch (...) {
        return PresentableError::from(std::current_exception()).message();
    }
}

QCoro::Task<void> DeviceRecordingModel::forget(RecordedInteractionSource source) {
    if (!m_scanner || m_tasks.contains(source))
        co_return;
    QPointer<DeviceRecordingModel> self(this);
    const QString key = m_scannerKey;
    const auto scanner = m_scanner;
    SourceState state = m_states.value(source);
    state.problem.reset();
    state.forgetting = true;
    setState(source, state);
    std::optional<ForgetInteractionSourceResult> result;
    std::exception_ptr error;
    try {
        result = co_await scanner->forget(source);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self || self->m_scannerKey != key)
        co_return;
    SourceState done;
    if (result)
        done.result = RecordingTexts::forgotten(*result, source);
    else
        done.problem = problemText(error);
    self->setState(source, done);
    co_await self->refreshStatuses();
}

QCoro::Task<void> DeviceRecordingModel::refreshStatuses() {
    if (!m_scanner)
        co_return;
    QPointer<DeviceRecordingModel> self(this);
    const QString key = m_scannerKey;
    const auto scanner = m_scanner;
    QList<InteractionSourceStatus> answer;
    try {
        answer = co_await scanner->sources();
    } catch (...) {
        co_return; // the figures shown stay as they were
    }
    if (!self || self->m_scannerKey != key)
        co_return;
    QHash<RecordedInteractionSource, InteractionSourceStatus> statuses;
    for (const InteractionSourceStatus& status : answer) {
        if (!statuses.contains(status.source))
            statuses.insert(status.source, status);
    }
    if (statuses != self->m_statuses) {
        self->m_statuses = statuses;
        Q_EMIT self->changed();
    }
}

} // namespace orvane
