/*
 * Finds plugin files in a folder set relative to the running program, loads them on demand and
 * remembers each outcome by name in one table behind one mutex. instance() fills that table;
 * problem() reads it and otherwise looks only at the disk, so asking it never loads anything. A
 * failure is remembered like a success, so a module that failed once is not tried again in the
 * same process.
 */
#include "platform/BackendModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QPluginLoader>

#include <mutex>

#ifndef ORVANE_BACKEND_FOLDER
#error "ORVANE_BACKEND_FOLDER: the folder of modules, relative to the folder of the program"
#endif

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(modulesLog, "orvane.app.modules")

QString programFolder() {
    // applicationDirPath() needs an application object, and a module may be asked for before one
    // exists.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // The kernel's own link to the running program, as the application object reads it.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
}

struct Loaded {
    QPluginLoader* loader = nullptr; // never unloaded: what the module made may outlive any user
    QObject* object = nullptr;
    QString error;
};

std::mutex& loadedMutex() {
    static std::mutex mutex;
    return mutex;
}

// Never destroyed, so the loaders stay reachable until the process ends. Under loadedMutex().
QHash<QString, Loaded>& loadedModules() {
    static auto* const loaded = new QHash<QString, Loaded>;
    return *loaded;
}

QString missingText(const QString& file) {
    return QStringLiteral("the module %1 is missing from this installation").arg(file);
}

} // namespace

QString BackendModule::folder() {
    // cleanPath resolves the ".." parts as text: a program in /opt/x/bin with the folder
    // "../lib/m" gives /opt/x/lib/m.
    return QDir::cleanPath(QDir(programFolder()).filePath(QStringLiteral(ORVANE_BACKEND_FOLDER)));
}

QString BackendModule::path(const QString& name) {
    return QDir(folder()).filePath(name + QStringLiteral(".so"));
}

QString BackendModule::problem(const QString& name) {
    {
        const std::lock_guard lock(loadedMutex());
        const auto found = loadedModules().constFind(name);
        if (found != loadedModules().constEnd())
            return found->object ? QString() : found->error;
    }
    const QString file = path(name);
    return QFileInfo(file).isFile() ? QString() : missingText(file);
}

QObject* BackendModule::instance(const QString& name, QString* error) {
    // Held through the whole load, so two threads asking for the same name share one loader and
    // one object: the second finds the entry that the first inserted.
    const std::lock_guard lock(loadedMutex());
    QHash<QString, Loaded>* const loaded = &loadedModules();
    auto found = loaded->find(name);
    if (found == loaded->end()) {
        Loaded result;
        const QString file = path(name);
        if (!QFileInfo(file).isFile()) {
            result.error = missingText(file);
        } else {
            result.loader = new QPluginLoader(file);
            result.object = result.loader->instance();
            if (!result.object)
                result.error = QStringLiteral("the module %1 could not be loaded (%2)")
                                   .arg(file, result.loader->errorString());
            // Made on whichever thread asked first; it belongs to the main thread like the rest.
            else if (QCoreApplication::instance() &&
                     result.object->thread() != QCoreApplication::instance()->thread())
                result.object->moveToThread(QCoreApplication::instance()->thread());
        }
        if (!result.object)
            qCWarning(modulesLog).noquote() << result.error;
        // Stored whether or not the load worked, which also keeps the warning above to one per
        // name.
        found = loaded->insert(name, result);
    }
    if (!found->object && error)
        *error = found->error;
    return found->object;
}

} // namespace orvane
