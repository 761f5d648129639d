#pragma once

#include <QLayout>
#include <QList>
#include <utility>

namespace orvane {

// Lays its items out left to right and starts a new line when the next one does not fit the
// width; `spacing` apart in both directions. Each item keeps its preferred size, narrowed
// only when it is wider than the whole line, or, with `setNarrowsToFit`, when its least width
// fits the rest of its line (a line of text that elides stays beside what comes before it).
class WrapLayout : public QLayout {
    Q_OBJECT
public:
    explicit WrapLayout(int spacing = 0, QWidget* parent = nullptr);
    ~WrapLayout() override;

    void setSpacing(int spacing) override;
    void setNarrowsToFit(bool narrows);
    int spacing() const override { return spacing_; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

    // The line of each item when laid out `width` wide (hidden items are skipped: -1).
    QList<int> lines(int width) const;

private:
    // The line and width of each item when laid out `width` wide (hidden items: line -1).
    QList<std::pair<int, int>> placements(int width) const;
    // Places the items in `rect` (or only measures when `apply` is false); returns the height.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int spacing_;
    bool narrowsToFit_ = false;
};

} // namespace orvane
