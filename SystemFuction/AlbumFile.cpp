#include "AlbumFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
    if (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP || errno == EXDEV ||
        errno == EMLINK || errno == ENOSYS) {
        return claimByRename(temp, target);
    }
    return Claim::Failed;
}

}  // namespace

bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool ensureFolder(const std::string& folder) {
    if (folder.empty()) return false;
    // Every missing level is made; a fresh account may have no pictures folder yet.
    if (stage::FileUtils::getInstance()->createDirectory(folder)) return true;
    stage::log("album: cannot create folder %s: %s", folder.c_str(), std::strerror(errno));
    return false;
}

std::string writeNewFile(const std::string& folder, const std::string& stem,
                         const std::string& extension, const std::vector<uint8_t>& data) {
    stage::FileUtils* files = stage::FileUtils::getInstance();
    const auto written = files->writeDurableFile(folder + "/." + stem + ".part-XXXXXX", data.data(), data.size(), kFileMode);
    if (written.path.empty()) {
        if (std::strcmp(written.failedStep, "create") == 0) {
            stage::log("album: cannot write in %s: %s", folder.c_str(), std::strerror(written.error));
        } else {
            stage::log("album: writing a photo in %s failed: %s", folder.c_str(), std::strerror(written.error));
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
