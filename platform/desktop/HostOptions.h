// The desktop host's command line.
#pragma once

#include <string>

struct HostOptions {
    bool headless = false;
    int width = 720;  // the headless default; a window without --size is sized from the display
    int height = 1280;
    bool sizeGiven = false;  // --size was on the command line
    bool verbose = false;    // --verbose: the game's trace lines too
    std::string language;    // "" = the locale's
    std::string scriptFile;  // "" = no script
    int frames = -1;         // -1 = no limit of its own
    std::string screenshotFile;
    std::string photosDir;
    std::string assetsDir;
    std::string dataDir;
    std::string cacheDir;      // thumbnails; "" = under --data when given, else the XDG cache
    int monkeyEvents = 0;      // --monkey N: the random-input soak (0 = off)
    unsigned seed = 1;         // --seed S for the soak
    bool skipLoading = false;  // --skip-loading: open on the home screen (start-up timing, tests)
    bool help = false;
    bool version = false;
};

// Parses argv. On a bad command line returns false and puts one line into `error`.
bool parseHostOptions(int argc, char** argv, HostOptions& options, std::string& error);

// The text of --help.
std::string hostUsage(const char* program);
