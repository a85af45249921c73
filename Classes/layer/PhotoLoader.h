// Decodes the album's photos off the frame path. A worker thread reads a photo, decodes it with
// the engine's decoder (and its pixel cap) and scales it into a memory buffer; the main thread
// takes the finished buffers and makes textures of them. The game's logic and the scene graph
// are never touched by the worker, and the worker logs nothing: every failure comes back as a
// result with its reason, for the main thread to report.
//
// Thumbnails are kept as small JPEG files in a cache folder, one per photo, named by the photo's
// name, size and last change: a photo that changes gets a new entry, and an entry that does not
// decode is made again from the photo. Entries of photos that are gone are removed when asked.
//
// Without threads (a browser build without them) the work runs in small steps inside
// takeResults() on the caller's thread instead.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AlbumFolder.h"

class PhotoLoader {
public:
    enum class Kind { Thumbnail, Full };

    struct Request {
        album::Photo photo;
        Kind kind = Kind::Thumbnail;
    };

    struct Result {
        std::string name;
        Kind kind = Kind::Thumbnail;
        bool ok = false;
        bool fromCache = false;
        std::string error;          // why it failed (ok == false)
        std::string cacheError;     // the thumbnail is fine but could not be kept (ok == true)
        std::vector<uint8_t> rgba;  // opaque pixels, top row first
        int width = 0, height = 0;
    };

    // Photos larger than this are not read at all.
    static constexpr size_t kMaxPhotoBytes = 64u << 20;

    // thumbW x thumbH is the box a thumbnail fits into, fullW x fullH the one a full photo is
    // decoded for (the screen's pixels). An empty cache folder keeps no thumbnails on disk.
    PhotoLoader(const std::string& albumFolder, const std::string& cacheFolder, int thumbW, int thumbH,
                int fullW, int fullH);
    ~PhotoLoader();
    PhotoLoader(const PhotoLoader&) = delete;
    PhotoLoader& operator=(const PhotoLoader&) = delete;

    // Replaces the waiting work with these requests, first one first. Work already started
    // finishes and is reported.
    void setQueue(const std::vector<Request>& requests);
    // Puts one request before all waiting work.
    void pushFront(const Request& request);
    // Removes cache entries of photos not in `keep` once the waiting work is done.
    void pruneCacheAfterWork(const std::vector<album::Photo>& keep);

    // Up to `max` finished results, oldest first.
    std::vector<Result> takeResults(size_t max);
    // Nothing waiting, nothing being worked on and no result left to take.
    bool isIdle() const;

    // The cache file a thumbnail of this photo has, in this loader's cache folder ("" without one).
    std::string cachePathFor(const album::Photo& photo) const;

    // The folder thumbnails are kept in: the one set with setCacheFolder, else
    // $XDG_CACHE_HOME/glimmerly/thumbs, else ~/.cache/glimmerly/thumbs, else "" (none).
    static std::string cacheFolder();
    // The host's --cache (and tests) choose the folder; "" goes back to the default.
    static void setCacheFolder(const std::string& folder);

private:
    struct Job {
        Request request;
        bool prune = false;
        std::vector<album::Photo> keep;
    };
    void run();
    Result work(const Request& request) const;
    Result makeThumbnail(const album::Photo& photo) const;
    void prune(const std::vector<album::Photo>& keep) const;

    const std::string m_albumFolder;
    const std::string m_cacheFolder;
    const int m_thumbW, m_thumbH, m_fullW, m_fullH;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::deque<Result> m_results;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};
