#include "render.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "levels.h"
#include "normalise.h"
#include "wav.h"

extern char** environ;

namespace render {

namespace fs = std::filesystem;

std::string findSoundFont() {
    for (const char* p : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                          "/usr/share/soundfonts/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2"})
        if (fs::exists(p)) return p;
    return "";
}

int run(const std::vector<std::string>& argv, const std::string& log) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A scratch name unique to this output file.
std::string scratch(const Tools& tools, const std::string& mp3, const char* ext) {
    std::string base = fs::path(mp3).parent_path().filename().string() + "_" + fs::path(mp3).stem().string();
    for (char& c : base)
        if (c == ' ') c = '_';
    return tools.workDir + "/" + base + ext;
}

bool encode(const std::string& wavPath, const std::string& mp3, int kbps, const std::string& log,
            std::string& error) {
    fs::create_directories(fs::path(mp3).parent_path());
    std::string part = mp3 + ".part";
    if (run({"lame", "--silent", "--noreplaygain", "-b", std::to_string(kbps), wavPath, part}, log) != 0) {
        error = "lame failed: " + slurp(log);
        return false;
    }
    fs::rename(part, mp3);
    return true;
}

levels::Pcm toPcm(const wav::Audio& a) {
    levels::Pcm p{a.channels, a.rate, std::vector<float>(a.samples.size())};
    for (size_t i = 0; i < a.samples.size(); ++i) p.samples[i] = a.samples[i] / 32768.f;
    return p;
}

wav::Audio toAudio(const levels::Pcm& p) {
    wav::Audio a{p.channels, p.rate, std::vector<int16_t>(p.samples.size())};
    for (size_t i = 0; i < p.samples.size(); ++i)
        a.samples[i] = static_cast<int16_t>(std::clamp(std::lround(p.samples[i] * 32767.0), -32768L, 32767L));
    return a;
}

// How close the encoded file must come to the rule; tighter than the rule itself, so that the
// check of the finished set never sits on its edge.
constexpr double kLoudnessMargin = 0.3, kPeakMargin = 0.2;

// Normalises the rendered sound for its group, encodes it, and measures the MP3 as the game
// decodes it. The encoder moves loudness and peaks a little; when the file misses, the aim is
// moved by the miss and the sound encoded again.
bool finish(const wav::Audio& rendered, const std::string& audioPath, const std::string& wavPath,
            const std::string& mp3, int kbps, const std::string& log, std::string& error) {
    const levels::Group group = levels::groupOf(audioPath);
    const levels::Pcm pcm = toPcm(rendered);
    normalise::Aim aim = normalise::aimFor(group);
    levels::Figures encoded;
    for (int attempt = 0; attempt < 4; ++attempt) {
        levels::Pcm p = pcm;
        levels::Figures before;
        if (!normalise::apply(group, aim, p, before, error)) return false;
        if (!wav::write(wavPath, toAudio(p))) {
            error = "cannot rewrite " + wavPath;
            return false;
        }
        if (!encode(wavPath, mp3, kbps, log, error)) return false;
        levels::Pcm decoded;
        if (!levels::decodeMp3(mp3, decoded, error) || !levels::measure(decoded, encoded, error))
            return false;
        double miss = levels::targetOf(group) - levels::ruleFigure(group, encoded);
        double over = encoded.truePeak - (levels::kTruePeakCeiling - kPeakMargin);
        if (std::fabs(miss) <= kLoudnessMargin && over <= 0) return true;
        aim.loudness += miss;
        if (over > 0) aim.truePeak -= over;
    }
    error = "after encoding: " + levels::judge(group, encoded);
    return false;
}

// A sound that came out silent (a wrong program or note) is an error; clipping is reported.
bool audible(const wav::Audio& a, const std::string& name, std::string& error) {
    if (wav::peak(a) < 1000) {
        error = "the rendered sound is silent";
        return false;
    }
    if (wav::clippedShare(a) > 0.001) std::fprintf(stderr, "soundgen: warning: %s clips\n", name.c_str());
    return true;
}

}  // namespace

bool song(const Tools& tools, const midi::Song& s, bool loop, const std::string& audioPath,
          const std::string& mp3, std::string& error) {
    std::string mid = scratch(tools, mp3, ".mid"), wavPath = scratch(tools, mp3, ".wav"),
                log = scratch(tools, mp3, ".log");
    if (!s.write(mid)) {
        error = "cannot write " + mid;
        return false;
    }
    // -n: no MIDI input, -i: no shell, -F: render the file as fast as possible.
    if (run({"fluidsynth", "-n", "-i", "-q", "-g", "0.4", "-r", "44100", "-F", wavPath, tools.soundFont, mid},
            log) != 0) {
        error = "fluidsynth failed: " + slurp(log);
        return false;
    }
    wav::Audio a;
    if (!wav::read(wavPath, a)) {
        error = "fluidsynth wrote no readable WAV";
        return false;
    }
    if (loop) {
        wav::foldLoop(a, static_cast<size_t>(std::lround(s.seconds() * a.rate)));
    } else {
        // Effects stay short: the song's own length plus a little ring, faded out.
        wav::endAt(a, s.seconds() + 0.25, 0.3);
        wav::trimTail(a, 0.05);
    }
    if (!audible(a, mp3, error)) return false;
    return finish(a, audioPath, wavPath, mp3, loop ? 128 : 112, log, error);
}

bool voice(const Tools& tools, const std::string& text, const std::string& audioPath, const std::string& mp3,
           std::string& error) {
    std::string wavPath = scratch(tools, mp3, ".wav"), log = scratch(tools, mp3, ".log"),
                textPath = scratch(tools, mp3, ".txt");
    {
        std::ofstream t(textPath);
        t << text << "\n";
        if (!t) {
            error = "cannot write " + textPath;
            return false;
        }
    }
    // Festival's HTS voice of a young woman (cmu_us_slt_arctic_hts): the clearest English voice
    // Debian has, soft and warm. Spoken 10 % slower than her own pace ("-r" is the speed rate of
    // the HTS engine), which a small child follows more easily. The text goes in as a file, so
    // nothing in it is read as a command.
    if (run({"text2wave", "-eval", "(voice_cmu_us_slt_arctic_hts)", "-eval",
             "(set! hts_engine_params (append hts_engine_params '((\"-r\" 0.9))))", textPath, "-o", wavPath},
            log) != 0) {
        error = "festival (text2wave) failed: " + slurp(log);
        return false;
    }
    wav::Audio a;
    if (!wav::read(wavPath, a)) {
        error = "festival wrote no readable WAV";
        return false;
    }
    wav::trimTail(a, 0.1);
    if (!audible(a, mp3, error)) return false;
    return finish(a, audioPath, wavPath, mp3, 96, log, error);
}

}  // namespace render
