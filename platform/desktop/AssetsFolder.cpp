/*
 * Chooses the assets folder and explains a bad one, with isGameAssets as the shared test for both,
 * and finds the program's folder through Linux's /proc.
 */
#include "AssetsFolder.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool isGameAssets(const fs::path& dir) {
    std::error_code ec;
    // The error_code overload makes an unreadable path count as false instead of throwing.
    return fs::is_regular_file(dir / kAssetsMarker, ec);
}

}  // namespace

std::string findAssetsFolder(const std::string& programDir, const std::string& fromProgram,
                             const std::string& buildDefault) {
    if (!programDir.empty() && !fromProgram.empty()) {
        // "/opt/bin" with "../share/x" becomes "/opt/share/x"; the ".." is resolved as text,
        // without following links.
        const fs::path installed = (fs::path(programDir) / fromProgram).lexically_normal();
        if (isGameAssets(installed)) return installed.string();
    }
    // Returned unchecked; assetsFolderProblem can tell whether it will do.
    return buildDefault;
}

std::string assetsFolderProblem(const std::string& dir) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) return "the assets folder " + dir + " does not exist";
    if (!fs::is_directory(dir, ec)) return "the assets folder " + dir + " is not a folder";
    if (!isGameAssets(dir)) {
        return dir + " is not Glimmerly's assets folder (it has no " + std::string(kAssetsMarker) + ")";
    }
    return "";
}

std::string programFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) return "";
    return self.parent_path().string();
}
