#pragma once

#include <memory>
#include <optional>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <QWindow>

#include "design/tokens/OrvaneEnums.h"
#include "design/views/IssueRowView.h"
#include "design/views/ReentryViews.h"

class QBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace orvane {

class AppModel;
class InboxStore;
class LoadsOnce;
class MacRouter;
class LoadStateView;
class WorkStore;
class WorkspaceLookup;
class WorkspaceStores;
struct IssueListItem;

// The home page of the work section: what to pick up again, what needs attention, the recent
// trail and the captures waiting for a decision in the inbox.
class FocusView : public QWidget {
    Q_OBJECT
public:
    struct Item {
        // In keyboard order.
        enum class Group { continueCards, attention, recent, inbox };
        Group group = Group::continueCards;
        QString id;
        friend bool operator==(const Item&, const Item&) = default;
    };

    FocusView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
              QWidget* parent = nullptr);
    ~FocusView() override;

    // Layout by the width of the scrolling area; 0 means not measured yet.
    static int continueColumns(double areaWidth);
    static bool isWide(double areaWidth);
    static double inboxWidth(double areaWidth);
    // The card of a continue item whose brief has not arrived (or could not be fetched).
    static ReentryCardModel placeholderCard(const IssueListItem& item, const WorkspaceLookup& lookup,
                                            bool briefsFailed);
    static OrvaneTone statusTone(OrvaneStatusType type);

    double areaWidth() const { return m_areaWidth; }
    void setAreaWidth(double width);
    QList<Item> focusOrder() const;
    const std::optional<Item>& focusedItem() const { return m_focus; }
    // Steps the keyboard focus; returns whether the key was handled.
    bool step(int delta);
    bool openFocused();
    // The titles of the cards and rows on screen, in keyboard order.
    QStringList shownTitles() const;
    // The continue items whose briefs this page has fetched or asked for.
    const QSet<QString>& briefsAsked() const { return m_briefsAsked; }
    LoadStateView* loadFrame() const { return m_frame; }
    // Whether the page shows the whole of what it loaded: the work store's lists, the Inbox
    // column's, and the continue cards' briefs (not the empty page or the placeholders before).
    bool showsContent() const;
    QWidget* cardOrRow(const Item& item) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Whether nothing of the page is on screen yet: its window is hidden or not yet exposed.
    bool waitsForItsWindow() const;
    void watchExposure();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Section;
    struct Shown;

    WorkStore* work() const;
    InboxStore* inbox() const;
    // The first captures waiting for a decision, as the Inbox column lists them.
    QList<IssueListItem> inboxItems() const;
    const WorkspaceLookup& lookup() const;
    void storeChanged();
    void sync();
    void syncContinue();
    void syncList(Item::Group group);
    void arrange();
    void chainTabOrder();
    void considerBriefs();
    bool handleKey(QKeyEvent* event);
    void setFocusItem(const std::optional<Item>& item);
    void showHighlights();
    void open(const QString& issueId);
    void showContextMenu(const QString& issueId, QWidget* from, const QPoint& at);
    QWidget* makeButton(const Item& item, QWidget* button);
    void watchKeys(QWidget* section);
    void refresh();
    void retryBriefs();
    void reviewAll();

    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    std::shared_ptr<WorkspaceStores> m_stores;
    double m_areaWidth = 0;
    std::optional<Item> m_focus;
    QSet<QString> m_briefsAsked;
    std::optional<QDateTime> m_lastLoadedAt;
    QStringList m_continueIds;

    LoadStateView* m_frame = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_body = nullptr;
    QLabel* m_eyebrow = nullptr;
    QBoxLayout* m_listsLayout = nullptr;
    QWidget* m_inboxBox = nullptr;
    LoadsOnce* m_loads = nullptr;
    std::unique_ptr<Shown> m_shown;
    QList<std::pair<Item, QPointer<QWidget>>> m_buttons;
    bool m_syncing = false;
    QMetaObject::Connection m_focusWatch;
    // The sections wait for the window's first picture (see `sync`).
    bool m_sectionsWaiting = false;
    // The continue cards wait for the briefs being fetched, and the Inbox column for the
    // Inbox's captures, while the window is not yet shown or not yet exposed (its first picture
    // held for the page); they are made once it is, unless their data came first.
    bool m_continueWaiting = false;
    bool m_inboxWaiting = false;
    QPointer<QWindow> m_exposureWatched;
    bool m_exposing = false;
};

} // namespace orvane
