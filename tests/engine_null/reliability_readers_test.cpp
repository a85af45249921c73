// What the readers accept. The effect reader refuses files past its size cap with one line, and a
// hostile document within the cap (deep nesting, a flood of keys) costs no crash. The picture
// decoder refuses well-formed headers that claim more pixels than its cap before it allocates
// anything, and hands no other format than PNG and JPEG to a decoder. (The layout reader's caps
// are checked beside it.)
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/headless.h"

using namespace stage;

namespace {

class EffectReaderTest : public test_support::HeadlessTest {
public:
    std::string write(const std::string& name, const std::string& content) {
        const std::string path = scratchDir() + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
};

const std::string kHead = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>";
const std::string kTail = "</dict></plist>\n";

TEST_F(EffectReaderTest, AFileOverTheCapIsRefusedWithOneLine) {
    const std::string body = "<key>maxParticles</key><integer>20</integer>";
    const std::string padding(ParticleSystem::kMaxFileBytes, ' ');
    const std::string atCap =
        kHead + body +
        padding.substr(0, ParticleSystem::kMaxFileBytes - kHead.size() - body.size() - kTail.size()) + kTail;
    ASSERT_EQ(atCap.size(), ParticleSystem::kMaxFileBytes);
    EXPECT_NE(ParticleSystem::create(write("at_cap.plist", atCap)), nullptr);
    EXPECT_TRUE(logLines().empty());

    clearLog();
    EXPECT_EQ(ParticleSystem::create(write("over_cap.plist", atCap + " ")), nullptr);
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_EQ(countLogged("over_cap.plist"), 1);
}

TEST_F(EffectReaderTest, HostileDocumentsWithinTheCapCostNoCrash) {
    struct Case {
        const char* what;
        std::string text;
    };
    std::string deep, flood;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    for (int i = 0; i < 20000; ++i) flood += "<key>k" + std::to_string(i) + "</key><real>1e308</real>";
    const std::vector<Case> cases = {
        {"nesting a hundred thousand levels deep", kHead + deep + kTail},
        {"nesting inside a value", kHead + "<key>angle</key><real>" + deep + "</real>" + kTail},
        {"twenty thousand unknown keys", kHead + flood + kTail},
        {"every value out of range",
         kHead +
             "<key>maxParticles</key><integer>99999999</integer><key>particleLifespan</key><real>-5</real>"
             "<key>emissionRate</key><real>1e30</real><key>startParticleSize</key><real>nan</real>" +
             kTail},
    };
    for (const Case& c : cases) {
        clearLog();
        ParticleSystem* system = ParticleSystem::create(write("hostile.plist", c.text));
        // Either no emitter or a safe one; whichever, the reader said what it thought once.
        EXPECT_LE(logLines().size(), 1u) << c.what;
        if (system) {
            for (int i = 0; i < 120; ++i) system->update(1.0f / 60);
            EXPECT_LE(system->getParticleCount(), 10000u) << c.what;
        }
    }
}

// A tiny real picture in each format, to patch.
std::vector<uint8_t> tinyPicture(bool png) {
    std::vector<uint8_t> rgba(4 * 4 * 4, 200);
    Image image;
    image.initWithRawData(rgba.data(), 4, 4, false);
    std::vector<uint8_t> bytes;
    if (png)
        image.encodePng(bytes);
    else
        image.encodeJpeg(bytes);
    return bytes;
}

void put(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * (width - 1 - i)));
}

// A PNG whose header, with a correct checksum, claims w x h pixels.
std::vector<uint8_t> pngClaiming(uint32_t w, uint32_t h) {
    std::vector<uint8_t> bytes = tinyPicture(true);
    put(bytes, 16, w, 4);  // IHDR data starts after the signature (8), length (4) and type (4)
    put(bytes, 20, h, 4);
    put(bytes, 29, uint32_t(crc32(0, bytes.data() + 12, 17)), 4);  // over type and data
    return bytes;
}

// A JPEG whose frame header claims w x h pixels.
std::vector<uint8_t> jpegClaiming(uint16_t w, uint16_t h) {
    std::vector<uint8_t> bytes = tinyPicture(false);
    for (size_t i = 2; i + 9 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2)) {
            put(bytes, i + 5, h, 2);
            put(bytes, i + 7, w, 2);
            return bytes;
        }
    }
    ADD_FAILURE() << "no frame header in the encoded JPEG";
    return bytes;
}

TEST(PictureDecoder, HeadersClaimingMorePixelsThanTheCapAreRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"a PNG one row over the cap", pngClaiming(8192, 8193)},
        {"a PNG of 100000 x 100000", pngClaiming(100000, 100000)},
        {"a JPEG of 65000 x 65000", jpegClaiming(65000, 65000)},
        {"a JPEG one column over the cap", jpegClaiming(8193, 8192)},
    };
    // The patched files are otherwise good: with their own size they decode.
    Image control;
    ASSERT_TRUE(control.initWithImageData(pngClaiming(4, 4).data(), pngClaiming(4, 4).size()));
    ASSERT_TRUE(control.initWithImageData(jpegClaiming(4, 4).data(), jpegClaiming(4, 4).size()));
    for (const Case& c : cases) {
        Image image;
        EXPECT_FALSE(image.initWithImageData(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_EQ(image.getDataLen(), 0u) << c.what;
    }
}

TEST(PictureDecoder, OnlyPngAndJpegSignaturesReachADecoder) {
    const std::vector<std::string> others = {
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><rect width=\"8\" "
        "height=\"8\"/></svg>",
        "<?xml version=\"1.0\"?><svg/>",
        std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14),
        std::string("BM\x3a\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00", 14),
        std::string("\x89PNG\r\n\x1a", 7),  // one byte short of the signature
        std::string("\xff\xd8", 2),
    };
    for (const std::string& bytes : others) {
        Image image;
        EXPECT_FALSE(image.initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            << bytes.substr(0, 12);
    }
}

// A picture cut short is named as what it is, so the one log line points at the right fault:
// a cut file is corrupt, only a header that claims too many pixels is "too large".
TEST_F(EffectReaderTest, APictureCutShortIsLoggedAsCorruptNotAsTooLarge) {
    const std::vector<uint8_t> jpeg = tinyPicture(false), png = tinyPicture(true);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"a JPEG of its signature alone", {0xFF, 0xD8, 0xFF}, "truncated or corrupt"},
        {"a JPEG cut in half", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 2)), ""},
        {"a PNG cut after its header", std::vector<uint8_t>(png.begin(), png.begin() + 40), ""},
        {"a JPEG claiming 65000 x 65000", jpegClaiming(65000, 65000), "too large"},
    };
    for (const Case& c : cases) {
        clearLog();
        const std::string path = write("cut.pic", std::string(c.bytes.begin(), c.bytes.end()));
        Image image;
        EXPECT_FALSE(image.initWithImageFile(path)) << c.what;
        ASSERT_EQ(logLines().size(), 1u) << c.what;
        const std::string& line = logLines()[0];
        EXPECT_NE(line.find(path), std::string::npos) << line;
        EXPECT_NE(line.find(c.expected), std::string::npos) << c.what << ": " << line;
        if (std::string(c.expected) != "too large") {
            EXPECT_EQ(line.find("too large"), std::string::npos) << c.what << ": " << line;
        }
    }
}

}  // namespace
