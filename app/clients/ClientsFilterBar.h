#pragma once

#include <functional>
#include <QList>
#include <QVariant>
#include <QWidget>

#include "design/page/PageViewPicker.h"

class QBoxLayout;
class QLineEdit;

namespace orvane {

// The head controls of the contacts and companies tables: the saved-view picker beside the
// search field, or above it when the two do not fit side by side. It keeps no state: the page
// owns the selection and the text and hears of every change.
class ClientsFilterBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 10;
    static constexpr int stackedSpacing = 8;
    static constexpr int searchMinWidth = 140;
    static constexpr int searchMaxWidth = 280;

    // `onQuery` hears every change of the search text, typed or set, after it happens.
    ClientsFilterBar(QList<PageViewPicker::Option> options, const QVariant& selection,
                     std::function<void(const QVariant&)> onSelection,
                     std::function<void(const QString&)> onQuery, QWidget* parent = nullptr);

    void setSelection(const QVariant& value);
    QString query() const;
    // Reports the change like typing does, unless the text is already this.
    void setQuery(const QString& text);

    bool isStacked() const { return stacked_; }
    PageViewPicker* picker() const { return picker_; }
    QLineEdit* searchField() const { return search_; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);

    PageViewPicker* picker_;
    QLineEdit* search_;
    QBoxLayout* layout_;
    bool stacked_ = false;
};

} // namespace orvane
