// Where the makeover in progress lives between runs: the folder "makeover" next to the settings
// file. Saving copies the canvases on the main thread and hands plain buffers to one worker
// thread, which encodes the pictures and replaces the folder (engine/platform/folder_swap.h),
// so a save costs a frame only the read-back. (A build without threads writes inline.) Requests queue one
// deep: a newer save (or a clear) replaces one that has not started. A save that fails is logged on the main
// thread. A broken save found at load time is logged once and moved aside, never deleted.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "layer/MakeoverSave.h"

class MakeoverStore {
public:
    static MakeoverStore* getInstance();
    ~MakeoverStore();

    // The folder, "makeover" in the writable folder.
    std::string folder() const;
    // Whether a save exists or is on its way (cheap: no picture is read).
    bool hasSaved();
    void save(SavedMakeover makeover);
    // Forgets the saved makeover (a new makeover, a reset of the whole hand).
    void clear();
    // Reads the save for canvases of that size. A broken one gives one log line, is moved aside
    // and reads as none.
    bool load(int width, int height, SavedMakeover& out);
    // Waits until every request has been written; logs what failed.
    void flush();
    // Logs a failure the worker reported (called between frames).
    void reportErrors();
    int savesWritten() const;

private:
    MakeoverStore();
    struct Job;
    void run();
    // Encodes and writes one request (on the worker, or inline where there is none).
    void write(const Job& job);
    void submit(std::unique_ptr<Job> job);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::unique_ptr<Job> m_pending;
    bool m_bBusy = false;
    bool m_bStop = false;
    bool m_bLastClear = false;  // the newest request forgets the makeover
    std::string m_strError;
    int m_iWritten = 0;
    std::thread m_thread;
};
