// assetgen: draws every picture of the game.
//   assetgen --out DIR [--jobs N] [--only TEXT]   writes DIR/res-normal/<path> for every picture
//   assetgen --contact-sheet FILE [--layouts DIR] one PNG showing every picture family and mock
//                                                 screens (layouts from the source tree's assets/)
//   assetgen --list                               prints the paths it makes
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "contact_sheet.h"
#include "paint.h"
#include "picture_job.h"

namespace {

bool endsWith(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    // The length test must come first: for a shorter s, size() - n would wrap round to a huge
    // position and compare would throw.
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Runs on several threads at once. Each call has its own Surface, but a job's draw must not change
// state that other jobs use.
bool render(const PictureJob& job, const std::string& outDir) {
    paint::Surface s(job.width, job.height);
    bool jpeg = endsWith(job.path, ".jpg");
    if (jpeg) {  // JPEG has no alpha: start from opaque white
        cairo_set_source_rgb(s.cr(), 1, 1, 1);
        cairo_paint(s.cr());
    }
    job.draw(s.cr());
    // A cairo context keeps its first error and ignores later drawing, so one check after the
    // whole job is enough.
    if (cairo_status(s.cr()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: drawing %s failed: %s\n", job.path.c_str(),
                     cairo_status_to_string(cairo_status(s.cr())));
        return false;
    }
    std::string path = outDir + "/res-normal/" + job.path;
    bool ok = jpeg ? s.writeJpeg(path) : s.writePng(path);
    if (!ok) std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return ok;
}

int usage() {
    std::fprintf(stderr,
                 "usage: assetgen --out DIR [--jobs N] [--only TEXT]\n"
                 "       assetgen --contact-sheet FILE [--layouts DIR]\n"
                 "       assetgen --list\n");
    // Differs from the 1 that main returns when work fails.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, sheet, only, layouts;
    // hardware_concurrency may return 0 when the count is unknown.
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps i past the value it takes. A missing value reads as "", so a bare --out ends in
        // usage() below and a bare --jobs becomes 1 thread.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--out")
            out = value();
        else if (a == "--contact-sheet")
            sheet = value();
        else if (a == "--layouts")
            layouts = value();
        else if (a == "--only")
            only = value();
        else if (a == "--jobs")
            threads = std::max(1, std::atoi(value().c_str()));
        else if (a == "--list")
            list = true;
        else
            return usage();
    }
    Jobs jobs = allJobs();
    if (list) {
        for (const auto& j : jobs) std::printf("%s\n", j.path.c_str());
        return 0;
    }
#ifdef ASSETGEN_DEFAULT_LAYOUTS
    if (layouts.empty()) layouts = ASSETGEN_DEFAULT_LAYOUTS;
#endif
    if (!sheet.empty()) return contactsheet::write(jobs, sheet, layouts) ? 0 : 1;
    if (out.empty()) return usage();

    auto start = std::chrono::steady_clock::now();
    // Biggest pictures first, so no thread is left with a large one at the end.
    std::vector<const PictureJob*> todo;
    for (const auto& j : jobs)
        if (only.empty() || j.path.find(only) != std::string::npos) todo.push_back(&j);
    std::stable_sort(todo.begin(), todo.end(), [](const PictureJob* a, const PictureJob* b) {
        return a->width * a->height > b->width * b->height;
    });
    // next++ hands each index to exactly one thread. With 3 pictures and 2 threads, 0, 1 and 2 are
    // drawn, then 3 and 4 end the two loops.
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (size_t k; (k = next++) < todo.size();)
                if (!render(*todo[k], out)) ++failures;
        });
    for (auto& t : pool) t.join();
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %zu pictures in %.1f s on %u threads\n", todo.size(), secs, threads);
    return failures ? 1 : 0;
}
