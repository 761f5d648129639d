/*
 * Gives a store test a temporary folder that is deleted with it, and a way to read back Qt log
 * lines. The `Agent/production` folder under the temporary root is not made until `write` makes
 * it, so a store can also be opened on a path that does not exist yet. The log capture keeps its
 * category and lines in statics, because Qt's message handler is a plain function pointer; two
 * captures must therefore not overlap.
 */
#pragma once

#include "agent/store/AgentStoreFiles.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace orvane::test {

// A folder of agent files for one test.
struct AgentFolder {
    AgentFolder() = default;
    // In a folder made from `templatePath` (see QTemporaryDir).
    explicit AgentFolder(const QString& templatePath)
        : root(templatePath) {}

    QTemporaryDir root;
    // Built from `root`, so it has to stay declared after it.
    QString path = root.filePath(QStringLiteral("Agent/production"));

    QString file(const QString& name) const { return QDir(path).filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const {
        QDir().mkpath(path);
        QFile out(file(name));
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
    }
    QByteArray read(const QString& name) const {
        QFile in(file(name));
        // A missing file and an empty one both read as empty; `exists` tells them apart.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    bool exists(const QString& name) const { return QFile::exists(file(name)); }
    // The files "<name>.unreadable-…" kept beside it.
    QStringList setAside(const QString& name) const {
        return QDir(path).entryList({name + QStringLiteral(".unreadable-*")}, QDir::Files, QDir::Name);
    }
};

// Collects what is logged in one category while it lives.
class LogCapture {
public:
    explicit LogCapture(const char* category) {
        s_category = category;
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    const QStringList& lines() const { return s_lines; }

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message) {
        // Lines of other categories are dropped while capturing, not passed to the previous
        // handler.
        if (context.category && qstrcmp(context.category, s_category) == 0)
            s_lines.append(message);
    }
    static inline const char* s_category = nullptr;
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

} // namespace orvane::test
