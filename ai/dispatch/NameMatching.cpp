/*
 * Turns spoken names into people or other records. normalizeForMatching brings both sides to one
 * plain form, nameScore compares them, and resolveAssignee tries the words for the signed-in
 * person before it hands the scoring to resolveByName, with the e-mail address as the weakest
 * match.
 */
#include "ai/dispatch/NameMatching.h"

#include <QStringList>

namespace orvane {

using namespace Qt::StringLiterals;

QString normalizeForMatching(const QString& text) {
    // Decompose, then drop the marks: "é" becomes "e" whatever the person's locale.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD).toCaseFolded();
    QString out;
    bool pendingSpace = false;
    for (QChar c : decomposed) {
        const char16_t u = c.unicode();
        // A letter that does not decompose to a-z acts as a break: "Søren" becomes "s ren".
        const bool kept = (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
        if (kept) {
            // The space is written when the next kept character arrives, so runs shrink to one and
            // none stands at either end: " Café--Bar " becomes "cafe bar".
            if (pendingSpace && !out.isEmpty())
                out += QLatin1Char(' ');
            pendingSpace = false;
            out += c;
        } else if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing &&
                   c.category() != QChar::Mark_SpacingCombining) {
            pendingSpace = true;
        }
    }
    return out;
}

QString firstWord(const QString& text) {
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    return at < 0 ? text : text.left(at);
}

// The name must be normalised already; the label is normalised here. For "Jo Smith", "jo smith"
// scores 3, "smi jo" scores 2 as order does not count, and "jon" scores 0.
int DraftResolver::nameScore(const QString& normalisedName, const QString& label) {
    const QString target = normalizeForMatching(label);
    // An empty word begins every label word, so without this check an empty name would score 2
    // everywhere.
    if (normalisedName.isEmpty() || target.isEmpty())
        return 0;
    if (normalisedName == target)
        return 3;
    const QStringList labelWords = target.split(QLatin1Char(' '));
    for (const QString& word : normalisedName.split(QLatin1Char(' '))) {
        const bool begins = std::any_of(labelWords.cbegin(), labelWords.cend(),
                                        [&](const QString& labelWord) { return labelWord.startsWith(word); });
        if (!begins)
            return 0;
    }
    return 2;
}

NameResolution DraftResolver::resolveAssignee(const QString& name, const QList<User>& users,
                                              const std::optional<QString>& currentUserId) {
    auto baseName = [](const User& user) { return user.name.value_or(firstWord(user.email)); };
    const QString spoken = normalizeForMatching(name);
    // Without a signed-in person these words are matched like ordinary names.
    if (currentUserId) {
        static const QStringList selfWords{u"me"_s,       u"myself"_s,   u"i"_s,    u"you"_s,
                                           u"yourself"_s, u"the user"_s, u"user"_s, u"current user"_s};
        static const QStringList assistantWords{u"orvane"_s, u"assistant"_s, u"the assistant"_s,
                                                u"orvane assistant"_s, u"orvane ai"_s};
        // Keeps a colleague who really bears one of the assistant's names reachable. The self
        // words have no such exception.
        const bool namesSomeone = std::any_of(users.cbegin(), users.cend(), [&](const User& user) {
            return normalizeForMatching(baseName(user)) == spoken;
        });
        if (selfWords.contains(spoken) || (assistantWords.contains(spoken) && !namesSomeone)) {
            for (const User& user : users) {
                if (user.id == *currentUserId)
                    return NameResolution{NameResolution::Resolved{ResolvedField{user.id, baseName(user)}}};
            }
            // The signed-in person is missing from the list: the id still resolves, labelled with
            // the words as they were given.
            return NameResolution{NameResolution::Resolved{ResolvedField{*currentUserId, name}}};
        }
    }
    return resolveByName<User>(
        name, users, baseName, [](const User& user) { return user.id; },
        [&](const User& user) {
            return !spoken.isEmpty() && normalizeForMatching(firstWord(user.email)) == spoken ? 1 : 0;
        });
}

} // namespace orvane
