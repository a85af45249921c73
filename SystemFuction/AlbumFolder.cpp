/*
 * Finds photos by their file names, sorts them by the numbers in those names, and reads or deletes
 * one at a time. isPhotoName is the gate that listPhotos, readPhoto and removePhoto put before
 * touching a file, and the sorting relies on it too, since splitName cuts the name without
 * checking its form. After the name comes the file type, tested without following a link in the
 * last part of the path. Nothing is kept between calls, and descriptors are closed before each
 * function returns.
 */
#include "AlbumFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace album {

namespace {

// Longer names are no time the game could have written; they are not worth comparing.
constexpr size_t kMaxNameLength = 40;

bool allDigits(const std::string& s, size_t from, size_t to) {
    // An empty run is refused, which is what keeps "_1.jpg" and "5_.jpg" from being photo names.
    if (from >= to) return false;
    for (size_t i = from; i < to; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
    }
    return true;
}

// The name's time and suffix as digit strings, for ordering without overflow.
void splitName(const std::string& name, std::string& time, std::string& suffix) {
    // Needs a name that passed isPhotoName, so the last four characters are ".jpg". "12_3.jpg" has
    // its dot at 4 and underscore at 2, giving time "12" and suffix "3".
    const size_t dot = name.size() - 4;
    const size_t underscore = name.find('_');
    if (underscore == std::string::npos) {
        time = name.substr(0, dot);
        suffix.clear();
    } else {
        time = name.substr(0, underscore);
        suffix = name.substr(underscore + 1, dot - underscore - 1);
    }
}

// Compares two digit strings as numbers (leading zeros ignored).
int compareNumbers(const std::string& a, const std::string& b) {
    // For an empty or all-zero string the search gives npos, which min turns into the size, so
    // both count as zero with no digits left.
    const size_t za = std::min(a.find_first_not_of('0'), a.size());
    const size_t zb = std::min(b.find_first_not_of('0'), b.size());
    const size_t la = a.size() - za, lb = b.size() - zb;
    // Without leading zeros the longer number is the larger, as 100 against 99; at equal length,
    // text order is number order.
    if (la != lb) return la < lb ? -1 : 1;
    return a.compare(za, la, b, zb, lb);
}

bool newerFirst(const Photo& x, const Photo& y) {
    std::string tx, sx, ty, sy;
    splitName(x.name, tx, sx);
    splitName(y.name, ty, sy);
    const int byTime = compareNumbers(tx, ty);
    if (byTime != 0) return byTime > 0;
    const int bySuffix = compareNumbers(sx, sy);
    if (bySuffix != 0) return bySuffix > 0;
    // Reached when the numbers tie, as with "5.jpg" and "5_0.jpg". Comparing the names gives the
    // sort one definite order.
    return x.name > y.name;
}

int64_t mtimeOf(const struct stat& st) {
    // The seconds are widened before the multiplication, so it is done in 64 bits even where
    // time_t is smaller.
    return int64_t(st.st_mtim.tv_sec) * 1000000000LL + int64_t(st.st_mtim.tv_nsec);
}

// Opens the folder itself; every look inside goes through this descriptor, so a name can never
// reach outside the folder.
int openFolder(const std::string& folder) {
    if (folder.empty()) return -1;
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

bool isPhotoName(const std::string& name) {
    // Five characters are the least possible: one digit and ".jpg".
    if (name.size() < 5 || name.size() > kMaxNameLength) return false;
    if (name.compare(name.size() - 4, 4, ".jpg") != 0) return false;
    const size_t stemEnd = name.size() - 4;
    const size_t underscore = name.find('_');
    if (underscore == std::string::npos) return allDigits(name, 0, stemEnd);
    // The first underscore splits the name, so a second one, as in "1_2_3.jpg", fails the digit
    // check.
    return underscore < stemEnd && allDigits(name, 0, underscore) && allDigits(name, underscore + 1, stemEnd);
}

std::vector<Photo> listPhotos(const std::string& folder, std::string* error) {
    std::vector<Photo> photos;
    const int fd = openFolder(folder);
    if (fd < 0) {
        if (error) *error = errno == ENOENT ? "" : std::strerror(errno);
        return photos;
    }
    // On success dir owns fd, which stays usable for fstatat until closedir; on failure fd is
    // still ours to close.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        if (error) *error = std::strerror(errno);
        ::close(fd);
        return photos;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isPhotoName(name)) continue;
        struct stat st {};
        // Looks at a link itself rather than its target, so the type check below drops it. A file
        // that vanished since readdir is skipped.
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode)) continue;  // links, folders, devices
        photos.push_back(Photo{name, int64_t(st.st_size), mtimeOf(st)});
    }
    ::closedir(dir);  // closes fd too
    std::sort(photos.begin(), photos.end(), newerFirst);
    if (error) error->clear();
    return photos;
}

bool readPlainFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    // O_NONBLOCK keeps the open from waiting when the path is a pipe with no writer; the type
    // check then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno == ELOOP ? "a symbolic link" : std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the one read even if the name
    // is changed meanwhile.
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) {
        error = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        error = "not a plain file";
        ok = false;
    } else if (uint64_t(st.st_size) > maxBytes) {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        ok = false;
    }
    if (ok) {
        out.resize(size_t(st.st_size));
        size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            // An interrupted read is tried again, and a short one continues from done. If 1000
            // bytes are expected and the file ends after 600, read gives 0 and the size check
            // below fails.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += size_t(n);
        }
        // A file that shrank while it was read is as broken as a short one.
        if (done != out.size()) {
            error = "could not be read whole";
            ok = false;
        }
    }
    ::close(fd);
    // A failed read leaves no partial bytes for the caller.
    if (!ok) out.clear();
    return ok;
}

bool readPhoto(const std::string& folder, const std::string& name, size_t maxBytes, std::vector<uint8_t>& out,
               std::string& error) {
    // Needed here as well, because a refused name returns before readPlainFile can clear the
    // buffer.
    out.clear();
    // The name check keeps the path inside the folder: no "/" and no "..".
    if (!isPhotoName(name)) {
        error = "not a photo name";
        return false;
    }
    return readPlainFile(folder + "/" + name, maxBytes, out, error);
}

bool removePhoto(const std::string& folder, const std::string& name, std::string& error) {
    if (!isPhotoName(name)) {
        error = "not a photo name";
        return false;
    }
    const int dirFd = openFolder(folder);
    if (dirFd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // The check and the unlink both go through dirFd, so they act in the same folder even if its
    // path is renamed in between.
    bool ok = ::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!ok) {
        error = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        error = "not a plain file";
        ok = false;
    } else if (::unlinkat(dirFd, name.c_str(), 0) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (ok) ::fsync(dirFd);  // the removal is kept even if the power goes now
    ::close(dirFd);
    return ok;
}

}  // namespace album
