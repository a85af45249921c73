/*
 * Tries each search folder in turn and returns the first regular file; the error code makes a
 * failed lookup count as absent.
 */
#include "resolver.h"

#include <filesystem>

namespace assetcheck {

std::string Resolver::find(const std::string& name) const {
    for (const char* folder : {"res-normal/", "audio/", "fonts/", ""}) {
        std::filesystem::path p = std::filesystem::path(m_root) / (std::string(folder) + name);
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return "";
}

}  // namespace assetcheck
