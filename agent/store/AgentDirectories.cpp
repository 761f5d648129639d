/*
 * Builds the path of an environment's agent folder by joining the per-user data folder, a fixed
 * subfolder and the environment key rewritten as one path component. It only computes paths and
 * touches no disk.
 */
#include "agent/store/AgentDirectories.h"

#include <QDir>
#include <QStandardPaths>
#include <QTextBoundaryFinder>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

QString AgentDirectories::agentRoot() {
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Never the shared temporary folder: the agent's history and subscriptions are private.
    if (data.isEmpty())
        data = QDir::home().filePath(u".local/share"_s);
    return QDir(data).filePath(u"orvane.app/Agent"_s);
}

QString AgentDirectories::environmentFolder(const QString& environmentKey) {
    return QDir(agentRoot()).filePath(folderName(environmentKey));
}

// Walks the key by grapheme and replaces what is not kept, so "api.test:8080/é" gives
// "api.test_8080_é". Separators never survive, which keeps the result a single component. At the
// end "" becomes "_", "." becomes "_" and ".." becomes "__".
QString AgentDirectories::folderName(const QString& environmentKey) {
    QString out;
    out.reserve(environmentKey.size());
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, environmentKey);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        const QStringView cluster = QStringView(environmentKey).mid(start, end - start);
        start = end;
        if (cluster.isEmpty())
            continue;
        // The first code point decides for the whole cluster, so a letter followed by combining
        // accents stays intact. A surrogate pair is joined first, or letters beyond the 16-bit
        // range would be judged by half a character.
        const char32_t first = QChar::isHighSurrogate(cluster.at(0).unicode()) && cluster.size() > 1
                                   ? QChar::surrogateToUcs4(cluster.at(0), cluster.at(1))
                                   : cluster.at(0).unicode();
        const bool kept = QChar::isLetterOrNumber(first) || first == U'.' || first == U'_' || first == U'-';
        if (kept)
            out += cluster;
        else
            out += u'_';
    }
    // "." and ".." would name the folder itself or its parent, and no name none at all.
    if (out.isEmpty() || out == u"."_s || out == u".."_s)
        out.fill(u'_', std::max<qsizetype>(1, out.size()));
    return out;
}

} // namespace orvane
