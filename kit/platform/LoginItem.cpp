/*
 * Manages the application's autostart entry as a file whose presence is the registration.
 * Registering writes the whole entry anew, unregistering deletes it, and the status is read back
 * from disk each time, so changes made by other programs are seen. The same desktop file name
 * decides the path and the icon.
 */
#include "kit/platform/LoginItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace orvane {

XdgAutostartEntry::XdgAutostartEntry(QString desktopFileName, QString name, QString executable)
    : m_desktopFileName(std::move(desktopFileName))
    , m_name(std::move(name))
    , m_executable(std::move(executable)) {}

XdgAutostartEntry XdgAutostartEntry::forApplication() {
    QString desktopFileName = QGuiApplication::desktopFileName();
    if (desktopFileName.isEmpty())
        desktopFileName = QCoreApplication::applicationName().toLower();
    return XdgAutostartEntry(desktopFileName, QCoreApplication::applicationName(),
                             QCoreApplication::applicationFilePath());
}

QString XdgAutostartEntry::filePath() const {
    // $XDG_CONFIG_HOME, or ~/.config when it is not set.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + u"/autostart/"_s + m_desktopFileName + u".desktop"_s;
}

QString XdgAutostartEntry::quotedExecArgument(const QString& executable) {
    // Quoted, with the characters that quoting reserves escaped; then the escapes of a string
    // value (backslashes doubled, a line break written out); and a literal percent doubled so that
    // it is no field code.
    QString quoted;
    // A dollar sign passes through two layers: a$b becomes a\$b here, and the doubling below makes
    // it a\\$b. A single backslash ends as four.
    for (const QChar c : executable) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // Must come before the line breaks are replaced, or the backslashes those replacements add
    // would be doubled too.
    quoted.replace(u'\\', u"\\\\"_s);
    quoted.replace(u'\n', u"\\n"_s);
    quoted.replace(u'\r', u"\\r"_s);
    quoted.replace(u'%', u"%%"_s);
    return u'"' + quoted + u'"';
}

QByteArray XdgAutostartEntry::contents() const {
    QString name = m_name;
    // Only the string escapes apply to the name; it is no command, so it gets neither quotes nor
    // doubled percents.
    name.replace(u'\\', u"\\\\"_s);
    name.replace(u'\n', u"\\n"_s);
    name.replace(u'\r', u"\\r"_s);
    const QString text = u"[Desktop Entry]\n"_s + u"Type=Application\n"_s + u"Name="_s + name + u'\n' +
                         u"Exec="_s + quotedExecArgument(m_executable) + u'\n' + u"Icon="_s +
                         m_desktopFileName + u'\n' + u"Terminal=false\n"_s +
                         u"X-GNOME-Autostart-enabled=true\n"_s;
    return text.toUtf8();
}

LoginItem::Status XdgAutostartEntry::status() const {
    QFile file(filePath());
    // A file that is missing and one that cannot be read give the same answer.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return Status::notRegistered;
    // An entry marked hidden counts as removed.
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        // Each group header switches the flag, so a Hidden key in another group, such as a desktop
        // action's, does not count.
        if (line.startsWith('['))
            inMainGroup = line == "[Desktop Entry]";
        else if (const qsizetype equals = line.indexOf('='); inMainGroup && equals > 0 &&
                                                             line.left(equals).trimmed() == "Hidden" &&
                                                             line.mid(equals + 1).trimmed() == "true")
            return Status::notRegistered;
    }
    return Status::enabled;
}

void XdgAutostartEntry::registerItem() {
    const QString path = filePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw LoginItemError(u"The folder %1 could not be created."_s.arg(QFileInfo(path).absolutePath()));
    // The entry is written to a temporary file that replaces the old one on commit, so a failure
    // leaves the earlier entry as it was. A hidden entry is replaced too, which enables it again.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw LoginItemError(file.errorString());
    // The result needs no check here: a failed write makes the commit fail.
    file.write(contents());
    if (!file.commit())
        throw LoginItemError(file.errorString());
}

void XdgAutostartEntry::unregisterItem() {
    // Removing an entry that is not there counts as success.
    QFile file(filePath());
    if (!file.exists())
        return;
    if (!file.remove())
        throw LoginItemError(file.errorString());
}

} // namespace orvane
