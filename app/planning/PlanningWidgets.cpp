#include "app/planning/PlanningWidgets.h"

#include "design/theme/OrvaneAppearance.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

PlanningConfirm& planningConfirm() {
    static PlanningConfirm confirm = [](QWidget* parent, const QString& title, const QString& message,
                                        const QString& action) {
        QMessageBox box(QMessageBox::Warning, title, title, QMessageBox::NoButton, parent);
        box.setInformativeText(message);
        QPushButton* yes = box.addButton(action, QMessageBox::DestructiveRole);
        box.addButton(u"Cancel"_s, QMessageBox::RejectRole);
        box.setWindowModality(Qt::WindowModal);
        box.exec();
        return box.clickedButton() == yes;
    };
    return confirm;
}

QToolButton* planningMenuButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFont(OrvaneFont::body());
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setStyleSheet(u"QToolButton { padding: 2px 4px; }"
                          u"QToolButton::menu-indicator { image: none; width: 0px; }"_s);
    button->setMenu(new QMenu(button));
    return button;
}

void setMenuButtonText(QToolButton* button, const QString& text, const QIcon& icon) {
    // The column is narrow: long names are cut, and the whole name is the tool tip.
    const QString fitted = button->fontMetrics().elidedText(text, Qt::ElideRight, 180);
    QString shown = fitted;
    button->setText(shown.replace(u'&', u"&&"_s));
    button->setToolTip(fitted == text ? QString() : text);
    button->setAccessibleName(text);
    button->setIcon(icon);
}

QWidget* planningSection(const QString& title, QWidget* content, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (!title.isEmpty()) {
        column->addWidget(new TokenLabel(
            title, OrvaneFont::subheadline(QFont::DemiBold), [] { return OrvaneColor::textSecondary(); },
            box));
    }
    column->addWidget(content);
    return box;
}

StatStripView::StatStripView(QList<StatItem> items, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"StatStripView"_s);
    new QHBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    setItems(std::move(items));
}

void StatStripView::setItems(QList<StatItem> items) {
    if (!m_items.isEmpty() && items.size() == m_items.size()) {
        bool same = true;
        for (qsizetype i = 0; i < items.size() && same; ++i)
            same = items[i].key == m_items[i].key && items[i].value == m_items[i].value &&
                   items[i].detail == m_items[i].detail;
        if (same)
            return;
    }
    m_items = std::move(items);
    auto* row = static_cast<QHBoxLayout*>(layout());
    while (QLayoutItem* item = row->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    row->setSpacing(24);
    for (const StatItem& item : m_items) {
        auto* cell = new QWidget(this);
        auto* column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addWidget(new TokenLabel(
            item.key, OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); }, cell));
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(new TokenLabel(
            item.value, OrvaneFont::font(OrvaneFont::Style::title, QFont::DemiBold),
            [] { return OrvaneColor::textPrimary(); }, cell));
        if (item.detail) {
            line->addWidget(new TokenLabel(
                                *item.detail, OrvaneFont::subheadline(),
                                [] { return OrvaneColor::textTertiary(); }, cell),
                            0, Qt::AlignBottom);
        }
        line->addStretch(1);
        column->addLayout(line);
        row->addWidget(cell);
    }
    row->addStretch(1);
}

OrvaneHealth orvaneHealth(const Health& health) {
    return orvaneHealthFromWire(health.wireValue());
}

} // namespace orvane
