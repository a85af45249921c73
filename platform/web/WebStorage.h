// The browser's storage for settings and photos: a folder of the emscripten file system kept in
// the page's IndexedDB. Files live in memory while the game runs; loading them at start and
// writing them back after each change is explicit, so the host syncs after every write.
#pragma once

#include <string>

namespace web {

// The folder kept in IndexedDB.
extern const char* const kStorageRoot;

// Mounts the storage folder and loads what an earlier visit left there, then calls `ready`
// (from the browser's event loop, also when the storage could not be loaded: the game then
// runs with settings and photos that last only as long as the page).
void loadStorage(void (*ready)());

// Writes the folder back to IndexedDB. Calls made while a write is running are folded into one
// more write after it, so the last state always lands.
void saveStorage();

}  // namespace web
