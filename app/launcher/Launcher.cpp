// The `orvane` executable. Reading the desktop's font configuration (FcInit) and mapping the
// program's fifty-odd libraries are the two longest steps before the first picture, and neither
// needs the other: this small program starts the first on a thread, then loads the program
// library, which links Qt and everything else, and runs it.
//
// It links the C library alone. Every symbol the loader binds while it maps the program (some
// thirteen thousand, most of them Qt's own) is looked up through this executable's libraries
// first, and then through the program's; the C++ library and fontconfig with its five libraries
// would stand before Qt in each of those lookups. So fontconfig is loaded here by hand, and this
// file uses nothing of the C++ library's.

#include "api/core/ThreadPlacement.h"
#include "app/launcher/ProgramEntry.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <semaphore.h>
#include <unistd.h>

namespace {

constexpr const char* programLibrary = "liborvane_program.so";
// The program links this one; loading it first here hands it the same library.
constexpr const char* fontconfigLibrary = "libfontconfig.so.1";

using FcInitFunction = int (*)();

// Posted once the configuration is read, or once reading it here was given up.
sem_t configured;

void countDown() {
    sem_post(&configured);
}

void* readConfiguration(void* fcInit) {
    reinterpret_cast<FcInitFunction>(fcInit)();
    countDown();
    return nullptr;
}

void waitForConfiguration() {
    // Each wait passes the post on, for the next one.
    while (sem_wait(&configured) != 0) {
    }
    countDown();
}

// On another CPU than the main thread's, where the loader works meanwhile (see ThreadPlacement).
void startReadingConfiguration() {
    sem_init(&configured, 0, 0);
    void* fontconfig = dlopen(fontconfigLibrary, RTLD_NOW | RTLD_LOCAL);
    void* fcInit = fontconfig != nullptr ? dlsym(fontconfig, "FcInit") : nullptr;
    // Otherwise the program reads it when it first needs it (or says what it lacks).
    if (fcInit == nullptr ||
        !orvane::ThreadPlacement::startBesideMainThread(nullptr, &readConfiguration, fcInit, true))
        countDown();
}

// Beside this executable, wherever the build or installation put the two. The folder is read
// from the kernel's link to the executable rather than left to the loader's run path, which a
// sanitizer's interposed dlopen would look up as its own.
// Written into `path`, of `size` bytes.
void programLibraryPath(char* path, std::size_t size) {
    const ssize_t length = readlink("/proc/self/exe", path, size);
    const bool read = length > 0 && std::size_t(length) < size;
    if (read)
        path[length] = '\0';
    const char* slash = read ? std::strrchr(path, '/') : nullptr;
    const std::size_t folder = slash != nullptr ? std::size_t(slash - path) + 1 : 0;
    if (folder + std::strlen(programLibrary) >= size) {
        std::snprintf(path, size, "%s", programLibrary);
        return;
    }
    std::strcpy(path + folder, programLibrary);
}

} // namespace

int main(int argc, char** argv) {
    orvane::ThreadPlacement::noteMainThreadCpu();
    startReadingConfiguration();
    char path[PATH_MAX];
    programLibraryPath(path, sizeof path);
    void* program = dlopen(path, RTLD_LAZY | RTLD_GLOBAL);
    if (program == nullptr) {
        std::fprintf(stderr, "orvane: the program could not be loaded: %s\n", dlerror());
        return 127;
    }
    auto* run = reinterpret_cast<decltype(&orvane_main)>(dlsym(program, "orvane_main"));
    if (run == nullptr) {
        std::fprintf(stderr, "orvane: %s has no entry point: %s\n", path, dlerror());
        return 127;
    }
    return run(argc, argv, &waitForConfiguration);
}
