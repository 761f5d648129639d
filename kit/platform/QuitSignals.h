#pragma once

#include <QObject>

#include <csignal>
#include <iterator>

class QSocketNotifier;

namespace orvane {

// The signals that ask a desktop program to end (SIGTERM from the session or `kill`, SIGINT
// from a terminal's Ctrl-C, SIGHUP as the terminal goes) become `quitRequested` on the event
// loop, so the application quits in order: what it saves before quitting is saved, and what it
// removes as it ends (the demo's temporary files) is removed, instead of the process ending where
// it stood. The handlers in place before are put back when it goes. One at a time.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Whether the signals are caught (a pipe could not be made otherwise).
    bool listening() const { return m_listening; }

Q_SIGNALS:
    void quitRequested(int signal);

private:
    void receive();

    static constexpr int caught[] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction m_previous[std::size(caught)] = {};
    QSocketNotifier* m_notifier = nullptr;
    bool m_listening = false;
};

} // namespace orvane
