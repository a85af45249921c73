// soundgen: makes every sound of the game.
//   soundgen --out DIR [--jobs N] [--soundfont FILE] [--midi-only]
// writes DIR/ui/*.mp3, DIR/bg/*.mp3 and DIR/update_v11/*.mp3. Each sound is one job; jobs run in
// parallel because fluidsynth and lame use one core each.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pieces.h"
#include "render.h"

namespace fs = std::filesystem;

// Builds a list of named jobs from the music, effects and voices, then runs them on a pool of
// threads. Options are checked before anything is created, with exit code 2 for wrong usage and 1
// for a missing sound font or a failed job. With --midi-only the songs are written as MIDI files
// and the voices are left out. The job list is complete before the first thread starts and is not
// changed afterwards, so the workers read it without a lock.
int main(int argc, char** argv) {
    std::string out, soundFont = render::findSoundFont();
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    bool midiOnly = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Advances i past the value so that it is not parsed as an option. A missing value reads
        // as empty: a final "--out" then stops at the check below, and a final "--jobs" gives one
        // thread.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--out")
            out = value();
        else if (a == "--soundfont")
            soundFont = value();
        else if (a == "--jobs")
            threads = std::max(1, std::atoi(value().c_str()));
        else if (a == "--midi-only")
            midiOnly = true;
        else {
            std::fprintf(stderr, "usage: soundgen --out DIR [--jobs N] [--soundfont FILE] [--midi-only]\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "soundgen: --out DIR is needed\n");
        return 2;
    }
    if (soundFont.empty() && !midiOnly) {
        std::fprintf(stderr, "soundgen: no General-MIDI sound font found (install fluid-soundfont-gm)\n");
        return 1;
    }
    auto start = std::chrono::steady_clock::now();
    // Jobs hold this by reference, so it must outlive the joins. The work folder is likewise
    // created before the threads and removed after them.
    render::Tools tools{soundFont, out + "/.work"};
    fs::create_directories(tools.workDir);

    std::vector<std::pair<std::string, std::function<bool(std::string&)>>> jobs;
    auto all = pieces::music();
    auto effects = pieces::effects();
    all.insert(all.end(), effects.begin(), effects.end());
    for (const auto& p : all) {
        std::string mp3 = out + "/" + p.path;
        if (midiOnly) {
            jobs.push_back({p.path, [p, mp3](std::string& err) {
                                fs::create_directories(fs::path(mp3).parent_path());
                                bool ok = p.song.write(fs::path(mp3).replace_extension(".mid").string());
                                if (!ok) err = "cannot write MIDI";
                                return ok;
                            }});
            continue;
        }
        jobs.push_back({p.path, [&tools, p, mp3](std::string& err) {
                            return render::song(tools, p.song, p.loop, p.path, mp3, err);
                        }});
    }
    if (!midiOnly)
        for (const auto& v : pieces::voices()) {
            std::string mp3 = out + "/" + v.path;
            // Copies v and mp3, because the list from voices() is gone when the loop ends, before
            // the job runs.
            jobs.push_back({v.path, [&tools, v, mp3](std::string& err) {
                                return render::voice(tools, v.text, v.path, mp3, err);
                            }});
        }

    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex printing;
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            // The atomic increment gives each index to one thread. Threads take the next job as
            // they become free, so long songs do not hold up a fixed share of the work.
            for (size_t k; (k = next++) < jobs.size();) {
                std::string error;
                if (!jobs[k].second(error)) {
                    // A failure is counted and printed, and the worker moves on to the next job.
                    ++failures;
                    std::lock_guard<std::mutex> lock(printing);
                    std::fprintf(stderr, "soundgen: %s: %s\n", jobs[k].first.c_str(), error.c_str());
                }
            }
        });
    for (auto& t : pool) t.join();
    fs::remove_all(tools.workDir);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soundgen: %zu sounds in %.1f s on %u threads\n", jobs.size(), secs, threads);
    return failures ? 1 : 0;
}
