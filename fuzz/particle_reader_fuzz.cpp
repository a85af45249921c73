// Feeds arbitrary bytes to the effect reader as the content of a property-list file. The reader
// only takes files, so each input is written to one scratch file first.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "stage.h"

namespace {
std::string g_path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    stage::setLogHook([](const std::string&) {});
    std::string folder = (std::filesystem::temp_directory_path() / "fuzz-particles-XXXXXX").string();
    if (!::mkdtemp(&folder[0])) {
        std::perror("fuzz: mkdtemp");
        std::exit(1);
    }
    g_path = folder + "/effect.plist";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(g_path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    if (stage::ParticleSystem* system = stage::ParticleSystem::create(g_path)) {
        // A second of simulation: the values the reader let through must be safe to run.
        for (int i = 0; i < 60; ++i) system->update(1.0f / 60);
    }
    stage::AutoreleasePool::getInstance()->clear();
    return 0;
}
