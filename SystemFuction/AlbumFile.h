// Writing a photo into an album folder without ever harming a file that is already there:
// the bytes go to a temporary file in the same folder first, and only a complete file gets a
// final name, one that nobody has taken (a suffix is added when the name is in use). A failed
// write leaves nothing behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace album {

// Creates the folder (and missing parents) with mode 0755 under the process's umask. An
// existing folder counts as success; anything else in its place does not. The first time a
// process opens an existing folder, the leftovers of saves that were killed are removed.
bool ensureFolder(const std::string& folder);

// Removes ".<digits>.part-XXXXXX" files from the folder: photos whose save was killed before
// they got their name. While a save is in progress in the folder (in any process) nothing is
// removed. Returns how many were removed (one log line when any were), or -1 when the folder
// was busy or could not be read.
int removeLeftovers(const std::string& folder);

// Writes data as folder/stem + extension, or folder/stem_N + extension for the first N >= 1
// whose name is free. Returns the full path written, or "" on failure (nothing is left).
std::string writeNewFile(const std::string& folder, const std::string& stem, const std::string& extension,
                         const std::vector<uint8_t>& data);

// An album name is one plain folder name: not empty, no '/', not "." or "..".
bool isPlainName(const std::string& name);

}  // namespace album
