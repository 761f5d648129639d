#pragma once

// The agent's sign-in listens on fixed loopback ports, so two test programs that sign in at the
// same time (two test runs on one machine, or one started by hand) would take each other's
// ports. A test that binds them holds this lock for its life, taken before it binds: a lock on a
// file every test program on the machine opens, whoever runs it. Holders within one program
// share it, and the system lets it go when a program ends however it ends.

namespace orvane::test {

class SignInPortsLock {
public:
    SignInPortsLock();
    ~SignInPortsLock();
    SignInPortsLock(const SignInPortsLock&) = delete;
    SignInPortsLock& operator=(const SignInPortsLock&) = delete;
};

} // namespace orvane::test
