/*
 * Keeps social-profile fields as the person typed them and cleans them only when handle() is asked
 * for a value to send. Both index operators map a network to its field through one switch, which
 * handle() uses as well.
 */
#include "kit/crm/SocialDraft.h"

#include "kit/crm/CrmText.h"

namespace orvane {

SocialDraft::SocialDraft(const std::optional<QString>& angellist, const std::optional<QString>& facebook,
                         const std::optional<QString>& instagram, const std::optional<QString>& linkedin,
                         const std::optional<QString>& x, std::optional<qint64> xFollowerCount)
    : angellist(angellist.value_or(QString()))
    , facebook(facebook.value_or(QString()))
    , instagram(instagram.value_or(QString()))
    , linkedin(linkedin.value_or(QString()))
    , x(x.value_or(QString()))
    , xFollowerCount(xFollowerCount) {}

QString& SocialDraft::operator[](CrmValidation::SocialNetwork network) {
    // Reuses the const overload so that the mapping exists once. Casting const away is allowed
    // here because this overload runs only on a non-const draft.
    return const_cast<QString&>(std::as_const(*this)[network]);
}

const QString& SocialDraft::operator[](CrmValidation::SocialNetwork network) const {
    using Network = CrmValidation::SocialNetwork;
    switch (network) {
    case Network::angellist:
        return angellist;
    case Network::facebook:
        return facebook;
    case Network::instagram:
        return instagram;
    case Network::linkedin:
        return linkedin;
    case Network::x:
        return x;
    }
    // Reached only by a value outside the listed networks; a reference has to be returned even
    // then.
    return x;
}

std::optional<QString> SocialDraft::handle(CrmValidation::SocialNetwork network) const {
    const QString& typed = (*this)[network];
    const QString value = CrmText::trimmedHorizontally(typed);
    // Turns empty text back into none, so a field that was absent in the record stays absent.
    if (value.isEmpty())
        return std::nullopt;
    if (auto normalized = CrmValidation::normalizeSocialHandle(network, typed))
        return normalized;
    return value;
}

size_t qHash(const SocialDraft& draft, size_t seed) {
    // The has_value flag keeps a missing count apart from a real -1, which would otherwise feed
    // the same number into the hash.
    return qHashMulti(seed, draft.angellist, draft.facebook, draft.instagram, draft.linkedin, draft.x,
                      draft.xFollowerCount.value_or(-1), draft.xFollowerCount.has_value());
}

} // namespace orvane
