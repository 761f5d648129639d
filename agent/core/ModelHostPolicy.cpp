/*
 * Decides from a server's host text whether the agent may use a model provider. refusal takes the
 * host out of the provider's server URL and asks isLocal, which compares known names first and
 * then tests the text as an IPv6 or IPv4 address.
 */
#include "agent/core/ModelHostPolicy.h"

#include "ai/providers/LanguageModelProvider.h"

namespace orvane::ModelHostPolicy {

namespace {

// Trims brackets at both ends, so "[fe80::1]" and "fe80::1" are judged alike.
QString withoutBrackets(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u'[' || text[start] == u']'))
        ++start;
    while (end > start && (text[end - 1] == u'[' || text[end - 1] == u']'))
        --end;
    return text.mid(start, end - start);
}

bool isLocalIPv6(const QString& text) {
    const QStringList pieces = text.split(u':', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return false;
    // Only the first group decides: unique-local fc00::/7 and link-local fe80::/10.
    bool ok = false;
    const uint first = pieces.first().toUInt(&ok, 16);
    if (!ok || first > 0xffff)
        return false;
    // For "fe80::1" the first group is 0xfe80, which lies in the second range; 0xfec0 is just past
    // its end.
    return (first >= 0xfc00 && first <= 0xfdff) || (first >= 0xfe80 && first <= 0xfebf);
}

bool isLocalIPv4(const QString& text) {
    const QStringList pieces = text.split(u'.', Qt::SkipEmptyParts);
    QList<uint> octets;
    for (const QString& piece : pieces) {
        bool ok = false;
        const uint value = piece.toUInt(&ok, 10);
        if (ok && value <= 255)
            octets.append(value);
    }
    if (pieces.size() != 4 || octets.size() != 4)
        return false;
    const uint a = octets[0];
    const uint b = octets[1];
    return a == 10 || a == 127 || (a == 169 && b == 254) || (a == 172 && b >= 16 && b <= 31) ||
           (a == 192 && b == 168);
}

} // namespace

bool isLocal(const QString& host) {
    const QString text = withoutBrackets(host).toLower();
    // "::1" is compared whole, since isLocalIPv6 would see only its group 1, outside both ranges.
    if (text == u"localhost" || text.endsWith(u".localhost") || text.endsWith(u".local") || text == u"::1")
        return true;
    if (text.contains(u':'))
        return isLocalIPv6(text);
    return isLocalIPv4(text);
}

std::optional<QString> refusal(const LanguageModelProvider* provider) {
    if (!provider)
        return std::nullopt;
    // A provider that names no server has no host to judge, so nothing is refused.
    const std::optional<QUrl> server = provider->modelServerHost();
    if (!server)
        return std::nullopt;
    const QString host = server->host(QUrl::FullyEncoded);
    if (host.isEmpty() || isLocal(host))
        return std::nullopt;
    return QStringLiteral("The model server at %1 is outside this computer's network, so the agent does not "
                          "send it inquiries.")
        .arg(host);
}

} // namespace orvane::ModelHostPolicy
