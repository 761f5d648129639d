/*
 * Runs the XDG autostart entry against throwaway config homes, reached by changing XDG_CONFIG_HOME
 * for the length of a test. The tests follow the entry's file from registration to removal, read
 * states from files written by hand, provoke a refusal, and check the quoting of the executable's
 * path. The temporary folder is declared before the variable's guard, so the variable is restored
 * before the folder goes.
 */
#include "kit/platform/LoginItem.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// Points $XDG_CONFIG_HOME somewhere else while it lives.
class ConfigHome {
public:
    // Whether the variable was set is kept apart from its value, because qgetenv returns an empty
    // array both for an unset variable and for an empty one.
    explicit ConfigHome(const QString& path)
        : m_had(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
        , m_old(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path));
    }
    ~ConfigHome() {
        if (m_had)
            qputenv("XDG_CONFIG_HOME", m_old);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

private:
    bool m_had;
    QByteArray m_old;
};

// A file that cannot be opened reads as empty, so absence needs a check of its own.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(XdgAutostartEntry, IsWrittenAndRemovedUnderTheConfigHome) {
    QTemporaryDir home;
    ConfigHome config(home.path());
    XdgAutostartEntry entry("orvane", "Orvane", "/opt/Orvane Apps/orvane");
    const QString path = home.path() + "/autostart/orvane.desktop";
    EXPECT_EQ(entry.filePath(), path);
    EXPECT_EQ(entry.status(), LoginItem::Status::notRegistered);

    entry.registerItem(); // the autostart folder does not exist yet
    EXPECT_EQ(entry.status(), LoginItem::Status::enabled);
    EXPECT_EQ(readAll(path), "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Orvane\n"
                             "Exec=\"/opt/Orvane Apps/orvane\"\n"
                             "Icon=orvane\n"
                             "Terminal=false\n"
                             "X-GNOME-Autostart-enabled=true\n");
    entry.registerItem(); // again: the same entry, replaced whole
    EXPECT_EQ(readAll(path), entry.contents());
    // Hidden files are listed too, so a temporary file left over from the replacement would show
    // up here.
    EXPECT_EQ(QDir(home.path() + "/autostart").entryList(QDir::Files | QDir::Hidden),
              QStringList{"orvane.desktop"});

    entry.unregisterItem();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(entry.status(), LoginItem::Status::notRegistered);
    EXPECT_NO_THROW(entry.unregisterItem()); // nothing left to remove
}

TEST(XdgAutostartEntry, AnEntryMarkedHiddenCountsAsNotRegistered) {
    QTemporaryDir home;
    ConfigHome config(home.path());
    XdgAutostartEntry entry("orvane", "Orvane", "/usr/bin/orvane");
    // This test writes the file itself instead of calling registerItem, so the folder has to be
    // made first.
    QDir().mkpath(home.path() + "/autostart");
    // The first case also has spaces around the equals sign, which must not keep the key from
    // being recognised.
    for (const auto& [text, status] : std::vector<std::pair<QByteArray, LoginItem::Status>>{
             {"[Desktop Entry]\nExec=orvane\nHidden = true\n", LoginItem::Status::notRegistered},
             {"[Desktop Entry]\nExec=orvane\nHidden=false\n", LoginItem::Status::enabled},
             // Only the main group's key counts.
             {"[Desktop Entry]\nExec=orvane\n[Desktop Action x]\nHidden=true\n", LoginItem::Status::enabled},
         }) {
        QFile file(entry.filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        // Closing flushes the text to the file before status reads it; the next case truncates it.
        file.close();
        EXPECT_EQ(entry.status(), status) << text.toStdString();
    }
}

TEST(XdgAutostartEntry, AFolderThatCannotBeMadeIsRefusedWithTheReason) {
    QTemporaryDir home;
    // The config home is a file: no autostart folder can be made inside it.
    const QString blocked = home.filePath("config");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ConfigHome config(blocked);
    XdgAutostartEntry entry("orvane", "Orvane", "/usr/bin/orvane");
    try {
        entry.registerItem();
        FAIL() << "expected a refusal";
    } catch (const LoginItemError& error) {
        // The wording may depend on the system, so only its presence is checked.
        EXPECT_FALSE(error.message().isEmpty());
    }
    EXPECT_EQ(entry.status(), LoginItem::Status::notRegistered);
}

// The executable stays one argument whatever its path holds.
TEST(XdgAutostartEntry, ExecQuotesAndEscapesThePath) {
    struct Case {
        QString path;
        QString exec;
    };
    // Two layers of escaping add up. Inside the quotes, a double quote, backtick, dollar sign or
    // backslash gets a backslash in front; then the desktop file's own string rules double every
    // backslash. So a quote ends up behind two backslashes, and a single backslash becomes two,
    // then four. A percent sign is doubled instead, since it would otherwise start a field code.
    for (const Case& c : std::vector<Case>{
             {"/usr/bin/orvane", R"("/usr/bin/orvane")"},
             {"/opt/my apps/orvane", R"("/opt/my apps/orvane")"},
             {R"(/opt/a"b/orvane)", R"("/opt/a\\"b/orvane")"},
             {"/opt/$HOME/`x`", R"("/opt/\\$HOME/\\`x\\`")"},
             {R"(/opt/back\slash)", R"("/opt/back\\\\slash")"},
             {"/opt/100%/orvane", R"("/opt/100%%/orvane")"},
         })
        EXPECT_EQ(XdgAutostartEntry::quotedExecArgument(c.path), c.exec) << c.path.toStdString();
}

} // namespace orvane::ORVANE_TEST_FILE
