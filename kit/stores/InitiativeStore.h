#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "api/issues/ResumeContext.h"
#include "api/planning/InitiativeRecords.h"
#include "api/planning/PlanningInputs.h"
#include "kit/stores/AbstractStore.h"
#include "kit/stores/NamedCases.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QHash>

namespace orvane {

class DiskCache;
class SessionStore;
class WorkspaceStore;

// Which initiatives the list shows.
enum class InitiativeView { active, planned, all };

template <>
struct CaseNames<InitiativeView> {
    static constexpr bool named = true;
    static constexpr NamedCases<InitiativeView, 3> cases{{
        {InitiativeView::active, QLatin1StringView("active"), QLatin1StringView("Active")},
        {InitiativeView::planned, QLatin1StringView("planned"), QLatin1StringView("Planned")},
        {InitiativeView::all, QLatin1StringView("all"), QLatin1StringView("All initiatives")},
    }};
};

inline const std::array<InitiativeView, 3>& allInitiativeViews() {
    return allCases<InitiativeView>();
}
inline std::optional<InitiativeView> initiativeViewFromRaw(const QString& raw) {
    return caseFromRaw<InitiativeView>(raw);
}

// The workspace's initiatives, filtered on the device by the view, with the details and briefs
// of the initiatives opened so far.
class InitiativeStore : public AbstractStore {
    Q_OBJECT
public:
    static constexpr qint64 pageLimit = 100;

    InitiativeStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                    SessionStore* session, QObject* parent = nullptr);

    InitiativeView view() const { return m_view; }
    // Fetches nothing: the visible list is derived anew.
    void setView(InitiativeView view);
    const QList<Initiative>& initiatives() const { return m_initiatives; }
    const QHash<QString, InitiativeDetail>& details() const { return m_details; }
    const QHash<QString, GenericResumeContext>& briefs() const { return m_briefs; }
    const LoadState& load() const { return m_load; }

    QList<Initiative> visibleInitiatives() const;

    // Never throw: list failures land in load(); detail failures are dropped.
    QCoro::Task<void> restoreAndRefresh();
    QCoro::Task<void> refresh() override;
    QCoro::Task<std::optional<InitiativeDetail>> loadDetail(QString id);

    // Throw the service's error and leave the store as it was.
    QCoro::Task<Initiative> create(CreateInitiativeInput input);
    QCoro::Task<Initiative> update(QString id, UpdateInitiativeInput input);
    QCoro::Task<Initiative> setArchived(QString id, bool archived);
    QCoro::Task<void> postUpdate(QString initiativeId, Health health, QString bodyMd);
    QCoro::Task<void> editUpdate(QString initiativeId, QString updateId, Health health, QString bodyMd);
    QCoro::Task<void> setUpdateArchived(QString initiativeId, QString updateId, bool archived);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> editedUpdate(QString initiativeId, QString updateId, EditStatusUpdateInput input);
    // The initiative as the person reads it in a message.
    QString initiativeNamed(const QString& id) const;
    void applyAnswer(const QString& id, const Initiative& answer);
    void setInitiatives(QList<Initiative> value);
    void updateLoad(const LoadTransition& transition) override;

    InitiativeView m_view = InitiativeView::active;
    QList<Initiative> m_initiatives;
    QHash<QString, InitiativeDetail> m_details;
    QHash<QString, GenericResumeContext> m_briefs;
    LoadState m_load;
};

} // namespace orvane
