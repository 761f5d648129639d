#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <QByteArray>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>

namespace orvane::agentfile {

// Writes one of the agent's files on a worker thread, so that no save holds the window. The state stays in
// memory on the main thread, where it is read and changed; the queue only writes copies of it. A save takes a
// copy of the state as it then stands (a maker of the bytes that owns its data, run on the worker), and the
// writes go out one at a time in the order the copies were taken; a copy taken while another waits replaces
// it, the latest winning. Every write is whole and durable (see writeAtomically). Used from the main thread.
class SaveQueue {
public:
    using Encode = std::function<QByteArray()>;
    // Takes a copy of the state as it stands, on the main thread.
    using Snapshot = std::function<Encode()>;
    using Writer = std::function<void(const QString& path, const QByteArray& bytes)>;

    SaveQueue(QString path, Snapshot snapshot);
    // Writes what is still waiting before it goes.
    ~SaveQueue();
    SaveQueue(const SaveQueue&) = delete;
    SaveQueue& operator=(const SaveQueue&) = delete;

    // Asks for a save without waiting for it. The copy is taken when the main thread is next
    // free, so a burst of changes costs one copy and one write; a failure is logged, and the
    // next save writes the state again.
    void schedule();
    // Takes a copy now and ends once a write holding it is on the disk; throws AgentStoreError
    // when that write failed.
    QCoro::Task<void> save();
    // Takes the copy still asked for, then blocks until everything queued is on the disk.
    void flush();
    // Blocks until every queue of the file at `path` has written what it holds: a store opening
    // the file reads what an earlier store of it saved last.
    static void flushFile(const QString& path);

    // What writes the bytes, on the worker; writeAtomically unless a test watches the writes.
    void setWriter(Writer writer);
    // Writes finished so far, failed ones included.
    quint64 writes() const;
    // Whether nothing is asked for, queued, being written, or waiting to be told its write ended.
    bool idle() const;

private:
    struct Waiter {
        quint64 number;
        std::coroutine_handle<> handle;
        std::optional<QString>* error;
    };
    class Written;

    // What the queue shares with the worker. The worker holds its own share: its last touch, the
    // unlock after saying it is done, may come after the queue it woke has gone.
    struct Shared {
        mutable QMutex mutex; // guards what follows
        std::optional<Encode> pending;
        quint64 submitted = 0;  // the number of the latest copy taken
        bool running = false;   // a worker is writing or about to
        QWaitCondition drained; // running went false
        quint64 writes = 0;
        Writer writer;
    };

    quint64 submit();
    void drain(const std::shared_ptr<Shared>& shared);
    void finished(quint64 number, const std::optional<QString>& error);

    const QString m_path;
    const Snapshot m_snapshot;
    QObject m_context; // lives on the main thread: where the worker's results are delivered
    const std::shared_ptr<Shared> m_shared;

    // Main thread only.
    bool m_scheduled = false; // a save was asked for and its copy is not taken yet
    quint64 m_finished = 0;   // every save up to this number has been written or has failed
    QList<Waiter> m_waiters;
};

} // namespace orvane::agentfile
