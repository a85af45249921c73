/*
 * Turns resource names into full paths, reads those files whole, and writes files so that a crash
 * leaves no half-written result under the final name. Reading starts from a name:
 * fullPathForFilename checks it, tries the search folders and then the assets root, and getData
 * and isFileExist build on its answer. Writing takes paths as given, without that lookup:
 * writeFileAtomically has writeDurableFile produce a temporary file, renames it, syncs the parent
 * folder and then tells the listener. The root, search folders, writable folder and listener are
 * members without a lock, so the setters must not run while another thread uses them.
 */
#include "stage/os/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "stage/base/log.h"

namespace stage {

namespace {

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// True when some component of the name is "..": such a name could reach outside the folders it
// is looked up in.
bool climbsOut(const std::string& name) {
    // Compares whole components, so "a..b" passes. For "a/../b" the first round sees "a" (0 to 1),
    // the second starts at 2, ends at 4 and finds "..".
    size_t start = 0;
    // The bound is <= because a name ending in '/' has an empty last component; start then moves
    // to size() + 1 and the loop ends.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

// "/d/a.txt" gives "/d", "/a.txt" gives "/" and a bare "a.txt" gives ".", so the result can be
// opened as a folder.
std::string parentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // A write may take fewer bytes than asked for, so the loop moves on by what was taken.
        // EINTR means a signal came before anything was written, and the same bytes are tried
        // again.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    // Allocated once and never deleted, so code that runs during exit can still use it.
    static FileUtils* instance = new FileUtils();
    return instance;
}

void FileUtils::setAssetsRoot(const std::string& dir) {
    m_root = dir;
    // Full paths are handed on to readers that resolve names again unless they are absolute,
    // so a relative root (a command line's "--assets assets") is made absolute here, once.
    if (!m_root.empty() && m_root[0] != '/') {
        char cwd[4096];
        // If the current folder cannot be read, the root stays relative.
        if (::getcwd(cwd, sizeof cwd)) m_root = std::string(cwd) + "/" + m_root;
    }
    while (m_root.size() > 1 && m_root.back() == '/') m_root.pop_back();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths.clear();
    // Going through addSearchPath drops duplicates: the first mention keeps its place in the
    // order.
    for (const auto& p : paths) addSearchPath(p);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    // A folder already listed keeps its position even when `front` is set.
    if (std::find(m_searchPaths.begin(), m_searchPaths.end(), path) != m_searchPaths.end()) return;
    if (front) {
        m_searchPaths.insert(m_searchPaths.begin(), path);
    } else {
        m_searchPaths.push_back(path);
    }
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (climbsOut(name)) {
        log("FileUtils: refusing \"%s\": names may not contain \"..\"", name.c_str());
        return "";
    }
    if (isAbsolute(name)) return isRegularFile(name) ? name : "";
    // The order decides which file wins. With root "/g" and the folder "img", "a.png" is tried as
    // "/g/img/a.png" and, after all search folders, as "/g/a.png".
    for (const auto& folder : m_searchPaths) {
        const std::string dir = isAbsolute(folder) ? folder : join(m_root, folder);
        const std::string candidate = join(dir, name);
        if (isRegularFile(candidate)) return candidate;
    }
    const std::string candidate = join(m_root, name);
    if (isRegularFile(candidate)) return candidate;
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

bool FileUtils::isDirectoryExist(const std::string& path) const {
    if (path.empty() || climbsOut(path)) return false;
    if (isAbsolute(path)) return isDirectory(path);
    for (const auto& folder : m_searchPaths) {
        const std::string dir = isAbsolute(folder) ? folder : join(m_root, folder);
        if (isDirectory(join(dir, path))) return true;
    }
    return isDirectory(join(m_root, path));
}

// Missing files are not logged here: the caller knows what the file was for and says so.
bool FileUtils::getData(const std::string& name, std::vector<uint8_t>& out, size_t maxBytes) const {
    out.clear();
    const std::string path = fullPathForFilename(name);
    if (path.empty()) return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bool ok = true;
    uint8_t buffer[64 * 1024];
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, f);
        if (n > 0) {
            // Checked before the bytes are added, so `out` never grows past maxBytes; a file of
            // exactly maxBytes is still accepted.
            if (out.size() + n > maxBytes) {
                log("FileUtils: \"%s\" is larger than %zu bytes; not read", name.c_str(), maxBytes);
                ok = false;
                break;
            }
            out.insert(out.end(), buffer, buffer + n);
        }
        // A short read means either the end of the file or an error, and only ferror tells them
        // apart. An empty file therefore succeeds with no data.
        if (n < sizeof buffer) {
            if (std::ferror(f)) ok = false;
            break;
        }
    }
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::vector<uint8_t> data;
    // A missing file and an empty one both give ""; callers that need the difference use getData.
    if (!getData(name, data)) return "";
    return std::string(data.begin(), data.end());
}

std::string FileUtils::getWritablePath() const {
    // A folder given to setWritablePath wins over the environment. The current folder is the last
    // resort, when neither variable holds an absolute path.
    std::string dir = m_writablePath;
    if (dir.empty()) {
        // XDG says relative values are to be ignored.
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && isAbsolute(xdg)) {
            dir = join(xdg, "glimmerly/");
        } else if (home && isAbsolute(home)) {
            dir = join(home, ".local/share/glimmerly/");
        } else {
            dir = "./";
        }
    }
    dir = withSlash(dir);
    // Checked on every call, so a folder deleted while the game runs is made again. The path is
    // returned even if that fails, and the later write reports its own error.
    if (!isDirectory(dir) && !createDirectory(dir))
        log("FileUtils: cannot create the folder %s", dir.c_str());
    return dir;
}

// An empty value stays empty, which brings back the default choice in getWritablePath.
void FileUtils::setWritablePath(const std::string& dir) { m_writablePath = withSlash(dir); }

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 steps over a leading '/'. For "/a/b" the rounds try "/a" and
        // then, with pos at npos, the whole "/a/b".
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty() || partial == "/" || isDirectory(partial)) continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    // EEXIST above may also mean that a plain file holds the name, so the final check decides.
    return isDirectory(path);
}

bool FileUtils::removeFile(const std::string& path) const { return ::unlink(path.c_str()) == 0; }

FileUtils::DurableFile FileUtils::writeDurableFile(const std::string& pattern, const void* data, size_t size,
                                                   unsigned int mode) const {
    DurableFile out;
    // mkostemp writes the chosen name over the X's, so it needs a writable copy with its own
    // terminator.
    std::vector<char> templ(pattern.begin(), pattern.end());
    templ.push_back('\0');
    const int fd = ::mkostemp(templ.data(), O_CLOEXEC);
    if (fd < 0) {
        out.failedStep = "create";
        out.error = errno;
        return out;
    }
    const std::string temp = templ.data();
    // mkstemp makes the file private; give it the mode asked for.
    ::fchmod(fd, mode_t(mode));
    if (!writeAll(fd, static_cast<const char*>(data), size)) {
        out.failedStep = "write";
        out.error = errno;
    } else if (::fsync(fd) != 0) {
        out.failedStep = "fsync";
        out.error = errno;
    }
    // close can report a late write error, so it counts as a failure too, but an earlier step's
    // name and errno are kept.
    if (::close(fd) != 0 && !out.failedStep) {
        out.failedStep = "close";
        out.error = errno;
    }
    if (out.failedStep) {
        ::unlink(temp.c_str());
        return out;
    }
    out.path = temp;
    return out;
}

void FileUtils::syncFolder(const std::string& folder) const {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& content) const {
    // An ordinary new file's mode. The owner always keeps read and write: a mask that would
    // take them away leaves a file the game cannot read back (the browser's file system
    // reports a mask of 0777).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a mask of 022 this gives 0666 & ~022 = 0644, and adding 0600 changes nothing. The
    // temporary name sits beside the target because rename cannot cross file systems.
    const DurableFile temp =
        writeDurableFile(path + ".tmp-XXXXXX", content.data(), content.size(), (0666 & ~mask) | 0600);
    // An empty path goes with a set failedStep, so strcmp gets a real string here.
    if (temp.path.empty() && std::strcmp(temp.failedStep, "create") == 0) {
        log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(temp.error));
        return false;
    }
    const char* step = temp.failedStep;
    int err = temp.error;
    if (!step && ::rename(temp.path.c_str(), path.c_str()) != 0) {
        step = "rename";
        // Saved before unlink, which may overwrite errno.
        err = errno;
        ::unlink(temp.path.c_str());
    }
    if (step) {
        log("FileUtils: cannot write %s (%s failed: %s); the old file is kept", path.c_str(), step,
            std::strerror(err));
        return false;
    }
    // The rename is only durable once the folder itself is on disk.
    syncFolder(parentOf(path));
    // Runs last, so the listener finds the new content already under its final name.
    if (m_writeListener) m_writeListener(path);
    return true;
}

}  // namespace stage
