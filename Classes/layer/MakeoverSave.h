// The makeover in progress as it is saved between runs (docs/makeover-save.md): shape and
// length, each nail's polish and sticker canvases and decorations, the ring and the bracelet,
// and the view the child was in. The folder holds "makeover.json" and two PNG pictures per
// nail; the JSON names its format version and the canvas size.
//
// Encoding is split so the slow part can run off the frame path: the main thread reads the
// canvases into plain buffers (SavedMakeover) and makes the JSON; encodeFiles() then turns
// that into file contents without touching any engine object. Reading checks everything: a
// broken, partial, hostile or foreign save is refused with the reason, never half-used.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "stage/os/folder_swap.h"

struct SavedDeco {
    int picture = 0;  // decoration number, "gelnail/deco/%d.png"
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    int zOrder = 0;
};

struct SavedNail {
    // Premultiplied RGBA in the canvas's own order (bottom row first), width * height * 4.
    std::vector<uint8_t> polish;
    std::vector<uint8_t> sticker;
    std::vector<SavedDeco> decos;
};

struct SavedMakeover {
    static constexpr int kVersion = 1;
    static constexpr int kNails = 5;
    static constexpr size_t kMaxDecosPerNail = 64;

    int width = 0, height = 0;  // canvas size in pixels
    int shape = 0, length = 0;
    bool lengthChosen = false;
    std::string view = "hand";   // "hand", "closeup" or "decorate"
    int ring = 0, bracelet = 0;  // panel positions, 0: none
    std::array<SavedNail, kNails> nails;
};

namespace MakeoverFiles {
constexpr const char* kJson = "makeover.json";
std::string polishName(int finger);  // "nail1_polish.png" for finger 1
std::string stickerName(int finger);
}  // namespace MakeoverFiles

std::string makeoverJson(const SavedMakeover& m);
// The folder's files; safe on any thread. False (with the reason) when a picture cannot be
// encoded.
bool encodeMakeoverFiles(const SavedMakeover& m, const std::string& json,
                         std::vector<stage::FolderFile>& files, std::string& error);
// Reads and checks a saved folder for canvases of width x height. False with the reason.
bool readMakeover(const std::string& folder, int width, int height, SavedMakeover& out, std::string& why);
