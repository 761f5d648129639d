#pragma once

#include "api/core/Coding.h"
#include "api/core/ServerEnvironment.h"

#include <optional>
#include <QList>
#include <QString>
#include <QUrl>

namespace orvane {

struct NotificationPayload;

// The main tabs of the window.
enum class OrvaneTab { work, inbox, projects, clients, search };

const QList<OrvaneTab>& allOrvaneTabs();
QString toWire(OrvaneTab tab);
std::optional<OrvaneTab> orvaneTabFromWire(const QString& text);

// One place in the application: a section, one record by identifier, a search, or a page of
// the service's web application that has no screen here. Routes are plain values; nothing
// checks that a record exists.
class OrvaneRoute {
public:
    enum class Kind {
        myWork,
        inbox,
        actions,
        issues,
        issue,
        project,
        cycle,
        initiative,
        note,
        contact,
        company,
        deal,
        invoice,
        search,
        account,
        web,
    };

    enum class InboxSection { decide, updates };

    OrvaneRoute() = default; // my work

    static OrvaneRoute myWork() { return OrvaneRoute(Kind::myWork); }
    static OrvaneRoute inbox(InboxSection section);
    static OrvaneRoute actions() { return OrvaneRoute(Kind::actions); }
    static OrvaneRoute issues() { return OrvaneRoute(Kind::issues); }
    static OrvaneRoute issue(QString id) { return record(Kind::issue, std::move(id)); }
    static OrvaneRoute project(QString id) { return record(Kind::project, std::move(id)); }
    static OrvaneRoute cycle(QString id) { return record(Kind::cycle, std::move(id)); }
    static OrvaneRoute initiative(QString id) { return record(Kind::initiative, std::move(id)); }
    static OrvaneRoute note(QString id) { return record(Kind::note, std::move(id)); }
    static OrvaneRoute contact(QString id) { return record(Kind::contact, std::move(id)); }
    static OrvaneRoute company(QString id) { return record(Kind::company, std::move(id)); }
    static OrvaneRoute deal(QString id) { return record(Kind::deal, std::move(id)); }
    static OrvaneRoute invoice(QString id) { return record(Kind::invoice, std::move(id)); }
    static OrvaneRoute search(std::optional<QString> query = std::nullopt);
    static OrvaneRoute account() { return OrvaneRoute(Kind::account); }
    static OrvaneRoute web(QUrl url);
    // One of the nine record kinds (issue … invoice) with its identifier; for any other kind
    // the identifier is dropped.
    static OrvaneRoute record(Kind kind, QString id);
    static bool isRecordKind(Kind kind);

    Kind kind() const { return m_kind; }
    const QString& id() const { return m_id; }                      // record kinds
    InboxSection section() const { return m_section; }              // inbox
    const std::optional<QString>& query() const { return m_query; } // search
    const QUrl& url() const { return m_url; }                       // web

    OrvaneTab tab() const;

    // A web path of the service ("/issues/abc", may carry a query and a fragment). Paths
    // without a screen here become a web route on the environment's server.
    static std::optional<OrvaneRoute> fromPath(const QString& path, const ServerEnvironment& environment);
    // A link handed over by the system: "orvane://open" followed by a web path.
    static std::optional<OrvaneRoute> fromDeepLink(const QUrl& link, const ServerEnvironment& environment);
    // The place an inbox notification opens.
    static std::optional<OrvaneRoute> fromNotification(const NotificationPayload& payload,
                                                       const ServerEnvironment& environment);

    // The address of a web path on the environment's server; the server's own path, query
    // and fragment are replaced.
    static std::optional<QUrl> webURL(const QString& path, const ServerEnvironment& environment);
    // The decoded value of the first parameter called `name`; none without one, or when it
    // has no "=".
    static std::optional<QString> queryValue(const std::optional<QString>& query, const QString& name);

    friend bool operator==(const OrvaneRoute&, const OrvaneRoute&) = default;

private:
    explicit OrvaneRoute(Kind kind)
        : m_kind(kind) {}

    Kind m_kind = Kind::myWork;
    QString m_id;
    InboxSection m_section = InboxSection::decide;
    std::optional<QString> m_query;
    QUrl m_url;
};

size_t qHash(const OrvaneRoute& route, size_t seed = 0);

QString toWire(OrvaneRoute::InboxSection section);
std::optional<OrvaneRoute::InboxSection> inboxSectionFromWire(const QString& text);
// The case name of the route's JSON form ("myWork", "issue", …).
QString caseName(OrvaneRoute::Kind kind);

template <>
struct JsonCodec<OrvaneTab> {
    static constexpr const char* name = "OrvaneTab";
    static OrvaneTab decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(OrvaneTab value) { return toWire(value); }
};

template <>
struct JsonCodec<OrvaneRoute::InboxSection> {
    static constexpr const char* name = "InboxSection";
    static OrvaneRoute::InboxSection decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(OrvaneRoute::InboxSection value) { return toWire(value); }
};

// {"<case name>": {<payload>}}: exactly one member named after a case counts; others are
// ignored.
template <>
struct JsonCodec<OrvaneRoute> {
    static constexpr const char* name = "OrvaneRoute";
    static OrvaneRoute decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const OrvaneRoute& route);
};

} // namespace orvane
