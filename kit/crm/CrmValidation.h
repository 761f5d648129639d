#pragma once

#include "api/crm/CrmLocation.h"
#include "design/fields/FieldRules.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvane {

// The field rules of the client forms: checking and normalising domains, e-mail addresses
// and phone numbers, reading social-profile links, the canonical form of amounts, and the
// messages shown for bad input. The rules themselves are the form fields' (FieldRules), so
// a form and its draft never disagree about what a person typed.
namespace CrmValidation {

using MultiValueKind = FieldRules::MultiValueKind;
using SocialNetwork = FieldRules::SocialNetwork;

inline const QString nameMessage = QStringLiteral("Enter a name");
inline const QString emailMessage = QStringLiteral("Enter a valid email address");
inline const QString phoneMessage = QStringLiteral("Enter a phone number");
inline const QString domainMessage = QStringLiteral("Enter a domain like example.com");
inline const QString moneyMessage = QStringLiteral("Enter an amount like 1200.50");
inline const QString cycleDatesMessage = QStringLiteral("Must be after the start.");

// The message for a value as it stands (not normalised first); none when it is valid.
std::optional<QString> validate(const QString& value, MultiValueKind kind);
std::optional<QString> firstProblem(const QStringList& values, MultiValueKind kind);
// The stored form of one value; possibly empty.
QString normalize(const QString& text, MultiValueKind kind);
// Typed or pasted text cut into normalised values, empty ones and repeats dropped.
QStringList split(const QString& text, MultiValueKind kind);

// The profile path of a link on one of the network's domains, or a bare handle; none for
// a link elsewhere or text that cannot be read as either.
std::optional<QString> normalizeSocialHandle(SocialNetwork network, const QString& text);
const QList<SocialNetwork>& allSocialNetworks();
QString rawValue(SocialNetwork network);
std::optional<SocialNetwork> socialNetworkFromRaw(const QString& raw);
QString label(SocialNetwork network);
// The network's main web domain, shown as the prompt of its field.
QString host(SocialNetwork network);

// The canonical amount ("1200.50", "1235" for a currency without decimals); none when the
// text is not an amount, is negative, or could be read more than one way.
std::optional<QString> parseMoney(const QString& text, const QString& currency);
int fractionDigits(const QString& currency);

// A location whose parts are trimmed to absent when blank; none when nothing is left.
std::optional<CrmLocation> cleanedLocation(const std::optional<CrmLocation>& location);

} // namespace CrmValidation

} // namespace orvane
