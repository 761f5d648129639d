#include "kit/interactions/LocalMailStore.h"

#include "kit/interactions/MailSourceError.h"

#include <cstring>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

using MailScripts::Box;

// ---- Header text ----------------------------------------------------------------------

QString textOf(const QByteArray& raw) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(raw);
    if (utf8.hasError())
        return QString::fromLatin1(raw);
    return text;
}

QString decodeCharset(const QByteArray& bytes, QString charset) {
    charset = charset.section(u'*', 0, 0).toLower();
    if (charset == u"utf-8"_s || charset == u"utf8"_s)
        return QString::fromUtf8(bytes);
    if (charset == u"us-ascii"_s || charset == u"iso-8859-1"_s || charset == u"latin1"_s ||
        charset == u"windows-1252"_s || charset == u"cp1252"_s)
        return QString::fromLatin1(bytes);
    QStringDecoder decoder(charset.toLatin1().constData());
    if (decoder.isValid())
        return decoder(bytes);
    return QString::fromLatin1(bytes);
}

// Encoded words ("=?charset?B|Q?text?=") decoded; blanks between two of them dropped.
QString decodeWords(const QString& text) {
    static const QRegularExpression word(uR"(=\?([^?\s]+)\?([BbQq])\?([^?\s]*)\?=)"_s);
    QString out;
    qsizetype last = 0;
    bool previousWasWord = false;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        const QString gap = text.mid(last, match.capturedStart() - last);
        if (!(previousWasWord && gap.trimmed().isEmpty()))
            out += gap;
        const QByteArray payload = match.captured(3).toLatin1();
        QByteArray bytes;
        if (match.captured(2).compare(u"b"_s, Qt::CaseInsensitive) == 0) {
            bytes = QByteArray::fromBase64(payload);
        } else {
            QByteArray spaced = payload;
            spaced.replace('_', ' ');
            bytes = QByteArray::fromPercentEncoding(spaced, '=');
        }
        out += decodeCharset(bytes, match.captured(1));
        last = match.capturedEnd();
        previousWasWord = true;
    }
    out += text.mid(last);
    return out;
}

// Characters that would break the record format, or a line, become spaces.
QString field(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u' ';
    }
    return out.trimmed();
}

QString withoutComments(const QString& text) {
    QString out;
    int depth = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"' && depth == 0)
            quoted = !quoted;
        if (!quoted && c == u'(') {
            ++depth;
            continue;
        }
        if (!quoted && c == u')' && depth > 0) {
            --depth;
            continue;
        }
        if (depth == 0)
            out += c;
    }
    return out;
}

// The mailboxes of an address header, split at commas outside quotes, brackets and comments.
QList<MailRecipient> addressList(const QByteArray& raw) {
    QList<MailRecipient> result;
    const QString text = textOf(raw);
    QStringList pieces;
    QString current;
    bool quoted = false;
    int angle = 0;
    int comment = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && quoted && i + 1 < text.size()) {
            current += c;
            current += text[++i];
            continue;
        }
        if (c == u'"' && comment == 0)
            quoted = !quoted;
        else if (!quoted && c == u'(')
            ++comment;
        else if (!quoted && c == u')' && comment > 0)
            --comment;
        else if (!quoted && comment == 0 && c == u'<')
            ++angle;
        else if (!quoted && comment == 0 && c == u'>' && angle > 0)
            --angle;
        if ((c == u',' || c == u';') && !quoted && angle == 0 && comment == 0) {
            pieces.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    pieces.append(current);
    for (QString piece : pieces) {
        piece = withoutComments(piece).trimmed();
        // A group's name ("Team: a@x, b@x;") comes before a colon outside quotes and brackets.
        const qsizetype colon = piece.indexOf(u':');
        if (colon >= 0 && !piece.left(colon).contains(u'"') && !piece.left(colon).contains(u'<') &&
            !piece.left(colon).contains(u'@'))
            piece = piece.mid(colon + 1).trimmed();
        if (piece.isEmpty())
            continue;
        const qsizetype open = piece.lastIndexOf(u'<');
        const qsizetype close = open < 0 ? -1 : piece.indexOf(u'>', open + 1);
        if (open >= 0 && close >= 0) {
            QString name = decodeWords(piece.left(open)).trimmed();
            if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
                name = name.mid(1, name.size() - 2).replace(u"\\\""_s, u"\""_s);
            const QString address = piece.mid(open + 1, close - open - 1).trimmed();
            result.append(
                {name.isEmpty() ? std::nullopt : std::optional<QString>(field(name)), field(address)});
        } else {
            result.append({std::nullopt, field(piece)});
        }
    }
    return result;
}

const QHash<QString, int>& monthNumbers() {
    static const QHash<QString, int> months{{u"jan"_s, 1}, {u"feb"_s, 2},  {u"mar"_s, 3},  {u"apr"_s, 4},
                                            {u"may"_s, 5}, {u"jun"_s, 6},  {u"jul"_s, 7},  {u"aug"_s, 8},
                                            {u"sep"_s, 9}, {u"oct"_s, 10}, {u"nov"_s, 11}, {u"dec"_s, 12}};
    return months;
}

} // namespace

// "Tue, 1 Jan 2026 10:00:00 +0100 (CET)" and its common variants.
std::optional<QDateTime> parseMailDate(const QByteArray& raw) {
    QStringList parts =
        withoutComments(QString::fromLatin1(raw)).simplified().split(u' ', Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts[0].endsWith(u','))
        parts.removeFirst();
    else if (!parts.isEmpty() && parts[0].size() == 3 && !parts[0][0].isDigit() && parts.size() > 4)
        parts.removeFirst(); // a day name without its comma
    if (parts.size() < 4)
        return std::nullopt;
    bool ok = false;
    const int day = parts[0].toInt(&ok);
    if (!ok)
        return std::nullopt;
    const int month = monthNumbers().value(parts[1].left(3).toLower(), 0);
    int year = parts[2].toInt(&ok);
    if (!ok || month == 0)
        return std::nullopt;
    if (year < 50)
        year += 2000;
    else if (year < 1000)
        year += 1900;
    QTime time = QTime::fromString(parts[3], u"H:mm:ss"_s);
    if (!time.isValid())
        time = QTime::fromString(parts[3], u"H:mm"_s);
    const QDate date(year, month, day);
    if (!time.isValid() || !date.isValid())
        return std::nullopt;
    int offsetSeconds = 0;
    if (parts.size() > 4) {
        const QString zone = parts[4].toUpper();
        static const QHash<QString, int> named{
            {u"UT"_s, 0},   {u"UTC"_s, 0},  {u"GMT"_s, 0},  {u"Z"_s, 0},    {u"EST"_s, -5}, {u"EDT"_s, -4},
            {u"CST"_s, -6}, {u"CDT"_s, -5}, {u"MST"_s, -7}, {u"MDT"_s, -6}, {u"PST"_s, -8}, {u"PDT"_s, -7}};
        if (named.contains(zone)) {
            offsetSeconds = named.value(zone) * 3600;
        } else if (zone.size() == 5 && (zone[0] == u'+' || zone[0] == u'-')) {
            const int hours = zone.mid(1, 2).toInt();
            const int minutes = zone.mid(3, 2).toInt();
            offsetSeconds = (hours * 3600 + minutes * 60) * (zone[0] == u'-' ? -1 : 1);
        }
    }
    return QDateTime(date, time, QTimeZone(offsetSeconds)).toUTC();
}

namespace {

// The date of an mbox separator line, "From sender Tue Jan  1 10:00:00 2026", read in `zone`.
std::optional<QDateTime> separatorDate(const QByteArray& line, const QTimeZone& zone) {
    const QStringList parts = QString::fromLatin1(line).simplified().split(u' ', Qt::SkipEmptyParts);
    if (parts.size() < 7)
        return std::nullopt;
    const int month = monthNumbers().value(parts[3].toLower(), 0);
    bool dayOk = false;
    bool yearOk = false;
    const int day = parts[4].toInt(&dayOk);
    const int year = parts[6].toInt(&yearOk);
    const QTime time = QTime::fromString(parts[5], u"H:mm:ss"_s);
    if (month == 0 || !dayOk || !yearOk || !time.isValid() || !QDate(year, month, day).isValid())
        return std::nullopt;
    return QDateTime(QDate(year, month, day), time, zone);
}

struct Headers {
    QByteArray from, to, cc, date, messageId, precedence, autoSubmitted, spamFlag, mozillaStatus;
    bool listUnsubscribe = false, hasPrecedence = false, hasAutoSubmitted = false;
};

// The header section, up to the blank line; only the fields the record needs are kept, and
// at most 256 KiB are read, so a message without a blank line cannot pull in its body.
Headers readHeaders(QIODevice& in) {
    Headers headers;
    QByteArray* last = nullptr;
    qint64 budget = 256 * 1024;
    while (budget > 0) {
        QByteArray line = in.readLine(8192);
        if (line.isEmpty())
            break;
        budget -= line.size();
        while (!line.isEmpty() && (line.endsWith('\n') || line.endsWith('\r')))
            line.chop(1);
        if (line.isEmpty())
            break;
        if (line[0] == ' ' || line[0] == '\t') {
            if (last)
                *last += ' ' + line.trimmed();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        last = nullptr;
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        const auto keep = [&](QByteArray& slot) {
            if (slot.isEmpty()) {
                slot = value;
                last = &slot;
            }
        };
        if (name == "from")
            keep(headers.from);
        else if (name == "to")
            keep(headers.to);
        else if (name == "cc")
            keep(headers.cc);
        else if (name == "date")
            keep(headers.date);
        else if (name == "message-id")
            keep(headers.messageId);
        else if (name == "list-unsubscribe")
            headers.listUnsubscribe = true;
        else if (name == "precedence") {
            headers.hasPrecedence = true;
            keep(headers.precedence);
        } else if (name == "auto-submitted") {
            headers.hasAutoSubmitted = true;
            keep(headers.autoSubmitted);
        } else if (name == "x-spam-flag")
            keep(headers.spamFlag);
        else if (name == "x-mozilla-status")
            keep(headers.mozillaStatus);
    }
    return headers;
}

bool isMaildir(const QString& path) {
    return QFileInfo(path + u"/cur"_s).isDir() && QFileInfo(path + u"/new"_s).isDir();
}

std::optional<Box> boxOf(QString name) {
    name = name.trimmed().toLower();
    if (name == u"inbox"_s)
        return Box::inbox;
    static const QSet<QString> sent{u"sent"_s,      u"sent items"_s, u"sent mail"_s, u"sent messages"_s,
                                    u"sent-mail"_s, u"sentmail"_s,   u"sent-items"_s};
    if (sent.contains(name))
        return Box::sent;
    return std::nullopt;
}

bool looksLikeMbox(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(5);
    return head.isEmpty() || head == "From ";
}

QString accountIdOf(const QString& path) {
    return QString::fromLatin1(
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}

class Finder {
public:
    explicit Finder(LocalMailStore::Discovery& found)
        : m_found(found) {}

    void add(const QString& path, bool mbox, Box box, const QString& accountId) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (canonical.isEmpty() || m_seen.contains(canonical))
            return;
        m_seen.insert(canonical);
        (box == Box::inbox ? m_found.inboxes : m_found.sent).append({canonical, mbox, box, accountId});
        if (!m_found.accountIds.contains(accountId))
            m_found.accountIds.append(accountId);
    }

    // A folder of mail: a Maildir (with Maildir++ subfolders), or a tree of Maildir folders and
    // mbox files, as Thunderbird, KMail, Evolution and the console clients keep them.
    void walk(const QString& root, const QString& accountId, int depth = 0) {
        if (depth == 0 && isMaildir(root)) {
            add(root, false, boxOf(QFileInfo(root).fileName()).value_or(Box::inbox), accountId);
            const QDir dir(root);
            for (const QString& entry : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
                if (!entry.startsWith(u'.') || !isMaildir(dir.filePath(entry)))
                    continue;
                if (const auto box = boxOf(entry.section(u'.', -1)))
                    add(dir.filePath(entry), false, *box, accountId);
            }
            return;
        }
        const QDir dir(root);
        for (const QFileInfo& info : dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
            const QString name = info.fileName();
            if (info.isDir()) {
                if (isMaildir(info.filePath())) {
                    if (const auto box = boxOf(name.section(u'.', -1)))
                        add(info.filePath(), false, *box, accountId);
                } else if (depth < 3) {
                    walk(info.filePath(), accountId, depth + 1);
                }
            } else if (const auto box = boxOf(name); box && looksLikeMbox(info.filePath())) {
                add(info.filePath(), true, *box, accountId);
            }
        }
    }

private:
    LocalMailStore::Discovery& m_found;
    QSet<QString> m_seen;
};

void addAddress(QStringList& addresses, const QString& text) {
    const QString address = text.trimmed().toLower();
    if (!address.isEmpty() && !addresses.contains(address))
        addresses.append(address);
}

void readLines(const QString& path, const std::function<void(const QString&)>& each) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    while (!file.atEnd())
        each(QString::fromUtf8(file.readLine(16 * 1024)).trimmed());
}

} // namespace

LocalMailStore::Places LocalMailStore::Places::current() {
    Places places;
    places.home = QDir::homePath();
    places.spoolUser = qEnvironmentVariable("USER");
    places.configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    places.dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    places.email = qEnvironmentVariable("EMAIL");
    return places;
}

LocalMailStore::LocalMailStore(Places places, QTimeZone zone)
    : m_places(std::move(places))
    , m_zone(std::move(zone)) {}

LocalMailStore::Discovery LocalMailStore::discover(const Places& places) {
    Discovery found;
    Finder finder(found);
    const QString home = places.home;
    const QString config = places.configHome.isEmpty() ? home + u"/.config"_s : places.configHome;
    const QString data = places.dataHome.isEmpty() ? home + u"/.local/share"_s : places.dataHome;
    const auto shown = [&home](const QString& path) {
        return path.startsWith(home + u'/') ? u"~"_s + path.mid(home.size()) : path;
    };

    for (const QString& root : {home + u"/Maildir"_s, home + u"/mail"_s, home + u"/Mail"_s,
                                data + u"/evolution/mail/local"_s, data + u"/local-mail"_s}) {
        found.looked.append(shown(root));
        if (QFileInfo(root).isDir())
            finder.walk(root, accountIdOf(root));
    }

    for (const QString& root :
         {home + u"/.thunderbird"_s, home + u"/.var/app/org.mozilla.Thunderbird/.thunderbird"_s,
          home + u"/snap/thunderbird/common/.thunderbird"_s}) {
        found.looked.append(shown(root));
        const QDir dir(root);
        for (const QString& profile : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString profilePath = dir.filePath(profile);
            static const QRegularExpression identity(
                uR"re(user_pref\("mail\.identity\.[^"]+\.useremail",\s*"([^"]+)"\))re"_s);
            readLines(profilePath + u"/prefs.js"_s, [&found](const QString& line) {
                if (const auto match = identity.match(line); match.hasMatch())
                    addAddress(found.addresses, match.captured(1));
            });
            for (const char* kind : {"Mail", "ImapMail"}) {
                const QDir servers(profilePath + u'/' + QLatin1StringView(kind));
                for (const QString& server : servers.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                    finder.walk(servers.filePath(server), accountIdOf(servers.filePath(server)));
            }
        }
    }

    for (const QString& file : {home + u"/mbox"_s}) {
        found.looked.append(shown(file));
        if (QFileInfo(file).isFile() && looksLikeMbox(file))
            finder.add(file, true, Box::inbox, accountIdOf(file));
    }
    if (!places.spoolUser.isEmpty()) {
        const QString spool = places.spoolRoot + u'/' + places.spoolUser;
        found.looked.append(spool);
        if (QFileInfo(spool).isFile() && QFileInfo(spool).size() > 0 && looksLikeMbox(spool))
            finder.add(spool, true, Box::inbox, accountIdOf(spool));
    }

    // The person's addresses, from the mail clients' identities.
    const QDir evolution(config + u"/evolution/sources"_s);
    for (const QString& name : evolution.entryList({u"*.source"_s}, QDir::Files)) {
        bool identitySection = false;
        readLines(evolution.filePath(name), [&](const QString& line) {
            if (line.startsWith(u'['))
                identitySection = line == u"[Mail Identity]"_s;
            else if (identitySection && line.startsWith(u"Address="_s))
                addAddress(found.addresses, line.mid(8));
        });
    }
    readLines(config + u"/emailidentities"_s, [&found](const QString& line) {
        if (line.startsWith(u"Email Address="_s))
            addAddress(found.addresses, line.mid(14));
    });
    if (!places.email.isEmpty())
        addAddress(found.addresses, places.email);
    return found;
}

QString LocalMailStore::run(const MailQuery& query) {
    const std::lock_guard lock(m_mutex);
    if (query.kind == MailQuery::Kind::accounts) {
        m_found = discover(m_places);
        if (m_found.inboxes.isEmpty() && m_found.sent.isEmpty())
            throw MailSourceError::mailNotSetUp(m_found.looked);
        QStringList records;
        for (const QString& id : m_found.accountIds)
            records.append(QStringList{u"A"_s, id, u"1"_s, m_found.addresses.join(MailScripts::GS)}.join(
                MailScripts::US));
        records.append(
            QStringList{u"M"_s, u"inbox"_s, QString::number(m_found.inboxes.size())}.join(MailScripts::US));
        records.append(
            QStringList{u"M"_s, u"sent"_s, QString::number(m_found.sent.size())}.join(MailScripts::US));
        return records.join(MailScripts::RS);
    }
    const QList<Folder>& folders = query.mailbox.box == Box::inbox ? m_found.inboxes : m_found.sent;
    if (query.mailbox.index < 1 || query.mailbox.index > folders.size())
        return u"B"_s + MailScripts::US;
    return messages(folders[query.mailbox.index - 1], query.interval);
}

const LocalMailStore::Index& LocalMailStore::indexOf(const Folder& folder) {
    const QFileInfo info(folder.path);
    qint64 size = info.size();
    qint64 modified = info.lastModified().toMSecsSinceEpoch();
    if (!folder.mbox) {
        size = -2;
        modified = std::max(QFileInfo(folder.path + u"/cur"_s).lastModified().toMSecsSinceEpoch(),
                            QFileInfo(folder.path + u"/new"_s).lastModified().toMSecsSinceEpoch());
    }
    Index& index = m_indexes[folder.path];
    if (index.size == size && index.modified == modified)
        return index;
    index = Index{size, modified, {}, {}};

    const bool inbox = folder.box == Box::inbox;
    if (!folder.mbox) {
        for (const char* sub : {"new", "cur"}) {
            const QDir dir(folder.path + u'/' + QLatin1StringView(sub));
            for (const QFileInfo& file : dir.entryInfoList(QDir::Files)) {
                const QString relative = QLatin1StringView(sub) + u'/' + file.fileName();
                std::optional<QDateTime> when;
                bool stamped = false;
                const qint64 stamp = file.fileName().section(u'.', 0, 0).toLongLong(&stamped);
                if (inbox && stamped && stamp > 0) {
                    when = QDateTime::fromSecsSinceEpoch(stamp, QTimeZone::utc());
                } else {
                    QFile message(file.filePath());
                    if (message.open(QIODevice::ReadOnly))
                        when = parseMailDate(readHeaders(message).date);
                    if (!when)
                        when = file.lastModified().toUTC();
                }
                index.entries.append({when->toMSecsSinceEpoch(), index.names.size()});
                index.names.append(relative);
            }
        }
        return index;
    }

    QFile file(folder.path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.error() == QFileDevice::PermissionsError || !info.isReadable())
            throw MailSourceError::permissionDenied(folder.path);
        throw MailSourceError::readFailed(file.errorString());
    }
    // One pass over the file in a fixed buffer: only the separator lines and the Date header
    // of each message are looked at; bodies are skipped line by line.
    char buffer[8192];
    bool lineStart = true;
    bool previousBlank = true;
    bool inHeaders = false;
    qint64 start = -1;
    std::optional<QDateTime> separator;
    QByteArray dateHeader;
    const auto finish = [&] {
        if (start < 0)
            return;
        std::optional<QDateTime> when = inbox ? separator : std::nullopt;
        if (!when)
            when = parseMailDate(dateHeader);
        if (!when && !inbox)
            when = separator;
        if (when)
            index.entries.append({when->toMSecsSinceEpoch(), start});
    };
    while (true) {
        const qint64 position = file.pos();
        const qint64 length = file.readLine(buffer, sizeof buffer);
        if (length <= 0)
            break;
        const bool complete = buffer[length - 1] == '\n';
        if (lineStart) {
            const bool blank = length <= 2 && (buffer[0] == '\n' || (buffer[0] == '\r' && length == 2));
            if (previousBlank && length >= 5 && std::memcmp(buffer, "From ", 5) == 0) {
                finish();
                start = position;
                separator = separatorDate(QByteArray(buffer, length), m_zone);
                dateHeader.clear();
                inHeaders = true;
            } else if (inHeaders) {
                if (blank)
                    inHeaders = false;
                else if (length > 5 && qstrnicmp(buffer, "date:", 5) == 0 && dateHeader.isEmpty())
                    dateHeader = QByteArray(buffer + 5, length - 5).trimmed();
            }
            previousBlank = blank;
        } else {
            previousBlank = false;
        }
        lineStart = complete;
    }
    finish();
    return index;
}

QString LocalMailStore::messages(const Folder& folder, const MailScripts::Interval& interval) {
    const Index& index = indexOf(folder);
    const qint64 from = interval.start.toMSecsSinceEpoch();
    const qint64 to = interval.end.toMSecsSinceEpoch();
    QStringList records{u"B"_s + MailScripts::US + folder.accountId};
    const bool inbox = folder.box == Box::inbox;

    QFile mbox(folder.path);
    if (folder.mbox && !mbox.open(QIODevice::ReadOnly))
        throw MailSourceError::readFailed(mbox.errorString());

    for (const Entry& entry : index.entries) {
        if (entry.when < from || entry.when >= to)
            continue;
        Headers headers;
        QString mailId;
        bool trashed = false;
        if (folder.mbox) {
            if (!mbox.seek(entry.where))
                continue;
            mbox.readLine(8192); // the separator line
            headers = readHeaders(mbox);
            mailId = u"o"_s + QString::number(entry.where);
        } else {
            const QString& name = index.names[entry.where];
            QFile file(folder.path + u'/' + name);
            if (!file.open(QIODevice::ReadOnly))
                continue; // moved or deleted since the folder was listed
            headers = readHeaders(file);
            const QString base = name.section(u'/', -1);
            mailId = base.section(u':', 0, 0);
            trashed =
                base.section(u':', 1).startsWith(u"2,"_s) && base.section(u':', 1).mid(2).contains(u'T');
        }
        const QList<MailRecipient> senders = addressList(headers.from);
        QString sender;
        if (!senders.isEmpty())
            sender =
                senders[0].name ? *senders[0].name + u" <"_s + senders[0].address + u'>' : senders[0].address;
        const bool junk = headers.spamFlag.trimmed().toLower().startsWith("yes");
        bool statusOk = false;
        const bool deleted = trashed || (headers.mozillaStatus.trimmed().toUInt(&statusOk, 16) & 0x0008) != 0;

        QStringList extra;
        if (!junk && !deleted) {
            if (inbox) {
                if (headers.listUnsubscribe)
                    extra.append(u"L"_s);
                if (headers.hasPrecedence)
                    extra.append(u"P="_s + field(textOf(headers.precedence)));
                if (headers.hasAutoSubmitted)
                    extra.append(u"A="_s + field(textOf(headers.autoSubmitted)));
            } else {
                for (const QList<MailRecipient>& list : {addressList(headers.to), addressList(headers.cc)}) {
                    for (const MailRecipient& recipient : list)
                        extra.append(recipient.name.value_or(QString()) + MailScripts::FS +
                                     recipient.address);
                }
            }
        }
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(entry.when, QTimeZone::utc());
        records.append(QStringList{u"m"_s, mailId, field(textOf(headers.messageId)), field(sender),
                                   MailScripts::dateField(parseMailDate(headers.date), m_zone),
                                   MailScripts::dateField(when, m_zone), junk ? u"1"_s : u"0"_s,
                                   deleted ? u"1"_s : u"0"_s, extra.join(MailScripts::GS)}
                           .join(MailScripts::US));
    }
    return records.join(MailScripts::RS);
}

bool runsInSandbox(const std::function<QString(const char*)>& environment, const QString& flatpakInfo) {
    const auto variable = [&environment](const char* name) {
        return environment ? environment(name) : qEnvironmentVariable(name);
    };
    return !variable("FLATPAK_ID").isEmpty() || QFileInfo::exists(flatpakInfo) || !variable("SNAP").isEmpty();
}

} // namespace orvane
