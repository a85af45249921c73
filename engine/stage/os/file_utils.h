// Finding and reading resource files. Relative names are looked up in the search folders, in
// order, each taken under the assets root; absolute names are used as they are. Names that
// would climb out of a folder ("..") are refused. Writing goes through one durable write
// (temporary file, fsync, then a rename or the caller's own claim of the name).
// It does NOT decode anything: Image and the readers do.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace stage {

class FileUtils {
public:
    static FileUtils* getInstance();

    void setAssetsRoot(const std::string& dir);
    const std::string& getAssetsRoot() const { return m_root; }
    void setSearchPaths(const std::vector<std::string>& paths);
    // Appends (or puts first) a search folder; a folder already listed is not added again.
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    // The full path of the first match, or "" when there is none.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    bool isDirectoryExist(const std::string& path) const;
    // Reads a whole file found by name; false (and empty data) when missing or larger than
    // maxBytes.
    bool getData(const std::string& name, std::vector<uint8_t>& out,
                 size_t maxBytes = 64u * 1024 * 1024) const;
    std::string getStringFromFile(const std::string& name) const;
    // A folder the game may write to (created on first use), ending in '/'.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);
    // Creates the folder and its parents with mode 0755 (under the umask).
    bool createDirectory(const std::string& path) const;
    bool removeFile(const std::string& path) const;
    // Writes through a temporary file in the same folder, fsyncs and renames, so readers see
    // the old or the new content, never a part.
    bool writeFileAtomically(const std::string& path, const std::string& content) const;
    // Called with the path after every successful writeFileAtomically. Storage that keeps
    // files only in memory until told (the browser's) hooks its sync here. Empty = none.
    void setWriteListener(const std::function<void(const std::string&)>& listener) {
        m_writeListener = listener;
    }

    // The durable write itself, for callers that put the finished file in place their own way
    // (a photo never replaces a file): the bytes go into a new file made from `pattern` (a path
    // ending in "XXXXXX", in the folder the file will live in), written whole and fsynced, with
    // `mode`. On failure the half-written file is gone and `failedStep` names what failed
    // ("create", "write", "fsync" or "close") with `error` its errno.
    struct DurableFile {
        std::string path;  // "" when it failed
        const char* failedStep = nullptr;
        int error = 0;
    };
    DurableFile writeDurableFile(const std::string& pattern, const void* data, size_t size,
                                 unsigned int mode) const;
    // Makes a rename or link inside `folder` survive a power cut.
    void syncFolder(const std::string& folder) const;

private:
    std::function<void(const std::string&)> m_writeListener;
    std::string m_root;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
};

}  // namespace stage
