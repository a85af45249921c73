#include "stage/os/user_default.h"

#include <dirent.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "stage/base/log.h"
#include "stage/os/file_utils.h"

namespace stage {

namespace {

struct Store {
    std::string path;  // "" = the default file in the writable folder
    bool loaded = false;
    bool dirty = false;   // values not yet on disk (a write failed)
    bool onDisk = false;  // the values are exactly what the file holds (read or written whole)
    nlohmann::json values = nlohmann::json::object();
};

Store& store() {
    static Store* s = new Store();
    return *s;
}

std::string resolvedPath() {
    Store& s = store();
    if (s.path.empty()) return FileUtils::getInstance()->getWritablePath() + "UserDefault.json";
    return s.path;
}

// A save that was killed before its rename leaves "<file>.tmp-XXXXXX" beside the file (see
// FileUtils::writeFileAtomically). The file itself is still whole, so a leftover is only
// clutter that would pile up with every interrupted save; it is removed when the store loads.
void removeLeftoverTemps(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const std::string prefix = path.substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp-";
    constexpr size_t kTempSuffix = 6;  // mkstemp's XXXXXX
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return;
    int removed = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + kTempSuffix || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        if (::unlink((dir + "/" + name).c_str()) == 0) ++removed;
    }
    ::closedir(folder);
    if (removed > 0)
        log("UserDefault: removed %d leftover file(s) of an interrupted save beside %s", removed,
            path.c_str());
}

// Settings are a handful of flat values, a few hundred bytes. A file far larger, or nested
// deeper than settings ever are, is not ours: it is treated as corrupt before it is parsed (or
// kept and written back, which for a deeply nested file would recurse once per level).
constexpr off_t kMaxFileBytes = 64 * 1024;
constexpr int kMaxDepth = 8;

// Parses the settings text; nullopt-like (a discarded value) when it is not JSON or nests too
// deep. The depth is checked as the parser meets each value, so nothing deep is ever built.
nlohmann::json parseSettings(const std::string& text, bool& tooDeep) {
    tooDeep = false;
    auto limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > kMaxDepth) tooDeep = true;
        return !tooDeep;
    };
    nlohmann::json parsed = nlohmann::json::parse(text, limitDepth, /*allow_exceptions=*/false);
    if (tooDeep) return nlohmann::json(nlohmann::json::value_t::discarded);
    return parsed;
}

// Reads the file once. A missing file is the normal first start; anything else that does not
// give a JSON object is reported once and treated as empty.
void load() {
    Store& s = store();
    if (s.loaded) return;
    s.loaded = true;
    s.dirty = false;
    s.onDisk = false;
    s.values = nlohmann::json::object();
    const std::string path = resolvedPath();
    removeLeftoverTemps(path);

    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT)
            log("UserDefault: cannot read %s (%s); using defaults", path.c_str(), std::strerror(errno));
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        log("UserDefault: %s is not a file; using defaults", path.c_str());
        return;
    }
    if (st.st_size > kMaxFileBytes) {
        log("UserDefault: %s is corrupt (%lld bytes, settings are far smaller); using defaults", path.c_str(),
            static_cast<long long>(st.st_size));
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("UserDefault: cannot read %s; using defaults", path.c_str());
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    bool tooDeep = false;
    nlohmann::json parsed = parseSettings(text.str(), tooDeep);
    if (tooDeep) {
        log("UserDefault: %s is corrupt (nested deeper than %d levels); using defaults", path.c_str(),
            kMaxDepth);
        return;
    }
    if (parsed.is_discarded() || !parsed.is_object()) {
        log("UserDefault: %s is corrupt; using defaults", path.c_str());
        return;
    }
    s.values = std::move(parsed);
    s.onDisk = true;
}

bool save() {
    Store& s = store();
    const bool ok = FileUtils::getInstance()->writeFileAtomically(resolvedPath(), s.values.dump(2) + "\n");
    s.dirty = !ok;
    s.onDisk = ok;
    return ok;
}

// Equal values of the same kind; whole numbers read back from the file may be unsigned where
// the value set was signed, and still count as the same.
bool sameValue(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.is_number() && b.is_number()) return a.is_number_float() == b.is_number_float() && a == b;
    return a.type() == b.type() && a == b;
}

template <class T>
void set(const std::string& key, const T& value) {
    load();
    // The caller expects the value on disk afterwards. When the file holds it already (the
    // launch sets the stored sound switch again) it is not written again: writing means two
    // fsyncs, which a busy disk can take tens of milliseconds for.
    Store& s = store();
    const nlohmann::json wanted = value;
    const auto it = s.values.find(key);
    if (s.onDisk && it != s.values.end() && sameValue(*it, wanted)) return;
    s.values[key] = wanted;
    save();
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    static UserDefault* instance = new UserDefault();
    return instance;
}

void UserDefault::setFilePath(const std::string& path) {
    store().path = path;
    reload();
}

std::string UserDefault::getFilePath() { return resolvedPath(); }

void UserDefault::reload() { store().loaded = false; }

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    load();
    auto it = store().values.find(key);
    return (it != store().values.end() && it->is_boolean()) ? it->get<bool>() : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    load();
    auto it = store().values.find(key);
    return (it != store().values.end() && it->is_number_integer()) ? it->get<int>() : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    load();
    auto it = store().values.find(key);
    return (it != store().values.end() && it->is_number()) ? it->get<float>() : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    load();
    auto it = store().values.find(key);
    return (it != store().values.end() && it->is_string()) ? it->get<std::string>() : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { set(key, value); }

void UserDefault::setIntegerForKey(const std::string& key, int value) { set(key, value); }

void UserDefault::setFloatForKey(const std::string& key, float value) { set(key, value); }

void UserDefault::setStringForKey(const std::string& key, const std::string& value) { set(key, value); }

bool UserDefault::flush() {
    load();
    if (!store().dirty) return true;
    return save();
}

}  // namespace stage
