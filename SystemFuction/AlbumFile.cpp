#include "AlbumFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "stage.h"

namespace album {

namespace {

constexpr mode_t kFolderMode = 0755;
constexpr mode_t kFileMode = 0644;
// Far more photos than can be taken within one millisecond, with room for names already taken
// by files that were there before.
constexpr int kMaxSuffix = 100000;

bool isFolder(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool writeAll(int fd, const std::vector<uint8_t>& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Folders without hard links (FAT on memory cards, some network shares) refuse link(); there the
// name is first claimed with an exclusive create and the finished file then renamed onto that
// placeholder, which replaces only our own empty file.
enum class Claim { Done, Taken, Failed };
Claim claimByRename(const std::string& temp, const std::string& target) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
    if (fd < 0) return errno == EEXIST ? Claim::Taken : Claim::Failed;
    ::close(fd);
    if (::rename(temp.c_str(), target.c_str()) == 0) return Claim::Done;
    ::unlink(target.c_str());
    return Claim::Failed;
}

// Makes the temporary file from the pattern and locks it. Between the two, a cleaner in another
// process may take the unlocked file for a leftover and remove it; such a file is dropped and
// another one made. (Where the file system has no locks, the cleaner removes nothing either.)
int lockedTemp(std::string& path) {
    const std::string pattern = path;
    for (int attempt = 0; attempt < 8; ++attempt) {
        path = pattern;
        const int fd = ::mkostemp(&path[0], O_CLOEXEC);
        if (fd < 0) return -1;
        ::flock(fd, LOCK_EX);
        struct stat st {};
        if (::fstat(fd, &st) != 0 || st.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

Claim claim(const std::string& temp, const std::string& target) {
    if (::link(temp.c_str(), target.c_str()) == 0) {
        ::unlink(temp.c_str());
        return Claim::Done;
    }
    if (errno == EEXIST) return Claim::Taken;
    if (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP || errno == EXDEV ||
        errno == EMLINK || errno == ENOSYS) {
        return claimByRename(temp, target);
    }
    return Claim::Failed;
}

// ".<digits>.part-XXXXXX", the temporary name writeNewFile gives a photo.
bool isLeftoverName(const std::string& name) {
    const std::string marker = ".part-";
    constexpr size_t kTempSuffix = 6;  // mkostemp's XXXXXX
    const size_t at = name.rfind(marker);
    if (name.size() < 2 || name[0] != '.' || at == std::string::npos || at < 2 ||
        name.size() != at + marker.size() + kTempSuffix)
        return false;
    for (size_t i = 1; i < at; ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
    }
    return true;
}

}  // namespace

int removeLeftovers(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isLeftoverName(name)) continue;
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // A save in progress holds the lock until its photo has its name.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.c_str()) == 0) ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    if (removed > 0) {
        stage::log("album: removed %d unfinished photo(s) of an interrupted save in %s", removed, folder.c_str());
    }
    return removed;
}

namespace {

bool openedBefore(const std::string& folder) {
    static std::set<std::string>* opened = new std::set<std::string>();
    return !opened->insert(folder).second;
}

}  // namespace

bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool ensureFolder(const std::string& folder) {
    if (folder.empty()) return false;
    if (isFolder(folder)) {
        if (!openedBefore(folder)) removeLeftovers(folder);
        return true;
    }
    // Create each missing level; a fresh account may have no pictures folder yet.
    for (size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos != folder.size() && folder[pos] != '/') continue;
        const std::string level = folder.substr(0, pos);
        if (::mkdir(level.c_str(), kFolderMode) != 0 && errno != EEXIST) {
            stage::log("album: cannot create folder %s: %s", level.c_str(), std::strerror(errno));
            return false;
        }
    }
    if (!isFolder(folder)) {
        stage::log("album: %s is not a folder", folder.c_str());
        return false;
    }
    return true;
}

std::string writeNewFile(const std::string& folder, const std::string& stem,
                         const std::string& extension, const std::vector<uint8_t>& data) {
    std::string temp = folder + "/." + stem + ".part-XXXXXX";
    const int fd = lockedTemp(temp);
    if (fd < 0) {
        stage::log("album: cannot write in %s: %s", folder.c_str(), std::strerror(errno));
        return "";
    }
    // The descriptor, and with it the lock that tells removeLeftovers this save is in progress,
    // stays open until the photo has its name.
    struct CloseAtEnd {
        int fd;
        ~CloseAtEnd() { ::close(fd); }
    } closeAtEnd{fd};
    const bool ok = ::fchmod(fd, kFileMode) == 0 && writeAll(fd, data) && ::fsync(fd) == 0;
    if (!ok) {
        stage::log("album: writing %s failed: %s", temp.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return "";
    }

    for (int n = 0; n < kMaxSuffix; ++n) {
        const std::string name = n == 0 ? stem + extension : stem + "_" + std::to_string(n) + extension;
        const std::string target = folder + "/" + name;
        const Claim result = claim(temp, target);
        if (result == Claim::Done) {
            syncFolder(folder);
            return target;
        }
        if (result == Claim::Failed) {
            stage::log("album: cannot name %s: %s", target.c_str(), std::strerror(errno));
            break;
        }
    }
    ::unlink(temp.c_str());
    return "";
}

}  // namespace album
