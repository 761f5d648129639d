#pragma once

#include <QObject>
#include <QString>

namespace orvane {

// The back ends that bring large system libraries with them (the calendar service, the speech
// recogniser, audio capture, PDF rendering) live in modules of their own, loaded the first time
// their feature is used, so that starting the application does not map those libraries. A
// module is code: it is only ever loaded from the application's own folder of modules, found
// from where the running program is, never from the working directory or the environment.
namespace BackendModule {

// The application's folder of modules.
QString folder();
// Where module `name` ("calendar", "speech", "media", "pdf") is.
QString path(const QString& name);
// The object of module `name`, loaded on first use and kept until the process ends; none when
// the module cannot be loaded, with `error` set to why, in words that fit into a sentence ("the
// module /…/pdf.so is missing from this installation").
// Any thread may ask.
QObject* instance(const QString& name, QString* error);
// Why module `name` cannot be used, as far as is known without loading it: the error of the
// first attempt once one was made, else whether its file is missing; empty when nothing speaks
// against it. For views that must say so where the feature is used without mapping the module's
// libraries on the thread that draws them. Any thread may ask.
QString problem(const QString& name);

// The module's object as `Interface` (declared with Q_DECLARE_INTERFACE).
template <class Interface>
Interface* load(const QString& name, QString* error) {
    QObject* object = instance(name, error);
    if (!object)
        return nullptr;
    auto* loaded = qobject_cast<Interface*>(object);
    if (!loaded && error)
        *error =
            QStringLiteral("the module %1 is not the one this version of Orvane expects").arg(path(name));
    return loaded;
}

} // namespace BackendModule

} // namespace orvane
