#pragma once

#include <optional>
#include <QString>
#include <variant>

namespace orvane {

// The account and workspace a store works in.
struct WorkspaceScope {
    QString accountId;
    QString workspaceId;
    friend bool operator==(const WorkspaceScope&, const WorkspaceScope&) = default;
};

// Names one cached JSON document: whose it is (the server environment, an account, or a
// workspace of an account) and its name. Every part of the path is sanitised, so no key
// reaches a file outside its scope's folder.
class CacheKey {
public:
    struct Environment {
        friend bool operator==(const Environment&, const Environment&) = default;
    };
    struct Account {
        QString id;
        friend bool operator==(const Account&, const Account&) = default;
    };
    struct Workspace {
        QString accountId;
        QString id;
        friend bool operator==(const Workspace&, const Workspace&) = default;
    };
    using Scope = std::variant<Environment, Account, Workspace>;

    CacheKey(Scope scope, const QString& rawName);

    const Scope& scope() const { return m_scope; }
    const QString& name() const { return m_name; }
    // The account the document belongs to: an account's or a workspace's; none for the
    // environment's own.
    std::optional<QString> accountId() const;
    // Relative to the environment folder, "/"-separated, ending in ".json".
    QString relativePath() const;

    // One safe path component: Unicode letters, marks and digits and "-_.@" stay, every
    // other scalar becomes "_", ".." becomes "_", and an empty or dot-only result is "_".
    static QString sanitize(const QString& text);

    static CacheKey session();
    static CacheKey preferences(const QString& accountId);
    static CacheKey meta(const WorkspaceScope& scope);
    static CacheKey myWork(const WorkspaceScope& scope, const std::optional<QString>& teamKey);
    static CacheKey issues(const WorkspaceScope& scope, const QString& filterKey);
    static CacheKey issue(const WorkspaceScope& scope, const QString& issueId);
    static CacheKey project(const WorkspaceScope& scope, const QString& projectId);
    static CacheKey projects(const WorkspaceScope& scope, const QString& view);
    static CacheKey cycles(const WorkspaceScope& scope);
    static CacheKey initiatives(const WorkspaceScope& scope);
    static CacheKey inbox(const WorkspaceScope& scope);
    static CacheKey actions(const WorkspaceScope& scope, const QString& waitingView);
    static CacheKey contacts(const WorkspaceScope& scope);
    static CacheKey companies(const WorkspaceScope& scope);
    static CacheKey deals(const WorkspaceScope& scope);
    static CacheKey notes(const WorkspaceScope& scope);
    static CacheKey invoices(const WorkspaceScope& scope);
    static CacheKey named(const QString& rawName, const WorkspaceScope& scope);

    friend bool operator==(const CacheKey&, const CacheKey&) = default;

private:
    Scope m_scope;
    QString m_name;
};

size_t qHash(const CacheKey& key, size_t seed = 0);

} // namespace orvane
