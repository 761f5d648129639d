#include "tests/kit/keyring/PrivateKeyringFixture.h"

#include "kit/session/Keychain.h"
#include "tests/support/Await.h"

#include <optional>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <signal.h>
#include <sys/prctl.h>
#include <utility>

namespace orvane::test {

namespace {

using namespace Qt::Literals::StringLiterals;

const QString secretsName = u"org.freedesktop.secrets"_s;
const QString defaultCollection = u"/org/freedesktop/secrets/aliases/default"_s;
// The fixture's own connection to the private bus, apart from the program's session bus.
const QString connectionName = u"orvane-private-keyring"_s;

// The daemons live as long as the program: each is sent SIGTERM by the kernel when the program
// ends, even when it crashes. On a normal exit they are stopped with the application object.
QProcess* startDaemon(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& environment) {
    auto* process = new QProcess;
    process->setProcessEnvironment(environment);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process->start(program, arguments);
    return process;
}

QString* folderPath = nullptr;
QString* busAddress = nullptr;
QProcess* busDaemon = nullptr;
QProcess* keyringDaemon = nullptr;

void stopDaemon(QProcess*& daemon) {
    if (!daemon)
        return;
    if (daemon->state() != QProcess::NotRunning) {
        daemon->terminate();
        if (!daemon->waitForFinished(5'000))
            daemon->kill();
        daemon->waitForFinished(5'000);
    }
    delete std::exchange(daemon, nullptr);
}

// With the application object, before the program ends: the keyring goes first, then the bus
// it is on, then their folders.
void stopKeyring() {
    stopDaemon(keyringDaemon);
    QDBusConnection::disconnectFromBus(connectionName);
    stopDaemon(busDaemon);
    if (folderPath) {
        QDir(*folderPath).removeRecursively();
        delete std::exchange(folderPath, nullptr);
    }
    delete std::exchange(busAddress, nullptr);
}

// A property of the default collection, asked for by a plain call: a QDBusInterface would
// introspect the object first, and Qt D-Bus never frees what it makes of the answer.
QVariant collectionProperty(const QDBusConnection& bus, const QString& name) {
    QDBusMessage call = QDBusMessage::createMethodCall(secretsName, defaultCollection,
                                                       u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    call << u"org.freedesktop.Secret.Collection"_s << name;
    const QDBusReply<QDBusVariant> reply = bus.call(call);
    return reply.isValid() ? reply.value().variant() : QVariant();
}

std::optional<bool> defaultCollectionLocked(const QDBusConnection& bus) {
    const QVariant locked = collectionProperty(bus, u"Locked"_s);
    if (!locked.isValid())
        return std::nullopt;
    return locked.toBool();
}

qsizetype itemCount(const QDBusConnection& bus) {
    const QVariant items = collectionProperty(bus, u"Items"_s);
    if (!items.isValid())
        return -1;
    return qdbus_cast<QList<QDBusObjectPath>>(items).size();
}

// The private bus's rules: anything goes, or anything but the creation of keyring items.
bool writeBusConfig(QFile& config, bool refuseWrites) {
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QString refusal = refuseWrites ? u"    <deny send_interface=\"org.freedesktop.Secret.Collection\" "
                                           u"send_member=\"CreateItem\"/>\n"_s
                                         : QString();
    config.write(u"<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                 u" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                 u"<busconfig>\n"
                 u"  <type>session</type>\n"
                 u"  <listen>%1</listen>\n"
                 u"  <auth>EXTERNAL</auth>\n"
                 u"  <policy context=\"default\">\n"
                 u"    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                 u"    <allow eavesdrop=\"true\"/>\n"
                 u"    <allow own=\"*\"/>\n"
                 u"%2"
                 u"  </policy>\n"
                 u"</busconfig>\n"_s.arg(*busAddress, refusal)
                     .toUtf8());
    config.close();
    return true;
}

QString start() {
    QTemporaryDir folder(QDir::tempPath() + u"/orvane-keyring-XXXXXX"_s);
    if (!folder.isValid())
        return u"no temporary folder for the keyring: "_s + folder.errorString();
    folder.setAutoRemove(false);
    folderPath = new QString(folder.path());
    qAddPostRoutine(stopKeyring);
    const QDir root(folder.path());
    for (const QString& sub : {u"run"_s, u"home/.local/share"_s, u"home/.config"_s, u"home/.cache"_s})
        root.mkpath(sub);
    QFile::setPermissions(root.filePath(u"run"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // A session bus that starts nothing on demand: only the daemon below owns the secrets name.
    const QString socket = root.filePath(u"bus"_s);
    const QString address = u"unix:path="_s + socket;
    busAddress = new QString(address);
    QFile config(root.filePath(u"bus.conf"_s));
    if (!writeBusConfig(config, false))
        return u"cannot write "_s + config.fileName();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, root.filePath(u"home"_s));
    environment.insert(u"XDG_RUNTIME_DIR"_s, root.filePath(u"run"_s));
    environment.insert(u"XDG_DATA_HOME"_s, root.filePath(u"home/.local/share"_s));
    environment.insert(u"XDG_CONFIG_HOME"_s, root.filePath(u"home/.config"_s));
    environment.insert(u"XDG_CACHE_HOME"_s, root.filePath(u"home/.cache"_s));
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, address);

    busDaemon =
        startDaemon(u"dbus-daemon"_s,
                    {u"--config-file="_s + config.fileName(), u"--nofork"_s, u"--nopidfile"_s}, environment);
    if (!busDaemon->waitForStarted(10'000))
        return u"dbus-daemon did not start: "_s + busDaemon->errorString();
    const auto connectBus = [&] {
        QDBusConnection::disconnectFromBus(connectionName);
        return QDBusConnection::connectToBus(address, connectionName);
    };
    if (!QTest::qWaitFor([&] { return QFile::exists(socket) && connectBus().isConnected(); }, 10'000))
        return u"the private D-Bus session did not come up at "_s + address;
    QDBusConnection connection = QDBusConnection(connectionName);

    // Given a password on its standard input, the daemon makes the "login" collection, the
    // default one, and unlocks it without asking anybody. The password is thrown away.
    keyringDaemon = startDaemon(u"gnome-keyring-daemon"_s,
                                {u"--foreground"_s, u"--unlock"_s, u"--components=secrets"_s}, environment);
    if (!keyringDaemon->waitForStarted(10'000))
        return u"gnome-keyring-daemon did not start: "_s + keyringDaemon->errorString();
    keyringDaemon->write(QUuid::createUuid().toByteArray(QUuid::Id128));
    keyringDaemon->closeWriteChannel();
    if (!QTest::qWaitFor(
            [&] {
                return keyringDaemon->state() == QProcess::Running &&
                       connection.interface()->isServiceRegistered(secretsName).value() &&
                       defaultCollectionLocked(connection) == false;
            },
            10'000))
        return u"gnome-keyring-daemon gave no unlocked default collection on the private bus"_s;

    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());

    // The program's keychain joins the session bus at its first use and keeps it: one item
    // written through it must land here, not in a keyring met before this one started.
    const qsizetype before = itemCount(connection);
    Keychain probe(u"orvane.test.keyring-probe"_s);
    const QString account = QUuid::createUuid().toString(QUuid::Id128);
    try {
        await(probe.write("probe", account));
    } catch (const KeychainFailure& failure) {
        return u"the keychain could not write to the private keyring: "_s + failure.message();
    }
    const qsizetype after = itemCount(connection);
    await(probe.deleteItem(account));
    if (after != before + 1)
        return u"the program's keychain writes to another keyring than the private one: something "
               u"used it before the first keyring test"_s;
    return {};
}

} // namespace

QString PrivateKeyring::ensure() {
    static const QString failure = start();
    return failure;
}

void PrivateKeyring::pause() {
    if (keyringDaemon && keyringDaemon->processId() > 0)
        ::kill(pid_t(keyringDaemon->processId()), SIGSTOP);
}

void PrivateKeyring::resume() {
    if (keyringDaemon && keyringDaemon->processId() > 0)
        ::kill(pid_t(keyringDaemon->processId()), SIGCONT);
}

QString PrivateKeyring::refuseWrites(bool refuse) {
    if (!folderPath || !busAddress)
        return u"the private keyring is not running"_s;
    QFile config(QDir(*folderPath).filePath(u"bus.conf"_s));
    if (!writeBusConfig(config, refuse))
        return u"cannot write "_s + config.fileName();
    const QDBusMessage reply =
        QDBusConnection(connectionName)
            .call(QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                                 u"org.freedesktop.DBus"_s, u"ReloadConfig"_s));
    if (reply.type() == QDBusMessage::ErrorMessage)
        return u"the bus did not take its new rules: "_s + reply.errorMessage();
    return {};
}

KeyringWrites::KeyringWrites() {
    if (!busAddress)
        return;
    m_monitor = new QProcess;
    m_monitor->setProcessChannelMode(QProcess::SeparateChannels);
    m_monitor->setStandardErrorFile(QProcess::nullDevice());
    m_monitor->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_monitor->start(
        u"dbus-monitor"_s,
        {u"--address"_s, *busAddress,
         u"type='method_call',interface='org.freedesktop.Secret.Collection',member='CreateItem'"_s});
}

KeyringWrites::~KeyringWrites() {
    if (!m_monitor)
        return;
    m_monitor->kill();
    m_monitor->waitForFinished(5'000);
    delete m_monitor;
}

bool KeyringWrites::watching() {
    // The monitor says so at once: it hears its own NameAcquired from the bus.
    return m_monitor &&
           QTest::qWaitFor(
               [&] {
                   m_seen += m_monitor->readAllStandardOutput();
                   return m_seen.contains("NameAcquired") || m_seen.contains("NameLost") ||
                          m_monitor->state() == QProcess::NotRunning;
               },
               10'000) &&
           m_monitor->state() == QProcess::Running;
}

int KeyringWrites::count() {
    if (!m_monitor)
        return 0;
    m_seen += m_monitor->readAllStandardOutput();
    return int(m_seen.count("member=CreateItem"));
}

} // namespace orvane::test
