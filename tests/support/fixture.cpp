// The backend-free half of the test fixture: log capture, the scratch folders, the files and the
// running scene, and stepping frames. headless.cpp adds the GL window; null/headless_null.cpp
// the null renderer.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/headless.h"

namespace test_support {

namespace {

// A temporary folder for the whole test binary, removed when the process ends.
class ProcessScratch {
public:
    // mkdtemp writes the final name over the six X's, so the pattern has to be a writable string.
    // If it fails, m_root stays empty, which startEngine tests for.
    ProcessScratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "glimmerly-test-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_root = pattern;
    }
    ~ProcessScratch() {
        // With an error code remove_all reports trouble without throwing; an exception leaving a
        // destructor would end the process.
        std::error_code ec;
        if (!m_root.empty()) std::filesystem::remove_all(m_root, ec);
    }
    const std::string& root() const { return m_root; }

private:
    std::string m_root;
};

ProcessScratch& processScratch() {
    // Made on the first call and destroyed at normal process exit, which is when the folder goes.
    static ProcessScratch scratch;
    return scratch;
}

}  // namespace

std::string describe(const stage::Color4B& c) {
    // Four three-digit channels, as in (255, 255, 255, 255), take 20 characters and the
    // terminator.
    char text[48];
    std::snprintf(text, sizeof text, "(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
    return text;
}

::testing::AssertionResult colorNear(const stage::Color4B& actual, const stage::Color4B& expected,
                                     int tolerance) {
    // Each channel, alpha included, is judged by itself: with a tolerance of 2, 10 against 12
    // passes and 10 against 13 fails.
    const bool ok = std::abs(int(actual.r) - int(expected.r)) <= tolerance &&
                    std::abs(int(actual.g) - int(expected.g)) <= tolerance &&
                    std::abs(int(actual.b) - int(expected.b)) <= tolerance &&
                    std::abs(int(actual.a) - int(expected.a)) <= tolerance;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour " << describe(actual) << " is not within " << tolerance << " of " << describe(expected);
}

void expectColorNear(const stage::Color4B& actual, const stage::Color4B& expected, int tolerance) {
    EXPECT_TRUE(colorNear(actual, expected, tolerance));
}

void HeadlessTest::captureLog() {
    m_log.clear();
    // The hook captures this fixture, so stopEngine must put the previous one back before the
    // fixture is destroyed.
    m_previousHook = stage::setLogHook([this](const std::string& line) { m_log.push_back(line); });
}

void HeadlessTest::startEngine() {
    stage::Director* d = director();
    d->reset();
    d->setFixedDeltaTime(kFrameTime);
    d->setAnimationInterval(kFrameTime);
    d->setClearColor(stage::Color4F(0, 0, 0, 1));
    d->setSkipUnchangedFrames(true);
    d->getEventDispatcher()->setEnabled(true);

    stage::FileUtils* files = stage::FileUtils::getInstance();
    files->setAssetsRoot(GLIMMERLY_TEST_ASSETS);
    files->setSearchPaths({"res-normal", "audio", "fonts"});

    static int testNumber = 0;
    // On failure the assertion returns from here, with m_scratch still empty and no scene made;
    // stopEngine therefore checks m_scratch before removing it.
    ASSERT_FALSE(processScratch().root().empty()) << "no temporary folder";
    // The counter is shared by all fixtures in the process, so no two tests get the same folder.
    // The closing slash matters, since file names are appended directly.
    m_scratch = processScratch().root() + "/test-" + std::to_string(++testNumber) + "/";
    files->createDirectory(m_scratch);
    files->setWritablePath(m_scratch);
    stage::UserDefault::setFilePath(m_scratch + "UserDefault.json");
    // Caches the game keeps (the album's thumbnails) stay in the test's folder as well.
    ::setenv("XDG_CACHE_HOME", (m_scratch + "cache").c_str(), 1);

    m_scene = stage::Scene::create();
    d->runWithScene(m_scene.get());
}

void HeadlessTest::stopEngine() {
    m_scene = nullptr;
    director()->reset();
    // Restored only after the reset, so that lines logged during the reset are still captured.
    stage::setLogHook(m_previousHook);
    if (HasFailure() && !m_log.empty()) {
        // Only the last 200 lines are printed: with 250 captured, first is 50.
        const size_t first = m_log.size() > 200 ? m_log.size() - 200 : 0;
        std::fprintf(stderr, "--- engine log of the failed test (%zu lines) ---\n", m_log.size());
        for (size_t i = first; i < m_log.size(); ++i) std::fprintf(stderr, "%s\n", m_log[i].c_str());
    }
    std::error_code ec;
    if (!m_scratch.empty()) std::filesystem::remove_all(m_scratch, ec);
}

void HeadlessTest::step(int frames) {
    for (int i = 0; i < frames; ++i) director()->mainLoop();
}

void HeadlessTest::advance(float seconds) {
    // The small subtraction absorbs float error: 0.5 s is about 30 frames, and a quotient a hair
    // above 30 would otherwise round up to 31. With the two extra frames, 32 are run.
    const int frames = int(std::ceil(seconds / kFrameTime - 1e-3f));
    // A negative time counts as zero, which still runs two frames.
    step(std::max(0, frames) + 2);
}

bool HeadlessTest::logged(const std::string& substring) const { return countLogged(substring) > 0; }

int HeadlessTest::countLogged(const std::string& substring) const {
    int n = 0;
    // Counts lines, not occurrences: a line holding the text twice adds one.
    for (const auto& line : m_log) n += line.find(substring) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace test_support
