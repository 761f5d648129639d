#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "api/core/CalendarDay.h"
#include "api/core/ServiceEnums.h"
#include "app/shell/AppModel.h"
#include "design/tokens/OrvaneEnums.h"

#include "design/views/StatStripView.h"
#include <exception>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QMenu;
class QToolButton;

namespace orvane {

// Asks before a destructive step: true when the person chose `action`. One hook for the
// planning pages, so tests answer it instead of a modal box.
using PlanningConfirm =
    std::function<bool(QWidget* parent, const QString& title, const QString& message, const QString& action)>;
PlanningConfirm& planningConfirm();
// What the hook does unless a test answers it: the question asked inside the parent's window.
bool askPlanningQuestion(QWidget* parent, const QString& title, const QString& message,
                         const QString& action);

// The tone of a cycle's status: completed ok, active warn, the others faint.
OrvaneTone cycleStatusTone(const CycleStatus& status);

// Runs one store write; a failure becomes the application's error toast.
template <class Start>
QCoro::Task<void> runReported(QPointer<AppModel> app, Start start) {
    std::exception_ptr failure;
    try {
        co_await start();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && app)
        app->showError(failure);
}

// A borderless button that opens its menu and shows the current value.
QToolButton* planningMenuButton(QWidget* parent);
void setMenuButtonText(QToolButton* button, const QString& text, const QIcon& icon = {});

// A titled group of rows, as the inspectors and detail pages lay them out.
QWidget* planningSection(const QString& title, QWidget* content, QWidget* parent = nullptr);

// Opens `sheet` over `page`, deleted once closed, and keeps it in `slot` until it is finished:
// its deletion waits for the event loop, and a closed sheet must not count as open meanwhile.
void presentSheet(QWidget* page, QPointer<QDialog>& slot, QDialog* sheet);

// A coloured dot for a wire health; an unknown text draws the unknown dot.
OrvaneHealth orvaneHealth(const Health& health);

} // namespace orvane
