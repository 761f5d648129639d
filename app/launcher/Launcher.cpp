// The `orvane` executable. Reading the desktop's font configuration (FcInit) and mapping the
// program's fifty-odd libraries are the two longest steps before the first picture, and neither
// needs the other: this small program starts the first on a thread, then loads the program
// library, which links Qt and everything else, and runs it.

#include "api/core/ThreadPlacement.h"
#include "app/launcher/ProgramEntry.h"

#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <latch>
#include <string>
#include <unistd.h>

namespace {

constexpr const char* programLibrary = "liborvane_program.so";

std::latch configured{1};

void* readConfiguration(void*) {
    FcInit();
    configured.count_down();
    return nullptr;
}

void waitForConfiguration() {
    configured.wait();
}

// On another CPU than the main thread's, where the loader works meanwhile (see ThreadPlacement).
void startReadingConfiguration() {
    if (!orvane::ThreadPlacement::startBesideMainThread(nullptr, &readConfiguration, nullptr, true))
        configured.count_down(); // the program reads it when it first needs it
}

// Beside this executable, wherever the build or installation put the two. The folder is read
// from the kernel's link to the executable rather than left to the loader's run path, which a
// sanitizer's interposed dlopen would look up as its own.
std::string programLibraryPath() {
    char executable[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", executable, sizeof executable - 1);
    if (length <= 0)
        return programLibrary;
    const std::string path(executable, std::size_t(length));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(programLibrary)
                                      : path.substr(0, slash + 1) + programLibrary;
}

} // namespace

int main(int argc, char** argv) {
    orvane::ThreadPlacement::noteMainThreadCpu();
    startReadingConfiguration();
    const std::string path = programLibraryPath();
    void* program = dlopen(path.c_str(), RTLD_LAZY | RTLD_GLOBAL);
    if (program == nullptr) {
        std::fprintf(stderr, "orvane: the program could not be loaded: %s\n", dlerror());
        return 127;
    }
    auto* run = reinterpret_cast<decltype(&orvane_main)>(dlsym(program, "orvane_main"));
    if (run == nullptr) {
        std::fprintf(stderr, "orvane: %s has no entry point: %s\n", path.c_str(), dlerror());
        return 127;
    }
    return run(argc, argv, &waitForConfiguration);
}
