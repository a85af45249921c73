/*
 * Mirrors one folder between emscripten's in-memory file system and IndexedDB through IDBFS.
 * Loading mounts it and pulls the stored files in, then reports back through an exported C
 * function that runs the kept callback. Saving pushes the files out one sync at a time, with its
 * flags kept on Module between calls.
 */
#include "WebStorage.h"

#include <emscripten.h>

namespace web {

const char* const kStorageRoot = "/store";

namespace {

void (*g_ready)() = nullptr;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void glimmerly_storage_loaded() {
    if (g_ready) g_ready();
}

void loadStorage(void (*ready)()) {
    // Stored before the script runs, because a failed mount calls back at once, from inside it.
    g_ready = ready;
    EM_ASM(
        {
            var root = UTF8ToString($0);
            var done = function() { Module['_glimmerly_storage_loaded'](); };
            try {
                FS.mkdir(root);
                FS.mount(IDBFS, {}, root);
            } catch (e) {
                console.warn('web: the browser storage cannot be opened (' + e + '); settings ' +
                             'and photos are kept only until the page closes');
                done();
                return;
            }
            FS.syncfs(
                true, function(err) {
                    if (err) {
                        console.warn('web: the browser storage cannot be read (' + err + '); settings ' +
                                     'and photos are kept only until the page closes');
                    } else {
                        console.log('web: storage loaded');
                    }
                    done();
                });
        },
        kStorageRoot);
}

void saveStorage() {
    EM_ASM({
        var state =
            Module['glimmerlyStorage'] || (Module['glimmerlyStorage'] = {busy : false, again : false});
        var run = function() {
            state.busy = true;
            // Cleared before the sync starts, so a save requested meanwhile sets it again and is
            // noticed afterwards.
            state.again = false;
            FS.syncfs(
                false, function(err) {
                    state.busy = false;
                    if (err) {
                        console.warn('web: the browser storage cannot be written (' + err + ')');
                    } else {
                        console.log('web: storage saved');
                    }
                    // Three saves during one write set the same flag, so a single further write
                    // follows.
                    if (state.again) run();
                });
        };
        if (state.busy) {
            state.again = true;
        } else {
            run();
        }
    });
}

}  // namespace web
