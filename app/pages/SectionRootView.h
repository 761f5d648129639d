#pragma once

#include <QPointer>
#include <QWidget>

#include "app/pages/DetailPages.h"
#include "kit/errors/PresentableError.h"

#include <optional>

class QVBoxLayout;

namespace orvane {

class AppModel;
class WorkspaceStores;

// The bottom of the page stack: the root page of the selected section, or the workspace's
// loading row or load error while no workspace is open. Settings need no workspace.
class SectionRootView : public QWidget {
    Q_OBJECT
public:
    enum class Shown { settings, loading, error, page };

    SectionRootView(AppModel* app, MacRouter* router, DetailPages pages, QWidget* parent = nullptr);

    Shown shown() const { return m_shown; }
    QWidget* content() const { return m_content; }
    // The list of `page` that takes the keyboard when its section is switched to: its first
    // shown list of rows (or a view marked as the section's list); null while none shows.
    static QWidget* listOf(const QWidget* page);
    // Marks `view` as its page's list, for a page whose list is not a list of rows. A marked
    // view that takes no keyboard itself (a board of cards) is the list once one of its
    // controls can, and gives the keyboard to its first.
    static void markAsList(QWidget* view);
    // Gives the keyboard to `list` (one listOf found): a list of rows starts at the row whose
    // record is open. False when it cannot take it.
    static bool focusInto(QWidget* list);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sync();
    // Puts the keyboard in the page's list as soon as it shows, unless the person puts it
    // elsewhere first.
    void focusListWhenShown();
    bool focusList();
    void stopWaitingForList();
    void show(Shown shown, QWidget* content);
    void retry();

    AppModel* m_app;
    QPointer<MacRouter> m_router;
    DetailPages m_pages;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_content;
    Shown m_shown = Shown::loading;
    std::optional<SidebarItem::Kind> m_kind;
    const WorkspaceStores* m_stores = nullptr;
    std::optional<PresentableError> m_error;
    bool m_waitingForList = false;
    bool m_listCheckQueued = false; // a look for the list is on its way
};

} // namespace orvane
