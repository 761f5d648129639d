/*
 * Supplies the small widgets and dialogs that planning pages build on: confirmation, menu buttons,
 * titled sections, sheets and tones. The one piece of shared state is the confirmation hook, which
 * starts out as askPlanningQuestion and can be replaced by whoever holds its reference.
 */
#include "app/planning/PlanningWidgets.h"

#include "design/page/SheetOverlay.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/theme/OrvaneStyle.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

bool askPlanningQuestion(QWidget* parent, const QString& title, const QString& message,
                         const QString& action) {
    return askInWindow(parent, title, message, action, u"Cancel"_s, true);
}

// Returns a reference to a single function object, so assigning to it changes the answer for every
// later caller in the process.
PlanningConfirm& planningConfirm() {
    static PlanningConfirm confirm = askPlanningQuestion;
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
    // The menu starts empty and belongs to the button; callers fill it through button->menu().
    button->setMenu(new QMenu(button));
    return button;
}

void setMenuButtonText(QToolButton* button, const QString& text, const QIcon& icon) {
    // The column is narrow: long names are cut, and the whole name is the tool tip.
    const QString fitted = button->fontMetrics().elidedText(text, Qt::ElideRight, 180);
    QString shown = fitted;
    // Qt reads a single ampersand as a shortcut mark, so "R&D" is set as "R&&D" to show correctly.
    // Doubling comes after the cut, so the width is measured on the visible text and no pair is
    // split.
    button->setText(shown.replace(u'&', u"&&"_s));
    button->setToolTip(fitted == text ? QString() : text);
    button->setAccessibleName(text);
    button->setIcon(icon);
    OrvaneStyle::spaceIconFromText(button);
}

QWidget* planningSection(const QString& title, QWidget* content, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // An empty title leaves the heading out, along with its spacing.
    if (!title.isEmpty()) {
        column->addWidget(new TokenLabel(
            title, OrvaneFont::subheadline(QFont::DemiBold), [] { return OrvaneColor::textSecondary(); },
            box));
    }
    column->addWidget(content);
    return box;
}

// The slot is captured by reference and must live as long as the page, as a member of it does.
void presentSheet(QWidget* page, QPointer<QDialog>& slot, QDialog* sheet) {
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    slot = sheet;
    // The page is the context, so the handler is dropped with it. The comparison keeps an old
    // sheet that finishes late from clearing a newer one.
    QObject::connect(sheet, &QDialog::finished, page, [&slot, sheet] {
        if (slot == sheet)
            slot = nullptr;
    });
    SheetOverlay::present(sheet, page);
}

OrvaneHealth orvaneHealth(const Health& health) {
    return orvaneHealthFromWire(health.wireValue());
}

OrvaneTone cycleStatusTone(const CycleStatus& status) {
    switch (status.kind()) {
    case CycleStatus::completed:
        return OrvaneTone::ok;
    case CycleStatus::active:
        return OrvaneTone::warn;
    default:
        return OrvaneTone::faint;
    }
}

} // namespace orvane
