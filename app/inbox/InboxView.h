#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QPointer>
#include <QWidget>

#include "app/shell/MacRouter.h"
#include "kit/stores/InboxStore.h"

#include <memory>
#include <optional>

class QMenu;
class QPushButton;

namespace orvane {

class AppModel;
class InboxListModel;
class LoadsOnce;
class PageHead;
class PageRows;
class PageViewPicker;
class LoadStateView;
class TriagePane;
class WorkspaceStores;

// The inbox section's page: the captures waiting for a decision, grouped by team, and the
// person's updates, in one keyboard list; beside it the open capture's triage pane.
class InboxView : public QWidget {
    Q_OBJECT
public:
    // One entry of the list, top to bottom.
    struct ListEntry {
        enum class Type { note, sectionHead, emptyState, groupHeader, capture, notification, loadMore };
        Type type = Type::note;
        QString id;     // the capture's issue or the notification (rows only)
        QString text;   // title or note text
        QString detail; // description or message
        std::optional<int> count;
        enum class Tone { faint, warning, danger } tone = Tone::faint; // notes
        friend bool operator==(const ListEntry&, const ListEntry&) = default;
    };

    InboxView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
              QWidget* parent = nullptr);
    ~InboxView() override;

    // The list's width for a body this wide beside an open capture: 46 %, at least 360 and at
    // most 620 points. With none open, the list takes all but the empty pane's 256 points, up to
    // 760, and never less than beside a capture.
    static double listWidth(double bodyWidth, bool captureOpen = true);
    static constexpr double emptyPaneWidth = 256;
    static constexpr double widestIdleList = 760;
    // Capture rows show their wide layout from a list width of 480 points.
    static bool usesWideRows(double listWidth) { return listWidth >= 480; }
    // What the updates section says when it has nothing for the filter.
    static QString emptyUpdatesText(const NotificationFilter& filter);

    QList<ListEntry> entries() const;
    // The rows in keyboard order, as detail selections.
    QList<ContentSelection> order() const;
    // The open action of the list.
    void openRow(const ContentSelection& row);
    // The context menu of a row; the caller owns it.
    QMenu* contextMenu(const ContentSelection& row);

    double currentListWidth() const { return m_listWidth; }
    // The layout capture rows are drawn in now.
    bool drawsWideRows() const { return usesWideRows(m_listWidth); }
    PageRows* rows() const { return m_rows; }
    QPushButton* markAllReadButton() const { return m_markAllRead; }
    QPushButton* captureButton() const { return m_capture; }
    PageViewPicker* filterPicker() const { return m_picker; }
    QPushButton* loadMoreButton() const { return m_loadMore; }
    TriagePane* triagePane() const { return m_pane; }
    // The placeholder's title in the right column; empty while a pane is shown.
    QString placeholderTitle() const { return m_placeholderTitle; }
    bool showsLoading() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InboxStore* inbox() const;
    const WorkspaceLookup& lookup() const;
    void update();
    void updateHead();
    void rebuildList();
    void placeListWidgets();
    void updateRightColumn();
    void setBodyWidth(double width);
    void openNotification(const QString& id);
    void onRefreshToken();
    void onPathChanged();

    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    std::shared_ptr<WorkspaceStores> m_stores;

    PageHead* m_head = nullptr;
    QPushButton* m_markAllRead = nullptr;
    QPushButton* m_capture = nullptr;
    PageViewPicker* m_picker = nullptr;
    QWidget* m_body = nullptr;
    LoadStateView* m_loadView = nullptr;
    PageRows* m_rows = nullptr;
    InboxListModel* m_model = nullptr;
    QWidget* m_right = nullptr;
    QWidget* m_rightContent = nullptr;
    TriagePane* m_pane = nullptr;
    QPushButton* m_loadMore = nullptr;
    LoadsOnce* m_loads = nullptr;
    QString m_placeholderTitle;
    double m_listWidth = 360;
};

} // namespace orvane
