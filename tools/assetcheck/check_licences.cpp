// A font may only ship with its licence: fonts/LICENSE.txt must stand beside every font file.
#include <filesystem>

#include "checks.h"

namespace assetcheck {

void checkFontLicence(const Resolver& r, Problems& problems) {
    namespace fs = std::filesystem;
    const fs::path fonts = fs::path(r.root()) / "fonts";
    std::error_code ec;
    bool anyFont = false;
    for (fs::directory_iterator it(fonts, ec), end; !ec && it != end; it.increment(ec)) {
        const auto ext = it->path().extension();
        anyFont = anyFont || ext == ".ttf" || ext == ".otf";
    }
    if (anyFont && !fs::is_regular_file(fonts / "LICENSE.txt", ec))
        problems.push_back("fonts/LICENSE.txt is missing: the font's licence must ship with it");
}

}  // namespace assetcheck
