#pragma once

#include <memory>
#include <optional>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace orvane {

class MacRouter;
class WorkspaceStores;

// The home page of the work section: what to pick up again, what needs attention, the recent
// trail and the captures waiting in triage.
class FocusView : public QWidget {
    Q_OBJECT
public:
    struct Item {
        enum class Group { continueCards, attention, recent, inbox };
        Group group = Group::continueCards;
        QString id;
        friend bool operator==(const Item&, const Item&) = default;
    };

    FocusView(std::shared_ptr<WorkspaceStores> stores, MacRouter* router, QWidget* parent = nullptr);

    // Layout by the width of the scrolling area; 0 means not measured yet.
    static int continueColumns(double areaWidth);
    static bool isWide(double areaWidth);
    static double inboxWidth(double areaWidth);

    double areaWidth() const { return m_areaWidth; }
    void setAreaWidth(double width);
    QList<Item> focusOrder() const;
    const std::optional<Item>& focusedItem() const { return m_focus; }
    // Steps the keyboard focus; returns whether the key was handled.
    bool step(int delta);
    bool openFocused();
    QStringList shownTitles() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();

    std::shared_ptr<WorkspaceStores> m_stores;
    QPointer<MacRouter> m_router;
    double m_areaWidth = 0;
    std::optional<Item> m_focus;
    QVBoxLayout* m_content = nullptr;
    QStringList m_titles;
};

} // namespace orvane
