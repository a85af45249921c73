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

constexpr mode_t kFileMode = 0644;
// Far more photos than can be taken within one millisecond, with room for names already taken
// by files that were there before.
constexpr int kMaxSuffix = 100000;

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

Claim claim(const std::string& temp, const std::string& target) {
    if (::link(temp.c_str(), target.c_str()) == 0) {
        ::unlink(temp.c_str());
        return Claim::Done;
    }
    if (errno == EEXIST) return Claim::Taken;
    if (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP || errno == EXDEV || errno == EMLINK ||
        errno == ENOSYS) {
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

// A lock on the album folder itself: every save holds it shared until its photo has its name,
// and removing leftovers needs it alone, so a save in progress in another process is never taken
// for a leftover. (Where the file system has no locks, nothing is removed.)
class FolderLock {
public:
    FolderLock(const std::string& folder, int operation)
        : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        m_held = m_fd >= 0 && ::flock(m_fd, operation) == 0;
    }
    ~FolderLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return m_held; }

private:
    int m_fd;
    bool m_held = false;
};

// Folders this process has cleaned of leftovers.
std::set<std::string>& cleanedFolders() {
    static std::set<std::string>* folders = new std::set<std::string>();
    return *folders;
}

}  // namespace

int removeLeftovers(const std::string& folder) {
    FolderLock alone(folder, LOCK_EX | LOCK_NB);
    if (!alone.held()) return -1;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return -1;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (isLeftoverName(name) && ::unlink((folder + "/" + name).c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    if (removed > 0) {
        stage::log("album: removed %d unfinished photo(s) of an interrupted save in %s", removed,
                   folder.c_str());
    }
    return removed;
}

bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool ensureFolder(const std::string& folder) {
    if (folder.empty()) return false;
    // Every missing level is made; a fresh account may have no pictures folder yet.
    if (stage::FileUtils::getInstance()->createDirectory(folder)) {
        // Once per process; again next time when a save elsewhere kept the folder busy.
        if (!cleanedFolders().count(folder) && removeLeftovers(folder) >= 0) cleanedFolders().insert(folder);
        return true;
    }
    stage::log("album: cannot create folder %s: %s", folder.c_str(), std::strerror(errno));
    return false;
}

std::string writeNewFile(const std::string& folder, const std::string& stem, const std::string& extension,
                         const std::vector<uint8_t>& data) {
    stage::FileUtils* files = stage::FileUtils::getInstance();
    const FolderLock saving(folder, LOCK_SH);  // until the photo has its name
    const auto written =
        files->writeDurableFile(folder + "/." + stem + ".part-XXXXXX", data.data(), data.size(), kFileMode);
    if (written.path.empty()) {
        if (std::strcmp(written.failedStep, "create") == 0) {
            stage::log("album: cannot write in %s: %s", folder.c_str(), std::strerror(written.error));
        } else {
            stage::log("album: writing a photo in %s failed: %s", folder.c_str(),
                       std::strerror(written.error));
        }
        return "";
    }
    const std::string& temp = written.path;

    for (int n = 0; n < kMaxSuffix; ++n) {
        const std::string name = n == 0 ? stem + extension : stem + "_" + std::to_string(n) + extension;
        const std::string target = folder + "/" + name;
        const Claim result = claim(temp, target);
        if (result == Claim::Done) {
            files->syncFolder(folder);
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
