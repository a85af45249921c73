/*
 * Carries save and clear requests to the disk through a slot that holds one job. save() and
 * clear() build a Job and submit() puts it in the slot; run() takes it on the worker and write()
 * does the file work, or submit() calls write() directly where there is no thread. One mutex
 * guards the slot, the busy and stop flags and the error text shared with the worker. load() and
 * the destructor first wait until the slot is empty and the worker idle.
 */
#include "layer/MakeoverStore.h"

#include <sys/stat.h>

#include <chrono>

#include "stage/base/log.h"
#include "stage/os/file_utils.h"

struct MakeoverStore::Job {
    std::string folder;
    bool clear = false;
    SavedMakeover makeover;
    std::string json;
};

namespace {
// A browser build without threads writes on the main thread, at the same moments.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kWorker = false;
#else
constexpr bool kWorker = true;
#endif

bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

MakeoverStore* MakeoverStore::getInstance() {
    // Destroyed at exit, after the last request has been written.
    static MakeoverStore store;
    return &store;
}

MakeoverStore::MakeoverStore() {
    if (kWorker) m_thread = std::thread([this] { run(); });
}

MakeoverStore::~MakeoverStore() {
    if (!m_thread.joinable()) return;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return !m_pending && !m_bBusy; });
        // Set under the mutex, so the worker cannot miss it between testing its wait condition and
        // going to sleep.
        m_bStop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

std::string MakeoverStore::folder() const {
    return stage::FileUtils::getInstance()->getWritablePath() + "makeover";
}

void MakeoverStore::submit(std::unique_ptr<Job> job) {
    if (!m_thread.joinable()) {
        m_bLastClear = job->clear;
        write(*job);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bLastClear = job->clear;
        // With A being written and B waiting, a new C destroys B here, so only A and C are
        // written.
        m_pending = std::move(job);
    }
    m_wake.notify_all();
}

void MakeoverStore::save(SavedMakeover makeover) {
    auto job = std::make_unique<Job>();
    job->folder = folder();
    // The JSON must be made before the next line moves the makeover's buffers away.
    job->json = makeoverJson(makeover);
    job->makeover = std::move(makeover);
    submit(std::move(job));
}

void MakeoverStore::clear() {
    auto job = std::make_unique<Job>();
    job->folder = folder();
    job->clear = true;
    submit(std::move(job));
}

bool MakeoverStore::hasSaved() {
    {
        // A request on its way decides, without waiting for it (the home screen asks this
        // while the make screen's last save may still be written).
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pending || m_bBusy) return !m_bLastClear;
    }
    reportErrors();
    const std::string dir = folder();
    stage::recoverFolder(dir);
    // The folder counts even without its JSON; load() then decides whether it can be used.
    return isFile(dir + "/" + MakeoverFiles::kJson) || stage::FileUtils::getInstance()->isDirectoryExist(dir);
}

bool MakeoverStore::load(int width, int height, SavedMakeover& out) {
    // Without this wait the worker could be replacing the folder while it is being read.
    flush();
    const std::string dir = folder();
    if (!stage::recoverFolder(dir)) return false;
    std::string why;
    if (readMakeover(dir, width, height, out, why)) return true;
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    std::string aside;
    if (stage::moveFolderAside(dir, ".broken-" + std::to_string(ms), aside)) {
        stage::log(
            "MakeoverStore: the saved makeover cannot be used (%s); moved aside to %s, starting a new one",
            why.c_str(), aside.c_str());
    } else {
        stage::log(
            "MakeoverStore: the saved makeover cannot be used (%s) nor moved aside; starting a new one",
            why.c_str());
    }
    return false;
}

void MakeoverStore::flush() {
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return !m_pending && !m_bBusy; });
    }
    reportErrors();
}

void MakeoverStore::reportErrors() {
    std::string error;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Swapping empties the stored text, so a failure is logged once, and the log call runs
        // without the lock.
        error.swap(m_strError);
    }
    if (!error.empty())
        stage::log("MakeoverStore: the makeover was not saved (%s); the last save is kept", error.c_str());
}

int MakeoverStore::savesWritten() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_iWritten;
}

void MakeoverStore::run() {
    // Only plain data and the folder functions, which touch no engine object, run here.
    for (;;) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_bStop || m_pending; });
            // A stop with a job still in the slot writes that job first; the loop ends only when
            // the slot is empty.
            if (!m_pending) return;
            job = std::move(m_pending);
            // Set under the same lock that empties the slot, so a waiter never sees an empty slot
            // and an idle worker while a job is in hand.
            m_bBusy = true;
        }
        write(*job);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bBusy = false;
        }
        m_idle.notify_all();
    }
}

void MakeoverStore::write(const Job& job) {
    std::string error;
    bool ok = true;
    if (job.clear) {
        ok = stage::removeFolder(job.folder);
        if (!ok) error = "cannot remove " + job.folder;
    } else {
        std::vector<stage::FolderFile> files;
        // When encoding fails, replaceFolder() is skipped and the folder on disk is not touched.
        ok = encodeMakeoverFiles(job.makeover, job.json, files, error) &&
             stage::replaceFolder(job.folder, files, error);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!ok) m_strError = error;
    if (ok && !job.clear) ++m_iWritten;
}
