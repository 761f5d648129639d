/*
 * Passes picks and search text straight to the two callbacks, and sets the controls side by side
 * or stacked as the width allows. Each resize hands the new width to arrange(), which switches the
 * layout's direction and fixes the bar's height to match. The constructor leaves the bar in a row
 * until the first resize decides.
 */
#include "app/clients/ClientsFilterBar.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QResizeEvent>

using namespace Qt::StringLiterals;

namespace orvane {

ClientsFilterBar::ClientsFilterBar(QList<PageViewPicker::Option> options, const QVariant& selection,
                                   std::function<void(const QVariant&)> onSelection,
                                   std::function<void(const QString&)> onQuery, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"ClientsFilterBar"_s);
    picker_ = new PageViewPicker(std::move(options), selection, this);
    search_ = new QLineEdit(this);
    search_->setPlaceholderText(u"Search"_s);
    search_->setClearButtonEnabled(true);
    search_->setMinimumWidth(searchMinWidth);
    search_->setMaximumWidth(searchMaxWidth);
    search_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(picker_, &PageViewPicker::selectionChanged, this,
            [onSelection = std::move(onSelection)](const QVariant& value) {
                if (onSelection)
                    onSelection(value);
            });
    // textChanged fires for typing and for setText, and only when the text really changes.
    connect(search_, &QLineEdit::textChanged, this, [onQuery = std::move(onQuery)](const QString& text) {
        if (onQuery)
            onQuery(text);
    });

    layout_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(spacing);
    layout_->addWidget(picker_, 0, Qt::AlignVCenter);
    layout_->addWidget(search_, 1, Qt::AlignVCenter);
    layout_->addStretch(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ClientsFilterBar::setSelection(const QVariant& value) {
    picker_->setSelection(value);
}

QString ClientsFilterBar::query() const {
    return search_->text();
}

void ClientsFilterBar::setQuery(const QString& text) {
    // setText would also move the cursor to the end and clear the undo history, so text that is
    // already there is left alone.
    if (search_->text() != text)
        search_->setText(text);
}

QSize ClientsFilterBar::minimumSizeHint() const {
    // The wider of the two, not their sum, so that a parent can shrink the bar far enough for it
    // to stack.
    const int width = std::max(picker_->minimumSizeHint().width(), searchMinWidth);
    return {width, layout_->sizeHint().height()};
}

void ClientsFilterBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

void ClientsFilterBar::arrange(int width) {
    // With a pill row 300 wide the row needs 300 + 10 + 140 = 450: it stays side by side at 450
    // and stacks at 449.
    const bool stacked = picker_->pillRowWidth() + spacing + searchMinWidth > width;
    // The height is compared too, because the first call can find the direction right but no
    // height fixed yet. The resize that setFixedHeight causes below ends here.
    if (stacked == stacked_ && minimumHeight() == layout_->sizeHint().height())
        return;
    stacked_ = stacked;
    layout_->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    layout_->setSpacing(stacked ? stackedSpacing : spacing);
    layout_->setAlignment(picker_, stacked ? Qt::AlignLeft : Qt::AlignVCenter);
    layout_->setAlignment(search_, stacked ? Qt::AlignLeft : Qt::AlignVCenter);
    layout_->activate();
    setFixedHeight(layout_->sizeHint().height());
}

} // namespace orvane
