// Fonts through SDL2_ttf.
#include "stage/os/font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "stage/base/log.h"
#include "stage/os/file_utils.h"

namespace stage {

namespace {

// Open fonts by (full path, point size), until closeFonts. Never destroyed by a static
// destructor, which would run inside exit() while SDL's threads still run.
struct FontCache {
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    // Keyed by full path, or by the given name when no file was found. The point size is not part
    // of the key, so one failed open blocks every size of that font.
    std::set<std::string> failed;
};

FontCache& fontCache() {
    static FontCache* cache = new FontCache();
    return *cache;
}

TTF_Font* fontFor(const std::string& file, int pointSize) {
    auto& fonts = fontCache().fonts;
    auto& failed = fontCache().failed;
    // Starts the library on first use and again after closeFonts. A failed start is not
    // remembered, so the next call tries again.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log("Label: cannot start SDL_ttf: %s", TTF_GetError());
        return nullptr;
    }
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    const std::string key = path.empty() ? file : path;
    // Returning without a log line here is what limits a bad font to one message.
    if (failed.count(key)) return nullptr;
    if (path.empty()) {
        log("Label: font '%s' not found", file.c_str());
        failed.insert(key);
        return nullptr;
    }
    auto it = fonts.find({path, pointSize});
    if (it != fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pointSize);
    if (!font) {
        log("Label: cannot open font '%s': %s", path.c_str(), TTF_GetError());
        failed.insert(key);
        return nullptr;
    }
    fonts[{path, pointSize}] = font;
    // The cache keeps ownership: callers must not close the font, and the pointer is good only
    // until closeFonts.
    return font;
}

}  // namespace

void closeFonts() {
    FontCache& cache = fontCache();
    // Fonts must be closed before TTF_Quit, and the map emptied so that no later lookup returns a
    // closed font.
    for (auto& entry : cache.fonts) TTF_CloseFont(entry.second);
    cache.fonts.clear();
    // Forgetting the failures gives each font a new try, and a new log line, after this call.
    cache.failed.clear();
    if (TTF_WasInit()) TTF_Quit();
}

size_t openFontCount() { return fontCache().fonts.size(); }

bool rasteriseText(const std::string& fontFile, int pointSize, const std::string& text, int wrapWidth,
                   TextLineAlign align, RasterText& out) {
    TTF_Font* font = fontFor(fontFile, pointSize);
    if (!font || text.empty()) return false;
    // The alignment is stored in the cached font, which other labels share, so it is set before
    // every drawing.
    TTF_SetFontWrappedAlign(font, align == TextLineAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextLineAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_LEFT);
    const SDL_Color white{255, 255, 255, 255};
    // A wrap length of 0 breaks lines only at newlines.
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, Uint32(std::max(wrapWidth, 0)));
    if (!rendered) {
        log("Label: cannot render text with '%s': %s", fontFile.c_str(), TTF_GetError());
        return false;
    }
    // RGBA32 means the bytes lie in memory as R, G, B, A on any byte order, as RasterText expects.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(size_t(out.width) * size_t(out.height) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < out.height; ++y) {
        // Copied row by row because a surface row may be padded: pitch can be larger than width *
        // 4, while `out` is tightly packed.
        std::memcpy(&out.pixels[size_t(y) * size_t(out.width) * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(out.width) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace stage
