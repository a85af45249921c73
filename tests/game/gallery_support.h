// Helpers of the gallery and corner tests: an album folder in the test's scratch space with the
// game's own photos (small JPEGs of one colour each) and the things that must be left alone
// beside them, and waiting for the photo worker.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Depends/extend/KDDialog.h"
#include "STSystemFunction.h"
#include "SystemFunctionManager.h"
#include "framework/DisplayMetrics.h"
#include "layer/GrownUpsGate.h"
#include "stage.h"
#include "support/headless.h"

namespace gallery_test {

struct AlbumPlatform : STSystemFunction {
    std::string root;
    std::string getSdCardPath() override { return root; }
    void refreshDCIM(const std::string&) override {}
    void showMoreGame() override {}
    void newsBlast() override {}
    void endSession() override {}
};

// The screens' set-up: the launch's metrics and dialogs, an album under the test's folder, and
// the corner's gate closed before and after.
class ScreenTest : public test_support::HeadlessTest {
public:
    void SetUp() override {
        HeadlessTest::SetUp();
        pavoFramework::applyDisplayMetrics(pavoFramework::computeDisplayMetrics(
            frameSize(), stage::Size(640, 960), false, stage::TargetPlatform::LINUX, 0));
        kids::KDDialog::m_strStudioJsonPath = "config/popup.json";
        kids::KDDialog::DefaultInitType = kids::KDDialog::kInitTypeStudio;
        platform.root = scratchDir() + "pictures";
        album = platform.root + "/Glimmerly";
        SystemFunctionManager::getInstance()->registerPlatform(&platform);
        GrownUpsGate::close();
    }
    void TearDown() override {
        GrownUpsGate::close();
        SystemFunctionManager::getInstance()->unregisterPlatform(&platform);
        HeadlessTest::TearDown();
    }

    AlbumPlatform platform;
    std::string album;
};

// The bytes of a w x h JPEG of one colour.
inline std::vector<uint8_t> jpegOf(int w, int h, stage::Color4B c) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = c.r;
        rgba[i + 1] = c.g;
        rgba[i + 2] = c.b;
        rgba[i + 3] = 255;
    }
    stage::Image image;
    std::vector<uint8_t> jpeg;
    EXPECT_TRUE(image.initWithRawData(rgba.data(), w, h, true));
    EXPECT_TRUE(image.encodeJpeg(jpeg));
    return jpeg;
}

// A good JPEG whose frame header then claims w x h pixels.
inline std::vector<uint8_t> jpegClaimingSize(uint16_t w, uint16_t h) {
    std::vector<uint8_t> bytes = jpegOf(8, 8, {200, 100, 150, 255});
    for (size_t i = 2; i + 9 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            bytes[i + 5] = uint8_t(h >> 8);
            bytes[i + 6] = uint8_t(h);
            bytes[i + 7] = uint8_t(w >> 8);
            bytes[i + 8] = uint8_t(w);
            return bytes;
        }
    }
    ADD_FAILURE() << "no frame header in the JPEG";
    return bytes;
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Runs frames until `done` holds, giving the worker real time between them. Fails the test
// after ten seconds of wall time (a worker that never finishes is a fault, not a slow machine).
template <typename Step, typename Done>
bool runUntil(Step step, Done done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) {
            ADD_FAILURE() << "the photo worker did not finish";
            return false;
        }
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace gallery_test
