#pragma once

// Mentions of workspace members in Markdown: an ordinary link, "[@Name](orvane://member/<uuid>)",
// so a renderer that knows nothing of mentions still shows "@Name".

#include <optional>
#include <QList>
#include <QString>

namespace orvane::MemberMention {

struct Match {
    // Positions in UTF-16 units of the searched text: `start` is the "[", `end` is just
    // after the ")".
    struct Range {
        qsizetype start = 0;
        qsizetype end = 0;
        friend bool operator==(const Range&, const Range&) = default;
    };

    QString id; // lower case
    QString label;
    Range range;

    friend bool operator==(const Match&, const Match&) = default;
};

// Texts read from stored Markdown are searched for at most this many mentions.
inline constexpr int maxMatches = 30;

// The mention of a member, or none when the identifier is not a UUID or the label is blank.
std::optional<QString> markdown(const QString& memberId, const QString& label);

// The mentions of a text, in order of appearance, at most `maxMatches`.
QList<Match> matches(const QString& text);

// The identifiers of `matches(text)`, each once, in order of first appearance.
QList<QString> memberIds(const QString& text);

// The lower-case member identifier of a mention link target.
std::optional<QString> memberId(const QString& target);

// The text in lower case when it is a UUID in canonical 8-4-4-4-12 form.
std::optional<QString> normalizedId(const QString& text);

} // namespace orvane::MemberMention
