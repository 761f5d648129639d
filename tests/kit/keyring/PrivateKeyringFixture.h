#pragma once

// A Secret Service of the tests' own: a private D-Bus session with an unlocked gnome-keyring
// daemon on it, in throwaway folders, started at the first test that needs it and made the
// session bus of the whole test program. The person's own bus and keyring are never met. A
// missing daemon fails the test.

#include <gtest/gtest.h>
#include <QProcess>
#include <QString>

namespace orvane::test {

class PrivateKeyring {
public:
    // Starts the keyring once per program; empty when it runs and the program's keychain
    // reaches it, else why not.
    static QString ensure();
    // A slow keyring: the daemon stopped (SIGSTOP), so that what is asked of it waits, and
    // started again.
    static void pause();
    static void resume();
    // A keyring that refuses writes: the bus answers every item's creation with "access
    // denied" until told otherwise; reads go on. Empty when the bus took the rule, else why not.
    static QString refuseWrites(bool refuse);
};

// Counts the keyring's writes (the Secret Service's CreateItem calls) as the bus routes them,
// whether or not the daemon has answered them yet.
class KeyringWrites {
public:
    KeyringWrites();
    ~KeyringWrites();
    KeyringWrites(const KeyringWrites&) = delete;
    KeyringWrites& operator=(const KeyringWrites&) = delete;
    // Until the watch is on the bus; false when it could not be started.
    bool watching();
    int count();

private:
    QProcess* m_monitor = nullptr;
    QByteArray m_seen;
};

// The frame of every test on the real keyring.
class RealKeyringTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString failure = PrivateKeyring::ensure();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    }
};

} // namespace orvane::test
