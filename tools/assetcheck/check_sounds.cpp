// The loudness check of every sound file under audio/: each is decoded as the game decodes it and
// must keep its group's level (tools/assetgen/sound/levels.h), so no sound is much louder or
// quieter than its neighbours and none clips.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "checks.h"
#include "levels.h"

namespace assetcheck {

namespace fs = std::filesystem;

// Returns figures for the files that could be decoded and measured, in path order, and adds
// problem lines along the way. A sound that breaks its group's rule is both reported and returned;
// one that fails to decode is only reported.
std::vector<SoundLevel> measureSounds(const std::string& audioFolder, Problems& problems) {
    std::vector<SoundLevel> out;
    std::error_code ec;
    // No audio folder gives an empty result and no problem.
    if (!fs::is_directory(audioFolder, ec)) return out;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(audioFolder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".mp3") files.push_back(it->path());
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        SoundLevel s;
        // Forward slashes on every platform, the form groupOf is given, such as ui/gate_fill.mp3.
        s.path = fs::relative(file, audioFolder).generic_string();
        levels::Pcm pcm;
        std::string error;
        if (!levels::decodeMp3(file.string(), pcm, error) || !levels::measure(pcm, s.figures, error)) {
            problems.push_back("audio/" + s.path + ": " + error);
            continue;
        }
        std::string wrong = levels::judge(levels::groupOf(s.path), s.figures);
        if (!wrong.empty()) problems.push_back("audio/" + s.path + ": " + wrong);
        out.push_back(s);
    }
    return out;
}

void checkSoundLevels(const Resolver& r, Problems& problems) {
    auto measured = measureSounds((fs::path(r.root()) / "audio").string(), problems);
    std::printf("sounds: %zu measured\n", measured.size());
}

// Prints the table first and the problems after it, so sounds that break their rule still appear
// with their figures; a file that would not decode appears only as a problem.
int printSoundLevels(const std::string& root) {
    Problems problems;
    auto measured = measureSounds((fs::path(root) / "audio").string(), problems);
    std::printf("%-40s %-7s %9s %9s %9s %7s\n", "sound", "group", "integr.", "mom.max", "peak", "secs");
    for (const auto& s : measured)
        std::printf("%-40s %-7s %9.1f %9.1f %9.1f %7.2f\n", s.path.c_str(),
                    levels::nameOf(levels::groupOf(s.path)), s.figures.integrated, s.figures.momentaryMax,
                    s.figures.truePeak, s.figures.seconds);
    for (const auto& p : problems) std::printf("problem: %s\n", p.c_str());
    return problems.empty() ? 0 : 1;
}

}  // namespace assetcheck
