#include "PicturesFolder.h"

#include <fstream>
#include <sstream>

namespace {

// The file is a few lines; anything much larger is not a user-dirs file.
constexpr std::streamsize kMaxUserDirsBytes = 64 * 1024;

bool readSmallFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string text(size_t(kMaxUserDirsBytes) + 1, '\0');
    in.read(&text[0], kMaxUserDirsBytes + 1);
    const std::streamsize got = in.gcount();
    if (in.bad() || got > kMaxUserDirsBytes) return false;
    text.resize(size_t(got));
    out = std::move(text);
    return true;
}

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The shell-style value after '=': a double-quoted string (with backslash escapes) or a bare
// word. False for an unterminated quote.
bool unquote(const std::string& raw, std::string& out) {
    out.clear();
    if (raw.empty() || raw[0] != '"') {
        out = raw;
        return true;
    }
    for (size_t i = 1; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\\' && i + 1 < raw.size()) {
            out += raw[++i];
        } else if (c == '"') {
            return trim(raw.substr(i + 1)).empty() || raw[i + 1] == '#';
        } else {
            out += c;
        }
    }
    return false;
}

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string userDirsValue(const std::string& text, const std::string& key, const std::string& home) {
    std::istringstream lines(text);
    std::string line;
    std::string found;
    while (std::getline(lines, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos || trim(line.substr(0, eq)) != key) continue;
        std::string value;
        if (!unquote(trim(line.substr(eq + 1)), value)) {
            found.clear();  // a broken line counts as no line
            continue;
        }
        if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) {
            if (home.empty()) {
                found.clear();
                continue;
            }
            value = home + value.substr(5);
        } else if (value.empty() || value[0] != '/') {
            found.clear();
            continue;
        }
        found = withoutTrailingSlashes(value);  // the last line for a key wins, as in a shell
    }
    return found;
}

std::string xdgPicturesFolder(const EnvironmentLookup& env, const std::string& home) {
    // A relative value is not a valid XDG folder and would depend on where the game started.
    const char* variable = env("XDG_PICTURES_DIR");
    if (variable && variable[0] == '/') return withoutTrailingSlashes(variable);

    const char* configHome = env("XDG_CONFIG_HOME");
    std::string config;
    if (configHome && configHome[0] == '/') {
        config = configHome;
    } else if (!home.empty()) {
        config = home + "/.config";
    }
    std::string text;
    if (!config.empty() && readSmallFile(config + "/user-dirs.dirs", text)) {
        const std::string fromFile = userDirsValue(text, "XDG_PICTURES_DIR", home);
        if (!fromFile.empty()) return fromFile;
    }
    return home.empty() ? std::string() : home + "/Pictures";
}
