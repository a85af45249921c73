// Localized search folders: the folder table by language and mode, lookups falling back to the
// common folder, and the launch appending the audio and font folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Depends/extend/KDDialog.h"
#include "framework/DisplayMetrics.h"
#include "framework/GameApplication.h"
#include "framework/Localization.h"
#include "support/headless.h"

using pavoFramework::Localization;
using Paths = std::vector<std::string>;

namespace {

class SearchPathTest : public test_support::HeadlessTest {
public:
    void SetUp() override {
        HeadlessTest::SetUp();
        m_savedType = pavoFramework::RESOLUTION_TYPE;
    }
    void TearDown() override {
        pavoFramework::RESOLUTION_TYPE = m_savedType;
        HeadlessTest::TearDown();
    }
    void write(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = std::filesystem::path(scratchDir()) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

private:
    int m_savedType = 0;
};

}  // namespace

TEST_F(SearchPathTest, FolderTable) {
    GameApplication app;  // answers the language question
    struct Case {
        const char* language;
        stage::Size frame;
        int resolutionType;
        Paths expected;
    };
    const Case cases[] = {
        {"en", {720, 1280}, 0, {"res-normal-en", "res-normal"}},
        {"fr", {720, 1280}, 0, {"res-normal-fr", "res-normal"}},
        {"", {720, 1280}, 0, {"res-normal"}},
        {"en", {2048, 2732}, 0, {"res-normal-en", "res-normal"}},  // large, but HD is off
        {"en", {1536, 2048}, 1, {"res-hd-en", "res-hd", "res-normal-en", "res-normal"}},
        {"", {1536, 2048}, 1, {"res-hd", "res-normal"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language '" << c.language << "' type " << c.resolutionType);
        stage::Application::setLanguageCodeOverride(c.language);
        pavoFramework::RESOLUTION_TYPE = c.resolutionType;
        Localization localization;
        localization._initSearchPath(c.frame);
        EXPECT_EQ(localization.getSearchPaths(), c.expected);
        EXPECT_EQ(stage::FileUtils::getInstance()->getSearchPaths(), c.expected);
    }
}

TEST_F(SearchPathTest, LanguageFolderFirstCommonFolderStillFound) {
    GameApplication app;
    write("res-normal/only_common.png", "common");
    write("res-normal/both.png", "common");
    write("res-normal-fr/both.png", "french");
    stage::FileUtils* files = stage::FileUtils::getInstance();
    files->setAssetsRoot(scratchDir());

    stage::Application::setLanguageCodeOverride("fr");
    Localization localization;
    EXPECT_EQ(files->getStringFromFile("both.png"), "french");
    EXPECT_EQ(files->getStringFromFile("only_common.png"), "common");
    EXPECT_TRUE(logged("Localization::_initSearchPath() pLanuageCode =  fr"));
    EXPECT_TRUE(logged("Localization::_initSearchPath() m_sDefaultPath = res-normal"));

    // The game works with only the common folder: a language without a folder finds everything.
    stage::Application::setLanguageCodeOverride("de");
    Localization german;
    EXPECT_EQ(files->getStringFromFile("both.png"), "common");
}

TEST_F(SearchPathTest, SuffixedFoldersFolderByFolder) {
    GameApplication app;
    stage::Application::setLanguageCodeOverride("en");
    Localization localization;
    localization.setSearchPaths({"/a", "/b"});
    const Paths expected{"res-normal-en/a", "res-normal-en/b", "res-normal/a", "res-normal/b"};
    EXPECT_EQ(stage::FileUtils::getInstance()->getSearchPaths(), expected);
    EXPECT_EQ(localization.getSearchPaths(), (Paths{"res-normal-en", "res-normal"}));  // unchanged
}

TEST_F(SearchPathTest, LaunchSequence) {
    GameApplication app;
    stage::Application::setLanguageCodeOverride("fr");
    // The localization singleton installs its folders once per process, when it is first made;
    // make it now so the folders the launch starts from are known.
    pavoFramework::SingleTon<Localization>::getInstance();
    stage::FileUtils::getInstance()->setSearchPaths({"res-normal-fr", "res-normal"});
    kids::KDDialog::DefaultInitType = kids::KDDialog::kInitTypePicture;
    kids::KDDialog::m_strStudioJsonPath = "elsewhere.json";

    ASSERT_TRUE(app.applicationDidFinishLaunching());
    step();
    EXPECT_EQ(stage::FileUtils::getInstance()->getSearchPaths(),
              (Paths{"res-normal-fr", "res-normal", "audio", "fonts"}));
    EXPECT_NE(director()->getRunningScene(), scene());  // the first scene has started
    EXPECT_EQ(kids::KDDialog::DefaultInitType, 2752);
    EXPECT_EQ(kids::KDDialog::m_strStudioJsonPath, "config/popup.json");
    EXPECT_FLOAT_EQ(director()->getAnimationInterval(), 1.0f / 60);
    // A first start has no stored setting: sound on.
    EXPECT_FLOAT_EQ(stage::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(stage::AudioEngine::getInstance()->getEffectsVolume(), 1.0f);
}
