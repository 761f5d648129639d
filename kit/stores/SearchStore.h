#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "api/issues/SearchRecords.h"
#include "kit/app/OrvaneRoute.h"
#include "kit/app/RecentItem.h"
#include "kit/app/ServiceAPI.h"
#include "kit/app/Settings.h"
#include "kit/stores/LoadState.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QDateTime>

namespace orvane {

class DiskCache;
class SessionStore;
class WorkspaceStore;

// Search across the workspace as the person types, and the workspace's recently visited places.
class SearchStore : public QObject {
    Q_OBJECT
public:
    static constexpr int minimumQueryLength = 2;
    static constexpr std::chrono::milliseconds typingPause{180};

    SearchStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                SessionStore* session, QObject* parent = nullptr);

    const QString& query() const { return m_query; }
    // A changed text drops the pending search; a long enough one searches after a short pause,
    // a shorter one clears the results at once.
    void setQuery(const QString& query);
    bool isActive() const;
    const QList<SearchResult>& results() const { return m_results; }
    bool hasMore() const { return m_hasMore; }
    bool isSearching() const { return m_isSearching; }
    const std::optional<PresentableError>& error() const { return m_error; }

    // The place a result opens; none for a kind this client does not know.
    static std::optional<OrvaneRoute> route(const SearchResult& result);

    QPointer<Settings> settings;
    const QList<RecentItem>& recents() const { return m_recents; }
    void reloadRecents();
    void recordVisit(const OrvaneRoute& route, const QString& title, const std::optional<QString>& subtitle);
    void remember(const OrvaneRoute& route, const QString& title, const std::optional<QString>& subtitle) {
        recordVisit(route, title, subtitle);
    }
    void clearRecents();

    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> search(quint64 generation, QString text);
    std::optional<QString> workspaceId() const;
    void setResults(QList<SearchResult> value);
    void setHasMore(bool value);
    void setSearching(bool value);
    void setError(std::optional<PresentableError> value);

    ServiceAPI m_api;
    std::shared_ptr<DiskCache> m_cache;
    QPointer<WorkspaceStore> m_workspace;
    QPointer<SessionStore> m_session;

    QString m_query;
    QList<SearchResult> m_results;
    bool m_hasMore = false;
    bool m_isSearching = false;
    std::optional<PresentableError> m_error;
    QList<RecentItem> m_recents;
    QTimer m_pause;
    // Bumped by every change of the query: an answer for an older text is dropped.
    quint64 m_generation = 0;
};

} // namespace orvane
