#pragma once

// A Secret Service of the tests' own: a private D-Bus session with an unlocked gnome-keyring
// daemon on it, in throwaway folders, started at the first test that needs it and made the
// session bus of the whole test program. The person's own bus and keyring are never met. A
// missing daemon fails the test.

#include <gtest/gtest.h>
#include <QString>

namespace orvane::test {

class PrivateKeyring {
public:
    // Starts the keyring once per program; empty when it runs and the program's keychain
    // reaches it, else why not.
    static QString ensure();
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
