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
struct TextureCache::Preload {
    struct Job {
        std::string fullPath;
        std::unique_ptr<Image> image = std::make_unique<Image>();
        bool finished = false;  // the worker is through with it (under mutex)
        bool decoded = false;   // and the image holds the picture
        bool uploaded = false;  // main thread only
    };
    std::vector<std::unique_ptr<Job>> jobs;
    std::unordered_map<std::string, size_t> byPath;
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable done;
    size_t uploadFrom = 0;
    std::vector<std::thread> workers;

    void decode(Job& job) {
        std::ifstream in(job.fullPath, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        const bool decoded = !bytes.empty() && job.image->initWithImageData(bytes.data(), bytes.size());
        // Premultiplied here, so the main thread only uploads (no copy, no pass over the pixels).
        if (decoded) job.image->premultiplyAlpha();
        std::lock_guard<std::mutex> lock(mutex);
        job.decoded = decoded;
        job.finished = true;
        done.notify_all();
    }
    void work() {
        for (size_t k; (k = next++) < jobs.size();) decode(*jobs[k]);
    }
    // Without workers (a platform without threads, the browser's) the thread that waits
    // decodes the picture itself, when it is needed.
    bool noWorkers() const { return workers.empty(); }
    bool finished(size_t k) {
        if (noWorkers()) return true;
        std::lock_guard<std::mutex> lock(mutex);
        return jobs[k]->finished;
    }
    void wait(size_t k) {
        if (noWorkers()) {
            if (!jobs[k]->finished) decode(*jobs[k]);
            return;
        }
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [&] { return jobs[k]->finished; });
    }
};

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
    if (m_preload) {
        for (std::thread& t : m_preload->workers) t.join();
    }
}

void TextureCache::preload(const std::vector<std::string>& names) {
    finishPreload();  // one preload at a time
    auto preload = std::make_unique<Preload>();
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
    const size_t workers = std::min<size_t>({preload->jobs.size(), std::max(1u, cores / 2), 4});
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
    if (!job.decoded || m_textures.count(job.fullPath)) return;  // addImage will say what failed
    RefPtr<Texture2D> texture;
    texture = new Texture2D();
    texture->release();
    const bool made = texture->initWithImage(job.image.get());
    job.image.reset();  // the pixels now live in the texture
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
    for (std::thread& t : m_preload->workers) t.join();
    m_preload.reset();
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
    finishPreload();
    m_kept.clear();
    m_textures.clear();
    m_failed.clear();
    m_bytes = 0;
    m_addedSinceTrim = false;
}

}  // namespace stage
