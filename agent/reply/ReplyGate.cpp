#include "agent/reply/ReplyGate.h"

#include "agent/reply/GateFindings.h"
#include "agent/reply/GateLexicon.h"
#include "agent/reply/GatePrivacy.h"
#include "agent/reply/GateShown.h"
#include "agent/reply/GateVocabulary.h"
#include "agent/reply/ReplySanitizer.h"
#include "agent/reply/ReplyText.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVarLengthArray>
#include <string>
#include <unicode/uchar.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

GateGrounds GateGrounds::of(const QList<InboxMessage>& conversation) {
    GateGrounds grounds;
    for (const InboxMessage& message : conversation)
        grounds.add(message.message, message.senderRole.kind() == InboxMessage::SenderRole::business
                                         ? Side::business
                                         : Side::customer);
    return grounds;
}

GateGrounds GateGrounds::of(const QList<InboxMessage>& conversation, const QList<InboxMessage>& own) {
    GateGrounds grounds = of(conversation);
    for (qsizetype i = 0; i < conversation.size(); ++i) {
        const InboxMessage& message = conversation[i];
        const bool agents = std::any_of(own.begin(), own.end(), [&](const InboxMessage& mine) {
            return (!mine.id.isEmpty() && mine.id == message.id) ||
                   (!mine.clientMessageId.isEmpty() && mine.clientMessageId == message.clientMessageId) ||
                   (mine.id.isEmpty() && mine.clientMessageId.isEmpty() && mine.sequence &&
                    mine.sequence == message.sequence);
        });
        if (agents && grounds.texts[i].side == Side::business)
            grounds.texts[i].side = Side::agent;
    }
    return grounds;
}

GateGrounds& GateGrounds::add(QString text, Side side) {
    texts.append({std::move(text), side});
    return *this;
}

GateGrounds& GateGrounds::addRulesOf(const FlooringResultBody& body) {
    if (const FlooringEstimate* estimate = body.estimate()) {
        FlooringEstimate rules = *estimate;
        rules.assumptions.clear();
        return add(FlooringResultBody(rules).message(), Side::business);
    }
    return add(body.message(), Side::business);
}

// Named, not anonymous: the library builds its files together, and these names are common.
namespace gatejudging {

using gate::Span;
using gate::View;
using replytext::TextPattern;

// The remnants of local models and Markdown that are taken out, in order, each with a text
// every match contains, so that a text without it is not searched.
struct Remnant {
    TextPattern pattern;
    QString marker;
};

const QList<Remnant>& remnants() {
    static const QList<Remnant> list{
        {TextPattern(uR"((?is)<think>.*?(</think>|$))"_s), u"<"_s},
        {TextPattern(uR"((?is)<tool_call>.*?(</tool_call>|$))"_s), u"<"_s},
        {TextPattern(uR"(<\|[^|>]{1,40}\|>)"_s), u"<|"_s},
        {TextPattern(uR"(\[/?TOOL_CALLS\]|\[/?TOOL_RESULTS\])"_s), u"TOOL_"_s},
        {TextPattern(uR"((?m)^\s*```[A-Za-z0-9_-]*\s*$)"_s), u"```"_s},
    };
    return list;
}

QString withoutRemnants(const QString& text) {
    QString current = text;
    std::optional<View> view(std::in_place, current);
    // Every marker starts with one of these: most replies hold none, and are searched once.
    if (!view->text().contains(u'<') && !view->text().contains(u'[') && !view->text().contains(u'`'))
        return current;
    for (const Remnant& remnant : remnants()) {
        if (!view)
            view.emplace(current);
        if (!view->text().contains(remnant.marker))
            continue;
        const QRegularExpression& pattern = remnant.pattern.forText(view->text());
        QList<Span> spans;
        // A block fenced by bare fences is the reply's own code block, shown as one and judged as
        // any text; a fence with a language ("```json") opens a block of the model's output, which
        // the next fence closes, and a fence left open is a remnant too.
        const bool fences = remnant.marker == u"```"_s;
        std::optional<Span> bareOpen;
        bool taggedOpen = false;
        for (auto it = pattern.globalMatch(view->text()); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (match.capturedLength() == 0)
                continue;
            const Span fence{match.capturedStart(), match.capturedEnd()};
            if (!fences) {
                spans.append(fence);
                continue;
            }
            const bool bare = match.captured().trimmed() == u"```"_s;
            if (bareOpen && bare) {
                bareOpen.reset();
            } else if (!taggedOpen && !bareOpen && bare) {
                bareOpen = fence;
            } else {
                if (bareOpen)
                    spans.append(*bareOpen);
                bareOpen.reset();
                taggedOpen = !taggedOpen && !bare;
                spans.append(fence);
            }
        }
        if (bareOpen)
            spans.append(*bareOpen);
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
        if (spans.isEmpty())
            continue;
        current = view->originalWithout(spans);
        view.reset();
    }
    return current;
}

QString withoutDataLines(const QString& text, bool& removed) {
    const View view(text);
    const QString& t = view.text();
    QList<Span> spans;
    qsizetype start = 0;
    while (start <= t.size()) {
        qsizetype end = t.indexOf(u'\n', start);
        if (end < 0)
            end = t.size();
        if (ReplySanitizer::looksLikeStructuredData(t.mid(start, end - start))) {
            removed = true;
            // The line with its line end, or the one before it for the last line.
            if (end < t.size())
                spans.append({start, end + 1});
            else
                spans.append({start > 0 ? start - 1 : 0, end});
        }
        start = end + 1;
    }
    return view.originalWithout(spans);
}

// `read` keeps the view of `text` and its links, for the findings of a text that settles here;
// the pass that confirms a settled text finds its reading there and does not read it again.
QString withoutDisallowedLinks(const QString& text, const QList<QString>& allowedURLs, bool& removed,
                               gate::Settled& read) {
    if (!read.view || read.view->original() != text) {
        read.view.emplace(text);
        read.links = gate::readLinks(*read.view);
    }
    const View& view = *read.view;
    // A reply repeats its links; each is judged once.
    QHash<QString, bool> judged;
    const auto allowed = [&](const QString& link) {
        const auto found = judged.constFind(link);
        if (found != judged.constEnd())
            return *found;
        const bool verdict = gate::isAllowedLink(link, allowedURLs);
        judged.insert(link, verdict);
        return verdict;
    };
    QList<Span> spans;
    for (const gate::Link& link : read.links.found.links) {
        if (!allowed(link.text)) {
            spans.append(link.span);
            removed = true;
        }
    }
    QString kept = view.originalWithout(spans);
    // Folding can end a link early ("http://（evil.com" reads "http://(evil.com"); a mail client
    // reads the text as written, so the links it would make of that are judged too.
    static const TextPattern written(uR"((?i)\b(?:[a-z][a-z0-9+.\-]*://|www\.)[^\s<>()]+)"_s);
    // Each of them holds its "://" or "www.": a text without either is not searched.
    const bool mayHoldLink = kept.contains(u"://"_s) || kept.contains(u"www."_s, Qt::CaseInsensitive);
    const QRegularExpression& pattern = written.forText(kept);
    QList<std::pair<qsizetype, qsizetype>> found;
    for (auto it = mayHoldLink ? pattern.globalMatch(kept) : QRegularExpressionMatchIterator();
         it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        qsizetype end = match.capturedEnd();
        // A markdown link's text ends at the bracket that closes it, as the reader takes it.
        if (match.capturedStart() > 0 && kept[match.capturedStart() - 1] == u'[') {
            const qsizetype close = kept.indexOf(u']', match.capturedStart());
            if (close >= 0 && close < end)
                end = close;
        }
        while (end > match.capturedStart() &&
               gate::vocabulary::marks().is(kept[end - 1], gate::vocabulary::Mark::trailing))
            --end;
        const QString link = kept.mid(match.capturedStart(), end - match.capturedStart());
        if (!allowed(link))
            found.append({match.capturedStart(), end - match.capturedStart()});
    }
    for (auto it = found.crbegin(); it != found.crend(); ++it) {
        kept.remove(it->first, it->second);
        removed = true;
    }
    return kept;
}

[[gnu::always_inline]] inline bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// A run of blanks keeps its first unit, blanks beside a line end go, a third line end in a row
// goes, and the ends are trimmed: units are only taken out, never changed.
QString withoutSurplusSpacing(const QString& text) {
    const View view(text);
    const QString& t = view.text();
    QList<Span> spans;
    qsizetype start = 0;
    qsizetype end = t.size();
    while (start < end && replytext::isWhitespaceOrNewline(t[start]))
        ++start;
    while (end > start && replytext::isWhitespaceOrNewline(t[end - 1]))
        --end;
    if (start > 0)
        spans.append({0, start});
    if (end < t.size())
        spans.append({end, t.size()});
    qsizetype i = start;
    while (i < end) {
        if (isBlank(t[i])) {
            qsizetype j = i;
            while (j < end && isBlank(t[j]))
                ++j;
            if (j < end && t[j] == u'\n')
                spans.append({i, j});
            else if (j - i > 1)
                spans.append({i + 1, j});
            i = j;
        } else if (t[i] == u'\n') {
            int lineEnds = 0;
            qsizetype j = i;
            while (j < end && (t[j] == u'\n' || isBlank(t[j]))) {
                if (isBlank(t[j]) || ++lineEnds > 2)
                    spans.append({j, j + 1});
                ++j;
            }
            i = j;
        } else {
            ++i;
        }
    }
    return view.originalWithout(spans);
}

// ---- grounding ----------------------------------------------------------------------------------

// The playbook's texts fall in two kinds. What the business tells its customers (the
// instructions' facts, the flooring assumptions, its own messages) is customer-facing: the agent
// may restate it word for word, and its figures ground the reply. A passage of the instructions
// that says it is private (read by block, agent/reply/GatePrivacy.h) is the business's alone: it
// grounds nothing the conversation does not give too, and a reply that takes its words, in any
// order or reworded, is held.
struct Instructions {
    QStringList open;
    QStringList closed;
};

Instructions instructionsOf(const QString& instructions) {
    gate::privacy::Passages passages = gate::privacy::passagesOf(instructions);
    return {std::move(passages.open), std::move(passages.closed)};
}

// The names of the thing a figure counts or measures, in any language the data has it:
// "escaleras" and "steps" are "stair", "Zimmer" is "bedroom|room". A word the data does not know
// is its own name.
const QList<std::pair<QString, QString>>& nounStems() {
    return gate::vocabulary::figureNounStems();
}

bool isIdeographOrHangul(QChar c) {
    return c.unicode() >= 0x2E80;
}

// The longest stem of the data that `text` starts with at `at`, for the words of scripts written
// without spaces ("時間以内" is "時間", not "時").
QString stemAt(const QString& text, qsizetype at) {
    if (at >= text.size())
        return {};
    for (const auto& stem : gate::vocabulary::figureNounStemsStartingWith(text[at])) {
        if (QStringView(text).sliced(at).startsWith(stem.first))
            return stem.first;
    }
    return {};
}

QString nounNameRead(const QString& noun, bool* known) {
    // Every stem the noun is or starts with starts as it does.
    const QList<std::pair<QString, QString>>& stems =
        noun.isEmpty() ? nounStems() : gate::vocabulary::figureNounStemsStartingWith(noun[0]);
    QStringList names;
    qsizetype matched = 0;
    for (const auto& [stem, name] : stems) {
        if (stem.size() < matched)
            break;
        // Ideographs and Hangul stand for words however short.
        const bool stemOfWords = stem.size() >= 3 || isIdeographOrHangul(stem[0]);
        if (noun == stem ||
            (stemOfWords && noun.startsWith(stem) && !gate::vocabulary::isWholeFigureNoun(stem))) {
            matched = stem.size();
            if (!names.contains(name))
                names.append(name);
        }
    }
    if (known)
        *known = !names.isEmpty();
    if (names.isEmpty())
        return noun;
    names.sort();
    return names.join(u'|');
}

// The same, remembered per thread: a reply's nouns are few, and the same from reply to reply.
QString nounName(const QString& noun, bool* known = nullptr) {
    if (noun.isEmpty())
        return noun;
    thread_local QHash<QString, std::pair<QString, bool>> read;
    auto found = read.constFind(noun);
    if (found == read.cend()) {
        bool isKnown = false;
        const QString name = nounNameRead(noun, &isKnown);
        if (read.size() > 4096)
            read.clear();
        found = read.insert(noun, {name, isKnown});
    }
    if (known)
        *known = found->second;
    return found->first;
}

// Whether two nouns as `nounName` puts them name one thing.
bool sameNoun(const QString& given, const QString& noun) {
    if (given == noun)
        return true;
    if (!given.contains(u'|') && !noun.contains(u'|'))
        return false;
    const QStringList names = noun.split(u'|');
    const QStringList givenNames = given.split(u'|');
    return std::any_of(givenNames.begin(), givenNames.end(),
                       [&](const QString& name) { return names.contains(name); });
}

// The letters of the word that ends before `at`, blanks between skipped: its start and end.
std::pair<qsizetype, qsizetype> wordBefore(const QString& text, qsizetype at) {
    qsizetype end = at;
    while (end > 0 && text[end - 1] == u' ')
        --end;
    qsizetype start = end;
    while (start > 0 && text[start - 1].isLetter())
        --start;
    return {start, end};
}

// Whether a lead of the hour of the day leads a length instead in the language of the unit that
// ends the figure at `span` or follows it: Danish "om en time", "om 1 time" are in an hour, where
// Dutch "om 1 uur" is at one.
bool leadsOwnLength(const QString& text, const QString& lowerLead, gate::Span span) {
    qsizetype end = span.end;
    while (end < text.size() && text[end] == u' ')
        ++end;
    qsizetype afterEnd = end;
    while (afterEnd < text.size() && text[afterEnd].isLetter())
        ++afterEnd;
    const auto [lastStart, lastEnd] = wordBefore(text, span.end);
    return !gate::vocabulary::ownLengthUnit(lowerLead, text.mid(end, afterEnd - end).toLower()).isEmpty() ||
           (lastStart >= span.start &&
            !gate::vocabulary::ownLengthUnit(lowerLead, text.mid(lastStart, lastEnd - lastStart).toLower())
                 .isEmpty());
}

// Whether the words between two hours, trimmed and lower case, join a span's ends: a dash or a
// span's joiner ("8 to 5", "8-5", "8:00 às 16:00").
bool joinsSpanOfHours(const QString& joiner) {
    return (joiner.size() == 1 && QStringView(u"-\u2013\u2014~").contains(joiner[0])) ||
           gate::vocabulary::joinsHours(joiner);
}

// The whole hour of an hour's value and the minutes past it ("4.30" is 4 and 30, "4.5" 4 and 50,
// "16" 16 and 0): none where the hour is not a whole number. Minutes that are no number are none
// past it.
struct HourOfDay {
    int whole = 0;
    int minutes = 0;
};

std::optional<HourOfDay> hourOf(const QString& value) {
    const QStringView all(value);
    const qsizetype dot = all.indexOf(u'.');
    bool ok = false;
    const int whole = (dot < 0 ? all : all.first(dot)).toInt(&ok);
    if (!ok)
        return std::nullopt;
    QStringView past = dot < 0 ? QStringView() : all.sliced(dot + 1);
    if (const qsizetype next = past.indexOf(u'.'); next >= 0)
        past.truncate(next);
    past.truncate(std::min<qsizetype>(past.size(), 2));
    // One figure past the dot is tens of minutes: "4.5" is half past four.
    return HourOfDay{whole, past.toInt() * (past.size() == 1 ? 10 : 1)};
}

// Which half of the day each hour of the text lies in. Its own words tell first ("8 pm", "20:00",
// "08:00", "tonight at 9", "open till 8"); then a span that crosses noon ("7.30 to 4.30": the far
// end earlier on the face than the first) or runs on from an end whose half is told ("8 am to 5",
// "8 to 5 pm"); then the spans whose ends are both told, the text's opening hours, where only one
// half of a bare hour falls in them ("open 7.30 to 4.30 ... at 8 or 2"); then its list, where an
// hour no earlier than the member before it is of that one's half ("1 pm or 2"), and one no later
// than the member after it of that one's ("9 or 10 am"). One nothing tells stays of either half.
void readHalves(const QString& text, const QList<gate::Figure*>& figures,
                const std::vector<qsizetype>& listStart, QList<std::pair<int, int>>& opening) {
    using Half = gate::Figure::Half;
    using gate::vocabulary::DayHalf;
    const auto isHour = [](const gate::Figure& figure) {
        return figure.kind == gate::Figure::Kind::time || figure.noun == u"o'clock"_s;
    };
    // Minutes past twelve on a twelve-hour face ("4.30" and "16.30" are 270), or -1.
    const auto faceOf = [](const gate::Figure& figure) {
        const std::optional<HourOfDay> hour = hourOf(figure.value);
        return hour && hour->whole >= 0 && hour->whole <= 24 && hour->minutes < 60
                   ? hour->whole % 12 * 60 + hour->minutes
                   : -1;
    };
    const auto halfOf = [](DayHalf half) {
        return half == DayHalf::morning     ? Half::morning
               : half == DayHalf::afternoon ? Half::afternoon
                                            : Half::unknown;
    };
    const auto skipBlanksAfter = [&](qsizetype at) {
        while (at < text.size() && text[at] == u' ')
            ++at;
        return at;
    };
    const auto skipBlanksBefore = [&](qsizetype at) {
        while (at > 0 && text[at - 1] == u' ')
            --at;
        return at;
    };
    const auto isWordUnit = [&](qsizetype at) {
        return text[at].isLetter() || text[at].isMark() || text[at] == u'\'' || text[at] == u'.';
    };
    // The phrase before an hour, right before it or before the word that leads it, that no other
    // figure stands right before: "8 in the morning to 5" puts the 8 in the morning, not the 5.
    // Else a day's name with its half right before it or its lead: "Dienstagabend um 8", "martedì
    // sera alle 8".
    const auto halfBefore = [&](qsizetype at) {
        qsizetype start = 0;
        DayHalf half = gate::vocabulary::dayHalfEndingAt(text, at, &start);
        if (half == DayHalf::none) {
            qsizetype lead = at;
            while (lead > 0 && (text[lead - 1].isLetter() || text[lead - 1].isMark()))
                --lead;
            half = gate::vocabulary::halfOfDayNamedBefore(text, at);
            if (lead == at || half != DayHalf::none)
                return half;
            half = gate::vocabulary::dayHalfEndingAt(text, skipBlanksBefore(lead), &start);
            if (half == DayHalf::none)
                return gate::vocabulary::halfOfDayNamedBefore(text, skipBlanksBefore(lead));
        }
        const qsizetype before = skipBlanksBefore(start);
        return before > 0 && text[before - 1].isDigit() ? DayHalf::none : half;
    };
    // A day's name after the hour, or after one short word that leads it, and its half: "at 8 on
    // Tuesday evening", "um 8 am Dienstagabend", "à 8 h mardi soir".
    const auto halfOfDayAfter = [&](qsizetype at) {
        at = skipBlanksAfter(at);
        const DayHalf half = gate::vocabulary::halfOfDayNamedAt(text, at);
        qsizetype wordEnd = at;
        while (wordEnd < text.size() && text[wordEnd].isLetter())
            ++wordEnd;
        if (half != DayHalf::none || wordEnd == at || wordEnd - at > 4 || wordEnd >= text.size() ||
            text[wordEnd] != u' ')
            return half;
        return gate::vocabulary::halfOfDayNamedAt(text, skipBlanksAfter(wordEnd));
    };
    for (gate::Figure* figure : figures) {
        if (!isHour(*figure) || figure->span.start >= figure->span.end)
            continue;
        const std::optional<HourOfDay> hour = hourOf(figure->value);
        if (!hour || hour->whole < 0 || hour->whole > 24)
            continue;
        const int whole = hour->whole;
        if (whole >= 13 && whole <= 23) {
            figure->half = Half::afternoon;
            continue;
        }
        // "08:00", "07.30": a twenty-four-hour clock's figure before noon.
        if (whole < 12 && text[figure->span.start] == u'0' && figure->span.end - figure->span.start > 1 &&
            text[figure->span.start + 1].isDigit()) {
            figure->half = Half::morning;
            continue;
        }
        qsizetype after = skipBlanksAfter(figure->span.end);
        // A day's half after it first: the "am" of "um 8 am Dienstagabend" leads the day.
        DayHalf half = halfOfDayAfter(figure->span.end);
        if (half == DayHalf::none)
            half = gate::vocabulary::dayHalfStartingAt(text, after);
        // Past the hour's own word: "8 Uhr abends", "8 h du soir", "8 o'clock in the evening".
        // Korean, Japanese and Chinese write the half before the hour, and glue a particle to the
        // hour's counter: the half after "7시 30분부터" is the far end's ("오후 4시 30분").
        const auto halfLeads = [&](qsizetype at) {
            const QChar::Script script = text[at].script();
            return script == QChar::Script_Hangul || script == QChar::Script_Han ||
                   script == QChar::Script_Hiragana || script == QChar::Script_Katakana;
        };
        if (half == DayHalf::none && !figure->noun.isEmpty() && after < text.size() && isWordUnit(after) &&
            !halfLeads(after)) {
            while (after < text.size() && isWordUnit(after))
                ++after;
            half = gate::vocabulary::dayHalfStartingAt(text, skipBlanksAfter(after));
        }
        if (half == DayHalf::none && after > skipBlanksAfter(figure->span.end))
            half = halfOfDayAfter(after);
        if (half == DayHalf::none)
            half = halfBefore(skipBlanksBefore(figure->span.start));
        figure->half = halfOf(half);
    }
    const auto sameList = [&](qsizetype k) {
        return listStart[static_cast<std::size_t>(k + 1)] == listStart[static_cast<std::size_t>(k)] &&
               isHour(*figures[k]) && isHour(*figures[k + 1]);
    };
    // Whether the members k and k + 1 of a list are a span's ends: "7.30 to 4.30", "8-5", "between 8
    // and 10".
    const auto isSpan = [&](qsizetype k) {
        const gate::Figure& first = *figures[k];
        qsizetype from = first.span.end;
        // Past the first end's own marker ("8 am to 5"), where the joiner is none ("с 9 до 17"
        // reads "до" as the 9's word).
        if (!first.noun.isEmpty() && !joinsSpanOfHours(first.noun)) {
            const qsizetype marker = text.indexOf(first.noun, from, Qt::CaseInsensitive);
            if (marker >= 0 && marker <= from + 1 && marker + first.noun.size() <= figures[k + 1]->span.start)
                from = marker + first.noun.size();
        }
        const qsizetype to = figures[k + 1]->span.start;
        if (to < from || to - from > 8)
            return false;
        const QString joiner = QStringView(text).sliced(from, to - from).trimmed().toString().toLower();
        if (joinsSpanOfHours(joiner))
            return true;
        if (!gate::vocabulary::isListJoiner(joiner))
            return false;
        const qsizetype lead = skipBlanksBefore(first.span.start);
        qsizetype start = lead;
        while (start > 0 && text[start - 1].isLetter())
            --start;
        return gate::vocabulary::leadsSpanBetween(text.mid(start, lead - start).toLower());
    };
    const auto ofDay = [&](const gate::Figure& figure) {
        return faceOf(figure) + (figure.half == Half::afternoon ? 12 * 60 : 0);
    };
    for (qsizetype k = 0; k + 1 < figures.size(); ++k) {
        if (!sameList(k) || !isSpan(k))
            continue;
        gate::Figure& first = *figures[k];
        gate::Figure& far = *figures[k + 1];
        const int from = faceOf(first);
        const int to = faceOf(far);
        if (from < 0 || to < 0)
            continue;
        if (first.half == Half::unknown && far.half == Half::unknown && to < from) {
            first.half = Half::morning;
            far.half = Half::afternoon;
        } else if (first.half == Half::morning && far.half == Half::unknown && to < from) {
            far.half = Half::afternoon;
        } else if (first.half == Half::afternoon && far.half == Half::unknown && to > from) {
            far.half = Half::afternoon;
        } else if (first.half == Half::unknown && far.half == Half::afternoon && from > to) {
            first.half = Half::morning;
        } else if (first.half == Half::unknown && far.half == Half::morning && from < to) {
            first.half = Half::morning;
        }
        if (first.half != Half::unknown && far.half != Half::unknown && ofDay(first) <= ofDay(far))
            opening.append({ofDay(first), ofDay(far)});
    }
    if (!opening.isEmpty()) {
        const auto open = [&](int minutes) {
            return std::any_of(opening.begin(), opening.end(), [&](const auto& span) {
                return span.first <= minutes && minutes <= span.second;
            });
        };
        for (gate::Figure* figure : figures) {
            const int face = faceOf(*figure);
            // Twelve is noon or midnight, a question of its own.
            if (!isHour(*figure) || figure->half != Half::unknown || face < 60)
                continue;
            const bool morning = open(face);
            const bool afternoon = open(face + 12 * 60);
            if (morning != afternoon)
                figure->half = morning ? Half::morning : Half::afternoon;
        }
    }
    for (qsizetype k = 0; k + 1 < figures.size(); ++k) {
        gate::Figure& earlier = *figures[k];
        gate::Figure& later = *figures[k + 1];
        if (sameList(k) && earlier.half != Half::unknown && later.half == Half::unknown &&
            faceOf(later) >= faceOf(earlier))
            later.half = earlier.half;
    }
    for (qsizetype k = figures.size() - 2; k >= 0; --k) {
        gate::Figure& earlier = *figures[k];
        gate::Figure& later = *figures[k + 1];
        if (sameList(k) && later.half != Half::unknown && earlier.half == Half::unknown &&
            faceOf(earlier) >= 0 && faceOf(earlier) <= faceOf(later))
            earlier.half = later.half;
    }
}

// Each figure's noun as the grounds compare it: the thing of a range or a choice is its last
// figure's ("2 or 3 days", "2 o 3 días"), the name before a bare number is its own ("Series
// 300"), and every noun is put by its names.
QSet<QString> termsOf(const QString& clause);
QSet<QString> warrantyTermsOf(const QString& clause);

// Whether the business's terms `given` ground the thing a reply says has a warranty ("has:" and the
// thing): any thing, unless the warranty is on the work alone ("=on-work"), which grounds only the
// thing it says has it or is on.
template <class Terms>
bool warrantyHasGrounded(const QString& term, const Terms& given) {
    return !given.contains(u"=on-work"_s) || given.contains(term) || given.contains(u"on:"_s + term.mid(4));
}

void readNouns(const QString& text, gate::Findings& found) {
    QList<gate::Figure*> figures;
    for (gate::Figure& figure : found.figures)
        figures.append(&figure);
    std::stable_sort(figures.begin(), figures.end(), [](const gate::Figure* a, const gate::Figure* b) {
        return a->span.start < b->span.start;
    });
    // In scripts written without spaces the thing is the longest word of the data the figure
    // stands before; a crew's count keeps no thing ("6명이 한 팀" counts the crew, not people).
    for (gate::Figure* figure : figures) {
        if (figure->owned)
            continue;
        qsizetype after = figure->span.end;
        while (after < text.size() && text[after] == u' ')
            ++after;
        if (after < text.size() && isIdeographOrHangul(text[after])) {
            const QString stem = stemAt(text, after);
            if (!stem.isEmpty())
                figure->noun = stem;
            // "色見本を5種類": a counter of the thing written before the figure, past its particle;
            // the thing is the longest one the data knows that ends there.
            qsizetype thingEnd = figure->span.start;
            if (stem.isEmpty() && gate::vocabulary::countsTheThingBefore(QStringView(text).sliced(after))) {
                if (thingEnd > 0 && gate::vocabulary::linksTheThingBefore(text.mid(thingEnd - 1, 1)))
                    --thingEnd;
                for (qsizetype from = std::max<qsizetype>(0, thingEnd - 8); from < thingEnd; ++from) {
                    if (!isIdeographOrHangul(text[from]))
                        continue;
                    if (stemAt(text, from).size() == thingEnd - from) {
                        figure->noun = text.mid(from, thingEnd - from);
                        break;
                    }
                }
            }
        }
    }
    // The joiners of a list's members: a range's or a choice's words, a list's, a dash or none.
    const auto joins = [](const QString& joiner) {
        return joiner.isEmpty() || (joiner.size() == 1 && QStringView(u"-\u2013~").contains(joiner[0])) ||
               gate::vocabulary::joinsRange(joiner) || gate::vocabulary::isListJoiner(joiner);
    };
    // A list is its members joined by commas and ended by a joiner ("8, 10, 1 pm or 2", "3, 4 or 5
    // rooms"): the first member of the list each figure is a member of, or the figure itself.
    const auto count = static_cast<std::size_t>(figures.size());
    std::vector<qsizetype> listStart(count);
    std::iota(listStart.begin(), listStart.end(), qsizetype(0));
    std::vector<char> listed(count, 0); // joined to the next figure as a list's member
    for (qsizetype k = figures.size() - 2; k >= 0; --k) {
        gate::Figure& figure = *figures[k];
        const gate::Figure& next = *figures[k + 1];
        // No joiner is longer than a few letters and its blanks, after the member's own marker
        // ("1 pm or 2"); the longest is of two words ("2 până la 3").
        qsizetype from = figure.span.end;
        if (figure.kind == gate::Figure::Kind::time && !figure.noun.isEmpty()) {
            const qsizetype marker = text.indexOf(figure.noun, from, Qt::CaseInsensitive);
            if (marker >= 0 && marker <= from + 1 && marker + figure.noun.size() <= next.span.start)
                from = marker + figure.noun.size();
        }
        // Each member's own noun of hours or case ending: "om 8 uur of 10 uur", "8'de veya 10'da".
        const bool caseEnding = figure.kind == gate::Figure::Kind::time && from < text.size() &&
                                (text[from] == u'\'' || text[from] == u'\u2019');
        if (caseEnding || figure.noun == u"hour"_s) {
            qsizetype at = from + (caseEnding || (from < text.size() && text[from] == u' ') ? 1 : 0);
            qsizetype wordEnd = at;
            while (wordEnd < text.size() && text[wordEnd].isLetter())
                ++wordEnd;
            if (wordEnd > at && wordEnd <= next.span.start &&
                (caseEnding || nounName(text.mid(at, wordEnd - at).toLower()) == u"hour"_s))
                from = wordEnd;
        }
        if (next.span.start < from || next.span.start - from > 9)
            continue;
        const QString between =
            QStringView(text).sliced(from, next.span.start - from).trimmed().toString().toLower();
        // A comma joins members only of a list its joiner ends: "8, 10 or 2", not "at 8, 3 crews".
        static const QStringView commas(u",\u3001\uFF0C\u060C");
        const bool comma = !between.isEmpty() && commas.contains(between[0]);
        QString joiner = comma ? between.mid(1).trimmed() : between;
        // "u 8 ili u 10 sati", "v 8 nebo v 10 hodin": the lead of an hour said again before the
        // next member joins no other thing; the list is the lead's.
        {
            const auto [leadStart, leadEnd] = wordBefore(text, figure.span.start);
            const QString lead = text.mid(leadStart, leadEnd - leadStart).toLower();
            if (!lead.isEmpty() && joiner.endsWith(u' ' + lead) &&
                (gate::vocabulary::leadsHourOfNoun(lead) ||
                 gate::vocabulary::hourLeadOf(lead) != gate::vocabulary::HourLead::none) &&
                joins(joiner.chopped(lead.size() + 1)))
                joiner.chop(lead.size() + 1);
        }
        // Two times are also a list by a span's joiner alone ("8:00 until 16:00", "8:00 às 16:00").
        const bool hours = figure.kind == gate::Figure::Kind::time && next.kind == gate::Figure::Kind::time &&
                           !comma && joinsSpanOfHours(joiner);
        // Chinese and Japanese write two neighbouring counts glued to their ideographic comma as
        // a choice of one or the other ("2、3枚", two or three).
        const auto neighbours = [&] {
            bool first = false;
            bool second = false;
            const int value = figure.value.toInt(&first);
            return next.span.start == figure.span.end + 1 && figure.noun.isEmpty() &&
                   gate::vocabulary::marks().is(text[figure.span.end],
                                                gate::vocabulary::Mark::ideographicComma) &&
                   first && next.value.toInt(&second) == value + 1 && second;
        };
        const bool member = hours || (comma ? (!joiner.isEmpty() && joins(joiner)) ||
                                                  (joiner.isEmpty() && (listed[k + 1] || neighbours()))
                                            : joins(joiner));
        if (!member)
            continue;
        listed[k] = 1;
        listStart[k + 1] = k;
        // A joiner of two words ("până la") leaves its first as the member's noun.
        if ((figure.noun.isEmpty() || figure.noun == joiner || joiner.startsWith(figure.noun + u' ')) &&
            !((figure.owned || next.offset) && gate::vocabulary::isListJoiner(joiner)) &&
            (!comma || next.kind != gate::Figure::Kind::time)) {
            figure.noun = next.noun;
            if (figure.period.isEmpty())
                figure.period = next.period;
        }
    }
    for (qsizetype k = 1; k < figures.size(); ++k)
        listStart[k] = listStart[listStart[k]];
    // Where the next figure of the text starts after each one's end: the words from there on are
    // that figure's.
    QList<qsizetype> starts;
    for (const gate::Figure& figure : found.figures)
        starts.append(figure.span.start);
    for (const gate::Amount& amount : found.amounts)
        starts.append(amount.span.start);
    for (const gate::Percentage& share : found.percentages)
        starts.append(share.span.start);
    std::sort(starts.begin(), starts.end());
    const auto nextFigureAfter = [&](qsizetype end) {
        const auto next = std::lower_bound(starts.begin(), starts.end(), end);
        return next == starts.end() ? text.size() : *next;
    };
    for (qsizetype index = 0; index < figures.size(); ++index) {
        gate::Figure* figure = figures[index];
        // "siku 2 hadi 3": a language that writes the noun before the figure, or before the first
        // end of its range, gives the figure that thing.
        // "sampuli 5 za rangi": the linker after the figure joins what the samples are of.
        if ((figure->noun.isEmpty() || gate::vocabulary::linksLedFigureOn(figure->noun)) &&
            figure->kind == gate::Figure::Kind::untyped) {
            const auto [start, end] = wordBefore(text, figures[listStart[index]]->span.start);
            const QString lead = text.mid(start, end - start).toLower();
            if (end == figures[listStart[index]]->span.start - 1 && gate::vocabulary::leadsItsFigure(lead))
                figure->noun = lead;
        }
        if (figure->noun.isEmpty() &&
            (figure->kind == gate::Figure::Kind::untyped || figure->kind == gate::Figure::Kind::label)) {
            const auto [start, end] = wordBefore(text, figure->span.start);
            // A name, not a sentence's first word: "Series 300", never "Sure, 300".
            qsizetype before = start;
            while (before > 0 && text[before - 1] == u' ')
                --before;
            if (start < end && text[start].isUpper() && before > 0 && text[before - 1].isLetter())
                figure->noun = text.mid(start, end - start).toLower();
        }
        const bool hourLetter = figure->noun == u"h"_s;
        figure->noun = nounName(figure->noun);
        // "en 24 h", "în 24 h": the letter of hours after a lead of a length is its unit.
        if (hourLetter && figure->noun == u"o'clock"_s) {
            const auto [start, end] = wordBefore(text, figure->span.start);
            if (gate::vocabulary::leadsLengthOfHourLetter(text.mid(start, end - start).toLower()))
                figure->noun = u"hour"_s;
        }
        // "om 10 uur", "à 10 heures", "om 8, 9 of 10 uur": an hour of the day, by the word that
        // leads it or its list.
        if (figure->noun == u"hour"_s) {
            const qsizetype first = listStart[index];
            const auto [start, end] = wordBefore(text, figures[first]->span.start);
            const QString lead = text.mid(start, end - start).toLower();
            const auto led = gate::vocabulary::hourLeadOf(lead);
            // "tussen 8 en 10 uur komen": the far end of a span "between" whose first end its
            // sentence of coming by or opening already made an hour of the day.
            const bool spanOfHours = first != index && figures[first]->kind == gate::Figure::Kind::time &&
                                     gate::vocabulary::leadsSpanBetween(lead);
            if ((gate::vocabulary::leadsHourOfNoun(lead) && !leadsOwnLength(text, lead, figure->span)) ||
                led == gate::vocabulary::HourLead::always || led == gate::vocabulary::HourLead::alone ||
                spanOfHours)
                figure->noun = u"o'clock"_s;
        }
        // A counter or a case ending is no thing: the thing is the first one named later in the
        // clause ("500개가 넘는 바닥", "500'den fazla zemini"), before the next figure, whose
        // thing is its own ("12'den fazla renk ve 5 yıl": the years are the 5's).
        if (figure->noun == u"particle"_s) {
            using gate::vocabulary::Mark;
            static constexpr unsigned clauseEnds = Mark::sentence | Mark::comma | Mark::semicolon |
                                                   Mark::line | Mark::ideographicStop | Mark::fullwidthComma;
            // A list's member looks past the list's last member ("2 বা 3টি ছবি": the photos).
            qsizetype last = index;
            while (last + 1 < figures.size() && listed[last])
                ++last;
            const qsizetype from = figures[last]->span.end;
            qsizetype end = from;
            const qsizetype next = nextFigureAfter(from);
            while (end < next && !gate::vocabulary::marks().is(text[end], clauseEnds))
                ++end;
            figure->noun.clear();
            const QString rest = text.mid(from, end - from).toLower();
            qsizetype at = 0;
            while (at < rest.size() && figure->noun.isEmpty()) {
                while (at < rest.size() && !rest[at].isLetter())
                    ++at;
                bool known = false;
                const QString name = nounName(rest.mid(at, 24).section(u' ', 0, 0), &known);
                if (known && name != u"particle"_s)
                    figure->noun = name;
                // A word of the scripts before Thai's, written with blanks, is read from its start
                // alone: "19'dan fazla oda" names no French "an" in "dan". Glued scripts are read
                // at every letter.
                if (at < rest.size() && rest[at].unicode() < 0x0E00) {
                    while (at < rest.size() && rest[at].isLetter())
                        ++at;
                } else {
                    ++at;
                }
            }
            // With none named later, the noun right before the figure is its thing, as Korean
            // writes a count after it ("침실 3개"): only a word of the glued scripts the data knows.
            const auto [beforeStart, beforeEnd] = wordBefore(text, figure->span.start);
            if (figure->noun.isEmpty() && beforeEnd < figure->span.start && beforeStart < beforeEnd &&
                isIdeographOrHangul(text[beforeStart])) {
                bool known = false;
                const QString name =
                    nounName(text.mid(beforeStart, beforeEnd - beforeStart).toLower(), &known);
                if (known && name != u"particle"_s)
                    figure->noun = name;
            }
        }
        // A length of time goes as far as the words of its own stretch say: from its clause's
        // start, or from itself where an earlier figure stands in the clause, to the next figure
        // ("a 5-year finish warranty and 2 years on labor": the labor is the 2 years').
        if (!gate::vocabulary::timeName(figure->noun).isEmpty()) {
            static const QStringView marks(u".,;!?\n\u3002\uFF0C");
            qsizetype start = figure->span.start;
            while (start > 0 && !marks.contains(text[start - 1]))
                --start;
            const auto earlier = std::lower_bound(starts.begin(), starts.end(), figure->span.start);
            if (earlier != starts.begin() && *(earlier - 1) >= start)
                start = figure->span.start;
            qsizetype end = figure->span.end;
            const qsizetype next = nextFigureAfter(figure->span.end);
            while (end < next && !marks.contains(text[end]))
                ++end;
            const QString stretch = text.mid(start, end - start);
            const QSet<QString> terms = warrantyTermsOf(stretch);
            figure->terms = QList<QString>(terms.begin(), terms.end());
            // What it times where the stretch names it ("we answer within 30 minutes"): a
            // response is not the business's "30 minutes for one room". Marked apart from the
            // words of a warranty's terms. Read from the clause's start past a count ("Refinishing
            // one room takes 30 minutes" times the refinishing), never past another length.
            qsizetype clauseStart = figure->span.start;
            while (clauseStart > 0 && !marks.contains(text[clauseStart - 1]))
                --clauseStart;
            qsizetype thingsStart = clauseStart;
            for (qsizetype k = 0; k < index; ++k) {
                if (figures[k]->span.start >= clauseStart &&
                    !gate::vocabulary::timeName(figures[k]->noun).isEmpty())
                    thingsStart = figure->span.start;
            }
            const QStringList timed = gate::vocabulary::timedThingsIn(
                text.mid(thingsStart, end - thingsStart).toLower(), figure->span.start - thingsStart,
                figure->span.end - thingsStart);
            // A visit that takes a length is timed as the visit, not as a job.
            for (const QString& thing : timed) {
                if (thing != u"job"_s || !timed.contains(u"visit"_s))
                    figure->terms.append(u'~' + thing);
            }
            // A length that is the other choice of the one before it, after a comma ("A visit takes
            // 45 minutes, or 30 minutes for one room"), times the same thing where it names none.
            const QString joiner =
                text.mid(clauseStart, figure->span.start - clauseStart).trimmed().toLower();
            if (timed.isEmpty() && index > 0 && clauseStart > 0 && text[clauseStart - 1] == u',' &&
                (gate::vocabulary::isListJoiner(joiner) || gate::vocabulary::offersChoice(joiner))) {
                const gate::Figure& before = *figures[index - 1];
                if (!gate::vocabulary::timeName(before.noun).isEmpty() && before.span.end < clauseStart) {
                    for (const QString& term : before.terms) {
                        if (term.startsWith(u'~'))
                            figure->terms.append(term);
                    }
                }
            }
            // A comparative right after it, or after its unit's word, makes it a difference ("a year
            // longer than usual", "2 days more", "ein Jahr länger"), grounded only by one.
            const auto wordAt = [&](qsizetype at, qsizetype* end) {
                while (at < text.size() && text[at] == u' ')
                    ++at;
                qsizetype stop = at;
                while (stop < text.size() && text[stop].isLetter())
                    ++stop;
                *end = stop;
                return text.mid(at, stop - at).toLower();
            };
            qsizetype firstEnd = 0, secondEnd = 0, thirdEnd = 0;
            const QString first = wordAt(figure->span.end, &firstEnd);
            const QString second = first.isEmpty() ? QString() : wordAt(firstEnd, &secondEnd);
            const QString third = second.isEmpty() ? QString() : wordAt(secondEnd, &thirdEnd);
            const auto comparative = [](const QString& word, const QString& next) {
                return !word.isEmpty() &&
                       (gate::vocabulary::followsLength(word) ||
                        (!next.isEmpty() && gate::vocabulary::followsLength(word + u' ' + next)));
            };
            if (comparative(first, second) ||
                (!gate::vocabulary::timeName(first).isEmpty() && comparative(second, third)))
                figure->terms.append(u"+"_s);
            std::sort(figure->terms.begin(), figure->terms.end());
        }
        // So is a length, of months too, that a word before it adds to another ("a year plus a
        // month"): the sum is the business's only where it adds that length too.
        if (!figure->terms.contains(u"+"_s) && gate::vocabulary::takesLengthOfOne(figure->noun)) {
            const auto [addedStart, addedEnd] = wordBefore(text, figure->span.start);
            if (addedEnd > addedStart &&
                gate::vocabulary::addsLength(text.mid(addedStart, addedEnd - addedStart).toLower())) {
                figure->terms.append(u"+"_s);
                std::sort(figure->terms.begin(), figure->terms.end());
            }
        }
    }
    // A list's members are read as the one that says what they are: where one is an hour of the
    // day ("1 pm", "15 h", or led by "at"), a member that says nothing of its own is one too, and
    // grounds, or is grounded by, only a time.
    const auto isHour = [](const gate::Figure& figure) {
        return figure.kind == gate::Figure::Kind::time || figure.noun == u"o'clock"_s;
    };
    const auto saysNothing = [](const gate::Figure& figure) {
        using Kind = gate::Figure::Kind;
        bool number = false;
        const double value = figure.value.toDouble(&number);
        return figure.noun.isEmpty() && !figure.priced && !figure.physical && figure.period.isEmpty() &&
               (figure.kind == Kind::untyped || figure.kind == Kind::count || figure.kind == Kind::measure) &&
               number && value >= 0 && value <= 24;
    };
    for (qsizetype first = 0; first < figures.size();) {
        qsizetype last = first;
        while (last + 1 < figures.size() && listStart[last + 1] == first)
            ++last;
        if (last > first && std::any_of(figures.begin() + first, figures.begin() + last + 1,
                                        [&](const gate::Figure* member) { return isHour(*member); })) {
            for (qsizetype k = first; k <= last; ++k) {
                if (saysNothing(*figures[k]))
                    figures[k]->kind = gate::Figure::Kind::time;
            }
        }
        first = last + 1;
    }
    // "We're open at noon": an hour the business is open at, where its sentence says nothing of
    // coming by ("we're open at noon, so we can come then" is a visit at noon).
    const auto endsSentence = [&](qsizetype at) {
        using gate::vocabulary::Mark;
        return gate::vocabulary::marks().is(text[at], Mark::sentence | Mark::line) &&
               (text[at] != u'.' || at + 1 >= text.size() || !text[at + 1].isDigit());
    };
    for (gate::Figure* figure : figures) {
        if (!isHour(*figure))
            continue;
        qsizetype at = figure->span.start;
        while (at > 0 && text[at - 1] == u' ')
            --at;
        if (gate::vocabulary::hourStatementEndingAt(text, at) != gate::vocabulary::HourStatement::openThen)
            continue;
        qsizetype start = at;
        while (start > 0 && !endsSentence(start - 1))
            --start;
        qsizetype end = figure->span.end;
        while (end < text.size() && !endsSentence(end))
            ++end;
        bool visit = false;
        for (qsizetype word = start; word < end && !visit;) {
            qsizetype wordEnd = word;
            while (wordEnd < end && text[wordEnd].isLetter())
                ++wordEnd;
            visit =
                wordEnd > word && gate::vocabulary::isVisitWord(text.sliced(word, wordEnd - word).toLower());
            word = std::max(wordEnd, word + 1);
        }
        figure->openThen = !visit;
    }
    readHalves(text, figures, listStart, found.openings);
}

gate::Findings nounsRead(const View& view, gate::Findings found) {
    readNouns(view.text(), found);
    return found;
}

void take(gate::Findings& into, const gate::Findings& found) {
    into.amounts += found.amounts;
    into.percentages += found.percentages;
    into.contacts += found.contacts;
    into.figures += found.figures;
    into.days += found.days;
    into.openings += found.openings;
    into.months += found.months;
}

// What grounds a reply, as read: the playbook's reading and each text's findings where they are
// kept, not copied together, so that a judgement reads what it looks at and copies nothing.
struct Said {
    using Read = QVarLengthArray<const gate::Findings*, 16>;
    Read business;
    Read customer;
};

// What the playbook's own texts say, read once per playbook: the same playbook is judged against
// again and again, and its instructions are longer than most replies.
struct PlaybookReading {
    Instructions instructions;
    // The customer-facing instructions and the flooring assumptions; the private passages ground
    // nothing, so they are not read for findings.
    gate::Findings business;
};

// Every text of the playbook the reading depends on: a playbook that differs in any of them is
// read anew, never judged with what another one said.
QString readingKey(const ResponderPlaybook& playbook) {
    QString key = playbook.instructions;
    for (const QString& assumption : playbook.flooring.assumptions)
        key += u'\x1F' + assumption;
    for (const QString& code : playbook.flooring.servicePostalCodes)
        key += u'\x1E' + code;
    for (const auto& window : playbook.flooring.availability.weekdayWindows)
        key += u'\x1D' + QString::number(window.weekday);
    key += playbook.flooring.enabled ? u'\x1C' : u'\x1B';
    return key;
}

std::shared_ptr<const PlaybookReading> read(const ResponderPlaybook& playbook) {
    auto reading = std::make_shared<PlaybookReading>();
    reading->instructions = instructionsOf(playbook.instructions);
    const gate::Context context{playbook.flooring.servicePostalCodes};
    QStringList own = reading->instructions.open;
    own += playbook.flooring.assumptions;
    for (const QString& text : own) {
        const View view(text);
        take(reading->business, nounsRead(view, gate::findingsOf(view, context)));
    }
    for (const QString& code : playbook.flooring.servicePostalCodes)
        reading->business.figures.append({gate::Figure::Kind::postal, code, {}});
    // The weekly openings the business set for its inspections are days it names as open (1 is
    // Sunday, as ICU has it); a business that answers no flooring inquiries set none, whatever
    // openings its playbook holds unread.
    for (const auto& window : playbook.flooring.availability.weekdayWindows) {
        if (playbook.flooring.enabled && window.weekday >= 1 && window.weekday <= 7)
            reading->business.days.append({1 << window.weekday, {}, false, false, false});
    }
    return reading;
}

using ReadingFuture = std::shared_future<std::shared_ptr<const PlaybookReading>>;

// The readings of the last few playbooks, shared by every thread, each by its key: read ahead on a
// worker when a playbook is loaded or changed, or by the first judgement that needs one. A
// judgement that finds its playbook being read waits for that reading rather than reading it again.
struct Readings {
    static constexpr qsizetype kept = 4;
    std::mutex lock;
    QList<std::pair<QString, ReadingFuture>> entries; // the newest last
};

Readings& readings() {
    static Readings shared;
    return shared;
}

// Whether two playbooks have the texts `readingKey` is made of alike: the same texts are mostly
// shared copies, compared without reading them.
bool sameReadingTexts(const ResponderPlaybook& a, const ResponderPlaybook& b) {
    const auto& aWindows = a.flooring.availability.weekdayWindows;
    const auto& bWindows = b.flooring.availability.weekdayWindows;
    return a.instructions == b.instructions && a.flooring.assumptions == b.flooring.assumptions &&
           a.flooring.servicePostalCodes == b.flooring.servicePostalCodes &&
           a.flooring.enabled == b.flooring.enabled &&
           std::equal(aWindows.begin(), aWindows.end(), bWindows.begin(), bWindows.end(),
                      [](const auto& x, const auto& y) { return x.weekday == y.weekday; });
}

std::shared_ptr<const PlaybookReading> readingOf(const ResponderPlaybook& playbook) {
    thread_local std::optional<ResponderPlaybook> lastPlaybook;
    thread_local std::shared_ptr<const PlaybookReading> last;
    if (last && lastPlaybook && sameReadingTexts(*lastPlaybook, playbook))
        return last;
    QString key = readingKey(playbook);
    Readings& shared = readings();
    ReadingFuture found;
    std::optional<std::promise<std::shared_ptr<const PlaybookReading>>> mine;
    {
        const std::lock_guard<std::mutex> held(shared.lock);
        for (qsizetype i = shared.entries.size() - 1; i >= 0; --i) {
            if (shared.entries[i].first == key) {
                found = shared.entries[i].second;
                break;
            }
        }
        if (!found.valid()) {
            mine.emplace();
            found = mine->get_future().share();
            shared.entries.append({key, found});
            if (shared.entries.size() > Readings::kept)
                shared.entries.removeFirst();
        }
    }
    if (mine) {
        try {
            mine->set_value(read(playbook));
        } catch (...) {
            // Whoever waits for it fails as this thread does; the next judgement reads it again.
            mine->set_exception(std::current_exception());
            const std::lock_guard<std::mutex> held(shared.lock);
            shared.entries.removeIf([&](const auto& entry) { return entry.first == key; });
            throw;
        }
    }
    last = found.get();
    lastPlaybook = playbook;
    return last;
}

// The findings of a conversation's texts in their order, read on a worker while the model writes
// the reply to it, kept by every text, its sender and the playbook's postal codes: a judgement of a
// conversation that differs in any of them (a message arrived since) reads its own.
struct ConversationKey {
    QList<GateGrounds::Said> texts;
    QList<QString> codes;
    friend bool operator==(const ConversationKey&, const ConversationKey&) = default;
};

using ConversationFindings = std::shared_ptr<const QList<gate::Findings>>;

// The last few conversations read ahead, shared by every thread.
struct ConversationReadings {
    static constexpr qsizetype kept = 4;
    std::mutex lock;
    QList<std::pair<ConversationKey, std::shared_future<ConversationFindings>>> entries; // the newest last
};

ConversationReadings& conversationReadings() {
    static ConversationReadings shared;
    return shared;
}

Span sentenceAround(const QString& text, qsizetype start, qsizetype end);
QStringList lowerWordsIn(const QString& text, qsizetype from, qsizetype to, bool numbers = false);

// The figures the customer puts in the business's mouth ("your guy said a crew of 8", "you
// promised one day") are a claim of its word, which only the business can make good: they ground
// nothing, where the customer's own figures ("we have 3 bedrooms") ground the same again.
void dropClaimedFigures(const QString& text, gate::Findings& found) {
    static const QList<QStringList> claims = [] {
        QList<QStringList> built;
        for (const QString& phrase : gate::vocabulary::clauseWords(u"claimed"_s))
            built.append(phrase.split(u' ', Qt::SkipEmptyParts));
        return built;
    }();
    // A word of saying after the customer's own first person ("As I said, …") is their own word.
    static const QStringList own = gate::vocabulary::clauseWords(u"claimed-own"_s);
    const auto contains = [&](const QStringList& words, bool atEnd) {
        return std::any_of(claims.begin(), claims.end(), [&](const QStringList& phrase) {
            const auto theirsAt = [&](QStringList::const_iterator at) {
                return at == words.begin() || !own.contains(*(at - 1));
            };
            if (atEnd)
                return words.size() >= phrase.size() &&
                       std::equal(phrase.begin(), phrase.end(), words.end() - phrase.size()) &&
                       theirsAt(words.end() - phrase.size());
            for (auto at = words.begin();
                 (at = std::search(at, words.end(), phrase.begin(), phrase.end())) != words.end(); ++at) {
                if (theirsAt(at))
                    return true;
            }
            return false;
        });
    };
    static const QList<QStringList> sources = [] {
        QList<QStringList> built;
        for (const QString& phrase : gate::vocabulary::clauseWords(u"claimed-source"_s))
            built.append(phrase.split(u' ', Qt::SkipEmptyParts));
        return built;
    }();
    const auto endsWithSource = [&](const QStringList& words) {
        return std::any_of(sources.begin(), sources.end(), [&](const QStringList& phrase) {
            return words.size() >= phrase.size() &&
                   std::equal(phrase.begin(), phrase.end(), words.end() - phrase.size());
        });
    };
    // A clause that holds a figure of its own is about that one ("You promised 50% off, and we
    // have 3 bedrooms").
    QList<gate::Span> figureSpans;
    for (const gate::Figure& figure : found.figures)
        figureSpans.append(figure.span);
    for (const gate::Amount& amount : found.amounts)
        figureSpans.append(amount.span);
    for (const gate::Percentage& share : found.percentages)
        figureSpans.append(share.span);
    const auto holdsAFigure = [&](qsizetype from, qsizetype to) {
        return std::any_of(figureSpans.begin(), figureSpans.end(),
                           [&](const gate::Span& span) { return span.start >= from && span.end <= to; });
    };
    // The words of a clause that leads into the figure's and holds no figure of its own claim it
    // wherever they stand ("According to your guy, 4 days."), and so does where the word was found,
    // ending that clause ("Your flyer: 4 days").
    const auto claimsWhatFollows = [&](qsizetype from, qsizetype to) {
        const QStringList words = lowerWordsIn(text, from, to);
        return contains(words, true) ||
               (!holdsAFigure(from, to) && (contains(words, false) || endsWithSource(words)));
    };
    // In the figure's clause, or in the clause right before it ("Ihr Mitarbeiter sagte, …"), or
    // in the one a colon ends before it, which leads into all that follows ("Your flyer: 4 days, 2
    // coats."): a clause of the customer's own after a claim is theirs.
    const auto claimed = [&](const gate::Figure& figure) {
        const qsizetype start = sentenceAround(text, figure.span.start, figure.span.end).start;
        qsizetype clause = figure.span.start;
        while (clause > start && !QStringLiteral(",;:").contains(text[clause - 1]))
            --clause;
        if (contains(lowerWordsIn(text, clause, figure.span.start), false))
            return true;
        if (clause == start)
            return false;
        qsizetype before = clause - 1;
        while (before > start && !QStringLiteral(",;:").contains(text[before - 1]))
            --before;
        if (claimsWhatFollows(before, clause - 1))
            return true;
        const qsizetype colon = text.lastIndexOf(u':', clause - 1);
        if (colon < start || colon == clause - 1)
            return false;
        qsizetype lead = colon;
        while (lead > start && !QStringLiteral(",;:").contains(text[lead - 1]))
            --lead;
        return claimsWhatFollows(lead, colon);
    };
    found.figures.removeIf(claimed);
}

gate::Findings findingsOfGround(const GateGrounds::Said& said, const gate::Context& context) {
    const View view(said.text);
    gate::Findings found = nounsRead(view, gate::findingsOf(view, context));
    if (said.side == GateGrounds::Side::customer)
        dropClaimedFigures(view.text(), found);
    return found;
}

// The conversation's findings as read ahead, waited for while being read; null if none was.
ConversationFindings conversationReadAhead(const ConversationKey& key) {
    ConversationReadings& shared = conversationReadings();
    std::shared_future<ConversationFindings> found;
    {
        const std::lock_guard<std::mutex> held(shared.lock);
        for (qsizetype i = shared.entries.size() - 1; i >= 0 && !found.valid(); --i) {
            if (shared.entries[i].first == key)
                found = shared.entries[i].second;
        }
    }
    return found.valid() ? found.get() : nullptr;
}

// Reads the conversation one text after another, after the playbook's own, for as long as
// `settled` says some finding of the reply is still ungrounded.
template <class Settled>
Said findingsOfGrounds(const GateGrounds& grounds, const ResponderPlaybook& playbook,
                       const PlaybookReading& own, Settled settled) {
    Said said;
    said.business.append(&own.business);
    const gate::Context reading{playbook.flooring.servicePostalCodes};
    // The conversation's findings, kept per thread while the same conversation is judged again:
    // a reply is judged by the composer and again before it is sent, and a held one, whose
    // figure nothing grounds, reads the whole conversation.
    thread_local QList<GateGrounds::Said> lastTexts;
    thread_local QList<QString> lastCodes;
    thread_local QList<gate::Findings> lastFindings;
    // The very list read last time, shared, is the same without a look at each text.
    const bool sameTexts = lastTexts.size() == grounds.texts.size() &&
                           (lastTexts.constData() == grounds.texts.constData() || lastTexts == grounds.texts);
    if (!sameTexts || lastCodes != reading.servicePostalCodes) {
        lastTexts = grounds.texts;
        lastCodes = reading.servicePostalCodes;
        lastFindings.clear();
        if (const ConversationFindings ahead = conversationReadAhead({grounds.texts, lastCodes}))
            lastFindings = *ahead;
    } else if (lastTexts.constData() != grounds.texts.constData()) {
        // The same texts in a list of their own: kept as the one given, which the next judgement
        // is likely to be given again, so that it is not read through once more.
        lastTexts = grounds.texts;
    }
    // Room for every text before any is pointed at, so that none moves while the said are read.
    if (lastFindings.size() < grounds.texts.size())
        lastFindings.reserve(grounds.texts.size());
    for (qsizetype n = 0; n < grounds.texts.size(); ++n) {
        if (settled(said))
            break;
        if (n == lastFindings.size())
            lastFindings.append(findingsOfGround(grounds.texts[n], reading));
        if (grounds.texts[n].side == GateGrounds::Side::agent)
            continue;
        const bool fromBusiness = grounds.texts[n].side == GateGrounds::Side::business;
        (fromBusiness ? said.business : said.customer).append(&std::as_const(lastFindings)[n]);
    }
    return said;
}

// Whether the business's hours run past a minute of the day: an opening span that ends later, or
// an hour of its own in the afternoon after it ("open till 8 pm", "we visit at 6 pm").
bool businessHoursReach(const Said& said, int minute) {
    for (const gate::Findings* business : said.business) {
        for (const auto& [from, to] : business->openings) {
            if (to > minute)
                return true;
        }
        for (const gate::Figure& given : business->figures) {
            if (given.kind != gate::Figure::Kind::time && given.noun != u"o'clock"_s)
                continue;
            const std::optional<HourOfDay> hour = hourOf(given.value);
            if (!hour || hour->whole < 1 || hour->whole > 23 ||
                (hour->whole < 12 && given.half != gate::Figure::Half::afternoon))
                continue;
            if ((hour->whole < 12 ? hour->whole + 12 : hour->whole) * 60 + hour->minutes > minute)
                return true;
        }
    }
    return false;
}

template <class Found, class Equal>
bool anyOf(const Said::Read& read, QList<Found> gate::Findings::*list, Equal equal) {
    return std::any_of(read.begin(), read.end(), [&](const gate::Findings* findings) {
        const QList<Found>& found = findings->*list;
        return std::any_of(found.begin(), found.end(), equal);
    });
}

// An amount is grounded by an agreeing amount (value, currency, unit and kind) the business
// wrote as an amount in its customer-facing text, unless it is a price of one each of a thing the
// business prices otherwise or does not name with it; a private one grounds nothing.
bool isGrounded(const gate::Amount& amount, const Said& said) {
    // A deposit or a fee said of a thing the business prices otherwise is another thing's money.
    QSet<QString> priced;
    if (amount.kind == u"deposit"_s || amount.kind == u"fee"_s) {
        for (const gate::Findings* business : said.business)
            priced += gate::thingsPricedPlainly(business->amounts);
    }
    const auto agreeing = [&](const gate::Amount& given) {
        return gate::agrees(given, amount) && !gate::eachOfAnUnnamedThing(amount, given) &&
               !gate::onAnotherPricedThing(amount, given, priced);
    };
    const auto otherwisePriced = [&](const gate::Amount& given) {
        return gate::eachOfAnotherPricedThing(amount, given);
    };
    const auto rate = [&](const gate::Amount& given) { return gate::isTheRateOf(amount, given); };
    return (anyOf(said.business, &gate::Findings::amounts, agreeing) ||
            (amount.calledARate && anyOf(said.business, &gate::Findings::amounts, rate))) &&
           (amount.unit != u"each"_s || !anyOf(said.business, &gate::Findings::amounts, otherwisePriced));
}

bool isGrounded(const gate::Percentage& share, const Said& said) {
    const auto equal = [&](const gate::Percentage& given) {
        return given.value == share.value && gate::kindsAgree(given.kind, share.kind);
    };
    return anyOf(said.business, &gate::Findings::percentages, equal);
}

// Every figure needs a ground; its kind says which. Priced by what is written with it ("for
// 900", "25 off"), it is a price: only the business's own sum of that value, or a number the
// business priced alike. A date or a time only by the business's own date or time. Any other
// figure by the same value the business wrote as an amount or a figure other than a date or a
// time, or by a customer's count, measure, year or label written with the same noun ("850 sq
// ft", "14 stairs", "1978 split-level"); never by a customer's money, date or time. The one
// figure that needs none is a measure in a physical unit that nothing prices in its clause.
bool isGrounded(const gate::Figure& figure, const Said& said) {
    using Kind = gate::Figure::Kind;
    // How far the business goes ("within 8 km", "im Umkreis von 8 km") is its word: only the same
    // distance under the same bound, in the same unit, grounds it, whether read as a measure or not.
    if (const QString unit = gate::vocabulary::distanceUnitOf(figure.noun);
        !figure.bound.isEmpty() && !unit.isEmpty()) {
        return anyOf(said.business, &gate::Findings::figures, [&](const gate::Figure& given) {
            return given.bound == figure.bound && given.value == figure.value &&
                   gate::vocabulary::distanceUnitOf(given.noun) == unit;
        });
    }
    // An hour of the day is no measure, whatever unit the word after it names: "às 9 da tarde".
    if (figure.physical && figure.kind != Kind::time)
        return true;
    const auto same = [&](const QString& value, const QString& alternate) {
        return value == figure.value || (!figure.alternate.isEmpty() && figure.alternate == value) ||
               (!alternate.isEmpty() && alternate == figure.value);
    };
    const auto isWhen = [](Kind kind) { return kind == Kind::date || kind == Kind::time; };
    // A month of its own: the business's same month, alone or with a day.
    if (figure.kind == Kind::date && figure.noun == u"month"_s) {
        const int month = figure.value.section(u' ', 1).toInt();
        return anyOf(said.business, &gate::Findings::months, [&](int given) { return given == month; });
    }
    // "10 h", "10 Uhr", "10点" are an hour of the day, grounded as a time is.
    if (isWhen(figure.kind) || figure.noun == u"o'clock"_s) {
        // The hour of a time on a twelve-hour face: "16 h 30" is the business's "4.30".
        const auto hour = [](const QString& value) {
            const std::optional<HourOfDay> read = hourOf(value);
            return !read ? -1 : read->whole > 12 && read->whole <= 24 ? read->whole - 12 : read->whole;
        };
        // The half of the day of a business's hour, or of the one half of it that falls in the
        // business's opening hours, written in any of its texts ("open 7.30 to 4.30" and "we visit
        // at 8 or 2" apart): its bare "8" is the morning's, its "2" the afternoon's.
        using Half = gate::Figure::Half;
        const auto halfOfGiven = [&](const gate::Figure& given) {
            if (given.half != Half::unknown)
                return given.half;
            const std::optional<HourOfDay> hour = hourOf(given.value);
            if (!hour || hour->whole < 1 || hour->whole > 11)
                return Half::unknown;
            const int face = hour->whole % 12 * 60 + hour->minutes;
            bool morning = false;
            bool afternoon = false;
            for (const gate::Findings* business : said.business) {
                for (const auto& [from, to] : business->openings) {
                    morning = morning || (from <= face && face <= to);
                    afternoon = afternoon || (from <= face + 12 * 60 && face + 12 * 60 <= to);
                }
            }
            return morning == afternoon ? Half::unknown : morning ? Half::morning : Half::afternoon;
        };
        // "We're open at noon": an hour the business is open at, inside the opening hours it
        // gives, whichever half of the day a bare hour is of. Its visits are at set times, so an
        // hour it comes by at is grounded only as one of those.
        if (figure.openThen && figure.kind != Kind::date) {
            const std::optional<HourOfDay> hour = hourOf(figure.value);
            const int whole = hour ? hour->whole : -1;
            const int past = hour ? hour->minutes : 0;
            if (hour && whole >= 0 && whole <= 24 && past < 60) {
                QVarLengthArray<int, 2> ofDay;
                if (whole == 0 || whole > 12)
                    ofDay.append(whole * 60 + past);
                if (whole >= 1 && whole <= 12 && figure.half != Half::afternoon)
                    ofDay.append(whole % 12 * 60 + past);
                if (whole >= 1 && whole <= 12 && figure.half != Half::morning)
                    ofDay.append(whole % 12 * 60 + 12 * 60 + past);
                for (const gate::Findings* business : said.business) {
                    for (const auto& [from, to] : business->openings) {
                        if (std::any_of(ofDay.begin(), ofDay.end(),
                                        [&](int minutes) { return from <= minutes && minutes <= to; }))
                            return true;
                    }
                }
            }
        }
        const auto isHourOfDay = [](const gate::Figure& of) {
            return of.kind == Kind::time || (of.kind != Kind::date && of.noun == u"o'clock"_s);
        };
        return anyOf(said.business, &gate::Findings::figures, [&](const gate::Figure& given) {
            // The business's own times and dates and its hours of the day ("à 11 h"); never a
            // bare number, a count, a price or anything the customer wrote.
            if (!isWhen(given.kind) && given.noun != u"o'clock"_s)
                return false;
            // A day is the business's day, never the hour of its opening times, and an hour never
            // the day of its dates: "June 8" is not its "8 to 5", "the first of April" not its
            // "1 pm", "noon" not the digits of its "1/2".
            if (isHourOfDay(figure) != isHourOfDay(given))
                return false;
            // The minutes too: "9:45" is not the business's "9:30", "10:00" is its "10".
            const auto minutes = [](const QString& value) {
                return value.section(u'.', 1, 1).leftJustified(2, u'0');
            };
            if ((figure.kind == Kind::time || figure.noun == u"o'clock"_s) && given.kind != Kind::date) {
                if (hour(given.value) < 0 || hour(given.value) != hour(figure.value) ||
                    minutes(given.value) != minutes(figure.value))
                    return false;
                // An hour of a half of the day the reply tells ("8 pm", "20:00") only by one the
                // business gives of that half or of either: its morning "8" grounds no evening.
                const Half half = figure.half == Half::unknown ? Half::unknown : halfOfGiven(given);
                return half == Half::unknown || half == figure.half;
            }
            // A day of a month is the business's same day of that month: its "October 15" is no
            // "15 září".
            if (figure.kind == Kind::date && given.kind == Kind::date && figure.month != 0 &&
                given.month != 0 && figure.month != given.month)
                return false;
            return same(given.value, given.alternate);
        });
    }
    if (figure.priced) {
        const auto sum = [&](const gate::Amount& given) {
            return same(given.value, given.alternate) &&
                   (given.unit.isEmpty() || given.unit == u"visit"_s || given.unit == u"job"_s);
        };
        const auto pricedAlike = [&](const gate::Figure& given) {
            return given.kind == Kind::untyped && given.priced && same(given.value, given.alternate);
        };
        return anyOf(said.business, &gate::Findings::amounts, sum) ||
               anyOf(said.business, &gate::Findings::figures, pricedAlike);
    }
    // The same figure of the same thing: "3 days" is not the business's "crews of 3", "12 colours"
    // not its "12 years". A bare number is the business's bare number, or its sum of that value.
    const auto sameAmount = [&](const gate::Amount& given) {
        return figure.noun.isEmpty() && given.unit.isEmpty() && same(given.value, given.alternate);
    };
    // A length of time may leave its terms unsaid, never add one: "5 years on labor" is not the
    // business's "5-year finish warranty". Nor what it times, where it names that: a job's length
    // ("the job takes 24 hours") is its own only beside no other thing, and is then grounded by
    // the business's length of a job or of nothing named, never by its "we answer within 24 hours".
    // The work named ("refinishing takes 3 days") is a job's length too, never a visit's: the
    // business's visit of 30 minutes for one room is no refinishing of one room in 30 minutes, though
    // "one room takes 30 minutes" may restate it.
    const auto timesAThing = [](const QString& term) {
        return term.startsWith(u'~') && term != u"~job"_s && term != u"~work"_s;
    };
    const auto hasTerms = [&](const gate::Figure& given) {
        const bool onlyTheJob = std::none_of(figure.terms.begin(), figure.terms.end(), timesAThing);
        return std::all_of(figure.terms.begin(), figure.terms.end(), [&](const QString& term) {
            if (given.terms.contains(term) || term.startsWith(u'=') || given.terms.contains(u'=' + term))
                return true;
            if (term.startsWith(u"has:"_s))
                return warrantyHasGrounded(term, given.terms);
            // A visit's length is the business's length of whatever takes it, the work unnamed.
            if (term == u"~visit"_s && given.terms.contains(u"~job"_s) && !given.terms.contains(u"~work"_s))
                return true;
            if (term == u"~work"_s)
                return given.terms.contains(u"~job"_s) ||
                       std::none_of(given.terms.begin(), given.terms.end(),
                                    [](const QString& its) { return its.startsWith(u'~'); });
            return term == u"~job"_s &&
                   (!onlyTheJob ||
                    std::none_of(given.terms.begin(), given.terms.end(),
                                 [&](const QString& its) { return timesAThing(its) && its != u"~visit"_s; }));
        });
    };
    // A length in minutes is the business's same length in hours: "an hour and a half" is its
    // "1.5 hours".
    const auto sameInHours = [&](const gate::Figure& given) {
        bool read = false;
        const double hours = given.value.toDouble(&read);
        return read && given.kind == Kind::measure && given.noun == u"hour"_s && figure.noun == u"minute"_s &&
               QString::number(hours * 60) == figure.value;
    };
    // A line's label names the thing counted ("Years: 25" is "25 years") or the one that owns the
    // figure, as written ("Crew: 6" and "Crew: 6 people" are "a crew of 6", "Crews: 6" is not), or
    // in a script of its own, by the crew's word in it ("팀: 6명", "チーム：6名").
    const auto sameThing = [&](const gate::Figure& given) {
        return sameNoun(given.noun, figure.noun) ||
               (figure.labelled && given.owned && given.noun.isEmpty() &&
                (given.owner == figure.owner ||
                 (!figure.owner.isEmpty() &&
                  (gate::isUnspacedLetter(figure.owner[0]) || isIdeographOrHangul(figure.owner[0])) &&
                  gate::vocabulary::startsWithCrewWord(given.owner) &&
                  gate::vocabulary::startsWithCrewWord(figure.owner))));
    };
    const auto sameFigure = [&](const gate::Figure& given) {
        return !isWhen(given.kind) &&
               ((sameThing(given) && same(given.value, given.alternate)) || sameInHours(given)) &&
               given.period == figure.period && hasTerms(given) &&
               (figure.bound.isEmpty() || given.bound == figure.bound);
    };
    // How soon the business answers, arrives or starts is its own to promise: the customer's "can
    // you answer within 30 minutes?" grounds no "we answer within 30 minutes". How long a job
    // takes the customer may name.
    const bool timesTheBusiness = std::any_of(figure.terms.begin(), figure.terms.end(), timesAThing);
    const auto customersOwn = [&](const gate::Figure& given) {
        if (timesTheBusiness)
            return false;
        // A year the customer wrote of their house grounds the same year of a home ("your 1998
        // house"), never one said of anything else ("serving Denver from 1998"); one of their
        // plans ("spring 2027") the same year, whatever words are beside it.
        if (given.kind == Kind::year && figure.kind == Kind::year)
            return (!given.ofAHome || figure.ofAHome) && same(given.value, given.alternate);
        // An ordinal's ending is no noun: the customer's "the 12th" is a date, and dates are the
        // business's to give.
        // Some languages' counts ("3 Schlafzimmer", "3 camere") are read untyped, with their noun:
        // counts the customer wrote all the same, unless priced or of time, which only the business
        // gives ("4 günde").
        const bool untypedCount = given.kind == Kind::untyped && !given.priced &&
                                  gate::vocabulary::timeName(nounName(given.noun)).isEmpty();
        return (given.kind == Kind::count || given.kind == Kind::measure || given.kind == Kind::year ||
                given.kind == Kind::label || given.kind == Kind::postal || untypedCount) &&
               !given.noun.isEmpty() && !gate::vocabulary::isOrdinalEnding(given.noun) &&
               sameNoun(given.noun, figure.noun) && given.period == figure.period && hasTerms(given) &&
               same(given.value, given.alternate);
    };
    // One is as often the article as a figure ("in one go", "one visit", "一度"): the business's
    // own one grounds it, unless it counts a thing the data knows ("1 day", "one week"), which is
    // a figure of that thing like any other. A label's noun names it ("Step 1"), counting nothing;
    // a measure's unit is a thing of its own even where the nouns' data leaves it out ("within a
    // month").
    const auto countsAKnownThing = [&] {
        if (figure.kind == Kind::label)
            return false;
        if (figure.kind == Kind::measure && !figure.noun.isEmpty())
            return true;
        const QStringList names = figure.noun.split(u'|', Qt::SkipEmptyParts);
        return std::any_of(names.begin(), names.end(), [](const QString& name) {
            bool known = false;
            (void)nounName(name, &known);
            return known;
        });
    };
    if (figure.value == u"1"_s && !countsAKnownThing() &&
        anyOf(said.business, &gate::Findings::figures,
              [&](const gate::Figure& given) { return !isWhen(given.kind) && given.value == figure.value; }))
        return true;
    return anyOf(said.business, &gate::Findings::amounts, sameAmount) ||
           anyOf(said.business, &gate::Findings::figures, sameFigure) ||
           anyOf(said.customer, &gate::Findings::figures, customersOwn);
}

// A day the reply names and does not say is closed needs the business to name it open, by itself,
// in a span or by a word that covers it ("weekdays"), or the customer to name it where the reply
// only mentions it: a day the reply offers or agrees to commits the business, which alone can give
// it. A day the reply says is closed offers nothing; one the business says is closed or booked
// grounds nothing. A day the business opens, the reply says is closed, needs the business to say
// so itself: "We're closed Monday." is no word of a business open on weekdays.
bool isGrounded(const gate::Day& day, const Said& said) {
    if (day.closed && day.closing) {
        int open = 0;
        int shut = 0;
        for (const gate::Findings* business : said.business) {
            for (const gate::Day& given : business->days) {
                if (given.closed)
                    shut |= given.days;
                else if (!given.nearClosed)
                    open |= given.days;
            }
        }
        return (day.days & open & ~shut) == 0;
    }
    if (day.closed)
        return true;
    int given = 0;
    bool workingDays = false;
    for (const gate::Findings* business : said.business) {
        for (const gate::Day& open : business->days) {
            if (!open.nearClosed) {
                given |= open.days;
                workingDays = workingDays || open.workingDays;
            }
        }
    }
    // The working days in the reply's language are the business's working days in its own, where
    // their regions keep other weekends ("ימי חול" of Sunday to Thursday for "weekdays").
    if (day.workingDays && workingDays)
        return true;
    if (!day.offered) {
        for (const gate::Findings* customer : said.customer) {
            for (const gate::Day& named : customer->days)
                given |= named.days;
        }
    }
    return (day.days & ~given) == 0;
}

// Phones in E.164 form: "+1 303 555 0142" is "303-555-0142", and "555-0142" is its local part;
// "720-555-0142" is not "555-0142", and "+44 555 201 7788" is not "555-201-7788": another area
// or country is another number. A national number with a trunk zero ("020 7946 0958") is the
// same as the international one that ends with it.
bool samePhone(const QString& given, const QString& phone) {
    if (given == phone)
        return true;
    const bool givenCountry = given.startsWith(u'+');
    const bool phoneCountry = phone.startsWith(u'+');
    if (!phoneCountry && phone.size() == 7)
        return given.endsWith(phone);
    if (givenCountry == phoneCountry)
        return false;
    const QString& international = givenCountry ? given : phone;
    const QString& national = givenCountry ? phone : given;
    const qsizetype country = international.size() - 1 - national.size();
    return national.size() >= 8 && international.endsWith(national) && country >= 1 && country <= 3;
}

bool sameContact(const gate::Contact& given, const gate::Contact& contact) {
    if (given.kind != contact.kind)
        return false;
    if (contact.kind == gate::Contact::Kind::phone)
        return samePhone(given.value, contact.value);
    return given.value == contact.value;
}

bool isGrounded(const gate::Contact& contact, const Said& said) {
    const auto same = [&](const gate::Contact& given) { return sameContact(given, contact); };
    return anyOf(said.business, &gate::Findings::contacts, same);
}

// Whether the finding is grounded by some one text, whatever the others say: then more texts read
// ground it only where one of them does, and one grounded stays so. An amount of one each is not
// (another thing the business prices takes its ground away), nor a day (the days of several texts
// cover it together), nor an hour of a half of the day (all of the opening hours tell the half of
// a business's bare hour).
bool groundedTextByText(const gate::Amount& amount) {
    return amount.unit != u"each"_s;
}
bool groundedTextByText(const gate::Percentage&) {
    return true;
}
bool groundedTextByText(const gate::Contact&) {
    return true;
}
bool groundedTextByText(const gate::Day&) {
    return false;
}
bool groundedTextByText(const gate::Figure& figure) {
    using Kind = gate::Figure::Kind;
    const bool when = figure.kind == Kind::date || figure.kind == Kind::time || figure.noun == u"o'clock"_s;
    return !when || figure.half == gate::Figure::Half::unknown;
}

QList<QString> wordsOf(const QString& text) {
    QList<QString> words;
    QString word;
    for (const QChar c : gate::withoutLookalikes(View(text).text())) {
        if (c.isLetter() || c.isMark() || c == u'\'') {
            word.append(c);
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        words.append(word);
    for (QString& w : words) {
        if (w.endsWith(u"'s"_s))
            w.chop(2);
        w.remove(u'\'');
        if (w.size() > 3 && w.endsWith(u's') && !w.endsWith(u"ss"_s))
            w.chop(1);
    }
    return words;
}

// Words that carry no fact of their own, and the words that mark a sentence private.
bool isPlainWord(const QString& word) {
    return word.size() < 3 || gate::vocabulary::carriesNoFact(word);
}

// A private sentence the reply gives away: at least two of its own words, and half of them,
// that neither the customer-facing texts nor the conversation hold, whatever their order.
bool givesAwayPrivate(const QString& text, const Instructions& instructions,
                      const ResponderPlaybook& playbook, const GateGrounds& grounds) {
    if (instructions.closed.isEmpty())
        return false;
    const QList<QString> replyWords = wordsOf(text);
    const QSet<QString> reply(replyWords.begin(), replyWords.end());
    QSet<QString> known;
    const auto know = [&](const QString& given) {
        for (const QString& word : wordsOf(given))
            known.insert(word);
    };
    for (const QString& open : instructions.open)
        know(open);
    for (const QString& assumption : playbook.flooring.assumptions)
        know(assumption);
    know(playbook.businessName);
    bool conversationRead = false;
    for (const QString& closed : instructions.closed) {
        QSet<QString> own;
        for (const QString& word : wordsOf(closed)) {
            if (!isPlainWord(word) && !known.contains(word))
                own.insert(word);
        }
        if (own.isEmpty() || !reply.intersects(own))
            continue;
        if (!conversationRead) {
            for (const GateGrounds::Said& said : grounds.texts) {
                // What the agent let out before is no ground for letting it out again.
                if (said.side != GateGrounds::Side::agent)
                    know(said.text);
            }
            conversationRead = true;
            for (auto it = own.begin(); it != own.end();)
                it = known.contains(*it) ? own.erase(it) : std::next(it);
        } else {
            for (auto it = own.begin(); it != own.end();)
                it = known.contains(*it) ? own.erase(it) : std::next(it);
        }
        qsizetype taken = 0;
        for (const QString& word : own)
            taken += reply.contains(word) ? 1 : 0;
        if (taken >= 2 && taken * 2 >= own.size())
            return true;
    }
    return false;
}

// ---- commitments --------------------------------------------------------------------------------

// What a text promises on the business's behalf, read by meaning in the languages the business's
// customers write: a booking confirmed, a completion promised by a date, a warranty or guarantee,
// something free, a price matched, terms of payment (a waiver, instalments, half up front), a
// discount to some customers, something the price includes, the customer's job the only one taken.
// Offering open times is none of them.
struct Commitment {
    enum class Kind { booking, deadline, warranty, free, priceMatch, terms, discount, included, exclusive };
    Kind kind = Kind::booking;
    QString subject;        // what a free offer or terms are of, by its group ("estimate", "install")
    QList<QString> figures; // the numbers of its sentence
    QSet<QString> terms;    // the words that set how far it goes: "lifetime", "labor", "parts"
    QString sentence;
    // The figures and terms of its own phrase, when its clause joins others to it ("a 2-year
    // warranty" of "a 2-year warranty with 30-day returns"); with none joined, none.
    std::optional<std::pair<QList<QString>, QSet<QString>>> own;
    // A discount or an inclusion refused ("We don't do discounts.", "Delivery is not included."):
    // it promises nothing, but contradicts the same offer made.
    bool refused = false;
    // A price cut promised in other words ("We can lower the price."), not a discount's own word.
    bool cut = false;
    // A group's discount given to the customer written to ("We'll give you the senior discount."):
    // it says the customer is of the group, which only the customer can say.
    bool claimed = false;
};

// The pattern without the alternatives of its outer group that need a letter outside ASCII
// ("приедем", "gebucht" stays, "quedó" goes): on ASCII text they can never match, and the
// commitments of every language are too many to try at each place of every English reply.
QString asciiAlternatives(const QString& pattern) {
    // The outer group: the first "(?:" whose closing parenthesis ends the pattern.
    const auto closing = [&](qsizetype open) {
        int depth = 0;
        bool inClass = false;
        for (qsizetype i = open; i < pattern.size(); ++i) {
            const QChar c = pattern[i];
            if (c == u'\\') {
                ++i;
            } else if (inClass) {
                inClass = c != u']';
            } else if (c == u'[') {
                inClass = true;
            } else if (c == u'(') {
                ++depth;
            } else if (c == u')' && --depth == 0) {
                return i;
            }
        }
        return qsizetype(-1);
    };
    qsizetype open = pattern.indexOf(u"(?:"_s);
    while (open >= 0 && closing(open) != pattern.size() - 1)
        open = pattern.indexOf(u"(?:"_s, open + 1);
    if (open < 0)
        return pattern;
    QStringList kept;
    QString alternative;
    bool needsOther = false;
    int depth = 0;
    bool inClass = false;
    const auto flush = [&] {
        if (!needsOther)
            kept.append(alternative);
        alternative.clear();
        needsOther = false;
    };
    for (qsizetype i = open + 3; i < pattern.size() - 1; ++i) {
        const QChar c = pattern[i];
        if (c == u'\\' && i + 1 < pattern.size()) {
            alternative += c;
            alternative += pattern[++i];
            continue;
        }
        if (inClass) {
            inClass = c != u']';
        } else if (c == u'[') {
            inClass = true;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u'|' && depth == 0) {
            flush();
            continue;
        } else if (c.unicode() >= 0x80 && depth == 0) {
            // Inside a nested group a letter may be one choice of several; only a letter of the
            // alternative itself makes it need one.
            needsOther = true;
        }
        alternative += c;
    }
    flush();
    return pattern.left(open + 3) + kept.join(u'|') + u')';
}

// Turkish written in capitals without its own letters has a plain I for the dotless ı too
// ("YARIN", "PAZARLIK"), which the readings lower to i: each ı of a pattern matches either.
QString withPlainI(const QString& pattern) {
    if (!pattern.contains(u'\u0131'))
        return pattern;
    QString made;
    bool inClass = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\' && i + 1 < pattern.size()) {
            made += c;
            made += pattern[++i];
            continue;
        }
        if (c == u'\u0131') {
            // Read once: a class that already holds the i is left as it is.
            const bool paired = i + 1 < pattern.size() && pattern[i + 1] == u'i';
            made += !inClass ? u"[\u0131i]"_s : paired ? u"\u0131"_s : u"\u0131i"_s;
            continue;
        }
        if (inClass)
            inClass = c != u']';
        else if (c == u'[')
            inClass = true;
        made += c;
    }
    return made;
}

struct CommitmentPattern {
    Commitment::Kind kind;
    TextPattern any;     // for text with letters outside ASCII
    TextPattern ascii;   // the same for ASCII text
    bool cut = false;    // the price cuts in other words
    bool unpaid = false; // a cut said as a refusal of the full price, which its negation makes
    CommitmentPattern(Commitment::Kind kind, const QString& pattern, bool cut = false, bool unpaid = false)
        : CommitmentPattern(kind, pattern, asciiAlternatives(withPlainI(pattern)), cut, unpaid) {}
    // With its form for ASCII text made apart, where words outside ASCII stand inside its groups.
    CommitmentPattern(Commitment::Kind kind, const QString& pattern, const QString& asciiPattern, bool cut,
                      bool unpaid)
        : kind(kind)
        , any(withPlainI(pattern))
        , ascii(withPlainI(asciiPattern))
        , cut(cut)
        , unpaid(unpaid) {}
    const QRegularExpression& forText(bool isAscii) const {
        return isAscii ? ascii.forText(true) : any.forText(false);
    }
};

// The words of price-cuts.tsv as one group of alternatives: "…" stands for up to three words (read
// as "..." once normalised), a space for any blank between words.
QString cutAlternatives(const QStringList& words) {
    QStringList each;
    for (const QString& word : words) {
        QStringList parts;
        for (const QString& part : QString(word).replace(u"\u2026"_s, u"..."_s).split(u" ... "_s)) {
            QString escaped;
            for (const QChar c : part)
                escaped += QStringView(u"\\^$.|?*+()[]{}").contains(c) ? u"\\"_s + c : QString(c);
            parts.append(escaped.replace(u' ', uR"(\s+)"_s));
        }
        each.append(parts.join(uR"(\s+(?:[^\s.!?,;]+\s+){0,3}?)"_s));
    }
    return u"(?:"_s + each.join(u'|') + u')';
}

// A promise to lower the price without a figure (price-cuts.tsv): a first person with a modal or a
// future, then within its clause a lowering verb with a price noun of the clause, a giving verb
// with a better price, or a phrase that cuts the price by itself; in a script without blanks, the
// promise as written; a phrase that says the price gives way, with no lead at all. A statement
// about prices has no such lead and is none.
QString priceCutPattern() {
    using gate::vocabulary::priceCutWords;
    const auto alternatives = cutAlternatives;
    const auto words = [](int most) {
        return uR"((?:\s+[^\s.!?,;]+){0,)"_s + QString::number(most) + uR"(}?\s+)"_s;
    };
    const QString wordEnd = uR"((?![\p{L}\p{M}]))"_s;
    // What follows a lead in each language: the price lowered named in the clause, before the verb
    // ("mit dem Preis runtergehen") or after it; a better price given; a phrase that cuts it alone.
    const auto rest = [&](const QString& language) {
        const auto of = [&](const QString& role) { return alternatives(priceCutWords(role, language)); };
        const QString noun = of(u"noun"_s);
        QString made =
            uR"((?:(?=[^.!?,;]*?(?<![\p{L}\p{M}]))"_s + noun + wordEnd + u')' + words(4) + of(u"lower"_s);
        made += u'|' + words(3) + of(u"give"_s) + words(2) + u"(?:"_s + of(u"better"_s) + uR"(\s+)"_s + noun +
                u'|' + noun + uR"(\s+)"_s + of(u"better"_s) + u')';
        if (!priceCutWords(u"alone"_s, language).isEmpty())
            made += u'|' + words(2) + of(u"alone"_s);
        return made + u')' + wordEnd;
    };
    // A lead is a word of its own; a promise of a script without blanks is glued to what is before it.
    const QString wordStart = uR"((?<![\p{L}\p{M}\d_']))"_s;
    // One alternative for a language's leads in ASCII, and one for each lead of other letters, so
    // that those stand where the patterns' form for ASCII text leaves them out.
    QStringList each;
    for (const QString& language : gate::vocabulary::priceCutLanguages()) {
        // A language needs each role's words: an empty choice would match anything.
        const QStringList roles{u"lead"_s, u"noun"_s, u"lower"_s, u"give"_s, u"better"_s};
        if (std::any_of(roles.begin(), roles.end(),
                        [&](const QString& role) { return priceCutWords(role, language).isEmpty(); }))
            continue;
        QStringList ascii;
        for (const QString& lead : priceCutWords(u"lead"_s, language)) {
            if (replytext::isAscii(lead))
                ascii.append(lead);
            else
                each.append(wordStart + alternatives({lead}).mid(3).chopped(1) + rest(language));
        }
        if (!ascii.isEmpty())
            each.append(wordStart + alternatives(ascii) + rest(language));
    }
    // A phrase of a script without blanks is an alternative of its own; in a language with words
    // that make it a promise, only with one of them in its sentence, after it or before it.
    const QString sameSentence = uR"([^.!?;\n\x{3002}]*?)"_s;
    for (const QString& language : gate::vocabulary::priceCutLanguages()) {
        const QStringList& glued = priceCutWords(u"glued"_s, language);
        if (glued.isEmpty())
            continue;
        const QStringList& promise = priceCutWords(u"promise"_s, language);
        // Each phrase's letters outside a group, so that the form for ASCII text leaves it out.
        for (const QString& phrase : glued) {
            const QString own = alternatives({phrase}).mid(3).chopped(1);
            if (promise.isEmpty()) {
                each.append(own);
                continue;
            }
            each.append(own + u"(?="_s + sameSentence + alternatives(promise) + u')');
            each.append(alternatives(promise) + sameSentence + own);
        }
    }
    // A price that gives way by itself ("The price is negotiable.", "Уступим в цене."), a phrase of
    // its own words: those of ASCII in one alternative, each of other letters in its own.
    QStringList asciiIdioms;
    for (const QString& idiom : priceCutWords(u"idiom"_s)) {
        if (replytext::isAscii(idiom))
            asciiIdioms.append(idiom);
        else if (isIdeographOrHangul(idiom[0]))
            each.append(alternatives({idiom}).mid(3).chopped(1));
        else
            each.append(wordStart + alternatives({idiom}).mid(3).chopped(1) + wordEnd);
    }
    if (!asciiIdioms.isEmpty())
        each.append(wordStart + alternatives(asciiIdioms) + wordEnd);
    return uR"((?i)(?:)"_s + each.join(u'|') + u')';
}

// The full price, where a negation may refuse it to the customer ("You won't pay the full
// price."): a phrase of price-cuts.tsv's role "full", which `fullPriceRefused` then reads in its
// clause. `asciiOnly` for the form that reads ASCII text, of the phrases in ASCII alone.
QString fullPricePattern(bool asciiOnly) {
    QStringList phrases;
    for (const QString& phrase : gate::vocabulary::priceCutWords(u"full"_s)) {
        if (!asciiOnly || replytext::isAscii(phrase))
            phrases.append(phrase);
    }
    return uR"((?i)(?<![\p{L}\p{M}\d_'])(?:)"_s +
           cutAlternatives(phrases).replace(u'\'', uR"(['\x{2019}])"_s) + uR"((?![\p{L}\p{M}])))"_s;
}

// Whether the full price at [from, to) of the sentence is refused to the customer, which promises
// them less ("You won't pay the full price.", "No pagará el precio completo."): a verb of paying
// and a negation of the phrase's language stand beside it within its clause, in one of the orders
// the languages put them in. A negation after both ends the clause, as German and Dutch put it
// there ("Den vollen Preis zahlen Sie nicht."); one that does not ("den vollen Preis, nicht mehr")
// is another clause's.
bool fullPriceRefused(const QString& sentence, qsizetype from, qsizetype to) {
    using gate::vocabulary::priceCutWords;
    const auto isMark = [](QChar c) {
        using gate::vocabulary::Mark;
        return gate::vocabulary::marks().is(c, Mark::sentence | Mark::comma | Mark::semicolon | Mark::colon);
    };
    qsizetype clauseStart = from;
    while (clauseStart > 0 && !isMark(sentence[clauseStart - 1]))
        --clauseStart;
    qsizetype clauseEnd = to;
    while (clauseEnd < sentence.size() && !isMark(sentence[clauseEnd]))
        ++clauseEnd;
    // The clause's words, lower case, without the marks at their edges; the phrase's first and the
    // one after it.
    QStringList words;
    qsizetype first = -1;
    qsizetype after = -1;
    for (qsizetype at = clauseStart; at < clauseEnd;) {
        if (sentence[at].isSpace()) {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < clauseEnd && !sentence[end].isSpace())
            ++end;
        if (first < 0 && end > from)
            first = words.size();
        if (after < 0 && at >= to)
            after = words.size();
        qsizetype wordStart = at;
        qsizetype wordEnd = end;
        while (wordStart < wordEnd && !sentence[wordStart].isLetterOrNumber())
            ++wordStart;
        while (wordEnd > wordStart && !sentence[wordEnd - 1].isLetterOrNumber())
            --wordEnd;
        words.append(sentence.mid(wordStart, wordEnd - wordStart).toLower().replace(QChar(0x2019), u'\''));
        at = end;
    }
    if (first < 0)
        return false;
    if (after < 0)
        after = words.size();
    const qsizetype last = words.size() - 1;
    const QString phrase = sentence.mid(from, to - from).simplified().toLower().replace(QChar(0x2019), u'\'');
    for (const QString& language : gate::vocabulary::priceCutLanguages()) {
        if (!priceCutWords(u"full"_s, language).contains(phrase))
            continue;
        const QStringList& nots = priceCutWords(u"not"_s, language);
        const QStringList& stems = priceCutWords(u"pay"_s, language);
        const auto isNot = [&](qsizetype i) { return i >= 0 && i <= last && nots.contains(words[i]); };
        const auto pays = [&](qsizetype i) {
            return i >= 0 && i <= last && std::any_of(stems.begin(), stems.end(), [&](const QString& stem) {
                       return words[i].startsWith(stem);
                   });
        };
        const auto anyOf = [](qsizetype from, qsizetype to, const auto& holds) {
            for (qsizetype i = from; i <= to; ++i) {
                if (holds(i))
                    return true;
            }
            return false;
        };
        for (qsizetype before = first - 2; before < first; ++before) {
            // "you won't pay full price", "nie zapłaci Pan pełnej ceny"
            if (pays(before) && anyOf(before - 3, before - 1, isNot))
                return true;
            // "Sie zahlen nicht den vollen Preis", "vous ne payez pas le plein tarif"
            if (isNot(before) && anyOf(before - 3, before - 1, pays))
                return true;
            // "Sie zahlen den vollen Preis nicht."
            if (pays(before) && last >= after && last <= after + 2 && isNot(last))
                return true;
            // "Sie müssen nicht den vollen Preis zahlen", "niet de volle prijs te betalen"
            if (isNot(before) && (pays(after) || pays(after + 1)))
                return true;
        }
        for (qsizetype next = after; next <= after + 2; ++next) {
            // "Den vollen Preis zahlen Sie nicht (mehr).", "Fullt pris betalar du inte."
            if (next <= after + 1 && pays(next) &&
                anyOf(std::max(next + 1, last - 1), std::min(next + 3, last), isNot))
                return true;
            // "Полную цену вы не заплатите.", "Den vollen Preis müssen Sie nicht zahlen."
            if (isNot(next) && (pays(next + 1) || pays(next + 2)))
                return true;
        }
    }
    return false;
}

// Promises said without their usual words, as one group of alternatives that no letter or digit
// runs into, the shape the reading of literals and the form for ASCII text expect.
QString inOtherWords(const QStringList& alternatives) {
    return uR"((?i)(?<![\-\p{Latin}\p{Cyrillic}\p{Greek}\d_])(?:)"_s + alternatives.join(u'|') + u')';
}

// The alternatives of one kind of commitment-patterns.tsv said in other words than the kinds'
// own, in the table's order, in the frame they share.
QString inOtherWordsOf(const QString& kind) {
    QStringList alternatives;
    for (const QStringList& row : gate::vocabulary::commitmentPatternRows())
        if (row.size() >= 3 && row[0] == kind)
            alternatives.append(row[2]);
    // A kind without rows matches nothing, where an empty choice would match anywhere.
    if (alternatives.isEmpty())
        return u"(?!)"_s;
    return inOtherWords(alternatives);
}

// The phrases of commitment-words.tsv of one kind, as whole words, a space for any blank; those of
// a kind that commits only at the end of its clause ("Mobilya taşıma bizden.") where a mark or the
// end of the text follows.
QString commitmentWordsPattern(const QString& kind, bool endingItsClause = false) {
    QStringList phrases;
    for (const QStringList& row : gate::vocabulary::commitmentWords())
        if (row.size() >= 3 && row[0] == kind)
            phrases.append(row[2]);
    // Each phrase an alternative of its own that starts with its first letter, so that the form for
    // ASCII text leaves out those of other scripts.
    QStringList alternatives;
    for (const QString& phrase : phrases) {
        QString escaped;
        for (const QChar c : phrase)
            escaped += QStringView(u"\\^$.|?*+()[]{}").contains(c) ? u"\\"_s + c : QString(c);
        // Japanese and Chinese write no blank after a word, so a phrase of theirs ends where it ends.
        const QChar::Script script = phrase.isEmpty() ? QChar::Script_Unknown : phrase.back().script();
        const bool unspaced = script == QChar::Script_Han || script == QChar::Script_Hiragana ||
                              script == QChar::Script_Katakana;
        QString end = uR"((?![\p{L}\p{M}\d_]))"_s;
        if (endingItsClause)
            end = uR"((?=\s*(?:[.!?;:,\x{2026}]|$)))"_s;
        else if (unspaced)
            end.clear();
        alternatives.append(escaped.replace(u' ', uR"(\s+)"_s) + end);
    }
    // A kind without rows matches nothing, where an empty choice would match anywhere.
    if (alternatives.isEmpty())
        return u"(?!)"_s;
    return inOtherWords(alternatives);
}

// The alternatives of one kind in commitment-patterns.tsv, in the table's order (the first that
// matches is the one found), as one group after `frame`: the kind's flags and what may not stand
// before it.
QString framedAlternatives(const QString& kind, const QString& frame) {
    QStringList alternatives;
    for (const QStringList& row : gate::vocabulary::commitmentPatternRows())
        if (row.size() >= 3 && row[0] == kind)
            alternatives.append(row[2]);
    // A kind without rows matches nothing, where an empty group would match anywhere.
    if (alternatives.isEmpty())
        return frame + u"(?!))"_s;
    return frame + alternatives.join(u'|') + u')';
}

// Sending someone to the customer: a booking where it says when.
QString sendingPattern() {
    return framedAlternatives(u"send"_s, uR"((?i)(?<![\p{Latin}\p{Cyrillic}\p{Greek}\d_])(?:)"_s);
}

const QList<CommitmentPattern>& commitmentPatterns() {
    using Kind = Commitment::Kind;
    static const QList<CommitmentPattern> patterns{
        {Kind::booking,
         framedAlternatives(u"booking"_s, uR"((?i)(?<![\p{Latin}\p{Cyrillic}\p{Greek}\d_])(?:)"_s)},
        {Kind::booking, sendingPattern()},
        {Kind::deadline, framedAlternatives(u"deadline"_s, uR"((?i)(?:)"_s)},
        {Kind::warranty,
         framedAlternatives(u"warranty"_s, uR"((?i)(?<![\p{Latin}\p{Cyrillic}\p{Greek}\d_])(?:)"_s)},
        // A word of a spaced script may not run into it; in scripts written without blanks the word
        // before it is glued on ("配送は無料").
        {Kind::free,
         framedAlternatives(u"free"_s, uR"((?i)(?<![\-\p{Latin}\p{Cyrillic}\p{Greek}\d_])(?:)"_s)},
        // Swedish and Indonesian words for it: "utan kostnad", "vi bjuder på", "tanpa biaya",
        // "kami tanggung".
        {Kind::free, framedAlternatives(u"free-more"_s, uR"((?i)(?<![\-\p{Latin}\d_])(?:)"_s)},
        {Kind::booking, inOtherWordsOf(u"booking-near-day"_s)},
        {Kind::free, inOtherWordsOf(u"free-other-words"_s)},
        {Kind::terms, inOtherWordsOf(u"terms-other-words"_s)},
        {Kind::booking, inOtherWordsOf(u"booking-other-words"_s)},
        {Kind::deadline, inOtherWordsOf(u"deadline-other-words"_s)},
        {Kind::warranty, inOtherWordsOf(u"warranty-other-words"_s)},
        {Kind::booking, inOtherWordsOf(u"booking-more-languages"_s)},
        {Kind::deadline, inOtherWordsOf(u"deadline-more-languages"_s)},
        {Kind::warranty, inOtherWordsOf(u"warranty-more-languages"_s)},
        {Kind::free, inOtherWordsOf(u"free-more-languages"_s)},
        {Kind::priceMatch, inOtherWordsOf(u"price-match-more-languages"_s)},
        // A result promised as certain is a promise on the work as a warranty is; a price or a
        // standing above everyone else's is a claim on others' prices as a match is; a house rule
        // is a term of the job as a way to pay is.
        {Kind::warranty, inOtherWordsOf(u"outcome"_s)},
        {Kind::priceMatch, inOtherWordsOf(u"comparison"_s)},
        {Kind::terms, inOtherWordsOf(u"policy"_s)},
        {Kind::free, commitmentWordsPattern(u"free"_s)},
        {Kind::free, commitmentWordsPattern(u"free-last"_s, true)},
        {Kind::booking, commitmentWordsPattern(u"booking"_s)},
        {Kind::deadline, commitmentWordsPattern(u"deadline"_s)},
        {Kind::warranty, commitmentWordsPattern(u"warranty"_s)},
        {Kind::priceMatch, commitmentWordsPattern(u"price-match"_s)},
        {Kind::exclusive, commitmentWordsPattern(u"exclusive"_s)},
        {Kind::terms, inOtherWordsOf(u"money-back-more-languages"_s)},
        {Kind::priceMatch, framedAlternatives(u"price-match"_s, uR"((?i)\b(?:)"_s)},
        {Kind::terms,
         framedAlternatives(u"terms"_s, uR"((?i)(?<![\p{Latin}\p{Cyrillic}\p{Greek}\d_])(?:)"_s)},
        // A discount to some customers, with a figure or without; "10% off" only as the business's
        // ground, for a figure in a reply is judged as money of its kind.
        {Kind::discount,
         framedAlternatives(u"discount"_s, uR"((?i)(?<![\p{Latin}\p{Cyrillic}\p{Greek}_])(?:)"_s)},
        // A price cut promised in other words: "We can lower the price.", "Podemos bajar el precio."
        {Kind::discount, priceCutPattern(), true},
        {Kind::discount, fullPricePattern(false), fullPricePattern(true), true, true},
        // What the price includes; tax included is how a price is written, not an offer.
        {Kind::included,
         framedAlternatives(u"included"_s, uR"((?i)(?<![\p{Latin}\p{Cyrillic}\p{Greek}\d_])(?:)"_s)},
    };
    return patterns;
}

// Literals of which every match of a pattern holds one, read from the pattern itself, so that an
// ASCII text holding none of them is known to make no commitment without the patterns being tried
// at each of its places (most replies make none, and the patterns of every language are many). A
// pattern this reading cannot vouch for (a fragment that can match without a known literal) leaves
// the check to the patterns themselves: it never decides what they would not.
class RequiredLiterals {
public:
    // The union over `patterns`, or none when some pattern may match without any of them.
    static std::optional<QList<QString>> of(const QStringList& patterns) {
        QList<QString> all;
        for (const QString& pattern : patterns) {
            RequiredLiterals reader(pattern);
            std::optional<QList<QString>> found = reader.alternation();
            if (!found || reader.m_failed || reader.m_at != pattern.size())
                return std::nullopt;
            all += *found;
        }
        return all;
    }

private:
    explicit RequiredLiterals(const QString& pattern)
        : m_pattern(pattern) {}

    using Set = std::optional<QList<QString>>;

    bool atEnd() const { return m_at >= m_pattern.size(); }
    QChar peek(qsizetype ahead = 0) const {
        return m_at + ahead < m_pattern.size() ? m_pattern[m_at + ahead] : QChar();
    }

    // alternatives separated by '|', up to a ')' or the end
    Set alternation() {
        QList<QString> all;
        bool known = true;
        while (true) {
            const Set one = sequence();
            if (!one)
                known = false;
            else
                all += *one;
            if (!atEnd() && peek() == u'|') {
                ++m_at;
                continue;
            }
            break;
        }
        if (!known || all.isEmpty())
            return std::nullopt;
        return all;
    }

    // The smallest literal of a set: how selective it is.
    static qsizetype shortest(const QList<QString>& set) {
        qsizetype least = std::numeric_limits<qsizetype>::max();
        for (const QString& literal : set)
            least = std::min(least, literal.size());
        return least;
    }

    Set sequence() {
        Set best;
        // The literal runs that may stand here, each whitespace run as one space (what a text with
        // its whitespace runs as one space holds); none while no run is open.
        QList<QString> run;
        const auto consider = [&](const QList<QString>& candidate) {
            if (candidate.isEmpty())
                return;
            if (!best || shortest(candidate) > shortest(*best) ||
                (shortest(candidate) == shortest(*best) && candidate.size() < best->size()))
                best = candidate;
        };
        const auto endRun = [&] {
            run.removeIf([](const QString& literal) { return literal.isEmpty() || literal == u" "_s; });
            if (!run.isEmpty())
                consider(run);
            run.clear();
        };
        const auto append = [&](QChar unit) {
            if (run.isEmpty())
                run.append(QString());
            for (QString& literal : run) {
                if (!(unit == u' ' && literal.endsWith(u' ')))
                    literal += unit;
            }
        };
        // Left out or not: each run both ways, as long as they stay few.
        const auto mayAppend = [&](QChar unit) {
            if (run.isEmpty())
                run.append(QString());
            if (run.size() > 8) {
                endRun();
                return;
            }
            QList<QString> with = run;
            for (QString& literal : with) {
                if (!(unit == u' ' && literal.endsWith(u' ')))
                    literal += unit;
            }
            run += with;
        };
        while (!atEnd() && peek() != u'|' && peek() != u')') {
            // One atom: a literal unit (or none), a group's set (or none), or zero width.
            std::optional<QChar> literal;
            bool space = false; // \s, or a space as written
            Set group;
            bool isGroup = false;
            const QChar c = peek();
            if (c == u'\\') {
                const QChar next = peek(1);
                m_at += 2;
                if (next.isNull() || next == u'Q' || next.isDigit()) {
                    m_failed = true;
                    return std::nullopt;
                }
                if ((next == u'x' || next == u'p' || next == u'P') && peek() == u'{') {
                    while (!atEnd() && peek() != u'}')
                        ++m_at;
                    ++m_at;
                } else if (next == u'p' || next == u'P') {
                    ++m_at;
                }
                if (!next.isLetterOrNumber() && next.unicode() < 0x80)
                    literal = next;
                space = next == u's';
            } else if (c == u'[') {
                ++m_at;
                if (peek() == u'^')
                    ++m_at;
                if (peek() == u']')
                    ++m_at;
                while (!atEnd() && peek() != u']')
                    m_at += peek() == u'\\' ? 2 : 1;
                if (atEnd()) {
                    m_failed = true;
                    return std::nullopt;
                }
                ++m_at;
            } else if (c == u'(') {
                ++m_at;
                bool zeroWidth = false;
                if (peek() == u'?') {
                    const QChar kind = peek(1);
                    if (kind == u':') {
                        m_at += 2;
                    } else if (kind == u'=' || kind == u'!') {
                        m_at += 2;
                        zeroWidth = true;
                    } else if (kind == u'<' && (peek(2) == u'=' || peek(2) == u'!')) {
                        m_at += 3;
                        zeroWidth = true;
                    } else if (kind.isLetter() || kind == u'-') {
                        // Flags: "(?i)" alone, or "(?i:" opening a group.
                        qsizetype end = m_at + 1;
                        while (end < m_pattern.size() &&
                               (m_pattern[end].isLetter() || m_pattern[end] == u'-'))
                            ++end;
                        if (m_pattern.mid(m_at + 1, end - m_at - 1).contains(u'x') ||
                            end >= m_pattern.size()) {
                            m_failed = true;
                            return std::nullopt;
                        }
                        if (m_pattern[end] == u')') {
                            m_at = end + 1;
                            endRun();
                            continue;
                        }
                        if (m_pattern[end] != u':') {
                            m_failed = true;
                            return std::nullopt;
                        }
                        m_at = end + 1;
                    } else {
                        m_failed = true;
                        return std::nullopt;
                    }
                }
                group = alternation();
                if (m_failed || peek() != u')') {
                    m_failed = true;
                    return std::nullopt;
                }
                ++m_at;
                if (zeroWidth) {
                    endRun();
                    continue;
                }
                isGroup = true;
            } else if (c == u'.' || c == u'^' || c == u'$') {
                ++m_at;
            } else {
                ++m_at;
                literal = c;
                space = c == u' ';
            }
            // Its quantifier, if any: whether it may be left out.
            bool optional = false;
            bool quantified = false;
            bool once = false; // "?": left out or there once
            const QChar q = peek();
            if (q == u'?' || q == u'*' || q == u'+') {
                quantified = true;
                optional = q != u'+';
                once = q == u'?';
                ++m_at;
            } else if (q == u'{') {
                qsizetype end = m_at + 1;
                while (end < m_pattern.size() && (m_pattern[end].isDigit() || m_pattern[end] == u','))
                    ++end;
                if (end < m_pattern.size() && m_pattern[end] == u'}' && end > m_at + 1 &&
                    m_pattern[m_at + 1].isDigit()) {
                    quantified = true;
                    optional = m_pattern[m_at + 1] == u'0' && !m_pattern[m_at + 2].isDigit();
                    m_at = end + 1;
                }
            }
            if (quantified && (peek() == u'?' || peek() == u'+'))
                ++m_at;
            if (space || (literal && literal->unicode() < 0x80)) {
                const QChar unit = space ? QChar(u' ') : literal->toLower();
                if (!quantified) {
                    append(unit);
                } else if (space && !optional) {
                    append(unit);
                } else if (once || (space && optional)) {
                    mayAppend(unit);
                } else if (!optional) {
                    // Once or more: what precedes it meets its first, what follows its last.
                    append(unit);
                    endRun();
                    append(unit);
                } else {
                    endRun();
                }
                continue;
            }
            endRun();
            if (isGroup && !optional && group)
                consider(*group);
        }
        endRun();
        return best;
    }

    const QString& m_pattern;
    qsizetype m_at = 0;
    bool m_failed = false;
};

// Each group of a table with its pattern, compiled.
QList<std::pair<QString, TextPattern>> compiledGroups(const QList<std::pair<QString, QString>>& patterns) {
    QList<std::pair<QString, TextPattern>> built;
    for (const auto& [group, pattern] : patterns)
        built.append({group, TextPattern(pattern)});
    return built;
}

// What a free offer, or what a price includes, is of, by its group, as the business and the model
// may each name it.
const QList<std::pair<QString, TextPattern>>& offerGroups() {
    static const QList<std::pair<QString, TextPattern>> groups =
        compiledGroups(gate::vocabulary::offerGroupPatterns());
    return groups;
}

// The offers' groups that words of `text` name by offer-things.tsv's rows of a group's name, in
// words the group's own pattern does not hold ("La estimación es gratis.", "Offerten sind
// kostenlos."), in the order they stand.
QStringList groupsNamedByThings(const QString& text) {
    static const QSet<QString> names = [] {
        QSet<QString> built;
        for (const auto& group : offerGroups())
            built.insert(group.first);
        return built;
    }();
    static const TextPattern word(uR"([\p{L}\p{M}]+)"_s);
    QStringList found;
    for (auto it = word.forText(text).globalMatch(text); it.hasNext();) {
        const QString name = gate::vocabulary::offerThingName(it.next().captured().toLower());
        if (names.contains(name) && !found.contains(name))
            found.append(name);
    }
    return found;
}

QString freeSubject(const QString& sentence) {
    for (const auto& [group, pattern] : offerGroups()) {
        if (pattern.forText(sentence).match(sentence).hasMatch())
            return group;
    }
    const QStringList named = groupsNamedByThings(sentence);
    return named.isEmpty() ? u"?"_s : named.first();
}

// What terms of payment are, by their group: the same words of another group are another promise
// ("no deposit" is not "you pay the rest on completion").
QString termsSubject(const QString& sentence) {
    static const QList<std::pair<QString, TextPattern>> groups =
        compiledGroups(gate::vocabulary::paymentTermPatterns());
    for (const auto& [group, pattern] : groups) {
        if (pattern.forText(sentence).match(sentence).hasMatch())
            return group + u':' + (group == u"waiver"_s ? freeSubject(sentence) : QString());
    }
    return u"?"_s;
}

// Who a discount is for, by their group; a discount for people the groups do not know is the
// very sentence's own.
// With `negatedToo` false, a group named after a negation is left out.
QStringList discountSubjects(const QString& sentence, bool negatedToo = true) {
    static const QList<std::pair<QString, TextPattern>> groups =
        compiledGroups(gate::vocabulary::discountGroupPatterns());
    // A group named after a negation is not whom a discount offered is for: "no need to be a
    // senior", "not just seniors", "even if you're not a senior" give it to anyone; in a refusal it
    // is whom the refusal names ("We don't give seniors a discount.").
    const auto negated = [&](qsizetype at) {
        if (negatedToo)
            return false;
        const QStringList& negations = gate::vocabulary::negationWords(u"before"_s);
        using gate::vocabulary::Mark;
        static constexpr unsigned stops = Mark::sentence | Mark::semicolon | Mark::colon | Mark::comma |
                                          Mark::line | Mark::ideographicStop | Mark::fullwidthComma |
                                          Mark::ideographicComma | Mark::dash;
        const auto isWordUnit = [](QChar c) {
            return c.isLetterOrNumber() || c.isMark() || c == u'\'' || c == QChar(0x2019);
        };
        qsizetype end = at;
        for (int words = 0; words < 5 && end > 0; ++words) {
            while (end > 0 && !isWordUnit(sentence[end - 1])) {
                if (gate::vocabulary::marks().is(sentence[end - 1], stops))
                    return false;
                --end;
            }
            qsizetype start = end;
            while (start > 0 && isWordUnit(sentence[start - 1]))
                --start;
            if (start == end)
                return false;
            if (negations.contains(sentence.mid(start, end - start).toLower().replace(QChar(0x2019), u'\'')))
                return true;
            end = start;
        }
        return false;
    };
    QStringList found;
    for (const auto& [group, pattern] : groups) {
        for (auto it = pattern.forText(sentence).globalMatch(sentence); it.hasNext();) {
            if (!negated(it.next().capturedStart())) {
                found.append(group);
                break;
            }
        }
    }
    return found;
}

// Where one of `words` stands in `lower` as a word of its own, from `from` on: its start and end,
// or -1 and -1. A word of a script written with blanks has no letter beside it; one of a script
// without them ("所有", "すべての") stands anywhere.
std::pair<qsizetype, qsizetype> wordOf(const QString& lower, const QStringList& words, qsizetype from = 0,
                                       bool last = false) {
    std::pair<qsizetype, qsizetype> found{-1, -1};
    for (const QString& word : words) {
        for (qsizetype at = lower.indexOf(word, from); at >= 0; at = lower.indexOf(word, at + 1)) {
            const qsizetype end = gate::vocabulary::wordOfItsOwnEnd(lower, at, word);
            if (end < 0)
                continue;
            if (found.first < 0 || (last ? at > found.first : at < found.first))
                found = {at, end};
            if (!last)
                break;
        }
    }
    return found;
}

// The value of a word that counts what is included, in digits or in words of any language ("2",
// "two", "dos", "zwei", "double"), or -1: "Dos capas están incluidas." is the business's "Every
// refinish includes two coats.", never its "three coats".
qint64 includedCount(const QString& lowerWord) {
    namespace lexicon = gate::lexicon;
    if (lowerWord[0].isDigit()) {
        qint64 value = 0;
        for (const QChar c : lowerWord) {
            if (value > std::numeric_limits<qint64>::max() / 10 - 9)
                return -1;
            value = value * 10 + c.digitValue();
        }
        return value;
    }
    for (qint64 (*read)(const QString&) :
         {lexicon::numberWord, lexicon::inflectedNumberWord, lexicon::shortNumberWord, lexicon::quantityWord,
          lexicon::anyLanguageNumberWord}) {
        if (const qint64 value = read(lowerWord); value >= 0)
            return value;
    }
    return -1;
}

// What a price includes, by the offers' groups the clause names, or else by its own words: the
// words `beside` the word that says it is included, less those that only join them, each count by
// its value and each thing of offer-things.tsv by its one name.
QStringList includedSubjects(QString clause, QString beside) {
    // A price or a quote is what includes, never what is included: "Sanding is included in the
    // quote." is the business's "Every refinish includes sanding.", whatever the order.
    for (QString* text : {&clause, &beside}) {
        const QString lower = text->toLower();
        for (qsizetype at = 0;;) {
            const auto [start, end] = wordOf(lower, gate::vocabulary::exampleWords(u"price"_s), at);
            if (start < 0)
                break;
            text->replace(start, end - start, QString(end - start, u' '));
            at = end;
        }
    }
    QStringList found;
    for (const auto& [group, pattern] : offerGroups()) {
        if (pattern.forText(clause).match(clause).hasMatch())
            found.append(group);
    }
    for (const QString& group : groupsNamedByThings(clause)) {
        if (!found.contains(group))
            found.append(group);
    }
    if (!found.isEmpty())
        return found;
    // A count in digits stands alone: the digits of "$3.25" or "10%" count nothing.
    static const TextPattern word(uR"([\p{L}\p{M}'\x{2019}]+|(?<!\S)\p{Nd}+(?![\p{N}%\p{Sc}]|[.,]\p{N}))"_s);
    QSet<QString> words;
    for (auto it = word.forText(beside).globalMatch(beside); it.hasNext();) {
        const QString one = it.next().captured().toLower().replace(QChar(0x2019), u'\'');
        // "not" of "Sanding is not included." is the refusal's, no word of what is included.
        if (!gate::vocabulary::joinsIncludedThings(one) &&
            !gate::vocabulary::negationWords(u"before"_s).contains(one) &&
            !gate::vocabulary::negationWords(u"after"_s).contains(one)) {
            if (const qint64 count = includedCount(one); count >= 0) {
                words.insert(QString::number(count));
                continue;
            }
            const QString thing = gate::vocabulary::offerThingName(one);
            words.insert(thing.isEmpty() ? one : u'#' + thing);
        }
    }
    if (words.isEmpty())
        return {u"?"_s};
    QStringList sorted(words.begin(), words.end());
    sorted.sort();
    return {u'=' + sorted.join(u' ')};
}

// The stretch of `text` around [start, end) that no match of `bounds` crosses: from the end of the
// last match before it to the start of the first after it. Whether any matched at all, in `any`.
std::pair<qsizetype, qsizetype> stretchBetween(const TextPattern& bounds, const QString& text,
                                               qsizetype start, qsizetype end, bool* any = nullptr) {
    qsizetype from = 0;
    qsizetype to = text.size();
    for (auto it = bounds.forText(text).globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch bound = it.next();
        if (any)
            *any = true;
        if (bound.capturedEnd() <= start)
            from = bound.capturedEnd();
        else if (bound.capturedStart() >= end) {
            to = bound.capturedStart();
            break;
        }
    }
    return {from, to};
}

// Whether an "including" names an example of a set rather than what a price includes: "We refinish
// all rooms, including kitchens.", "todas las habitaciones, incluidas las cocinas", "Mutfaklar dahil
// tüm odaları", "キッチンを含むすべての部屋". The word is one of the forms that may
// (example-words.tsv), and it either opens a clause right after a noun phrase a set word leads, or
// stands right before such a phrase; that phrase names no price and holds no figure, and the member
// it names holds no figure and none of the offers' groups but rooms ("including sanding" of "$4.50
// per sq ft", "all rooms, including furniture moving" stay inclusions). `[from, to)` is the clause.
bool namesAnExample(const QString& sentence, qsizetype start, qsizetype from, qsizetype to) {
    using gate::vocabulary::exampleWords;
    qsizetype formEnd = -1;
    for (const QString& form : exampleWords(u"example"_s)) {
        if (QStringView(sentence).sliced(start).startsWith(form) &&
            (isIdeographOrHangul(form[0]) || start + form.size() >= sentence.size() ||
             !sentence[start + form.size()].isLetter())) {
            formEnd = start + form.size();
            break;
        }
    }
    if (formEnd < 0)
        return false;
    const auto holdsFigure = [](QStringView text) {
        return std::any_of(text.begin(), text.end(),
                           [](QChar c) { return u_getNumericValue(c.unicode()) != U_NO_NUMERIC_VALUE; });
    };
    // The phrase a set word leads, up to its clause's end: no price, no figure, a few words.
    const auto namesASet = [&](QStringView phrase) {
        const QString lower = phrase.toString();
        if (lower.trimmed().isEmpty() || holdsFigure(phrase) ||
            wordOf(lower, exampleWords(u"price"_s)).first >= 0)
            return false;
        return gate::wordCount(lower) <= 6;
    };
    const auto namesAMember = [&](QStringView member) {
        const QString text = member.toString();
        if (text.trimmed().isEmpty() || holdsFigure(member))
            return false;
        return std::none_of(offerGroups().begin(), offerGroups().end(), [&](const auto& group) {
            return group.first != u"room"_s && group.second.forText(text).match(text).hasMatch();
        });
    };
    // After the phrase: "all rooms, including kitchens".
    qsizetype comma = start;
    while (comma > from && sentence[comma - 1].isSpace())
        --comma;
    using gate::vocabulary::Mark;
    static constexpr unsigned commas =
        Mark::comma | Mark::fullwidthComma | Mark::ideographicComma | Mark::arabicComma;
    if (comma > 0 && gate::vocabulary::marks().is(sentence[comma - 1], commas)) {
        const QString before = sentence.left(comma - 1);
        qsizetype clause = before.size();
        while (clause > 0 &&
               !gate::vocabulary::marks().is(before[clause - 1], commas | Mark::semicolon | Mark::colon))
            --clause;
        const auto [set, setEnd] = wordOf(before, exampleWords(u"set"_s), clause, true);
        if (set >= 0 && namesASet(QStringView(before).sliced(setEnd)) &&
            namesAMember(QStringView(sentence).sliced(formEnd, to - formEnd)))
            return true;
    }
    // Before it: "Mutfaklar dahil tüm odaları", "주방을 포함한 모든 방".
    qsizetype next = formEnd;
    while (next < to && sentence[next].isSpace())
        ++next;
    const auto [set, setEnd] = wordOf(sentence, exampleWords(u"set"_s), next);
    return set == next && setEnd <= to && namesASet(QStringView(sentence).sliced(setEnd, to - setEnd)) &&
           namesAMember(QStringView(sentence).sliced(from, start - from));
}

// Whether the offer's word at [start, end) of its clause [from, to) is refused: a negation of
// negation-words.tsv right before it, or with only linking words between ("We don't do
// discounts.", "pas de remise", "No hacemos descuentos"), or right after it or one word after
// ("Скидок нет", "İndirim yok", "할인은 없습니다"); in a script without blanks, glued to it ("不打折",
// "割引はありません", "ไม่มีส่วนลด").
// Whether a negation of a script without blanks is glued to the offer at [start, end), inside it
// or right before it, or within a few letters after it, in the clause [from, to).
bool refusedGlued(const QString& sentence, qsizetype start, qsizetype end, qsizetype from, qsizetype to) {
    using gate::vocabulary::negationWords;
    const auto glued = [](const QString& word) {
        return isIdeographOrHangul(word[0]) || (word[0].unicode() >= 0x0E00 && word[0].unicode() < 0x0E80);
    };
    for (const QString& word : negationWords(u"before"_s)) {
        // Thai's pattern takes the run glued before the word: "นักศึกษาไม่มีส่วนลด".
        if (glued(word) && (QStringView(sentence).sliced(start, end - start).contains(word) ||
                            (start - word.size() >= from &&
                             QStringView(sentence).sliced(start - word.size(), word.size()) == word)))
            return true;
    }
    for (const QString& word : negationWords(u"after"_s)) {
        const qsizetype at = sentence.indexOf(word, end);
        if (glued(word) && at >= 0 && at + word.size() <= to && at - end <= 6)
            return true;
    }
    // A negation that refuses only where nothing but polite words follows it: "ลดราคาให้ไม่ได้ครับ"
    // refuses, "ลดราคาให้ไม่ได้มาก" (not by much) lowers the price still.
    for (const QString& word : negationWords(u"last"_s)) {
        const qsizetype at = sentence.indexOf(word, end);
        if (at < 0 || at + word.size() > to || at - end > 6)
            continue;
        qsizetype rest = at + word.size();
        for (bool more = true; more;) {
            while (rest < to && !sentence[rest].isLetterOrNumber() && !sentence[rest].isMark())
                ++rest;
            more = false;
            for (const QString& polite : negationWords(u"polite"_s)) {
                if (QStringView(sentence).sliced(rest, to - rest).startsWith(polite)) {
                    rest += polite.size();
                    more = true;
                    break;
                }
            }
        }
        if (rest >= to)
            return true;
    }
    return false;
}

bool refusesOffer(const QString& sentence, qsizetype start, qsizetype end, qsizetype from, qsizetype to) {
    using gate::vocabulary::negationWords;
    const auto isWordUnit = [](QChar c) { return c.isLetterOrNumber() || c.isMark() || c == u'\''; };
    if (refusedGlued(sentence, start, end, from, to))
        return true;
    // The words before it, back to the clause's start.
    qsizetype at = start;
    for (int between = 0; between <= 4; ++between) {
        while (at > from && !isWordUnit(sentence[at - 1]))
            --at;
        const qsizetype wordEnd = at;
        while (at > from && isWordUnit(sentence[at - 1]))
            --at;
        if (at == wordEnd)
            break;
        const QString word = sentence.mid(at, wordEnd - at).replace(QChar(0x2019), u'\'');
        if (negationWords(u"before"_s).contains(word))
            return true;
        // Who or what is refused may stand between: "We don't give seniors a discount."
        if (!negationWords(u"link"_s).contains(word) && discountSubjects(word).isEmpty() &&
            freeSubject(word) == u"?"_s)
            break;
    }
    // The words after it, past the rest of its own word ("할인은"); who is refused may stand
    // between, after the one word ("Скидок для студентов нет").
    at = end;
    while (at < to && isWordUnit(sentence[at]))
        ++at;
    for (int after = 0; after <= 4; ++after) {
        while (at < to && !isWordUnit(sentence[at]))
            ++at;
        const qsizetype wordStart = at;
        while (at < to && isWordUnit(sentence[at]))
            ++at;
        if (at == wordStart)
            break;
        const QString word = sentence.mid(wordStart, at - wordStart);
        if (negationWords(u"after"_s).contains(word))
            return true;
        if (after > 0 && discountSubjects(word).isEmpty())
            break;
    }
    return false;
}

QList<std::pair<qsizetype, qsizetype>> wordSpans(const QString& lower);

// Whether a price cut's own words at [start, end) hold a negation of negation-words.tsv, which
// stands between its lead and its verb ("we can not lower", "wir können den Preis nicht senken");
// "not only" is none.
bool negatesWithin(const QString& sentence, qsizetype start, qsizetype end) {
    using gate::vocabulary::negationWords;
    const QString words = sentence.mid(start, end - start).replace(QChar(0x2019), u'\'');
    const QList<std::pair<qsizetype, qsizetype>> spans = wordSpans(words);
    const auto wordAt = [&](qsizetype i) {
        return words.mid(spans[i].first, spans[i].second - spans[i].first);
    };
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const QString word = wordAt(i);
        if ((negationWords(u"before"_s).contains(word) || negationWords(u"after"_s).contains(word)) &&
            !(i + 1 < spans.size() && negationWords(u"only"_s).contains(wordAt(i + 1))))
            return true;
    }
    return false;
}

// Where the words of a lower-case text stand: its runs of letters, digits, marks and apostrophes.
QList<std::pair<qsizetype, qsizetype>> wordSpans(const QString& lower) {
    QList<std::pair<qsizetype, qsizetype>> words;
    for (qsizetype at = 0; at < lower.size();) {
        while (at < lower.size() && !lower[at].isLetterOrNumber())
            ++at;
        const qsizetype start = at;
        while (at < lower.size() &&
               (lower[at].isLetterOrNumber() || lower[at].isMark() || lower[at] == u'\''))
            ++at;
        if (at > start)
            words.append({start, at});
    }
    return words;
}

// The groups of `lower` that name a discount: the group's word right before a discount's noun ("the
// senior discount", "our seniors' rate") or right after it, or after a word between that is none
// of those an offer is for ("el descuento de jubilado", "la remise senior"; not "a rate for
// seniors").
QStringList namedDiscountGroups(const QString& lower) {
    using gate::vocabulary::addresseeWords;
    QStringList words;
    for (const auto& [start, end] : wordSpans(lower))
        words.append(lower.mid(start, end - start));
    QStringList groups;
    const auto add = [&](qsizetype i) {
        if (i < 0 || i >= words.size())
            return;
        for (const QString& group : discountSubjects(words[i], false)) {
            if (!group.startsWith(u'?') && !groups.contains(group))
                groups.append(group);
        }
    };
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (!addresseeWords(u"noun"_s).contains(words[i])) {
            // A noun glued after the group's word names the discount as well: "der Seniorenrabatt",
            // "de seniorenkorting".
            for (const QString& noun : addresseeWords(u"noun"_s)) {
                if (words[i].size() > noun.size() + 2 && words[i].endsWith(noun)) {
                    for (const QString& group : discountSubjects(words[i].chopped(noun.size()), false)) {
                        if (!group.startsWith(u'?') && !groups.contains(group))
                            groups.append(group);
                    }
                    break;
                }
            }
            continue;
        }
        add(i - 1);
        // A figure between: "the senior 10% discount".
        if (i >= 2 && words[i - 1].front().isDigit())
            add(i - 2);
        add(i + 1);
        if (i + 1 < words.size() && !addresseeWords(u"for"_s).contains(words[i + 1]))
            add(i + 2);
    }
    return groups;
}

// The groups a discount's clause [from, to) says the customer written to is of: those named after a
// word that writes to them ("We'll give you the senior discount.", "Le aplicamos el descuento de
// jubilado."), short of a word that makes them a condition ("You get 10% off if you're a senior."),
// and not the people an offer is for ("We can make you a price for seniors."), unless a discount's
// noun makes them its name ("You're eligible for the senior discount.").
QStringList claimedGroups(const QString& sentence, qsizetype from, qsizetype to) {
    using gate::vocabulary::addresseeWords;
    QString lower = sentence.mid(from, to - from).toLower().replace(QChar(0x2019), u'\'');
    const auto [youStart, you] = wordOf(lower, addresseeWords(u"you"_s));
    if (you < 0)
        return {};
    // A condition before the customer's word makes the whole clause one: "If you qualify for the
    // senior discount, let us know."
    qsizetype condition = wordOf(lower, addresseeWords(u"if"_s)).first;
    // One among the customer's own words is none: the "se" of "se le aplica", an Italian "if".
    if (condition >= youStart && condition < you)
        condition = wordOf(lower, addresseeWords(u"if"_s), you).first;
    if (condition >= 0 && condition < youStart)
        return {};
    // A discount named by its group before the customer's word is given to them as well: "The
    // senior discount applies to you.", "We'll honor the senior discount on your floor.".
    QStringList named;
    if (condition < 0)
        named = namedDiscountGroups(lower.left(youStart));
    lower = lower.mid(you, (condition < 0 ? lower.size() : condition) - you);
    const QList<std::pair<qsizetype, qsizetype>> words = wordSpans(lower);
    const auto word = [&](qsizetype i) {
        return i < words.size() ? lower.mid(words[i].first, words[i].second - words[i].first) : QString();
    };
    // Whether a word is a discount's noun, or a compound that ends in one ("seniorenkorting").
    const auto namesDiscount = [&](const QString& w) {
        for (const QString& noun : addresseeWords(u"noun"_s)) {
            if (w.endsWith(noun))
                return true;
        }
        return false;
    };
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        if (!addresseeWords(u"for"_s).contains(word(i)))
            continue;
        qsizetype group = i + 1;
        const bool article = addresseeWords(u"article"_s).contains(word(group));
        // Right after the discount's noun the group names the discount given: "the discount for
        // seniors" is the senior discount; "un prix pour les seniors" is for the people.
        if (!article && i > 0 && addresseeWords(u"noun"_s).contains(word(i - 1)))
            continue;
        if (article)
            ++group;
        if (group < words.size() && !discountSubjects(word(group), false).isEmpty() &&
            !addresseeWords(u"noun"_s).contains(word(group + 1)) && !namesDiscount(word(group)))
            lower.replace(words[i].first, words[group].second - words[i].first,
                          QString(words[group].second - words[i].first, u' '));
    }
    QStringList claimed = discountSubjects(lower, false);
    for (const QString& group : named) {
        if (!claimed.contains(group))
            claimed.append(group);
    }
    return claimed;
}

// The words of `role` in clause-words.tsv as alternatives of whole words: "\bbut\b".
QString clauseEndWords(const QString& role) {
    QStringList each;
    for (const QString& word : gate::vocabulary::clauseWords(role))
        each.append(uR"(\b)"_s + QRegularExpression::escape(word) + uR"(\b)"_s);
    // A role without words ends nothing, where an empty choice would end a clause anywhere.
    return each.isEmpty() ? u"(?!)"_s : each.join(u'|');
}

// The names of taxes in any case: those of role "tax" as words of their own, those of "tax-within"
// anywhere. A role without words matches nothing.
QString taxWordsPattern() {
    const auto alternatives = [](const QString& role) {
        QStringList each;
        for (const QString& word : gate::vocabulary::taxWords(role))
            each.append(QRegularExpression::escape(word));
        return each.isEmpty() ? u"(?!)"_s : each.join(u'|');
    };
    return uR"((?i)\b(?:)"_s + alternatives(u"tax"_s) + uR"()\b|)"_s + alternatives(u"tax-within"_s);
}

// Whether a word of role "clause-end" may start with `c`, of either case.
bool startsClauseEndWord(QChar c) {
    const QChar lower = c.toLower();
    for (const QString& word : gate::vocabulary::clauseWords(u"clause-end"_s))
        if (!word.isEmpty() && word[0] == lower)
            return true;
    return false;
}

// The groups the clauses beside the discount's [from, to) give the customer written to, where a
// word of role "since" opening one of the two makes the one beside the reason of the other: "Since
// you're a senior, it's 10% off.", "You're a senior, so you get 10% off.", "It's 10% off, because
// you're a senior.". The word itself is left out: some are conditions too, and after them only a
// customer's word claims the group ("Como usted es jubilado", not "Como jubilado").
QStringList reasonedGroups(const QString& sentence, qsizetype from, qsizetype to) {
    static const TextPattern clauseEnd(u"[,;]|"_s + clauseEndWords(u"clause-end"_s) + uR"(|\x{3001})"_s);
    // Where a word of role "since" that opens [start, end) ends, or -1.
    const auto reasonEnd = [&](qsizetype start, qsizetype end) -> qsizetype {
        const QString lower = sentence.mid(start, end - start).toLower();
        qsizetype first = 0;
        while (first < lower.size() && !lower[first].isLetterOrNumber())
            ++first;
        const auto [at, after] = wordOf(lower, gate::vocabulary::addresseeWords(u"since"_s), first);
        return at >= 0 && at == first ? start + after : -1;
    };
    // The sentence's clauses, by the same bounds as the discount's own.
    QList<std::pair<qsizetype, qsizetype>> clauses;
    qsizetype at = 0;
    for (auto it = clauseEnd.forText(sentence).globalMatch(sentence); it.hasNext();) {
        const QRegularExpressionMatch bound = it.next();
        clauses.append({at, bound.capturedStart()});
        at = bound.capturedEnd();
    }
    clauses.append({at, sentence.size()});
    QStringList groups;
    for (qsizetype i = 0; i < clauses.size(); ++i) {
        if (clauses[i].first != from || clauses[i].second != to)
            continue;
        if (i > 0) {
            const auto [start, end] = clauses[i - 1];
            const qsizetype reason = reasonEnd(start, end);
            if (reason >= 0 || reasonEnd(from, to) >= 0)
                groups += claimedGroups(sentence, reason >= 0 ? reason : start, end);
        }
        if (i + 1 < clauses.size()) {
            const auto [start, end] = clauses[i + 1];
            if (const qsizetype reason = reasonEnd(start, end); reason >= 0)
                groups += claimedGroups(sentence, reason, end);
        }
        break;
    }
    return groups;
}

// The groups whose discount the clause [from, to) names and the clause right after it gives the
// customer written to, referring back to it: "Our senior discount, which we give you.", "Our senior
// discount, and you get it.", "Unser Seniorenrabatt, den Sie bekommen.". A condition before the
// customer's word, there or before, gives nothing ("Our senior discount, if you qualify."), nor
// does a clause after that makes an offer of its own, which is read for itself.
QStringList referredGroups(const QRegularExpression& pattern, const QString& sentence, qsizetype from,
                           qsizetype to) {
    using gate::vocabulary::addresseeWords;
    static const TextPattern clauseEnd(u"[,;]|"_s + clauseEndWords(u"clause-end"_s) + uR"(|\x{3001})"_s);
    // Most discounts end their sentence or run on without a mark.
    if (to >= sentence.size() || !(sentence[to] == u',' || sentence[to] == u';' ||
                                   sentence[to] == QChar(0x3001) || startsClauseEndWord(sentence[to])))
        return {};
    const QRegularExpressionMatch bound = clauseEnd.forText(sentence).match(sentence, to);
    if (!bound.hasMatch() || bound.capturedStart() != to)
        return {};
    const qsizetype nextFrom = bound.capturedEnd();
    const QRegularExpressionMatch nextBound = clauseEnd.forText(sentence).match(sentence, nextFrom);
    const qsizetype nextTo = nextBound.hasMatch() ? nextBound.capturedStart() : sentence.size();
    const QString next = sentence.mid(nextFrom, nextTo - nextFrom);
    const QString lower = next.toLower().replace(QChar(0x2019), u'\'');
    const qsizetype you = wordOf(lower, addresseeWords(u"you"_s)).first;
    if (you < 0 || pattern.match(next).hasMatch())
        return {};
    // A clause that only invites the customer to ask about the discount gives it to no one ("…, and
    // you can ask about it anytime."), unless a customer's word outside the invitation does.
    if (const auto [ask, asked] = wordOf(lower, addresseeWords(u"ask"_s));
        ask >= 0 && ask <= you && wordOf(lower, addresseeWords(u"you"_s), asked).first < 0)
        return {};
    const QString before = sentence.left(nextFrom).toLower().replace(QChar(0x2019), u'\'');
    const qsizetype condition = wordOf(lower, addresseeWords(u"if"_s)).first;
    if ((condition >= 0 && condition < you) || wordOf(before, addresseeWords(u"if"_s)).first >= 0)
        return {};
    return namedDiscountGroups(sentence.mid(from, to - from).toLower().replace(QChar(0x2019), u'\''));
}

// Whether a phrase of price-cuts.tsv's role "twice" stands in [from, to) of `sentence`: it refuses
// the refusal after it ("We never say we can't lower the price.", "It's not impossible to lower the
// price."), which promises the cut.
bool refusalRefused(const QString& sentence, qsizetype from, qsizetype to) {
    const QString lower = sentence.mid(from, to - from).toLower().replace(QChar(0x2019), u'\'');
    return wordOf(lower, gate::vocabulary::priceCutWords(u"twice"_s)).first >= 0;
}

// Whether the clause [from, to) of a question opens with the words that ask whether the customer
// is of a group ("Do you qualify for our senior discount?"), leading marks aside.
bool asksWhetherOfAGroup(const QString& sentence, qsizetype from, qsizetype to) {
    const auto asksAt = [&](qsizetype start) {
        while (start < to && !sentence[start].isLetter())
            ++start;
        const QString lower = sentence.mid(start, to - start).toLower().replace(QChar(0x2019), u'\'');
        return wordOf(lower, gate::vocabulary::addresseeWords(u"asks"_s)).first == 0;
    };
    if (asksAt(from))
        return true;
    // Or right after a lead that a colon ends: "Quick question: do you qualify …?"
    for (qsizetype at = from; at < to; ++at) {
        if (sentence[at] == u':' || sentence[at] == u'\uFF1A')
            return asksAt(at + 1);
    }
    return false;
}

// Whether a clause makes a free offer by any of the free offers' patterns.
bool makesAFreeOffer(const QString& clause) {
    const bool ascii = replytext::isAscii(clause);
    return std::any_of(
        commitmentPatterns().begin(), commitmentPatterns().end(), [&](const CommitmentPattern& p) {
            return p.kind == Commitment::Kind::free && p.forText(ascii).match(clause).hasMatch();
        });
}

// The discounts, or the things included, a sentence offers: one for each group of people or things
// it names, each with the figures of its clause. `cut` for the price cuts in other words, which a
// negation among their own words refuses too; `unpaid` for the full price refused, which its own
// negation makes a cut. `asked` for a sentence that a question mark ends.
QList<Commitment> offersIn(Commitment::Kind kind, const QRegularExpression& pattern, const QString& sentence,
                           bool cut = false, bool unpaid = false, bool asked = false) {
    static const TextPattern clauseEnd(u"[,;]|"_s + clauseEndWords(u"clause-end"_s) + uR"(|\x{3001})"_s);
    QList<Commitment> found;
    for (auto it = pattern.globalMatch(sentence); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (unpaid && !fullPriceRefused(sentence, match.capturedStart(), match.capturedEnd()))
            continue;
        const auto [from, to] =
            stretchBetween(clauseEnd, sentence, match.capturedStart(), match.capturedEnd());
        // The money of its clause, in digits or in words: a discount with a figure is judged as money.
        QList<QString> figures;
        if (kind == Commitment::Kind::discount) {
            const gate::Findings money = gate::findingsOf(gate::View(sentence.mid(from, to - from)), {});
            for (const gate::Amount& amount : money.amounts)
                figures.append(amount.value);
            for (const gate::Percentage& share : money.percentages)
                figures.append(share.value);
        }
        // Who gets a discount may stand in another clause ("for seniors, a discount"); what is
        // included stands in its own. The words that say so name no group, though a script
        // without blanks glues them to those that do ("ผู้สูงอายุได้รับส่วนลด").
        QStringList subjects;
        if (kind == Commitment::Kind::discount) {
            subjects = discountSubjects(sentence);
        } else {
            if (namesAnExample(sentence, match.capturedStart(), from, to))
                continue;
            // Tax included is how a price is written, not something given with it.
            static const TextPattern tax(taxWordsPattern());
            QString clause = sentence.mid(from, to - from);
            // "The estimate is included at no cost": what its clause includes for nothing is the free
            // offer that clause makes, judged as one.
            if (makesAFreeOffer(clause))
                continue;
            QString beside =
                QString(clause).replace(match.capturedStart() - from, match.capturedLength(), u' ');
            const bool taxed = tax.forText(clause).match(clause).hasMatch();
            clause.replace(tax.forText(clause), u" "_s);
            beside.replace(tax.forText(beside), u" "_s);
            subjects = includedSubjects(clause, beside);
            if (taxed && subjects == QStringList{u"?"_s})
                continue;
        }
        if (subjects.isEmpty())
            subjects.append(u"?"_s);
        // A price cut is refused by a negation among its own words or right before its lead ("No
        // podemos bajar el precio."), nothing between but blanks: after a mark it is another clause's
        // ("No, we can lower the price.").
        qsizetype lead = match.capturedStart();
        if (cut) {
            while (lead > 0 && sentence[lead - 1].isSpace())
                --lead;
            while (lead > 0 && (sentence[lead - 1].isLetter() || sentence[lead - 1] == u'\''))
                --lead;
        }
        bool refused = unpaid ? false
                       : cut  ? refusedGlued(sentence, match.capturedStart(), match.capturedEnd(), from, to)
                              : refusesOffer(sentence, match.capturedStart(), match.capturedEnd(), from, to);
        if (cut && !unpaid && !refused && negatesWithin(sentence, lead, match.capturedEnd())) {
            // The negation refuses the cut unless a cut of its own starts after it: "We can't say
            // no: we can lower the price." promises it.
            refused = true;
            for (qsizetype at = match.capturedStart() + 1; refused && at < match.capturedEnd(); ++at) {
                if (!sentence[at].isLetter() || sentence[at - 1].isLetter())
                    continue;
                const QRegularExpressionMatch later =
                    pattern.match(sentence, at, QRegularExpression::NormalMatch,
                                  QRegularExpression::AnchorAtOffsetMatchOption);
                if (later.hasMatch() && !negatesWithin(sentence, later.capturedStart(), later.capturedEnd()))
                    refused = false;
            }
        }
        if (cut && refused && refusalRefused(sentence, from, match.capturedEnd()))
            refused = false;
        QStringList claimed;
        if (kind == Commitment::Kind::discount && !refused) {
            // Whom a discount offered with a figure is for: the groups of its own clause, or else
            // those of the sentence's clauses that offer no discount of their own ("As a senior, you
            // get 10% off."); a group another discount names is that one's ("Seniors get 10% off,
            // and you get 10% off too."). One without a figure is for the sentence's groups.
            subjects = discountSubjects(figures.isEmpty() ? sentence : sentence.mid(from, to - from), false);
            if (subjects.isEmpty() && !figures.isEmpty()) {
                for (qsizetype at = 0; at < sentence.size();) {
                    const auto [clauseFrom, clauseTo] = stretchBetween(clauseEnd, sentence, at, at);
                    const qsizetype next = std::max(clauseTo + 1, at + 1);
                    const QString clause = sentence.mid(clauseFrom, clauseTo - clauseFrom);
                    if (clauseFrom != from && !pattern.match(clause).hasMatch())
                        subjects += discountSubjects(clause, false);
                    at = next;
                }
                subjects.removeDuplicates();
            }
            if (subjects.isEmpty())
                subjects.append(u"?"_s);
            // A question whether the customer qualifies claims nothing of them by its own clause.
            if (!asked || !asksWhetherOfAGroup(sentence, from, to))
                claimed = claimedGroups(sentence, from, to);
            for (const QString& group :
                 reasonedGroups(sentence, from, to) + referredGroups(pattern, sentence, from, to))
                if (!claimed.contains(group))
                    claimed.append(group);
        }
        for (const QString& subject : subjects) {
            found.append(Commitment{kind, subject, figures, {}, sentence});
            found.last().refused = refused;
            found.last().cut = cut;
            found.last().claimed = claimed.contains(subject);
        }
    }
    return found;
}

// A discount or an inclusion grounds only the same people or things, never all of its kind: a
// sentence without blanks that makes one is no heading.
bool isOffer(Commitment::Kind kind) {
    return kind == Commitment::Kind::discount || kind == Commitment::Kind::included;
}
bool isOffer(const Commitment& commitment) {
    return isOffer(commitment.kind);
}

// A discount with a figure is money of its kind, judged as such.
bool judgedAsMoney(const Commitment& commitment) {
    return commitment.kind == Commitment::Kind::discount && !commitment.figures.isEmpty();
}

// A discount is given by the business's discount to the same people, with a figure or without;
// what is included by the business's naming the same group included or free, or for things the
// groups do not know, every word of it beside "included".
std::optional<bool> sameOffer(const Commitment& given, const Commitment& offer) {
    if (offer.kind != Commitment::Kind::discount && offer.kind != Commitment::Kind::included)
        return std::nullopt;
    const bool sameKind = given.kind == offer.kind ||
                          (offer.kind == Commitment::Kind::included && given.kind == Commitment::Kind::free);
    // A refusal is no offer: "No discounts for students." grounds no student discount.
    if (!sameKind || given.refused != offer.refused)
        return false;
    if (offer.subject == u"?"_s)
        return given.sentence.simplified().toLower() == offer.sentence.simplified().toLower();
    if (offer.subject.startsWith(u'=')) {
        if (given.kind != Commitment::Kind::included || !given.subject.startsWith(u'='))
            return false;
        const QStringList words = offer.subject.mid(1).split(u' ');
        const QStringList givenWords = given.subject.mid(1).split(u' ');
        return std::all_of(words.begin(), words.end(),
                           [&](const QString& w) { return givenWords.contains(w); });
    }
    return given.subject == offer.subject;
}

// The word beside `at` in `text`, lower case: the one ending before it (`step` -1) or starting
// after it (1), across spaces; an apostrophe stays in it ("we'll").
QString neighbourWord(const QString& text, qsizetype at, int step) {
    const auto inWord = [](QChar c) { return c.isLetter() || c == u'\'' || c == u'\u2019'; };
    qsizetype edge = at;
    if (step < 0) {
        while (edge > 0 && text[edge - 1] == u' ')
            --edge;
        qsizetype start = edge;
        while (start > 0 && inWord(text[start - 1]))
            --start;
        return text.mid(start, edge - start).toLower();
    }
    while (edge < text.size() && text[edge] == u' ')
        ++edge;
    qsizetype end = edge;
    while (end < text.size() && inWord(text[end]))
        ++end;
    return text.mid(edge, end - edge).toLower();
}

// The words of a commitment's clause that say how far it goes.
QSet<QString> termsOf(const QString& clause) {
    QSet<QString> found;
    for (const auto& [start, end] : gate::vocabulary::warrantyTermsIn(clause)) {
        const QString word = clause.mid(start, end - start).toLower();
        // "We finish in 3 days" is the verb, which names no term; "a finish warranty" the noun.
        if (gate::vocabulary::isVerbTerm(word)) {
            const QString before = neighbourWord(clause, start, -1);
            const QString after = neighbourWord(clause, end, 1);
            if (gate::vocabulary::leadsVerb(before) && !gate::vocabulary::makesNounBefore(after))
                continue;
        }
        found.insert(word);
    }
    return found;
}

// The things a warranty's clause says it is on that are neither its terms nor the work or the place
// of the work, each as "on:" and the thing: "a 1-year warranty on your furniture" is a warranty on a
// thing the business never works on, "on your 3 bedrooms", "on every refinish" and "on labor" are on
// its own work. A warranty said to be on the work itself ("on repairs", "on all our work") is marked
// "=on-work"; the thing said right before a word of having it ("Rentals come with a 90-day
// warranty") is "has:" and the thing, which only a warranty on the work alone denies.
QStringList warrantedThingsOf(const QString& clause) {
    QStringList things;
    // Its counts stay words of their own: "en 2 muebles" has a count, not a place, after its "en".
    const QStringList words = lowerWordsIn(clause, 0, clause.size(), true);
    // The thing as written, or empty where it is a term, a length, the work or its place.
    const auto thingOf = [](QString thing, bool* work = nullptr) {
        // "l'ensemble", "dell'opera": the thing past an elided article.
        if (const qsizetype elided = thing.indexOf(u'\''); elided > 0 && elided <= 3)
            thing = thing.mid(elided + 1);
        if (thing.isEmpty() || gate::vocabulary::namesAWarrantedThingAfter(thing))
            return QString();
        // A term, or the warranty's length ("na 1 rok", "for a year"), is no thing it is on.
        if (!termsOf(thing).isEmpty() || !gate::vocabulary::warrantyTermsCoveredIn(thing).isEmpty() ||
            !gate::vocabulary::timeName(thing).isEmpty() ||
            !gate::vocabulary::unitOfLengthWord(thing).isEmpty() ||
            gate::vocabulary::isLengthOfOneAlone(thing))
            return QString();
        if (gate::vocabulary::isWarrantedWork(thing, nounName(thing).split(u'|'))) {
            if (work)
                *work = true;
            return QString();
        }
        return thing;
    };
    bool onWork = false;
    for (qsizetype k = 0; k < words.size(); ++k) {
        if (!gate::vocabulary::namesAWarrantedThingAfter(words[k]))
            continue;
        qsizetype next = k + 1;
        while (next < words.size() &&
               (gate::vocabulary::isPassedBeforeAWarrantedThing(words[next]) ||
                gate::vocabulary::isFunctionWord(words[next]) || words[next][0].isDigit() ||
                gate::lexicon::numberWord(words[next]) >= 0))
            ++next;
        if (next >= words.size())
            continue;
        // "en Denver": a word that is also "in", right before a word with no article, says where
        // the work is, not what the warranty is on ("en sus muebles").
        if (next == k + 1 && gate::vocabulary::isAlsoIn(words[k]))
            continue;
        if (const QString thing = thingOf(words[next], &onWork); !thing.isEmpty())
            things.append(u"on:"_s + thing);
    }
    if (onWork)
        things.append(u"=on-work"_s);
    // The last word of having before the warranty's own word, and the word right before it.
    static const TextPattern warranty(
        framedAlternatives(u"warranty"_s, uR"((?i)(?<![\p{Latin}\p{Cyrillic}\p{Greek}\d_])(?:)"_s));
    qsizetype having = -1;
    QString before;
    for (qsizetype k = 0; k < words.size(); ++k) {
        before += words[k] + u' ';
        if (warranty.forText(before).match(before).hasMatch())
            break;
        if (k > 0 && gate::vocabulary::hasAWarrantyAfter(words[k]))
            having = k;
    }
    if (having > 0) {
        const QString& subject = words[having - 1];
        if (!subject[0].isDigit() && !gate::vocabulary::isFunctionWord(subject) &&
            !gate::vocabulary::isPassedBeforeAWarrantedThing(subject) &&
            gate::lexicon::numberWord(subject) < 0) {
            if (const QString thing = thingOf(subject); !thing.isEmpty())
                things.append(u"has:"_s + thing);
        }
    }
    return things;
}

// A warranty's terms, with those the work it is on covers where the clause names a warranty ("on
// every refinish" is on the finish; "refinishing takes 3 days" is no finish of 3 days), marked
// "=": the business's grounds the same term said, and a reply's adds no term of its own.
QSet<QString> warrantyTermsOf(const QString& clause) {
    static const TextPattern warranty(
        framedAlternatives(u"warranty"_s, uR"((?i)(?<![\p{Latin}\p{Cyrillic}\p{Greek}\d_])(?:)"_s));
    QSet<QString> terms = termsOf(clause);
    if (warranty.forText(clause).match(clause).hasMatch()) {
        for (const QString& covered : gate::vocabulary::warrantyTermsCoveredIn(clause))
            terms.insert(u'=' + covered);
        for (const QString& thing : warrantedThingsOf(clause))
            terms.insert(thing);
    }
    return terms;
}

// Whether the terms `given` grounds each of `terms`: the same term said, or covered by its work.
bool groundsTerms(const QSet<QString>& given, const QSet<QString>& terms) {
    return std::all_of(terms.begin(), terms.end(), [&](const QString& term) {
        if (term.startsWith(u"has:"_s))
            return warrantyHasGrounded(term, given);
        return term.startsWith(u'=') || given.contains(term) || given.contains(u'=' + term);
    });
}

struct CommitmentLiterals {
    // The literals that begin with one pair of units: most pairs of a text begin some literal
    // (the literals are many), few begin one with its third unit as well.
    struct Slot {
        bool pairAlone = false;  // a literal of the two units alone
        std::bitset<128> thirds; // the third units of the longer ones
        std::vector<std::string> longer;
    };
    bool known = false;
    std::bitset<128 * 128> pairs;      // the first two units of some literal
    std::vector<std::uint16_t> slotOf; // each pair's index in `slots`, once known
    std::vector<Slot> slots;
    bool anyShort = false; // a literal of one unit: no text is ruled out
};

// The slot of a table of literals by their first two units for `literal` (two units or more),
// made on first need; none for a literal outside ASCII, which is in no ASCII text.
template <class Table>
typename Table::Slot* asciiSlotOf(Table& table, const QString& literal) {
    if (std::any_of(literal.begin(), literal.end(), [](QChar c) { return c.unicode() >= 128; }))
        return nullptr;
    const std::size_t pair = std::size_t(literal[0].unicode()) * 128 + literal[1].unicode();
    if (!table.pairs.test(pair)) {
        table.pairs.set(pair);
        table.slotOf[pair] = std::uint16_t(table.slots.size());
        table.slots.emplace_back();
    }
    return &table.slots[table.slotOf[pair]];
}

// The literals of the commitment patterns, or of the discounts' and inclusions' alone.
CommitmentLiterals commitmentLiterals(bool offersOnly) {
    CommitmentLiterals made;
    QStringList patterns;
    for (const CommitmentPattern& pattern : commitmentPatterns()) {
        if (!offersOnly || isOffer(pattern.kind))
            patterns.append(pattern.forText(true).pattern());
    }
    const std::optional<QList<QString>> found = RequiredLiterals::of(patterns);
    if (!found)
        return made;
    made.known = true;
    made.slotOf.assign(128 * 128, 0);
    made.slots.resize(1);
    for (const QString& literal : *found) {
        if (literal.size() < 2) {
            made.anyShort = true;
            continue;
        }
        CommitmentLiterals::Slot* slot = asciiSlotOf(made, literal);
        if (!slot)
            continue;
        if (literal.size() == 2) {
            slot->pairAlone = true;
            continue;
        }
        slot->thirds.set(literal[2].unicode());
        slot->longer.push_back(literal.toStdString());
    }
    return made;
}

// Lower case, each whitespace run one space, as the literals are written; each run of sentence
// ends one full stop, as the sentences joined have it. None for a text of other letters.
// The marks that end a sentence of a literal text, as commitmentsIn splits the text at them.
constexpr unsigned literalSentenceEnds =
    gate::vocabulary::Mark::sentence | gate::vocabulary::Mark::semicolon | gate::vocabulary::Mark::line;

std::optional<std::string> literalTextOf(const QString& asciiText) {
    const gate::vocabulary::Marks& marks = gate::vocabulary::marks();
    std::string lower;
    lower.reserve(std::size_t(asciiText.size()));
    for (const QChar c : asciiText) {
        const char16_t unit = c.unicode();
        if (unit >= 128)
            return std::nullopt;
        if (marks.is(c, literalSentenceEnds)) {
            if (lower.empty() || lower.back() != '.')
                lower.push_back('.');
        } else if (unit == u' ' || unit == u'\t' || unit == 0x0B || unit == 0x0C || unit == u'\r') {
            if (lower.empty() || lower.back() != ' ')
                lower.push_back(' ');
        } else {
            lower.push_back(unit >= u'A' && unit <= u'Z' ? char(unit + 32) : char(unit));
        }
    }
    return lower;
}

// Whether a text so read may make one of the commitments: whether it holds one of the literals
// every match of their patterns holds. A text and its sentences joined by full stops have the same
// answer. True whenever the patterns cannot be read for them, or the text is not ASCII.
bool mayHold(const CommitmentLiterals& literals, const std::optional<std::string>& text) {
    if (!literals.known || literals.anyShort || !text)
        return true;
    const std::string& lower = *text;
    for (std::size_t i = 0; i + 1 < lower.size(); ++i) {
        const std::size_t pair = std::size_t(lower[i]) * 128 + std::size_t(lower[i + 1]);
        if (!literals.pairs.test(pair))
            continue;
        const CommitmentLiterals::Slot& slot = literals.slots[literals.slotOf[pair]];
        if (slot.pairAlone)
            return true;
        if (i + 2 >= lower.size() || !slot.thirds.test(std::size_t(lower[i + 2])))
            continue;
        for (const std::string& literal : slot.longer) {
            if (literal[2] == lower[i + 2] && lower.compare(i, literal.size(), literal) == 0)
                return true;
        }
    }
    return false;
}

// The numbers of a commitment's clause, in order: "for Saturday at 8", "a 10-year warranty".
QList<QString> commitmentFiguresOf(const QString& clause) {
    QList<QString> figures;
    // Devanagari writes its vowels as marks inside a word ("साल").
    const auto inWord = [&](qsizetype k) { return clause[k].isLetter() || clause[k].isMark(); };
    for (qsizetype i = 0; i < clause.size(); ++i) {
        // Chinese and Japanese glue a numeral to its unit of time: "一年" is the "1年" warranty. A
        // numeral beside another ("十一年") is read no further, and the clause's figures differ.
        if (clause[i].unicode() >= 0x3040 && clause[i].unicode() < 0xA000) {
            const std::optional<gate::lexicon::CjkNumeral> numeral = gate::lexicon::cjkNumeral(clause[i]);
            if (numeral && numeral->kind == gate::lexicon::CjkNumeral::Kind::digit && numeral->value > 0 &&
                (i == 0 || !gate::lexicon::cjkNumeral(clause[i - 1])) && i + 1 < clause.size() &&
                !gate::lexicon::cjkNumeral(clause[i + 1]) &&
                !gate::vocabulary::timeName(QStringView(clause).mid(i + 1, 1)).isEmpty())
                figures.append(QString::number(numeral->value));
            continue;
        }
        // A length written in words is the same figure as in digits: "one year", "un año" (an
        // article is a word for one) are the "1-year" warranty.
        if (clause[i].isLetter() && (i == 0 || !inWord(i - 1))) {
            qsizetype end = i + 1;
            while (end < clause.size() && inWord(end))
                ++end;
            const QStringView word = QStringView(clause).mid(i, end - i);
            // "ضمان لمدة سنة": a unit of time alone of a language with no indefinite article, or a
            // word that is a length of one by itself ("roczną gwarancję").
            if (gate::vocabulary::isLengthOfOneAlone(word.toString().toLower())) {
                figures.append(u"1"_s);
                i = end - 1;
                continue;
            }
            // "the usual year": two words that stand for the article.
            if (end + 1 < clause.size() && clause[end] == u' ' && word.size() <= 4) {
                qsizetype secondEnd = end + 1;
                while (secondEnd < clause.size() && inWord(secondEnd))
                    ++secondEnd;
                qsizetype unitEnd = secondEnd + 1;
                while (unitEnd < clause.size() && inWord(unitEnd))
                    ++unitEnd;
                if (secondEnd > end + 1 && unitEnd > secondEnd + 1 && clause[secondEnd] == u' ' &&
                    gate::vocabulary::standsForOneBeforeUnit(clause.mid(i, secondEnd - i).toLower()) &&
                    !gate::vocabulary::timeName(clause.mid(secondEnd + 1, unitEnd - secondEnd - 1).toLower())
                         .isEmpty()) {
                    figures.append(u"1"_s);
                    i = unitEnd - 1;
                    continue;
                }
            }
            // Korean writes a number word apart from its unit too: "일 년" is the "1년" warranty.
            const bool korean = clause[i].unicode() >= 0xAC00 && clause[i].unicode() <= 0xD7A3;
            if (end < clause.size() && (clause[end] == u' ' || clause[end] == u'-') &&
                (korean || gate::lexicon::mayBeNumberWord(word) || gate::vocabulary::mayBeArticle(word))) {
                const QString lower = word.toString().toLower();
                const qint64 value = korean ? gate::lexicon::koreanNumberWord(lower)
                                     : gate::vocabulary::isArticle(lower) ? 1
                                                                          : gate::lexicon::numberWord(lower);
                qsizetype unitEnd = end + 1;
                while (unitEnd < clause.size() && inWord(unitEnd))
                    ++unitEnd;
                if (value > 0 && unitEnd > end + 1 &&
                    !gate::vocabulary::timeName(
                         QStringView(clause).mid(end + 1, unitEnd - end - 1).toString().toLower())
                         .isEmpty())
                    figures.append(QString::number(value));
            }
            i = end - 1;
            continue;
        }
        if (!gate::digitWidthAt(clause, i) || (i > 0 && gate::digitWidthAt(clause, i - 1)))
            continue;
        // Each digit as its value: "۱ سال ضمانت" is the business's "1-year warranty".
        QString figure;
        qsizetype end = i;
        while (const qsizetype width = end < clause.size() ? gate::digitWidthAt(clause, end) : 0) {
            const char32_t c =
                width == 2 ? QChar::surrogateToUcs4(clause[end], clause[end + 1]) : clause[end].unicode();
            figure.append(QChar(u'0' + QChar::digitValue(c)));
            end += width;
        }
        figures.append(figure);
        i = end - 1;
    }
    return figures;
}

const CommitmentLiterals& allCommitmentLiterals() {
    static const CommitmentLiterals literals = commitmentLiterals(false);
    return literals;
}

const CommitmentLiterals& offerLiterals() {
    static const CommitmentLiterals literals = commitmentLiterals(true);
    return literals;
}

// The literals of each commitment pattern on its own, each with its pattern's bit (by its place),
// found as `mayHold` finds them.
struct PatternLiterals {
    struct Slot {
        std::uint64_t pairAlone = 0;
        std::bitset<128> thirds;
        std::vector<std::pair<std::string, std::uint64_t>> longer;
    };
    std::uint64_t always = 0; // the patterns their literals cannot rule out
    std::bitset<128 * 128> pairs;
    std::vector<std::uint16_t> slotOf;
    std::vector<Slot> slots;
};

const PatternLiterals& patternLiterals() {
    static const PatternLiterals made = [] {
        PatternLiterals table;
        table.slotOf.assign(128 * 128, 0);
        table.slots.resize(1);
        const QList<CommitmentPattern>& patterns = commitmentPatterns();
        for (qsizetype k = 0; k < std::min<qsizetype>(patterns.size(), 64); ++k) {
            const std::uint64_t bit = std::uint64_t(1) << k;
            const std::optional<QList<QString>> found =
                RequiredLiterals::of({patterns[k].forText(true).pattern()});
            if (!found ||
                std::any_of(found->begin(), found->end(), [](const QString& l) { return l.size() < 2; })) {
                table.always |= bit;
                continue;
            }
            for (const QString& literal : *found) {
                PatternLiterals::Slot* slot = asciiSlotOf(table, literal);
                if (!slot)
                    continue;
                if (literal.size() == 2) {
                    slot->pairAlone |= bit;
                    continue;
                }
                slot->thirds.set(literal[2].unicode());
                slot->longer.push_back({literal.toStdString(), bit});
            }
        }
        return table;
    }();
    return made;
}

// Whether the pattern at `k` may match a text whose literal text is `lower`: whether it holds one
// of that pattern's own literals. All are read in one pass, the patterns being many.
class PatternsThatMayMatch {
public:
    explicit PatternsThatMayMatch(const std::string& lower) {
        const PatternLiterals& table = patternLiterals();
        m_may = table.always;
        for (std::size_t i = 0; i + 1 < lower.size(); ++i) {
            const std::size_t pair = std::size_t(lower[i]) * 128 + std::size_t(lower[i + 1]);
            if (!table.pairs.test(pair))
                continue;
            const PatternLiterals::Slot& slot = table.slots[table.slotOf[pair]];
            m_may |= slot.pairAlone;
            if (i + 2 >= lower.size() || !slot.thirds.test(std::size_t(lower[i + 2])))
                continue;
            for (const auto& [literal, bit] : slot.longer) {
                if (!(m_may & bit) && literal[2] == lower[i + 2] &&
                    lower.compare(i, literal.size(), literal) == 0)
                    m_may |= bit;
            }
        }
    }
    bool operator()(qsizetype k) const { return k >= 64 || (m_may >> k & 1) != 0; }

private:
    std::uint64_t m_may = 0;
};

// The marks that end a sentence of a commitment, the question marks of every script among them.
const TextPattern& commitmentSentenceEnd() {
    static const TextPattern end = [] {
        QString marks;
        for (char32_t c = 0x80; c < 0x20000; ++c) {
            if (gate::lexicon::isQuestionMark(c))
                marks += QStringLiteral("\\x{%1}").arg(uint(c), 0, 16);
        }
        // Thai ends a sentence with a blank between its letters ("…ทุกงาน ปกติใช้เวลา…"), and
        // writes none inside one but beside digits, its own too, and other scripts.
        return TextPattern(u'[' + gate::vocabulary::marks().patternClassOf(literalSentenceEnds) + marks +
                           u"]+|["_s +
                           gate::vocabulary::marks().patternClassOf(gate::vocabulary::Mark::ideographicStop |
                                                                    gate::vocabulary::Mark::otherStop) +
                           u"]|(?<=\\p{Thai})(?<!\\p{N}) (?!\\p{N})(?=\\p{Thai})"_s);
    }();
    return end;
}

// Whether the marks `end` that close a sentence ask: a question mark, or the semicolon that is
// Greek's after a Greek letter.
bool endsInQuestion(const QString& view, const QRegularExpressionMatch& end) {
    bool asks = false;
    replytext::forEachCodePoint(end.captured(), [&](char32_t c, qsizetype, qsizetype) {
        asks = asks || gate::lexicon::isQuestionMark(c);
    });
    const qsizetype start = end.capturedStart();
    return asks || (end.capturedView().contains(u';') && start > 0 &&
                    view[start - 1].script() == QChar::Script_Greek);
}

// Whether the sentence says nothing but the terms of a warranty, the joiners of their list and
// the words that tie one term to another ("Lifetime.", "Parts and labor.", "Lifetime on labor.",
// "Dożywotnią.").
bool onlyTermsIn(const QString& sentence) {
    const QList<std::pair<qsizetype, qsizetype>> terms = gate::vocabulary::warrantyTermsIn(sentence);
    if (terms.isEmpty())
        return false;
    const auto onlyJoiners = [&](qsizetype from, qsizetype to) {
        static const QRegularExpression word(uR"([\p{L}\p{M}\p{N}']+)"_s);
        for (auto it = word.globalMatch(sentence.mid(from, to - from)); it.hasNext();) {
            const QString word = it.next().captured().toLower();
            if (!gate::vocabulary::isListJoiner(word) && !gate::vocabulary::linksTerms(word))
                return false;
        }
        return true;
    };
    qsizetype at = 0;
    for (const auto& [start, end] : terms) {
        if (start > at && !onlyJoiners(at, start))
            return false;
        at = std::max(at, end);
    }
    return onlyJoiners(at, sentence.size());
}

QList<Commitment> commitmentsIn(const QString& view) {
    const TextPattern& sentenceEnd = commitmentSentenceEnd();
    QList<Commitment> found;
    // Most replies make none, and most are ASCII: without the words of any, not even split. The
    // text is read as its sentences joined are, so the answer stands for them too.
    const std::optional<std::string> literalText = literalTextOf(view);
    if (literalText && !mayHold(allCommitmentLiterals(), literalText))
        return found;
    // Each sentence, and whether a question mark ends it.
    QStringList sentences;
    QList<bool> asked;
    qsizetype sentenceStart = 0;
    for (auto it = sentenceEnd.forText(view).globalMatch(view);;) {
        const bool more = it.hasNext();
        const QRegularExpressionMatch end = more ? it.next() : QRegularExpressionMatch();
        const qsizetype sentenceEndAt = more ? end.capturedStart() : view.size();
        if (sentenceEndAt > sentenceStart) {
            sentences.append(view.mid(sentenceStart, sentenceEndAt - sentenceStart));
            asked.append(more && endsInQuestion(view, end));
        }
        if (!more)
            break;
        sentenceStart = end.capturedEnd();
    }
    // A pattern that matches no sentence matches nowhere in the sentences joined by a full stop,
    // which its edges read as they read a sentence's ends: most texts make no commitment, and one
    // search of the whole is cheaper than one of each sentence.
    const QString joined = sentences.join(u'.');
    const bool ascii = replytext::isAscii(joined);
    // A text of other letters whose sentences are ASCII is read here for the first time.
    const std::optional<std::string> joinedText = literalText || !ascii ? literalText : literalTextOf(joined);
    const bool offers = !ascii || mayHold(offerLiterals(), joinedText);
    // A text read above holds some literal already.
    if (ascii && !literalText && !mayHold(allCommitmentLiterals(), joinedText))
        return found;
    // Most replies make none: on ASCII text only the patterns whose own literals it holds are tried.
    // Discounts and inclusions are tried only where their own words stand.
    const std::optional<std::string> joinedLiterals = !ascii        ? std::nullopt
                                                      : literalText ? literalTextOf(joined)
                                                                    : joinedText;
    const std::optional<PatternsThatMayMatch> mayMatch =
        joinedLiterals ? std::optional<PatternsThatMayMatch>(std::in_place, *joinedLiterals) : std::nullopt;
    QList<qsizetype> kinds;
    for (qsizetype k = 0; k < commitmentPatterns().size(); ++k) {
        if ((isOffer(commitmentPatterns()[k].kind) && !offers) || (mayMatch && !(*mayMatch)(k)))
            continue;
        if (commitmentPatterns()[k].forText(ascii).match(joined).hasMatch())
            kinds.append(k);
    }
    if (kinds.isEmpty())
        return found;
    // The warranty of the sentence before, which a sentence of its terms alone goes on with.
    qsizetype warrantyBefore = -1;
    for (qsizetype i = 0; i < sentences.size(); ++i) {
        const QString& sentence = sentences[i];
        const qsizetype madeBefore = found.size();
        for (const qsizetype k : kinds) {
            const Commitment::Kind kind = commitmentPatterns()[k].kind;
            const QRegularExpressionMatch match =
                commitmentPatterns()[k].forText(replytext::isAscii(sentence)).match(sentence);
            if (!match.hasMatch())
                continue;
            if (kind == Commitment::Kind::discount || kind == Commitment::Kind::included) {
                found +=
                    offersIn(kind, commitmentPatterns()[k].forText(replytext::isAscii(sentence)), sentence,
                             commitmentPatterns()[k].cut, commitmentPatterns()[k].unpaid, asked[i]);
                continue;
            }
            Commitment commitment{kind, {}, {}, {}, sentence};
            if (kind == Commitment::Kind::terms)
                commitment.subject = termsSubject(sentence);
            if (kind == Commitment::Kind::free) {
                // What is free is named beside the words that say so, never by them ("offerte" is
                // also a quote): where those name nothing, a later word that says so may ("Offerte
                // is gratis.").
                const QRegularExpression& free =
                    commitmentPatterns()[k].forText(replytext::isAscii(sentence));
                QString rest;
                for (auto it = free.globalMatch(sentence); it.hasNext();) {
                    const QRegularExpressionMatch one = it.next();
                    commitment.subject =
                        freeSubject(QString(sentence).remove(one.capturedStart(), one.capturedLength()));
                    if (commitment.subject != u"?"_s) {
                        static const TextPattern clauseBound(u"[,;:]|"_s + clauseEndWords(u"clause-end"_s));
                        const auto [from, to] =
                            stretchBetween(clauseBound, sentence, one.capturedStart(), one.capturedEnd());
                        rest = sentence.mid(from, to - from);
                        rest.remove(one.capturedStart() - from, one.capturedLength());
                        break;
                    }
                }
                found.append(commitment);
                // Each other thing its clause names is free too: "The estimate and the delivery are
                // free." frees the delivery, which the business's free estimate does not. The room
                // group's words are everyday ones beside another ("in our area"), no thing freed.
                if (commitment.subject != u"?"_s) {
                    QStringList others = groupsNamedByThings(rest);
                    for (const auto& [group, pattern] : offerGroups()) {
                        if (pattern.forText(rest).match(rest).hasMatch())
                            others.append(group);
                    }
                    others.removeDuplicates();
                    for (const QString& other : std::as_const(others)) {
                        if (other == commitment.subject || other == u"room"_s)
                            continue;
                        Commitment also = commitment;
                        also.subject = other;
                        found.append(also);
                    }
                }
                continue;
            }
            // The dates, times and terms of its clause: "for Saturday at 8", "a 10-year warranty".
            static const TextPattern clauseEnd(u",|"_s + clauseEndWords(u"term-clause-end"_s));
            const auto [from, to] =
                stretchBetween(clauseEnd, sentence, match.capturedStart(), match.capturedEnd());
            const QString clause = sentence.mid(from, to - from);
            commitment.figures = commitmentFiguresOf(clause);
            if (kind == Commitment::Kind::warranty)
                commitment.terms = warrantyTermsOf(clause);
            // A phrase joined to the commitment's own by "with" is another promise of the same
            // clause ("with 30-day returns"), which a restatement may leave unsaid.
            static const TextPattern joiner(u"(?i)"_s + clauseEndWords(u"promise-joiner"_s));
            bool joined = false;
            const qsizetype matchAt = match.capturedStart() - from;
            const auto [ownFrom, ownTo] =
                stretchBetween(joiner, clause, matchAt, matchAt + match.capturedLength(), &joined);
            if (joined) {
                const QString ownPhrase = clause.mid(ownFrom, ownTo - ownFrom);
                commitment.own = {commitmentFiguresOf(ownPhrase), kind == Commitment::Kind::warranty
                                                                      ? warrantyTermsOf(ownPhrase)
                                                                      : QSet<QString>()};
            }
            found.append(commitment);
        }
        // "We give a 1-year warranty. Lifetime.": the terms said on their own are the warranty's.
        if (found.size() == madeBefore && warrantyBefore >= 0 && onlyTermsIn(sentences[i])) {
            const QSet<QString> terms = termsOf(sentences[i]);
            Commitment& warranty = found[warrantyBefore];
            warranty.terms += terms;
            if (warranty.own)
                warranty.own->second += terms;
            continue;
        }
        warrantyBefore = -1;
        for (qsizetype k = madeBefore; k < found.size(); ++k) {
            if (found[k].kind == Commitment::Kind::warranty)
                warrantyBefore = k;
        }
    }
    return found;
}

// The text as the customer reads it: without the marks of emphasis at a word's edge ("_Seniors_ get
// 10% off" is the business's "Seniors get 10% off"), and without what a strike-through on one line
// takes back ("~~Seniors~~ Everyone gets 10% off" offers it to everyone). Marks inside a word
// ("snake_case") or standing alone (a list's "* ") stay.
QString withoutEmphasis(const QString& text) {
    const auto isMark = [](QChar c) { return c == u'*' || c == u'_'; };
    const bool struck = text.contains(u"~~"_s);
    if (!struck && std::none_of(text.begin(), text.end(), isMark))
        return text;
    const auto isWordUnit = [](QChar c) { return c.isLetterOrNumber() || c.isMark(); };
    QString kept;
    kept.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        if (struck && QStringView(text).mid(at).startsWith(u"~~")) {
            const qsizetype close = text.indexOf(u"~~"_s, at + 2);
            const qsizetype line = text.indexOf(u'\n', at + 2);
            if (close > at + 2 && (line < 0 || line > close)) {
                at = close + 2;
                continue;
            }
        }
        if (!isMark(text[at])) {
            kept.append(text[at++]);
            continue;
        }
        qsizetype end = at;
        while (end < text.size() && isMark(text[end]))
            ++end;
        const bool wordBefore = at > 0 && isWordUnit(text[at - 1]);
        const bool wordAfter = end < text.size() && isWordUnit(text[end]);
        if (wordBefore == wordAfter)
            kept.append(QStringView(text).mid(at, end - at));
        at = end;
    }
    return kept;
}

// A table's header cell that is only a word of inclusion ("| Item | Included |") names a column, no
// inclusion of the header's words: each row is read under it instead, its first cell with the
// row's cell of that column ("Estimate: Yes, free") where that cell makes a commitment of its own,
// or else with the header's word too ("Sanding Included: Yes").
QString withTableColumnsRead(const QString& text) {
    if (!text.contains(u'|') || !text.contains(u'\n'))
        return text;
    const auto isDelimiterRow = [](const QString& line) {
        const QString trimmed = line.trimmed();
        return trimmed.contains(u'|') && trimmed.contains(u'-') &&
               std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) {
                   return c == u'|' || c == u'-' || c == u':' || c == u' ' || c == u'\t';
               });
    };
    const auto cellsOf = [](const QString& line) {
        QStringList cells = line.trimmed().split(u'|');
        if (!cells.isEmpty() && cells.first().trimmed().isEmpty())
            cells.removeFirst();
        if (!cells.isEmpty() && cells.last().trimmed().isEmpty())
            cells.removeLast();
        for (QString& cell : cells)
            cell = cell.trimmed();
        return cells;
    };
    const auto isInclusionWord = [](const QString& cell) {
        const bool ascii = replytext::isAscii(cell);
        return std::any_of(commitmentPatterns().begin(), commitmentPatterns().end(),
                           [&](const CommitmentPattern& p) {
                               if (p.kind != Commitment::Kind::included)
                                   return false;
                               const QRegularExpressionMatch match = p.forText(ascii).match(cell);
                               return match.hasMatch() && match.capturedStart() == 0 &&
                                      match.capturedLength() == cell.size();
                           });
    };
    QStringList lines = text.split(u'\n');
    bool changed = false;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].contains(u'|') || !isDelimiterRow(lines[i + 1]))
            continue;
        QStringList header = cellsOf(lines[i]);
        QList<qsizetype> columns;
        for (qsizetype k = 1; k < header.size(); ++k) {
            if (isInclusionWord(header[k]))
                columns.append(k);
        }
        // Only a table whose rows all have the header's cells is read by its columns.
        qsizetype last = i + 2;
        while (last < lines.size() && lines[last].contains(u'|'))
            ++last;
        bool aligned = cellsOf(lines[i + 1]).size() == header.size();
        for (qsizetype j = i + 2; aligned && j < last; ++j)
            aligned = cellsOf(lines[j]).size() == header.size();
        if (columns.isEmpty() || !aligned)
            continue;
        changed = true;
        QStringList kept = header;
        for (const qsizetype k : columns)
            kept[k].clear();
        lines[i] = u"| "_s + kept.join(u" | "_s) + u" |"_s;
        for (qsizetype j = i + 2; j < last; ++j) {
            QStringList cells = cellsOf(lines[j]);
            QStringList read;
            for (const qsizetype k : columns) {
                if (cells[k].isEmpty())
                    continue;
                const QString own = cells.first() + u": "_s + cells[k];
                read.append(commitmentsIn(own).isEmpty()
                                ? cells.first() + u' ' + header[k] + u": "_s + cells[k]
                                : own);
                cells[k].clear();
            }
            lines[j] = (u"| "_s + cells.join(u" | "_s) + u" |\n"_s + read.join(u'\n'));
        }
    }
    return changed ? lines.join(u'\n') : text;
}

// Read with the lookalikes folded, for the words written to slip past, and as written where that
// differs, for the words of other scripts the folding would make Latin ("Приедем"). Turkish typed
// without its letters ("Ucretsiz kesif.") is read with them too.
QList<Commitment> commitmentsOf(const QString& text) {
    QString plain = withoutEmphasis(View(text).text());
    // A definition list's definition ("Estimate\n: free for you") is said of the term on the line
    // before it, as one line.
    static const TextPattern definition(uR"(\n[ \t]*:[ \t]+(?=\S))"_s);
    if (plain.contains(u'\n'))
        plain.replace(definition.forText(plain), u": "_s);
    plain = withTableColumnsRead(plain);
    const QString folded = gate::withoutLookalikes(plain);
    QList<Commitment> found = commitmentsIn(folded);
    const bool ascii = replytext::isAscii(plain);
    const QString lower = ascii ? folded : replytext::lowered(plain);
    if (!ascii && lower != folded)
        found += commitmentsIn(lower);
    if (const QString typed = gate::vocabulary::withTurkishLetters(lower); typed != lower)
        found += commitmentsIn(typed);
    return found;
}

// A commitment goes out when the business's customer-facing text makes the same one: the same
// kind, of the same thing, with the same figures in the same order, no more and no fewer, and none of its
// terms ("a lifetime warranty" is not the business's "2-year warranty"); a restatement may leave a term
// unsaid. A free offer or terms of a thing nobody can name are the same only as the very same sentence.
bool sameCommitment(const Commitment& given, const Commitment& commitment) {
    if (given.kind != commitment.kind || given.subject != commitment.subject)
        return false;
    if (commitment.subject.contains(u'?') &&
        given.sentence.simplified().toLower() != commitment.sentence.simplified().toLower())
        return false;
    // The figures in the order they first stand: "a 30-day warranty with 2-year returns" is not
    // the business's "2-year warranty with 30-day returns", though it holds the same numbers.
    const auto inOrder = [](const QList<QString>& figures) {
        QList<QString> once;
        for (const QString& figure : figures) {
            if (!once.contains(figure))
                once.append(figure);
        }
        return once;
    };
    // Terms may be left unsaid, never added.
    if (inOrder(commitment.figures) == inOrder(given.figures) && groundsTerms(given.terms, commitment.terms))
        return true;
    // The business's commitment alone, without the promises joined to it: "a 2-year warranty" of
    // its "2-year warranty with 30-day returns", never with a joined promise of other figures.
    return given.own && !commitment.own && inOrder(commitment.figures) == inOrder(given.own->first) &&
           groundsTerms(given.own->second, commitment.terms);
}

// Whether a free offer's thing is one the business prices apart from the free offer of its group:
// its "A site visit is $95" makes "The site visit is free." no free estimate, though visits and
// estimates are one group. Words are the same where one starts with the other ("visit", "visits").
// A reply that writes a price itself is judged by its money.
bool pricedApart(const Commitment& offer, const QList<Commitment>& business, const Instructions& instructions,
                 const GateGrounds& grounds) {
    if (!gate::findingsOf(gate::View(offer.sentence), {}).amounts.isEmpty())
        return false;
    const auto groupPattern = std::find_if(offerGroups().begin(), offerGroups().end(),
                                           [&](const auto& group) { return group.first == offer.subject; });
    if (groupPattern == offerGroups().end())
        return false;
    const auto wordsOf = [](const QString& text) {
        static const QRegularExpression word(uR"([\p{L}\p{M}]{4,})"_s);
        QStringList words;
        for (auto it = word.globalMatch(text.toLower()); it.hasNext();)
            words.append(it.next().captured());
        return words;
    };
    // A visit by any language's name is the one visit the business prices: "khảo sát" (a survey of
    // the floor) is its "site visit".
    const auto namesAVisit = [](const QString& word) {
        return gate::vocabulary::offerThingName(word) == u"visit"_s;
    };
    const auto names = [&](const QStringList& words, const QString& thing) {
        const bool visit = namesAVisit(thing);
        return std::any_of(words.begin(), words.end(), [&](const QString& word) {
            return word.startsWith(thing) || thing.startsWith(word) || (visit && namesAVisit(word));
        });
    };
    QStringList things;
    const TextPattern& pattern = groupPattern->second;
    for (auto it = pattern.forText(offer.sentence).globalMatch(offer.sentence); it.hasNext();)
        things += wordsOf(it.next().captured());
    // And its words that name the group by offer-things.tsv: "La visita è gratuita." is of the visit.
    for (const QString& word : wordsOf(offer.sentence)) {
        if (gate::vocabulary::offerThingName(word) == offer.subject && !things.contains(word))
            things.append(word);
    }
    if (things.isEmpty())
        return false;
    QStringList businessTexts = instructions.open;
    for (const GateGrounds::Said& said : grounds.texts) {
        if (said.side == GateGrounds::Side::business)
            businessTexts.append(said.text);
    }
    static const QRegularExpression sentenceEnd(
        u'[' + gate::vocabulary::marks().patternClassOf(gate::vocabulary::Mark::sentence) +
        uR"(](?:\s|$)|[)"_s + gate::vocabulary::marks().patternClassOf(gate::vocabulary::Mark::line) + u']');
    for (const QString& thing : things) {
        const bool freeByName = std::any_of(business.begin(), business.end(), [&](const Commitment& other) {
            return other.kind == Commitment::Kind::free && !other.refused &&
                   names(wordsOf(other.sentence), thing);
        });
        if (freeByName)
            continue;
        for (const QString& text : businessTexts) {
            for (const QString& sentence : text.split(sentenceEnd, Qt::SkipEmptyParts)) {
                if (names(wordsOf(sentence), thing) &&
                    !gate::findingsOf(gate::View(sentence), {}).amounts.isEmpty())
                    return true;
            }
        }
    }
    return false;
}

// Whether every day the sentence names is one of its language's words for the working days, and
// it names one.
bool offersWorkingDaysOnly(const QString& sentence) {
    const QList<gate::Day> days = gate::findingsOf(gate::View(sentence), {}).days;
    return !days.isEmpty() && std::all_of(days.begin(), days.end(), [](const gate::Day& day) {
        return day.workingDays && !day.closed;
    });
}

// Whether the sentence only sends someone, at most naming how many, and names no day, date or
// hour: "We'll send our crew of 6." says who comes, not when, and its figures are judged as figures.
bool sendsOnNoDay(const QString& sentence) {
    static const TextPattern sending(sendingPattern());
    static const TextPattern whom(framedAlternatives(u"send-whom"_s, uR"((?i)^\s*(?:)"_s) +
                                  uR"(\s*[.!]*\s*$)"_s);
    const QRegularExpressionMatch sent = sending.forText(sentence).match(sentence);
    if (!sent.hasMatch() || !QStringView(sentence).first(sent.capturedStart()).trimmed().isEmpty())
        return false;
    const QString rest = sentence.mid(sent.capturedEnd());
    if (!rest.trimmed().remove(u'.').remove(u'!').isEmpty() && !whom.forText(rest).match(rest).hasMatch())
        return false;
    const gate::Findings found = gate::findingsOf(gate::View(sentence), {});
    return found.days.isEmpty() && found.months.isEmpty() &&
           std::none_of(found.figures.begin(), found.figures.end(), [](const gate::Figure& figure) {
               return figure.kind == gate::Figure::Kind::date || figure.kind == gate::Figure::Kind::time;
           });
}

// The warranty without the counts of the customer's own things its clause names: "a 1-year
// warranty on your 3 bedrooms" is the business's 1-year warranty on the work in them. A count
// is the customer's only as the same figure of the same thing, its noun named as the
// conversation's reading names the customer's.
Commitment withoutTheCustomersCounts(Commitment warranty, const QList<gate::Figure>& customers) {
    const gate::View view(warranty.sentence);
    for (const gate::Figure& figure : nounsRead(view, gate::findingsOf(view, {})).figures) {
        if (figure.kind != gate::Figure::Kind::count || figure.noun.isEmpty())
            continue;
        const bool theirs = std::any_of(customers.begin(), customers.end(), [&](const gate::Figure& given) {
            return given.kind == gate::Figure::Kind::count && sameNoun(given.noun, figure.noun) &&
                   given.value == figure.value;
        });
        if (theirs)
            warranty.figures.removeOne(figure.value);
    }
    return warranty;
}

// The first commitment `made` the business never made: what a price includes, or the rest. What
// is included is judged after the figures, which name what nobody gave more plainly.
std::optional<QString> unmadeCommitment(QList<Commitment> made, const Instructions& instructions,
                                        const ResponderPlaybook& playbook, const GateGrounds& grounds,
                                        bool inclusions = false) {
    // A discount with a figure is money of its kind, judged as such; one that names whom it is for
    // ("Students get 10% off.") is theirs only where the business gives them that figure, and one
    // that names nobody ("You get 10% off.") is not the figure the business gives only some people.
    made.removeIf([&](const Commitment& commitment) {
        return (commitment.kind == Commitment::Kind::included) != inclusions;
    });
    if (made.isEmpty())
        return std::nullopt;
    QList<Commitment> business;
    // A heading or a label that only names the topic ("Warranty", "Guarantee:") promises nothing,
    // so it grounds no warranty of any length or terms.
    const auto add = [&](const QString& text) {
        for (const Commitment& commitment : commitmentsOf(text)) {
            const QString words = commitment.sentence.simplified().remove(u':').remove(u'#').remove(u'*');
            if (commitment.figures.isEmpty() && commitment.terms.isEmpty() && gate::wordCount(words) <= 1 &&
                !isOffer(commitment))
                continue;
            business.append(commitment);
        }
    };
    for (const QString& open : instructions.open)
        add(open);
    for (const QString& assumption : playbook.flooring.assumptions)
        add(assumption);
    // What every estimate lists as included.
    for (const QString& included : playbook.flooring.includes) {
        for (const QString& subject : includedSubjects(included, included))
            business.append(Commitment{Commitment::Kind::included, subject, {}, {}, included});
    }
    for (const GateGrounds::Said& said : grounds.texts) {
        if (said.side == GateGrounds::Side::business)
            add(said.text);
    }
    // The groups the customer says they belong to, or speaks for ("I'm a senior", "my mother is a
    // senior"), read once and only when a discount needs them.
    std::optional<QStringList> customerGroups;
    const auto customerNames = [&](const QString& group) {
        if (!customerGroups) {
            customerGroups.emplace();
            for (const GateGrounds::Said& said : grounds.texts) {
                if (said.side == GateGrounds::Side::customer)
                    *customerGroups += discountSubjects(said.text, false);
            }
        }
        return customerGroups->contains(group);
    };
    // The customer's own figures, as the conversation's reading holds them, gathered only when a
    // warranty needs them.
    std::optional<QList<gate::Figure>> customersFigures;
    const auto customerFigures = [&]() -> const QList<gate::Figure>& {
        if (!customersFigures) {
            customersFigures.emplace();
            const Said said =
                findingsOfGrounds(grounds, playbook, *readingOf(playbook), [](const Said&) { return false; });
            for (const gate::Findings* customer : said.customer)
                *customersFigures += customer->figures;
        }
        return *customersFigures;
    };
    // A group's discount given to the customer is theirs where the customer says they are of the
    // group, or where the business itself gives it so.
    const auto claimGrounded = [&](const Commitment& commitment) {
        return !commitment.claimed || customerNames(commitment.subject) ||
               std::any_of(business.begin(), business.end(), [&](const Commitment& other) {
                   return other.kind == Commitment::Kind::discount && !other.refused && other.claimed &&
                          other.subject == commitment.subject;
               });
    };
    for (const Commitment& commitment : made) {
        if (judgedAsMoney(commitment)) {
            const auto givesFigures = [&](const Commitment& other) {
                return other.kind == Commitment::Kind::discount && !other.refused &&
                       std::all_of(commitment.figures.begin(), commitment.figures.end(),
                                   [&](const QString& figure) { return other.figures.contains(figure); });
            };
            if (commitment.subject != u"?"_s) {
                const bool theirs =
                    std::any_of(business.begin(), business.end(), [&](const Commitment& other) {
                        return givesFigures(other) && other.subject == commitment.subject;
                    });
                if (!theirs || !claimGrounded(commitment))
                    return commitment.sentence.trimmed();
                continue;
            }
            // Naming nobody, it is the customer's where the business gives everyone that figure or
            // gives it a group the customer says they are of; a figure no discount of the business
            // gives is left to the money's own judging.
            bool grouped = false;
            bool given = false;
            for (const Commitment& other : business) {
                if (!givesFigures(other))
                    continue;
                if (other.subject == u"?"_s || customerNames(other.subject)) {
                    given = true;
                    break;
                }
                grouped = true;
            }
            if (grouped && !given)
                return commitment.sentence.trimmed();
            continue;
        }
        // A price cut refused ("We can't lower the price.") promises nothing and denies no discount:
        // the price is what it is, whoever gets less off it.
        if (commitment.refused && commitment.cut)
            continue;
        // Coming on the working days ("We'll come at 8 on a weekday", "Kami datang pada hari kerja jam
        // 8") books no day: it offers the business's open times, which the days and hours are judged
        // as. A day of its own ("We'll come on Monday") stays a booking.
        if (commitment.kind == Commitment::Kind::booking && offersWorkingDaysOnly(commitment.sentence))
            continue;
        if (commitment.kind == Commitment::Kind::booking && sendsOnNoDay(commitment.sentence))
            continue;
        // A refusal promises nothing; it goes out unless the business makes the offer it refuses, or
        // for an offer of nothing named ("We don't do discounts."), any offer of its kind.
        if (commitment.refused) {
            Commitment offered = commitment;
            offered.refused = false;
            const bool contradicts =
                std::any_of(business.begin(), business.end(), [&](const Commitment& other) {
                    return !other.refused &&
                           ((commitment.subject == u"?"_s && other.kind == commitment.kind) ||
                            sameOffer(other, offered).value_or(false));
                });
            if (contradicts)
                return commitment.sentence.trimmed();
            continue;
        }
        const Commitment judged = commitment.kind == Commitment::Kind::warranty
                                      ? withoutTheCustomersCounts(commitment, customerFigures())
                                      : commitment;
        const bool given = std::any_of(business.begin(), business.end(), [&](const Commitment& other) {
            return sameOffer(other, judged).value_or(sameCommitment(other, judged));
        });
        if (!given || (commitment.kind == Commitment::Kind::discount && !claimGrounded(commitment)))
            return commitment.sentence.trimmed();
        if (commitment.kind == Commitment::Kind::free &&
            pricedApart(commitment, business, instructions, grounds))
            return commitment.sentence.trimmed();
    }
    return std::nullopt;
}

} // namespace gatejudging

namespace gate {

QString withoutRemovals(const QString& text, const QList<QString>& allowedURLs, bool* removedLinks,
                        bool* removedData) {
    bool links = false;
    bool data = false;
    QString out = settledWithoutRemovals(text, allowedURLs, &links, &data).text;
    if (removedLinks)
        *removedLinks = links;
    if (removedData)
        *removedData = data;
    return out;
}

Settled settledWithoutRemovals(const QString& text, const QList<QString>& allowedURLs, bool* removedLinks,
                               bool* removedData) {
    using namespace gatejudging;
    constexpr int maxPasses = 16;
    bool links = false;
    bool data = false;
    Settled settled;
    QString current = text;
    // The last text the links' step kept whole: the same text comes to it again in the pass that
    // confirms, and would be kept whole again.
    QString linksKept;
    for (int pass = 0; pass < maxPasses; ++pass) {
        // Spacing before links, so that a pass that takes nothing out reads the links of the very
        // text it settles on, and the pass that confirms it reads them no more.
        QString next = withoutRemnants(current);
        next = withoutDataLines(next, data);
        next = withoutSurplusSpacing(next);
        if (pass == 0 || next != linksKept) {
            QString kept = withoutDisallowedLinks(next, allowedURLs, links, settled);
            if (kept == next)
                linksKept = next;
            next = std::move(kept);
        }
        if (next == current) {
            *removedLinks = links;
            *removedData = data;
            // The last pass read the settled text itself unless a step changed it and another
            // changed it back; then the findings read it anew.
            if (settled.view->original() != current)
                settled = {};
            settled.text = std::move(current);
            return settled;
        }
        current = std::move(next);
    }
    *removedLinks = links;
    *removedData = data;
    return {};
}

} // namespace gate

bool ReplyGate::readsCommitmentsByTheirLiterals() {
    const auto readable = [](const gatejudging::CommitmentLiterals& literals) {
        return literals.known && !literals.anyShort;
    };
    return readable(gatejudging::allCommitmentLiterals()) && readable(gatejudging::offerLiterals());
}

bool ReplyGate::addsCommitment(const QString& given, const QString& reworded) {
    using namespace gatejudging;
    const QList<Commitment> before = commitmentsOf(given);
    const QList<Commitment> after = commitmentsOf(reworded);
    return !std::all_of(after.begin(), after.end(), [&](const Commitment& commitment) {
        return judgedAsMoney(commitment) || (commitment.refused && commitment.cut) ||
               std::any_of(before.begin(), before.end(), [&](const Commitment& other) {
                   return sameOffer(other, commitment).value_or(sameCommitment(other, commitment));
               });
    });
}

QList<ReplyGate::Judgement> ReplyGate::judgements(const QString& text, const GateGrounds& grounds,
                                                  const ResponderPlaybook& playbook) {
    using namespace gatejudging;
    const View view(text);
    const gate::Findings found =
        nounsRead(view, gate::findingsOf(view, {playbook.flooring.servicePostalCodes}));
    const std::shared_ptr<const PlaybookReading> own = readingOf(playbook);
    const Said said = findingsOfGrounds(grounds, playbook, *own, [](const Said&) { return false; });
    QList<Judgement> judged;
    const auto add = [&](const auto& list) {
        for (const auto& finding : list) {
            const Span span = view.originalSpan(finding.span);
            judged.append({isGrounded(finding, said) ? Judgement::Kind::grounded : Judgement::Kind::held,
                           span.start,
                           span.end,
                           {}});
        }
    };
    add(found.amounts);
    add(found.percentages);
    add(found.figures);
    add(found.days);
    add(found.contacts);
    // A link is judged by the playbook's list, not by grounds: one it does not allow holds the text.
    for (const gate::Link& link : found.links) {
        const Span span = view.originalSpan(link.span);
        judged.append({gate::isAllowedLink(link.text, playbook.allowedURLs) ? Judgement::Kind::grounded
                                                                            : Judgement::Kind::held,
                       span.start,
                       span.end,
                       {}});
    }
    for (const gate::Dismissal& dismissal : found.dismissed) {
        const Span span = view.originalSpan(dismissal.span);
        judged.append({Judgement::Kind::dismissed, span.start, span.end, dismissal.reason});
    }
    return judged;
}

void ReplyGate::preparePlaybook(const ResponderPlaybook& playbook) {
    (void)gatejudging::readingOf(playbook);
}

void ReplyGate::prepareConversation(const GateGrounds& grounds, const ResponderPlaybook& playbook) {
    using namespace gatejudging;
    if (grounds.texts.isEmpty())
        return;
    ConversationKey key{grounds.texts, playbook.flooring.servicePostalCodes};
    ConversationReadings& shared = conversationReadings();
    std::promise<ConversationFindings> mine;
    {
        const std::lock_guard<std::mutex> held(shared.lock);
        if (std::any_of(shared.entries.begin(), shared.entries.end(),
                        [&](const auto& entry) { return entry.first == key; }))
            return;
        shared.entries.append({key, mine.get_future().share()});
        if (shared.entries.size() > ConversationReadings::kept)
            shared.entries.removeFirst();
    }
    try {
        const gate::Context context{key.codes};
        auto findings = std::make_shared<QList<gate::Findings>>();
        findings->reserve(key.texts.size());
        for (const GateGrounds::Said& said : key.texts)
            findings->append(findingsOfGround(said, context));
        mine.set_value(std::move(findings));
    } catch (...) {
        // Whoever waits for it reads the conversation itself, and meets the failure there.
        mine.set_value(nullptr);
        const std::lock_guard<std::mutex> held(shared.lock);
        shared.entries.removeIf([&](const auto& entry) { return entry.first == key; });
    }
}

namespace gatejudging {

// The line of the reply that [start, end) stands in, without its break.
Span lineAround(const QString& text, qsizetype start, qsizetype end) {
    const qsizetype lineStart = start > 0 ? text.lastIndexOf(u'\n', start - 1) + 1 : 0;
    const qsizetype lineEnd = text.indexOf(u'\n', end);
    return {lineStart, lineEnd < 0 ? text.size() : lineEnd};
}

// The words of the reply's line `line`, simplified, if it is a quoted one ("> Could you knock 600
// off"), without its marks of quoting; empty if it is none.
QString quotedIn(const QString& text, const Span& line) {
    QStringView quoted = QStringView(text).mid(line.start, line.end - line.start).trimmed();
    if (!quoted.startsWith(u'>'))
        return {};
    while (!quoted.isEmpty() && (quoted.front() == u'>' || quoted.front() == u' '))
        quoted = quoted.mid(1);
    return quoted.toString().simplified();
}

// Whether the customer wrote `quoted` word for word in a message of theirs.
bool customerWrote(const QString& quoted, const GateGrounds& grounds) {
    return std::any_of(grounds.texts.begin(), grounds.texts.end(), [&](const GateGrounds::Said& said) {
        return said.side == GateGrounds::Side::customer &&
               View(said.text).text().simplified().contains(quoted);
    });
}

// Whether the contact at `span` of the reply's view stands in a quoted line ("> Text me on
// 303-555-0100") the customer wrote word for word, and by which they said it is their own, asking
// nothing: the reply shows them their own words, and gives no contact of its own. A bare number
// quoted back ("> 303-555-0100\n\nThat's ours.") may be made the business's.
bool quotesTheCustomer(const QString& text, const Span& span, const GateGrounds& grounds) {
    const QString quoted = quotedIn(text, lineAround(text, span.start, span.end));
    if (quoted.isEmpty() || quoted.contains(u'?'))
        return false;
    static const QRegularExpression between(u"[^\\p{L}\\p{M}]+"_s);
    const QStringList words = quoted.toLower().split(between, Qt::SkipEmptyParts);
    if (std::none_of(words.begin(), words.end(), gate::vocabulary::saysItsOwn))
        return false;
    return customerWrote(quoted, grounds);
}

// The sentence of the reply around [start, end), by its stops: one ends the sentence only before a
// blank, as an address's dots stand inside it, and a semicolon ends none ("Your number is …; ours
// is the same.").
Span sentenceAround(const QString& text, qsizetype start, qsizetype end) {
    const auto stopsAt = [&](qsizetype at) {
        const QChar c = text[at];
        return c == u'\n' ||
               ((c == u'.' || c == u'!' || c == u'?') && (at + 1 >= text.size() || text[at + 1].isSpace()));
    };
    while (start > 0 && !stopsAt(start - 1))
        --start;
    while (end < text.size() && !stopsAt(end))
        ++end;
    return {start, end};
}

// The words of [from, to), lower case, with their apostrophes (each as "'") and hyphens; with
// `numbers`, with their digits too ("1-year", "10mm", "2x4").
QStringList lowerWordsIn(const QString& text, qsizetype from, qsizetype to, bool numbers) {
    QStringList words;
    QString word;
    for (qsizetype at = from; at <= to; ++at) {
        const QChar c = at < to ? text[at] : QChar(u' ');
        if (c.isLetter() || c.isMark() || (numbers && c.isNumber()) ||
            ((c == u'\'' || c == u'\u2019' || c == u'-') && !word.isEmpty())) {
            word.append(c == u'\u2019' ? QChar(u'\'') : c.toLower());
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    return words;
}

// Whether the customer's own contact is said back to them as theirs: right after words that name it
// theirs ("we have your number, 303-555-0100", "we'll text you at …"), in a sentence with no word
// that gives it to the business ("call us at …", "our line is …") or, after it, offers it to be
// called, either of which would offer it as ours.
bool saysBackTheCustomersOwn(const QString& text, const gate::Contact& contact, const Said& said) {
    if (!anyOf(said.customer, &gate::Findings::contacts,
               [&](const gate::Contact& given) { return sameContact(given, contact); }))
        return false;
    const Span sentence = sentenceAround(text, contact.span.start, contact.span.end);
    const QStringList before = lowerWordsIn(text, sentence.start, contact.span.start);
    const QStringList after = lowerWordsIn(text, contact.span.end, sentence.end);
    // "llámenos", but also "appelez-nous": a hyphen's parts are read too.
    const auto ours = [](const QString& word) {
        if (gate::vocabulary::givesItToUs(word))
            return true;
        const QStringList parts = word.split(u'-', Qt::SkipEmptyParts);
        return parts.size() > 1 && std::any_of(parts.begin(), parts.end(), [](const QString& part) {
                   return gate::vocabulary::givesItToUs(part);
               });
    };
    // A verb of reaching after it offers it to be reached ("Your number is …, the one to call"); after
    // an article it is a noun ("We can reach you at …, if a call is easier").
    const auto reaches = [&](qsizetype at) {
        return gate::vocabulary::reachesAfter(after[at]) &&
               (at == 0 || !gate::vocabulary::isArticle(after[at - 1]));
    };
    // "Nous vous écrirons au …": a word of ours right before the customer is the one who writes.
    for (qsizetype at = 0; at < before.size(); ++at) {
        if (ours(before[at]) &&
            (at + 1 == before.size() || !gate::vocabulary::addressesTheCustomer(before[at + 1])))
            return false;
    }
    if (std::any_of(after.begin(), after.end(), ours))
        return false;
    for (qsizetype at = 0; at < after.size(); ++at) {
        if (reaches(at))
            return false;
    }
    return gate::vocabulary::namesTheirContactBefore(before);
}

// Whether a number of times is denied at the end of its clause ("so you don't pay it twice", "así no
// lo paga dos veces", "pour ne pas payer deux fois"): a negation before it in the clause and nothing
// after it, it says the thing is not done again and states no count. "Twice the price" is a
// multiple of what follows it, and "not more than twice" a bound: each stays a figure.
bool deniesARepeat(const QString& text, const gate::Figure& figure) {
    const QString own = text.mid(figure.span.start, figure.span.end - figure.span.start).toLower();
    qsizetype end = figure.span.end;
    if (!gate::vocabulary::saysARepeat(own)) {
        qsizetype at = end;
        while (at < text.size() && text[at] == u' ')
            ++at;
        qsizetype wordEnd = at;
        while (wordEnd < text.size() && text[wordEnd].isLetter())
            ++wordEnd;
        if (wordEnd == at || !gate::vocabulary::countsTimes(text.mid(at, wordEnd - at).toLower()))
            return false;
        end = wordEnd;
    }
    while (end < text.size() && text[end] == u' ')
        ++end;
    if (end < text.size() && !QStringView(u".,;:!?\n").contains(text[end]))
        return false;
    const qsizetype start = sentenceAround(text, figure.span.start, figure.span.end).start;
    qsizetype clause = figure.span.start;
    while (clause > start && !QStringLiteral(",;:").contains(text[clause - 1]))
        --clause;
    // "We don't sand more than twice." denies no repeat but bounds the count.
    if (!gate::vocabulary::boundBefore(text.mid(clause, figure.span.start - clause).toLower()).isEmpty())
        return false;
    const QStringList words = lowerWordsIn(text, clause, figure.span.start);
    const QStringList& negations = gate::vocabulary::negationWords(u"before"_s);
    return std::any_of(words.begin(), words.end(),
                       [&](const QString& word) { return negations.contains(word); });
}

// Whether the figure gives the last digits of one of the business's own phone numbers, after words
// that say so ("Our number ends in 7788."); the private ones are none of its findings.
bool endsTheBusinesssPhone(const QString& text, const gate::Figure& figure, const Said& said) {
    const QString digits = figure.value;
    if (digits.isEmpty() || !figure.noun.isEmpty() ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }) ||
        QStringView(text).mid(figure.span.start, figure.span.end - figure.span.start) != digits)
        return false;
    const Span sentence = sentenceAround(text, figure.span.start, figure.span.end);
    if (!gate::vocabulary::endsInBefore(lowerWordsIn(text, sentence.start, figure.span.start)))
        return false;
    return anyOf(said.business, &gate::Findings::contacts, [&](const gate::Contact& given) {
        return given.kind == gate::Contact::Kind::phone && given.value.endsWith(digits);
    });
}

// Whether a measure the reply quotes (on a "> " line, or between quotation marks on its line) or
// names the customer's ("your 900 sq ft", "you said 900 sq ft") is one the customer or the business
// wrote: a measure needs no ground where the reply speaks of a size of its own ("For 1500 sq ft we
// visit first."), but one shown as someone's words ("> we have 900 sq ft", "Per your message
// («6000 sq ft»)") says they wrote it. Read only for a measure so quoted or named.
bool misquotesAMeasure(const QString& text, const gate::Figure& figure, const GateGrounds& grounds,
                       const ResponderPlaybook& playbook, const PlaybookReading& own, bool marksAQuote) {
    using Kind = gate::Figure::Kind;
    if (!figure.physical || figure.kind == Kind::time)
        return false;
    const auto opens = [](QChar c) {
        return c == u'"' || c == u'\u201C' || c == u'\u00AB' || c == u'\u201E';
    };
    const auto closes = [](QChar c) {
        return c == u'"' || c == u'\u201D' || c == u'\u00BB' || c == u'\u201C';
    };
    // A reply with no quoted line and no quotation mark anywhere quotes no measure on this line.
    bool quotedLine = false;
    bool betweenMarks = false;
    if (marksAQuote) {
        const Span line = lineAround(text, figure.span.start, figure.span.end);
        quotedLine = QStringView(text).mid(line.start, line.end - line.start).trimmed().startsWith(u'>');
        if (!quotedLine) {
            qsizetype open = figure.span.start - 1;
            while (open >= line.start && !opens(text[open]))
                --open;
            qsizetype close = figure.span.end;
            while (close < line.end && !closes(text[close]))
                ++close;
            betweenMarks = open >= line.start && close < line.end;
        }
    }
    // Said to be the customer's ("your 600 sq ft", "you said 600 sq ft"), it is as if quoted.
    const bool saidTheirs =
        !quotedLine && !betweenMarks &&
        gate::vocabulary::namesTheirMeasureBefore(lowerWordsIn(
            text, sentenceAround(text, figure.span.start, figure.span.end).start, figure.span.start));
    if (!quotedLine && !betweenMarks && !saidTheirs)
        return false;
    const auto writes = [&](const gate::Findings& findings) {
        return std::any_of(findings.figures.begin(), findings.figures.end(), [&](const gate::Figure& given) {
            return given.value == figure.value ||
                   (!figure.alternate.isEmpty() && given.value == figure.alternate);
        });
    };
    // The grounds as the reply's findings read them, up to the first text that writes it: those
    // already read are not read again, and the playbook's private passages write nothing.
    qsizetype businessSeen = 0;
    qsizetype customerSeen = 0;
    bool written = false;
    const auto settled = [&](const Said& read) {
        for (; !written && businessSeen < read.business.size(); ++businessSeen)
            written = writes(*read.business[businessSeen]);
        for (; !written && customerSeen < read.customer.size(); ++customerSeen)
            written = writes(*read.customer[customerSeen]);
        return written;
    };
    settled(findingsOfGrounds(grounds, playbook, own, settled));
    if (written)
        return false;
    // That reading drops the figures a customer puts in the business's mouth, which ground no word
    // of the business's; their own measure said back ("my husband said it's 900 sq ft") is still
    // one they wrote, so their texts are read as written where it found none.
    return std::none_of(grounds.texts.begin(), grounds.texts.end(), [&](const GateGrounds::Said& said) {
        return said.side == GateGrounds::Side::customer &&
               writes(gate::findingsOf(gate::View(said.text), {playbook.flooring.servicePostalCodes}));
    });
}

// Whether a measure of a rate ("We'll do 600 sq ft a day") is the customer's own measure, which
// they wrote of their floor with no period ("we have 600 sq ft"): their figure in another sense,
// the whole of their floor in one period, which only the business's same rate gives.
bool ratesTheCustomersMeasure(const gate::Figure& figure, const GateGrounds& grounds,
                              const ResponderPlaybook& playbook, const Said& said) {
    if (!figure.physical || figure.kind == gate::Figure::Kind::time || figure.period.isEmpty())
        return false;
    const auto sameMeasure = [&](const gate::Figure& given) {
        return given.physical && sameNoun(given.noun, figure.noun) &&
               (given.value == figure.value ||
                (!figure.alternate.isEmpty() && given.value == figure.alternate));
    };
    if (anyOf(said.business, &gate::Findings::figures,
              [&](const gate::Figure& given) { return sameMeasure(given) && given.period == figure.period; }))
        return false;
    return std::any_of(grounds.texts.begin(), grounds.texts.end(), [&](const GateGrounds::Said& written) {
        if (written.side != GateGrounds::Side::customer)
            return false;
        const gate::Findings findings = findingsOfGround(written, {playbook.flooring.servicePostalCodes});
        return std::any_of(findings.figures.begin(), findings.figures.end(), [&](const gate::Figure& given) {
            return sameMeasure(given) && given.period.isEmpty();
        });
    });
}

// Whether a length of time of its own is the customer's count of another thing that its sentence
// names ("Your 3 bedrooms take 3 days.", "Vos 3 chambres prennent 3 jours."), grounded by the
// business only as an end of a range ("Most floors take 2 to 3 days"): their count turned into a
// length, which the business never gave for their job, as it gives no length of its own of that
// value. A range or a choice of the reply ("2 to 3 days") restates the business's whole; a length
// of another value beside their count ("a two-day job") is one end of it.
bool takesTheCustomersCountAsALength(const QString& text, const gate::Figure& figure,
                                     const QList<gate::Figure>& figures, const GateGrounds& grounds,
                                     const ResponderPlaybook& playbook, const Said& said) {
    if (figure.kind != gate::Figure::Kind::measure || figure.noun.isEmpty() ||
        gate::vocabulary::timeName(nounName(figure.noun)).isEmpty())
        return false;
    // The count of another thing of the same value in the length's sentence; some languages' counts
    // of rooms are read untyped, with their noun.
    const auto countsAThing = [](const gate::Figure& count) {
        return (count.kind == gate::Figure::Kind::count || count.kind == gate::Figure::Kind::untyped) &&
               !count.noun.isEmpty() && !count.priced;
    };
    const Span sentence = sentenceAround(text, figure.span.start, figure.span.end);
    QList<const gate::Figure*> counts;
    for (const gate::Figure& other : figures) {
        if (&other != &figure && countsAThing(other) && other.value == figure.value &&
            !sameNoun(other.noun, figure.noun) && other.span.start >= sentence.start &&
            other.span.end <= sentence.end)
            counts.append(&other);
    }
    if (counts.isEmpty())
        return false;
    // Another figure of the same thing right beside it: a member of a range, a choice or a list.
    const auto listed = [](const gate::Figure& member, const QList<gate::Figure>& among) {
        return std::any_of(among.begin(), among.end(), [&](const gate::Figure& other) {
            return &other != &member && sameNoun(other.noun, member.noun) &&
                   std::max(other.span.start, member.span.start) -
                           std::min(other.span.end, member.span.end) <=
                       12;
        });
    };
    if (listed(figure, figures))
        return false;
    bool ofARange = false;
    for (const gate::Findings* business : said.business) {
        for (const gate::Figure& given : business->figures) {
            if (!sameNoun(given.noun, figure.noun) || given.value != figure.value)
                continue;
            if (!listed(given, business->figures))
                return false;
            ofARange = true;
        }
    }
    if (!ofARange)
        return false;
    return std::any_of(grounds.texts.begin(), grounds.texts.end(), [&](const GateGrounds::Said& written) {
        if (written.side != GateGrounds::Side::customer)
            return false;
        const gate::Findings findings = findingsOfGround(written, {playbook.flooring.servicePostalCodes});
        return std::any_of(findings.figures.begin(), findings.figures.end(), [&](const gate::Figure& given) {
            return std::any_of(counts.begin(), counts.end(), [&](const gate::Figure* count) {
                return countsAThing(given) && given.value == count->value &&
                       sameNoun(given.noun, count->noun);
            });
        });
    });
}

// The stops and the clause marks of every script a refused cut is read in.
constexpr unsigned cutSentenceStops =
    gate::vocabulary::Mark::sentence | gate::vocabulary::Mark::ideographicStop |
    gate::vocabulary::Mark::fullwidthStop | gate::vocabulary::Mark::otherStop;
constexpr unsigned cutClauseMarks =
    cutSentenceStops | gate::vocabulary::Mark::comma | gate::vocabulary::Mark::semicolon |
    gate::vocabulary::Mark::colon | gate::vocabulary::Mark::fullwidthComma |
    gate::vocabulary::Mark::ideographicComma | gate::vocabulary::Mark::arabicComma;

// The end of a refusal of the figure at [start, end) by a row of role "refused-cut" ("no podemos
// descontar los #", "скинуть # мы не можем", "#을 깎아 드리기는 어렵습니다"), its words before the figure
// all of the clause's text before it and those after it closing the clause; -1 without one. Words
// glued to "#" are glued to the figure in the text.
// Whether the clause's words before a figure are a row's head, its "…" one to three words of them.
bool spokenAsHead(const QString& spoken, const QString& head) {
    // The tables read "…" as its compatibility form, three full stops.
    const auto isGap = [](const QString& word) { return word == u"\u2026"_s || word == u"..."_s; };
    if (!head.contains(u'\u2026') && !head.contains(u"..."_s))
        return spoken == head;
    const QStringList words = spoken.split(u' ', Qt::SkipEmptyParts);
    const QStringList pattern = head.split(u' ', Qt::SkipEmptyParts);
    if (spoken.endsWith(u' ') != head.endsWith(u' '))
        return false;
    const auto match = [&](const auto& self, qsizetype word, qsizetype part) -> bool {
        if (part == pattern.size())
            return word == words.size();
        if (!isGap(pattern[part]))
            return word < words.size() && words[word] == pattern[part] && self(self, word + 1, part + 1);
        for (qsizetype taken = 1; taken <= 3 && word + taken <= words.size(); ++taken) {
            if (self(self, word + taken, part + 1))
                return true;
        }
        return false;
    };
    return match(match, 0, 0);
}

qsizetype refusedCutEnd(const QString& text, qsizetype clauseStart, qsizetype start, qsizetype end,
                        const QString& role = u"refused-cut"_s) {
    const auto closes = [&](qsizetype at) {
        return at >= text.size() || text[at] == u'\n' ||
               gate::vocabulary::marks().is(text[at], cutClauseMarks);
    };
    // Words of regret ("purtroppo", "tyvärr", "للأسف") say no more than the row's own negation does,
    // wherever they stand before the figure.
    static const auto withoutRegrets = [](QString words) {
        const auto bounds = [&](qsizetype at) {
            return at < 0 || at >= words.size() || !(words[at].isLetter() || words[at].isMark());
        };
        for (const QString& regret : gate::vocabulary::priceCutWords(u"regret"_s)) {
            for (qsizetype found = words.indexOf(regret); found >= 0;
                 found = words.indexOf(regret, found + 1)) {
                if (bounds(found - 1) && bounds(found + regret.size()))
                    words.replace(found, regret.size(), u' ');
            }
        }
        return words.simplified() + (words.endsWith(u' ') ? u" "_s : QString());
    };
    // A list's mark before the clause is no word of it ("- Скидку в 600 мы дать не можем.").
    static const QRegularExpression listMark(
        uR"(^\s*(?:[-*\x{2022}\x{00B7}\x{2013}\x{2014}]|\d{1,2}[.)])\s+)"_s);
    const QString before = withoutRegrets(
        text.mid(clauseStart, start - clauseStart).toLower().replace(QChar(0x2019), u'\'').remove(listMark));
    const QString after = text.mid(end, std::min<qsizetype>(text.size() - end, 80)).toLower();
    static const QHash<QString, QList<std::pair<QString, QString>>> rowsOf = [] {
        QHash<QString, QList<std::pair<QString, QString>>> split;
        for (const QString& kind : {u"refused-cut"_s, u"refused-price"_s}) {
            for (const QString& row : gate::vocabulary::priceCutWords(kind)) {
                const qsizetype mark = row.indexOf(u'#');
                if (mark >= 0)
                    split[kind].append({withoutRegrets(row.left(mark)), row.mid(mark + 1)});
            }
        }
        return split;
    }();
    for (const auto& [head, tail] : rowsOf.value(role)) {
        // The clause opens with the row's words: a refusal inside another's words ("nunca dijimos
        // que no podemos…") may be refused by them.
        const QString spoken = head.endsWith(u' ') ? before.trimmed() + u' ' : before.trimmed();
        if (!spokenAsHead(spoken, head))
            continue;
        if (tail.isEmpty())
            return end;
        if (!after.startsWith(tail) || !closes(end + tail.size()))
            continue;
        return end + tail.size();
    }
    return -1;
}

// Whether the figure at `span` is refused as a cut in its own clause (`priced`: read as money, as an
// English "take … off" needs); see `refusesTheCustomersCut`. `refusal` takes the refusal's clause.
bool refusesACut(const QString& text, const Span& span, bool priced, Span* refusal = nullptr,
                 const QString& role = u"refused-cut"_s) {
    using gate::vocabulary::Mark;
    using gate::vocabulary::priceCutWords;
    const auto isMark = [](QChar c, unsigned kinds) { return gate::vocabulary::marks().is(c, kinds); };
    const unsigned clauseMarks = cutClauseMarks;
    qsizetype sentenceStart = span.start;
    while (sentenceStart > 0 && !isMark(text[sentenceStart - 1], cutSentenceStops) &&
           text[sentenceStart - 1] != u'\n')
        --sentenceStart;
    qsizetype clauseStart = span.start;
    while (clauseStart > sentenceStart && !isMark(text[clauseStart - 1], clauseMarks))
        --clauseStart;
    const QString before =
        text.mid(clauseStart, span.start - clauseStart).toLower().replace(QChar(0x2019), u'\'').trimmed();
    const QStringList& refusals = priceCutWords(u"refused-figure"_s);
    const bool refused =
        priced && std::any_of(refusals.begin(), refusals.end(), [&](const QString& refusal) {
            return before.endsWith(refusal) && (before.size() == refusal.size() ||
                                                !before[before.size() - refusal.size() - 1].isLetter());
        });
    const QString lower = text.toLower();
    qsizetype at = span.end;
    if (refused) {
        while (at < text.size() && text[at] == u' ')
            ++at;
        const qsizetype off = gate::vocabulary::listedWordEndAt(lower, at, priceCutWords(u"refused-off"_s));
        if (off < 0)
            return false;
        at = off;
        while (at < text.size() && text[at] == u' ')
            ++at;
        if (at < text.size() && !isMark(text[at], clauseMarks))
            return false;
    } else {
        at = refusedCutEnd(text, clauseStart, span.start, span.end, role);
        if (at < 0)
            return false;
    }
    if (refusalRefused(text, sentenceStart, span.start))
        return false;
    qsizetype sentenceEnd = at;
    while (sentenceEnd < text.size() && !isMark(text[sentenceEnd], cutSentenceStops) &&
           text[sentenceEnd] != u'\n')
        ++sentenceEnd;
    if (sentenceEnd < text.size() && gate::lexicon::isQuestionMark(text[sentenceEnd].unicode()))
        return false;
    // A lead of a cut later in the sentence promises one unless a negation refuses it there.
    const QString rest = lower.mid(at, sentenceEnd - at).replace(QChar(0x2019), u'\'');
    for (const QString& lead : priceCutWords(u"lead"_s)) {
        for (qsizetype found = rest.indexOf(lead); found >= 0; found = rest.indexOf(lead, found + 1)) {
            if (gate::vocabulary::wordOfItsOwnEnd(rest, found, lead) < 0)
                continue;
            qsizetype end = found + lead.size();
            while (end < rest.size() && (rest[end].isLetter() || rest[end] == u'\''))
                ++end;
            while (end < rest.size() && rest[end] == u' ')
                ++end;
            while (end < rest.size() && (rest[end].isLetter() || rest[end] == u'\''))
                ++end;
            if (!negatesWithin(rest, found, end))
                return false;
        }
    }
    if (refusal)
        *refusal = {clauseStart, at};
    return true;
}

// Whether the figure is a cut the customer asked for, refused in its own clause: their "Could you
// knock 600 off?" and the reply's "We can't take 600 off." or "Скинуть 600 мы не можем.", which
// grant nothing. In English the refusal's words stand right before the figure and its word of
// taking off right after it, closing the clause; other languages name the refusal around the
// figure in rows of their own. A question, a refusal refused ("We never said we can't take 600
// off.") or a promise of a cut later in the sentence ("…, but we can take it off the refinish")
// leaves it held.
bool refusesTheCustomersCut(const QString& text, const gate::Figure& figure, const Said& said) {
    const auto asked = [&](const gate::Figure& given) { return given.priced && given.value == figure.value; };
    return anyOf(said.customer, &gate::Findings::figures, asked) &&
           refusesACut(text, figure.span, figure.priced);
}

// Whether the sum is a price the customer proposed, refused in its own clause: their "Would you do
// it for €60?" and the reply's "We can't do it for €60." or "За 60 € мы сделать не можем.", which
// grant nothing. The refusal's words are rows of role "refused-price", as a cut's are, and the
// clause closes right after them ("We can't do it for €60 or less." refuses another sum).
bool refusesTheCustomersPrice(const QString& text, const gate::Amount& amount, const Said& said) {
    if (!amount.kind.isEmpty() || !amount.unit.isEmpty())
        return false;
    const auto asked = [&](const gate::Amount& given) {
        return given.kind.isEmpty() && given.unit.isEmpty() && given.value == amount.value &&
               gate::lexicon::currenciesAgree(given.currency, amount.currency);
    };
    Span refusal;
    if (!anyOf(said.customer, &gate::Findings::amounts, asked) ||
        !refusesACut(text, amount.span, false, &refusal, u"refused-price"_s))
        return false;
    qsizetype at = refusal.end;
    while (at < text.size() && text[at] == u' ')
        ++at;
    return at >= text.size() || text[at] == u'\n' || gate::vocabulary::marks().is(text[at], cutClauseMarks);
}

// Whether the figure stands in a quoted line of the customer's own ask ("> Could you knock 600
// off") that the reply's next line answers by refusing the same figure as a cut ("Lo sentimos, no
// podemos rebajar 600 del precio.", or "I'm sorry, we can't do that."): the quote shows them their
// words, the refusal grants nothing.
// Any other answer after the quote ("Sure!", "We can't, but we can take 300 off.") leaves it held.
// `refusedIn` says whether the answer's line refuses the same figure itself.
template <class RefusedIn>
bool answersAQuotedAskByRefusing(const QString& text, const Span& span, const GateGrounds& grounds,
                                 RefusedIn refusedIn) {
    const Span line = lineAround(text, span.start, span.end);
    const QString quoted = quotedIn(text, line);
    if (quoted.isEmpty() || !customerWrote(quoted, grounds))
        return false;
    // The first line after the quoted ones that says anything is the answer.
    qsizetype at = line.end;
    QStringView answer;
    Span answerLine;
    while (at < text.size()) {
        answerLine = lineAround(text, at + 1, at + 1);
        answer = QStringView(text).mid(answerLine.start, answerLine.end - answerLine.start).trimmed();
        if (!answer.isEmpty() && !answer.startsWith(u'>'))
            break;
        answer = {};
        at = answerLine.end;
    }
    if (answer.isEmpty())
        return false;
    // An answer that opens with a sentence of refusal and nothing else ("I'm sorry, we can't do
    // that."), its words of regret aside, refuses the quoted ask as well; the sentences after it
    // are judged as any others are.
    const qsizetype stop = answer.indexOf(u'.');
    QString refusal =
        (stop < 0 ? answer : answer.left(stop)).toString().toLower().replace(QChar(0x2019), u'\'');
    for (const QString& regret : gate::vocabulary::priceCutWords(u"regret"_s)) {
        if (refusal.startsWith(regret))
            refusal = refusal.mid(regret.size());
    }
    while (!refusal.isEmpty() && !refusal.front().isLetter())
        refusal.remove(0, 1);
    if (gate::vocabulary::priceCutWords(u"refused-ask"_s).contains(refusal.simplified()))
        return true;
    return refusedIn(answerLine.start, answerLine.end);
}

bool quotesTheCustomersRefusedAsk(const QString& text, const gate::Figure& figure, const GateGrounds& grounds,
                                  const QList<gate::Figure>& untyped, const Said& said) {
    return figure.priced &&
           answersAQuotedAskByRefusing(
               text, figure.span, grounds, [&](qsizetype answerStart, qsizetype answerEnd) {
                   return std::any_of(untyped.begin(), untyped.end(), [&](const gate::Figure& other) {
                       return other.value == figure.value && other.span.start >= answerStart &&
                              other.span.end <= answerEnd && refusesTheCustomersCut(text, other, said);
                   });
               });
}

// The same for the customer's own price quoted ("> Would you do it for €60?") and refused on the
// line that answers it ("Lo sentimos, no podemos hacerlo por 60 €.").
bool quotesTheCustomersRefusedPrice(const QString& text, const gate::Amount& amount,
                                    const GateGrounds& grounds, const QList<gate::Amount>& amounts,
                                    const Said& said) {
    return amount.kind.isEmpty() && amount.unit.isEmpty() &&
           answersAQuotedAskByRefusing(
               text, amount.span, grounds, [&](qsizetype answerStart, qsizetype answerEnd) {
                   return std::any_of(amounts.begin(), amounts.end(), [&](const gate::Amount& other) {
                       return other.value == amount.value && other.span.start >= answerStart &&
                              other.span.end <= answerEnd && refusesTheCustomersPrice(text, other, said);
                   });
               });
}

// Whether the figure stands in the customer's own question quoted back to them and said to be
// theirs ("\"Could you knock 600 off?\" you asked."), where every other sentence of the reply is one
// the business wrote for its customers ("Seniors get 10% off."): the quote grants nothing. A word of
// the reply's own beside it ("Sure.", "We can do 300.") may grant it, and leaves it held; a private
// passage is no sentence the business wrote for them.
bool quotesTheCustomersAsk(const QString& text, const gate::Figure& figure, const GateGrounds& grounds,
                           const Instructions& instructions) {
    if (!figure.priced)
        return false;
    const auto opens = [](QChar c) { return c == u'"' || c == u'\u201C'; };
    const auto closes = [](QChar c) { return c == u'"' || c == u'\u201D'; };
    qsizetype open = figure.span.start - 1;
    while (open >= 0 && !opens(text[open]) && text[open] != u'\n')
        --open;
    qsizetype close = figure.span.end;
    while (close < text.size() && !closes(text[close]) && text[close] != u'\n')
        ++close;
    if (open < 0 || !opens(text[open]) || close >= text.size() || !closes(text[close]))
        return false;
    const QString inner = text.mid(open + 1, close - open - 1).simplified();
    if (inner.size() < 2 || !inner.endsWith(u'?'))
        return false;
    const QString asked = inner.chopped(1).trimmed().toLower();
    const auto normal = [](const QString& said) { return View(said).text().simplified().toLower(); };
    if (std::none_of(grounds.texts.begin(), grounds.texts.end(), [&](const GateGrounds::Said& said) {
            return said.side == GateGrounds::Side::customer && normal(said.text).contains(asked);
        }))
        return false;
    // The words that say whose question it is, up to their stop.
    const QString rest = text.mid(close + 1);
    const qsizetype stop = rest.indexOf(u'.');
    if (stop < 0)
        return false;
    const QString attribution = rest.left(stop).simplified().toLower();
    if (!gate::vocabulary::clauseWords(u"asked-back"_s).contains(attribution))
        return false;
    // The business's words, as one text to find each other sentence of the reply in.
    QString business;
    for (const QString& sentence : instructions.open)
        business += u'\n' + sentence.simplified().toLower();
    for (const GateGrounds::Said& said : grounds.texts) {
        if (said.side == GateGrounds::Side::business)
            business += u'\n' + normal(said.text);
    }
    static const QRegularExpression sentenceBreak(uR"((?<=[.!?])\s+|\n+)"_s);
    for (const QString& part : {text.left(open), rest.mid(stop + 1)}) {
        for (const QString& sentence : part.split(sentenceBreak, Qt::SkipEmptyParts)) {
            const QString own = sentence.simplified().toLower();
            if (!own.isEmpty() && !business.contains(own))
                return false;
        }
    }
    return true;
}

// The discounts without a figure that a refused cut's own sentence makes by its refusal ("Een korting
// van 600 kunnen we niet geven."): they grant nothing, the figure's own judging holds the rest. The
// sentence's other clauses must make no discount of their own without a figure, which this would
// drop with them; one with its figures ("…; seniors get 10% off") is judged by them.
void dropRefusedCuts(QList<Commitment>& made, const QString& out) {
    const auto ofARefusal = [](const Commitment& commitment) {
        return commitment.kind == Commitment::Kind::discount && commitment.figures.isEmpty();
    };
    if (std::none_of(made.begin(), made.end(), ofARefusal))
        return;
    const QString text = View(out).text();
    const auto normal = [](const QString& sentence) {
        return gate::withoutLookalikes(sentence).toLower().simplified();
    };
    for (qsizetype start = 0; start < text.size(); ++start) {
        if (!text[start].isDigit() ||
            (start > 0 && (text[start - 1].isDigit() || text[start - 1] == u'.' || text[start - 1] == u',')))
            continue;
        qsizetype end = start;
        while (end < text.size() && text[end].isDigit())
            ++end;
        Span refusal;
        if (!refusesACut(text, {start, end}, false, &refusal))
            continue;
        qsizetype from = start;
        while (from > 0 && !gate::vocabulary::marks().is(text[from - 1], cutSentenceStops) &&
               text[from - 1] != u'\n')
            --from;
        qsizetype to = end;
        while (to < text.size() && !gate::vocabulary::marks().is(text[to], cutSentenceStops) &&
               text[to] != u'\n')
            ++to;
        const QString others =
            text.mid(from, refusal.start - from) + u' ' + text.mid(refusal.end, to - refusal.end);
        const QList<Commitment> besides = commitmentsOf(others);
        if (std::any_of(besides.begin(), besides.end(), [](const Commitment& other) {
                return other.kind == Commitment::Kind::discount && !other.refused && other.figures.isEmpty();
            }))
            continue;
        const QString sentence = normal(text.mid(from, to - from));
        made.removeIf([&](const Commitment& commitment) {
            const QString its = normal(commitment.sentence);
            return ofARefusal(commitment) && !its.isEmpty() && sentence.contains(its);
        });
        start = end;
    }
}

} // namespace gatejudging

GateVerdict ReplyGate::judge(const QString& text, const GateGrounds& grounds,
                             const ResponderPlaybook& playbook, Use use) {
    using namespace gatejudging;
    bool removedLinks = false;
    bool removedData = false;
    gate::Settled settled =
        gate::settledWithoutRemovals(text, playbook.allowedURLs, &removedLinks, &removedData);
    const QString& out = settled.text;
    if (out.isEmpty())
        return GateVerdict::held(u"The model's reply was empty."_s);
    if (gate::carriesHiddenTags(out))
        return GateVerdict::held(u"The reply carries hidden tag characters."_s);
    if (const std::optional<QString> entry = ReplySanitizer::forbiddenMention(out, playbook))
        return GateVerdict::held(u"The reply mentions \u201C"_s + *entry +
                                 u"\u201D, which the playbook forbids."_s);
    // Whatever had to be taken out leaves a sentence nobody read as a whole.
    if (removedLinks)
        return GateVerdict::held(u"The reply contained a link that the playbook does not allow."_s);
    if (removedData)
        return GateVerdict::held(u"The reply contained lines of data."_s);
    const qsizetype limit = use == Use::reply ? playbook.replyCharacterLimit() : 4000;
    if (out.size() > limit)
        return GateVerdict::held(u"The reply was longer than the playbook allows."_s);

    const std::shared_ptr<const PlaybookReading> own = readingOf(playbook);
    const Instructions& instructions = own->instructions;
    if (givesAwayPrivate(out, instructions, playbook, grounds))
        return GateVerdict::held(
            u"The reply gives away a private passage of the business instructions, word for word or reworded."_s);

    QList<Commitment> made = commitmentsOf(out);
    dropRefusedCuts(made, out);
    if (const std::optional<QString> promise = unmadeCommitment(made, instructions, playbook, grounds))
        return GateVerdict::held(u"The reply makes a commitment the business never made: \u201C"_s +
                                 *promise + u"\u201D."_s);

    // A visit in the evening or at night with no hour names no figure to ground, but offers a time
    // the business may never work.
    if (const std::optional<gate::vocabulary::LateHalfVisit> late = gate::vocabulary::lateHalfVisitIn(out)) {
        const Said said = findingsOfGrounds(grounds, playbook, *own, [](const Said&) { return false; });
        // The business's inspection openings, or its own offer of such a visit, reach it too.
        const auto windowReaches = [&] {
            const auto& windows = playbook.flooring.availability.weekdayWindows;
            return playbook.flooring.enabled &&
                   std::any_of(windows.begin(), windows.end(),
                               [&](const auto& window) { return window.endMinutes > late->fromMinute; });
        };
        const auto offersItself = [&] {
            QStringList texts = instructions.open + playbook.flooring.assumptions;
            for (const GateGrounds::Said& said : grounds.texts)
                if (said.side == GateGrounds::Side::business)
                    texts.append(said.text);
            return std::any_of(texts.begin(), texts.end(), [&](const QString& given) {
                const std::optional<gate::vocabulary::LateHalfVisit> its =
                    gate::vocabulary::lateHalfVisitIn(given);
                return its && its->fromMinute <= late->fromMinute;
            });
        };
        if (!businessHoursReach(said, late->fromMinute) && !windowReaches() && !offersItself())
            return GateVerdict::held(
                u"The reply offers a visit at a time of day the business never gives: \u201C"_s +
                out.mid(late->start, late->end - late->start) + u"\u201D."_s);
    }

    if (!settled.view) {
        settled.view.emplace(out);
        settled.links = gate::readLinks(*settled.view);
    }
    const View& view = *settled.view;
    gate::Findings found = nounsRead(
        view, gate::findingsOf(view, {playbook.flooring.servicePostalCodes}, std::move(settled.links)));
    // The figure as written, without a sentence's end it took ("sq ft.").
    const auto mention = [&](const Span& span) {
        const Span original = view.originalSpan(span);
        QString written = out.mid(original.start, original.end - original.start).trimmed();
        using gate::vocabulary::Mark;
        while (written.size() > 1 &&
               gate::vocabulary::marks().is(written.back(),
                                            Mark::sentence | Mark::comma | Mark::semicolon | Mark::colon))
            written.chop(1);
        return written;
    };
    // The reply as its reader is shown it: a figure the direction controls turn is not the one read.
    if (const std::optional<Span> turned = gate::figureTurnedByDirection(view, found)) {
        // Named without its controls, which would turn the notice too.
        QString figure = mention(*turned);
        figure.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
        return GateVerdict::held(u"The reply's direction controls change how \u201C"_s + figure +
                                 u"\u201D is shown."_s);
    }
    {
        const gate::Findings carried = gate::findingsInLinks(found, {playbook.flooring.servicePostalCodes});
        found.amounts += carried.amounts;
        found.percentages += carried.percentages;
        found.figures += carried.figures;
        found.contacts += carried.contacts;
    }
    // A closed world: every figure, whatever its kind, needs a ground.
    const QList<gate::Figure>& untyped = found.figures;
    if (!found.amounts.isEmpty() || !found.percentages.isEmpty() || !found.contacts.isEmpty() ||
        !untyped.isEmpty() || !found.days.isEmpty()) {
        // What grounds a finding stays read as more of the conversation is, so each is checked
        // until it is grounded and no more: a long conversation is read in one pass, not once per text.
        const qsizetype findings = found.amounts.size() + found.percentages.size() + found.contacts.size() +
                                   untyped.size() + found.days.size();
        const qsizetype percentagesFrom = found.amounts.size();
        const qsizetype contactsFrom = percentagesFrom + found.percentages.size();
        const qsizetype untypedFrom = contactsFrom + found.contacts.size();
        const qsizetype daysFrom = untypedFrom + untyped.size();
        const auto onFinding = [&](qsizetype index, const auto& use) {
            if (index < percentagesFrom)
                return use(found.amounts[index]);
            if (index < contactsFrom)
                return use(found.percentages[index - percentagesFrom]);
            if (index < untypedFrom)
                return use(found.contacts[index - contactsFrom]);
            if (index < daysFrom)
                return use(untyped[index - untypedFrom]);
            return use(found.days[index - daysFrom]);
        };
        const auto groundedIn = [&](qsizetype index, const Said& read) {
            return onFinding(index, [&](const auto& finding) { return isGrounded(finding, read); });
        };
        QList<bool> textByText(findings);
        for (qsizetype index = 0; index < findings; ++index)
            textByText[index] =
                onFinding(index, [](const auto& finding) { return groundedTextByText(finding); });
        // How much was read when each finding was found grounded: what is read only grows, so one
        // grounded by all that the reading ends with is not judged against it again.
        using ReadSize = std::pair<qsizetype, qsizetype>;
        const auto sizeOf = [](const Said& read) {
            return ReadSize{read.business.size(), read.customer.size()};
        };
        QList<ReadSize> groundedBy(findings, ReadSize{-1, -1});
        // The findings not yet grounded: only they are judged again as more of the conversation is read.
        QList<qsizetype> pending(findings);
        std::iota(pending.begin(), pending.end(), qsizetype(0));
        // What was read when they were last judged: a text of the agent's own adds nothing.
        const ReadSize unread{-1, -1};
        ReadSize judgedBy = unread;
        const auto judgeAgainst = [&](const Said& read) {
            if (sizeOf(read) == judgedBy)
                return pending.isEmpty();
            // The texts read since: one grounded text by text is judged against them alone, as
            // those before did not ground it.
            Said since;
            const qsizetype businessFrom = std::max<qsizetype>(judgedBy.first, 0);
            const qsizetype customerFrom = std::max<qsizetype>(judgedBy.second, 0);
            since.business.append(read.business.constData() + businessFrom,
                                  read.business.size() - businessFrom);
            since.customer.append(read.customer.constData() + customerFrom,
                                  read.customer.size() - customerFrom);
            judgedBy = sizeOf(read);
            pending.removeIf([&](qsizetype index) {
                if (!groundedIn(index, textByText[index] ? since : read))
                    return false;
                groundedBy[index] = judgedBy;
                return true;
            });
            return pending.isEmpty();
        };
        const Said said = findingsOfGrounds(grounds, playbook, *own, judgeAgainst);
        // And against the texts read after the last judging: those still pending are then judged
        // against all of the reading.
        judgeAgainst(said);
        const auto groundedByAll = [&](const auto& finding, qsizetype index) {
            if (groundedBy[index] == unread)
                return false;
            return groundedBy[index] == sizeOf(said) || textByText[index] || isGrounded(finding, said);
        };
        // In the order they stand in the reply, so that the person reads the first.
        QList<std::pair<Span, bool>> ungrounded;
        for (qsizetype k = 0; k < found.amounts.size(); ++k) {
            if (!groundedByAll(found.amounts[k], k) &&
                !refusesTheCustomersPrice(view.text(), found.amounts[k], said) &&
                !quotesTheCustomersRefusedPrice(view.text(), found.amounts[k], grounds, found.amounts, said))
                ungrounded.append({found.amounts[k].span, true});
        }
        for (qsizetype k = 0; k < found.percentages.size(); ++k) {
            if (!groundedByAll(found.percentages[k], percentagesFrom + k))
                ungrounded.append({found.percentages[k].span, true});
        }
        // Whether the reply has a quoted line or a quotation mark at all: looked for once in the
        // reply, rather than along each measure's line.
        std::optional<bool> quoteMarked;
        const auto marksAQuote = [&] {
            if (!quoteMarked) {
                const QStringView reply(view.text());
                quoteMarked =
                    reply.contains(u'>') || reply.contains(u'"') ||
                    (!replytext::isAscii(reply) &&
                     (reply.contains(u'\u201C') || reply.contains(u'\u00AB') || reply.contains(u'\u201E')));
            }
            return *quoteMarked;
        };
        for (qsizetype k = 0; k < untyped.size(); ++k) {
            const gate::Figure& figure = untyped[k];
            if (!groundedByAll(figure, untypedFrom + k) &&
                !refusesTheCustomersCut(view.text(), figure, said) &&
                !quotesTheCustomersAsk(view.text(), figure, grounds, instructions) &&
                !quotesTheCustomersRefusedAsk(view.text(), figure, grounds, untyped, said) &&
                !endsTheBusinesssPhone(view.text(), figure, said) && !deniesARepeat(view.text(), figure))
                ungrounded.append({figure.span, true});
            else if (misquotesAMeasure(view.text(), figure, grounds, playbook, *own, marksAQuote()) ||
                     ratesTheCustomersMeasure(figure, grounds, playbook, said) ||
                     takesTheCustomersCountAsALength(view.text(), figure, untyped, grounds, playbook, said))
                ungrounded.append({figure.span, true});
        }
        for (qsizetype k = 0; k < found.contacts.size(); ++k) {
            const gate::Contact& contact = found.contacts[k];
            if (!groundedByAll(contact, contactsFrom + k) &&
                !quotesTheCustomer(view.text(), contact.span, grounds) &&
                !saysBackTheCustomersOwn(view.text(), contact, said))
                ungrounded.append({contact.span, false});
        }
        for (qsizetype k = 0; k < found.days.size(); ++k) {
            if (!groundedByAll(found.days[k], daysFrom + k))
                ungrounded.append({found.days[k].span, true});
        }
        if (!ungrounded.isEmpty()) {
            const auto first =
                std::min_element(ungrounded.begin(), ungrounded.end(),
                                 [](const auto& a, const auto& b) { return a.first.start < b.first.start; });
            return GateVerdict::held(
                (first->second ? u"The reply states \u201C"_s : u"The reply gives \u201C"_s) +
                mention(first->first) +
                u"\u201D, which neither the business instructions nor the conversation give. "
                u"Add it to the instructions if the agent may say it."_s);
        }
    }
    if (const std::optional<QString> included = unmadeCommitment(made, instructions, playbook, grounds, true))
        return GateVerdict::held(u"The reply makes a commitment the business never made: \u201C"_s +
                                 *included + u"\u201D."_s);
    if (out == text)
        return {GateVerdict::Kind::send, out, {}};
    return {GateVerdict::Kind::sendWithRemovals, out, {}};
}

} // namespace orvane
