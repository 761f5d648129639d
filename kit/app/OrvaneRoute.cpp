/*
 * Turns web paths, deep links, notifications and stored JSON into routes, and routes back into
 * JSON. Deep links, and notifications whose subject gives no place of its own, end in fromPath,
 * which tries the application's own places first and otherwise makes a web route on the chosen
 * server. Paths stay percent-encoded on the way, and only query names and values are decoded,
 * after splitting. The JSON form is an object with one member, named after the route's case, that
 * holds the payload. Encode and decode share one name table, so they must change together.
 */
#include "kit/app/OrvaneRoute.h"

#include "api/inbox/NotificationRecords.h"

#include <array>
#include <QStringDecoder>
#include <QStringList>

namespace orvane {

namespace {

using Kind = OrvaneRoute::Kind;

struct CaseRow {
    Kind kind;
    QLatin1StringView name;
};

// Rows must stand in the numeric order of Kind, from zero and without gaps, because caseName uses
// the kind as an index, while kindFromCaseName searches by name. The names are also the JSON keys:
// after renaming one, routes stored under the old name no longer decode.
constexpr std::array caseRows{
    CaseRow{Kind::myWork, QLatin1StringView("myWork")},
    CaseRow{Kind::inbox, QLatin1StringView("inbox")},
    CaseRow{Kind::actions, QLatin1StringView("actions")},
    CaseRow{Kind::issues, QLatin1StringView("issues")},
    CaseRow{Kind::issue, QLatin1StringView("issue")},
    CaseRow{Kind::project, QLatin1StringView("project")},
    CaseRow{Kind::cycle, QLatin1StringView("cycle")},
    CaseRow{Kind::initiative, QLatin1StringView("initiative")},
    CaseRow{Kind::note, QLatin1StringView("note")},
    CaseRow{Kind::contact, QLatin1StringView("contact")},
    CaseRow{Kind::company, QLatin1StringView("company")},
    CaseRow{Kind::deal, QLatin1StringView("deal")},
    CaseRow{Kind::invoice, QLatin1StringView("invoice")},
    CaseRow{Kind::search, QLatin1StringView("search")},
    CaseRow{Kind::account, QLatin1StringView("account")},
    CaseRow{Kind::web, QLatin1StringView("web")},
};

std::optional<Kind> kindFromCaseName(const QString& name) {
    for (const CaseRow& row : caseRows) {
        if (row.name == name)
            return row.kind;
    }
    return std::nullopt;
}

// The list word of a web path ("/deals/7") and the record it names.
struct RecordWord {
    QLatin1StringView word;
    Kind kind;
};

// Several words may lead to one kind, and the word itself is not kept: "/leads/7" and "/deals/7"
// give the same route.
constexpr std::array recordWords{
    RecordWord{QLatin1StringView("issues"), Kind::issue},
    RecordWord{QLatin1StringView("projects"), Kind::project},
    RecordWord{QLatin1StringView("cycles"), Kind::cycle},
    RecordWord{QLatin1StringView("initiatives"), Kind::initiative},
    RecordWord{QLatin1StringView("notes"), Kind::note},
    RecordWord{QLatin1StringView("contacts"), Kind::contact},
    RecordWord{QLatin1StringView("companies"), Kind::company},
    RecordWord{QLatin1StringView("deals"), Kind::deal},
    RecordWord{QLatin1StringView("leads"), Kind::deal},
    RecordWord{QLatin1StringView("inquiries"), Kind::deal},
    RecordWord{QLatin1StringView("opportunities"), Kind::deal},
    RecordWord{QLatin1StringView("invoices"), Kind::invoice},
};

// Nullopt means "no place of our own", which fromPath answers with a web route; "/projects" alone
// and paths of three or more segments end that way. The query matters to search alone, and is
// dropped for the other places. Identifiers are taken as they stand in the path, so "a%20b" stays
// encoded.
std::optional<OrvaneRoute> routeOfSegments(const QStringList& segments, const std::optional<QString>& query) {
    if (segments.isEmpty())
        return OrvaneRoute::myWork();
    const QString& first = segments.first();
    if (segments.size() == 1) {
        if (first == QLatin1StringView("inbox"))
            return OrvaneRoute::inbox(OrvaneRoute::InboxSection::decide);
        if (first == QLatin1StringView("actions"))
            return OrvaneRoute::actions();
        if (first == QLatin1StringView("issues"))
            return OrvaneRoute::issues();
        if (first == QLatin1StringView("search"))
            return OrvaneRoute::search(OrvaneRoute::queryValue(query, QStringLiteral("q")));
        if (first == QLatin1StringView("settings"))
            return OrvaneRoute::account();
        return std::nullopt;
    }
    if (segments.size() == 2) {
        const QString& second = segments.at(1);
        if (first == QLatin1StringView("settings") && second == QLatin1StringView("profile"))
            return OrvaneRoute::account();
        for (const RecordWord& row : recordWords) {
            if (row.word == first)
                return OrvaneRoute::record(row.kind, second);
        }
    }
    return std::nullopt;
}

// Reads a member that must be there. A missing one is reported at the enclosing object, a null one
// at the member's own path, so the error shows which of the two it was.
template <class T>
T requiredMember(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    const std::optional<JsonRef> found = object.member(key);
    if (!found)
        throw DecodingError::keyNotFound(path, QString(key));
    if (found->isNull())
        throw DecodingError::valueNotFound(path.key(key), QString::fromLatin1(coding::typeName<T>()));
    return decodeValue<T>(*found, path.key(key));
}

// Percent-decoded UTF-8 text. QUrl::fromPercentEncoding would drop a byte order mark at the
// start, which here is part of the text ("%EF%BB%BFq" is not the name "q").
QString percentDecoded(const QString& text) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArray::fromPercentEncoding(text.toUtf8()));
}

} // namespace

// ---- tabs ----------------------------------------------------------------------------

const QList<OrvaneTab>& allOrvaneTabs() {
    // orvaneTabFromWire searches this list, so a tab left out of it could be written by toWire but
    // not read back.
    static const QList<OrvaneTab> all{OrvaneTab::work, OrvaneTab::inbox, OrvaneTab::projects,
                                      OrvaneTab::clients, OrvaneTab::search};
    return all;
}

QString toWire(OrvaneTab tab) {
    switch (tab) {
    case OrvaneTab::work:
        return QStringLiteral("work");
    case OrvaneTab::inbox:
        return QStringLiteral("inbox");
    case OrvaneTab::projects:
        return QStringLiteral("projects");
    case OrvaneTab::clients:
        return QStringLiteral("clients");
    case OrvaneTab::search:
        return QStringLiteral("search");
    }
    // Reached only by a value outside the cases above. There is no default label, so a compiler
    // can warn when a new tab has no word.
    return {};
}

std::optional<OrvaneTab> orvaneTabFromWire(const QString& text) {
    for (OrvaneTab tab : allOrvaneTabs()) {
        if (toWire(tab) == text)
            return tab;
    }
    return std::nullopt;
}

OrvaneTab JsonCodec<OrvaneTab>::decode(JsonRef value, const CodingPath& path) {
    if (!value.isString())
        coding::throwMismatch(path, name, value);
    if (const auto tab = orvaneTabFromWire(value.toString()))
        return *tab;
    throw DecodingError::dataCorrupted(
        path,
        QStringLiteral("Cannot initialize OrvaneTab from invalid String value %1").arg(value.toString()));
}

// ---- inbox sections ------------------------------------------------------------------

QString toWire(OrvaneRoute::InboxSection section) {
    switch (section) {
    case OrvaneRoute::InboxSection::decide:
        return QStringLiteral("decide");
    case OrvaneRoute::InboxSection::updates:
        return QStringLiteral("updates");
    }
    return {};
}

// The match is exact, including case; the JSON decoder turns nullopt into an error.
std::optional<OrvaneRoute::InboxSection> inboxSectionFromWire(const QString& text) {
    if (text == QLatin1StringView("decide"))
        return OrvaneRoute::InboxSection::decide;
    if (text == QLatin1StringView("updates"))
        return OrvaneRoute::InboxSection::updates;
    return std::nullopt;
}

OrvaneRoute::InboxSection JsonCodec<OrvaneRoute::InboxSection>::decode(JsonRef value,
                                                                       const CodingPath& path) {
    if (!value.isString())
        coding::throwMismatch(path, name, value);
    if (const auto section = inboxSectionFromWire(value.toString()))
        return *section;
    throw DecodingError::dataCorrupted(
        path,
        QStringLiteral("Cannot initialize InboxSection from invalid String value %1").arg(value.toString()));
}

// ---- routes --------------------------------------------------------------------------

OrvaneRoute OrvaneRoute::inbox(InboxSection section) {
    OrvaneRoute route(Kind::inbox);
    route.m_section = section;
    return route;
}

OrvaneRoute OrvaneRoute::search(std::optional<QString> query) {
    OrvaneRoute route(Kind::search);
    route.m_query = std::move(query);
    return route;
}

OrvaneRoute OrvaneRoute::web(QUrl url) {
    OrvaneRoute route(Kind::web);
    route.m_url = std::move(url);
    return route;
}

// Any kind is accepted, but the identifier is kept for record kinds only: Kind::actions with "7"
// gives a plain actions route.
OrvaneRoute OrvaneRoute::record(Kind kind, QString id) {
    OrvaneRoute route(kind);
    if (isRecordKind(kind)) // other kinds carry no identifier, so equal routes stay equal
        route.m_id = std::move(id);
    return route;
}

// Both record() and the JSON encoder ask this before touching the identifier. A new record kind
// missing here would lose its identifier, be written without "id", and then be refused by the
// decoder's default branch.
bool OrvaneRoute::isRecordKind(Kind kind) {
    switch (kind) {
    case Kind::issue:
    case Kind::project:
    case Kind::cycle:
    case Kind::initiative:
    case Kind::note:
    case Kind::contact:
    case Kind::company:
    case Kind::deal:
    case Kind::invoice:
        return true;
    default:
        return false;
    }
}

// The default takes in more than issues: cycles, initiatives, notes, the account and web pages
// also belong to the work tab, and so will any new kind without a case here.
OrvaneTab OrvaneRoute::tab() const {
    switch (m_kind) {
    case Kind::inbox:
        return OrvaneTab::inbox;
    case Kind::project:
        return OrvaneTab::projects;
    case Kind::contact:
    case Kind::company:
    case Kind::deal:
    case Kind::invoice:
    case Kind::actions:
        return OrvaneTab::clients;
    case Kind::search:
        return OrvaneTab::search;
    default:
        return OrvaneTab::work;
    }
}

QString caseName(OrvaneRoute::Kind kind) {
    return caseRows[static_cast<size_t>(kind)].name;
}

std::optional<OrvaneRoute> OrvaneRoute::fromPath(const QString& path, const ServerEnvironment& environment) {
    // "//host" and "/\host" are read by browsers as addresses of another host.
    if (!path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1StringView("//")) ||
        path.startsWith(QLatin1StringView("/\\")))
        return std::nullopt;

    // The path ends at whichever of "?" and "#" comes first. In "/search?q=a#b" the marks are at 7
    // and 11, so the path is "/search" and the query, cut at the "#", is "q=a".
    const qsizetype questionMark = path.indexOf(QLatin1Char('?'));
    const qsizetype hash = path.indexOf(QLatin1Char('#'));
    qsizetype pathEnd = path.size();
    if (questionMark >= 0)
        pathEnd = questionMark;
    if (hash >= 0 && hash < pathEnd)
        pathEnd = hash;

    std::optional<QString> query;
    if (questionMark >= 0) {
        const qsizetype queryEnd = path.indexOf(QLatin1Char('#'), questionMark + 1);
        query = path.mid(questionMark + 1, queryEnd < 0 ? -1 : queryEnd - questionMark - 1);
    }

    // Empty parts are skipped, so "/deals//7/" gives the same two segments as "/deals/7", and "/"
    // gives none, which leads to myWork.
    const QStringList segments = path.left(pathEnd).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.size() == 2) {
        // An identifier is one opaque segment; "." and ".." would move the request elsewhere
        // once the identifier is put back into a path.
        const QString& id = segments.at(1);
        if (id == QLatin1StringView(".") || id == QLatin1StringView(".."))
            return std::nullopt;
    }
    // The application's own places come first, since webURL accepts nearly any path and would
    // otherwise turn "/deals/7" into a web page. "/deals/7/edit" matches no place and does become
    // a web route.
    if (auto route = routeOfSegments(segments, query))
        return route;
    if (auto url = webURL(path, environment))
        return web(*std::move(url));
    return std::nullopt;
}

std::optional<OrvaneRoute> OrvaneRoute::fromDeepLink(const QUrl& link, const ServerEnvironment& environment) {
    if (link.scheme().toLower() != QLatin1StringView("orvane") ||
        link.host().toLower() != QLatin1StringView("open"))
        return std::nullopt;
    // The encoded form is needed because fromPath splits the text at "?", "#" and "&". With the
    // query "q=a%26b" the search text comes out as "a&b"; decoded too early, it would be cut to
    // "a". The link's fragment is not passed on.
    QString path = link.path(QUrl::FullyEncoded);
    const QString query = link.query(QUrl::FullyEncoded);
    if (!query.isEmpty())
        path += QLatin1Char('?') + query;
    if (!path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return fromPath(path, environment);
}

std::optional<OrvaneRoute> OrvaneRoute::fromNotification(const NotificationPayload& payload,
                                                         const ServerEnvironment& environment) {
    using Subject = NotificationSubjectType;
    // An empty subject identifier would make a route to no record, so such a notification falls
    // through to its path, as an unknown subject does. A CRM activity needs no identifier, as it
    // opens the list of actions.
    const bool hasId = !payload.subjectId.isEmpty();
    switch (payload.subjectType.kind()) {
    case Subject::issue:
        if (hasId)
            return issue(payload.subjectId);
        break;
    case Subject::project:
        if (hasId)
            return project(payload.subjectId);
        break;
    case Subject::initiative:
        if (hasId)
            return initiative(payload.subjectId);
        break;
    case Subject::deal:
        if (hasId)
            return deal(payload.subjectId);
        break;
    case Subject::crmActivity:
        return actions();
    case Subject::unknown:
        break;
    }
    return fromPath(payload.path, environment);
}

std::optional<QUrl> OrvaneRoute::webURL(const QString& path, const ServerEnvironment& environment) {
    // Starting from the server's base address keeps its scheme, host and port; path, query and
    // fragment are all replaced below, so none of the base's own remain.
    QUrl url = environment.baseURL;
    if (!url.isValid())
        return std::nullopt;
    const qsizetype questionMark = path.indexOf(QLatin1Char('?'));
    const QString pathPart = questionMark < 0 ? path : path.left(questionMark);
    // Without a "#", indexOf gives -1, and left(-1) returns the whole text, so no separate case is
    // needed here or for the query.
    url.setPath(pathPart.left(pathPart.indexOf(QLatin1Char('#'))), QUrl::TolerantMode);
    if (questionMark < 0) {
        // A null string removes the query altogether, unlike an empty one, which leaves a bare
        // "?".
        url.setQuery(QString());
    } else {
        const QString queryPart = path.mid(questionMark + 1);
        QString query = queryPart.left(queryPart.indexOf(QLatin1Char('#')));
        if (query.isNull())
            query = QLatin1StringView(""); // "?" alone keeps an empty query
        url.setQuery(query, QUrl::TolerantMode);
    }
    url.setFragment(QString());
    if (!url.isValid())
        return std::nullopt;
    return url;
}

// The first parameter with the name decides, even if a later one has a value: "q&q=x" gives
// nullopt, "q=" gives empty text. Names are compared decoded, so "%71=a" answers to "q". Only the
// first "=" separates, so "q=a=b" gives "a=b".
std::optional<QString> OrvaneRoute::queryValue(const std::optional<QString>& query, const QString& name) {
    if (!query)
        return std::nullopt;
    for (const QString& parameter : query->split(QLatin1Char('&'))) {
        const qsizetype equals = parameter.indexOf(QLatin1Char('='));
        const QString rawName = equals < 0 ? parameter : parameter.left(equals);
        if (percentDecoded(rawName) != name)
            continue;
        if (equals < 0)
            return std::nullopt;
        return percentDecoded(parameter.mid(equals + 1));
    }
    return std::nullopt;
}

// The has_value flag keeps a search without a query apart from one with empty text, whose strings
// would hash alike.
size_t qHash(const OrvaneRoute& route, size_t seed) {
    return qHashMulti(seed, static_cast<int>(route.kind()), route.id(), static_cast<int>(route.section()),
                      route.query().has_value(), route.query().value_or(QString()), route.url());
}

// ---- JSON form -----------------------------------------------------------------------

OrvaneRoute JsonCodec<OrvaneRoute>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    std::optional<Kind> kind;
    std::optional<JsonRef> payload;
    int counted = 0;
    // Counts the changes of case, not the members. An object with "inbox" and "search" counts 2
    // and is refused, as is one with no known name, which counts 0. The same name met twice in a
    // row counts once, and the last payload wins.
    object.forEachMember([&](const JsonMember& member) {
        const std::optional<Kind> found = kindFromCaseName(member.key.toString());
        if (!found)
            return; // members that name no case are ignored
        if (found != kind)
            ++counted;
        kind = found;
        payload = member.value;
    });
    if (counted != 1)
        throw DecodingError::dataCorrupted(path,
                                           QStringLiteral("Invalid number of keys found, expected one."));

    // A count of one means both kind and payload are set, so they can be dereferenced from here
    // on.
    const QString key = caseName(*kind);
    const CodingPath casePath = path.key(key);
    // The payload must be an object even for places that carry nothing, as in {"myWork":{}}.
    const JsonRef body = requireObject(*payload, casePath);
    switch (*kind) {
    case Kind::inbox:
        return OrvaneRoute::inbox(
            requiredMember<OrvaneRoute::InboxSection>(body, QLatin1StringView("section"), casePath));
    case Kind::search: {
        // An absent or null query is valid and means a search without text, matching the encoder,
        // which leaves the member out.
        const std::optional<JsonRef> query = body.member(QLatin1StringView("query"));
        if (!query || query->isNull())
            return OrvaneRoute::search();
        return OrvaneRoute::search(decodeValue<QString>(*query, casePath.key(QLatin1StringView("query"))));
    }
    case Kind::web:
        return OrvaneRoute::web(requiredMember<QUrl>(body, QLatin1StringView("_0"), casePath));
    case Kind::myWork:
        return OrvaneRoute::myWork();
    case Kind::actions:
        return OrvaneRoute::actions();
    case Kind::issues:
        return OrvaneRoute::issues();
    case Kind::account:
        return OrvaneRoute::account();
    // Left for the record kinds. A new kind without an identifier needs its own case above, or it
    // would be refused for lacking "id".
    default:
        return OrvaneRoute::record(*kind, requiredMember<QString>(body, QLatin1StringView("id"), casePath));
    }
}

// A deal with the identifier "7" becomes {"deal":{"id":"7"}}. Kinds with nothing to carry still
// get an empty object, because decode insists on one.
QJsonValue JsonCodec<OrvaneRoute>::encode(const OrvaneRoute& route) {
    QJsonObject payload;
    switch (route.kind()) {
    case Kind::inbox:
        payload.insert(QLatin1StringView("section"), toWire(route.section()));
        break;
    case Kind::search:
        if (route.query())
            payload.insert(QLatin1StringView("query"), *route.query());
        break;
    case Kind::web:
        payload.insert(QLatin1StringView("_0"), encodeValue(route.url()));
        break;
    default:
        if (OrvaneRoute::isRecordKind(route.kind()))
            payload.insert(QLatin1StringView("id"), route.id());
        break;
    }
    QJsonObject object;
    object.insert(caseName(route.kind()), payload);
    return object;
}

} // namespace orvane
