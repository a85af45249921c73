// Where a desktop keeps the user's pictures, as the XDG user-dirs convention says: the
// XDG_PICTURES_DIR environment variable when it is an absolute path, else the XDG_PICTURES_DIR
// line of $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config/user-dirs.dirs) with $HOME
// expanded, else ~/Pictures. Desktops rarely export the variable; they write the file (a German
// desktop says "$HOME/Bilder"), so reading it is what puts photos where parents look.
#pragma once

#include <functional>
#include <string>

// Looks up an environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// The pictures folder for this environment and home folder; "" when there is no home folder to
// fall back on either.
std::string xdgPicturesFolder(const EnvironmentLookup& env, const std::string& home);

// The value of `key` in the text of a user-dirs.dirs file, with "$HOME" expanded; "" when the
// key is missing, its value is not an absolute path or "$HOME/..." (relative values are not
// valid there), or the line is broken.
std::string userDirsValue(const std::string& text, const std::string& key, const std::string& home);
