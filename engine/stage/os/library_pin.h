// Keeps the shared libraries that are loaded now loaded for the rest of the process. Leak
// checkers report at exit, after the video subsystem has closed the GL driver (Mesa's driver is
// unloaded with its context), and a leak inside an unloaded library shows only unknown frames
// that no one can read or suppress by name. Sanitizer builds pin the libraries once the GL
// context exists; other builds leave unloading as it is.
#pragma once

namespace stage {

// Marks every loaded shared library as never to be unloaded. Does nothing unless the build
// defines GLIMMERLY_PIN_LIBRARIES. Returns how many were pinned.
int pinLoadedLibraries();

}  // namespace stage
