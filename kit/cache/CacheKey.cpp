/*
 * Turns a document's owner and name into a key that can serve both as a hash key and as a file
 * path. The static makers all go through the constructor, which sanitises the name once, while the
 * ids in the scope stay raw until relativePath cleans them. Keys therefore compare and hash by the
 * real ids, and DiskCache can match those ids against the current scope before it writes to the
 * cleaned path.
 */
#include "kit/cache/CacheKey.h"

#include <QHashFunctions>
#include <QStringView>

namespace orvane {

namespace {

// Refuses whatever is not listed, so '/', '\', ':', spaces and control characters fall to the
// default. The four signs tested first are punctuation by category and would be refused too.
bool allowed(char32_t scalar) {
    if (scalar == U'-' || scalar == U'_' || scalar == U'.' || scalar == U'@')
        return true;
    switch (QChar::category(scalar)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

CacheKey::Workspace inScope(const WorkspaceScope& scope) {
    return CacheKey::Workspace{scope.accountId, scope.workspaceId};
}

} // namespace

// Works in two passes, since a pair of dots only matters once the other characters are settled:
// "../a b" becomes ".._a_b", then "__a_b". Sanitising a result again leaves it unchanged.
QString CacheKey::sanitize(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    // Read as UTF-32 so that a character outside the basic plane is judged whole; an emoji gives
    // one "_", not two.
    for (char32_t scalar : QStringView(text).toUcs4()) {
        if (allowed(scalar))
            kept.append(QString::fromUcs4(&scalar, 1));
        else
            kept.append(QLatin1Char('_'));
    }
    QString out;
    out.reserve(kept.size());
    // Pairs are taken from the left and skipped whole, so "..." gives "_." and no ".." can be left
    // over.
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (kept.at(i) == QLatin1Char('.') && i + 1 < kept.size() && kept.at(i + 1) == QLatin1Char('.')) {
            out.append(QLatin1Char('_'));
            ++i;
        } else {
            out.append(kept.at(i));
        }
    }
    // An empty or "." folder would vanish from the path and put a workspace's file in its
    // account's folder.
    if (out.isEmpty() || out == QLatin1StringView("."))
        return QStringLiteral("_");
    return out;
}

CacheKey::CacheKey(Scope scope, const QString& rawName)
    : m_scope(std::move(scope))
    , m_name(sanitize(rawName)) {}

std::optional<QString> CacheKey::accountId() const {
    if (const auto* workspace = std::get_if<Workspace>(&m_scope))
        return workspace->accountId;
    if (const auto* account = std::get_if<Account>(&m_scope))
        return account->id;
    return std::nullopt;
}

// Workspace folders lie inside their account's folder, so DiskCache::removeScope clears both.
// Account "a1", workspace "w/2" and issue "7" give "a1/w_2/issue-7.json".
QString CacheKey::relativePath() const {
    const QString file = m_name + QStringLiteral(".json");
    if (const auto* account = std::get_if<Account>(&m_scope))
        return sanitize(account->id) + QLatin1Char('/') + file;
    if (const auto* workspace = std::get_if<Workspace>(&m_scope))
        return sanitize(workspace->accountId) + QLatin1Char('/') + sanitize(workspace->id) +
               QLatin1Char('/') + file;
    return file;
}

// Belongs to no account, so DiskCache::keeps accepts it whoever is signed in.
CacheKey CacheKey::session() {
    return CacheKey(Environment{}, QStringLiteral("session"));
}
// Scoped to the account alone, so a switch of workspace neither hides it nor stops its writes.
CacheKey CacheKey::preferences(const QString& accountId) {
    return CacheKey(Account{accountId}, QStringLiteral("preferences"));
}
CacheKey CacheKey::meta(const WorkspaceScope& scope) {
    return CacheKey(inScope(scope), QStringLiteral("meta"));
}
CacheKey CacheKey::myWork(const WorkspaceScope& scope, const std::optional<QString>& teamKey) {
    return CacheKey(inScope(scope), QStringLiteral("my-work-") + teamKey.value_or(QStringLiteral("all")));
}
// The "issues-" and "issue-" prefixes differ before the dash, so a filter key can't produce the
// name of a single issue.
CacheKey CacheKey::issues(const WorkspaceScope& scope, const QString& filterKey) {
    return CacheKey(inScope(scope), QStringLiteral("issues-") + filterKey);
}
CacheKey CacheKey::issue(const WorkspaceScope& scope, const QString& issueId) {
    return CacheKey(inScope(scope), QStringLiteral("issue-") + issueId);
}
CacheKey CacheKey::project(const WorkspaceScope& scope, const QString& projectId) {
    return CacheKey(inScope(scope), QStringLiteral("project-") + projectId);
}
CacheKey CacheKey::projects(const WorkspaceScope& scope, const QString& view) {
    return CacheKey(inScope(scope), QStringLiteral("projects-") + view);
}
CacheKey CacheKey::cycles(const WorkspaceScope& scope) {
    return CacheKey(inScope(scope), QStringLiteral("cycles"));
}
CacheKey CacheKey::initiatives(const WorkspaceScope& scope) {
    return CacheKey(inScope(scope), QStringLiteral("initiatives"));
}
CacheKey CacheKey::inbox(const WorkspaceScope& scope) {
    return CacheKey(inScope(scope), QStringLiteral("inbox"));
}
CacheKey CacheKey::actions(const WorkspaceScope& scope, const QString& waitingView) {
    return CacheKey(inScope(scope), QStringLiteral("actions-") + waitingView);
}
CacheKey CacheKey::contacts(const WorkspaceScope& scope) {
    return CacheKey(inScope(scope), QStringLiteral("contacts"));
}
CacheKey CacheKey::companies(const WorkspaceScope& scope) {
    return CacheKey(inScope(scope), QStringLiteral("companies"));
}
CacheKey CacheKey::deals(const WorkspaceScope& scope) {
    return CacheKey(inScope(scope), QStringLiteral("deals"));
}
CacheKey CacheKey::notes(const WorkspaceScope& scope) {
    return CacheKey(inScope(scope), QStringLiteral("notes"));
}
CacheKey CacheKey::invoices(const WorkspaceScope& scope) {
    return CacheKey(inScope(scope), QStringLiteral("invoices"));
}
CacheKey CacheKey::named(const QString& rawName, const WorkspaceScope& scope) {
    return CacheKey(inScope(scope), rawName);
}

// Mixes in the same parts that equality compares, so equal keys hash alike. The variant's index
// keeps the kinds of scope apart.
size_t qHash(const CacheKey& key, size_t seed) {
    seed = qHashMulti(seed, key.scope().index(), key.name());
    if (const auto* account = std::get_if<CacheKey::Account>(&key.scope()))
        return qHashMulti(seed, account->id);
    if (const auto* workspace = std::get_if<CacheKey::Workspace>(&key.scope()))
        return qHashMulti(seed, workspace->accountId, workspace->id);
    return seed;
}

} // namespace orvane
