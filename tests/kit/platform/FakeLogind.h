#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QList>
#include <QObject>
#include <QString>

namespace orvane::test {

// Stands in for logind's manager on a private bus: hands out inhibitors as the read end's
// partner of a pipe, so the test sees when the holder closes its descriptor, and sends the
// announcements the test asks for.
class FakeLogind : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    struct Inhibitor {
        QString what;
        QString who;
        QString why;
        QString mode;
        int watchFd = -1; // the pipe's read end, kept here; none until answered
    };

    // Registers the manager and takes the name "org.freedesktop.login1" on `bus`.
    explicit FakeLogind(QDBusConnection bus);
    ~FakeLogind() override;

    bool isRegistered() const { return m_registered; }
    const QList<Inhibitor>& inhibitors() const { return m_inhibitors; }
    // The holder of inhibitor `index` still keeps its descriptor open.
    bool isHeld(int index) const;
    int heldCount() const;

    // While set, Inhibit's answers wait for `answerInhibits`.
    bool holdAnswers = false;
    void answerInhibits();

    void prepareForSleep(bool starting);
    void prepareForShutdown(bool starting);

public Q_SLOTS:
    Q_SCRIPTABLE QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                                 const QString& mode);

private:
    void announce(const QString& member, bool starting);

    QDBusConnection m_bus;
    QDBusUnixFileDescriptor handOut(qsizetype index);

    QList<Inhibitor> m_inhibitors;
    QList<std::pair<QDBusMessage, qsizetype>> m_unanswered;
    bool m_registered = false;
};

} // namespace orvane::test
