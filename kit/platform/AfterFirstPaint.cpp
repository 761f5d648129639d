#include "kit/platform/AfterFirstPaint.h"

#include "api/core/TimerAwait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>

namespace orvane::AfterFirstPaint {

namespace {

struct Waiting {
    QPointer<QObject> context;
    std::function<void()> work;
};

bool held = false;

QList<Waiting>& waiting() {
    static QList<Waiting> list;
    return list;
}

void runWaiting() {
    // Work handed over meanwhile joins the end of the queue, so the order holds.
    while (!waiting().isEmpty()) {
        const Waiting item = waiting().takeFirst();
        if (item.context)
            item.work();
    }
}

// Runs the waiting work from the event queue, ahead of the events of normal priority.
class Runner : public QObject {
protected:
    void customEvent(QEvent*) override {
        runWaiting();
        deleteLater();
    }
};

} // namespace

void hold() {
    held = true;
}

void release() {
    if (!held)
        return;
    held = false;
    auto* runner = new Runner;
    QCoreApplication::postEvent(runner, new QEvent(QEvent::User), Qt::HighEventPriority);
}

bool holding() {
    return held;
}

void run(QObject* context, std::function<void()> work) {
    if (!held && waiting().isEmpty()) {
        work();
        return;
    }
    waiting().append(Waiting{context, std::move(work)});
}

QCoro::Task<void> reached() {
    if (!held && waiting().isEmpty())
        co_return;
    // Awaited as a timer rather than through its signal: the signal's private tag argument is
    // bound as a null reference on the way to a coroutine, which the sanitizers report. The
    // timer is active while awaited; the released work fires it at once.
    QTimer due;
    due.setSingleShot(true);
    due.start(std::chrono::hours(24));
    run(&due, [&due] { due.start(0); });
    co_await timedOut(due);
}

} // namespace orvane::AfterFirstPaint
