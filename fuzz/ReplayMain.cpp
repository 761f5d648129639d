// Runs one of the harnesses over files and folders of inputs without libFuzzer: the corpus
// replay that the test suite runs as a regression test.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// FuzzHarnesses.h is included twice with different meanings of this macro. This pass declares a
// function for each entry; it has to come before the table, which takes their addresses.
#define ORVANE_FUZZ_HARNESS(name) extern "C" int orvaneFuzz_##name(const uint8_t* data, size_t size);
#include "FuzzHarnesses.h"
#undef ORVANE_FUZZ_HARNESS

namespace {

using Harness = int (*)(const uint8_t*, size_t);

struct NamedHarness {
    const char* name;
    Harness run;
};

// The second pass makes table rows: an entry Foo becomes {"Foo", orvaneFuzz_Foo}, so the name
// typed on the command line cannot drift from the function it runs.
#define ORVANE_FUZZ_HARNESS(name) {#name, orvaneFuzz_##name},
const NamedHarness harnesses[] = {
#include "FuzzHarnesses.h"
};
#undef ORVANE_FUZZ_HARNESS

// The match is exact, including case. An unknown name gives null, which main answers with the
// usage text and exit code 2.
Harness harnessNamed(const char* name) {
    for (const NamedHarness& harness : harnesses) {
        if (std::strcmp(harness.name, name) == 0)
            return harness.run;
    }
    return nullptr;
}

void printUsage(const char* program) {
    std::fprintf(stderr, "usage: %s <harness> <input file or folder>...\nharnesses:", program);
    for (const NamedHarness& harness : harnesses)
        std::fprintf(stderr, " %s", harness.name);
    std::fprintf(stderr, "\n");
}

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argc, char** argv) {
    const Harness harness = argc > 1 ? harnessNamed(argv[1]) : nullptr;
    if (!harness) {
        if (argc > 1)
            std::fprintf(stderr, "no such harness: %s\n", argv[1]);
        printUsage(argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> inputs;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path argument(argv[i]);
        // Only files directly inside a folder are taken; its subfolders are not entered.
        if (std::filesystem::is_directory(argument)) {
            for (const auto& entry : std::filesystem::directory_iterator(argument)) {
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
            }
        } else if (std::filesystem::is_regular_file(argument)) {
            inputs.push_back(argument);
        } else {
            // All arguments are resolved before the first harness call, so a mistyped path stops
            // the run with nothing replayed.
            std::fprintf(stderr, "no such input: %s\n", argv[i]);
            return 2;
        }
    }
    // Having nothing to replay is an error, so an empty corpus folder cannot pass as a successful
    // test.
    if (inputs.empty()) {
        printUsage(argv[0]);
        return 2;
    }
    // Directory iteration has no specified order; sorting keeps the replay order stable between
    // runs.
    std::sort(inputs.begin(), inputs.end());
    for (const auto& path : inputs) {
        // An exact-size copy, as libFuzzer hands inputs over, so that a read past the end shows
        // under the sanitizers.
        const std::vector<uint8_t> bytes = readFile(path);
        // Printed before the call, so that if the harness aborts, the last path shown is the input
        // that caused it.
        std::fprintf(stderr, "%s\n", path.c_str());
        harness(bytes.empty() ? nullptr : bytes.data(), bytes.size());
    }
    std::fprintf(stderr, "replayed %zu inputs\n", inputs.size());
    return 0;
}
