#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>

#include "api/core/ServerEnvironment.h"
#include "kit/app/OrvaneRoute.h"

#include <array>
#include <functional>
#include <optional>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>

namespace orvane {

class WorkspaceStore;

struct ContentSelection;

// One sidebar section; the four team sections may be narrowed to one team.
struct SidebarItem {
    enum class Kind {
        work,
        inbox,
        actions,
        issues,
        projects,
        cycles,
        initiatives,
        notes,
        contacts,
        companies,
        pipeline,
        invoices,
        settings
    };
    Kind kind = Kind::work;
    std::optional<QString> teamId; // the team sections only

    static SidebarItem of(Kind kind, std::optional<QString> teamId = std::nullopt);
    static bool isTeamKind(Kind kind);
    // Whether the sidebar lists this section for the workspace (all of them without one); the
    // Go menu and the command palette offer the same sections.
    static bool shownFor(Kind kind, const WorkspaceStore* workspace);
    QString title() const;
    // The detail page of a record with this id in this section.
    std::optional<ContentSelection> selection(const QString& id) const;

    friend bool operator==(const SidebarItem&, const SidebarItem&) = default;
};
size_t qHash(const SidebarItem& item, size_t seed = 0);

// One detail page pushed on top of a section.
struct ContentSelection {
    enum class Kind {
        issue,
        triage,
        notification,
        action,
        project,
        cycle,
        initiative,
        note,
        contact,
        company,
        deal,
        invoice
    };
    Kind kind = Kind::issue;
    QString id; // the issue id of `triage`, the key of `action`

    static ContentSelection of(Kind kind, QString id) { return {kind, std::move(id)}; }
    static std::optional<ContentSelection> fromRoute(const OrvaneRoute& route);

    friend bool operator==(const ContentSelection&, const ContentSelection&) = default;
};
size_t qHash(const ContentSelection& selection, size_t seed = 0);

enum class SettingsTab { general, ai, agent, account, advanced };
inline constexpr std::array allSettingsTabs{SettingsTab::general, SettingsTab::ai, SettingsTab::agent,
                                            SettingsTab::account, SettingsTab::advanced};
QString toWire(SettingsTab tab);
std::optional<SettingsTab> settingsTabFromWire(const QString& text); // exact, case-sensitive
QList<SettingsTab> availableSettingsTabs(bool signedIn);

enum class SettingsSidebarGroup { personal, ai, app };
inline constexpr std::array allSettingsSidebarGroups{SettingsSidebarGroup::personal, SettingsSidebarGroup::ai,
                                                     SettingsSidebarGroup::app};
QList<SettingsTab> tabsOf(SettingsSidebarGroup group);

// A one-key command for the current page.
enum class PageKey { todo, backlog, cancel, next, previous };
std::optional<PageKey> pageKeyFromKey(const QString& key); // "t", "b", "c", "j", "k"

struct PageKeyCommand {
    PageKey key;
    quint64 serial = 0;
    friend bool operator==(const PageKeyCommand&, const PageKeyCommand&) = default;
};

// The navigation state of one main window: section, detail stack, settings tab, side panels
// and sheets, the composer's seed, the refresh counter and the last page-key command.
class MacRouter : public QObject {
    Q_OBJECT
public:
    explicit MacRouter(QObject* parent = nullptr);

    const SidebarItem& sidebar() const { return m_sidebar; }
    const SidebarItem& lastSection() const { return m_lastSection; }
    const QList<ContentSelection>& path() const { return m_path; }
    SettingsTab settingsTab() const { return m_settingsTab; }
    bool inspectorShown() const { return m_inspectorShown; }
    bool assistantShown() const { return m_assistantShown; }
    bool paletteShown() const { return m_paletteShown; }
    const QString& paletteQuery() const { return m_paletteQuery; }
    bool composerShown() const { return m_composerShown; }
    const std::optional<QString>& composerSeedTitle() const { return m_composerSeedTitle; }
    quint64 composerSeedSerial() const { return m_composerSeedSerial; }
    bool composerExtracting() const { return m_composerExtracting; }
    quint64 refreshToken() const { return m_refreshToken; }
    const std::optional<PageKeyCommand>& pageKey() const { return m_pageKey; }

    void setSettingsTab(SettingsTab tab);
    void setInspectorShown(bool value);
    void setAssistantShown(bool value);
    void setPaletteShown(bool value);
    void setPaletteQuery(QString value);
    void setComposerShown(bool value);
    void setComposerExtracting(bool value);
    void bumpRefreshToken();

    bool showsInspector() const;
    std::optional<QString> triageIssueId() const;

    // Selects a section: the detail stack always starts empty there.
    void select(const SidebarItem& item);
    void showSettings();
    void push(const ContentSelection& selection);
    void pop();
    void replaceTop(const std::optional<ContentSelection>& selection);
    void openComposer(const std::optional<QString>& seedTitle = std::nullopt);
    void toggleInspector();
    void reset();
    void sendPageKey(PageKey key);
    void open(const OrvaneRoute& route, const ServerEnvironment& environment);

    // Opens an address in the person's browser; replaced in tests.
    std::function<void(const QUrl&)> openExternal;

    // Asked before the settings tab changes or the window leaves the settings for a section; an
    // answer of false keeps both. One guard at a time, which lapses with its owner.
    void setLeaveGuard(QObject* owner, std::function<bool()> mayLeave);

Q_SIGNALS:
    void changed(); // any property; the specific signals follow
    void sidebarChanged();
    void pathChanged();
    void settingsTabChanged();
    void panelsChanged(); // inspector, assistant, palette, composer
    void composerSeedChanged();
    void refreshTokenChanged();
    void pageKeyChanged();

private:
    void setSidebar(const SidebarItem& item);
    void setLastSection(const SidebarItem& item);
    void setPath(QList<ContentSelection> path);
    bool mayLeave();

    QPointer<QObject> m_guardOwner;
    std::function<bool()> m_mayLeave;
    bool m_askingToLeave = false;
    SidebarItem m_sidebar;
    SidebarItem m_lastSection;
    QList<ContentSelection> m_path;
    SettingsTab m_settingsTab = SettingsTab::general;
    bool m_inspectorShown = true;
    bool m_assistantShown = false;
    bool m_paletteShown = false;
    QString m_paletteQuery;
    bool m_composerShown = false;
    std::optional<QString> m_composerSeedTitle;
    quint64 m_composerSeedSerial = 0;
    bool m_composerExtracting = false;
    quint64 m_refreshToken = 0;
    std::optional<PageKeyCommand> m_pageKey;
};

} // namespace orvane
