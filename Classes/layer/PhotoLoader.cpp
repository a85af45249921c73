/*
 * Turns photo files into pixel buffers through a queue of jobs and a queue of results, both
 * guarded by one mutex. Callers put requests or a cache clean-up in the job queue; the worker
 * takes one job at a time, runs it outside the lock and queues the result for takeResults.
 * Thumbnails go through a disk cache first, full photos are always decoded from the album.
 * Destroying the loader drops waiting jobs and waits for the one in progress.
 */
#include "layer/PhotoLoader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "Depends/util/PixelScale.h"
#include "stage.h"

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// With this set the constructor starts no thread, and jobs advance only when takeResults is
// called.
#define PHOTO_LOADER_NO_THREADS 1
#endif

namespace {

constexpr int kThumbnailQuality = 85;
// Added after the full entry name, so a temporary file left behind still starts with a photo stem
// and a dot, and prune recognises it.
constexpr const char* kTempMark = ".tmp-";

std::string& chosenCacheFolder() {
    static std::string folder;
    return folder;
}

// Relies on a four-character ending such as ".jpg".
std::string stemOf(const std::string& photoName) { return photoName.substr(0, photoName.size() - 4); }

// A thumbnail's file: the photo's stem, then what makes it stale when it changes.
std::string entryName(const album::Photo& photo, int w, int h) {
    // For example, "a.jpg" of 1000 bytes changed at 5, in a 200 x 150 box, becomes
    // "a.1000.5.200x150.jpg".
    return stemOf(photo.name) + "." + std::to_string(photo.size) + "." + std::to_string(photo.mtimeNs) + "." +
           std::to_string(w) + "x" + std::to_string(h) + ".jpg";
}

// Whether a file of the cache folder is one of ours: a photo stem, a dot, and more.
bool isEntryName(const std::string& name, std::string& stem) {
    const size_t dot = name.find('.');
    if (dot == std::string::npos) return false;
    stem = name.substr(0, dot);
    return album::isPhotoName(stem + ".jpg");
}

// A cache file appears whole or not at all: written under a temporary name, then renamed. It is
// not synced; a thumbnail lost to a power cut is simply made again.
bool writeEntry(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    // The temporary file lies beside its target, because a rename is atomic only within one file
    // system. The six X's are overwritten in place with a unique ending.
    std::string temp = path + kTempMark + "XXXXXX";
    const int fd = ::mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    bool ok = true;
    // One write may take only part of the bytes, so the loop continues from what was accepted and
    // retries after a signal.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += size_t(n);
    }
    // Read before fchmod, which could overwrite errno.
    if (!ok) error = std::strerror(errno);
    ::fchmod(fd, 0644);
    // Closing can report a write error that came late. It counts only if nothing failed earlier,
    // so the first reason is kept.
    if (::close(fd) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool decode(const std::vector<uint8_t>& bytes, int maxW, int maxH, stage::Image& image, std::string& error) {
    if (image.initWithImageDataScaled(bytes.data(), bytes.size(), maxW, maxH)) return true;
    error = stage::Image::lastDecodeError();
    if (error.empty()) error = "not a usable picture";
    return false;
}

}  // namespace

std::string PhotoLoader::cacheFolder() {
    if (!chosenCacheFolder().empty()) return chosenCacheFolder();
    // XDG says relative values are to be ignored.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/glimmerly/thumbs";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.cache/glimmerly/thumbs";
    return "";
}

void PhotoLoader::setCacheFolder(const std::string& folder) {
    // Trailing slashes go, as paths are joined with "/"; a lone "/" stays.
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    chosenCacheFolder() = f;
}

PhotoLoader::PhotoLoader(const std::string& albumFolder, const std::string& cacheFolder, int thumbW,
                         int thumbH, int fullW, int fullH)
    : m_albumFolder(albumFolder),
      m_cacheFolder(cacheFolder),
      m_thumbW(std::max(1, thumbW)),
      m_thumbH(std::max(1, thumbH)),
      m_fullW(std::max(1, fullW)),
      m_fullH(std::max(1, fullH)) {
#ifndef PHOTO_LOADER_NO_THREADS
    // Started in the body, when all members are initialised, because run() uses the mutex and the
    // queues at once.
    m_thread = std::thread([this] { run(); });
#endif
}

PhotoLoader::~PhotoLoader() {
    {
        // The flag is set under the lock so that the worker cannot check it, miss the change and
        // then sleep through the notification.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void PhotoLoader::setQueue(const std::vector<Request>& requests) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A waiting prune stays: it runs once the new work is done.
        std::deque<Job> kept;
        for (Job& job : m_jobs) {
            if (job.prune) kept.push_back(std::move(job));
        }
        m_jobs.clear();
        // New requests go ahead of the kept clean-ups, which therefore still run last.
        for (const Request& r : requests) m_jobs.push_back(Job{r, false, {}});
        for (Job& job : kept) m_jobs.push_back(std::move(job));
    }
    m_wake.notify_all();
}

void PhotoLoader::pushFront(const Request& request) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Two requests pushed one after the other are worked in reverse order, the newest first.
        m_jobs.push_front(Job{request, false, {}});
    }
    m_wake.notify_all();
}

void PhotoLoader::pruneCacheAfterWork(const std::vector<album::Photo>& keep) {
    if (m_cacheFolder.empty()) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The list is copied into the job, so the caller's vector may go before the worker reaches
        // it.
        m_jobs.push_back(Job{Request{}, true, keep});
    }
    m_wake.notify_all();
}

std::vector<PhotoLoader::Result> PhotoLoader::takeResults(size_t max) {
#ifdef PHOTO_LOADER_NO_THREADS
    // One job per call keeps each frame short.
    Job job;
    bool have = false;
    if (!m_jobs.empty()) {
        job = std::move(m_jobs.front());
        m_jobs.pop_front();
        have = true;
    }
    if (have) {
        if (job.prune) {
            prune(job.keep);
        } else {
            // No lock is needed in this branch, since no worker exists. The result is queued
            // before the hand-out below, so the same call can return it.
            m_results.push_back(work(job.request));
        }
    }
#endif
    std::vector<Result> out;
    std::lock_guard<std::mutex> lock(m_mutex);
    while (!m_results.empty() && out.size() < max) {
        out.push_back(std::move(m_results.front()));
        m_results.pop_front();
    }
    return out;
}

bool PhotoLoader::isIdle() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // m_busy covers the time when a job has left its queue but its result has not arrived; without
    // it the loader would look idle in the middle of a decode.
    return m_jobs.empty() && m_results.empty() && !m_busy;
}

std::string PhotoLoader::cachePathFor(const album::Photo& photo) const {
    if (m_cacheFolder.empty()) return "";
    return m_cacheFolder + "/" + entryName(photo, m_thumbW, m_thumbH);
}

void PhotoLoader::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The condition is checked before sleeping and after each wake-up, so a job queued
            // earlier or a spurious wake-up does no harm.
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_stop) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            // Set under the same lock that removes the job, so isIdle cannot see the gap between
            // the two.
            m_busy = true;
        }
        if (job.prune) {
            prune(job.keep);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_busy = false;
            continue;
        }
        // Runs without the lock, so the main thread can queue work and take results during a slow
        // decode.
        Result result = work(job.request);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_results.push_back(std::move(result));
        m_busy = false;
    }
}

// Reads only constant members and its own request, which is why it needs no lock.
PhotoLoader::Result PhotoLoader::work(const Request& request) const {
    if (request.kind == Kind::Thumbnail) return makeThumbnail(request.photo);
    Result result;
    result.name = request.photo.name;
    result.kind = Kind::Full;
    std::vector<uint8_t> bytes;
    stage::Image image;
    if (!album::readPhoto(m_albumFolder, request.photo.name, kMaxPhotoBytes, bytes, result.error))
        return result;
    if (!decode(bytes, m_fullW, m_fullH, image, result.error)) return result;
    result.width = image.getWidth();
    result.height = image.getHeight();
    // Copied out because the image ends with this function.
    result.rgba.assign(image.getData(), image.getData() + image.getDataLen());
    result.ok = true;
    return result;
}

PhotoLoader::Result PhotoLoader::makeThumbnail(const album::Photo& photo) const {
    Result result;
    result.name = photo.name;
    result.kind = Kind::Thumbnail;
    const std::string entry = cachePathFor(photo);
    std::vector<uint8_t> bytes;
    stage::Image image;
    // A cache miss or a damaged entry is not a failure of the photo, so its reason stays out of
    // result.error.
    std::string ignored;

    // A kept thumbnail, if it decodes and has a thumbnail's size; otherwise it is made again.
    if (!entry.empty() && album::readPlainFile(entry, kMaxPhotoBytes, bytes, ignored) &&
        decode(bytes, 0, 0, image, ignored) && image.getWidth() <= m_thumbW &&
        image.getHeight() <= m_thumbH) {
        result.width = image.getWidth();
        result.height = image.getHeight();
        result.rgba.assign(image.getData(), image.getData() + image.getDataLen());
        result.ok = true;
        result.fromCache = true;
        return result;
    }

    if (!album::readPhoto(m_albumFolder, photo.name, kMaxPhotoBytes, bytes, result.error)) return result;
    if (!decode(bytes, m_thumbW, m_thumbH, image, result.error)) return result;
    int w = 0, h = 0;
    // Computes the final size from the decoded picture's own size, and the shrink below fills the
    // result at exactly that size.
    pixels::fitSize(image.getWidth(), image.getHeight(), m_thumbW, m_thumbH, w, h);
    pixels::shrink(image.getData(), image.getWidth(), image.getHeight(), w, h, result.rgba);
    result.width = w;
    result.height = h;
    // Set before the cache is written: a full disk or an unwritable folder sets cacheError, but
    // the thumbnail is still delivered.
    result.ok = true;

    if (!entry.empty()) {
        stage::Image thumb;
        std::vector<uint8_t> jpeg;
        if (!stage::FileUtils::getInstance()->createDirectory(m_cacheFolder)) {
            result.cacheError = "cannot create " + m_cacheFolder;
        } else if (!thumb.initWithRawData(result.rgba.data(), w, h, true) ||
                   !thumb.encodeJpeg(jpeg, kThumbnailQuality)) {
            result.cacheError = "cannot encode the thumbnail";
        } else {
            std::string error;
            if (!writeEntry(entry, jpeg, error)) result.cacheError = error;
        }
    }
    return result;
}

void PhotoLoader::prune(const std::vector<album::Photo>& keep) const {
    std::unordered_set<std::string> wanted;
    // Names include the box size, so entries made for another thumbnail size count as stale too,
    // even if their photo is kept.
    for (const album::Photo& p : keep) wanted.insert(entryName(p, m_thumbW, m_thumbH));
    const int fd = ::open(m_cacheFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // On success the directory stream owns the descriptor and closedir closes it; only the failure
    // path closes it by hand.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    // Names are gathered first and deleted after the loop, so the folder does not change while it
    // is being read.
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        std::string stem;
        // Only our own entries (and our own temporary files) are ever removed.
        if (!isEntryName(name, stem) || wanted.count(name)) continue;
        // Links are not followed, so a symbolic link or a folder with a matching name is left
        // alone.
        struct stat st {};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            stale.push_back(name);
    }
    // Deleting relative to the open descriptor keeps to the folder that was listed, even if its
    // path is renamed meanwhile.
    for (const std::string& name : stale) ::unlinkat(fd, name.c_str(), 0);
    ::closedir(dir);
}
