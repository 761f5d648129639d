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
                           const QList<int>& givesWay, const QList<double>& filled,
                           const QList<bool>& keptLongest) {
    const qsizetype n = columns.size();
    const auto names = [&](qsizetype c) { return c < namesRow.size() && namesRow[c]; };
    const auto kept = [&](qsizetype c) { return c < keptLongest.size() && keptLongest[c]; };
    const auto isFlex = [&](qsizetype c) { return columns[c].kind == PageColumnWidth::Kind::flex; };
    const auto content = [&](qsizetype c) { return c < contents.size() ? contents[c] : -1.0; };
    // A column's width when it has room: its fixed width or its minimum.
    const auto base = [&](qsizetype c) { return isFlex(c) ? columns[c].min : columns[c].width; };
    // What it gives room down to: its own cells when they are narrower (figures and names alike).
    // An empty column is not kept at no width: in a narrow table it goes.
    const auto floorOf = [&](qsizetype c) {
        if (c < filled.size() && filled[c] == 0)
            return base(c);
        return content(c) >= 0 ? std::min(base(c), content(c)) : base(c);
    };
    qsizetype primary = -1;
    for (qsizetype c = 0; c < n; ++c) {
        if (names(c) && (primary < 0 || (isFlex(c) && !isFlex(primary))))
            primary = c;
    }
    std::vector<bool> shown(size_t(n), true);
    if (primary >= 0) {
        const auto rank = [&](qsizetype c) { return c < givesWay.size() ? givesWay[c] : 0; };
        const auto share = [&](qsizetype c) { return c < filled.size() ? filled[c] : -1.0; };
        const auto empty = [&](qsizetype c) { return share(c) == 0; };
        const auto sparse = [&](qsizetype c) { return share(c) >= 0 && share(c) <= 0.5; };
        const bool ranked = std::any_of(givesWay.cbegin(), givesWay.cend(), [](int r) { return r > 0; });
        // The title's room beyond its minimum: kept by the columns that give way, and by every
        // column of a table that names none; no more than its own cells need.
        double titleRoom = base(primary) * 0.5;
        if (content(primary) >= 0)
            titleRoom = std::min(titleRoom, std::max(0.0, content(primary) - base(primary)));
        // What the columns that tell whose the record is (and the naming ones beside the title)
        // lack of their cells: every other column hides for it before they are cut.
        double keptLack = 0;
        // What every column that stays lacks of its cells, the title its room: the columns that
        // give way or are mostly empty, and in a table that ranks none every column, hide for it.
        double cutLack = titleRoom;
        // What every text lacks, the title's whole: an empty column holds only blank, so it goes
        // while any text is cut.
        double allLack = 0;
        for (qsizetype c = 0; c < n; ++c) {
            const double lack = std::max(0.0, content(c) - floorOf(c));
            allLack += lack;
            if (c == primary)
                continue;
            if (kept(c) || names(c))
                keptLack += lack;
            if (rank(c) <= 0 && !sparse(c) && !empty(c))
                cutLack += lack;
        }
        double needed = 56 + floorOf(primary);
        for (qsizetype c = 0; c < n; ++c) {
            if (c != primary)
                needed += floorOf(c) + 12;
        }
        // Empty columns first; then the highest rank first, the mostly empty before the full of
        // a rank; then from the right; the columns that tell whose the record is last.
        QList<qsizetype> order;
        for (qsizetype c = n - 1; c >= 0; --c) {
            if (!names(c))
                order.append(c);
        }
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            if (empty(a) != empty(b))
                return empty(a);
            if (kept(a) != kept(b))
                return kept(b);
            if (rank(a) != rank(b))
                return rank(a) > rank(b);
            return sparse(a) && !sparse(b);
        });
        for (const qsizetype c : order) {
            const double room = empty(c)                              ? std::max(allLack, cutLack)
                                : kept(c)                             ? 0
                                : rank(c) > 0 || sparse(c) || !ranked ? cutLack
                                                                      : keptLack;
            if (needed + room <= tableWidth)
                continue;
            shown[size_t(c)] = false;
            needed -= floorOf(c) + 12;
        }
        // A column that tells whose the record is comes back, cut, where what its hiding left
        // would show a fair part of it: room is not left blank beside the figures instead.
        constexpr double fairPart = 48;
        for (const qsizetype c : order) {
            if (shown[size_t(c)] || !kept(c) || empty(c))
                continue;
            double lack = 0;
            for (qsizetype other = 0; other < n; ++other) {
                if (shown[size_t(other)] && content(other) > floorOf(other))
                    lack += content(other) - floorOf(other);
            }
            if (tableWidth - needed - lack - 12 < std::min(fairPart, floorOf(c)))
                continue;
            shown[size_t(c)] = true;
            needed += floorOf(c) + 12;
        }
    }
    const qsizetype shownCount = std::count(shown.cbegin(), shown.cend(), true);
    double available = tableWidth - 56 - 12 * double(std::max<qsizetype>(0, shownCount - 1));
    available = std::max(0.0, available);
    QList<double> widths(n, 0.0);
    double floorTotal = 0;
    for (qsizetype c = 0; c < n; ++c) {
        if (shown[size_t(c)])
            floorTotal += floorOf(c);
    }
    if (available < floorTotal) {
        // Too narrow even for the cells: fixed columns keep their floor; the columns that tell
        // whose the record is give first, down to a fair part; then the flex ones share the rest
        // in proportion to their floors.
        constexpr double fairPart = 48;
        double deficit = floorTotal - available;
        double keptSpare = 0;
        for (qsizetype c = 0; c < n; ++c) {
            if (shown[size_t(c)]) {
                widths[c] = floorOf(c);
                if (kept(c) && isFlex(c))
                    keptSpare += std::max(0.0, widths[c] - fairPart);
            }
        }
        const double fromKept = std::min(deficit, keptSpare);
        for (qsizetype c = 0; c < n && fromKept > 0; ++c) {
            if (shown[size_t(c)] && kept(c) && isFlex(c))
                widths[c] -= std::max(0.0, widths[c] - fairPart) * fromKept / keptSpare;
        }
        deficit -= fromKept;
        double fixedTotal = 0;
        double flexTotal = 0;
        for (qsizetype c = 0; c < n; ++c) {
            if (shown[size_t(c)])
                (isFlex(c) ? flexTotal : fixedTotal) += widths[c];
        }
        if (deficit > 0) {
            const double rest = std::max(0.0, available - fixedTotal);
            for (qsizetype c = 0; c < n; ++c) {
                if (shown[size_t(c)] && isFlex(c))
                    widths[c] = rest * widths[c] / std::max(1.0, flexTotal);
            }
        }
        return widths;
    }
    // Room is handed out in three rounds, each in proportion to what a column asks: first to
    // the columns whose cells are cut (up to their cells), then back to the widths the columns
    // were given, then to the flex columns by weight. So no column holds blank beside its text
    // while another's is cut.
    double room = available - floorTotal;
    for (qsizetype c = 0; c < n; ++c) {
        if (shown[size_t(c)])
            widths[c] = floorOf(c);
    }
    const auto spread = [&](const std::function<double(qsizetype)>& asks) {
        double asked = 0;
        for (qsizetype c = 0; c < n; ++c) {
            if (shown[size_t(c)])
                asked += std::max(0.0, asks(c));
        }
        const double given = std::min(room, asked);
        if (given <= 0)
            return;
        for (qsizetype c = 0; c < n; ++c) {
            if (shown[size_t(c)])
                widths[c] += std::max(0.0, asks(c)) * given / asked;
        }
        room -= given;
    };
    // The cut cells of the columns that tell whose the record is come first, then the title's,
    // then the others'.
    const auto lackOf = [&](qsizetype c) { return content(c) - widths[c]; };
    spread([&](qsizetype c) { return kept(c) || (names(c) && c != primary) ? lackOf(c) : 0.0; });
    spread([&](qsizetype c) { return c == primary ? lackOf(c) : 0.0; });
    spread(lackOf);
    spread([&](qsizetype c) { return base(c) - widths[c]; });
    // The flex columns' weighted shares of what is theirs, as a table without cells would
    // have them; those under their share grow towards it.
    double fixedTotal = 0;
    double minTotal = 0;
    double weightTotal = 0;
    for (qsizetype c = 0; c < n; ++c) {
        if (!shown[size_t(c)])
            continue;
        if (isFlex(c)) {
            minTotal += columns[c].min;
            weightTotal += columns[c].weight;
        } else {
            fixedTotal += widths[c];
        }
    }
    const double flexRoom = std::max(0.0, available - fixedTotal - minTotal);
    const auto target = [&](qsizetype c) {
        return isFlex(c) ? columns[c].min + columns[c].weight * flexRoom / std::max(1.0, weightTotal) : 0.0;
    };
    spread([&](qsizetype c) { return target(c) - widths[c]; });
    spread([&](qsizetype c) { return isFlex(c) ? columns[c].weight : 0.0; });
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
