#pragma once

// The application's one owner of interaction recording: the two device readers of this
// computer, the scanner of the current scope (server, account, workspace), each source's state
// as the person sees it, and the service's figures per source. Main thread only.

#include <QObject>

#include "kit/interactions/InteractionScanner.h"

#include <QHash>
#include <QPointer>

namespace orvane {

class AppServices;

class DeviceRecordingModel : public QObject {
    Q_OBJECT
public:
    struct SourceState {
        std::optional<InteractionScanProgress> progress;
        std::optional<QString> result;
        std::optional<QString> problem;
        bool forgetting = false;
        friend bool operator==(const SourceState&, const SourceState&) = default;
    };

    // `mailSource` is none where the mail folders cannot be reached (a sandbox).
    DeviceRecordingModel(std::shared_ptr<InteractionDeviceSource> calendarSource,
                         std::shared_ptr<InteractionDeviceSource> mailSource, QObject* parent = nullptr);
    // Evolution Data Server's calendars and the local mail folders (none in a sandbox).
    static std::unique_ptr<DeviceRecordingModel> makeDefault();

    void bind(AppServices* services);
    // True when the scope changed: the scanner was remade or dropped and all state cleared.
    bool refreshScanner();

    static std::optional<InteractionScanScope> scanScope(const AppServices& services);
    static QString makeScannerKey(const AppServices& services);

    const std::shared_ptr<InteractionDeviceSource>& calendarSource() const { return m_calendarSource; }
    const std::shared_ptr<InteractionDeviceSource>& mailSource() const { return m_mailSource; }
    const std::shared_ptr<InteractionScanner>& scanner() const { return m_scanner; }
    const QString& scannerKey() const { return m_scannerKey; }
    SourceState state(RecordedInteractionSource source) const { return m_states.value(source); }
    const QHash<RecordedInteractionSource, InteractionSourceStatus>& statuses() const { return m_statuses; }
    bool isRecording(RecordedInteractionSource source) const { return m_tasks.contains(source); }

    // Starts a recording of Mail or Calendar; does nothing while one runs or without a scanner.
    void record(RecordedInteractionSource source, InteractionScanRange range);
    // Stops a running recording; what was sent stays recorded.
    void stop(RecordedInteractionSource source);
    QCoro::Task<void> forget(RecordedInteractionSource source);
    QCoro::Task<void> refreshStatuses();

    std::function<void()> onScannerChange;

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> run(RecordedInteractionSource source, std::shared_ptr<InteractionDeviceSource> reader,
                          InteractionScanRange range, QString key, CancellationToken cancel);
    void setState(RecordedInteractionSource source, SourceState state);
    static QString problemText(const std::exception_ptr& error);

    std::shared_ptr<InteractionDeviceSource> m_calendarSource;
    std::shared_ptr<InteractionDeviceSource> m_mailSource;
    std::shared_ptr<InteractionScanner> m_scanner;
    QHash<RecordedInteractionSource, SourceState> m_states;
    QHash<RecordedInteractionSource, InteractionSourceStatus> m_statuses;
    QString m_scannerKey;
    QPointer<AppServices> m_services;
    QHash<RecordedInteractionSource, std::shared_ptr<CancellationSource>> m_tasks;
    QList<QMetaObject::Connection> m_watch;
};

} // namespace orvane
