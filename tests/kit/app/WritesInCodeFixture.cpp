#include "tests/kit/app/WritesInCode.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QList>
#include <QRegularExpression>

namespace orvane::test {

namespace {

// Where the program's code lives; the tests and the tools are no part of it.
const QStringList programFolders = {QStringLiteral("api"),        QStringLiteral("kit"),
                                    QStringLiteral("ai"),         QStringLiteral("agent"),
                                    QStringLiteral("onboarding"), QStringLiteral("app")};

struct Function {
    QString file;      // relative to the source folder
    QString name;      // as written at its definition, qualifiers and all
    QString shortName; // without them
    QString scope;     // the class or innermost namespace it belongs to, last part only
    QString returns;   // what its definition writes before its name
    QString header;    // from its name to its body
    QString body;
    QSet<QString> methods;                   // written in the body itself
    QSet<std::pair<QString, QString>> calls; // (scope as written, name) of the functions it calls by name
};

struct Scan {
    QList<Function> functions;
    QStringList outside; // write methods outside any function read
};

// A method compared with is not one sent.
const QRegularExpression& writeMethod() {
    static const QRegularExpression pattern(
        QStringLiteral(R"((?<!== )(?<!!= )(?<!case )HTTPMethod::(post|patch|put|del)\b)"));
    return pattern;
}

// "b" of "a::b::" or "a::b".
QString lastPart(QString qualified) {
    if (qualified.endsWith(QStringLiteral("::")))
        qualified.chop(2);
    return qualified.section(QStringLiteral("::"), -1);
}

Scan scan() {
    static const QRegularExpression definition(
        QStringLiteral(R"(^(?=\S)(?!namespace|using|static_assert|#)[^\n;{}]*?((?:\w+::)*)(~?\w+)\()"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression opened(QStringLiteral(R"(^namespace ([\w:]+) \{)"),
                                           QRegularExpression::MultilineOption);
    static const QRegularExpression closed(QStringLiteral(R"(^\} // namespace ([\w:]+))"),
                                           QRegularExpression::MultilineOption);
    // A call by name, not a member's call on an object.
    static const QRegularExpression called(QStringLiteral(R"((?<![\w.])(?<!->)((?:\w+::)*)(\w+)\s*\()"));
    // A member's default value in a declaration is no write built.
    static const QRegularExpression memberDefault(QStringLiteral(R"(^\s*HTTPMethod \w+ = HTTPMethod::\w+;)"));
    Scan found;
    const QDir root(QStringLiteral(ORVANE_SOURCE_DIR));
    for (const QString& folder : programFolders) {
        QDirIterator files(root.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString path = root.relativeFilePath(file.fileName());
            const QString text = QString::fromUtf8(file.readAll());
            // The named namespaces opened and closed, in order: (where, name or empty for a close).
            QList<std::pair<qsizetype, QString>> namespaces;
            for (auto it = opened.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                namespaces.append({match.capturedStart(), match.captured(1)});
            }
            for (auto it = closed.globalMatch(text); it.hasNext();)
                namespaces.append({it.next().capturedStart(), QString()});
            std::sort(namespaces.begin(), namespaces.end());
            QList<std::pair<qsizetype, qsizetype>> read; // the bodies' spans
            // Functions are read in the implementation files; a header's write is outside any.
            if (path.endsWith(QStringLiteral(".cpp"))) {
                for (auto it = definition.globalMatch(text); it.hasNext();) {
                    const QRegularExpressionMatch match = it.next();
                    const qsizetype open = text.indexOf(QLatin1Char('{'), match.capturedEnd());
                    const qsizetype semicolon = text.indexOf(QLatin1Char(';'), match.capturedEnd());
                    if (open < 0 || (semicolon >= 0 && semicolon < open))
                        continue;
                    qsizetype close = text.indexOf(QStringLiteral("\n}"), open);
                    if (close < 0)
                        close = text.size();
                    QStringList within;
                    for (const auto& [at, name] : namespaces) {
                        if (at > match.capturedStart())
                            break;
                        if (!name.isEmpty())
                            within.append(name);
                        else if (!within.isEmpty())
                            within.removeLast();
                    }
                    Function function;
                    function.file = path;
                    function.name = match.captured(1) + match.captured(2);
                    function.shortName = match.captured(2);
                    function.scope = lastPart(match.captured(1).isEmpty() ? within.value(within.size() - 1)
                                                                          : match.captured(1));
                    function.returns =
                        text.mid(match.capturedStart(), match.capturedStart(2) - match.capturedStart());
                    function.header = text.mid(match.capturedStart(2), open - match.capturedStart(2));
                    function.body = text.mid(open, close - open);
                    read.append({open, close});
                    // One that names the read method translates methods and builds none.
                    if (!function.body.contains(QStringLiteral("HTTPMethod::get"))) {
                        for (auto method = writeMethod().globalMatch(function.body); method.hasNext();)
                            function.methods.insert(method.next().captured(1));
                    }
                    for (auto call = called.globalMatch(function.body); call.hasNext();) {
                        const QRegularExpressionMatch c = call.next();
                        function.calls.insert({lastPart(c.captured(1)), c.captured(2)});
                    }
                    found.functions.append(std::move(function));
                }
            }
            for (auto method = writeMethod().globalMatch(text); method.hasNext();) {
                const qsizetype at = method.next().capturedStart();
                const bool inside = std::any_of(read.cbegin(), read.cend(), [&](const auto& span) {
                    return at > span.first && at < span.second;
                });
                const qsizetype lineStart = text.lastIndexOf(QLatin1Char('\n'), at) + 1;
                const QString line = text.mid(lineStart, text.indexOf(QLatin1Char('\n'), at) - lineStart);
                if (!inside && !memberDefault.match(line).hasMatch())
                    found.outside.append(
                        QStringLiteral("%1: line %2").arg(path).arg(text.left(at).count('\n') + 1));
            }
        }
    }
    return found;
}

// Whether `caller` calls `callee`: by its scope's name, or unqualified within its own file.
bool callsFunction(const Function& caller, const Function& callee) {
    return std::any_of(
        caller.calls.cbegin(), caller.calls.cend(), [&](const std::pair<QString, QString>& call) {
            if (call.second != callee.shortName)
                return false;
            return call.first.isEmpty() ? caller.file == callee.file : call.first == callee.scope;
        });
}

bool takesCallersPlace(const Function& function) {
    return function.header.contains(QStringLiteral("source_location"));
}

bool sendsItself(const Function& function) {
    static const QRegularExpression send(
        QStringLiteral(R"(\b(?:send|sendDiscardingBody|sendAndDecode)\s*[<(])"));
    return function.body.contains(send);
}

struct Traced {
    QList<Function> functions;
    QList<QSet<int>> origins; // per function, the functions building the writes it sends or builds
    QList<bool> sends;        // whether it hands its request to the client as the call the client names
    QStringList outside;
};

// Which writes each function builds, itself or through helpers of its own. A write reaches its
// caller only as the endpoint a helper returns, or as the request a helper sends in its caller's
// name (one taking `std::source_location`); a call that sends passes nothing on, its callers
// calling it and building nothing themselves.
Traced traced() {
    Scan found = scan();
    Traced t{std::move(found.functions), {}, {}, std::move(found.outside)};
    const qsizetype n = t.functions.size();
    t.origins.resize(n);
    QList<int> forwarders;
    QHash<QString, QList<int>> callers; // by the name called
    for (int i = 0; i < n; ++i) {
        const Function& function = t.functions[i];
        if (!function.methods.isEmpty())
            t.origins[i].insert(i);
        if (takesCallersPlace(function) && sendsItself(function))
            forwarders.append(i);
        for (const auto& call : function.calls)
            callers[call.second].append(i);
    }
    t.sends.resize(n);
    for (int i = 0; i < n; ++i) {
        const Function& function = t.functions[i];
        t.sends[i] =
            !takesCallersPlace(function) &&
            (sendsItself(function) || std::any_of(forwarders.cbegin(), forwarders.cend(), [&](int f) {
                 return callsFunction(function, t.functions[f]);
             }));
    }
    for (bool grew = true; grew;) {
        grew = false;
        for (int helper = 0; helper < n; ++helper) {
            const Function& function = t.functions[helper];
            if (t.origins[helper].isEmpty() || t.sends[helper] ||
                !(function.returns.contains(QStringLiteral("Endpoint")) || takesCallersPlace(function)))
                continue;
            for (int caller : callers.value(function.shortName)) {
                if (caller == helper || !callsFunction(t.functions[caller], function))
                    continue;
                const qsizetype before = t.origins[caller].size();
                t.origins[caller].unite(t.origins[helper]);
                grew = grew || t.origins[caller].size() != before;
            }
        }
    }
    return t;
}

// The code does not change while the tests run: it is read once.
const Traced& code() {
    static const Traced read = traced();
    return read;
}

} // namespace

QMap<QString, WriteInCode> writesInCode() {
    const Traced& t = code();
    QMap<QString, WriteInCode> calls;
    for (int i = 0; i < t.functions.size(); ++i) {
        if (t.origins[i].isEmpty() || !t.sends[i])
            continue;
        WriteInCode& write = calls[t.functions[i].shortName];
        for (int origin : t.origins[i])
            write.methods.unite(t.functions[origin].methods);
        write.folder = t.functions[i].file.section(QLatin1Char('/'), 0, 0);
    }
    return calls;
}

QStringList writesNoCallSends() {
    const Traced& t = code();
    QSet<int> sent;
    for (int i = 0; i < t.functions.size(); ++i) {
        if (t.sends[i])
            sent.unite(t.origins[i]);
    }
    QStringList unsent = t.outside;
    for (int i = 0; i < t.functions.size(); ++i) {
        if (!t.functions[i].methods.isEmpty() && !sent.contains(i))
            unsent.append(t.functions[i].file + QStringLiteral(": ") + t.functions[i].name);
    }
    return unsent;
}

} // namespace orvane::test
