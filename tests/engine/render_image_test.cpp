// Pictures: PNG and JPEG round trips, saving (atomic, format by extension), and missing or
// broken files reaching sprites as one log line and a null result.
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "render_support.h"

using namespace stage;
using namespace render_test;

namespace {

// 32x32 in four flat 16x16 blocks, so JPEG's 8x8 transform and 2x2 chroma subsampling keep
// the pixels within the tolerance, except next to the block borders, where the decoder's
// smooth chroma upsampling blends neighbouring colours.
Image makeBlocks(bool withAlpha) {
    std::vector<uint8_t> px(32 * 32 * 4);
    const uint8_t colors[4][4] = {
        {230, 40, 90, 255}, {20, 200, 120, 128}, {250, 250, 250, 0}, {10, 30, 200, 255}};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const uint8_t* c = colors[(y / 16) * 2 + x / 16];
            uint8_t* p = &px[size_t(y * 32 + x) * 4];
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
            p[3] = withAlpha ? c[3] : 255;
        }
    Image image;
    image.initWithRawData(px.data(), 32, 32, false);
    return image;
}

// Largest channel difference; `border` skips pixels that close to the block edges at 16.
int worstDifference(const Image& a, const Image& b, bool compareAlpha, int border = 0) {
    int worst = 0;
    for (size_t i = 0; i < a.getDataLen(); ++i) {
        if (!compareAlpha && i % 4 == 3) continue;
        const int x = int(i / 4) % a.getWidth(), y = int(i / 4) / a.getWidth();
        if (std::abs(x - 16) < border || std::abs(y - 16) < border) continue;
        worst = std::max(worst, std::abs(int(a.getData()[i]) - int(b.getData()[i])));
    }
    return worst;
}

constexpr int kJpegBorder = 3;

TEST(ImageCodec, PngRoundTripIsExactIncludingAlpha) {
    Image original = makeBlocks(true);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(original.encodePng(bytes));
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(bytes.data(), bytes.size()));
    ASSERT_EQ(decoded.getWidth(), 32);
    ASSERT_EQ(decoded.getHeight(), 32);
    EXPECT_FALSE(decoded.hasPremultipliedAlpha());
    EXPECT_EQ(worstDifference(original, decoded, true), 0);
}

TEST(ImageCodec, JpegRoundTripKeepsColoursAndDropsAlpha) {
    Image original = makeBlocks(false);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(original.encodeJpeg(bytes, 95));
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(bytes.data(), bytes.size()));
    EXPECT_LE(worstDifference(original, decoded, false, kJpegBorder), 2);
    EXPECT_EQ(decoded.pixelAt(20, 20) & 0xFF, 0xFFu);
}

TEST(ImageCodec, PremultipliedPixelsAreStoredStraightInPng) {
    const uint8_t premultiplied[4] = {100, 50, 0, 128};  // straight: about (199, 100, 0, 128)
    Image image;
    ASSERT_TRUE(image.initWithRawData(premultiplied, 1, 1, true));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(image.encodePng(bytes));
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(bytes.data(), bytes.size()));
    EXPECT_TRUE(near(decoded.pixelAt(0, 0), {199, 100, 0, 128}));
    decoded.premultiplyAlpha();
    EXPECT_TRUE(near(decoded.pixelAt(0, 0), {100, 50, 0, 128}));

    // Opaque and clear pixels are the same either way; one part-clear pixel at the very end
    // still makes the whole picture straight.
    const uint8_t mixed[12] = {10, 20, 30, 255, 0, 0, 0, 0, 100, 50, 0, 128};
    ASSERT_TRUE(image.initWithRawData(mixed, 3, 1, true));
    ASSERT_TRUE(image.encodePng(bytes));
    ASSERT_TRUE(decoded.initWithImageData(bytes.data(), bytes.size()));
    EXPECT_TRUE(near(decoded.pixelAt(0, 0), {10, 20, 30, 255}));
    EXPECT_EQ(decoded.pixelAt(1, 0) & 0xFF, 0u);
    EXPECT_TRUE(near(decoded.pixelAt(2, 0), {199, 100, 0, 128}));
}

// Every colour byte against every alpha: the shift form must round exactly as the division
// by 255 does, or pictures drawn over one another drift by a level.
TEST(ImageCodec, PremultiplyRoundsEveryByteToNearest) {
    std::vector<uint8_t> pixels;
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned c = 0; c < 256; ++c)
            pixels.insert(pixels.end(), {uint8_t(c), uint8_t(255 - c), 7, uint8_t(a)});
    Image image;
    ASSERT_TRUE(image.initWithRawData(pixels.data(), 256, 256, false));
    image.premultiplyAlpha();
    ASSERT_TRUE(image.hasPremultipliedAlpha());
    const uint8_t* out = image.getData();
    int wrong = 0;
    for (unsigned a = 0; a < 256; ++a) {
        for (unsigned c = 0; c < 256; ++c, out += 4) {
            const unsigned expected[4] = {(c * a + 127) / 255, ((255 - c) * a + 127) / 255,
                                          (7 * a + 127) / 255, a};
            for (int k = 0; k < 4; ++k) wrong += out[k] != expected[k];
        }
    }
    EXPECT_EQ(wrong, 0);
    image.premultiplyAlpha();  // already premultiplied: left alone
    EXPECT_EQ(image.getData()[4 * (256 * 128 + 200)], (200u * 128 + 127) / 255);
}

TEST(ImageCodec, FlipVerticalSwapsRows) {
    const uint8_t px[12] = {1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255};  // 1x3
    Image image;
    ASSERT_TRUE(image.initWithRawData(px, 1, 3, false));
    image.flipVertical();
    EXPECT_EQ(image.pixelAt(0, 0), 0x030303FFu);
    EXPECT_EQ(image.pixelAt(0, 1), 0x020202FFu);
    EXPECT_EQ(image.pixelAt(0, 2), 0x010101FFu);
    EXPECT_EQ(image.pixelAt(0, 3), 0u);  // outside
}

TEST_F(RenderTest, ImageSaveFormatFollowsTheExtension) {
    Image original = makeBlocks(false);
    for (const char* name : {"a.png", "b.jpg", "c.JPEG"}) {
        const std::string path = scratchFile(name);
        ASSERT_TRUE(original.saveToFile(path)) << name;
        std::ifstream in(path, std::ios::binary);
        unsigned char head[2] = {};
        in.read(reinterpret_cast<char*>(head), 2);
        const bool png = std::string(name).find(".png") != std::string::npos;
        EXPECT_EQ(head[0], png ? 0x89 : 0xFF) << name;
        Image loaded;
        ASSERT_TRUE(loaded.initWithImageFile(path)) << name;
        EXPECT_LE(worstDifference(original, loaded, false, png ? 0 : kJpegBorder), 2) << name;
    }
}

TEST_F(RenderTest, ImageSaveFailureReturnsFalseAndLeavesNoFile) {
    const std::string folder = scratchFile("save/");
    ASSERT_TRUE(FileUtils::getInstance()->createDirectory(folder));
    clearLog();
    Image original = makeBlocks(false);
    EXPECT_FALSE(original.saveToFile(folder + "no/such/folder/photo.jpg"));
    EXPECT_FALSE(original.saveToFile(folder + "photo.bmp"));
    Image empty;
    EXPECT_FALSE(empty.saveToFile(folder + "empty.png"));
    // Nothing at all was left behind: no final file and no temporary.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_GE(logLines().size(), 3u);
}

// Rewrites the size a PNG's header (with its checksum) or a baseline JPEG's frame header claims,
// so the decoder sees a well-formed file of that size and only the pixel cap can refuse it.
void claimSize(std::vector<uint8_t>& bytes, bool png, uint32_t width, uint32_t height) {
    auto put = [&](size_t at, uint32_t v, int count) {
        for (int i = 0; i < count; ++i) bytes[at + i] = uint8_t(v >> (8 * (count - 1 - i)));
    };
    if (png) {
        put(16, width, 4);
        put(20, height, 4);
        put(29, uint32_t(crc32(0, bytes.data() + 12, 17)), 4);  // chunk type + 13 data bytes
        return;
    }
    for (size_t at = 2; at + 9 < bytes.size(); ++at) {
        if (bytes[at] == 0xFF && bytes[at + 1] == 0xC0) {  // start of frame, baseline
            put(at + 5, height, 2);
            put(at + 7, width, 2);
            return;
        }
    }
    ADD_FAILURE() << "no frame header in the JPEG";
}

TEST_F(RenderTest, RefusesPicturesBeyondThePixelCapWithOneLine) {
    struct Case {
        const char* name;
        bool png;
        uint32_t width, height;
    };
    const Case cases[] = {
        {"huge.png", true, 100000, 100000},
        {"wide.png", true, 8193, 8192},
        {"huge.jpg", false, 60000, 60000},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        Image tiny = makeBlocks(false);
        ASSERT_TRUE(c.png ? tiny.encodePng(bytes) : tiny.encodeJpeg(bytes)) << c.name;
        claimSize(bytes, c.png, c.width, c.height);
        writeScratch(c.name, std::string(bytes.begin(), bytes.end()));
        clearLog();
        Image decoded;
        EXPECT_FALSE(decoded.initWithImageFile(scratchFile(c.name))) << c.name;
        EXPECT_EQ(decoded.getWidth(), 0) << c.name;
        ASSERT_EQ(logLines().size(), 1u) << c.name;
        EXPECT_NE(logLines()[0].find("picture too large"), std::string::npos) << logLines()[0];
        EXPECT_NE(logLines()[0].find(c.name), std::string::npos) << logLines()[0];
    }
}

struct BadPicture {
    const char* name;
    std::function<std::string()> bytes;  // null: the file does not exist
};

std::string encoded(bool png) {
    Image image = makeBlocks(false);
    std::vector<uint8_t> b;
    if (png)
        image.encodePng(b);
    else
        image.encodeJpeg(b);
    return std::string(b.begin(), b.end());
}

class BrokenPicture : public RenderTest, public ::testing::WithParamInterface<BadPicture> {};

TEST_P(BrokenPicture, OneLogLineNamingItAndNullSprite) {
    const BadPicture& c = GetParam();
    const std::string path = scratchFile(c.name);
    if (c.bytes) writeScratch(c.name, c.bytes());
    clearLog();
    EXPECT_EQ(Sprite::create(path), nullptr);
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_EQ(countLogged(c.name), 1) << (logLines().empty() ? "" : logLines()[0]);
    // The failure is remembered: asking again (as a screen might every frame) stays quiet.
    EXPECT_EQ(Director::getInstance()->getTextureCache()->addImage(path), nullptr);
    EXPECT_EQ(logLines().size(), 1u);
    // A sprite that already shows a picture keeps it when told to show a broken one.
    Sprite* keeper = Sprite::createWithTexture(solidTexture(4, 4, Color4B(1, 2, 3, 255)));
    Texture2D* before = keeper->getTexture();
    keeper->setTexture(path);
    EXPECT_EQ(keeper->getTexture(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenPicture,
    ::testing::Values(BadPicture{"missing.png", nullptr},
                      BadPicture{"empty.png", [] { return std::string(); }},
                      BadPicture{"text.png", [] { return std::string("this is not a picture\n"); }},
                      BadPicture{"truncated.png",
                                 [] {
                                     std::string s = encoded(true);
                                     return s.substr(0, s.size() / 2);
                                 }},
                      BadPicture{"truncated.jpg",
                                 [] {
                                     std::string s = encoded(false);
                                     return s.substr(0, s.size() / 2);
                                 }},
                      BadPicture{"header_only.jpg", [] { return encoded(false).substr(0, 4); }},
                      // Only PNG and JPEG reach a decoder, whatever the name says.
                      BadPicture{"gif.png",
                                 [] { return std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14); }}),
    [](const ::testing::TestParamInfo<BadPicture>& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(RenderTest, PictureIsDecodedByContentNotByName) {
    const std::string path = writeScratch("really_a_png.jpg", encoded(true));
    Sprite* sprite = Sprite::create(path);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(32, 32));
}

TEST_F(RenderTest, TextureCacheKeysByFullPath) {
    const std::string path = writeScratch("pic.png", encoded(true));
    TextureCache* cache = Director::getInstance()->getTextureCache();
    Texture2D* first = cache->addImage(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache->addImage(path), first);
    EXPECT_EQ(cache->getTextureForKey(path), first);
    EXPECT_EQ(first->getPath(), path);
    EXPECT_EQ(cache->getTextureCount(), 1u);
    // Textures are premultiplied at load.
    EXPECT_TRUE(first->hasPremultipliedAlpha());
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

}  // namespace
