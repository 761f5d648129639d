/*
 * Turns a cycle's issues into figures and draws them. CycleProgress::make computes the present
 * totals and a series of daily points, and CycleBreakdown::groups sorts the same issues into
 * counted groups; neither touches a widget. CycleProgressView shows one finished CycleProgress as
 * three figures above a step chart. CycleBreakdownView keeps its own copies of the data, so it can
 * group again when another kind is picked. Canceled issues are left out in both, but the totals go
 * by the present status while the daily points go by timestamps.
 */
#include "app/planning/CycleProgress.h"

#include "platform/LineChartModule.h"

#include "design/page/PageChrome.h"
#include "design/page/PageViewPicker.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneEnums.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"
#include "kit/workspace/DateText.h"
#include "kit/workspace/RowLabels.h"
#include "platform/BackendModule.h"

#include <QHash>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// The instant is moved into the zone before its date is taken: 23:30 UTC on the 1st belongs to the
// 2nd in a zone two hours ahead. startOfDay also copes with days whose midnight is skipped by a
// clock change.
QDateTime dayStart(const QDateTime& instant, const QTimeZone& zone) {
    return instant.toTimeZone(zone).date().startOfDay(zone);
}

QColor seriesColor(CycleProgress::Series series) {
    switch (series) {
    case CycleProgress::Series::scope:
        return OrvaneColor::textTertiary();
    case CycleProgress::Series::started:
        return OrvaneColor::warn();
    case CycleProgress::Series::completed:
        break;
    }
    return OrvaneColor::info();
}

// Stands for a time that is not set. As the largest value it fails every "before the cut" test, so
// no separate flag is needed.
constexpr qint64 never = std::numeric_limits<qint64>::max();

// An issue's instants as milliseconds, so each day's cut compares integers only.
struct Stamps {
    qint64 created;
    qint64 canceled;
    qint64 started;
    qint64 completed;
};

} // namespace

QString CycleProgress::seriesName(Series series) {
    switch (series) {
    case Series::scope:
        return u"Scope"_s;
    case Series::started:
        return u"Started"_s;
    case Series::completed:
        break;
    }
    return u"Completed"_s;
}

// Series name and day in seconds with one decimal: a completed point at 86'400'000 ms gives
// "Completed-86400.0". The name keeps the three points of one day apart.
QString CycleProgress::Point::id() const {
    return seriesName(series) + u'-' + QString::number(double(day.toMSecsSinceEpoch()) / 1000.0, 'f', 1);
}

// Counts twice, independently: first the totals by present status, then the points by what had
// happened up to each day. The last point therefore need not equal the totals.
CycleProgress CycleProgress::make(const Cycle& cycle, const QList<IssueListItem>& issues,
                                  const QDateTime& now, const WorkspaceLookup& lookup,
                                  const QTimeZone& zone) {
    CycleProgress progress;
    QList<Stamps> stamps;
    stamps.reserve(issues.size());
    const auto& statuses = lookup.statusesById();
    for (const IssueListItem& item : issues) {
        const Issue& issue = item.issue;
        const auto status = statuses.constFind(issue.statusId);
        // An issue whose status the directory lacks still counts in the scope, but neither as
        // started nor as completed.
        const auto type = status == statuses.cend() ? WorkflowStatusType::unknown : status->type.kind();
        // Started here means in that state now, without the completed ones. Of five issues with
        // one canceled, two started, one completed and one not begun, scope is 4, started 2 and
        // completed 1.
        if (type != WorkflowStatusType::canceled) {
            ++progress.scope;
            progress.started += type == WorkflowStatusType::started;
            progress.completed += type == WorkflowStatusType::completed;
        }
        // An issue completed without a start time counts as started from its completion, so it
        // appears in both lines of the chart.
        const auto& start = issue.startedAt ? issue.startedAt : issue.completedAt;
        stamps.append(Stamps{issue.createdAt.toMSecsSinceEpoch(),
                             issue.canceledAt ? issue.canceledAt->toMSecsSinceEpoch() : never,
                             start ? start->toMSecsSinceEpoch() : never,
                             issue.completedAt ? issue.completedAt->toMSecsSinceEpoch() : never});
    }

    progress.start = dayStart(cycle.startsAt, zone);
    const QDateTime endDay = dayStart(cycle.endsAt, zone);
    // Keeps the end from falling before the start. A cycle from 09:00 to 17:00 of one day has both
    // on the same day start.
    progress.end = endDay > progress.start ? endDay : progress.start;
    const QDateTime today = dayStart(now, zone);

    // Each day and the instant its counts are taken at.
    QList<std::pair<QDateTime, qint64>> days;
    // The cycle has not begun: both ends of the range take their counts at the present moment,
    // which draws level lines across it.
    if (today < progress.start) {
        days = {{progress.start, now.toMSecsSinceEpoch()}, {progress.end, now.toMSecsSinceEpoch()}};
    } else {
        // A running cycle has points up to today, a finished one up to its last day. With a start
        // on Monday, an end on Friday and today Wednesday, there are three days.
        const QDateTime last = std::min(progress.end, today);
        QDate date = progress.start.toTimeZone(zone).date();
        for (QDateTime day = progress.start; day.isValid() && day <= last;) {
            // Steps by calendar date, not by 24 hours, so days of 23 or 25 hours still begin at
            // their own start.
            const QDate next = date.addDays(1);
            const QDateTime nextStart = next.isValid() ? next.startOfDay(zone) : QDateTime();
            // The cut is the start of the next day, so a day's counts take in the whole of it.
            // Without a valid next day, the day's own start has to serve.
            days.append({day, nextStart.isValid() ? nextStart.toMSecsSinceEpoch() : day.toMSecsSinceEpoch()});
            // Ends the loop when the date cannot advance, which would otherwise repeat the same
            // day for ever.
            if (!nextStart.isValid() || nextStart <= day)
                break;
            day = nextStart;
            date = next;
        }
    }

    progress.points.reserve(days.size() * 3);
    for (const auto& [day, cut] : days) {
        qint64 scope = 0;
        qint64 started = 0;
        qint64 completed = 0;
        for (const Stamps& issue : stamps) {
            // An issue is in scope from the day it was created until the day before it was
            // canceled. Created on Monday and canceled on Wednesday at 15:00, it counts on Monday
            // and Tuesday, but not on Wednesday, whose cut is the start of Thursday.
            if (issue.created >= cut || issue.canceled < cut)
                continue;
            ++scope;
            // Each comparison adds 0 or 1. Unlike the total above, a completed issue with an
            // earlier start stays in the started line.
            started += issue.started < cut;
            completed += issue.completed < cut;
        }
        progress.points.append(Point{day, Series::scope, scope});
        progress.points.append(Point{day, Series::started, started});
        progress.points.append(Point{day, Series::completed, completed});
    }
    return progress;
}

// Rounds to the nearest whole number, halves upwards: 1 of 3 gives 33, 2 of 3 gives 67, 1 of 8
// gives 13. An empty scope gives 0 instead of a division by zero.
qint64 CycleProgress::percent(qint64 count) const {
    if (scope == 0)
        return 0;
    return qint64(std::round(double(count) / double(scope) * 100.0));
}

// Earlier days may lie above the present scope: if six issues were open to count last week and two
// were canceled since, scope is 4 but the top is 6. The minimum of 1 gives an empty chart some
// height.
qint64 CycleProgress::chartTop() const {
    qint64 top = std::max<qint64>(1, scope);
    for (const Point& point : points)
        top = std::max(top, point.value);
    return top;
}

QString CycleBreakdown::title(Kind kind) {
    switch (kind) {
    case Kind::assignees:
        return u"Assignees"_s;
    case Kind::labels:
        return u"Labels"_s;
    case Kind::priority:
        return u"Priority"_s;
    case Kind::projects:
        break;
    }
    return u"Projects"_s;
}

// Counts each uncanceled issue under its key, then sorts the groups. By label, an issue with two
// labels counts in two groups and one without labels in none, so the totals need not add up to the
// number of issues.
QList<CycleBreakdown::Group> CycleBreakdown::groups(Kind kind, const QList<IssueListItem>& items,
                                                    const WorkspaceLookup& lookup,
                                                    const QList<Project>& projects) {
    // Maps a key to its position in result. A position stays right when the list grows, where a
    // pointer to a group might not; the final sort breaks the link, but nothing reads the index
    // after it.
    QHash<QString, qsizetype> index;
    QList<Group> result;
    // The name comes as a function because it is needed only when a key is first met. Searching
    // the projects thus happens once for each group, not for each issue.
    auto count = [&](const QString& key, const std::function<QString()>& name, bool done) {
        auto it = index.constFind(key);
        qsizetype at = 0;
        if (it == index.cend()) {
            at = result.size();
            index.insert(key, at);
            result.append(Group{key, name(), 0, 0});
        } else {
            at = *it;
        }
        ++result[at].total;
        result[at].completed += done;
    };
    for (const IssueListItem& item : items) {
        const Issue& issue = item.issue;
        const auto type = lookup.statusType(issue.statusId);
        if (type && type->kind() == WorkflowStatusType::canceled)
            continue;
        // An issue with an unknown status still adds to the total, but is not done.
        const bool done = type && type->kind() == WorkflowStatusType::completed;
        switch (kind) {
        case Kind::assignees: {
            // Issues without an assignee share the key "none" and so form a group of their own.
            const QString key = issue.assigneeId.value_or(u"none"_s);
            count(
                key, [&] { return issue.assigneeId ? lookup.userName(issue.assigneeId) : u"Unassigned"_s; },
                done);
            break;
        }
        case Kind::labels:
            for (const Label& label : item.labels)
                count(
                    label.id, [&] { return label.name; }, done);
            break;
        case Kind::priority: {
            const OrvanePriority priority = priorityRank(issue.priority);
            count(
                toWire(priority), [&] { return priorityLabel(priority); }, done);
            break;
        }
        case Kind::projects: {
            const QString key = issue.projectId.value_or(u"none"_s);
            count(
                key,
                [&] {
                    if (issue.projectId) {
                        for (const Project& project : projects)
                            if (project.id == *issue.projectId)
                                return project.name;
                    }
                    return u"No project"_s;
                },
                done);
            break;
        }
        }
    }
    if (kind == Kind::priority) {
        // The position in the priority menu decides the order, not the size of the group. A key
        // the menu does not have gets 99, behind the listed ones.
        auto position = [](const QString& key) {
            for (size_t i = 0; i < priorityMenuOrder.size(); ++i)
                if (toWire(priorityMenuOrder[i]) == key)
                    return int(i);
            return 99;
        };
        std::stable_sort(result.begin(), result.end(),
                         [&](const Group& a, const Group& b) { return position(a.id) < position(b.id); });
    } else {
        // Largest group first. The sort is stable, so totals of 3, 5 and 3 become 5, 3, 3 with the
        // two equal groups still in the order they were first met.
        std::stable_sort(result.begin(), result.end(),
                         [](const Group& a, const Group& b) { return a.total > b.total; });
    }
    return result;
}

ProgressRing::ProgressRing(double fraction, QWidget* parent)
    : QWidget(parent)
    , m_fraction(fraction) {
    setFixedSize(16, 16);
    setAccessibleName(QString::number(qint64(std::round(fraction * 100))) + u" percent complete"_s);
}

// Draws a full pale ring and the completed share over it. The painter's state is saved and
// restored, so a caller's own pen and hints survive.
void ProgressRing::paint(QPainter& painter, const QRectF& rect, double fraction) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Half of the pen's width of 2.5 on each side, so the stroke stays within the rectangle: in 16
    // pixels the ring is 13.5 across.
    const QRectF ring = rect.adjusted(1.25, 1.25, -1.25, -1.25);
    painter.setPen(QPen(OrvaneColor::hairline(), 2.5, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(ring);
    const double shown = std::clamp(fraction, 0.0, 1.0);
    // Nothing is drawn for zero, as the round caps could leave a dot at the top.
    if (shown > 0) {
        // drawArc counts in sixteenths of a degree and goes clockwise for negative spans. It
        // starts at 90 × 16 = 1440, twelve o'clock; a fraction of 0.25 spans -1440, a quarter
        // turn.
        painter.setPen(QPen(OrvaneColor::info(), 2.5, Qt::SolidLine, Qt::RoundCap));
        // From the top, clockwise.
        painter.drawArc(ring, 90 * 16, -int(std::round(shown * 360 * 16)));
    }
    painter.restore();
}

void ProgressRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_fraction);
}

namespace {

// The chart with its rounded hairline border and the start and end days under it.
class BurnUpChart : public QWidget {
public:
    // Everything is built here and the progress is not kept, so new figures need a new widget.
    BurnUpChart(const CycleProgress& progress, QWidget* parent)
        : QWidget(parent) {
        QList<ChartLine> lines;
        for (CycleProgress::Series series : {CycleProgress::Series::scope, CycleProgress::Series::started,
                                             CycleProgress::Series::completed}) {
            ChartLine line{CycleProgress::seriesName(series), QPen(seriesColor(series), 2), {}};
            // A step at the end of each day: level until the next day, then up or down.
            std::optional<QPointF> previous;
            // The points of the three series lie mixed in one list, and each pass picks out its
            // own.
            for (const CycleProgress::Point& point : progress.points) {
                if (point.series != series)
                    continue;
                const double at = double(point.day.toMSecsSinceEpoch());
                // Repeats the previous value at the new day before the new value, which makes the
                // step. With 2 on the first day and 5 on the second, the line runs (first, 2),
                // (second, 2), (second, 5).
                if (previous)
                    line.points.append(QPointF(at, previous->y()));
                line.points.append(QPointF(at, double(point.value)));
                previous = QPointF(at, double(point.value));
            }
            lines.append(std::move(line));
        }
        const double start = double(progress.start.toMSecsSinceEpoch());
        // At least one millisecond wide, because a cycle within a single day starts and ends at
        // the same instant and would give a range without width.
        const QRectF range(QPointF(start, 0),
                           QPointF(std::max(double(progress.end.toMSecsSinceEpoch()), start + 1),
                                   double(progress.chartTop())));
        // Qt Charts comes with its module, loaded the first time a chart is shown.
        QString unavailable;
        QWidget* view = nullptr;
        if (auto* charts = BackendModule::load<LineChartModule>(u"charts"_s, &unavailable))
            view = charts->createLineChart(lines, range, this);
        else {
            // The module's file named in full, wrapped within the column: a long path may break
            // after any of its slashes rather than widen the page.
            QString note = u"The chart cannot be shown here: "_s + unavailable + u'.';
            note.replace(u'/', u"/\u200B"_s);
            auto* label = new TokenLabel(
                note, OrvaneFont::subheadline(), [] { return OrvaneColor::textTertiary(); }, this);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setObjectName(u"ChartUnavailableNote"_s);
            view = label;
        }
        // Applies to the chart and to the note alike, so the layout keeps its height and the
        // accessible name still gives the figures when no chart can be drawn.
        view->setFixedHeight(150);
        view->setAccessibleName(u"Scope "_s + QString::number(progress.scope) + u", started "_s +
                                QString::number(progress.started) + u", completed "_s +
                                QString::number(progress.completed) + u" over the cycle"_s);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(4);
        column->addWidget(view);
        auto* dates = new QHBoxLayout;
        const QLocale locale;
        auto dayText = [&locale](const QDateTime& day) {
            return DateText::text(day.toLocalTime().date(), DateText::Shape::monthDay, locale);
        };
        dates->addWidget(new TokenLabel(
            dayText(progress.start), OrvaneFont::subheadline(), [] { return OrvaneColor::textTertiary(); },
            this));
        dates->addStretch(1);
        dates->addWidget(new TokenLabel(
            dayText(progress.end), OrvaneFont::subheadline(), [] { return OrvaneColor::textTertiary(); },
            this));
        column->addLayout(dates);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Moved in by half a pixel, so the one-pixel line runs along the middle of the edge pixels
        // and is not cut off.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.setPen(QPen(OrvaneColor::hairline(), 1));
        painter.drawPath(path);
    }
};

} // namespace

CycleProgressView::CycleProgressView(const CycleProgress& progress, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"CycleProgressView"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new TokenLabel(
        u"Progress"_s, OrvaneFont::headline(), [] { return OrvaneColor::textSecondary(); }, this));
    auto* figures = new QHBoxLayout;
    figures->setSpacing(0);
    // Must keep the order of the series array below, as the loop reads both with one index. A
    // scope of 8 with 2 started and 4 completed gives "8", "2 · 25%" and "4 · 50%".
    m_figures = {QString::number(progress.scope),
                 QString::number(progress.started) + u" · "_s +
                     QString::number(progress.percent(progress.started)) + u'%',
                 QString::number(progress.completed) + u" · "_s +
                     QString::number(progress.percent(progress.completed)) + u'%'};
    const CycleProgress::Series series[] = {CycleProgress::Series::scope, CycleProgress::Series::started,
                                            CycleProgress::Series::completed};
    for (int i = 0; i < 3; ++i) {
        auto* figure = new QWidget(this);
        auto* stack = new QVBoxLayout(figure);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(4);
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        auto* dot = new QWidget(figure);
        dot->setFixedSize(8, 8);
        const CycleProgress::Series one = series[i];
        // The series is captured by copy: the array ends with this constructor, while the colour
        // may be asked for later.
        styleWithTokens(
            dot, [one] { return u"background: %1; border-radius: 4px;"_s.arg(seriesColor(one).name()); });
        line->addWidget(dot);
        line->addWidget(new TokenLabel(
            CycleProgress::seriesName(series[i]), OrvaneFont::subheadline(),
            [] { return OrvaneColor::textSecondary(); }, figure));
        line->addStretch(1);
        stack->addLayout(line);
        QFont valueFont = OrvaneFont::font(OrvaneFont::Style::headline, QFont::DemiBold);
        valueFont.setPointSizeF(valueFont.pointSizeF() * 1.2);
        stack->addWidget(new TokenLabel(
            m_figures[i], valueFont, [] { return OrvaneColor::textPrimary(); }, figure));
        figure->setAccessibleName(CycleProgress::seriesName(series[i]) + u' ' + m_figures[i]);
        figures->addWidget(figure, 1);
    }
    column->addLayout(figures);
    column->addWidget(new BurnUpChart(progress, this));
}

// Takes its data by value and moves it into members, since rebuild needs all of it again for each
// change of kind.
CycleBreakdownView::CycleBreakdownView(QList<IssueListItem> items, WorkspaceLookup lookup,
                                       QList<Project> projects, QWidget* parent)
    : QWidget(parent)
    , m_items(std::move(items))
    , m_lookup(std::move(lookup))
    , m_projects(std::move(projects)) {
    setObjectName(u"CycleBreakdownView"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QList<PageViewPicker::Option> options;
    // The picker carries each kind as an int in a QVariant, and the handler below casts it back.
    for (auto kind : {CycleBreakdown::Kind::assignees, CycleBreakdown::Kind::labels,
                      CycleBreakdown::Kind::priority, CycleBreakdown::Kind::projects})
        options.append({QVariant::fromValue(int(kind)), CycleBreakdown::title(kind)});
    m_picker = new PageViewPicker(options, QVariant::fromValue(int(m_kind)), this);
    connect(m_picker, &PageViewPicker::selectionChanged, this,
            [this](const QVariant& value) { setKind(CycleBreakdown::Kind(value.toInt())); });
    column->addWidget(m_picker);
    m_rows = new QWidget(this);
    // Made once; rebuild empties this layout and fills it again.
    new QVBoxLayout(m_rows);
    m_rows->layout()->setContentsMargins(0, 0, 0, 0);
    m_rows->layout()->setSpacing(8);
    column->addWidget(m_rows);
    rebuild();
}

// Serves both the picker and callers in code.
void CycleBreakdownView::setKind(CycleBreakdown::Kind kind) {
    if (m_kind == kind)
        return;
    // Set before the picker is told: if the picker answers with selectionChanged, the call comes
    // back here, finds the kind unchanged and stops. kindChanged goes out last, when the new rows
    // are in place.
    m_kind = kind;
    m_picker->setSelection(QVariant::fromValue(int(kind)));
    rebuild();
    Q_EMIT kindChanged(kind);
}

void CycleBreakdownView::rebuild() {
    QLayout* layout = m_rows->layout();
    // takeAt hands over the layout item but leaves its widget alive under m_rows. The widget is
    // hidden at once, because deleteLater waits for the event loop and the old rows would show
    // together with the new ones until then.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (item->widget()) {
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
    // Follows the rows on show, so it is emptied and filled along with them.
    m_rowTexts.clear();
    const auto groups = CycleBreakdown::groups(m_kind, m_items, m_lookup, m_projects);
    // Can happen with issues present, for instance by label when none of them has one: the row
    // then reads "No labels to show."
    if (groups.isEmpty()) {
        auto* empty = new TokenLabel(
            u"No "_s + CycleBreakdown::title(m_kind).toLower() + u" to show."_s, OrvaneFont::callout(),
            [] { return OrvaneColor::textTertiary(); }, m_rows);
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(0, 24, 0, 24);
        layout->addWidget(empty);
        m_rowTexts.append(empty->text());
        return;
    }
    for (const CycleBreakdown::Group& group : groups) {
        auto* row = new QWidget(m_rows);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        auto* name = new TokenLabel(
            group.name, OrvaneFont::callout(), [] { return OrvaneColor::textBody(); }, row);
        name->setElided(true);
        // The name takes all the spare width, which keeps the ring and the count at the right
        // edge.
        line->addWidget(name, 1);
        line->addSpacing(8);
        // The test for zero keeps the division defined, though a group from CycleBreakdown::groups
        // has been counted at least once.
        line->addWidget(
            new ProgressRing(group.total == 0 ? 0.0 : double(group.completed) / double(group.total), row));
        const QString count = QString::number(group.completed) + u'/' + QString::number(group.total);
        line->addWidget(new TokenLabel(
            count, OrvaneFont::monospaced(OrvaneFont::Style::subheadline),
            [] { return OrvaneColor::textTertiary(); }, row));
        // Joins name and count for assistive tools, as in "Unassigned 3/5"; the same text goes
        // into m_rowTexts.
        row->setAccessibleName(group.name + u' ' + count);
        layout->addWidget(row);
        m_rowTexts.append(row->accessibleName());
    }
}

} // namespace orvane
