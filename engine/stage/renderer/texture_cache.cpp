// Textures by full path. Failures are remembered by name so a missing picture that a screen
// asks for every frame is logged once, not sixty times a second.
#include "stage/renderer/texture_cache.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>

#include "stage/base/log.h"
#include "stage/os/file_utils.h"
#include "stage/os/image.h"
#include "stage/renderer/texture2d.h"

namespace stage {

namespace {

size_t bytesOf(const Texture2D* texture) {
    return size_t(texture->getPixelsWide()) * size_t(texture->getPixelsHigh()) * 4;
}

}  // namespace

// Decoding jobs shared with the worker threads. A worker touches only its jobs' path, bytes and
// image; everything else (the cache, FileUtils, the log, GL) stays on the main thread.
//
// The director uploads only a few pictures a frame, and workers decode far faster than that, so
// without a limit a screen's whole set of pictures would sit decoded in memory at once. A worker
// therefore claims its next job only while the pictures decoded or being decoded but not yet
// uploaded ("pending") stay under the cap; uploads make room again. One worker at a time goes
// from the room check to adding its picture's size (read from the file's header) to pending, so
// pending never exceeds the cap by more than one picture, and a picture larger than the cap is
// still decoded once nothing else is pending.
//
// A job is claimed once (by a worker or by the main thread), and a claimed job always runs to
// its end without waiting for room, so the main thread, which needs job k now, either claims
// and decodes it itself or waits for a worker that is already at it: it never waits on a
// worker that is waiting for an upload only the main thread can do.
struct TextureCache::Preload {
    struct Job {
        std::string fullPath;
        std::unique_ptr<Image> image = std::make_unique<Image>();
        std::atomic<bool> claimed{false};
        bool finished = false;  // whoever claimed it is through with it (under mutex)
        bool decoded = false;   // and the image holds the picture
        size_t pending = 0;     // bytes it counts in `pending` until uploaded (under mutex)
        bool uploaded = false;  // main thread only
    };
    std::vector<std::unique_ptr<Job>> jobs;
    std::unordered_map<std::string, size_t> byPath;
    std::atomic<size_t> next{0};  // jobs below it are claimed
    std::mutex mutex;
    std::condition_variable done;  // a job finished
    std::condition_variable room;  // pending shrank, a worker is through its claim, or stopping
    size_t cap = 0;
    size_t pending = 0;
    size_t peakPending = 0;
    bool claiming = false;  // a worker is between the room check and adding its size
    bool stopping = false;
    size_t uploadFrom = 0;
    std::vector<std::thread> workers;

    static std::vector<uint8_t> read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void decode(Job& job, const std::vector<uint8_t>& bytes) {
        const bool decoded = !bytes.empty() && job.image->initWithImageData(bytes.data(), bytes.size());
        // Premultiplied here, so the main thread only uploads (no copy, no pass over the pixels).
        if (decoded) job.image->premultiplyAlpha();
        std::lock_guard<std::mutex> lock(mutex);
        job.decoded = decoded;
        job.finished = true;
        done.notify_all();
    }
    // The lowest unclaimed job, now claimed by the caller; null when none is left.
    Job* claimNext() {
        for (size_t k; (k = next++) < jobs.size();)
            if (!jobs[k]->claimed.exchange(true)) return jobs[k].get();
        return nullptr;
    }
    bool hasRoom() const { return !claiming && (pending == 0 || pending < cap); }
    void work() {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                room.wait(lock, [&] { return stopping || hasRoom(); });
                if (stopping) return;
                claiming = true;
            }
            Job* job = claimNext();
            std::vector<uint8_t> bytes;
            if (job) bytes = read(job->fullPath);
            {
                std::lock_guard<std::mutex> lock(mutex);
                claiming = false;
                int w = 0, h = 0;
                if (job && Image::peekSize(bytes.data(), bytes.size(), w, h)) {
                    job->pending = size_t(w) * size_t(h) * 4;
                    pending += job->pending;
                    peakPending = std::max(peakPending, pending);
                }
            }
            room.notify_all();
            if (!job) return;
            decode(*job, bytes);
        }
    }
    // Without workers (a platform without threads, the browser's) the thread that waits
    // decodes the picture itself, when it is needed.
    bool noWorkers() const { return workers.empty(); }
    bool finished(size_t k) {
        if (noWorkers()) return true;
        std::lock_guard<std::mutex> lock(mutex);
        return jobs[k]->finished;
    }
    // Job k decoded: by this thread if no worker has claimed it, else by the worker at it.
    void wait(size_t k) {
        Job& job = *jobs[k];
        if (!job.claimed.exchange(true)) {
            decode(job, read(job.fullPath));
            return;
        }
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [&] { return job.finished; });
    }
    // Job k's pixels are gone (into a texture, or dropped): its room goes back to the workers.
    void release(Job& job) {
        job.image.reset();
        {
            std::lock_guard<std::mutex> lock(mutex);
            pending -= job.pending;
            job.pending = 0;
        }
        room.notify_all();
    }
    // Ends the workers: those waiting for room return, those decoding finish their picture.
    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        room.notify_all();
        for (std::thread& t : workers) t.join();
        workers.clear();
    }
};

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() { stopPreload(); }

void TextureCache::preload(const std::vector<std::string>& names) {
    finishPreload();  // one preload at a time
    auto preload = std::make_unique<Preload>();
    preload->cap = m_preloadCap;
    FileUtils* files = FileUtils::getInstance();
    for (const std::string& name : names) {
        if (name.empty() || m_failed.count(name)) continue;
        const std::string fullPath = files->fullPathForFilename(name);
        if (fullPath.empty() || preload->byPath.count(fullPath)) continue;
        auto cached = m_textures.find(fullPath);
        if (cached != m_textures.end()) {  // already here: kept for the screen that wants it
            m_kept[fullPath] = cached->second;
            continue;
        }
        preload->byPath[fullPath] = preload->jobs.size();
        preload->jobs.push_back(std::make_unique<Preload::Job>());
        preload->jobs.back()->fullPath = fullPath;
    }
    if (preload->jobs.empty()) return;
    // A few workers: decoding is CPU work, and the GL driver's threads want cores too.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t workers =
        std::min<size_t>({preload->jobs.size(), std::max(1u, cores / 2), 4, m_preloadThreads});
    Preload* p = preload.get();
    for (size_t i = 0; i < workers; ++i) {
        try {
            p->workers.emplace_back([p] { p->work(); });
        } catch (const std::system_error& e) {
            // Those that started take every job; with none, uploadPreloaded decodes a few per frame.
            static bool told = false;
            if (!told)
                log("TextureCache: no decoding thread (%s); pictures are decoded on this thread", e.what());
            told = true;
            break;
        }
    }
    m_preload = std::move(preload);
}

void TextureCache::uploadJob(size_t k) {
    Preload::Job& job = *m_preload->jobs[k];
    if (job.uploaded) return;
    m_preload->wait(k);
    job.uploaded = true;
    if (!job.decoded || m_textures.count(job.fullPath)) {  // addImage will say what failed
        m_preload->release(job);
        return;
    }
    RefPtr<Texture2D> texture;
    texture = new Texture2D();
    texture->release();
    const bool made = texture->initWithImage(job.image.get());
    m_preload->release(job);  // the pixels now live in the texture
    if (!made) return;
    texture->setPath(job.fullPath);
    insert(job.fullPath, texture);
    m_kept[job.fullPath] = texture;
}

bool TextureCache::uploadPreloaded(int most) {
    if (!m_preload) return false;
    Preload& p = *m_preload;
    // Only what is decoded already, in order: a frame never waits for a worker.
    for (int n = 0; n < most && p.uploadFrom < p.jobs.size() && p.finished(p.uploadFrom); ++p.uploadFrom, ++n)
        uploadJob(p.uploadFrom);
    if (p.uploadFrom < p.jobs.size()) return true;
    finishPreload();
    return false;
}

void TextureCache::finishPreload() {
    if (!m_preload) return;
    for (size_t k = 0; k < m_preload->jobs.size(); ++k) uploadJob(k);
    stopPreload();
}

void TextureCache::stopPreload() {
    if (!m_preload) return;
    m_preload->stop();
    m_lastPreloadPeak = m_preload->peakPending;
    m_preload.reset();
}

size_t TextureCache::getPreloadPeakBytes() const {
    if (!m_preload) return m_lastPreloadPeak;
    std::lock_guard<std::mutex> lock(m_preload->mutex);
    return m_preload->peakPending;
}

void TextureCache::addImages(const std::vector<std::string>& names) {
    preload(names);
    finishPreload();
}

void TextureCache::insert(const std::string& key, const RefPtr<Texture2D>& texture) {
    RefPtr<Texture2D>& slot = m_textures[key];
    if (slot) m_bytes -= bytesOf(slot.get());
    slot = texture;
    m_bytes += bytesOf(texture.get());
    m_addedSinceTrim = true;
}

TextureCache::Map::iterator TextureCache::erase(Map::iterator it) {
    m_bytes -= bytesOf(it->second.get());
    m_kept.erase(it->first);  // a picture taken out is kept for no one
    return m_textures.erase(it);
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    if (m_failed.count(name)) return nullptr;
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(name);
    if (fullPath.empty()) {
        log("TextureCache: picture '%s' not found", name.c_str());
        m_failed.insert(name);
        return nullptr;
    }
    if (m_preload) {
        auto pending = m_preload->byPath.find(fullPath);
        if (pending != m_preload->byPath.end()) uploadJob(pending->second);
    }
    auto it = m_textures.find(fullPath);
    if (it != m_textures.end()) {
        m_kept.erase(fullPath);  // asked for: from now on it lives as long as its users
        return it->second.get();
    }
    if (m_failed.count(fullPath)) {
        m_failed.insert(name);
        return nullptr;
    }

    Image image;
    if (!image.initWithImageFile(fullPath)) {  // logs the file's name and the reason
        m_failed.insert(name);
        m_failed.insert(fullPath);
        return nullptr;
    }
    image.premultiplyAlpha();  // in place, so the upload makes no copy of the picture
    RefPtr<Texture2D> texture;
    texture = new Texture2D();
    texture->release();  // RefPtr holds the only reference
    if (!texture->initWithImage(&image)) {
        log("TextureCache: cannot make a texture of '%s'", fullPath.c_str());
        m_failed.insert(name);
        m_failed.insert(fullPath);
        return nullptr;
    }
    texture->setPath(fullPath);
    insert(fullPath, texture);
    return texture.get();
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image) return nullptr;
    auto it = m_textures.find(key);
    if (it != m_textures.end()) return it->second.get();
    RefPtr<Texture2D> texture;
    texture = new Texture2D();
    texture->release();
    if (!texture->initWithImage(image)) {
        log("TextureCache: cannot make a texture for '%s'", key.c_str());
        return nullptr;
    }
    texture->setPath(key);
    insert(key, texture);
    return texture.get();
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = m_textures.find(name);
    if (it != m_textures.end()) return it->second.get();
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(name);
    if (fullPath.empty()) return nullptr;
    it = m_textures.find(fullPath);
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second.get() == texture)
            it = erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& name) {
    auto it = m_textures.find(name);
    if (it == m_textures.end()) {
        const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(name);
        if (!fullPath.empty()) it = m_textures.find(fullPath);
    }
    if (it != m_textures.end()) erase(it);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second->getReferenceCount() == 1)
            it = erase(it);
        else
            ++it;
    }
}

void TextureCache::trim(bool always) {
    if (!always && !(m_addedSinceTrim && m_bytes > m_budget)) return;
    m_addedSinceTrim = false;
    removeUnusedTextures();
}

void TextureCache::removeAllTextures() {
    stopPreload();  // what it decoded would be dropped right away
    m_kept.clear();
    m_textures.clear();
    m_failed.clear();
    m_bytes = 0;
    m_addedSinceTrim = false;
}

}  // namespace stage
