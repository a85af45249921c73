// Replacing a whole folder of files at once. The new files go into a sibling folder
// ("NAME.new"), each written and fsynced, and that folder then takes the old one's place by a
// rename, so a reader (or the next start after a crash) finds either all of the old files or
// all of the new ones. Where the system can swap two folders in one step (Linux renameat2) it
// does; elsewhere the old folder is first renamed to "NAME.old", and callers
// recover with recoverFolder(), which puts "NAME.old" back when "NAME" is missing.
// These functions touch no engine state and log nothing: they may run on a worker thread.
// Errors come back as text for the caller to log.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace stage {

using FolderFile = std::pair<std::string, std::string>;  // plain file name, content

// Writes `files` as the complete content of `folder` (made with its parents if needed).
bool replaceFolder(const std::string& folder, const std::vector<FolderFile>& files, std::string& error);
// After a crash between the two renames of the fallback path: "NAME.old" becomes "NAME" again
// when "NAME" is missing; a left-over "NAME.new" or "NAME.old" is removed. Returns whether
// `folder` exists afterwards.
bool recoverFolder(const std::string& folder);
// Removes the folder and the plain files in it (no sub-folders are expected).
bool removeFolder(const std::string& folder);
// Renames the folder to `folder` + suffix (made unique with a number when taken); the new
// name in `movedTo`.
bool moveFolderAside(const std::string& folder, const std::string& suffix, std::string& movedTo);

}  // namespace stage
