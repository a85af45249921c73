// Decoding a picture for a smaller box: a JPEG comes out at the smallest of the decoder's own
// scales that still covers the box (never smaller), a PNG whole, and the pixel cap still
// judges the picture's own size.
#include <gtest/gtest.h>

#include <vector>

#include "stage.h"

namespace {

std::vector<uint8_t> encoded(int w, int h, bool jpeg) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 200);
    stage::Image image;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(image.initWithRawData(rgba.data(), w, h, false));
    EXPECT_TRUE(jpeg ? image.encodeJpeg(bytes) : image.encodePng(bytes));
    return bytes;
}

TEST(ScaledDecode, AJpegDecodesAtTheSmallestScaleThatCoversTheBox) {
    const std::vector<uint8_t> photo = encoded(1080, 1920, true);
    struct Case {
        int maxW, maxH, w, h;
    };
    const Case cases[] = {
        {270, 480, 270, 480},      // exactly a quarter
        {300, 500, 405, 720},      // 3/8 is the first scale that covers 300 across
        {100, 100, 135, 240},      // an eighth is as small as the decoder goes
        {0, 0, 1080, 1920},        // no box: whole
        {4000, 4000, 1080, 1920},  // never larger than the picture
    };
    for (const Case& c : cases) {
        stage::Image image;
        ASSERT_TRUE(image.initWithImageDataScaled(photo.data(), photo.size(), c.maxW, c.maxH));
        EXPECT_EQ(image.getWidth(), c.w) << c.maxW << "x" << c.maxH;
        EXPECT_EQ(image.getHeight(), c.h) << c.maxW << "x" << c.maxH;
    }
}

TEST(ScaledDecode, APngDecodesWholeAndTheCapJudgesTheUndecodedSize) {
    const std::vector<uint8_t> png = encoded(64, 48, false);
    stage::Image image;
    ASSERT_TRUE(image.initWithImageDataScaled(png.data(), png.size(), 16, 16));
    EXPECT_EQ(image.getWidth(), 64);

    // A JPEG that claims 60000 x 60000 would be small at an eighth, but it is still refused.
    std::vector<uint8_t> huge = encoded(16, 16, true);
    bool patched = false;
    for (size_t i = 2; i + 9 < huge.size() && !patched; ++i) {
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = 0xEA, huge[i + 6] = 0x60, huge[i + 7] = 0xEA, huge[i + 8] = 0x60;
            patched = true;
        }
    }
    ASSERT_TRUE(patched);
    EXPECT_FALSE(image.initWithImageDataScaled(huge.data(), huge.size(), 100, 100));
    EXPECT_NE(stage::Image::lastDecodeError().find("too large"), std::string::npos);
}

}  // namespace
