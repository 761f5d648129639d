#pragma once

#include <optional>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "app/pages/DetailPages.h"

class QGridLayout;

namespace orvane {

class AppModel;
class ItemPageView;
class SectionRootView;

// The detail column: the section's root page with one page per entry of the router's path over
// it. Only the top layer shows; covered layers stay alive, hidden and disabled, so a page keeps
// its scroll position, filters and drafts until its entry leaves the path. It follows the
// router and never changes it.
class PageStackView : public QWidget {
    Q_OBJECT
public:
    PageStackView(AppModel* app, MacRouter* router, DetailPages pages, QWidget* parent = nullptr);

    SectionRootView* root() const { return m_root; }
    // The page at a depth of the path; null where none is built (a triage entry the inbox shows).
    ItemPageView* layer(int index) const;
    int layerCount() const { return int(m_layers.size()); }

    // The section's name, as the sidebar shows it.
    QString windowTitleText() const;
    // Empty in settings and under a record's page, otherwise the team the lists are narrowed to.
    QString windowSubtitleText() const;

    // Takes the keyboard focus from a control inside the stack before its page is covered.
    void clearFocusInsideStack();
    // Gives the keyboard to the list of the page on top; false when it has none.
    bool focusTopList();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pathChanged();
    void syncLayers();
    void syncTitle();
    void discard(ItemPageView* layer);
    // Back on a page the person left: the keyboard goes to the control they left it on, or to
    // the page's list when that is gone.
    void restoreFocus(int depth);
    // The kind of the record page on top, if one is.
    std::optional<ContentSelection::Kind> topPageKind() const;

    AppModel* m_app;
    QPointer<MacRouter> m_router;
    DetailPages m_pages;
    QGridLayout* m_layout;
    SectionRootView* m_root;
    QList<QPointer<ItemPageView>> m_layers;
    // By depth (0 the root page): the control that had the keyboard when a page went over it.
    QList<QPointer<QWidget>> m_leftFocus;
    QList<ContentSelection> m_shownPath;
};

} // namespace orvane
