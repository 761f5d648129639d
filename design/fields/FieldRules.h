#pragma once

#include <optional>
#include <QString>
#include <QStringList>

namespace orvane {

// The parsing and checking rules of the record form fields. They are pure functions, so
// the forms and their stores share one reading of what a person typed.
namespace FieldRules {

inline constexpr char16_t amountMessage[] = u"Enter an amount like 1200.50";
inline constexpr char16_t followerMessage[] = u"Enter a whole number like 12500";

// The canonical amount for a typed text ("1200.50", "1201" for a currency without
// decimals), or none when the text is not an amount or could be read more than one way:
// a decimal comma (1.200,50 or 12,50), commas that are not thousands separators, letters
// (12.5K), a negative amount. Halves round up exactly (1.005 gives 1.01).
std::optional<QString> normalizeAmount(const QString& text, const QString& currency);

// The follower count of a typed text. Empty text: no count. Otherwise digits, optionally
// grouped by thousands with "," or spaces (12,500). Anything else (12.5K, 1.5, letters,
// a number too large) is refused.
struct FollowerCount {
    enum class Kind { empty, count, refused };
    Kind kind = Kind::empty;
    qint64 value = 0;
    friend bool operator==(const FollowerCount&, const FollowerCount&) = default;
};
FollowerCount parseFollowerCount(const QString& text);

enum class MultiValueKind { domain, email, phone };
QString normalizeValue(const QString& text, MultiValueKind kind);
// The text cut at the kind's separators, each piece normalised, empty pieces and repeats
// dropped, order kept.
QStringList split(const QString& text, MultiValueKind kind);
// The message for an invalid value; none when valid.
std::optional<QString> issue(const QString& value, MultiValueKind kind);
std::optional<QString> firstIssue(const QStringList& values, MultiValueKind kind);

enum class SocialNetwork { angellist, facebook, instagram, linkedin, x };
QString socialNetworkName(SocialNetwork network);
QStringList socialHosts(SocialNetwork network);
// The handle to store for a typed handle or pasted profile link; none when it cannot be
// turned into one.
std::optional<QString> normalizeSocial(const QString& text, SocialNetwork network);

} // namespace FieldRules

} // namespace orvane
