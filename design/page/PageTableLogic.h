#pragma once

#include <functional>
#include <QList>
#include <QString>
#include <QStringView>

namespace orvane {

// How wide a table column is: exactly `width`, or a minimum plus a weighted share of
// what is left.
struct PageColumnWidth {
    enum class Kind { fixed, flex };
    Kind kind = Kind::fixed;
    double width = 0; // fixed
    double min = 0;   // flex
    double weight = 0;

    static PageColumnWidth fixed(double width) { return {Kind::fixed, width, 0, 0}; }
    static PageColumnWidth flex(double min, double weight) { return {Kind::flex, 0, min, weight}; }
    friend bool operator==(const PageColumnWidth&, const PageColumnWidth&) = default;
};

// The sort state a page keeps for its table.
struct PageSort {
    QString column;
    bool ascending = true;
    friend bool operator==(const PageSort&, const PageSort&) = default;
};

// A row's key in one column's order, made once per row and kept with it: comparing two keys
// orders their rows as the column does, without calling back into the page. Text keys order by
// Unicode code point (case-sensitive, no locale and no numbers); number keys by value. The
// first characters are kept packed in one integer, so most comparisons never read the text.
class PageSortKey {
public:
    PageSortKey() = default;
    static PageSortKey text(const QString& text);
    static PageSortKey number(qint64 value);

    // Negative, zero or positive as `a` comes before, with or after `b`.
    static int compare(const PageSortKey& a, const PageSortKey& b);
    // The code point order of two texts: negative, zero or positive.
    static int compareText(QStringView a, QStringView b);

    // The first characters (or the number), packed: keys whose heads differ compare as their
    // heads do, as unsigned integers.
    quint64 head() const { return m_head; }
    // The text a text key was made from; empty for a number.
    QStringView textView() const { return m_text; }

    friend bool operator<(const PageSortKey& a, const PageSortKey& b) { return compare(a, b) < 0; }
    friend bool operator==(const PageSortKey& a, const PageSortKey& b) {
        return a.m_head == b.m_head && a.m_text == b.m_text;
    }

private:
    quint64 m_head = 0;
    QString m_text;
};

namespace PageTableLogic {

// Widths of the columns for a table `tableWidth` wide: 28 points of padding on each side
// and 12 between cells come off first; fixed columns keep their width; flex columns share
// the rest, or shrink in proportion to their minimums when it does not cover them.
// With `contents` given (per column: how wide its widest cell is, unknown when negative), every
// column, fixed ones included, gives room down to its cells: the room goes first to the columns
// whose cells are cut, then back to the columns' own widths, then to the flex columns by weight,
// so no column holds blank beside its text while another's is cut.
// With `namesRow` given (per column: whether it names the record), the other columns hide
// first, from the right (width 0), while even their cells do not fit, or while the record's
// name or title (the flexible column among the naming ones) lacks half as much again as its
// minimum (no more than its own cells need).
// With `givesWay` given (per column: how soon it hides, 0 when it stays longest), the columns
// that give way hide first, the highest first, while the title lacks its room or a column that
// names the record or tells whose it is lacks room for its cells; only then do the
// others (the figures), from the right, and those only once the title is down to its cells.
// With `filled` given (per column: the share of rows with a value, unknown when negative), an
// empty column hides before all others, and a mostly empty one (under half filled) before the
// full ones of its rank.
// With `keptLongest` given (per column: whether it tells whose the record is, a client or a
// lead), those columns hide after every other, and only when their cells do not fit.
QList<double> columnWidths(double tableWidth, const QList<PageColumnWidth>& columns,
                           const QList<bool>& namesRow = {}, const QList<double>& contents = {},
                           const QList<int>& givesWay = {}, const QList<double>& filled = {},
                           const QList<bool>& keptLongest = {});

// Display order of `count` rows (as input positions). `ascending(a, b)` is a strict ordering
// on input positions. Rows with equal keys keep their input order in both directions, so a
// descending sort is not the reverse of the ascending one.
QList<int> sortedOrder(int count, const std::function<bool(int, int)>& ascending, bool ascendingDirection);
// The same order from each row's key (`key` is asked once per row).
QList<int> sortedOrderByKeys(int count, const std::function<PageSortKey(int)>& key, bool ascendingDirection);

// The sort after a click on a sortable header: the same column flips, another starts ascending.
PageSort toggledSort(const std::optional<PageSort>& current, const QString& column);

struct Group {
    QString title;
    QList<int> rows; // input positions, in display order
};

// Groups in the order of their first row in `order`; rows keep their order inside a group.
QList<Group> groupedRows(const QList<int>& order, const std::function<QString(int)>& groupKey);

} // namespace PageTableLogic

} // namespace orvane
