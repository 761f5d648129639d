#pragma once

#include "kit/crm/CrmValidation.h"

#include <optional>
#include <QHashFunctions>
#include <QString>

namespace orvane {

// The social-profile fields of a company or contact form, as typed.
struct SocialDraft {
    QString angellist;
    QString facebook;
    QString instagram;
    QString linkedin;
    QString x;
    std::optional<qint64> xFollowerCount;

    SocialDraft() = default;
    // An absent text is held as empty text.
    SocialDraft(const std::optional<QString>& angellist, const std::optional<QString>& facebook,
                const std::optional<QString>& instagram, const std::optional<QString>& linkedin,
                const std::optional<QString>& x, std::optional<qint64> xFollowerCount);

    QString& operator[](CrmValidation::SocialNetwork network);
    const QString& operator[](CrmValidation::SocialNetwork network) const;

    // What to send for one network: the profile path of a recognised link, a bare handle, or
    // else the text as typed without surrounding spaces; none when blank.
    std::optional<QString> handle(CrmValidation::SocialNetwork network) const;

    friend bool operator==(const SocialDraft&, const SocialDraft&) = default;
};

size_t qHash(const SocialDraft& draft, size_t seed = 0);

} // namespace orvane
