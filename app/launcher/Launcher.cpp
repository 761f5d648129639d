// The `orvane` executable: loads the program library, which links Qt and everything else, and
// runs it.
//
// It links the C library alone. Every symbol the loader binds while it maps the program (some
// thirteen thousand, most of them Qt's own) is looked up through this executable's libraries
// first, and then through the program's; the C++ library would stand before Qt in each of those
// lookups. So this file uses nothing of the C++ library's.
//
// The process has this one thread while the loader works: each page the loader writes while
// another thread runs elsewhere costs it a flush of that CPU's translations as well, so the font
// configuration is read on a thread the program starts once it is loaded.

#include "app/launcher/ProgramEntry.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

constexpr const char* programLibrary = "liborvane_program.so";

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
    return run(argc, argv);
}
