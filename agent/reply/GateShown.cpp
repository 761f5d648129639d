#include "agent/reply/GateShown.h"

#include <algorithm>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::gate {

namespace {

bool isDirectionControl(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}

// Whether an embedding, override or isolate begun before `at` in its paragraph is still open there.
bool openAt(const QString& original, qsizetype at) {
    qsizetype from = at;
    while (from > 0 && original[from - 1] != u'\n' && original[from - 1] != u'\r' &&
           original[from - 1] != u'\u2029')
        --from;
    int embeddings = 0;
    int isolates = 0;
    for (qsizetype i = from; i < at; ++i) {
        const char16_t u = original[i].unicode();
        if ((u >= 0x202A && u <= 0x202B) || (u >= 0x202D && u <= 0x202E))
            ++embeddings;
        else if (u == 0x202C)
            embeddings = std::max(0, embeddings - 1);
        else if (u >= 0x2066 && u <= 0x2068)
            ++isolates;
        else if (u == 0x2069)
            isolates = std::max(0, isolates - 1);
    }
    return embeddings > 0 || isolates > 0;
}

bool isTag(char32_t u) {
    return u >= 0xE0000 && u <= 0xE007F;
}

} // namespace

bool carriesHiddenTags(const QString& text) {
    // Every tag is written with the same high surrogate.
    if (!text.contains(QChar(0xDB40)))
        return false;
    const QList<uint> points = text.toUcs4();
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (!isTag(points[i]))
            continue;
        // A flag's tags follow the black flag, are letters or digits and end with the cancel tag.
        qsizetype end = i;
        while (end < points.size() && points[end] >= 0xE0020 && points[end] <= 0xE007E)
            ++end;
        if (i == 0 || points[i - 1] != 0x1F3F4 || end == i || end == points.size() || points[end] != 0xE007F)
            return true;
        i = end;
    }
    return false;
}

std::optional<Span> figureTurnedByDirection(const View& view, const Findings& found) {
    const QString& original = view.original();
    if (std::none_of(original.begin(), original.end(), isDirectionControl))
        return std::nullopt;
    std::optional<Span> first;
    const auto check = [&](const Span& span) {
        const Span written = view.originalSpan(span);
        const bool inside =
            std::any_of(original.begin() + written.start, original.begin() + written.end, isDirectionControl);
        if ((inside || openAt(original, written.start)) && (!first || span.start < first->start))
            first = span;
    };
    for (const Amount& amount : found.amounts)
        check(amount.span);
    for (const Percentage& share : found.percentages)
        check(share.span);
    for (const Figure& figure : found.figures)
        check(figure.span);
    for (const Contact& contact : found.contacts)
        check(contact.span);
    for (const Link& link : found.links)
        check(link.span);
    return first;
}

Findings findingsInLinks(const Findings& found, const Context& context) {
    Findings carried;
    for (const Link& link : found.links) {
        const auto mark =
            std::find_if(link.text.begin(), link.text.end(), [](QChar c) { return c == u'?' || c == u'#'; });
        if (mark == link.text.end())
            continue;
        const qsizetype query = mark - link.text.begin();
        // As the page reads it: escapes decoded, its separators read as spaces.
        QString words = QUrl::fromPercentEncoding(link.text.mid(query + 1).toUtf8());
        for (QChar& c : words) {
            if (QStringView(u"?#&=+;_/").contains(c))
                c = u' ';
        }
        const Findings read = findingsOf(View(words), context);
        const auto add = [&](auto list, auto& into) {
            for (auto& finding : list)
                finding.span = link.span;
            into += list;
        };
        add(read.amounts, carried.amounts);
        add(read.percentages, carried.percentages);
        add(read.figures, carried.figures);
        add(read.contacts, carried.contacts);
    }
    return carried;
}

} // namespace orvane::gate
