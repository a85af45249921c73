// Finding the game's assets folder and telling it from any other folder. A build runs from its
// own build folder; an installed game keeps its assets in PREFIX/share/glimmerly beside
// PREFIX/bin, wherever the prefix is.
#pragma once

#include <string>

// A file every assets folder of the game has; a folder without it is not the game's.
constexpr const char* kAssetsMarker = "res-normal/config/home.json";

// The assets folder to use when none is given: the installed one, `fromProgram` (a relative
// path such as "../share/glimmerly") taken from the program's folder, when it is the game's;
// else `buildDefault`.
std::string findAssetsFolder(const std::string& programDir, const std::string& fromProgram,
                             const std::string& buildDefault);

// "" when `dir` is the game's assets folder; else one line that names the folder and says what
// is wrong with it.
std::string assetsFolderProblem(const std::string& dir);

// The folder of the running program, or "" when it cannot be told.
std::string programFolder();
