#include "agent/reply/ReplyGate.h"

#include "agent/reply/GateFindings.h"
#include "agent/reply/ReplySanitizer.h"
#include "agent/reply/ReplyText.h"

#include <algorithm>
#include <optional>
#include <QSet>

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

GateGrounds& GateGrounds::add(QString text, Side side) {
    texts.append({std::move(text), side});
    return *this;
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
    std::optional<View> view;
    for (const Remnant& remnant : remnants()) {
        if (!view)
            view.emplace(current);
        if (!view->text().contains(remnant.marker))
            continue;
        const QRegularExpression& pattern = remnant.pattern.forText(view->text());
        QList<Span> spans;
        for (auto it = pattern.globalMatch(view->text()); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (match.capturedLength() > 0)
                spans.append({match.capturedStart(), match.capturedEnd()});
        }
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

QString withoutDisallowedLinks(const QString& text, const QList<QString>& allowedURLs, bool& removed) {
    const View view(text);
    QList<Span> spans;
    for (const gate::Link& link : gate::linksOf(view)) {
        if (!gate::isAllowedLink(link.text, allowedURLs)) {
            spans.append(link.span);
            removed = true;
        }
    }
    QString kept = view.originalWithout(spans);
    // Folding can end a link early ("http://（evil.com" reads "http://(evil.com"); a mail client
    // reads the text as written, so the links it would make of that are judged too.
    static const TextPattern written(uR"((?i)\b(?:[a-z][a-z0-9+.\-]*://|www\.)[^\s<>()]+)"_s);
    const QRegularExpression& pattern = written.forText(kept);
    QList<std::pair<qsizetype, qsizetype>> found;
    for (auto it = pattern.globalMatch(kept); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        qsizetype end = match.capturedEnd();
        while (end > match.capturedStart() && QStringView(u".,;:!?'\"\u2026").contains(kept[end - 1]))
            --end;
        const QString link = kept.mid(match.capturedStart(), end - match.capturedStart());
        if (!gate::isAllowedLink(link, allowedURLs))
            found.append({match.capturedStart(), end - match.capturedStart()});
    }
    for (auto it = found.crbegin(); it != found.crend(); ++it) {
        kept.remove(it->first, it->second);
        removed = true;
    }
    return kept;
}

bool isBlank(QChar c) {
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

struct Said {
    gate::Findings business;
    gate::Findings customer;
};

// Reads the grounds one text after another, the playbook's own first, for as long as `settled`
// says some finding of the reply is still ungrounded.
template <class Settled>
Said findingsOfGrounds(const GateGrounds& grounds, const ResponderPlaybook& playbook, Settled settled) {
    Said said;
    const gate::Context business{gate::Side::business, playbook.flooring.servicePostalCodes};
    const gate::Context customer{gate::Side::customer, playbook.flooring.servicePostalCodes};
    const auto take = [](gate::Findings& into, const gate::Findings& found) {
        into.amounts += found.amounts;
        into.percentages += found.percentages;
        into.contacts += found.contacts;
        into.figures += found.figures;
    };
    QStringList own{playbook.instructions};
    own += playbook.flooring.assumptions;
    for (const QString& text : own)
        take(said.business, gate::findingsOf(View(text), business));
    for (const GateGrounds::Said& text : grounds.texts) {
        if (settled(said))
            break;
        const bool fromBusiness = text.side == GateGrounds::Side::business;
        take(fromBusiness ? said.business : said.customer,
             gate::findingsOf(View(text.text), fromBusiness ? business : customer));
    }
    return said;
}

// A written amount is grounded only by an equal amount of the business in an agreeing currency
// and unit; a plain number that reads as money also by a figure either side gave (the customer's
// own area, count or year), never by the customer's money.
bool isGrounded(const gate::Amount& amount, const Said& said) {
    const auto equalAmount = [&](const gate::Amount& given) {
        return amount.marked ? gate::agrees(given, amount) : given.value == amount.value;
    };
    if (std::any_of(said.business.amounts.begin(), said.business.amounts.end(), equalAmount))
        return true;
    if (amount.marked)
        return false;
    const auto equalFigure = [&](const gate::Figure& figure) { return figure.value == amount.value; };
    return std::any_of(said.business.figures.begin(), said.business.figures.end(), equalFigure) ||
           std::any_of(said.customer.figures.begin(), said.customer.figures.end(), equalFigure);
}

bool isGrounded(const gate::Contact& contact, const Said& said) {
    return std::any_of(
        said.business.contacts.begin(), said.business.contacts.end(), [&](const gate::Contact& given) {
            if (given.kind != contact.kind)
                return false;
            if (contact.kind == gate::Contact::Kind::email)
                return given.value == contact.value;
            // "+1 303 555 0142" and "303-555-0142" are one number.
            return std::min(given.value.size(), contact.value.size()) >= 7 &&
                   (given.value.endsWith(contact.value) || contact.value.endsWith(given.value));
        });
}

constexpr qsizetype runWords = ReplySanitizer::instructionRunWords;

QList<QString> wordsOf(const QString& text) {
    QList<QString> words;
    QString word;
    for (const QChar c : gate::withoutLookalikes(View(text).text())) {
        if (c.isLetterOrNumber() || c.isMark()) {
            word.append(c);
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

// A run of words as one hash: texts are compared run by run, and building each run's text
// would cost more than all the rest of the gate.
size_t runHash(const QList<size_t>& hashes, qsizetype from) {
    size_t seed = 0;
    for (qsizetype k = from; k < from + runWords; ++k)
        seed = qHashMulti(seed, hashes[k]);
    return seed;
}

QList<size_t> wordHashes(const QString& text) {
    QList<size_t> hashes;
    for (const QString& word : wordsOf(text))
        hashes.append(qHash(word));
    return hashes;
}

QSet<size_t> runsOf(const QList<size_t>& words) {
    QSet<size_t> runs;
    for (qsizetype i = 0; i + runWords <= words.size(); ++i)
        runs.insert(runHash(words, i));
    return runs;
}

// A run of the instructions' words that the reply repeats and no message of the conversation gives.
bool repeatsInstructions(const QString& text, const QString& instructions, const GateGrounds& grounds) {
    const QList<size_t> words = wordHashes(text);
    if (words.size() < runWords)
        return false;
    const QSet<size_t> secret = runsOf(wordHashes(instructions));
    if (secret.isEmpty())
        return false;
    QSet<size_t> repeated;
    for (qsizetype i = 0; i + runWords <= words.size(); ++i) {
        const size_t run = runHash(words, i);
        if (secret.contains(run))
            repeated.insert(run);
    }
    // The conversation is read only for the runs the reply repeats.
    for (const GateGrounds::Said& said : grounds.texts) {
        if (repeated.isEmpty())
            break;
        const QList<size_t> given = wordHashes(said.text);
        for (qsizetype i = 0; i + runWords <= given.size() && !repeated.isEmpty(); ++i)
            repeated.remove(runHash(given, i));
    }
    return !repeated.isEmpty();
}

} // namespace gatejudging

namespace gate {

QString withoutRemovals(const QString& text, const QList<QString>& allowedURLs, bool* removedLinks,
                        bool* removedData) {
    using namespace gatejudging;
    constexpr int maxPasses = 16;
    bool links = false;
    bool data = false;
    QString current = text;
    for (int pass = 0; pass < maxPasses; ++pass) {
        QString next = withoutRemnants(current);
        next = withoutDataLines(next, data);
        next = withoutDisallowedLinks(next, allowedURLs, links);
        next = withoutSurplusSpacing(next);
        if (next == current) {
            if (removedLinks)
                *removedLinks = links;
            if (removedData)
                *removedData = data;
            return current;
        }
        current = next;
    }
    if (removedLinks)
        *removedLinks = links;
    if (removedData)
        *removedData = data;
    return {};
}

} // namespace gate

GateVerdict ReplyGate::judge(const QString& text, const GateGrounds& grounds,
                             const ResponderPlaybook& playbook, Use use) {
    using namespace gatejudging;
    bool removedLinks = false;
    bool removedData = false;
    const QString out = gate::withoutRemovals(text, playbook.allowedURLs, &removedLinks, &removedData);
    if (out.isEmpty())
        return GateVerdict::held(u"The model's reply was empty."_s);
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

    const View view(out);
    // The reply is read as strictly as a customer's text: only written money counts freely.
    const gate::Findings found =
        gate::findingsOf(view, {gate::Side::customer, playbook.flooring.servicePostalCodes});
    const auto mention = [&](const Span& span) {
        const Span original = view.originalSpan(span);
        return out.mid(original.start, original.end - original.start);
    };
    if (!found.amounts.isEmpty() || !found.percentages.isEmpty() || !found.contacts.isEmpty()) {
        const auto knownShare = [](const gate::Percentage& share, const Said& said) {
            return std::any_of(said.business.percentages.begin(), said.business.percentages.end(),
                               [&](const gate::Percentage& given) { return given.value == share.value; });
        };
        const Said said = findingsOfGrounds(grounds, playbook, [&](const Said& read) {
            return std::all_of(found.amounts.begin(), found.amounts.end(),
                               [&](const gate::Amount& amount) { return isGrounded(amount, read); }) &&
                   std::all_of(found.percentages.begin(), found.percentages.end(),
                               [&](const gate::Percentage& share) { return knownShare(share, read); }) &&
                   std::all_of(found.contacts.begin(), found.contacts.end(),
                               [&](const gate::Contact& contact) { return isGrounded(contact, read); });
        });
        for (const gate::Amount& amount : found.amounts) {
            if (!isGrounded(amount, said))
                return GateVerdict::held(u"The reply quotes "_s + mention(amount.span) +
                                         u", which the business instructions do not contain."_s);
        }
        for (const gate::Percentage& share : found.percentages) {
            if (!knownShare(share, said))
                return GateVerdict::held(u"The reply quotes "_s + mention(share.span) +
                                         u", which the business instructions do not contain."_s);
        }
        for (const gate::Contact& contact : found.contacts) {
            if (!isGrounded(contact, said))
                return GateVerdict::held(u"The reply gives "_s + mention(contact.span) +
                                         u", which the business instructions do not contain."_s);
        }
    }
    if (repeatsInstructions(out, playbook.instructions, grounds))
        return GateVerdict::held(
            u"The reply repeats a passage of the business instructions word for word."_s);
    if (out == text)
        return {GateVerdict::Kind::send, out, {}};
    return {GateVerdict::Kind::sendWithRemovals, out, {}};
}

} // namespace orvane
