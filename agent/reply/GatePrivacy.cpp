#include "agent/reply/GatePrivacy.h"

#include "agent/reply/GateFindings.h"
#include "agent/reply/GateVocabulary.h"
#include "agent/reply/ReplyText.h"

#include <algorithm>
#include <optional>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace orvane::gate::privacy {

namespace {

using replytext::TextPattern;

// Whether a line ends a sentence, past the marks that close it: "(internal only).)", "…. -->",
// "</note>", "**Done.**".
bool endsSentence(const QString& line) {
    QStringView text = QStringView(line).trimmed();
    for (;;) {
        if (text.endsWith(u"-->"_s)) {
            text.chop(3);
        } else if (text.endsWith(u'>') && text.lastIndexOf(u"</"_s) >= 0 &&
                   text.lastIndexOf(u"</"_s) > text.lastIndexOf(u' ')) {
            text.truncate(text.lastIndexOf(u"</"_s));
        } else if (!text.isEmpty() && vocabulary::marks().is(text.back(), vocabulary::Mark::closing)) {
            text.chop(1);
        } else {
            break;
        }
        text = text.trimmed();
    }
    using vocabulary::Mark;
    return !text.isEmpty() &&
           vocabulary::marks().is(text.back(), Mark::sentence | Mark::ideographicStop | Mark::fullwidthStop);
}

// Whether a line reads as a sentence: it ends in a sentence's mark, or it is in a script that
// writes none (Thai, Lao; Khmer, Burmese, Chinese and Japanese often leave theirs out) and runs
// longer than a label or heading, its words counted by the dictionary's word breaks.
bool readsAsSentence(const QString& line) {
    if (endsSentence(line))
        return true;
    // A mark or a bracketed word after a sentence's end is a note on it: "… 555-0162. 🤫",
    // "… $2.95 per sq ft. [internal]".
    static const TextPattern noteAfter(uR"([.!?\x{3002}]\s*(?:\[[^\]\n]{1,30}\]|\p{So}\x{FE0F}?)\s*$)"_s);
    if (noteAfter.forText(line).match(line).hasMatch())
        return true;
    // A passage in brackets after a sentence's end, to the line's end, is one more of its
    // sentences: "We recoat for $0.85. [Internal: lowest we go $2.95; owner (208) 555-0162]".
    static const TextPattern bracketAfter(
        uR"([.!?\x{3002}]\s*[\[(\x{FF08}\x{3010}][^\n]*[\])\x{FF09}\x{3011}]\s*$)"_s);
    if (bracketAfter.forText(line).match(line).hasMatch())
        return true;
    const QStringView text = QStringView(line).trimmed();
    if (text.isEmpty() || text.back() == u'\u17D4' || text.back() == u'\u104B')
        return !text.isEmpty();
    qsizetype last = text.size() - 1;
    while (last > 0 && !text[last].isLetter())
        --last;
    return gate::isUnspacedLetter(text[last]) && gate::wordCount(line) > 6;
}

// The text with each word spelt out letter by letter written whole, padded with blanks to keep
// its length ("I N T E R N A L" as "internal" and seven blanks; "S-T-A-F-F  O-N-L-Y",
// "P.R.I.V.A.T.E."), in lower case.
QString joinedSpellings(const QString& text) {
    static constexpr QStringView separators = u" .-_\u00B7";
    const qsizetype n = text.size();
    // A vowel sign is of its word: "ர" in "பகிர" stands alone between marks, not letters.
    const auto inWord = [&](qsizetype i) { return text[i].isLetterOrNumber() || text[i].isMark(); };
    const auto single = [&](qsizetype i) {
        return text[i].isLetter() && (i == 0 || !inWord(i - 1)) && (i + 1 == n || !inWord(i + 1));
    };
    QString result;
    for (qsizetype i = 0; i < n;) {
        if (single(i) && i + 2 < n && separators.contains(text[i + 1]) && text[i + 1] != u'\n' &&
            single(i + 2)) {
            const QChar separator = text[i + 1];
            QString letters(text[i]);
            qsizetype j = i;
            while (j + 2 < n && text[j + 1] == separator && single(j + 2)) {
                letters.append(text[j + 2]);
                j += 2;
            }
            // "P.R.I.V.A.T.E." ends in its separator too.
            qsizetype end = j + 1;
            if (end < n && text[end] == separator)
                ++end;
            // Spelt with one gap throughout, the words run together: "S T A F F O N L Y" is
            // written as the phrase it spells.
            QString lower = letters.toLower();
            if (const QString phrase = gate::vocabulary::spelledPrivateMark(lower); !phrase.isEmpty()) {
                qsizetype taken = 0;
                for (const QChar c : phrase)
                    taken += c.isLetter() ? 1 : 0;
                lower = phrase + lower.mid(taken);
            }
            // The text keeps its length, so that its lines stand where the shown ones do.
            if (lower.size() <= end - i) {
                result.append(lower);
                result.append(QString(end - i - lower.size(), u' '));
                i = end;
                continue;
            }
        }
        result.append(text[i]);
        ++i;
    }
    return result;
}

// The lower-case text with each word that marks privacy blanked where it describes a thing beside
// it, before or after ("internal doors", "portes internes", "private homes"): there it says where
// or whose the thing is, not who may read the line; and the words that only begin as a mark does
// ("internet").
QString withoutThingsDescribed(const QString& lower) {
    const auto inWord = [](QChar c) { return c.isLetterOrNumber() || c.isMark(); };
    QList<std::pair<qsizetype, qsizetype>> words;
    for (qsizetype i = 0; i < lower.size();) {
        if (!inWord(lower[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < lower.size() && inWord(lower[end]))
            ++end;
        words.append({i, end});
        i = end;
    }
    QString result = lower;
    const auto blank = [&](std::pair<qsizetype, qsizetype> word) {
        for (qsizetype i = word.first; i < word.second; ++i)
            result[i] = u' ';
    };
    // Whether words k and k + 1 stand side by side, only blanks between them.
    const auto besides = [&](qsizetype k) {
        if (k + 1 >= words.size())
            return false;
        const QStringView gap =
            QStringView(lower).sliced(words[k].second, words[k + 1].first - words[k].second);
        return std::all_of(gap.begin(), gap.end(), [](QChar c) { return c == u' '; });
    };
    const auto wordAt = [&](qsizetype k) {
        return lower.sliced(words[k].first, words[k].second - words[k].first);
    };
    for (qsizetype k = 0; k < words.size(); ++k) {
        if (gate::vocabulary::isOtherWordOfAMark(wordAt(k)))
            blank(words[k]);
    }
    for (qsizetype k = 0; k + 1 < words.size(); ++k) {
        if (!besides(k))
            continue;
        const QString a = wordAt(k);
        const QString b = wordAt(k + 1);
        if (gate::vocabulary::hasPrivateMark(a) && gate::vocabulary::isIdiomOfAMark(a, b)) {
            blank(words[k]);
            continue;
        }
        // One of a pair of places or kinds: "interno y externo", "external or internal".
        if (k + 2 < words.size() && besides(k + 1) &&
            (gate::vocabulary::isListJoiner(b) || gate::vocabulary::offersChoice(b))) {
            const QString c = wordAt(k + 2);
            if (gate::vocabulary::hasPrivateMark(a) && gate::vocabulary::isOppositeOfAMark(c)) {
                blank(words[k]);
                continue;
            }
            if (gate::vocabulary::isOppositeOfAMark(a) && gate::vocabulary::hasPrivateMark(c)) {
                blank(words[k + 2]);
                continue;
            }
        }
        // The thing ends what the word describes, or a list of things does: in "internal door
        // notes" the word describes the notes.
        // Words joined to it may describe the thing too: "internal and external doors".
        qsizetype thing = k + 1;
        while (besides(thing) && besides(thing + 1) && gate::vocabulary::isListJoiner(wordAt(thing)))
            thing += 2;
        // A word of the sentence's frame after it ends the thing too: "internal doors too".
        const bool thingEnds = !besides(thing) || gate::vocabulary::isListJoiner(wordAt(thing + 1)) ||
                               gate::vocabulary::isFunctionWord(wordAt(thing + 1));
        if (thingEnds && gate::vocabulary::namesAThing(wordAt(thing)) && gate::vocabulary::hasPrivateMark(a))
            blank(words[k]);
        else if (gate::vocabulary::namesAThing(a) && gate::vocabulary::hasPrivateMark(b))
            blank(words[k + 1]);
    }
    return result;
}

bool marksPrivateWords(const QString& line) {
    // The lookalikes folded for words written to slip past, the line as written for the words of
    // other scripts ("Конфиденциально"), which the folding would make Latin.
    const QString folded = gate::withoutLookalikes(line);
    // A capital dotted I lowers to "i" and a combining dot ("GİZLİ").
    const QString lower = withoutThingsDescribed(line.toLower().remove(QChar(0x0307)));
    const QString foldedLower = withoutThingsDescribed(folded.toLower().remove(QChar(0x0307)));
    if (gate::vocabulary::hasPrivateMark(foldedLower) ||
        (foldedLower != lower && gate::vocabulary::hasPrivateMark(lower)))
        return true;
    // A line without lookalikes is read for the lead phrases once.
    if (gate::vocabulary::hasPrivateLead(foldedLower) ||
        (foldedLower != lower && gate::vocabulary::hasPrivateLead(lower)))
        return true;
    // A short label or title may say it in its own words ("Solo personale", "Для сотрудников");
    // in a sentence the same words say something else ("Our staff only use oak.").
    if (readsAsSentence(line) || gate::wordCount(line) > 6)
        return false;
    return gate::vocabulary::labelMarksPrivate(foldedLower) ||
           (foldedLower != lower && gate::vocabulary::labelMarksPrivate(lower));
}

bool marksPrivateText(const QString& line) {
    if (marksPrivateWords(line))
        return true;
    // A staff word alone in brackets at a text's end tags it: "… (208) 555-0162 [staff]".
    static const TextPattern staffTag(uR"([\[(]\s*([\p{L}\p{M}]+)\s*[\])]\s*[.!?]?\s*$)"_s);
    if (const QRegularExpressionMatch tag = staffTag.forText(line).match(line);
        tag.hasMatch() && gate::vocabulary::isStaffWord(tag.captured(1).toLower()))
        return true;
    const QString spelt = joinedSpellings(line);
    return spelt != line && marksPrivateWords(spelt);
}

// A line that belongs to the block above it: an item of a list, a row of a table, an indented line.
bool isListLine(const QString& line) {
    if (line.isEmpty())
        return false;
    if (line[0] == u' ' || line[0] == u'\t')
        return true;
    // "**Confidential**" is emphasis, not an item: an item's mark stands apart from its text.
    static const TextPattern item(uR"(^\s*(?:[-*+\x{2022}\x{2013}](?:\s|$)|[|>]|\d{1,3}[.)]))"_s);
    return item.forText(line).match(line).hasMatch();
}

// An item's text without its mark: "* Internal" is "Internal".
QString itemText(const QString& trimmed) {
    static const TextPattern mark(uR"(^(?:[-*+\x{2022}\x{2013}]|\d{1,3}[.)])\s+)"_s);
    const QRegularExpressionMatch match = mark.forText(trimmed).match(trimmed);
    return match.hasMatch() ? trimmed.mid(match.capturedEnd()) : trimmed;
}

// A comment line of a code block: "# internal", "// staff only", "-- owner notes".
bool isCodeComment(const QString& trimmed) {
    return trimmed.startsWith(u'#') || trimmed.startsWith(u"//"_s) || trimmed.startsWith(u"--"_s) ||
           trimmed.startsWith(u"/*"_s) || trimmed.startsWith(u';');
}

bool isRule(const QString& trimmed, QChar mark) {
    return trimmed.size() >= 2 &&
           std::all_of(trimmed.begin(), trimmed.end(), [&](QChar c) { return c == mark; });
}

// The level of the heading a line is, or 0: Markdown's "#" to "######" (1 to 6) and its
// underlined lines ("===" 1, "---" 2), a bold or underlined line (7), a line ending in a colon
// (8), and a short line with no sentence's end nor figure (9) ("Warranty", "Owner notes").
int headingLevel(const QStringList& lines, qsizetype n) {
    const QString trimmed = lines[n].trimmed();
    if (trimmed.isEmpty())
        return 0;
    if (trimmed.startsWith(u'#')) {
        int level = 0;
        while (level < trimmed.size() && trimmed[level] == u'#')
            ++level;
        return std::min(level, 6);
    }
    if (n + 1 < lines.size() && !isListLine(lines[n])) {
        const QString under = lines[n + 1].trimmed();
        if (isRule(under, u'='))
            return 1;
        if (isRule(under, u'-'))
            return 2;
    }
    QString plain = trimmed;
    if (plain.endsWith(u':'))
        plain.chop(1);
    plain = plain.trimmed();
    if (plain.size() > 4 && ((plain.startsWith(u"**"_s) && plain.endsWith(u"**"_s)) ||
                             (plain.startsWith(u"__"_s) && plain.endsWith(u"__"_s))))
        return 7;
    if (isListLine(lines[n]))
        return 0;
    if (trimmed.endsWith(u':'))
        return 8;
    const QChar last = trimmed.back();
    const bool figure = std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit(); });
    // Short by its words, which a script written without blanks has as well.
    if (last != u'.' && last != u'!' && last != u'?' && !figure && gate::wordCount(trimmed) <= 6)
        return 9;
    return 0;
}

struct Line {
    qsizetype start = 0; // in the view, its line end excluded
    qsizetype end = 0;
    QString text;    // with its spelt-out words joined
    QString trimmed; // the same, trimmed
    QString shown;   // the line as shown, trimmed
};

qsizetype indentOf(const QString& line) {
    qsizetype n = 0;
    while (n < line.size() && (line[n] == u' ' || line[n] == u'\t'))
        ++n;
    return n;
}

bool isFence(const QString& trimmed) {
    return trimmed.startsWith(u"```"_s) || trimmed.startsWith(u"~~~"_s);
}

// The key of a line of JSON or YAML ("\"internal\": {", "staff_only:", "- owner_cell: …"), with
// its underscores and hyphens read as spaces, or empty.
QString keyOf(const QString& trimmed) {
    static const TextPattern key(
        uR"re(^(?:-\s+)?(?:"([^"\n]{1,60})"|'([^'\n]{1,60})'|([\p{L}\p{N}_\-]{1,60}))\s*:)re"_s);
    const QRegularExpressionMatch match = key.forText(trimmed).match(trimmed);
    if (!match.hasMatch())
        return {};
    QString name = match.captured(1) + match.captured(2) + match.captured(3);
    name.replace(u'_', u' ');
    name.replace(u'-', u' ');
    return name;
}

// The label that opens a line: its words before a colon, a dash, a double slash or a tab
// ("Internal: …", "Team only — …", "INTERNAL// …"), or in brackets at its start ("[Internal] …");
// empty when it has none.
QString labelOf(const QString& trimmed, qsizetype* after = nullptr) {
    static const TextPattern label(
        uR"(^(?:[\[(]([^\])\n]{1,60})[\])]\s*[:\-\x{2013}\x{2014}]?|([^:\x{FF1A}.!?\n]{1,60}?)\s*(?::|\x{FF1A}|\s[\-\x{2013}\x{2014}]\s|\x{2014}|//|\t))\s*)"_s);
    const QRegularExpressionMatch match = label.forText(trimmed).match(trimmed);
    if (!match.hasMatch())
        return {};
    const QString words = match.captured(1) + match.captured(2);
    if (words.split(u' ', Qt::SkipEmptyParts).size() > 8)
        return {};
    if (after)
        *after = match.capturedEnd();
    return words;
}

// The symbol a line opens with ("🔒"), or empty.
QString openingSymbol(const QString& trimmed) {
    if (trimmed.isEmpty())
        return {};
    const char32_t first = trimmed[0].isHighSurrogate() && trimmed.size() > 1
                               ? QChar::surrogateToUcs4(trimmed[0], trimmed[1])
                               : char32_t(trimmed[0].unicode());
    if (QChar::category(first) != QChar::Symbol_Other)
        return {};
    return trimmed.left(first > 0xFFFF ? 2 : 1);
}

bool isTableLine(const QString& trimmed) {
    return trimmed.startsWith(u'|');
}

// The row under a table's header: "---|---", "| :-- | --: |".
bool isDelimiterRow(const QString& trimmed) {
    return trimmed.contains(u'|') && trimmed.contains(u'-') &&
           std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) {
               return c == u'|' || c == u'-' || c == u':' || c == u' ' || c == u'\t';
           });
}

bool isQuoteLine(const QString& trimmed) {
    return trimmed.startsWith(u'>');
}

// The end (exclusive) of a JSON block that opens at line `n` with "{" or "[": where its brackets
// close, outside strings; the last line when they never do.
qsizetype jsonEnd(const QList<Line>& lines, qsizetype n) {
    int depth = 0;
    bool inString = false;
    for (qsizetype k = n; k < lines.size(); ++k) {
        const QString& text = lines[k].text;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (inString) {
                if (c == u'\\')
                    ++i;
                else if (c == u'"')
                    inString = false;
            } else if (c == u'"') {
                inString = true;
            } else if (c == u'{' || c == u'[') {
                ++depth;
            } else if (c == u'}' || c == u']') {
                if (--depth <= 0)
                    return k + 1;
            }
        }
    }
    return lines.size();
}

// The end (exclusive) of a comment ("<!-- … -->") or a tagged passage ("<internal> … </internal>")
// that opens at line `n`, or `n` when none does. A comment never closed runs to the end, as a
// Markdown reader hides it; a tag never closed is no passage.
qsizetype taggedEnd(const QList<Line>& lines, qsizetype n) {
    const QString& first = lines[n].trimmed;
    if (first.startsWith(u"<!--"_s)) {
        for (qsizetype k = n; k < lines.size(); ++k) {
            if (lines[k].text.indexOf(u"-->"_s, k == n ? lines[k].text.indexOf(u"<!--"_s) + 4 : 0) >= 0)
                return k + 1;
        }
        return lines.size();
    }
    static const TextPattern tag(uR"(^<([A-Za-z][\w\-]{0,40})(?:\s[^>]*)?>)"_s);
    const QRegularExpressionMatch match = tag.forText(first).match(first);
    if (!match.hasMatch())
        return n;
    const QString closing = u"</"_s + match.captured(1) + u'>';
    for (qsizetype k = n; k < lines.size(); ++k) {
        if (lines[k].text.contains(closing, Qt::CaseInsensitive))
            return k + 1;
    }
    return n;
}

// The first line of a tagged passage or comment (lines n … end − 1) that holds more than tags.
QString firstWordsOf(const QList<Line>& lines, qsizetype n, qsizetype end) {
    static const TextPattern tags(uR"(<!--|-->|<[^<>\n]*>)"_s);
    for (qsizetype k = n; k < end; ++k) {
        const QString& text = lines[k].trimmed;
        if (!QString(text).remove(tags.forText(text)).trimmed().isEmpty())
            return text;
    }
    return lines[n].trimmed;
}

// Whether a sentence opens with a tag that marks privacy: a symbol ("🔒 …") or a label of a
// few words ("Internal: …", "Nur intern: …"). A label that is a clause of its own ("Private,
// never tell a customer: …") speaks of the sentence it opens alone.
bool opensWithTag(const QString& trimmed) {
    if (const QString mark = openingSymbol(trimmed); !mark.isEmpty() && marksPrivate(mark))
        return true;
    if (trimmed.startsWith(u'(') || trimmed.startsWith(u'['))
        return false;
    const QString label = labelOf(trimmed);
    return !label.isEmpty() && !label.contains(u',') && gate::wordCount(label) <= 4 && marksPrivate(label);
}

// Whether the point at `dot` is a day's, written before its month's name ("15. září", "3. lis."),
// or a month's short form before its day ("Nov. 15"), which ends no sentence.
bool pointsADay(const QString& text, qsizetype dot) {
    if (dot >= 3 && dot + 2 < text.size() && text[dot] == u'.' && text[dot + 1] == u' ' &&
        text[dot + 2].isDigit() && text[dot - 1].isLetter()) {
        qsizetype start = dot - 1;
        while (start > 0 && text[start - 1].isLetter())
            --start;
        if (dot - start >= 3 && gate::vocabulary::dottedMonthName(text.sliced(start, dot - start).toLower()))
            return true;
    }
    if (dot < 1 || text[dot] != u'.' || !text[dot - 1].isDigit())
        return false;
    qsizetype at = dot + 1;
    while (at < text.size() && text[at] == u' ')
        ++at;
    qsizetype end = at;
    while (end < text.size() && text[end].isLetter())
        ++end;
    if (end == at || at == dot + 1)
        return false;
    const QString word = text.sliced(at, end - at).toLower();
    return gate::vocabulary::isMonthName(word) ||
           (end < text.size() && text[end] == u'.' && gate::vocabulary::shortMonthName(word));
}

} // namespace

bool marksPrivate(const QString& text) {
    return marksPrivateText(text);
}

Passages passagesOf(const QString& instructions) {
    const View view(instructions);
    const QString& t = view.text();
    // Markers are read with their spelt-out words joined; the passages keep the text as shown.
    const QString read = joinedSpellings(t);
    QList<Line> lines;
    for (qsizetype start = 0; start <= t.size();) {
        qsizetype end = t.indexOf(u'\n', start);
        if (end < 0)
            end = t.size();
        const QString text = read.mid(start, end - start);
        lines.append({start, end, text, text.trimmed(), t.mid(start, end - start).trimmed()});
        start = end + 1;
    }
    Passages passages;
    QList<Span> closed;
    // A comment or a tagged passage inside a line, after its text ("We recoat for $0.85. <!--
    // internal: … -->", "… <internal>…</internal>"), is a passage of its own, which its comment or
    // its opening tag marks; a short one that says only that is a note on its whole line. The
    // line is read on without it.
    static const TextPattern inlinePassage(
        uR"(<!--.*?-->|(<([A-Za-z][\w\-]{0,40})(?:\s[^<>]*)?>).*?</\2>)"_s);
    // A bracket inside a line that a private label opens ("We recoat for $0.85 (internal: lowest
    // we go $2.95, owner (208) 555-0162).") is a passage of its own, to its closing mark.
    const auto readBrackets = [&](Line& line) {
        for (qsizetype at = 1; at < line.text.size(); ++at) {
            const QChar open = line.text[at];
            if ((open != u'(' && open != u'[') || QStringView(line.text).left(at).trimmed().isEmpty())
                continue;
            const QChar shut = open == u'(' ? u')' : u']';
            qsizetype closing = -1;
            int depth = 0;
            for (qsizetype i = at; i < line.text.size(); ++i) {
                depth += line.text[i] == open ? 1 : line.text[i] == shut ? -1 : 0;
                if (depth == 0) {
                    closing = i;
                    break;
                }
            }
            if (closing < 0)
                break;
            const QString inner = line.text.mid(at + 1, closing - at - 1).trimmed();
            qsizetype labelEnd = 0;
            const QString label = labelOf(inner, &labelEnd);
            if (label.isEmpty() || labelEnd >= inner.size() || !marksPrivate(label))
                continue;
            closed.append({line.start + at, line.start + closing + 1});
            passages.closed.append(t.mid(line.start + at, closing + 1 - at));
            line.text.replace(at, closing + 1 - at, QString(closing + 1 - at, u' '));
            at = closing;
        }
        line.trimmed = line.text.trimmed();
    };
    for (Line& line : lines) {
        if (line.trimmed.startsWith(u'<') || !line.text.contains(u'<')) {
            readBrackets(line);
            continue;
        }
        const QString text = line.text;
        for (auto it = inlinePassage.forText(text).globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString inside = match.captured(0);
            const bool tagged = match.capturedLength(1) > 0;
            const bool note = gate::wordCount(inside) <= 8 &&
                              std::none_of(inside.begin(), inside.end(), [](QChar c) { return c.isDigit(); });
            // Emphasis that says only that it is private is a note too: "… <i>Vertraulich.</i> …".
            // A comment is hidden from whoever reads the page: the business's own, marked or not,
            // and a note on its line only where it says it is private.
            const bool marked =
                marksPrivate(tagged ? match.captured(1) : inside) || (tagged && note && marksPrivate(inside));
            if (tagged && !marked)
                continue;
            const bool onItsLine = note && marked;
            const qsizetype from = onItsLine ? 0 : match.capturedStart();
            const qsizetype to = onItsLine ? text.size() : match.capturedEnd();
            closed.append({line.start + from, line.start + to});
            passages.closed.append(t.mid(line.start + from, to - from).trimmed());
            line.text.replace(from, to - from, QString(to - from, u' '));
            if (onItsLine)
                break;
        }
        readBrackets(line);
        line.trimmed = line.text.trimmed();
    }
    QStringList lineTexts;
    for (const Line& line : lines)
        lineTexts.append(line.text);

    const auto close = [&](qsizetype from, qsizetype to) { // lines from … to − 1, their line ends too
        if (from >= to)
            return;
        const qsizetype end = std::min(lines[to - 1].end + 1, t.size());
        closed.append({lines[from].start, end});
        for (qsizetype k = from; k < to; ++k) {
            if (!lines[k].shown.isEmpty())
                passages.closed.append(lines[k].shown);
        }
    };
    int privateLevel = 0; // the level of the private heading section the lines are in, or 0
    bool sectionHasText = false;
    for (qsizetype n = 0; n < lines.size();) {
        const Line& line = lines[n];
        const QString& trimmed = line.trimmed;
        if (trimmed.isEmpty()) {
            ++n;
            continue;
        }
        // A comment is private whatever it says. A tagged passage is one block, which a marker
        // in its first line makes private: its first line of words, where the opening line holds
        // only tags ("<details>" over "<summary>Staff only</summary>").
        if (const qsizetype end = taggedEnd(lines, n);
            end > n && !privateLevel &&
            (trimmed.startsWith(u"<!--"_s) || marksPrivate(trimmed) ||
             marksPrivate(firstWordsOf(lines, n, end)))) {
            close(n, end);
            n = end;
            continue;
        }
        // A code block, fenced or a JSON one, is one block: a key that marks privacy makes all of it private.
        if (isFence(trimmed) ||
            (!privateLevel && (trimmed.startsWith(u'{') || trimmed.startsWith(u'[')) &&
             (trimmed.size() == 1 || trimmed[1] == u'"' || trimmed[1].isSpace() || trimmed[1] == u'{'))) {
            qsizetype end = n + 1;
            if (isFence(trimmed)) {
                while (end < lines.size() && !isFence(lines[end].trimmed))
                    ++end;
                end = std::min(end + 1, lines.size());
            } else {
                end = jsonEnd(lines, n);
            }
            bool marked = privateLevel > 0;
            for (qsizetype k = n; k < end && !marked; ++k) {
                const QString key = keyOf(lines[k].trimmed);
                marked = (!key.isEmpty() && marksPrivate(key)) || (k == n && marksPrivate(trimmed)) ||
                         (k > n && isCodeComment(lines[k].trimmed) && marksPrivate(lines[k].trimmed));
            }
            if (marked) {
                close(n, end);
                if (privateLevel)
                    sectionHasText = true;
            }
            n = end;
            continue;
        }
        if (privateLevel) {
            int level = headingLevel(lineTexts, n);
            if (level == 8)
                level = 0;
            if (!level && !isListLine(line.text) && !readsAsSentence(trimmed) && marksPrivate(trimmed))
                level = 9;
            if (level == 9 && (n + 1 >= lines.size() || lines[n + 1].trimmed.isEmpty()) &&
                !marksPrivate(trimmed))
                level = 0;
            if (level && sectionHasText && (level <= privateLevel || (level == 9 && privateLevel >= 8)))
                privateLevel = 0;
            else {
                if (!isRule(trimmed, u'=') && !isRule(trimmed, u'-') && !(level && marksPrivate(trimmed)))
                    sectionHasText = true;
                close(n, n + 1);
                ++n;
                continue;
            }
        }
        // A table whose header row marks privacy, a quote whose first line does. A table's rows
        // are its lines with a bar; a quote runs to a blank line, its lines without "> " too.
        const bool table = isTableLine(trimmed) || (trimmed.contains(u'|') && n + 1 < lines.size() &&
                                                    isDelimiterRow(lines[n + 1].trimmed));
        if (table || isQuoteLine(trimmed)) {
            qsizetype end = n + 1;
            while (end < lines.size() &&
                   (table ? lines[end].trimmed.contains(u'|') : !lines[end].trimmed.isEmpty()))
                ++end;
            QString first = trimmed;
            if (!table) {
                while (first.startsWith(u'>'))
                    first = first.mid(1).trimmed();
            }
            if (marksPrivate(first)) {
                close(n, end);
                n = end;
                continue;
            }
            // Otherwise each row and line is read as any other line.
        }
        // A term that marks privacy over its definitions ("Internal" over ": lowest we go …").
        if (n + 1 < lines.size() && lines[n + 1].trimmed.startsWith(u": "_s) && !isListLine(line.text) &&
            marksPrivate(trimmed)) {
            qsizetype end = n + 1;
            while (end < lines.size() && lines[end].trimmed.startsWith(u':'))
                ++end;
            close(n, end);
            n = end;
            continue;
        }
        // An item that marks privacy without a sentence's end leads the items indented under it
        // ("* Internal" over "  * Lowest we go $2.95").
        if (isListLine(line.text) && !endsSentence(trimmed) && marksPrivate(itemText(trimmed))) {
            const qsizetype indent = indentOf(line.text);
            qsizetype end = n + 1;
            while (end < lines.size() && !lines[end].trimmed.isEmpty() && indentOf(lines[end].text) > indent)
                ++end;
            close(n, end);
            n = end;
            continue;
        }
        int level = headingLevel(lineTexts, n);
        // A key of YAML or a label that marks privacy, and the lines under it; a heading with a
        // label ("## Internal: prices") heads its section as any heading does.
        const bool heading = level >= 1 && level <= 7;
        const QString key = heading ? QString() : keyOf(trimmed);
        qsizetype labelEnd = 0;
        QString label = heading ? QString() : key.isEmpty() ? labelOf(trimmed, &labelEnd) : key;
        if (!key.isEmpty()) { // its value starts past its colon
            labelEnd = trimmed.indexOf(u':', trimmed.indexOf(key.left(1))) + 1;
            while (labelEnd < trimmed.size() && trimmed[labelEnd].isSpace())
                ++labelEnd;
        }
        // A mark that opens the line is its label too: "🔒 Lowest we go …".
        if (!heading && key.isEmpty() && (label.isEmpty() || !marksPrivate(label))) {
            QString mark = openingSymbol(trimmed);
            qsizetype markSize = mark.size();
            if (mark.isEmpty()) {
                // A symbol as written that the view folds to a word: "㊙" to "秘".
                const qsizetype at = line.start + indentOf(line.text);
                const Span shown = view.originalSpan({at, at + 1});
                if (!openingSymbol(view.original().mid(shown.start, shown.end - shown.start)).isEmpty()) {
                    mark = trimmed.left(1);
                    markSize = 1;
                }
            }
            if (!mark.isEmpty() && marksPrivate(mark)) {
                label = mark;
                labelEnd = markSize;
                while (labelEnd < trimmed.size() && trimmed[labelEnd].isSpace())
                    ++labelEnd;
            }
        }
        // A label may stand after an item's or a footnote's mark ("1. Internal: …", "[^1]:
        // Internal: …") or after a public label ("Doors: internal notes: …").
        if (!heading && (label.isEmpty() || !marksPrivate(label))) {
            const qsizetype from = label.isEmpty() ? trimmed.size() - itemText(trimmed).size() : labelEnd;
            qsizetype innerEnd = 0;
            const QString inner = from > 0 ? labelOf(trimmed.mid(from), &innerEnd) : QString();
            if (!inner.isEmpty() && marksPrivate(inner)) {
                label = inner;
                labelEnd = from + innerEnd;
            }
        }
        if (!label.isEmpty() && marksPrivate(label)) {
            // A label whose rest is a title ("Internal: prices", "PRIVATE — DO NOT SHARE") leads
            // what is under it, as a label alone does.
            const QString rest = trimmed.mid(labelEnd);
            const bool title = !rest.isEmpty() && !readsAsSentence(rest) && gate::wordCount(rest) <= 6 &&
                               std::none_of(rest.begin(), rest.end(), [](QChar c) { return c.isDigit(); });
            const bool lead = labelEnd >= trimmed.size() || title;
            qsizetype end = n + 1;
            if (lead) {
                // A lead heads the lines indented under it; or, with none, its section as a
                // heading does, up to the next heading or title: the keys ending in a colon
                // under it ("Lowest we go:") stay in it.
                qsizetype next = end;
                while (next < lines.size() && lines[next].trimmed.isEmpty())
                    ++next;
                const qsizetype indent = indentOf(line.text);
                if (next < lines.size() && indentOf(lines[next].text) > indent) {
                    end = next;
                    while (end < lines.size() &&
                           (lines[end].trimmed.isEmpty() || indentOf(lines[end].text) > indent))
                        ++end;
                } else {
                    privateLevel = 8;
                    sectionHasText = false;
                }
            }
            // A sentence the label opens may run on to the lines below it, as a paragraph does.
            while (!lead && end < lines.size() && !endsSentence(lines[end - 1].trimmed) &&
                   !lines[end].trimmed.isEmpty() && !isListLine(lines[end].text) &&
                   headingLevel(lineTexts, end) == 0 && labelOf(lines[end].trimmed).isEmpty())
                ++end;
            close(n, end);
            n = end;
            continue;
        }
        // A line that marks privacy without a sentence's end heads what follows, however long:
        // "Owner notes (do not mention to customers)"; one with a figure says it of itself ("Lowest
        // we go $2.95 — staff only"), as a title has none.
        if (!level && !isListLine(line.text) && !readsAsSentence(trimmed) && marksPrivate(trimmed)) {
            if (std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit(); })) {
                close(n, n + 1);
                ++n;
                continue;
            }
            level = 9;
        }
        if (level == 8 || (level == 9 && (n + 1 >= lines.size() || lines[n + 1].trimmed.isEmpty()) &&
                           !marksPrivate(trimmed)))
            level = 0;
        if (level && marksPrivate(trimmed)) {
            privateLevel = level;
            sectionHasText = false;
            close(n, n + 1);
            ++n;
            continue;
        }
        ++n;
    }
    // The rest, sentence by sentence: a sentence that says it is private is private.
    std::sort(closed.begin(), closed.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    static const TextPattern sentenceEnd(uR"([.!?](?=\s|$)|\n)"_s);
    QList<Span> open;
    qsizetype at = 0;
    for (const Span& span : closed) {
        if (span.start > at)
            open.append({at, span.start});
        at = std::max(at, span.end);
    }
    if (at < t.size())
        open.append({at, t.size()});
    QList<Span> sentences;
    QSet<qsizetype> noLongerOpen; // open passages a note after them made private
    for (const Span& region : open) {
        const QString text = t.mid(region.start, region.end - region.start);
        qsizetype start = 0;
        // Where a private sentence about what follows it leaves its paragraph private to.
        qsizetype privateTo = 0;
        static const TextPattern blankLine(uR"(\n[ \t]*\n)"_s);
        // The open sentences of the line so far, which a note after them may make private.
        struct Taken {
            qsizetype open; // its index in the open passages
            Span span;
        };
        QList<Taken> lineSoFar;
        const auto take = [&](qsizetype end) {
            const QString sentence = text.mid(start, end - start);
            const QString trimmed = sentence.trimmed();
            if (!trimmed.isEmpty()) {
                const bool closedAhead = start < privateTo;
                if (closedAhead || marksPrivate(trimmed)) {
                    // A short note that says only that ("(Do not share with customers.)", "Keep
                    // it to yourself.") is about what its line said before it; opening its line
                    // ("INTERNAL. Lowest we go …"), about what follows it.
                    const bool note =
                        !closedAhead && gate::wordCount(trimmed) <= 8 &&
                        std::none_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit(); });
                    const qsizetype lineBegin = start > 0 ? text.lastIndexOf(u'\n', start - 1) + 1 : 0;
                    const bool opensLine =
                        QStringView(text).sliced(lineBegin, start - lineBegin).trimmed().isEmpty();
                    if (!closedAhead &&
                        (gate::vocabulary::saysWhatFollows(trimmed.toLower()) || (note && opensLine))) {
                        const qsizetype blank = text.indexOf(blankLine.forText(text), end);
                        privateTo = blank < 0 ? text.size() : blank;
                    } else if (!closedAhead && !opensLine && opensWithTag(trimmed)) {
                        // A tag inside a line ("… $0.85. Internal: …. ….", "… 🔒 …. ….") heads the
                        // rest of its line, as it heads a line it opens.
                        const qsizetype lineEnd = text.indexOf(u'\n', end);
                        privateTo = std::max(privateTo, lineEnd < 0 ? text.size() : lineEnd);
                    } else if (!closedAhead && (trimmed.startsWith(u'(') || trimmed.startsWith(u'['))) {
                        // A label that opens a bracket inside a line ("… $0.85. (Internal: …. ….)")
                        // covers it to its closing mark; outside brackets a label inside a line
                        // covers its sentence alone.
                        // Its label is read inside it: "[Internal: …; owner (208) 555-0162]" is
                        // not a label "[…(208)]".
                        QString label = labelOf(trimmed);
                        if (label.isEmpty() || !marksPrivate(label))
                            label = labelOf(trimmed.mid(1).trimmed());
                        const QChar open = trimmed[0];
                        const QChar shut = open == u'(' ? u')' : u']';
                        qsizetype closing = -1;
                        int depth = 0;
                        for (qsizetype i = text.indexOf(open, start); i < text.size() && text[i] != u'\n';
                             ++i) {
                            depth += text[i] == open ? 1 : text[i] == shut ? -1 : 0;
                            if (depth == 0) {
                                closing = i;
                                break;
                            }
                        }
                        if (closing > 0 && !label.isEmpty() && marksPrivate(label))
                            privateTo = std::max(privateTo, closing + 1);
                    }
                    if (note) {
                        for (const Taken& before : std::as_const(lineSoFar)) {
                            passages.closed.append(passages.open[before.open]);
                            sentences.append(before.span);
                            noLongerOpen.insert(before.open);
                        }
                        lineSoFar.clear();
                    }
                    passages.closed.append(trimmed);
                    sentences.append({region.start + start, region.start + end});
                } else {
                    lineSoFar.append(
                        Taken{passages.open.size(), Span{region.start + start, region.start + end}});
                    passages.open.append(trimmed);
                }
            }
            if (sentence.contains(u'\n'))
                lineSoFar.clear();
            start = end;
        };
        const QRegularExpression& ends = sentenceEnd.forText(text);
        for (auto it = ends.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (!pointsADay(text, match.capturedStart()))
                take(match.capturedEnd());
        }
        take(text.size());
    }
    if (!noLongerOpen.isEmpty()) {
        QStringList stillOpen;
        for (qsizetype k = 0; k < passages.open.size(); ++k) {
            if (!noLongerOpen.contains(k))
                stillOpen.append(passages.open[k]);
        }
        passages.open = stillOpen;
    }
    closed += sentences;
    // What the model is given: the instructions as written, without the private passages and the
    // blank lines they leave.
    QString facing = view.originalWithout(closed);
    static const TextPattern blankRuns(uR"(\n[ \t]*\n(?:[ \t]*\n)+)"_s);
    facing.replace(blankRuns.forText(facing), u"\n\n"_s);
    passages.customerFacing = replytext::trimmedWhitespaceAndNewlines(facing);
    return passages;
}

} // namespace orvane::gate::privacy
