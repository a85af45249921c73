// Reading the album folder the game saves its photos into: which files are the game's own
// photos, newest first, reading one, and removing one. Only names of the game's own pattern
// (digits, optionally "_" and more digits, then ".jpg") that are plain files in the folder
// count; everything else there (other pictures, half-written ".part" files, folders, symbolic
// links, which could point anywhere) is left alone and never read or removed.
//
// Nothing here logs, so the reading functions may run on a worker thread; callers say what
// went wrong with the error text they get back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace album {

struct Photo {
    std::string name;     // e.g. "1767000000000.jpg" or "1767000000000_1.jpg"
    int64_t size = 0;     // bytes
    int64_t mtimeNs = 0;  // last change, nanoseconds since the epoch
};

// Whether the name is one the game gives its photos.
bool isPhotoName(const std::string& name);

// The game's photos in the folder, newest first (by the time in the name, then by the suffix).
// A missing folder has no photos; `error` says so only when the folder exists but cannot be read.
std::vector<Photo> listPhotos(const std::string& folder, std::string* error = nullptr);

// Reads one photo of the folder into `out` (at most maxBytes). False with `error` set when the
// name is not a photo name, the file is not a plain file, is too large or cannot be read.
bool readPhoto(const std::string& folder, const std::string& name, size_t maxBytes, std::vector<uint8_t>& out,
               std::string& error);

// Reads a whole plain file (not through a symbolic link) of at most maxBytes.
bool readPlainFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string& error);

// Removes one photo of the folder. Only a photo name that is a plain file directly in the folder
// is removed; anything else is refused with `error` set.
bool removePhoto(const std::string& folder, const std::string& name, std::string& error);

}  // namespace album
