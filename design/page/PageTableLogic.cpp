#include "design/page/PageTableLogic.h"

#include <algorithm>
#include <numeric>
#include <QHash>
#include <vector>

namespace orvane {

namespace {

// UTF-16 units order the supplementary planes below U+E000..U+FFFF; moving the surrogates
// above them gives code point order without decoding. One-to-one on all 16-bit values.
constexpr char16_t pointOrder(char16_t unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return char16_t(unit + 0x2000);
    if (unit >= 0xE000)
        return char16_t(unit - 0x800);
    return unit;
}

constexpr qsizetype headUnits = 4;

// The units from `from` on, four of them packed in code point order. A text that ends before
// them is padded with zeros, which no longer text undercuts.
quint64 packedUnits(const char16_t* units, qsizetype size, qsizetype from) {
    quint64 packed = 0;
    for (qsizetype i = from; i < from + headUnits; ++i)
        packed = (packed << 16) | (i < size ? pointOrder(units[i]) : 0);
    return packed;
}

} // namespace

PageSortKey PageSortKey::text(const QString& text) {
    PageSortKey key;
    key.m_text = text;
    const qsizetype size = text.size();
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    key.m_head = packedUnits(units, size, 0);
    return key;
}

PageSortKey PageSortKey::number(qint64 value) {
    PageSortKey key;
    // Flipping the sign bit orders the numbers as unsigned integers.
    key.m_head = quint64(value) ^ (quint64(1) << 63);
    return key;
}

int PageSortKey::compareText(QStringView a, QStringView b) {
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y)
            return pointOrder(x) < pointOrder(y) ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int PageSortKey::compare(const PageSortKey& a, const PageSortKey& b) {
    if (a.m_head != b.m_head)
        return a.m_head < b.m_head ? -1 : 1;
    return compareText(a.m_text, b.m_text);
}

namespace PageTableLogic {

QList<double> columnWidths(double tableWidth, const QList<PageColumnWidth>& columns,
                           const QList<bool>& namesRow, const QList<double>& contents,
                           const QList<int>& givesWay, const QList<double>& filled) {
    const qsizetype n = columns.size();
    const auto names = [&](qsizetype c) { return c < namesRow.size() && namesRow[c]; };
    qsizetype primary = -1;
    for (qsizetype c = 0; c < n; ++c) {
        if (names(c) && (primary < 0 || (columns[c].kind == PageColumnWidth::Kind::flex &&
                                         columns[primary].kind != PageColumnWidth::Kind::flex)))
            primary = c;
    }
    std::vector<bool> shown(size_t(n), true);
    if (primary >= 0) {
        const auto need = [](const PageColumnWidth& column) {
            return column.kind == PageColumnWidth::Kind::fixed ? column.width : column.min;
        };
        const auto rank = [&](qsizetype c) { return c < givesWay.size() ? givesWay[c] : 0; };
        const auto share = [&](qsizetype c) { return c < filled.size() ? filled[c] : -1.0; };
        const auto empty = [&](qsizetype c) { return share(c) == 0; };
        const auto sparse = [&](qsizetype c) { return share(c) >= 0 && share(c) <= 0.5; };
        const bool ranked = std::any_of(givesWay.cbegin(), givesWay.cend(), [](int r) { return r > 0; });
        // The title's room beyond its minimum: kept by the columns that give way, and by every
        // column of a table that names none; no more than its own cells need.
        double titleRoom = need(columns[primary]) * 0.5;
        if (primary < contents.size() && contents[primary] >= 0)
            titleRoom = std::min(titleRoom, std::max(0.0, contents[primary] - need(columns[primary])));
        double needed = 56 + need(columns[primary]);
        for (qsizetype c = 0; c < n; ++c) {
            if (c != primary)
                needed += need(columns[c]) + 12;
        }
        // Empty columns first; then the highest rank first, the mostly empty before the full of
        // a rank; then from the right.
        QList<qsizetype> order;
        for (qsizetype c = n - 1; c >= 0; --c) {
            if (!names(c))
                order.append(c);
        }
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            if (empty(a) != empty(b))
                return empty(a);
            if (rank(a) != rank(b))
                return rank(a) > rank(b);
            return sparse(a) && !sparse(b);
        });
        for (const qsizetype c : order) {
            const double room = !ranked || rank(c) > 0 || sparse(c) ? titleRoom : 0;
            if (needed + room <= tableWidth)
                continue;
            shown[size_t(c)] = false;
            needed -= need(columns[c]) + 12;
        }
    }
    const qsizetype shownCount = std::count(shown.cbegin(), shown.cend(), true);
    double available = tableWidth - 56 - 12 * double(std::max<qsizetype>(0, shownCount - 1));
    available = std::max(0.0, available);
    double fixedTotal = 0;
    double minTotal = 0;
    double weightTotal = 0;
    for (qsizetype c = 0; c < n; ++c) {
        if (!shown[size_t(c)])
            continue;
        const auto& column = columns[c];
        if (column.kind == PageColumnWidth::Kind::fixed) {
            fixedTotal += column.width;
        } else {
            minTotal += column.min;
            weightTotal += column.weight;
        }
    }
    const double remaining = std::max(0.0, available - fixedTotal);
    QList<double> widths;
    widths.reserve(n);
    for (qsizetype c = 0; c < n; ++c) {
        const auto& column = columns[c];
        if (!shown[size_t(c)]) {
            widths.append(0);
        } else if (column.kind == PageColumnWidth::Kind::fixed) {
            widths.append(column.width);
        } else if (remaining >= minTotal) {
            widths.append(column.min + column.weight * (remaining - minTotal) / std::max(1.0, weightTotal));
        } else {
            widths.append(remaining * column.min / std::max(1.0, minTotal));
        }
    }
    if (remaining < minTotal)
        return widths;
    // Room moves from flex columns wider than their cells to those that cut theirs, in
    // proportion to what each has over and lacks. A column gives down to its own cells, below
    // its minimum if they are narrower: a short name is not kept wide while an address is cut.
    const auto flexWithContent = [&](qsizetype c) {
        return shown[size_t(c)] && columns[c].kind == PageColumnWidth::Kind::flex && c < contents.size() &&
               contents[c] >= 0;
    };
    double lacking = 0;
    double spare = 0;
    for (qsizetype c = 0; c < n; ++c) {
        if (!flexWithContent(c))
            continue;
        if (contents[c] > widths[c])
            lacking += contents[c] - widths[c];
        else
            spare += widths[c] - contents[c];
    }
    const double moved = std::min(lacking, spare);
    if (moved <= 0)
        return widths;
    for (qsizetype c = 0; c < n; ++c) {
        if (!flexWithContent(c))
            continue;
        if (contents[c] > widths[c])
            widths[c] += (contents[c] - widths[c]) * moved / lacking;
        else
            widths[c] -= (widths[c] - contents[c]) * moved / spare;
    }
    return widths;
}

QList<int> sortedOrder(int count, const std::function<bool(int, int)>& ascending, bool ascendingDirection) {
    QList<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    if (!ascending) {
        return order;
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        if (ascending(a, b)) {
            return ascendingDirection;
        }
        if (ascending(b, a)) {
            return !ascendingDirection;
        }
        return a < b;
    });
    return order;
}

QList<int> sortedOrderByKeys(int count, const std::function<PageSortKey(int)>& key, bool ascendingDirection) {
    std::vector<PageSortKey> keys;
    keys.reserve(size_t(std::max(count, 0)));
    for (int row = 0; row < count; ++row)
        keys.push_back(key(row));
    // Sorted as small records by four packed units at a time. Rows whose units so far are all
    // equal are sorted again by their next four, so a text is read once per four units, not
    // once per comparison: titles that share long beginnings no longer cost a walk through
    // both texts, out of cache, at every step of the sort.
    struct Entry {
        quint64 head;
        const char16_t* units;
        qsizetype size;
        int row;
    };
    std::vector<Entry> entries;
    entries.reserve(keys.size());
    for (int row = 0; row < count; ++row) {
        const PageSortKey& made = keys[size_t(row)];
        const QStringView text = made.textView();
        entries.push_back({made.head(), reinterpret_cast<const char16_t*>(text.data()), text.size(), row});
    }
    const auto byHead = [ascendingDirection](const Entry& a, const Entry& b) {
        if (a.head != b.head)
            return (a.head < b.head) == ascendingDirection;
        return a.row < b.row;
    };
    // Texts equal to their last unit differ only by trailing NULs: the shorter comes first.
    const auto bySize = [ascendingDirection](const Entry& a, const Entry& b) {
        if (a.size != b.size)
            return (a.size < b.size) == ascendingDirection;
        return a.row < b.row;
    };
    // How many units from `read` on the texts in [first, last) all have in common.
    const auto sharedUnits = [](auto first, auto last, qsizetype read) {
        const Entry& lead = *first;
        qsizetype shared = std::max<qsizetype>(0, lead.size - read);
        for (auto it = std::next(first); it != last && shared > 0; ++it) {
            const qsizetype size = std::min(shared, std::max<qsizetype>(0, it->size - read));
            const char16_t* a = lead.units + read;
            shared = std::mismatch(a, a + size, it->units + read).first - a;
        }
        return shared;
    };
    std::sort(entries.begin(), entries.end(), byHead);

    struct Span {
        size_t begin;
        size_t end;
        qsizetype read; // units already compared
    };
    std::vector<Span> spans{{0, entries.size(), headUnits}};
    while (!spans.empty()) {
        const Span span = spans.back();
        spans.pop_back();
        for (size_t from = span.begin; from < span.end;) {
            size_t to = from + 1;
            while (to < span.end && entries[to].head == entries[from].head)
                ++to;
            if (to - from > 1) {
                const auto first = entries.begin() + qsizetype(from);
                const auto last = entries.begin() + qsizetype(to);
                if (std::all_of(first, last, [&](const Entry& e) { return e.size <= span.read; })) {
                    std::sort(first, last, bySize);
                } else {
                    // Skip the units all of them share (a common beginning), so the next
                    // sort orders by units that tell them apart.
                    const qsizetype read = span.read + sharedUnits(first, last, span.read);
                    for (auto it = first; it != last; ++it)
                        it->head = packedUnits(it->units, it->size, read);
                    std::sort(first, last, byHead);
                    spans.push_back({from, to, read + headUnits});
                }
            }
            from = to;
        }
    }
    QList<int> order;
    order.reserve(count);
    for (const Entry& entry : entries)
        order.append(entry.row);
    return order;
}

PageSort toggledSort(const std::optional<PageSort>& current, const QString& column) {
    if (current && current->column == column) {
        return {column, !current->ascending};
    }
    return {column, true};
}

QList<Group> groupedRows(const QList<int>& order, const std::function<QString(int)>& groupKey) {
    if (!groupKey) {
        return {Group{QString(), order}};
    }
    QList<Group> groups;
    QHash<QString, qsizetype> index;
    for (int row : order) {
        const QString key = groupKey(row);
        auto it = index.constFind(key);
        if (it == index.constEnd()) {
            it = index.insert(key, groups.size());
            groups.append(Group{key, {}});
        }
        groups[*it].rows.append(row);
    }
    return groups;
}

} // namespace PageTableLogic

} // namespace orvane
