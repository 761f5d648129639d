/*
 * Keeps the application's settings in memory and mirrors them to a key-value suite. Construction
 * runs load, which reads each key once and replaces absent or unreadable values with defaults;
 * after that the getters answer from members. The setters end in assign, which updates the member,
 * has writeStored save it under its key, and then emits changed with that key. Settings held per
 * workspace, account or environment are maps, edited as a copy that is handed to assign whole. The
 * forget and clear methods at the end combine these setters to drop what belongs to an account, an
 * environment or a session.
 */
#include "kit/app/Settings.h"

#include "api/core/JsonDom.h"
#include "api/core/OrvaneCoding.h"

#include <algorithm>

namespace orvane {

// These texts are what writeStored saves for the provider, so changing one makes a value saved
// earlier unknown to aiProviderChoiceFromWire, and load then falls back to defaultAIProvider.
QString toWire(AIProviderChoice choice) {
    switch (choice) {
    case AIProviderChoice::appleIntelligence:
        return QStringLiteral("appleIntelligence");
    case AIProviderChoice::ollama:
        return QStringLiteral("ollama");
    case AIProviderChoice::openAICompatible:
        return QStringLiteral("openAICompatible");
    }
    // Reached only by a value that matches none of the cases; the result is then a null string.
    return {};
}

// Inverts toWire by trying each listed choice, so the two directions cannot drift apart. The match
// is exact and case-sensitive: "Ollama" gives none. A choice missing from allAIProviderChoices
// would be written but never read back.
std::optional<AIProviderChoice> aiProviderChoiceFromWire(const QString& text) {
    for (AIProviderChoice choice : allAIProviderChoices) {
        if (toWire(choice) == text)
            return choice;
    }
    return std::nullopt;
}

// Strict counterpart to the lookup in load: an unknown text throws here with the coding path,
// whereas load quietly takes the default.
AIProviderChoice JsonCodec<AIProviderChoice>::decode(JsonRef value, const CodingPath& path) {
    const QString text = decodeValue<QString>(value, path);
    if (const auto choice = aiProviderChoiceFromWire(text))
        return *choice;
    throw DecodingError::dataCorrupted(
        path, QStringLiteral("Cannot initialize AIProviderChoice from invalid String value ") + text);
}

namespace {

// Each name is both the storage key and the argument of the changed signal. Renaming one orphans
// the value already stored under the old name and breaks listeners that compare against it.
const QString kEnvironmentId = QStringLiteral("environmentId");
const QString kCustomServerURL = QStringLiteral("customServerURL");
const QString kDemoMode = QStringLiteral("demoMode");
const QString kCoachMarkSeen = QStringLiteral("coachMarkSeen");
const QString kMicExplainerSeen = QStringLiteral("micExplainerSeen");
const QString kAiProvider = QStringLiteral("aiProvider");
const QString kOllamaHost = QStringLiteral("ollamaHost");
const QString kOllamaModel = QStringLiteral("ollamaModel");
const QString kLocalServerHost = QStringLiteral("localServerHost");
const QString kLocalServerModel = QStringLiteral("localServerModel");
const QString kLocalServerContextTokens = QStringLiteral("localServerContextTokens");
const QString kAppearance = QStringLiteral("appearance");
const QString kSelectedWorkspace = QStringLiteral("selectedWorkspace");
const QString kTeamScope = QStringLiteral("teamScope");
const QString kCollapsedIssueGroups = QStringLiteral("collapsedIssueGroups");
const QString kRecentItems = QStringLiteral("recentItems");
const QString kComposerDrafts = QStringLiteral("composerDrafts");
const QString kOnboardingDraft = QStringLiteral("onboardingDraft");
const QString kCachedCapabilities = QStringLiteral("cachedCapabilities");
const QString kAppleUserIDs = QStringLiteral("appleUserIDs");
const QString kInteractionScans = QStringLiteral("interactionScans");

// The platform's URL-from-text reading: empty or malformed text is no address.
std::optional<QUrl> parseURL(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return std::nullopt;
    // Strict mode rejects malformed text instead of repairing it, so a damaged address becomes
    // none and the caller's fallback applies.
    QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

// JSON data is all or nothing: one entry that does not decode loses the whole value.
template <class T>
std::optional<T> decodeData(const DefaultsSuite& suite, const QString& key) {
    // An absent key and undecodable bytes both come back as none, so load treats them alike. The
    // bad bytes are not removed; they stay in the suite until the next write to that key. Only
    // DecodingError is absorbed, and any other exception leaves load.
    const auto bytes = suite.data(key);
    if (!bytes)
        return std::nullopt;
    try {
        return OrvaneCoding::decode<T>(*bytes);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

// Walks the outer object by hand, one member per workspace, and decodes each member as a whole
// list. One unreadable item therefore discards the recent items of every workspace, not just its
// own.
std::optional<QMap<QString, QList<RecentItem>>> decodeRecentItems(const DefaultsSuite& suite) {
    const auto bytes = suite.data(kRecentItems);
    if (!bytes)
        return std::nullopt;
    try {
        // The tree has to stay in scope while root is used, because root is built from its raw
        // pointer.
        const auto dom = JsonDom::parse(*bytes);
        const JsonRef root(dom.get(), 0);
        const CodingPath path;
        if (!root.isObject())
            coding::throwMismatch(path, "Dictionary", root);
        QMap<QString, QList<RecentItem>> out;
        root.forEachMember([&](const JsonMember& member) {
            const QString key = member.key.toString();
            out.insert(key, coding::decodeWholeList<RecentItem>(member.value, path.key(key)));
        });
        return out;
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

// The set is stored as a JSON array of strings. Repeated members collapse into one, and a member
// that does not decode loses the whole set.
std::optional<QSet<QString>> decodeStringSet(const DefaultsSuite& suite, const QString& key) {
    const auto bytes = suite.data(key);
    if (!bytes)
        return std::nullopt;
    try {
        const auto dom = JsonDom::parse(*bytes);
        const QList<QString> members = coding::decodeWholeList<QString>(JsonRef(dom.get(), 0), CodingPath());
        return QSet<QString>(members.begin(), members.end());
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

// QSet iterates in no defined order, so sorting makes equal sets produce the same stored array.
QList<QString> sortedMembers(const QSet<QString>& set) {
    QList<QString> members(set.begin(), set.end());
    std::sort(members.begin(), members.end());
    return members;
}

// Returns a filtered copy and leaves the argument alone, so the caller can pass the result to a
// setter that still compares it with the current map. An empty prefix matches every key and would
// leave nothing.
template <class T>
QMap<QString, T> withoutPrefix(const QMap<QString, T>& map, const QString& prefix) {
    QMap<QString, T> kept;
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!it.key().startsWith(prefix))
            kept.insert(it.key(), it.value());
    }
    return kept;
}

} // namespace

// The function-local static is built on first use and lives until the program ends, so the
// returned reference can be kept.
const QUrl& Settings::defaultOllamaHost() {
    static const QUrl url(QStringLiteral("http://localhost:11434"));
    return url;
}

const QUrl& Settings::defaultLocalServerHost() {
    static const QUrl url(QStringLiteral("http://localhost:1234"));
    return url;
}

// A null suite is replaced by one opened under suiteName, so m_defaults is set before load
// dereferences it.
Settings::Settings(std::shared_ptr<DefaultsSuite> defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults ? std::move(defaults) : std::make_shared<DefaultsSuite>(suiteName)) {
    load();
}

// Assigns the members directly rather than through assign, so loading emits no signal and writes
// no default back. A key that was never set stays absent, which usesDefaultOllamaModel relies on.
void Settings::load() {
    const DefaultsSuite& suite = *m_defaults;
    m_environmentId = suite.string(kEnvironmentId).value_or(ServerEnvironment::production().id);
    m_customServerURL = parseURL(suite.string(kCustomServerURL));
    m_demoMode = suite.boolean(kDemoMode);
    m_coachMarkSeen = suite.boolean(kCoachMarkSeen);
    m_micExplainerSeen = suite.boolean(kMicExplainerSeen);
    // Absent text is turned into an empty string, which matches no choice, so absent and unknown
    // values share the same default.
    m_aiProvider =
        aiProviderChoiceFromWire(suite.string(kAiProvider).value_or(QString())).value_or(defaultAIProvider);
    m_ollamaHost = parseURL(suite.string(kOllamaHost)).value_or(defaultOllamaHost());
    m_ollamaModel = suite.string(kOllamaModel).value_or(defaultOllamaModel);
    m_localServerHost = parseURL(suite.string(kLocalServerHost)).value_or(defaultLocalServerHost());
    m_localServerModel = suite.string(kLocalServerModel).value_or(QString());
    {
        // Only a stored number that is a whole count of at least one; text such as "4096" is not.
        const QVariant tokens = suite.object(kLocalServerContextTokens);
        // The stored type is tested before converting, because toLongLong would also accept the
        // text "4096". With a stored 0, a negative number or a floating-point value the member is
        // left as it was.
        const int type = tokens.typeId();
        if ((type == QMetaType::Int || type == QMetaType::LongLong) && tokens.toLongLong() >= 1)
            m_localServerContextTokens = tokens.toLongLong();
    }
    m_appearance =
        orvaneThemeFromWire(suite.string(kAppearance).value_or(QString())).value_or(OrvaneTheme::system);
    m_selectedWorkspace =
        decodeData<QMap<QString, QString>>(suite, kSelectedWorkspace).value_or(QMap<QString, QString>());
    m_teamScope = decodeData<QMap<QString, QString>>(suite, kTeamScope).value_or(QMap<QString, QString>());
    m_collapsedIssueGroups = decodeStringSet(suite, kCollapsedIssueGroups).value_or(QSet<QString>());
    m_recentItems = decodeRecentItems(suite).value_or(QMap<QString, QList<RecentItem>>());
    m_composerDrafts = decodeData<QMap<QString, ComposerDraft>>(suite, kComposerDrafts)
                           .value_or(QMap<QString, ComposerDraft>());
    if (const auto draft = suite.data(kOnboardingDraft)) {
        // Kept only when it is a JSON object; the onboarding flow reads its own fields.
        try {
            const auto dom = JsonDom::parse(*draft);
            // Only the shape of the root is checked. The bytes are kept exactly as stored, not
            // re-encoded, so fields unknown here survive. On a parse error the draft simply stays
            // unset.
            if (JsonRef(dom.get(), 0).isObject())
                m_onboardingDraft = *draft;
        } catch (const DecodingError&) {
        }
    }
    m_cachedCapabilities = decodeData<QMap<QString, OnboardingCapabilities>>(suite, kCachedCapabilities)
                               .value_or(QMap<QString, OnboardingCapabilities>());
    m_appleUserIDs =
        decodeData<QMap<QString, QString>>(suite, kAppleUserIDs).value_or(QMap<QString, QString>());
    m_interactionScans =
        decodeData<QMap<QString, QDateTime>>(suite, kInteractionScans).value_or(QMap<QString, QDateTime>());
}

// Sets one entry, or removes it when the value is none. The edit goes into a copy because assign
// compares the new map with the current one. The signal is forced, so listeners hear of the call
// even when the entry already had this value. V is deduced from both the map and the optional, so
// callers must pass a typed optional, not a bare value or std::nullopt.
template <class V>
void Settings::setEntry(QMap<QString, V>& map, const QString& entry, const std::optional<V>& value,
                        const QString& key) {
    auto next = map;
    if (value)
        next.insert(entry, *value);
    else
        next.remove(entry);
    assign(map, std::move(next), key, true);
}

template <class T>
void Settings::assign(T& field, T value, const QString& key, bool alwaysNotify) {
    // The comparison has to come before the move, which overwrites the old value.
    const bool differs = !(field == value);
    field = std::move(value);
    // Saved even when nothing differs: setting a value equal to its default still creates the
    // stored key. Saving also precedes the signal, so a directly connected listener finds the
    // member and the suite already up to date.
    writeStored(key);
    if (differs || alwaysNotify)
        Q_EMIT changed(key);
}

// Picks the member by key and reads its current value, so the member must be updated first. A key
// without a branch here is silently not saved; a new setting needs a key constant, a line in load
// and a branch in this chain.
void Settings::writeStored(const QString& key) {
    DefaultsSuite& suite = *m_defaults;
    if (key == kEnvironmentId)
        suite.set(key, m_environmentId);
    else if (key == kCustomServerURL) {
        // None is stored by removing the key, which load reads back as none. Addresses are written
        // fully encoded so that the strict reading in parseURL accepts them again.
        if (m_customServerURL)
            suite.set(key, m_customServerURL->toString(QUrl::FullyEncoded));
        else
            suite.remove(key);
    } else if (key == kDemoMode)
        suite.set(key, m_demoMode);
    else if (key == kCoachMarkSeen)
        suite.set(key, m_coachMarkSeen);
    else if (key == kMicExplainerSeen)
        suite.set(key, m_micExplainerSeen);
    else if (key == kAiProvider)
        suite.set(key, toWire(m_aiProvider));
    else if (key == kOllamaHost)
        suite.set(key, m_ollamaHost.toString(QUrl::FullyEncoded));
    else if (key == kOllamaModel)
        suite.set(key, m_ollamaModel);
    else if (key == kLocalServerHost)
        suite.set(key, m_localServerHost.toString(QUrl::FullyEncoded));
    else if (key == kLocalServerModel)
        suite.set(key, m_localServerModel);
    else if (key == kLocalServerContextTokens) {
        // Stored as a number, not as text, because load accepts only integer types.
        if (m_localServerContextTokens)
            suite.set(key, QVariant(*m_localServerContextTokens));
        else
            suite.remove(key);
    } else if (key == kAppearance)
        suite.set(key, toWire(m_appearance));
    else if (key == kSelectedWorkspace)
        persistJSON(m_selectedWorkspace, key);
    else if (key == kTeamScope)
        persistJSON(m_teamScope, key);
    else if (key == kCollapsedIssueGroups)
        persistJSON(sortedMembers(m_collapsedIssueGroups), key);
    else if (key == kRecentItems)
        persistJSON(m_recentItems, key);
    else if (key == kComposerDrafts)
        persistJSON(m_composerDrafts, key);
    else if (key == kOnboardingDraft) {
        // The draft is already JSON, so its bytes are stored as they are; passing them through
        // persistJSON would encode them a second time.
        if (m_onboardingDraft)
            suite.set(key, *m_onboardingDraft);
        else
            suite.remove(key);
    } else if (key == kCachedCapabilities)
        persistJSON(m_cachedCapabilities, key);
    else if (key == kAppleUserIDs)
        persistJSON(m_appleUserIDs, key);
    else if (key == kInteractionScans)
        persistJSON(m_interactionScans, key);
}

// In this and the following setters the member and the key must belong together: assign changes
// the member it is given, but writeStored chooses what to save by the key alone.
void Settings::setEnvironmentId(QString value) {
    assign(m_environmentId, std::move(value), kEnvironmentId);
}
void Settings::setCustomServerURL(std::optional<QUrl> value) {
    assign(m_customServerURL, std::move(value), kCustomServerURL);
}
void Settings::setDemoMode(bool value) {
    assign(m_demoMode, value, kDemoMode);
}
void Settings::setCoachMarkSeen(bool value) {
    assign(m_coachMarkSeen, value, kCoachMarkSeen);
}
void Settings::setMicExplainerSeen(bool value) {
    assign(m_micExplainerSeen, value, kMicExplainerSeen);
}
void Settings::setAiProvider(AIProviderChoice value) {
    assign(m_aiProvider, value, kAiProvider);
}
void Settings::setOllamaHost(QUrl value) {
    assign(m_ollamaHost, std::move(value), kOllamaHost);
}
void Settings::setOllamaModel(QString value) {
    assign(m_ollamaModel, std::move(value), kOllamaModel);
}
void Settings::setLocalServerHost(QUrl value) {
    assign(m_localServerHost, std::move(value), kLocalServerHost);
}
void Settings::setLocalServerModel(QString value) {
    assign(m_localServerModel, std::move(value), kLocalServerModel);
}
void Settings::setLocalServerContextTokens(std::optional<qint64> value) {
    assign(m_localServerContextTokens, value, kLocalServerContextTokens);
}
void Settings::setAppearance(OrvaneTheme value) {
    assign(m_appearance, value, kAppearance);
}
void Settings::setSelectedWorkspace(QMap<QString, QString> value) {
    assign(m_selectedWorkspace, std::move(value), kSelectedWorkspace);
}
void Settings::setTeamScope(QMap<QString, QString> value) {
    assign(m_teamScope, std::move(value), kTeamScope);
}
void Settings::setCollapsedIssueGroups(QSet<QString> value) {
    assign(m_collapsedIssueGroups, std::move(value), kCollapsedIssueGroups);
}
void Settings::setRecentItems(QMap<QString, QList<RecentItem>> value) {
    assign(m_recentItems, std::move(value), kRecentItems);
}
void Settings::setComposerDrafts(QMap<QString, ComposerDraft> value) {
    assign(m_composerDrafts, std::move(value), kComposerDrafts);
}
void Settings::setOnboardingDraft(std::optional<QByteArray> value) {
    assign(m_onboardingDraft, std::move(value), kOnboardingDraft);
}
void Settings::setCachedCapabilities(QMap<QString, OnboardingCapabilities> value) {
    assign(m_cachedCapabilities, std::move(value), kCachedCapabilities);
}
void Settings::setAppleUserIDs(QMap<QString, QString> value) {
    assign(m_appleUserIDs, std::move(value), kAppleUserIDs);
}
void Settings::setInteractionScans(QMap<QString, QDateTime> value) {
    assign(m_interactionScans, std::move(value), kInteractionScans);
}

// Fixed environments are matched by identifier first, so a remembered custom address has no effect
// while one of them is selected. Any other identifier uses the custom address, and without one the
// result is production.
ServerEnvironment Settings::environment() const {
    for (const ServerEnvironment& fixed :
         {ServerEnvironment::staging(), ServerEnvironment::local(), ServerEnvironment::production()}) {
        if (m_environmentId == fixed.id)
            return fixed;
    }
    if (m_customServerURL)
        return ServerEnvironment::custom(*m_customServerURL);
    return ServerEnvironment::production();
}

// The address is saved only for identifiers starting with "custom:", since fixed environments are
// rebuilt from their identifier. Switching to a fixed one leaves the earlier custom address in
// place.
void Settings::setEnvironment(const ServerEnvironment& environment) {
    setEnvironmentId(environment.id);
    if (environment.id.startsWith(u"custom:"))
        setCustomServerURL(environment.baseURL);
}

// Asks the suite rather than the member, because load fills the member with the default name. Once
// a name has been set this is false, even if that name equals the default.
bool Settings::usesDefaultOllamaModel() const {
    return m_defaults->object(kOllamaModel).typeId() != QMetaType::QString;
}

// Lowercases the email so that spelling variants share one entry, while the environment identifier
// is kept as given: "e1" and "A@B" give "e1|a@b". The bar also ends the environment part, which
// the prefix removal in forgetEnvironment depends on.
QString Settings::accountKey(const QString& environmentId, const QString& email) {
    return environmentId + QLatin1Char('|') + email.toLower();
}

std::optional<QString> Settings::selectedWorkspace(const QString& environmentId, const QString& email) const {
    const auto it = m_selectedWorkspace.constFind(accountKey(environmentId, email));
    if (it == m_selectedWorkspace.cend())
        return std::nullopt;
    return *it;
}

// None removes the account's entry, so the matching getter returns none afterwards rather than an
// empty string.
void Settings::setSelectedWorkspace(const std::optional<QString>& workspaceId, const QString& environmentId,
                                    const QString& email) {
    setEntry(m_selectedWorkspace, accountKey(environmentId, email), workspaceId, kSelectedWorkspace);
}

void Settings::setTeamScopeEntry(const QString& workspaceId, const std::optional<QString>& teamId) {
    setEntry(m_teamScope, workspaceId, teamId, kTeamScope);
}

void Settings::setAppleUserID(const QString& environmentId, const std::optional<QString>& appleUserId) {
    setEntry(m_appleUserIDs, environmentId, appleUserId, kAppleUserIDs);
}

// Does the work of setEntry itself because a blank draft has to count as none: saving one erases
// the workspace's earlier draft.
void Settings::setComposerDraft(const QString& workspaceId, const std::optional<ComposerDraft>& draft) {
    auto next = m_composerDrafts;
    // A blank draft is never kept.
    if (draft && !draft->isBlank())
        next.insert(workspaceId, *draft);
    else
        next.remove(workspaceId);
    assign(m_composerDrafts, std::move(next), kComposerDrafts, true);
}

// Keeps the workspace's list newest first with one item per route. With A, B, C listed, visiting B
// gives B, A, C, and the new item's title and time replace the old ones. Comparing whole items
// would not do, since the visit time differs. The limit is applied after prepending, so the oldest
// items at the end fall off.
void Settings::recordVisit(const RecentItem& item, const QString& workspaceId) {
    QList<RecentItem> list = m_recentItems.value(workspaceId);
    list.removeIf([&](const RecentItem& listed) { return listed.route == item.route; });
    list.prepend(item);
    if (list.size() > recentItemLimit)
        list.resize(recentItemLimit);
    auto next = m_recentItems;
    next.insert(workspaceId, list);
    assign(m_recentItems, std::move(next), kRecentItems, true);
}

// Removes only this workspace's list and announces the change even if there was none.
void Settings::clearRecentItems(const QString& workspaceId) {
    auto next = m_recentItems;
    next.remove(workspaceId);
    assign(m_recentItems, std::move(next), kRecentItems, true);
}

// None means that no scan is recorded for this source and scope.
std::optional<QDateTime> Settings::lastInteractionScan(RecordedInteractionSource source,
                                                       const InteractionScanScope& scope) const {
    const auto it = m_interactionScans.constFind(scope.storageKey(source));
    if (it == m_interactionScans.cend())
        return std::nullopt;
    return *it;
}

void Settings::setLastInteractionScan(const QDateTime& date, RecordedInteractionSource source,
                                      const InteractionScanScope& scope) {
    // The date is wrapped explicitly because setEntry cannot deduce its type from a plain
    // QDateTime.
    setEntry(m_interactionScans, scope.storageKey(source), std::optional<QDateTime>(date), kInteractionScans);
}

void Settings::clearLastInteractionScan(RecordedInteractionSource source, const InteractionScanScope& scope) {
    setEntry(m_interactionScans, scope.storageKey(source), std::optional<QDateTime>(), kInteractionScans);
}

// The Apple user identifier is keyed by environment alone, so it goes whichever account of that
// environment is forgotten. The bar added to the account key limits the prefix to this exact
// email: "e1|a@b|" does not match keys that begin with "e1|a@bc|".
void Settings::forgetAccount(const QString& environmentId, const QString& email) {
    const QString account = accountKey(environmentId, email);
    setSelectedWorkspace(std::nullopt, environmentId, email);
    setAppleUserID(environmentId, std::nullopt);
    setInteractionScans(withoutPrefix(m_interactionScans, account + QLatin1Char('|')));
}

// Empties these four settings for all workspaces at once. The selected workspaces, the scan dates
// and the onboarding draft are left alone.
void Settings::clearSessionState() {
    setComposerDrafts({});
    setRecentItems({});
    setTeamScope({});
    setCollapsedIssueGroups({});
}

// The bar in the prefix keeps other environments out: "e1|" does not match "e10|a@b". Session
// state and the onboarding draft are not keyed by environment, so they are cleared entirely. The
// selected identifier is not changed; if it was this custom environment, environment() returns
// production once the address is gone.
void Settings::forgetEnvironment(const QString& environmentId) {
    const QString prefix = environmentId + QLatin1Char('|');
    setSelectedWorkspace(withoutPrefix(m_selectedWorkspace, prefix));
    setAppleUserID(environmentId, std::nullopt);
    setInteractionScans(withoutPrefix(m_interactionScans, prefix));
    setEntry(m_cachedCapabilities, environmentId, std::optional<OnboardingCapabilities>(),
             kCachedCapabilities);
    if (environmentId.startsWith(u"custom:"))
        setCustomServerURL(std::nullopt);
    clearSessionState();
    setOnboardingDraft(std::nullopt);
}

} // namespace orvane
