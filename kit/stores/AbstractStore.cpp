#include "kit/stores/AbstractStore.h"

#include "api/core/APIError.h"
#include "kit/session/SessionStore.h"
#include "kit/stores/RecordWrites.h"
#include "kit/workspace/PresentableError.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QJsonObject>

namespace orvane {

namespace {

// Whether `failure` is an `Error` that `test` accepts.
template <class Error, class Test>
bool failureIs(const std::exception_ptr& failure, Test test) {
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return test(error);
    } catch (...) {
    }
    return false;
}

const QString unconfirmedWriteTitle = QStringLiteral("Change not confirmed");

} // namespace

bool isNotFoundFailure(const std::exception_ptr& failure) {
    return failureIs<APIError>(failure, [](const APIError& error) { return error.isNotFound(); });
}

bool isLostInTransitFailure(const std::exception_ptr& failure) {
    return failureIs<APIError>(failure, [](const APIError& error) { return error.isLostInTransit(); });
}

std::exception_ptr unconfirmedWriteFailure() {
    return std::make_exception_ptr(PresentableError(
        unconfirmedWriteTitle,
        QStringLiteral("The connection was lost before Orvane answered, so the change may not have been "
                       "saved. Refresh to see what Orvane holds."),
        std::nullopt, true, std::nullopt));
}

bool isUnconfirmedWriteFailure(const std::exception_ptr& failure) {
    return failureIs<PresentableError>(
        failure, [](const PresentableError& error) { return error.title() == unconfirmedWriteTitle; });
}

bool jsonHoldsChanges(const QJsonValue& record, const QJsonValue& input) {
    if (!input.isObject())
        return record == input;
    if (!record.isObject())
        return false;
    const QJsonObject held = record.toObject();
    const QJsonObject sent = input.toObject();
    for (auto it = sent.constBegin(); it != sent.constEnd(); ++it) {
        // A flag the record keeps as the instant it was set: "archived" as "archivedAt",
        // "completed" as "completedAt".
        const QString instant = it.key() + QLatin1String("At");
        if ((it.key() == QLatin1String("archived") || it.key() == QLatin1String("completed")) &&
            it.value().isBool() && !held.contains(it.key())) {
            const QJsonValue at = held.value(instant);
            if (it.value().toBool() != !(at.isNull() || at.isUndefined()))
                return false;
            continue;
        }
        const QJsonValue value = held.value(it.key());
        if (it.value().isNull() ? !(value.isNull() || value.isUndefined())
                                : !jsonHoldsChanges(value, it.value()))
            return false;
    }
    return true;
}

AbstractStore::AbstractStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                             SessionStore* session, QObject* parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_cache(std::move(cache))
    , m_workspace(workspace)
    , m_session(session) {}

RecordWrites& AbstractStore::writes() {
    return RecordWrites::of(m_workspace, this);
}

std::optional<WorkspaceScope> AbstractStore::workspaceScope() const {
    return m_workspace ? m_workspace->workspaceScope() : std::nullopt;
}

bool AbstractStore::signedInOwner(const CacheKey& key) const {
    std::optional<QString> account;
    if (const auto* workspace = std::get_if<CacheKey::Workspace>(&key.scope()))
        account = workspace->accountId;
    else if (const auto* owner = std::get_if<CacheKey::Account>(&key.scope()))
        account = owner->id;
    if (!account)
        return true;
    std::optional<QString> person;
    if (m_session) {
        const std::optional<Session> session = m_session->state().session();
        if (session && session->user)
            person = session->user->id;
    } else if (const std::optional<WorkspaceScope> scope = workspaceScope()) {
        person = scope->accountId;
    }
    return person == account;
}

} // namespace orvane
