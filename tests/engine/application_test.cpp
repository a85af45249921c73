// The application object: the language code from the locale, the overrides the host uses, and
// run(), which launches and then drives frames until told to stop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "stage.h"
#include "stage/os/font.h"
#include "support/headless.h"

using namespace stage;

namespace {

// Sets locale variables for the length of a test and restores them afterwards.
class LocaleEnvironment {
public:
    // Each value is copied into a string before unsetenv runs, because the pointer getenv returns
    // need not stay valid once the environment changes. A variable that was not set is kept as
    // nullopt, apart from one set to an empty string.
    LocaleEnvironment() {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            m_saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
    }
    // Puts back exactly what was there: a variable that was empty becomes empty again, and one
    // that was absent is removed, not left as an empty string.
    ~LocaleEnvironment() {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }

private:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // The names point at string literals, which live as long as the program, so only the values
    // need owning copies.
    std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

// The smallest application run() can drive: it counts the launches and lets a test choose whether
// launching succeeds.
class TestApp : public Application {
public:
    bool launchResult = true;
    int launches = 0;
    bool applicationDidFinishLaunching() override {
        ++launches;
        return launchResult;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Each row sets up to four variables and names the expected code and type. LANGUAGE wins over
// LC_ALL, then LC_MESSAGES, then LANG; of a list such as "pt_BR:en" the first entry counts, and an
// empty LANGUAGE is passed over. C, POSIX or nothing set give an empty code but English, "sv"
// keeps its code with type OTHER, and "EN_us" is lowered to "en".
TEST(ApplicationLanguage, ComesFromTheLocaleInTheCLibrarysOrder) {
    struct Case {
        const char* language;  // LANGUAGE
        const char* all;       // LC_ALL
        const char* messages;  // LC_MESSAGES
        const char* lang;      // LANG
        const char* code;
        LanguageType type;
    } cases[] = {
        {nullptr, nullptr, nullptr, "fr_FR.UTF-8", "fr", LanguageType::FRENCH},
        {nullptr, nullptr, "de_DE", "fr_FR.UTF-8", "de", LanguageType::GERMAN},
        {nullptr, "es_ES.UTF-8", "de_DE", "fr_FR.UTF-8", "es", LanguageType::SPANISH},
        {"pt_BR:en", "es_ES.UTF-8", nullptr, nullptr, "pt", LanguageType::PORTUGUESE},
        {"", nullptr, nullptr, "ja_JP.UTF-8", "ja", LanguageType::JAPANESE},
        {nullptr, nullptr, nullptr, "C.UTF-8", "", LanguageType::ENGLISH},
        {nullptr, nullptr, nullptr, "POSIX", "", LanguageType::ENGLISH},
        {nullptr, nullptr, nullptr, nullptr, "", LanguageType::ENGLISH},
        {nullptr, nullptr, nullptr, "sv_SE", "sv", LanguageType::OTHER},
        {nullptr, nullptr, nullptr, "EN_us", "en", LanguageType::ENGLISH},
    };
    // One application serves all the rows, so they also show that the language is read at the time
    // of the call and not remembered from the first one.
    TestApp app;
    for (const Case& c : cases) {
        // Built anew for each row, so variables set by the row before are gone before this row
        // sets its own.
        LocaleEnvironment env;
        if (c.language) setenv("LANGUAGE", c.language, 1);
        if (c.all) setenv("LC_ALL", c.all, 1);
        if (c.messages) setenv("LC_MESSAGES", c.messages, 1);
        if (c.lang) setenv("LANG", c.lang, 1);
        EXPECT_EQ(app.getCurrentLanguageCode(), c.code) << "expected " << c.code;
        EXPECT_EQ(app.getCurrentLanguage(), c.type) << "expected " << c.code;
    }
}

TEST(ApplicationLanguage, OverridesWinUntilCleared) {
    LocaleEnvironment env;
    // A real locale lies underneath, so the end of the test can tell a cleared override ("fr")
    // from one still in force ("it").
    setenv("LANG", "fr_FR.UTF-8", 1);
    TestApp app;
    EXPECT_EQ(Application::getInstance(), &app);
    Application::setLanguageCodeOverride("it");
    Application::setTargetPlatformOverride(TargetPlatform::IPAD);
    EXPECT_EQ(app.getCurrentLanguageCode(), "it");
    EXPECT_EQ(app.getCurrentLanguage(), LanguageType::ITALIAN);
    // Pins the numeric value of the enumerator as well as its name.
    EXPECT_EQ(int(app.getTargetPlatform()), 5);
    // The overrides are static and outlast the application object, so leaving them set would leak
    // into later tests.
    Application::clearOverrides();
    EXPECT_EQ(app.getCurrentLanguageCode(), "fr");
    EXPECT_EQ(app.getTargetPlatform(), TargetPlatform::LINUX);
}

class ApplicationRun : public test_support::HeadlessTest {};

TEST_F(ApplicationRun, LaunchesThenRunsFramesUntilTheCallbackSaysStop) {
    TestApp app;
    int frames = 0;
    const unsigned int before = director()->getTotalFrames();
    // Returns true for calls one to five and false on the sixth. The total grows by exactly five,
    // so the call that says stop adds no frame.
    app.setFrameCallback([&] { return ++frames <= 5; });
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.launches, 1);
    EXPECT_EQ(director()->getTotalFrames(), before + 5);
    // Ending the loop releases the scenes.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
}

// At the end of the run everything that holds GL objects or fonts is released while the view
// is still alive, so nothing is left for static destructors to release inside exit().
TEST_F(ApplicationRun, EndingReleasesProgramsFramesAndFontsWhileTheViewLives) {
    // The label opens a font, and the lines below add a cached sprite frame and a shader program:
    // one of each kind of thing that the end of a run must release.
    scene()->addChild(Label::createWithTTF("Hi", "fonts/Marker Felt.ttf", 20));
    auto* texture = new Texture2D();
    texture->autorelease();
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, 1, 1)),
                                                    "shutdown-test");
    // These two checks make the later ones mean something: a program and a font really exist
    // before the run.
    ASSERT_NE(GLProgramCache::getInstance()->getStandardProgram(), nullptr);
    ASSERT_GT(openFontCount(), 0u);
    TestApp app;
    int frames = 0;
    app.setFrameCallback([&] { return ++frames <= 3; });
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(GLProgramCache::getInstance()->getGLProgram(GLProgramCache::kPositionTextureColorNoMVP),
              nullptr);
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("shutdown-test"), nullptr);
    EXPECT_EQ(openFontCount(), 0u);
    EXPECT_NE(director()->getOpenGLView(), nullptr);
}

// A run the game ends because it cannot go on (a screen it needs is missing) fails.
TEST_F(ApplicationRun, AnEndWithAFailureIsTheExitStatus) {
    TestApp app;
    // The callback keeps returning true, so it is the director's end that stops the run and its
    // argument that becomes the result.
    app.setFrameCallback([&] {
        director()->end(1);
        return true;
    });
    EXPECT_EQ(app.run(), 1);
    EXPECT_EQ(director()->getExitStatus(), 0) << "the next run starts afresh";
}

TEST_F(ApplicationRun, EndsWhenTheDirectorEnds) {
    TestApp app;
    int frames = 0;
    app.setFrameCallback([&] {
        if (++frames == 3) director()->end();
        // Still true on the third call, so only end() can stop the loop there. The limit of 100
        // keeps a loop that ignores end() from running forever; the count below would then be 100
        // and not 3.
        return frames < 100;
    });
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(frames, 3);
}

TEST_F(ApplicationRun, AFailedLaunchRunsNoFrames) {
    TestApp app;
    app.launchResult = false;
    const unsigned int before = director()->getTotalFrames();
    // A launch that returns false makes run() return 1, and the unchanged frame total shows the
    // loop was not entered.
    EXPECT_EQ(app.run(), 1);
    EXPECT_EQ(director()->getTotalFrames(), before);
    EXPECT_TRUE(logged("launch failed"));
}

}  // namespace
