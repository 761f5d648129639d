// Who builds and who sends each declared write, read from the sources themselves: a write is
// built by one call of the client, and sent from one store unless its declaration names the
// stores that share it. A new call that reuses another write's kind, or a store that starts
// sending a kind another store sends, fails here until its declaration says so.

#include "api/core/WriteEndpoints.h"

#include <gtest/gtest.h>
#include <iostream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// The checkout this test was built from: its own file is tests/kit/writes/ under it.
QString sourceRoot() {
    QDir dir = QFileInfo(QString::fromUtf8(__FILE__)).absoluteDir();
    for (int up = 0; up < 3; ++up)
        dir.cdUp();
    return dir.absolutePath();
}

struct SourceFile {
    QString path; // under the checkout
    QStringList lines;
};

QList<SourceFile> sourcesUnder(const QStringList& folders) {
    QList<SourceFile> found;
    const QString root = sourceRoot();
    for (const QString& folder : folders) {
        QDirIterator it(root + u'/' + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            found.append({QDir(root).relativeFilePath(file.fileName()),
                          QString::fromUtf8(file.readAll()).split(u'\n')});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return found;
}

// The function a line belongs to: the nearest definition above it that starts its line.
QString enclosingFunction(const QStringList& lines, qsizetype at) {
    static const QRegularExpression named(QStringLiteral("([A-Za-z_]\\w*)\\s*\\("));
    for (qsizetype line = at; line >= 0; --line) {
        const QString& text = lines.at(line);
        if (text.isEmpty() || text.front().isSpace() || text.startsWith(u'}') || text.startsWith(u'/') ||
            text.startsWith(u'#'))
            continue;
        if (const QRegularExpressionMatch match = named.match(text); match.hasMatch())
            return match.captured(1);
    }
    return {};
}

QString storeOf(const QString& path) {
    return QFileInfo(path).completeBaseName();
}

} // namespace

TEST(WriteSenders, EachWriteIsBuiltByOneCallAndSentFromOneStoreUnlessItsDeclarationSharesIt) {
    ASSERT_TRUE(QFileInfo::exists(sourceRoot() + QStringLiteral("/api/core/WriteEndpoints.cpp")))
        << sourceRoot().toStdString();
    QHash<QString, const WriteEndpoint*> byName;
    for (const WriteEndpoint& write : writeEndpoints())
        byName.insert(write.name.toString(), &write);

    // Built: every kind named in the client's code, by the function it is named in.
    static const QRegularExpression kindNamed(QStringLiteral("\\bWriteKind::(\\w+)"));
    QMap<QString, QSet<QString>> builders; // kind -> "file: function"
    for (const SourceFile& file : sourcesUnder({QStringLiteral("api"), QStringLiteral("agent")})) {
        if (file.path.endsWith(QStringLiteral("WriteEndpoints.cpp")) ||
            file.path.endsWith(QStringLiteral("WriteKind.h")))
            continue;
        for (qsizetype line = 0; line < file.lines.size(); ++line) {
            for (auto it = kindNamed.globalMatch(file.lines.at(line)); it.hasNext();) {
                const QString kind = it.next().captured(1);
                builders[kind].insert(file.path + QStringLiteral(": ") + enclosingFunction(file.lines, line));
            }
        }
    }

    // Sent: every call of a declared write by a file that hands writes to the road.
    QString calls;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        calls += (calls.isEmpty() ? QString() : QStringLiteral("|")) + it.key();
    const QRegularExpression called(QStringLiteral("(?:\\.|->)(%1)\\(").arg(calls));
    static const QRegularExpression handsToTheRoad(QStringLiteral("\\bRecord(Write<|Removal\\b)"));
    QMap<QString, QSet<QString>> senders; // kind -> stores
    int sites = 0;
    for (const SourceFile& file : sourcesUnder(
             {QStringLiteral("kit"), QStringLiteral("ai"), QStringLiteral("agent"), QStringLiteral("app")})) {
        const QString whole = file.lines.join(u'\n');
        if (file.path.startsWith(QStringLiteral("kit/writes/")) || !handsToTheRoad.match(whole).hasMatch())
            continue;
        for (auto it = called.globalMatch(whole); it.hasNext();) {
            senders[it.next().captured(1)].insert(storeOf(file.path));
            ++sites;
        }
    }

    int sent = 0;
    for (const WriteEndpoint& write : writeEndpoints()) {
        const QString name = write.name.toString();
        SCOPED_TRACE(name.toStdString());
        const QSet<QString> built = builders.value(name);
        EXPECT_EQ(built.size(), 1) << "built by: " << QStringList(built.values()).join(", ").toStdString();
        const QSet<QString> stores = senders.value(name);
        sent += stores.isEmpty() ? 0 : 1;
        QSet<QString> shared;
        for (const QStringView store : write.sharedBy)
            shared.insert(store.toString());
        if (stores.size() > 1) {
            QStringList undeclared;
            for (const QString& store : stores) {
                if (!shared.contains(store))
                    undeclared.append(store);
            }
            undeclared.sort();
            EXPECT_EQ(undeclared, QStringList()) << "sent from more than one store, not declared shared";
        }
        // A store named as sharing a write sends it.
        for (const QString& store : shared)
            EXPECT_TRUE(stores.contains(store)) << store.toStdString() << " shares it but sends it no more";
    }
    for (auto it = builders.cbegin(); it != builders.cend(); ++it)
        EXPECT_TRUE(byName.contains(it.key())) << it.key().toStdString() << " is no declared write";
    std::cout << "[          ] kinds declared: " << writeEndpoints().size() << "; sent from stores: " << sent
              << "; call sites in stores: " << sites << "\n";
    EXPECT_GT(sites, 0);
}

} // namespace orvane::ORVANE_TEST_FILE
