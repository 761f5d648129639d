#pragma once

#include <QString>
#include <QUrl>

namespace orvane {

// Judges a model server's address from its text alone: usable or not, and on this computer
// (loopback) or elsewhere. Never connects or resolves names.
namespace OllamaHostPolicy {

struct Verdict {
    enum class Kind { loopback, remote, invalid };
    Kind kind = Kind::invalid;
    QUrl url;       // loopback, remote: exactly the address given
    QString reason; // invalid: the sentence shown

    static Verdict loopback(QUrl url) { return {Kind::loopback, std::move(url), {}}; }
    static Verdict remote(QUrl url) { return {Kind::remote, std::move(url), {}}; }
    static Verdict invalid(QString reason) { return {Kind::invalid, {}, std::move(reason)}; }

    friend bool operator==(const Verdict&, const Verdict&) = default;
};

inline const QString schemeReason = QStringLiteral("The host must start with http:// or https://.");
inline const QString hostReason = QStringLiteral("The URL needs a host name, such as localhost.");
inline const QString userInfoReason = QStringLiteral("Leave user names and passwords out of the host URL.");
inline const QString entryReason = QStringLiteral("Enter the server's URL, such as http://localhost:11434.");

Verdict hostVerdict(const QUrl& url);
Verdict entryVerdict(const QString& text);
bool isLoopbackHost(const QString& host);
bool isAddressLiteral(const QString& host);
bool plainHTTPBlocked(const QUrl& url);
QString privacyText(const QUrl& server, bool usesModelServer);

} // namespace OllamaHostPolicy

} // namespace orvane
