// The script player of the desktop host: a drag is played as the script format says, a down, one
// move per frame along the line and an up one frame after the last move, through the same path
// as a real finger; a script file that is a folder is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ScriptPlayer.h"
#include "framework/DisplayMetrics.h"
#include "support/headless.h"

using namespace stage;

namespace {

TEST(ScriptParser, AFolderIsABadScript) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    std::string text, error;
    EXPECT_FALSE(readScriptFile(folder, text, error));
    EXPECT_NE(error.find("not a file"), std::string::npos) << error;
    EXPECT_FALSE(readScriptFile(folder + "/no such script", text, error));
}

class ScriptPlayerTest : public test_support::HeadlessTest {
public:
    void SetUp() override {
        HeadlessTest::SetUp();
        pavoFramework::applyDisplayMetrics(pavoFramework::computeDisplayMetrics(
            Size(640, 960), Size(640, 960), false, TargetPlatform::LINUX, 0));
        auto* listener = EventListenerTouchOneByOne::create();
        auto note = [this](const char* phase, Touch* t) {
            char line[64];
            std::snprintf(line, sizeof line, "%d %s %.0f %.0f", m_frame, phase, t->getLocation().x,
                          t->getLocation().y);
            m_journal.push_back(line);
        };
        listener->onTouchBegan = [note](Touch* t, Event*) {
            note("down", t);
            return true;
        };
        listener->onTouchMoved = [note](Touch* t, Event*) { note("move", t); };
        listener->onTouchEnded = [note](Touch* t, Event*) { note("up", t); };
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        m_listener = listener;
    }
    void TearDown() override {
        director()->getEventDispatcher()->removeEventListener(m_listener);
        HeadlessTest::TearDown();
    }

    // Plays the script to its end as the host does, the player's step before every frame.
    void play(const std::string& script) {
        std::vector<ScriptCommand> commands;
        std::string error;
        ASSERT_TRUE(parseScript(script, commands, error)) << error;
        ScriptPlayer player(std::move(commands), scratchDir());
        for (m_frame = 0; m_frame < 100 && player.beforeFrame(); ++m_frame) step();
        ASSERT_TRUE(player.finished());
    }

    int m_frame = 0;
    std::vector<std::string> m_journal;
    EventListener* m_listener = nullptr;
};

TEST_F(ScriptPlayerTest, ADragMovesOncePerFrameAndTheNextCommandComesWithItsUp) {
    play("drag 100 200 160 230 0.05\ntap 300 300\n");
    EXPECT_EQ(m_journal,
              (std::vector<std::string>{"0 down 100 200", "1 move 120 210", "2 move 140 220",
                                        "3 move 160 230", "4 up 160 230", "4 down 300 300", "5 up 300 300"}));
}

TEST_F(ScriptPlayerTest, AnInstantDragStillMovesOnceBeforeItsUp) {
    play("drag 10 20 30 40 0\nwait 0.05\n");
    EXPECT_EQ(m_journal, (std::vector<std::string>{"0 down 10 20", "1 move 30 40", "2 up 30 40"}));
}

}  // namespace
