#pragma once

// What every harness shares: the libFuzzer entry point and a check that stops the run with a
// message, so that libFuzzer and the corpus replay both report a broken property as a crash.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <QtGlobal>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);               \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

// Drops Qt's log output: the code under test logs what it refuses, and a line per input would
// slow the fuzzer down. Fatal messages still end the run.
inline void fuzzQuietQtLogs() {
    static const bool installed = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return true;
    }();
    (void)installed;
}
