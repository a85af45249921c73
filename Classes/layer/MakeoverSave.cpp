/*
 * Turns a SavedMakeover into the contents of a save folder and back again. makeoverJson writes the
 * choices and decorations as text, and encodeMakeoverFiles puts that text behind the PNG pictures
 * of each nail, all in memory, leaving the writing to its caller. readMakeover goes the other way:
 * it tests size, nesting, syntax and ranges before it decodes pictures, and hands over a result
 * only when the whole folder has passed. Canvas pixels are held bottom row first and PNG rows top
 * first, so rows are flipped in both directions.
 */
#include "layer/MakeoverSave.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "layer/ItemCatalogue.h"
#include "stage/base/ref_ptr.h"
#include "stage/os/image.h"
#include "stage/os/json_depth.h"
#include "stage/os/pixel_codec.h"

using nlohmann::json;

namespace {

// Far beyond a real save (a few kilobytes of JSON, pictures of about 100 KB each).
constexpr size_t kMaxJsonBytes = 256 * 1024;
constexpr size_t kMaxPictureBytes = 8 * 1024 * 1024;
// Decorations stay on or near the nail; anything further away is not a save of ours.
constexpr float kMaxOffset = 4096;

// The size is measured by seeking to the end, so an oversized file is refused before memory is set
// aside for it. tellg gives -1 on failure, which the test for a negative size catches. A file of
// exactly maxBytes passes, and an empty one succeeds with an empty string.
bool readFile(const std::string& path, size_t maxBytes, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size_t(size) > maxBytes) return false;
    in.seekg(0);
    out.resize(size_t(size));
    in.read(out.data(), size);
    // A short read sets the stream's fail bit, so a file that shrank after being measured is
    // refused.
    return bool(in) || size == 0;
}

// Swaps rows in place, four bytes to a pixel, working from both ends to the middle. With height 5,
// rows 0 and 4 change places, then 1 and 3, and row 2 stays. Flipping twice restores the picture,
// so saving and loading share this function. The buffer must hold width * height * 4 bytes.
void flipRows(std::vector<uint8_t>& pixels, int width, int height) {
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = pixels.data() + size_t(y) * row;
        uint8_t* b = pixels.data() + size_t(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

// The size test protects the row arithmetic in flipRows: a 2x3 canvas must bring exactly 24 bytes,
// so a nail whose pixels were never filled in fails here.
bool encodeCanvas(const std::vector<uint8_t>& glOrder, int width, int height, std::string& out) {
    if (glOrder.size() != size_t(width) * size_t(height) * 4) return false;
    // PNG pictures are stored top row first, so the files look right in any viewer.
    std::vector<uint8_t> upright = glOrder;
    flipRows(upright, width, height);
    std::vector<uint8_t> png;
    if (!stage::encodePngPixels(upright.data(), width, height, true, png)) return false;
    // The length is passed explicitly because PNG data contains zero bytes, which would end a C
    // string early.
    out.assign(reinterpret_cast<const char*>(png.data()), png.size());
    return true;
}

// The picture must match the caller's canvas size exactly; it is never scaled. On failure `why`
// names the file and `out` is left as it was.
bool readCanvas(const std::string& path, int width, int height, std::vector<uint8_t>& out, std::string& why) {
    std::string bytes;
    if (!readFile(path, kMaxPictureBytes, bytes)) {
        why = "missing or unreadable " + path;
        return false;
    }
    stage::RefPtr<stage::Image> image;
    image = new stage::Image();
    // RefPtr holds its own reference, so the one that came with new is given up here and the image
    // is freed on every return path.
    image->release();
    if (!image->initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        why = "broken picture " + path;
        return false;
    }
    if (image->getWidth() != width || image->getHeight() != height) {
        why = "picture " + path + " is " + std::to_string(image->getWidth()) + "x" +
              std::to_string(image->getHeight()) + ", not " + std::to_string(width) + "x" +
              std::to_string(height);
        return false;
    }
    // Has to come before the copy below, which takes the bytes as they stand at that moment.
    image->premultiplyAlpha();
    out.assign(image->getData(), image->getData() + image->getDataLen());
    flipRows(out, width, height);
    return true;
}

// Both bounds are inclusive, and `out` changes only on success. A number written as 3.0 is not an
// integer to the JSON library and is refused. The range is tested before narrowing: 4294967297
// cast to a 32-bit int first would turn into 1 and could pass.
bool intIn(const json& j, const char* key, int lo, int hi, int& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    const long long v = it->get<long long>();
    if (v < lo || v > hi) return false;
    out = int(v);
    return true;
}

bool finite(const json& j, const char* key, float lo, float hi, float& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return false;
    const double v = it->get<double>();
    // NaN compares false with both bounds, so the range test alone would let it through.
    if (!std::isfinite(v) || v < lo || v > hi) return false;
    out = float(v);
    return true;
}

// Stops at the first bad field, which can leave `d` half filled; the caller must drop it when this
// returns false. The picture's upper limit is the count less one because intIn includes its upper
// bound.
bool readDeco(const json& j, SavedDeco& d) {
    return j.is_object() && intIn(j, "picture", 0, ItemCatalogue::kDecoCount - 1, d.picture) &&
           finite(j, "x", -kMaxOffset, kMaxOffset, d.x) && finite(j, "y", -kMaxOffset, kMaxOffset, d.y) &&
           finite(j, "rotation", -1e6f, 1e6f, d.rotation) && finite(j, "scaleX", -16, 16, d.scaleX) &&
           finite(j, "scaleY", -16, 16, d.scaleY) && intIn(j, "z", -100000, 100000, d.zOrder);
}

}  // namespace

namespace MakeoverFiles {
// Fingers count from 1 here, so index 0 gives nail1_polish.png. Saving and loading both take their
// names from these two functions, and changing one makes existing saves unreadable.
std::string polishName(int finger) { return "nail" + std::to_string(finger) + "_polish.png"; }
std::string stickerName(int finger) { return "nail" + std::to_string(finger) + "_sticker.png"; }
}  // namespace MakeoverFiles

std::string makeoverJson(const SavedMakeover& m) {
    json nails = json::array();
    for (int i = 0; i < SavedMakeover::kNails; ++i) {
        json decos = json::array();
        for (const SavedDeco& d : m.nails[size_t(i)].decos) {
            decos.push_back({{"picture", d.picture},
                             {"x", d.x},
                             {"y", d.y},
                             {"rotation", d.rotation},
                             {"scaleX", d.scaleX},
                             {"scaleY", d.scaleY},
                             {"z", d.zOrder}});
        }
        // The reader accepts an entry only when its finger is its array index plus one, so the
        // order of this loop is part of the format.
        nails.push_back({{"finger", i + 1},
                         {"polish", MakeoverFiles::polishName(i + 1)},
                         {"sticker", MakeoverFiles::stickerName(i + 1)},
                         {"decorations", decos}});
    }
    json root = {{"format", "glimmerly-makeover"},
                 {"version", SavedMakeover::kVersion},
                 {"canvas", {{"width", m.width}, {"height", m.height}}},
                 {"shape", m.shape},
                 {"length", m.length},
                 {"lengthChosen", m.lengthChosen},
                 {"view", m.view},
                 {"ring", m.ring},
                 {"bracelet", m.bracelet},
                 {"nails", nails}};
    return root.dump(1);
}

// `text` is expected to be the output of makeoverJson for the same `m`. When a canvas fails to
// encode, `files` still holds the nails done before it, so its contents count only when this
// returns true.
bool encodeMakeoverFiles(const SavedMakeover& m, const std::string& text,
                         std::vector<stage::FolderFile>& files, std::string& error) {
    files.clear();
    for (int i = 0; i < SavedMakeover::kNails; ++i) {
        std::string polish, sticker;
        if (!encodeCanvas(m.nails[size_t(i)].polish, m.width, m.height, polish) ||
            !encodeCanvas(m.nails[size_t(i)].sticker, m.width, m.height, sticker)) {
            error = "cannot encode the pictures of nail " + std::to_string(i + 1);
            return false;
        }
        files.emplace_back(MakeoverFiles::polishName(i + 1), std::move(polish));
        files.emplace_back(MakeoverFiles::stickerName(i + 1), std::move(sticker));
    }
    // The JSON goes last: a folder is only complete with it.
    files.emplace_back(MakeoverFiles::kJson, text);
    return true;
}

// `width` and `height` are the canvas size the caller works with, and a save made at another size
// is refused. Each failure puts its reason in `why`.
bool readMakeover(const std::string& folder, int width, int height, SavedMakeover& out, std::string& why) {
    std::string text;
    if (!readFile(folder + "/" + MakeoverFiles::kJson, kMaxJsonBytes, text)) {
        why = std::string("missing or oversized ") + MakeoverFiles::kJson;
        return false;
    }
    // Our saves nest three deep; a hostile file must not reach the parser with thousands.
    if (stage::jsonNestsDeeperThan(text, 8)) {
        why = "JSON nested too deeply";
        return false;
    }
    // The last argument turns exceptions off: bad syntax gives a discarded value, which is tested
    // next.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        why = "broken JSON";
        return false;
    }
    auto format = root.find("format");
    if (format == root.end() || !format->is_string() || format->get<std::string>() != "glimmerly-makeover") {
        why = "not a makeover save";
        return false;
    }
    int version = 0;
    // The range here is only wide; the comparison with kVersion decides, so older and newer saves
    // are both refused.
    if (!intIn(root, "version", 0, 1 << 30, version) || version != SavedMakeover::kVersion) {
        why = "unknown version";
        return false;
    }
    SavedMakeover m;
    auto canvas = root.find("canvas");
    if (canvas == root.end() || !canvas->is_object() || !intIn(*canvas, "width", 1, 8192, m.width) ||
        !intIn(*canvas, "height", 1, 8192, m.height) || m.width != width || m.height != height) {
        why = "canvas of another size";
        return false;
    }
    auto chosen = root.find("lengthChosen");
    auto view = root.find("view");
    auto nails = root.find("nails");
    // Ring and bracelet may equal their count, while shape and length stop one below: with a count
    // of 4, a ring may be 0 to 4 but a shape only 0 to 3. The exact size asked of `nails` keeps
    // the indexing in the loop below within the array.
    if (!intIn(root, "shape", 0, ItemCatalogue::kNailShapeCount - 1, m.shape) ||
        !intIn(root, "length", 0, ItemCatalogue::kNailLengthCount - 1, m.length) ||
        !intIn(root, "ring", 0, ItemCatalogue::kRingCount, m.ring) ||
        !intIn(root, "bracelet", 0, ItemCatalogue::kBraceletCount, m.bracelet) || chosen == root.end() ||
        !chosen->is_boolean() || view == root.end() || !view->is_string() || nails == root.end() ||
        !nails->is_array() || nails->size() != size_t(SavedMakeover::kNails)) {
        why = "missing or out-of-range values";
        return false;
    }
    m.lengthChosen = chosen->get<bool>();
    m.view = view->get<std::string>();
    if (m.view != "hand" && m.view != "closeup" && m.view != "decorate") {
        why = "unknown view";
        return false;
    }
    for (int i = 0; i < SavedMakeover::kNails; ++i) {
        const json& nail = (*nails)[size_t(i)];
        auto decos = nail.is_object() ? nail.find("decorations") : nail.end();
        int finger = 0;
        // Equal bounds make intIn demand one exact value: the second entry must say finger 2.
        // Reordered or repeated nails are therefore refused, and `finger` itself is not needed
        // afterwards.
        if (!nail.is_object() || !intIn(nail, "finger", i + 1, i + 1, finger) || decos == nail.end() ||
            !decos->is_array() || decos->size() > SavedMakeover::kMaxDecosPerNail) {
            why = "broken nail " + std::to_string(i + 1);
            return false;
        }
        SavedNail& saved = m.nails[size_t(i)];
        for (const json& d : *decos) {
            SavedDeco deco;
            if (!readDeco(d, deco)) {
                why = "a decoration of nail " + std::to_string(i + 1) + " names no known picture or place";
                return false;
            }
            saved.decos.push_back(deco);
        }
        // The pictures have fixed names; names in the JSON are only for people reading it.
        if (!readCanvas(folder + "/" + MakeoverFiles::polishName(i + 1), width, height, saved.polish, why) ||
            !readCanvas(folder + "/" + MakeoverFiles::stickerName(i + 1), width, height, saved.sticker,
                        why)) {
            return false;
        }
    }
    // The only write to `out`, so a save that fails at its last picture leaves the caller's
    // makeover untouched.
    out = std::move(m);
    return true;
}
