#include "ai/drafting/FollowUpNudge.h"

#include "ai/drafting/IssueDraft.h"
#include "api/core/TextTrim.h"

#include <algorithm>
#include <QList>
#include <QSet>
#include <QStringList>

namespace orvane {

using namespace Qt::StringLiterals;

namespace FollowUpNudge {

namespace {

QSet<QString> words(std::initializer_list<const char*> list) {
    QSet<QString> out;
    for (const char* word : list)
        out.insert(QString::fromLatin1(word));
    return out;
}

const QSet<QString>& writeVerbs() {
    static const QSet<QString> set =
        words({"add",  "create",  "update",   "move",  "mark",   "assign", "reassign", "set",    "change",
               "post", "comment", "schedule", "label", "rename", "close",  "archive",  "remove", "delete",
               "link", "attach",  "send",     "draft", "log",    "record", "note",     "put",    "proceed",
               "do",   "make",    "file",     "edit",  "append", "write",  "save"});
    return set;
}

const QSet<QString>& writeGerunds() {
    static const QSet<QString> set =
        words({"adding", "creating", "updating", "moving", "posting", "proceeding", "saving"});
    return set;
}

const QSet<QString>& requestVerbs() {
    static const QSet<QString> set =
        words({"create",  "add",    "make",   "move",    "mark",     "assign",     "reassign", "update",
               "set",     "change", "post",   "comment", "schedule", "reschedule", "rename",   "close",
               "archive", "remove", "delete", "log",     "record",   "note",       "remember", "put",
               "file",    "link",   "draft",  "write",   "send",     "reply",      "capture",  "edit",
               "start",   "tag",    "label",  "push",    "complete", "finish"});
    return set;
}

const QSet<QString>& requestFillers() {
    static const QSet<QString> set = words({"please", "can", "could", "would", "will", "you", "hey", "ok",
                                            "okay", "now", "go", "ahead", "and", "then", "also", "just"});
    return set;
}

const QSet<QString>& statementFillers() {
    static const QSet<QString> set =
        words({"now", "first", "quickly", "just", "go", "ahead", "and", "also", "then"});
    return set;
}

const QSet<QString>& lookupVerbs() {
    static const QSet<QString> set = words(
        {"check",   "look",   "get",     "fetch",    "find",   "search",   "retrieve", "pull",    "see",
         "review",  "update", "mark",    "move",     "assign", "reassign", "create",   "add",     "set",
         "change",  "open",   "list",    "start",    "make",   "grab",     "gather",   "confirm", "verify",
         "do",      "take",   "run",     "call",     "use",    "query",    "read",     "show",    "close",
         "archive", "post",   "comment", "schedule", "label",  "rename"});
    return set;
}

const QSet<QString>& lookupGerunds() {
    static const QSet<QString> set = words({"checking", "looking", "fetching", "searching", "getting",
                                            "pulling", "retrieving", "updating", "finding"});
    return set;
}

const QList<QStringList>& firstPersonOpenings() {
    static const QList<QStringList> openings{{u"i'll"_s},
                                             {u"i"_s, u"will"_s},
                                             {u"let"_s, u"me"_s},
                                             {u"i'm"_s, u"going"_s, u"to"_s},
                                             {u"i"_s, u"am"_s, u"going"_s, u"to"_s},
                                             {u"i'm"_s, u"gonna"_s},
                                             {u"now"_s, u"i'll"_s},
                                             {u"first,"_s, u"i'll"_s},
                                             {u"first"_s, u"i'll"_s}};
    return openings;
}

const QStringList& permissionPhrases() {
    static const QStringList phrases{u"proceed"_s, u"go ahead"_s, u"want me to"_s, u"like me to"_s,
                                     u"shall i"_s};
    return phrases;
}

QString lowered(const QString& text) {
    QString out = text.toLower();
    out.replace(QChar(0x2019), u'\'');
    return out;
}

struct Sentence {
    QString text;
    bool question = false;
};

QList<Sentence> replySentences(const QString& reply) {
    QString text = lowered(reply);
    text.replace(u',', u' ');
    QList<Sentence> out;
    QString current;
    for (QChar c : std::as_const(text)) {
        if (c == u'.' || c == u'!' || c == u'?' || c == u';' || c == u':' || c == u'\n') {
            const QString kept = trimSpacesAndTabs(current);
            if (!kept.isEmpty())
                out.append({kept, c == u'?'});
            current.clear();
        } else {
            current += c;
        }
    }
    const QString rest = trimSpacesAndTabs(current);
    if (!rest.isEmpty())
        out.append({rest, false});
    return out;
}

QStringList replyClauses(const QString& text) {
    QStringList out;
    QString current;
    for (QChar c : text) {
        if (c == u'.' || c == u'!' || c == u':' || c == u';' || c == u'\n') {
            if (!current.isEmpty())
                out.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        out.append(current);
    return out;
}

QStringList requestWords(const QString& text) {
    QStringList out;
    QString current;
    for (QChar c : text) {
        if (c.isLetter() || c == u'\'') {
            current += c;
        } else if (!current.isEmpty()) {
            out.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty())
        out.append(current);
    return out;
}

bool isActionStatement(const QString& sentence, const QSet<QString>& verbs, const QSet<QString>& gerunds) {
    QStringList parts = sentence.split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    if (gerunds.contains(parts.first()))
        return true;
    const QStringList* opening = nullptr;
    for (const QStringList& candidate : firstPersonOpenings()) {
        if (parts.size() >= candidate.size() && parts.mid(0, candidate.size()) == candidate) {
            opening = &candidate;
            break;
        }
    }
    if (!opening)
        return false;
    parts = parts.mid(opening->size());
    while (!parts.isEmpty() && statementFillers().contains(parts.first()))
        parts.removeFirst();
    return !parts.isEmpty() && verbs.contains(parts.first());
}

bool containsPermission(const QString& text) {
    for (const QString& phrase : permissionPhrases()) {
        if (text.contains(phrase))
            return true;
    }
    return false;
}

bool asksPermissionForAction(const QString& question) {
    if (!containsPermission(question))
        return false;
    for (const QString& word : question.split(u' ', Qt::SkipEmptyParts)) {
        if (writeVerbs().contains(word))
            return true;
    }
    return false;
}

} // namespace

bool isWriteRequest(const QString& request) {
    QString text = request;
    const qsizetype now = text.lastIndexOf(u"[Now]\n"_s);
    if (now >= 0)
        text = text.mid(now + 6);
    const qsizetype marker = text.lastIndexOf(u"[User request]\n"_s);
    if (marker >= 0)
        text = text.mid(marker + 15);
    QStringList words = requestWords(lowered(text));
    while (!words.isEmpty() && requestFillers().contains(words.first()))
        words.removeFirst();
    return !words.isEmpty() && requestVerbs().contains(words.first());
}

bool announcesActionAndAsksPermission(const QString& reply) {
    if (reply.isEmpty() || userPerceivedLength(reply) > 600)
        return false;
    const QList<Sentence> sentences = replySentences(reply);
    const bool announces = std::any_of(sentences.cbegin(), sentences.cend(), [](const Sentence& s) {
        return !s.question && isActionStatement(s.text, writeVerbs(), writeGerunds());
    });
    if (!announces)
        return false;
    return std::all_of(sentences.cbegin(), sentences.cend(),
                       [](const Sentence& s) { return !s.question || containsPermission(s.text); });
}

bool onlyAsksPermission(const QString& reply) {
    QList<Sentence> questions = replySentences(reply);
    questions.removeIf([](const Sentence& s) { return !s.question; });
    if (questions.isEmpty())
        return false;
    return std::all_of(questions.cbegin(), questions.cend(),
                       [](const Sentence& s) { return asksPermissionForAction(s.text); });
}

bool promisesToLookUp(const QString& reply) {
    if (userPerceivedLength(reply) > 300 || reply.contains(u'?'))
        return false;
    for (const QString& clause : replyClauses(lowered(reply))) {
        if (isActionStatement(trimSpacesAndTabs(clause), lookupVerbs(), lookupGerunds()))
            return true;
    }
    return false;
}

} // namespace FollowUpNudge

std::optional<QString> followUpNudge(const QString& reply, bool toolCalled,
                                     const std::optional<QString>& request) {
    const QString r = reply.trimmed();
    if (toolCalled) {
        if (!request || !FollowUpNudge::isWriteRequest(*request))
            return std::nullopt;
        if (FollowUpNudge::announcesActionAndAsksPermission(r) || FollowUpNudge::onlyAsksPermission(r))
            return FollowUpNudge::askedPermission;
        return std::nullopt;
    }
    if (r.isEmpty())
        return FollowUpNudge::emptyReply;
    if (FollowUpNudge::promisesToLookUp(r))
        return FollowUpNudge::promisedLookUp;
    return std::nullopt;
}

} // namespace orvane
