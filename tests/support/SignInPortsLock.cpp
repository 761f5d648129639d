#include "tests/support/SignInPortsLock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace orvane::test {

namespace {

// In /tmp itself rather than the temporary folder, which each run may set apart (TMPDIR).
constexpr const char* lockPath = "/tmp/orvane-tests-signin-ports.lock";

// flock locks belong to an open file, so a second open in the same program would wait for the
// first: the program opens it once and counts its holders.
int holders = 0;
int lockFile = -1;

int openLockFile() {
    // Read-only is enough to lock; a file another user made is opened without O_CREAT, which a
    // sticky /tmp refuses for files one does not own.
    int file = ::open(lockPath, O_RDONLY | O_CLOEXEC);
    if (file < 0 && errno == ENOENT)
        file = ::open(lockPath, O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (file >= 0)
        (void)::fchmod(file, 0666); // so other users' runs may open it too; refused when not ours
    return file;
}

} // namespace

SignInPortsLock::SignInPortsLock() {
    if (holders++ > 0)
        return;
    lockFile = openLockFile();
    if (lockFile < 0) {
        ADD_FAILURE() << "The sign-in ports' lock " << lockPath
                      << " could not be opened: " << std::strerror(errno);
        return;
    }
    while (::flock(lockFile, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ADD_FAILURE() << "The sign-in ports' lock could not be taken: " << std::strerror(errno);
            return;
        }
    }
}

SignInPortsLock::~SignInPortsLock() {
    if (--holders > 0 || lockFile < 0)
        return;
    ::close(lockFile); // lets the lock go
    lockFile = -1;
}

} // namespace orvane::test
