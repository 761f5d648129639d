#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QDateTime>
#include <QTimeZone>
#include <QWidget>

#include "api/issues/IssueRecords.h"
#include "api/planning/CycleRecords.h"
#include "api/planning/ProjectRecords.h"
#include "kit/workspace/WorkspaceLookup.h"

namespace orvane {

class PageViewPicker;

// A cycle's progress, worked out on the device from its issues: the headline counts by the
// issues' current status types, and a burn-up of daily counts by their timestamps.
struct CycleProgress {
    enum class Series { scope, started, completed };
    struct Point {
        QDateTime day; // the start of a day in the person's calendar
        Series series = Series::scope;
        qint64 value = 0;
        // The series' name and the day's seconds since 1970.
        QString id() const;
        friend bool operator==(const Point&, const Point&) = default;
    };

    qint64 scope = 0;
    qint64 started = 0;
    qint64 completed = 0;
    QList<Point> points; // per day, in day order: scope, started, completed
    QDateTime start;
    QDateTime end;

    // Days are cut in `zone`, the person's time zone unless a test gives another.
    static CycleProgress make(const Cycle& cycle, const QList<IssueListItem>& issues, const QDateTime& now,
                              const WorkspaceLookup& lookup,
                              const QTimeZone& zone = QTimeZone::systemTimeZone());
    // Share of the scope, in whole percent, halves away from zero; 0 without scope.
    qint64 percent(qint64 count) const;
    // The chart's top: at least 1, the scope and every daily value.
    qint64 chartTop() const;

    static QString seriesName(Series series);
};

// The groups of a cycle's issues by assignee, label, priority or project, each with its
// count of issues that are not canceled and of those completed.
struct CycleBreakdown {
    enum class Kind { assignees, labels, priority, projects };
    struct Group {
        QString id;
        QString name;
        qint64 total = 0;
        qint64 completed = 0;
        friend bool operator==(const Group&, const Group&) = default;
    };
    static QString title(Kind kind);
    static QList<Group> groups(Kind kind, const QList<IssueListItem>& items, const WorkspaceLookup& lookup,
                               const QList<Project>& projects);
};

// A 16-point ring: a track and, from the top clockwise, the share done.
class ProgressRing : public QWidget {
    Q_OBJECT
public:
    explicit ProgressRing(double fraction, QWidget* parent = nullptr);
    double fraction() const { return m_fraction; }
    QSize sizeHint() const override { return {16, 16}; }
    static void paint(class QPainter& painter, const QRectF& rect, double fraction);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fraction;
};

// The progress card: three figures over the burn-up chart.
class CycleProgressView : public QWidget {
    Q_OBJECT
public:
    explicit CycleProgressView(const CycleProgress& progress, QWidget* parent = nullptr);
    // The figures' value texts: scope, started and completed.
    QStringList figureTexts() const { return m_figures; }

private:
    QStringList m_figures;
};

// The breakdown card: a picker of the kind over one row per group.
class CycleBreakdownView : public QWidget {
    Q_OBJECT
public:
    CycleBreakdownView(QList<IssueListItem> items, WorkspaceLookup lookup, QList<Project> projects,
                       QWidget* parent = nullptr);
    CycleBreakdown::Kind kind() const { return m_kind; }
    void setKind(CycleBreakdown::Kind kind);
    // The rows as shown: "name completed/total", or the empty text.
    const QStringList& rowTexts() const { return m_rowTexts; }
    PageViewPicker* picker() const { return m_picker; }

Q_SIGNALS:
    void kindChanged(CycleBreakdown::Kind kind);

private:
    void rebuild();

    QList<IssueListItem> m_items;
    WorkspaceLookup m_lookup;
    QList<Project> m_projects;
    CycleBreakdown::Kind m_kind = CycleBreakdown::Kind::assignees;
    PageViewPicker* m_picker = nullptr;
    QWidget* m_rows = nullptr;
    QStringList m_rowTexts;
};

} // namespace orvane
