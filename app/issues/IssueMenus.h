#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QWidget>

#include "api/issues/IssueInputs.h"
#include "design/tokens/OrvaneEnums.h"

#include <memory>
#include <optional>
#include <QString>

class QMenu;
class QToolButton;

namespace orvane {

class AppModel;
class MacRouter;
class StatusGlyph;
class TokenLabel;
class WorkspaceStores;

// The quick edits of one issue shared by the inspector, the issue context menu and the issues
// table: each entry sends a one-field update through the issue list and shows a failure as a
// toast. The menus are filled when they are built, from the workspace directory of that moment.
namespace IssueMenus {

// The dynamic property of every entry that shows a symbol: the symbol's name.
inline constexpr const char* symbolProperty = "orvaneSymbol";

// Sends `input` for the issue and passes the saved issue on to the "my work" lists; a failure
// becomes a toast. Returns at once; the write runs on by itself.
void apply(AppModel* app, const std::shared_ptr<WorkspaceStores>& stores, const QString& issueId,
           UpdateIssueInput input);

// The team's statuses, the current one checked.
void addStatusEntries(QMenu* menu, AppModel* app, const std::shared_ptr<WorkspaceStores>& stores,
                      const QString& issueId, const QString& teamId, const QString& currentStatusId);
// No priority, then urgent to low, the current one checked.
void addPriorityEntries(QMenu* menu, AppModel* app, const std::shared_ptr<WorkspaceStores>& stores,
                        const QString& issueId, OrvanePriority current);
// "Unassigned", then the members by name, the current one checked.
void addAssigneeEntries(QMenu* menu, AppModel* app, const std::shared_ptr<WorkspaceStores>& stores,
                        const QString& issueId, const std::optional<QString>& currentAssigneeId);

// The context menu of an issue row: "Open", and when a loaded list holds the issue its status,
// priority and assignee, "Copy Identifier" and "Archive".
void addContextActions(QMenu* menu, AppModel* app, MacRouter* router,
                       const std::shared_ptr<WorkspaceStores>& stores, const QString& issueId);

// The text as a menu or button shows it: "&" is a mnemonic marker there, and names are shown
// as they are.
QString literalText(QString text);

// The glyph size of status controls: 15 points at the standard body size, growing with it.
int statusGlyphSize();

} // namespace IssueMenus

// The status glyph and name of an issue, without a menu (the issue page's header).
class StatusLabel : public QWidget {
    Q_OBJECT
public:
    StatusLabel(OrvaneStatusType type, const QString& name, const std::optional<QString>& colorHex,
                QWidget* parent = nullptr);
    // Another status shown in place.
    void setStatus(OrvaneStatusType type, const QString& name, const std::optional<QString>& colorHex);

private:
    StatusGlyph* m_glyph = nullptr;
    TokenLabel* m_name = nullptr;
};

// The status glyph and name of an issue with the menu of its team's statuses.
class StatusMenu : public QWidget {
    Q_OBJECT
public:
    struct Fields {
        QString issueId;
        QString teamId;
        QString statusId;
        OrvaneStatusType type = OrvaneStatusType::unstarted;
        QString name;
        std::optional<QString> colorHex;
        bool disabled = false;
    };

    StatusMenu(AppModel* app, std::shared_ptr<WorkspaceStores> stores, Fields fields,
               QWidget* parent = nullptr);
    const Fields& fields() const { return m_fields; }
    // Another issue or status shown in place; the menu is filled from these when it opens.
    void setFields(Fields fields);

    QToolButton* button() const { return m_button; }
    // The pop-up; its entries are made as it is about to show.
    QMenu* menu() const { return m_menu; }

private:
    void fillMenu();
    void applyTextColor();

    AppModel* m_app;
    std::shared_ptr<WorkspaceStores> m_stores;
    Fields m_fields;
    StatusGlyph* m_glyph = nullptr;
    QToolButton* m_button = nullptr;
    QMenu* m_menu = nullptr;
};

} // namespace orvane
