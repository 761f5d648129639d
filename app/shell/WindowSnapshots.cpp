/*
 * Saves a picture of each visible top-level window and, beside it, a text outline of its widget
 * tree. `exportWindowSnapshots` goes through the windows, gets the shared base name of both files
 * from `snapshotName` and fills the outline with `viewTreeLines`, which calls itself for the child
 * widgets.
 */
#include "app/shell/WindowSnapshots.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTableView>
#include <QWidget>

namespace orvane {

// An object name "main-2" gives "main", and one containing "Settings" gives "settings" whatever
// else it holds. Without an object name, the title "Sign In" gives "sign-in", and an untitled
// window is told apart by its native id.
QString snapshotName(const QWidget* window) {
    const QString id = window->objectName();
    QString name;
    if (id.contains(QStringLiteral("Settings")))
        name = QStringLiteral("settings");
    else if (id.contains(QLatin1Char('-')))
        name = id.left(id.indexOf(QLatin1Char('-')));
    else if (!id.isEmpty())
        name = id;
    else {
        const QString title = window->windowTitle();
        name = title.isEmpty() ? QStringLiteral("window-") + QString::number(window->winId())
                               : title.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
    }
    // The name comes from a window title, which may hold anything: keep it one safe file name.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    // An object name that starts with a dash leaves nothing before it, and the dot names pass the
    // pattern above although they mean folders.
    if (name.isEmpty() || name == u"." || name == u"..")
        name = QStringLiteral("window");
    return name;
}

void viewTreeLines(const QWidget* view, int depth, QStringList& lines) {
    const QString indent(depth * 2, QLatin1Char(' '));
    const QString type = QString::fromLatin1(view->metaObject()->className());
    const QSize size = view->size();
    const QString dimensions =
        QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height());
    if (const auto* table = qobject_cast<const QTableView*>(view)) {
        const int rows = table->model() ? table->model()->rowCount() : 0;
        lines.append(indent + type + QStringLiteral(" rows=") + QString::number(rows) + QLatin1Char(' ') +
                     dimensions);
    } else if (size.width() >= 100 && size.height() >= 100) {
        // This is the widget's own flag: a child that merely sits in a hidden parent can still
        // read false.
        lines.append(indent + type + QLatin1Char(' ') + dimensions + QStringLiteral(" hidden=") +
                     (view->isHidden() ? QStringLiteral("true") : QStringLiteral("false")));
    }
    // Children are visited even when their parent was too small for a line, so the indent can grow
    // by more than one step. Child windows are left out because they are top-level widgets with a
    // snapshot of their own.
    for (const QObject* child : view->children()) {
        if (const auto* widget = qobject_cast<const QWidget*>(child); widget && !widget->isWindow())
            viewTreeLines(widget, depth + 1, lines);
    }
}

void exportWindowSnapshots(const QString& folder, const QString& suffix) {
    QDir().mkpath(folder);
    const QDir dir(folder);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->isMinimized())
            continue;
        if (window->width() <= 0 || window->height() <= 0)
            continue;
        const QPixmap picture = window->grab();
        if (picture.isNull())
            continue;
        const QString base = snapshotName(window) + suffix;
        // Without its picture a window gets no outline either.
        if (!picture.save(dir.filePath(base + QStringLiteral(".png")), "PNG"))
            continue;
        QStringList lines;
        viewTreeLines(window, 0, lines);
        // QSaveFile replaces the target on commit, so a write that breaks off leaves an earlier
        // outline whole.
        QSaveFile outline(dir.filePath(base + QStringLiteral(".txt")));
        if (outline.open(QIODevice::WriteOnly)) {
            outline.write(lines.join(QLatin1Char('\n')).toUtf8());
            outline.commit();
        }
    }
}

} // namespace orvane
