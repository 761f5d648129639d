/*
 * Gives the drafts one entry point to the form fields' rules. Most functions hand their arguments
 * straight to FieldRules, so a change to a rule belongs there and reaches forms and drafts
 * together. The network identifiers and the cleaning of locations are worked out here.
 */
#include "kit/crm/CrmValidation.h"

#include "design/helpers/PageHelpers.h"
#include "kit/crm/CrmText.h"

using namespace Qt::StringLiterals;

namespace orvane::CrmValidation {

std::optional<QString> validate(const QString& value, MultiValueKind kind) {
    return FieldRules::issue(value, kind);
}

std::optional<QString> firstProblem(const QStringList& values, MultiValueKind kind) {
    return FieldRules::firstIssue(values, kind);
}

QString normalize(const QString& text, MultiValueKind kind) {
    return FieldRules::normalizeValue(text, kind);
}

QStringList split(const QString& text, MultiValueKind kind) {
    return FieldRules::split(text, kind);
}

// The arguments swap places on the way to FieldRules, which takes the text first.
std::optional<QString> normalizeSocialHandle(SocialNetwork network, const QString& text) {
    return FieldRules::normalizeSocial(text, network);
}

// socialNetworkFromRaw searches this list, so a network added to the enum must be added here too,
// or its raw text cannot be read back.
const QList<SocialNetwork>& allSocialNetworks() {
    static const QList<SocialNetwork> networks{SocialNetwork::angellist, SocialNetwork::facebook,
                                               SocialNetwork::instagram, SocialNetwork::linkedin,
                                               SocialNetwork::x};
    return networks;
}

QString rawValue(SocialNetwork network) {
    switch (network) {
    case SocialNetwork::angellist:
        return u"angellist"_s;
    case SocialNetwork::facebook:
        return u"facebook"_s;
    case SocialNetwork::instagram:
        return u"instagram"_s;
    case SocialNetwork::linkedin:
        return u"linkedin"_s;
    case SocialNetwork::x:
        return u"x"_s;
    }
    return {};
}

// Runs rawValue backwards by trying each listed network, which keeps the two directions in step.
// The match is exact: "linkedin" is found, "LinkedIn" gives none.
std::optional<SocialNetwork> socialNetworkFromRaw(const QString& raw) {
    for (SocialNetwork network : allSocialNetworks()) {
        if (rawValue(network) == raw)
            return network;
    }
    return std::nullopt;
}

QString label(SocialNetwork network) {
    return FieldRules::socialNetworkName(network);
}

QString host(SocialNetwork network) {
    // value(0) gives empty text instead of failing when the list of hosts is empty.
    return FieldRules::socialHosts(network).value(0);
}

std::optional<QString> parseMoney(const QString& text, const QString& currency) {
    return FieldRules::normalizeAmount(text, currency);
}

int fractionDigits(const QString& currency) {
    return currencyFractionDigits(currency);
}

std::optional<CrmLocation> cleanedLocation(const std::optional<CrmLocation>& location) {
    if (!location)
        return std::nullopt;
    // The values are matched by position and share one type, so two swapped lines would still
    // compile and mix up the address parts.
    CrmLocation cleaned{
        CrmText::optionalText(location->line1),      CrmText::optionalText(location->line2),
        CrmText::optionalText(location->city),       CrmText::optionalText(location->region),
        CrmText::optionalText(location->postalCode), CrmText::optionalText(location->country)};
    // A location with only blank parts becomes none, while one with city " Oslo " and the rest
    // blank keeps just "Oslo".
    if (cleaned == CrmLocation{})
        return std::nullopt;
    return cleaned;
}

} // namespace orvane::CrmValidation
