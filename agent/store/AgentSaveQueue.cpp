#include "agent/store/AgentSaveQueue.h"

#include "agent/core/AgentLog.h"
#include "agent/store/AgentStoreFiles.h"

#include <QFileInfo>
#include <QMultiHash>
#include <QThread>
#include <QThreadPool>

namespace orvane::agentfile {

using namespace Qt::Literals::StringLiterals;

namespace {

// Every live queue by its file; queues are made and destroyed on the main thread.
QMultiHash<QString, SaveQueue*>& liveQueues() {
    static QMultiHash<QString, SaveQueue*> queues;
    return queues;
}

// The threads every queue writes on. Never destroyed: destroying a pool deletes its threads while
// the system may still be ending them, and a process that exits in that moment has lost track of
// their data. Each queue keeps its own writes in order by running one drain at a time.
QThreadPool& writers() {
    static QThreadPool* const pool = [] {
        auto* threads = new QThreadPool;
        threads->setMaxThreadCount(std::max(4, QThread::idealThreadCount()));
        return threads;
    }();
    return *pool;
}

} // namespace

// Awaits the write that holds save `number`; gives that write's failure.
class SaveQueue::Written {
public:
    Written(SaveQueue* queue, quint64 number)
        : m_queue(queue)
        , m_number(number) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        m_queue->m_waiters.append({m_number, handle, &m_error});
    }
    std::optional<QString> await_resume() { return std::move(m_error); }

private:
    SaveQueue* m_queue;
    quint64 m_number;
    std::optional<QString> m_error;
};

SaveQueue::SaveQueue(QString path, Snapshot snapshot)
    : m_path(std::move(path))
    , m_snapshot(std::move(snapshot))
    , m_shared(std::make_shared<Shared>()) {
    m_shared->writer = &writeAtomically;
    liveQueues().insert(m_path, this);
}

SaveQueue::~SaveQueue() {
    // Once the drain has said it is done it touches only what it shares, so the queue may go.
    flush();
    liveQueues().remove(m_path, this);
    // The writes are on the disk. A coroutine still waiting to hear so holds no share in the
    // store being torn down with this queue, so it is not resumed into it.
}

void SaveQueue::setWriter(Writer writer) {
    flush();
    QMutexLocker lock(&m_shared->mutex);
    m_shared->writer = std::move(writer);
}

quint64 SaveQueue::writes() const {
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->writes;
}

bool SaveQueue::idle() const {
    QMutexLocker lock(&m_shared->mutex);
    return !m_scheduled && !m_shared->running && !m_shared->pending && m_finished == m_shared->submitted &&
           m_waiters.isEmpty();
}

void SaveQueue::schedule() {
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(
        &m_context,
        [this] {
            if (m_scheduled)
                submit();
        },
        Qt::QueuedConnection);
}

quint64 SaveQueue::submit() {
    // The copy holds every change made so far, those asked to be saved later included.
    m_scheduled = false;
    Encode encode = m_snapshot();
    QMutexLocker lock(&m_shared->mutex);
    m_shared->pending = std::move(encode);
    const quint64 number = ++m_shared->submitted;
    if (!m_shared->running) {
        m_shared->running = true;
        writers().start([this, shared = m_shared] { drain(shared); });
    }
    return number;
}

QCoro::Task<void> SaveQueue::save() {
    const quint64 number = submit();
    const std::optional<QString> error = co_await Written(this, number);
    if (error)
        throw AgentStoreError(*error);
}

void SaveQueue::flush() {
    if (m_scheduled)
        submit();
    QMutexLocker lock(&m_shared->mutex);
    while (m_shared->running)
        m_shared->drained.wait(&m_shared->mutex);
}

void SaveQueue::flushFile(const QString& path) {
    const QList<SaveQueue*> queues = liveQueues().values(path);
    for (SaveQueue* queue : queues)
        queue->flush();
}

// On the worker. The queue lives until `running` goes false; after that only `shared` is touched.
void SaveQueue::drain(const std::shared_ptr<Shared>& shared) {
    for (;;) {
        Encode encode;
        Writer writer;
        quint64 number = 0;
        {
            QMutexLocker lock(&shared->mutex);
            if (!shared->pending) {
                shared->running = false;
                shared->drained.wakeAll();
                return;
            }
            encode = std::move(*shared->pending);
            shared->pending.reset();
            number = shared->submitted;
            writer = shared->writer;
        }
        std::optional<QString> error;
        try {
            writer(m_path, encode());
        } catch (const AgentStoreError& failure) {
            error = failure.message();
        } catch (const std::exception& failure) {
            error = u"“%1” could not be written: %2"_s.arg(m_path, QString::fromUtf8(failure.what()));
        }
        encode = nullptr; // the copy of the state goes here, not on the main thread
        if (error) {
            qCWarning(AgentLog::storage()).noquote()
                << u"%1 was not saved: %2"_s.arg(QFileInfo(m_path).fileName(), *error);
        }
        {
            QMutexLocker lock(&shared->mutex);
            ++shared->writes;
        }
        QMetaObject::invokeMethod(
            &m_context, [this, number, error] { finished(number, error); }, Qt::QueuedConnection);
    }
}

void SaveQueue::finished(quint64 number, const std::optional<QString>& error) {
    m_finished = std::max(m_finished, number);
    QList<Waiter> ready;
    for (auto it = m_waiters.begin(); it != m_waiters.end();) {
        if (it->number <= number) {
            ready.append(*it);
            it = m_waiters.erase(it);
        } else {
            ++it;
        }
    }
    for (const Waiter& waiter : std::as_const(ready)) {
        *waiter.error = error;
        waiter.handle.resume();
    }
}

} // namespace orvane::agentfile
