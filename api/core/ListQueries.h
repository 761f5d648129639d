#pragma once

#include "api/core/CalendarDay.h"
#include "api/core/Endpoint.h"
#include "api/core/ServiceEnums.h"
#include "api/core/WorkspaceEnums.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <utility>

namespace orvane {

// One item per pair whose text is present and not empty, in order.
QList<QueryItem> makeQueryItems(const QList<std::pair<QString, std::optional<QString>>>& pairs);

// A boolean list filter travels as "true" when set and not at all otherwise.
inline std::optional<QString> queryFlag(bool set) {
    return set ? std::optional<QString>(QStringLiteral("true")) : std::nullopt;
}

struct IssueListQuery {
    // A row of the issue list, named by its last update and its identifier.
    struct KeysetCursor {
        QDateTime updatedAt;
        QString id;

        // The cursor after an issue list row (anything with an `issue` holding
        // `updatedAt` and `id`).
        template <class Row>
        static KeysetCursor after(const Row& row) {
            return KeysetCursor{row.issue.updatedAt, row.issue.id};
        }
        friend bool operator==(const KeysetCursor&, const KeysetCursor&) = default;
    };

    std::optional<QString> teamKey;
    std::optional<QString> q;
    std::optional<QString> statusId;
    QList<WorkflowStatusType> statusTypes;
    std::optional<IssuePriority> priority;
    std::optional<QString> assigneeId;
    std::optional<QString> projectId;
    std::optional<QString> cycleId;
    bool includeArchived = false;
    bool archivedOnly = false;
    qint64 limit = 50;
    std::optional<qint64> offset;
    std::optional<KeysetCursor> before;

    QList<QueryItem> queryItems() const;
    friend bool operator==(const IssueListQuery&, const IssueListQuery&) = default;
};

struct NotificationQuery {
    NotificationFilter filter = NotificationFilter::all;
    qint64 limit = 50;
    std::optional<QString> cursor;

    QList<QueryItem> queryItems() const;
    friend bool operator==(const NotificationQuery&, const NotificationQuery&) = default;
};

struct WaitingQuery {
    enum class State { open, snoozed };
    static QString rawValue(State state);
    static std::optional<State> stateFromRaw(const QString& raw);

    static inline const QString includeUpcoming = QStringLiteral("upcoming");
    static inline const QString includeNoNextStep = QStringLiteral("no_next_step");

    WaitingView view = WaitingView::mine;
    State state = State::open;
    QList<WaitingItemType> types;
    QList<QString> include;
    std::optional<qint64> limit;

    QList<QueryItem> queryItems() const;
    friend bool operator==(const WaitingQuery&, const WaitingQuery&) = default;
};

struct InvoiceListQuery {
    std::optional<InvoiceKind> kind;
    std::optional<QString> status;
    std::optional<QString> companyId;
    std::optional<QString> dealId;
    std::optional<QString> projectId;
    std::optional<QString> cursor;
    std::optional<bool> archived;
    std::optional<CalendarDay> from;
    std::optional<CalendarDay> until;
    qint64 limit = 50;

    QList<QueryItem> queryItems() const;
    friend bool operator==(const InvoiceListQuery&, const InvoiceListQuery&) = default;
};

struct OffsetPage {
    qint64 limit = 50;
    qint64 offset = 0;

    static OffsetPage first() { return OffsetPage{50, 0}; }
    OffsetPage next() const { return OffsetPage{limit, offset + limit}; }
    QList<QueryItem> queryItems() const;
    friend bool operator==(const OffsetPage&, const OffsetPage&) = default;
};

// An entry of a history (activity, status updates); a page holds the entries before it.
struct HistoryCursor {
    QDateTime beforeCreatedAt;
    QString beforeId;

    // "limit", then the cursor's two items when there is one.
    static QList<QueryItem> queryItems(qint64 limit, const std::optional<HistoryCursor>& cursor);
    friend bool operator==(const HistoryCursor&, const HistoryCursor&) = default;
};

} // namespace orvane
