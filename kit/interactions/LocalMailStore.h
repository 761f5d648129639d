#pragma once

// The person's own mail on this computer: the Maildir and mbox folders that the common
// desktop mail clients keep at their usual places. Answers the mail reader's queries from the
// inbox and sent folders, reading message headers only and streaming mbox files, so a large
// file is never held in memory.

#include "kit/interactions/MailReader.h"

#include <functional>
#include <mutex>
#include <QHash>
#include <QStringList>

namespace orvane {

class LocalMailStore : public MailStoreRunning {
public:
    // Where mail is looked for, and the environment that names the user and their address.
    struct Places {
        QString home;
        QString spoolUser; // the user whose system mailbox is read ("" for none)
        QString spoolRoot = QStringLiteral("/var/mail");
        QString configHome; // "" for home + "/.config"
        QString dataHome;   // "" for home + "/.local/share"
        QString email;      // the EMAIL variable, an address of the person's
        static Places current();
    };

    struct Folder {
        QString path;
        bool mbox = false;
        MailScripts::Box box = MailScripts::Box::inbox;
        QString accountId;
    };
    struct Discovery {
        QList<Folder> inboxes;
        QList<Folder> sent;
        QStringList accountIds;
        QStringList addresses;
        QStringList looked; // the places looked at, as the person would write them
    };

    LocalMailStore(Places places, QTimeZone zone);

    // Finds the folders; pure apart from reading the file system.
    static Discovery discover(const Places& places);

    QString run(const MailQuery& query) override;

private:
    struct Entry {
        qint64 when = 0;  // milliseconds since 1970 of the date the folder is read by
        qint64 where = 0; // mbox: offset of the message; Maildir: index into the names
    };
    struct Index {
        qint64 size = -1;
        qint64 modified = 0;
        QList<Entry> entries;
        QStringList names; // Maildir files, relative to the folder
    };

    const Index& indexOf(const Folder& folder);
    QString messages(const Folder& folder, const MailScripts::Interval& interval);

    Places m_places;
    QTimeZone m_zone;
    Discovery m_found;
    QHash<QString, Index> m_indexes;
    std::mutex m_mutex; // one query at a time, whichever thread asks
};

// The date of a Date header ("Tue, 1 Jan 2026 10:00:00 +0100" and its common variants), in UTC.
std::optional<QDateTime> parseMailDate(const QByteArray& raw);

// Whether this process runs in a Flatpak or Snap sandbox, which keeps it from the mail folders.
bool runsInSandbox(const std::function<QString(const char*)>& environment = {},
                   const QString& flatpakInfo = QStringLiteral("/.flatpak-info"));

} // namespace orvane
