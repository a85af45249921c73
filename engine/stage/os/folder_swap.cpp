/*
 * Replaces a folder's files as a set and repairs what an interrupted replacement left behind.
 * replaceFolder first calls recoverFolder to get a known starting state, fills the ".new" sibling,
 * and then puts it in place by a plain rename, an exchange or two renames. Each file and the new
 * folder are synced before that step, and the parent after it, before old content is deleted. The
 * ".new" and ".old" names are shared working space, so two calls for the same folder must not
 * overlap.
 */
#include "stage/os/folder_swap.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace stage {

namespace {

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string parentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool makeFolders(const std::string& path) {
    if (path.empty() || exists(path)) return true;
    // Recursion climbs until it meets an existing folder, at the latest "/" or ".", then creates
    // the levels on the way back. EEXIST is accepted because another process may have made the
    // folder in between.
    if (!makeFolders(parentOf(path))) return false;
    return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

void syncPath(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool writeFile(const std::string& path, const std::string& content, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing counts as a failure; retrying it could loop forever.
        if (n <= 0) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        done += size_t(n);
    }
    if (::fsync(fd) != 0) {
        error = "cannot sync " + path + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = "cannot close " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Swaps two existing paths in one step; false (errno set) where the system cannot.
bool exchange(const std::string& a, const std::string& b) {
#if defined(__linux__) && defined(SYS_renameat2)
    constexpr unsigned kExchange = 2;  // RENAME_EXCHANGE
    // Any failure here, such as a file system without this operation, sends replaceFolder to its
    // two-rename path.
    return ::syscall(SYS_renameat2, AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), kExchange) == 0;
#else
    (void)a;
    (void)b;
    errno = ENOSYS;
    return false;
#endif
}

}  // namespace

bool removeFolder(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    // A folder that is already gone counts as removed, so callers can clean up without checking
    // first.
    if (!dir) return errno == ENOENT;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        ::unlink((folder + "/" + name).c_str());
    }
    ::closedir(dir);
    // Failed unlinks are not checked above: rmdir refuses a folder that still has entries, and
    // that gives the result.
    return ::rmdir(folder.c_str()) == 0 || errno == ENOENT;
}

bool recoverFolder(const std::string& folder) {
    const std::string old = folder + ".old";
    // Must come before the removals below, since at this point ".old" may be the only complete
    // copy.
    if (!exists(folder) && exists(old)) {
        ::rename(old.c_str(), folder.c_str());
        syncPath(parentOf(folder));
    }
    removeFolder(folder + ".new");
    removeFolder(old);
    return exists(folder);
}

bool replaceFolder(const std::string& folder, const std::vector<FolderFile>& files, std::string& error) {
    const std::string fresh = folder + ".new";
    const std::string old = folder + ".old";
    const std::string parent = parentOf(folder);
    // Also clears a stale ".new", whose files would otherwise end up in the new folder.
    recoverFolder(folder);
    if (!makeFolders(parent) || (::mkdir(fresh.c_str(), 0755) != 0 && errno != EEXIST)) {
        error = "cannot create " + fresh + ": " + std::strerror(errno);
        return false;
    }
    for (const FolderFile& file : files) {
        // A '/' would point into a sub-folder, which removeFolder cannot clear, and the leading
        // dot rule keeps out "." and "..".
        if (file.first.empty() || file.first.find('/') != std::string::npos || file.first[0] == '.') {
            error = "bad file name '" + file.first + "'";
            removeFolder(fresh);
            return false;
        }
        if (!writeFile(fresh + "/" + file.first, file.second, error)) {
            removeFolder(fresh);
            return false;
        }
    }
    // Puts the directory entries on disk before a rename makes them visible under the real name.
    syncPath(fresh);

    if (!exists(folder)) {
        if (::rename(fresh.c_str(), folder.c_str()) != 0) {
            error = "cannot rename " + fresh + ": " + std::strerror(errno);
            removeFolder(fresh);
            return false;
        }
    } else if (exchange(fresh, folder)) {
        // The old content now sits under the ".new" name.
        syncPath(parent);
        removeFolder(fresh);
        return true;
    } else {
        // If the first rename fails, the old folder is still in place; if the second fails,
        // recoverFolder moves ".old" back. The error text is built first, while errno still
        // belongs to the rename.
        if (::rename(folder.c_str(), old.c_str()) != 0 || ::rename(fresh.c_str(), folder.c_str()) != 0) {
            error = "cannot replace " + folder + ": " + std::strerror(errno);
            recoverFolder(folder);
            return false;
        }
        syncPath(parent);
        // Deleted only after the parent was synced, so a crash cannot lose both versions.
        removeFolder(old);
    }
    syncPath(parent);
    return true;
}

bool moveFolderAside(const std::string& folder, const std::string& suffix, std::string& movedTo) {
    for (int n = 0; n < 1000; ++n) {
        // With "save" and ".bad" the names tried are "save.bad", "save.bad-1" and so on up to
        // "save.bad-999".
        movedTo = folder + suffix + (n ? "-" + std::to_string(n) : "");
        if (exists(movedTo)) continue;
        if (::rename(folder.c_str(), movedTo.c_str()) == 0) {
            syncPath(parentOf(folder));
            return true;
        }
        // A failed rename ends the search, as only a taken name is a reason to try the next
        // number.
        return false;
    }
    return false;
}

}  // namespace stage
