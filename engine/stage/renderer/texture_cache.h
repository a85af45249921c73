// Textures by full path. addImage resolves the name through FileUtils, decodes once and
// returns the cached texture afterwards. A missing, truncated or non-picture file logs one
// line naming it and returns null (and is not retried every frame: the failure is remembered
// until removeAllTextures).
// Pictures nothing else holds any more are released by trim(): the director calls it between
// frames, after every scene change and whenever pictures were added while the cache holds more
// than its budget, so a long game keeps what it shows plus at most a budget of pictures it may
// want again, not every picture it ever showed.
// Pictures can also be decoded ahead on worker threads (preload): decoding is the slow part of
// adding a picture, and it needs no GL; the textures are still made on the main thread.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "stage/base/ref_ptr.h"

namespace stage {

class Image;
class Texture2D;

class TextureCache {
public:
    TextureCache();
    // Out of line so that owners need not include texture2d.h.
    ~TextureCache();
    Texture2D* addImage(const std::string& name);
    // Decodes the pictures not cached yet on worker threads, then adds them all; returns when
    // they are in. Missing or broken ones are left to addImage, which logs them.
    void addImages(const std::vector<std::string>& names);
    // Starts decoding the pictures on worker threads and returns at once. uploadPreloaded, called
    // between frames, adds those that are ready; addImage of one still being decoded waits for
    // it. A preloaded picture (or one named that was cached already) is kept through trims until
    // it is next asked for.
    void preload(const std::vector<std::string>& names);
    // Adds up to `most` decoded pictures; true while a preload is still running.
    bool uploadPreloaded(int most);
    // Workers decode ahead only while the pictures decoded but not yet added stay under `bytes`
    // (one picture may go past it); the default holds two full-screen pictures.
    void setPreloadCap(size_t bytes) { m_preloadCap = bytes; }
    static constexpr size_t kDefaultPreloadCap = size_t(16) << 20;
    // At most this many decoding threads for the next preload; 0 decodes on the calling thread,
    // as on a platform without threads.
    void setPreloadThreads(size_t most) { m_preloadThreads = most; }
    // The most bytes decoded ahead but not yet added at any one time, in the running (or else
    // the last) preload.
    size_t getPreloadPeakBytes() const;
    Texture2D* addImage(Image* image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& name) const;
    // Take the picture out of the cache, and out of those preloaded for later; its users keep it.
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& name);
    // Drops textures nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return m_textures.size(); }
    // Pixel bytes of the cached pictures (4 per pixel), used or not.
    size_t getBytes() const { return m_bytes; }

    // Drops the pictures only the cache holds: always when `always`, else only if pictures were
    // added since the last trim and the cache holds more than its budget. Call it only where
    // no caller keeps a picture it looked up without taking a reference (between frames).
    void trim(bool always);
    void setBudget(size_t bytes) { m_budget = bytes; }
    size_t getBudget() const { return m_budget; }
    // Four full-screen pictures. A budget is what the cache may hold in all, used or not: past
    // it, pictures nothing shows go at the next trim. A screen that shows more than the budget
    // by itself keeps nothing it does not show (such a screen was the game's highest memory).
    static constexpr size_t kDefaultBudget = size_t(16) << 20;

private:
    using Map = std::unordered_map<std::string, RefPtr<Texture2D>>;
    struct Preload;
    // Adds the decoded picture of job k of the preload (or leaves it to addImage when it failed).
    void uploadJob(size_t k);
    void finishPreload();
    // Ends the workers and drops what the preload decoded without adding it.
    void stopPreload();
    void insert(const std::string& key, const RefPtr<Texture2D>& texture);
    Map::iterator erase(Map::iterator it);
    Map m_textures;
    std::unordered_set<std::string> m_failed;
    size_t m_bytes = 0;
    size_t m_budget = kDefaultBudget;
    bool m_addedSinceTrim = false;
    std::unique_ptr<Preload> m_preload;
    size_t m_preloadCap = kDefaultPreloadCap;
    size_t m_preloadThreads = 4;
    size_t m_lastPreloadPeak = 0;
    std::unordered_map<std::string, RefPtr<Texture2D>> m_kept;  // preloaded, not asked for yet
};

}  // namespace stage
