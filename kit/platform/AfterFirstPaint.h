#pragma once

#include <functional>
#include <qcoro/qcorotask.h>
#include <QObject>

namespace orvane {

// Work that start-up does not need for the main window's first picture: it waits here while
// the application is starting and runs on the event loop's next turn after that picture is
// painted, in the order it was handed over. Outside start-up (tests, work handed over later)
// it runs at once.
namespace AfterFirstPaint {

// The application is starting: work handed to `run` waits for `release`.
void hold();
// The first picture is painted: the waiting work runs on the next turn, and from now on at once.
void release();
bool holding();
// Runs `work` now, or after the first picture while start-up holds it; not at all when
// `context` is gone by then.
void run(QObject* context, std::function<void()> work);
// Ends at once, or once the first picture is painted while start-up holds deferred work.
QCoro::Task<void> reached();

} // namespace AfterFirstPaint

} // namespace orvane
