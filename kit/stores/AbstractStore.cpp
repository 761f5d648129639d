/*
 * Supplies steps that stores share: comparing a record with a sent change, waiting for pending
 * paints, reaching the road for writes and telling whose data a cache key names. The workspace and
 * session stores are held through QPointer, so workspaceScope and signedInOwner test them before
 * use.
 */
#include "kit/stores/AbstractStore.h"

#include "api/core/TimerAwait.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "kit/writes/RecordWrites.h"

#include <QJsonObject>

namespace orvane {

// Recurses into objects and looks only at the keys that were sent, so further fields of the record
// do not matter and an empty input object is held by any object. Arrays and plain values must be
// equal as a whole.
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
            // {"archived": true} holds when "archivedAt" has a value, {"archived": false} when it
            // is null or absent.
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

QCoro::Task<void> AbstractStore::afterPaints() {
    // A timer runs after the posted events, the widgets' update requests included.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    co_await timedOut(timer);
}

QList<AbstractStore::Load> AbstractStore::loads() {
    return {{QStringLiteral("refresh"), false, [this] { return refresh(); }}};
}

StoreWrites AbstractStore::writes() {
    return StoreWrites(RecordWrites::of(m_workspace, this), this);
}

RecordWrites& AbstractStore::road() {
    return RecordWrites::of(m_workspace, this);
}

std::optional<WorkspaceScope> AbstractStore::workspaceScope() const {
    return m_workspace ? m_workspace->workspaceScope() : std::nullopt;
}

bool AbstractStore::signedInOwner(const CacheKey& key) const {
    const std::optional<QString> account = key.accountId();
    if (!account)
        return true;
    std::optional<QString> person;
    // With a session store, its user alone decides: while nobody is signed in, person stays none
    // and a key that names an account is refused. The workspace's account counts only when there
    // is no session store.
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
