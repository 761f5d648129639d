#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>

#include "api/auth/SignUpRecords.h"
#include "api/core/OrvaneCoding.h"
#include "api/core/ServerEnvironment.h"
#include "api/inbox/InteractionRecords.h"
#include "design/tokens/OrvaneEnums.h"
#include "kit/app/ComposerDraft.h"
#include "kit/app/RecentItem.h"
#include "kit/interactions/InteractionScanScope.h"
#include "kit/platform/DefaultsSuite.h"
#include "kit/session/CapabilitiesStore.h"

#include <array>
#include <memory>
#include <optional>
#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QUrl>

namespace orvane {

// The assistant's language-model back end.
enum class AIProviderChoice { appleIntelligence, ollama, openAICompatible };
inline constexpr std::array allAIProviderChoices{
    AIProviderChoice::appleIntelligence, AIProviderChoice::ollama, AIProviderChoice::openAICompatible};
QString toWire(AIProviderChoice choice);
std::optional<AIProviderChoice> aiProviderChoiceFromWire(const QString& text);

template <>
struct JsonCodec<AIProviderChoice> {
    static constexpr const char* name = "String";
    static AIProviderChoice decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(AIProviderChoice value) { return toWire(value); }
};

// Everything the application remembers between launches outside the keyring and the file
// cache. Read once when made; every assignment is written to the suite at once. Observers are
// told through changed(key) only when a value really changes (map operations always tell).
class Settings : public QObject, public CapabilitiesCache {
    Q_OBJECT
public:
    static inline const QString suiteName = QStringLiteral("orvane.app.settings");
    static const QUrl& defaultOllamaHost();
    static const QUrl& defaultLocalServerHost();
    static inline const QString defaultOllamaModel = QStringLiteral("qwen3:4b-instruct-2507-q4_K_M");
    static constexpr int recentItemLimit = 20;
    // There is no on-device model on this platform, so a fresh or unreadable choice is Ollama.
    static constexpr AIProviderChoice defaultAIProvider = AIProviderChoice::ollama;

    // Without a suite, the one named suiteName.
    explicit Settings(std::shared_ptr<DefaultsSuite> defaults = nullptr, QObject* parent = nullptr);

    DefaultsSuite& defaults() const { return *m_defaults; }

    const QString& environmentId() const { return m_environmentId; }
    void setEnvironmentId(QString value);
    const std::optional<QUrl>& customServerURL() const { return m_customServerURL; }
    void setCustomServerURL(std::optional<QUrl> value);
    bool demoMode() const { return m_demoMode; }
    void setDemoMode(bool value);
    bool coachMarkSeen() const { return m_coachMarkSeen; }
    void setCoachMarkSeen(bool value);
    bool micExplainerSeen() const { return m_micExplainerSeen; }
    void setMicExplainerSeen(bool value);
    AIProviderChoice aiProvider() const { return m_aiProvider; }
    void setAiProvider(AIProviderChoice value);
    const QUrl& ollamaHost() const { return m_ollamaHost; }
    void setOllamaHost(QUrl value);
    const QString& ollamaModel() const { return m_ollamaModel; }
    void setOllamaModel(QString value);
    const QUrl& localServerHost() const { return m_localServerHost; }
    void setLocalServerHost(QUrl value);
    const QString& localServerModel() const { return m_localServerModel; }
    void setLocalServerModel(QString value);
    std::optional<qint64> localServerContextTokens() const { return m_localServerContextTokens; }
    void setLocalServerContextTokens(std::optional<qint64> value);
    OrvaneTheme appearance() const { return m_appearance; }
    void setAppearance(OrvaneTheme value);
    const QMap<QString, QString>& selectedWorkspace() const { return m_selectedWorkspace; }
    void setSelectedWorkspace(QMap<QString, QString> value);
    const QMap<QString, QString>& teamScope() const { return m_teamScope; }
    void setTeamScope(QMap<QString, QString> value);
    const QSet<QString>& collapsedIssueGroups() const { return m_collapsedIssueGroups; }
    void setCollapsedIssueGroups(QSet<QString> value);
    const QMap<QString, QList<RecentItem>>& recentItems() const { return m_recentItems; }
    void setRecentItems(QMap<QString, QList<RecentItem>> value);
    const QMap<QString, ComposerDraft>& composerDrafts() const { return m_composerDrafts; }
    void setComposerDrafts(QMap<QString, ComposerDraft> value);
    // The onboarding answers, kept as the JSON object the onboarding flow writes.
    const std::optional<QByteArray>& onboardingDraft() const { return m_onboardingDraft; }
    void setOnboardingDraft(std::optional<QByteArray> value);
    const QMap<QString, OnboardingCapabilities>& cachedCapabilities() const { return m_cachedCapabilities; }
    void setCachedCapabilities(QMap<QString, OnboardingCapabilities> value);
    const QMap<QString, QString>& appleUserIDs() const { return m_appleUserIDs; }
    void setAppleUserIDs(QMap<QString, QString> value);
    const QMap<QString, QDateTime>& interactionScans() const { return m_interactionScans; }
    void setInteractionScans(QMap<QString, QDateTime> value);

    // The server the other parts talk to, from "environmentId" and "customServerURL".
    ServerEnvironment environment() const;
    void setEnvironment(const ServerEnvironment& environment);
    // No Ollama model was ever chosen (read from the suite, not memory).
    bool usesDefaultOllamaModel() const;

    static QString accountKey(const QString& environmentId, const QString& email);
    std::optional<QString> selectedWorkspace(const QString& environmentId, const QString& email) const;
    void setSelectedWorkspace(const std::optional<QString>& workspaceId, const QString& environmentId,
                              const QString& email);
    void setTeamScopeEntry(const QString& workspaceId, const std::optional<QString>& teamId);
    void setAppleUserID(const QString& environmentId, const std::optional<QString>& appleUserId);
    void setComposerDraft(const QString& workspaceId, const std::optional<ComposerDraft>& draft);
    void recordVisit(const RecentItem& item, const QString& workspaceId);
    void clearRecentItems(const QString& workspaceId);
    std::optional<QDateTime> lastInteractionScan(RecordedInteractionSource source,
                                                 const InteractionScanScope& scope) const;
    void setLastInteractionScan(const QDateTime& date, RecordedInteractionSource source,
                                const InteractionScanScope& scope);
    void clearLastInteractionScan(RecordedInteractionSource source, const InteractionScanScope& scope);
    void forgetAccount(const QString& environmentId, const QString& email);
    void clearSessionState();
    void forgetEnvironment(const QString& environmentId);

    // Stores a value's JSON under a key; when it cannot be encoded the key is removed instead.
    template <class T>
    void persistJSON(const T& value, const QString& key) {
        try {
            m_defaults->set(key, OrvaneCoding::encode(value));
        } catch (const EncodingError&) {
            m_defaults->remove(key);
        }
    }

    // The sign-in capabilities store keeps its per-server records here.
    QMap<QString, OnboardingCapabilities> loadCachedCapabilities() const override {
        return m_cachedCapabilities;
    }
    void saveCachedCapabilities(const QMap<QString, OnboardingCapabilities>& records) override {
        setCachedCapabilities(records);
    }

Q_SIGNALS:
    // The key's name, e.g. "recentItems".
    void changed(const QString& key);

private:
    void load();
    template <class T>
    void assign(T& field, T value, const QString& key, bool alwaysNotify = false);
    // Sets (or, for none, removes) one entry of a map, writes the whole map and tells observers.
    template <class V>
    void setEntry(QMap<QString, V>& map, const QString& entry, const std::optional<V>& value,
                  const QString& key);
    void writeStored(const QString& key);

    std::shared_ptr<DefaultsSuite> m_defaults;
    QString m_environmentId;
    std::optional<QUrl> m_customServerURL;
    bool m_demoMode = false;
    bool m_coachMarkSeen = false;
    bool m_micExplainerSeen = false;
    AIProviderChoice m_aiProvider = defaultAIProvider;
    QUrl m_ollamaHost;
    QString m_ollamaModel;
    QUrl m_localServerHost;
    QString m_localServerModel;
    std::optional<qint64> m_localServerContextTokens;
    OrvaneTheme m_appearance = OrvaneTheme::system;
    QMap<QString, QString> m_selectedWorkspace;
    QMap<QString, QString> m_teamScope;
    QSet<QString> m_collapsedIssueGroups;
    QMap<QString, QList<RecentItem>> m_recentItems;
    QMap<QString, ComposerDraft> m_composerDrafts;
    std::optional<QByteArray> m_onboardingDraft;
    QMap<QString, OnboardingCapabilities> m_cachedCapabilities;
    QMap<QString, QString> m_appleUserIDs;
    QMap<QString, QDateTime> m_interactionScans;
};

} // namespace orvane
