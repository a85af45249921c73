/*
 * Turns argv into a HostOptions and writes the usage text. parseHostOptions walks the arguments
 * once from left to right, and each flag fills its own field, by way of parseInt, parseSize or
 * isLanguageCode where the text must have a certain form. The first bad argument ends the walk
 * with one line in `error`. Fields set before it stay set, so a caller may use the options only
 * after a true result. File and folder names are taken as plain text; nothing is opened or looked
 * up here.
 */
#include "HostOptions.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxSide = 8192;

// Takes digits alone, so a sign or a space is refused and a negative number, such as the -1 that
// means no frame limit, cannot come from the command line. At most nine digits keep the largest
// value, 999999999, inside a 32-bit int, so atoi cannot overflow. On failure `out` is left as it
// was.
bool parseInt(const std::string& text, int& out) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    out = std::atoi(text.c_str());
    return true;
}

// Splits at the first x: "720x1280" gives 720 and 1280, while "1x2x3" leaves "2x3" as the height,
// which parseInt refuses. `w` may already be written when the height turns out bad.
bool parseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    return parseInt(text.substr(0, x), w) && parseInt(text.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= kMaxSide && h <= kMaxSide;
}

// The code becomes part of a folder name ("res-normal-xx"), so only letters are taken.
bool isLanguageCode(const std::string& code) {
    if (code.size() < 2 || code.size() > 3) return false;
    for (char c : code) {
        if (c < 'a' || c > 'z') return false;
    }
    return true;
}

}  // namespace

std::string hostUsage(const char* program) {
    std::string text = "Usage: ";
    text += program;
    text +=
        " [flags]\n"
        "\n"
        "  --headless         run without a window (no display needed)\n"
        "  --size WxH         window size in pixels (default: from the display; 720x1280 headless)\n"
        "  --lang xx          language code for the localized pictures (default: the locale's)\n"
        "  --script FILE      replay a script of touches, back keys, waits and screenshots\n"
        "  --frames N         stop after N frames\n"
        "  --screenshot FILE  write the last frame as a PNG when the run ends\n"
        "  --photos DIR       where photos are saved (default: your pictures folder)\n"
        "  --assets DIR       the game's assets folder\n"
        "  --data DIR         where the settings file is kept\n"
        "  --cache DIR        where the album's thumbnails are kept (default DIR of --data\n"
        "                     + /cache, else $XDG_CACHE_HOME/glimmerly/thumbs)\n"
        "  --monkey N         soak: N random touches and back keys, then a summary line\n"
        "  --seed S           the soak's random seed (default 1); a seed replays its run\n"
        "  --skip-loading     open on the home screen, without the loading animation\n"
        "  --verbose          also write the game's trace lines to the log\n"
        "  --help             this text\n"
        "  --version          the version\n";
    return text;
}

bool parseHostOptions(int argc, char** argv, HostOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // Takes the next argument as the value whatever it looks like, even another flag's name,
        // and moves `i` past it so that the loop does not read it as a flag. A missing value and
        // an empty one give the same error.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = flag + " needs a value";
                return false;
            }
            out = argv[++i];
            if (out.empty()) {
                error = flag + " needs a value";
                return false;
            }
            return true;
        };
        std::string v;
        if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--help" || flag == "-h") {
            // Does not end the walk: a bad flag after --help still makes the whole parse fail.
            o.help = true;
        } else if (flag == "--version") {
            o.version = true;
        } else if (flag == "--skip-loading") {
            o.skipLoading = true;
        } else if (flag == "--verbose") {
            o.verbose = true;
        } else if (flag == "--size") {
            if (!value(v)) return false;
            if (!parseSize(v, o.width, o.height)) {
                error = "--size wants WxH with sides from 1 to 8192, not \"" + v + "\"";
                return false;
            }
            o.sizeGiven = true;
        } else if (flag == "--lang") {
            if (!value(v)) return false;
            if (!isLanguageCode(v)) {
                error = "--lang wants a two- or three-letter code such as en, not \"" + v + "\"";
                return false;
            }
            o.language = v;
        } else if (flag == "--frames") {
            if (!value(v)) return false;
            // 0 is accepted and is a real limit of no frames, unlike the default of -1.
            if (!parseInt(v, o.frames)) {
                error = "--frames wants a number of frames, not \"" + v + "\"";
                return false;
            }
        } else if (flag == "--script") {
            if (!value(o.scriptFile)) return false;
        } else if (flag == "--screenshot") {
            if (!value(o.screenshotFile)) return false;
        } else if (flag == "--photos") {
            if (!value(o.photosDir)) return false;
        } else if (flag == "--assets") {
            if (!value(o.assetsDir)) return false;
        } else if (flag == "--data") {
            if (!value(o.dataDir)) return false;
        } else if (flag == "--cache") {
            if (!value(o.cacheDir)) return false;
        } else if (flag == "--monkey") {
            if (!value(v)) return false;
            // Zero is refused because a monkeyEvents of 0 means that no soak was asked for.
            if (!parseInt(v, o.monkeyEvents) || o.monkeyEvents < 1) {
                error = "--monkey wants a number of events, not \"" + v + "\"";
                return false;
            }
        } else if (flag == "--seed") {
            int seed = 0;
            if (!value(v)) return false;
            if (!parseInt(v, seed)) {
                error = "--seed wants a whole number, not \"" + v + "\"";
                return false;
            }
            // parseInt lets through only 0 to 999999999, so the conversion to unsigned keeps the
            // number.
            o.seed = unsigned(seed);
        } else {
            error = "unknown flag \"" + flag + "\" (see --help)";
            return false;
        }
    }
    return true;
}
