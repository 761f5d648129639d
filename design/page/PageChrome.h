#pragma once

#include <optional>
#include <QWidget>

class QLabel;

#include "design/views/StateViews.h"

namespace orvane {

// A hairline of one device pixel, horizontal (spans its width) or vertical.
class PageRule : public QWidget {
    Q_OBJECT
public:
    explicit PageRule(bool vertical = false, QWidget* parent = nullptr);
    // The thickness in points on a screen of the given scale.
    static qreal thickness(qreal devicePixelRatio) { return 1.0 / devicePixelRatio; }
    QSize sizeHint() const override { return {1, 1}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool vertical_;
};

// The head of a list page: title, detail and actions over the controls and a count.
class PageHead : public QWidget {
    Q_OBJECT
public:
    PageHead(const QString& title, std::optional<QString> detail = std::nullopt,
             std::optional<QString> count = std::nullopt, QList<QWidget*> actions = {},
             QList<QWidget*> controls = {}, QWidget* parent = nullptr);
    void setCount(std::optional<QString> count);
    // The detail beside the title; none hides it.
    void setDetail(std::optional<QString> detail);
    // The columns of the page's table a narrow window leaves out, named after the count so
    // the person knows they are there.
    void setHiddenColumns(const QStringList& titles);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showCount();

    std::optional<QString> countText_;
    QStringList hiddenColumns_;
    class TokenLabel* count_;
    class TokenLabel* detail_;
};

// One coloured line or paragraph of explanation.
class PageNote : public QWidget {
    Q_OBJECT
public:
    PageNote(const QString& text, std::function<QColor()> color, QWidget* parent = nullptr);
};

// The head of a section inside a page, opaque so it can sit pinned over scrolling rows.
class PageSectionHead : public QWidget {
    Q_OBJECT
public:
    PageSectionHead(const QString& title, std::optional<int> count = std::nullopt,
                    std::optional<QString> description = std::nullopt,
                    std::optional<ViewAction> action = std::nullopt, QWidget* accessory = nullptr,
                    QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class PageEmptyState : public QWidget {
    Q_OBJECT
public:
    PageEmptyState(const QString& symbol, const QString& title, const QString& message,
                   std::optional<ViewAction> action = std::nullopt, QWidget* parent = nullptr);
};

// A whole page: the head over content that takes the rest, on the window background.
QWidget* pageLayout(QWidget* head, QWidget* content, QWidget* parent = nullptr);

// Sets one palette role of a widget to a token colour that follows the appearance.
void paletteWithToken(QWidget* widget, QPalette::ColorRole role, std::function<QColor()> color);
// Fills a widget with a token colour that follows the appearance.
void fillWithToken(QWidget* widget, std::function<QColor()> color);

// Gives a widget a style sheet built from token colours, built again when the appearance
// changes, so a sheet never keeps the colours of the appearance it was made in.
void styleWithTokens(QWidget* widget, std::function<QString()> sheet);
// The same for the common case: text in one token colour.
void colorWithToken(QWidget* widget, std::function<QColor()> color);
// A plain-text label in `font`, in a token colour that follows the appearance.
QLabel* plainTextLabel(const QString& text, const QFont& font, std::function<QColor()> color,
                       QWidget* parent);

} // namespace orvane
