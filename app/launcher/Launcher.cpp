// The `orvane` executable. Reading the desktop's font configuration (FcInit) and mapping the
// program's fifty-odd libraries are the two longest steps before the first picture, and neither
// needs the other: this small program starts the first on a thread, then loads the program
// library, which links Qt and everything else, and runs it. The same thread then faults in the
// heap the first frame is built in (see WarmHeap).
//
// It links the C library alone. Every symbol the loader binds while it maps the program (some
// thirteen thousand, most of them Qt's own) is looked up through this executable's libraries
// first, and then through the program's; the C++ library and fontconfig with its five libraries
// would stand before Qt in each of those lookups. So fontconfig is loaded here by hand, and this
// file uses nothing of the C++ library's.

#include "api/core/ThreadPlacement.h"
#include "app/launcher/ProgramEntry.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <semaphore.h>
#include <sys/mman.h>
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

// Each page of memory is faulted in on its first touch, a few microseconds each; the first frame
// touches some thousands of new heap pages on the main thread (its widgets and their caches, and
// its pixels where the platform paints into memory of ours). Room for them is taken from the heap
// before anything else is, handed back to malloc at once, and faulted in on the configuration's
// thread while the main thread loads the program. A small block allocated after it and kept for
// the process's life stops malloc giving that room straight back to the system; the main thread's
// allocations use it first, so it is no more memory than the application soon holds anyway.
class WarmHeap {
public:
    void reserve() {
        void* blocks[blockCount];
        for (void*& block : blocks)
            block = std::malloc(blockSize);
        m_fence = std::malloc(1);
        std::uintptr_t from = UINTPTR_MAX;
        std::uintptr_t to = 0;
        for (void* block : blocks) {
            if (block == nullptr)
                continue;
            const auto start = reinterpret_cast<std::uintptr_t>(block);
            from = start < from ? start : from;
            to = start + blockSize > to ? start + blockSize : to;
        }
        for (void* block : blocks)
            std::free(block);
        // Only one run of the heap is worth faulting in; an allocator that placed the blocks apart
        // (a sanitizer's, say) is left alone.
        const std::size_t expected = std::size_t(blockCount) * blockSize;
        if (to == 0 || m_fence == nullptr || to - from > expected + expected / 8)
            return;
        const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
        m_from = reinterpret_cast<char*>((from + page - 1) & ~(page - 1));
        m_to = reinterpret_cast<char*>(to & ~(page - 1));
    }

    // On the configuration's thread. Faulting in does not change what the pages hold, so it may
    // run while the main thread already allocates from them; it goes a slice at a time, as it holds
    // the process's memory map for reading meanwhile, which the loader's mapping waits for.
    void faultIn() const {
        for (char* at = m_from; at < m_to; at += slice) {
            const std::size_t length = std::size_t(m_to - at) < slice ? std::size_t(m_to - at) : slice;
            if (madvise(at, length, MADV_POPULATE_WRITE) != 0)
                return; // a kernel before 5.14, or memory given back meanwhile
        }
    }

private:
    // Below the least size glibc gives a mapping of its own (128 KiB), so the blocks come from
    // the heap itself, one after the other: about 8 MiB in all.
    static constexpr std::size_t blockSize = 120 * 1024;
    static constexpr int blockCount = 70;
    static constexpr std::size_t slice = 256 * 1024;

    void* m_fence = nullptr;
    char* m_from = nullptr;
    char* m_to = nullptr;
};

WarmHeap warmHeap;

void* readConfiguration(void* fcInit) {
    reinterpret_cast<FcInitFunction>(fcInit)();
    countDown();
    warmHeap.faultIn();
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
    warmHeap.reserve();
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
