#pragma once

#include "api/core/ServerEnvironment.h"

#include <optional>
#include <QString>
#include <QUrl>

namespace orvane {

// The pages of the service's web application that the desktop application sends the person
// to, and their addresses on the chosen server.
namespace WebHandoff {

class WebPage {
public:
    enum class Kind {
        invoiceEditor,
        newInvoice,
        invoice,
        settings,
        help,
        support,
        onboarding,
        account,
        archive,
        crmImport,
        pipelineHealth,
        actions,
    };

    static WebPage invoiceEditor(QString id) { return WebPage(Kind::invoiceEditor, std::move(id)); }
    static WebPage newInvoice() { return WebPage(Kind::newInvoice); }
    static WebPage invoice(QString id) { return WebPage(Kind::invoice, std::move(id)); }
    static WebPage settings(QString path = {}) { return WebPage(Kind::settings, std::move(path)); }
    static WebPage help(QString path = {}) { return WebPage(Kind::help, std::move(path)); }
    static WebPage support() { return WebPage(Kind::support); }
    static WebPage onboarding() { return WebPage(Kind::onboarding); }
    static WebPage account() { return WebPage(Kind::account); }
    static WebPage archive() { return WebPage(Kind::archive); }
    static WebPage crmImport() { return WebPage(Kind::crmImport); }
    static WebPage pipelineHealth() { return WebPage(Kind::pipelineHealth); }
    static WebPage actions() { return WebPage(Kind::actions); }

    Kind kind() const { return m_kind; }
    // The invoice identifier, or the sub-path of the settings and help pages; empty for the
    // other pages.
    const QString& payload() const { return m_payload; }

    // The page's path, already percent-encoded. None when an invoice identifier cannot stand
    // as one path segment (empty, "." or ".."), since it would lead to another page.
    std::optional<QString> path() const;

    friend bool operator==(const WebPage&, const WebPage&) = default;

private:
    explicit WebPage(Kind kind, QString payload = {})
        : m_kind(kind)
        , m_payload(std::move(payload)) {}

    Kind m_kind;
    QString m_payload;
};

size_t qHash(const WebPage& page, size_t seed = 0);

// The page's address on the environment's server: the base address's scheme, user, host
// and port with the page's path, without query or fragment. Falls back to the base address
// when no page address can be made.
QUrl url(const WebPage& page, const ServerEnvironment& environment);

} // namespace WebHandoff

// Whether the application may open `link` for the server of `environment`: a mail link, or
// an http(s) link to the server's own host (port and scheme are not compared).
bool linkMatchesServer(const QUrl& link, const ServerEnvironment& environment);

} // namespace orvane
