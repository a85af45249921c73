// The script reader: what each command turns into, and the line number and reason of every bad
// line (a bad script stops the run before the game starts).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptPlayer.h"

namespace {

using Kind = ScriptCommand::Kind;

// Uses EXPECT_TRUE because the ASSERT macros return without a value and work only in void
// functions. A test therefore goes on after a failed parse, and has to check the size or the kinds
// with an ASSERT before it indexes the result.
std::vector<ScriptCommand> parsed(const std::string& text) {
    std::vector<ScriptCommand> out;
    std::string error;
    EXPECT_TRUE(parseScript(text, out, error)) << error;
    return out;
}

// Reduces the commands to their kinds, so that one comparison checks both their number and their
// order.
std::vector<Kind> kinds(const std::vector<ScriptCommand>& commands) {
    std::vector<Kind> out;
    for (const ScriptCommand& c : commands) out.push_back(c.kind);
    return out;
}

TEST(ScriptParser, CommentsAndBlankLinesAreSkippedAndLinesCounted) {
    const auto c = parsed("# a makeover\n\n   \nwait 0.5  # half a second\nback\n");
    ASSERT_EQ(2u, c.size());
    EXPECT_EQ(Kind::Wait, c[0].kind);
    // Seconds become frames at 60 a second: 0.5 * 60 = 30.
    EXPECT_EQ(30, c[0].frames);
    EXPECT_EQ(4, c[0].line);
    EXPECT_EQ(Kind::Back, c[1].kind);
    EXPECT_EQ(5, c[1].line);
}

TEST(ScriptParser, TapIsADownOneFrameAndAnUpAtTheSamePlace) {
    const auto c = parsed("tap 320 300 2\n");
    // One script line becomes three commands. The wait between them keeps the finger down for a
    // frame before it lifts.
    ASSERT_EQ((std::vector<Kind>{Kind::Down, Kind::Wait, Kind::Up}), kinds(c));
    EXPECT_EQ(1, c[1].frames);
    // Only the down and the up are looked at, since the wait between them has no place.
    for (const auto& command : {c[0], c[2]}) {
        EXPECT_FLOAT_EQ(320, command.x);
        EXPECT_FLOAT_EQ(300, command.y);
        EXPECT_EQ(2, command.finger);
    }
}

TEST(ScriptParser, DragGoesDownMovesOncePerFrameAlongTheLineAndLiftsAtTheEnd) {
    const auto c = parsed("drag 100 200 160 260 0.05 1\n");  // 3 frames
    // front() and back() are undefined on an empty vector, so the test has to stop here if the
    // parse gave too little.
    ASSERT_GE(c.size(), 3u);
    EXPECT_EQ(Kind::Down, c.front().kind);
    EXPECT_FLOAT_EQ(100, c.front().x);
    EXPECT_FLOAT_EQ(200, c.front().y);
    EXPECT_EQ(Kind::Up, c.back().kind);
    EXPECT_FLOAT_EQ(160, c.back().x);
    EXPECT_FLOAT_EQ(260, c.back().y);
    int moves = 0;
    // Starts at the x of the down, so the first move already has to leave the starting point.
    float lastX = 100;
    for (const ScriptCommand& command : c) {
        // All the commands made from one script line carry that line's number.
        EXPECT_EQ(1, command.line);
        if (command.kind == Kind::Wait) {
            // The drag's time is spread as single frames, not as one long wait before or after the
            // moves.
            EXPECT_EQ(1, command.frames);
        }
        if (command.kind != Kind::Move) continue;
        // The drag goes 60 across and 60 up, so on the line y - 200 equals x - 100. With three
        // moves x goes 120, 140, 160, and the last one is already at the end point.
        ++moves;
        EXPECT_EQ(1, command.finger);
        EXPECT_GT(command.x, lastX);                          // onwards ...
        EXPECT_NEAR(command.y - 200, command.x - 100, 1e-3);  // ... along the line
        lastX = command.x;
    }
    // 0.05 seconds * 60 = 3 frames, with one move for each.
    EXPECT_EQ(3, moves);
}

TEST(ScriptParser, NamedTouchesCarryTheNodeName) {
    // The @ only marks a name and is not kept. The colon in "icon:3" belongs to the name, while
    // the 4 after the space is the finger. A down alone gives one command, without the wait and up
    // that tap adds.
    const auto c = parsed("tap @home_btn_play\ndown @icon:3 4\n");
    ASSERT_EQ((std::vector<Kind>{Kind::Down, Kind::Wait, Kind::Up, Kind::Down}), kinds(c));
    EXPECT_EQ("home_btn_play", c[0].target);
    EXPECT_EQ("home_btn_play", c[2].target);
    EXPECT_EQ("icon:3", c[3].target);
    EXPECT_EQ(4, c[3].finger);
}

TEST(ScriptParser, ScreenshotsGetTheirExtensionAndLogsKeepTheirText) {
    const auto c = parsed("screenshot make\nscreenshot done.png\nlog  the hand is ready\nquit\n");
    ASSERT_EQ((std::vector<Kind>{Kind::Screenshot, Kind::Screenshot, Kind::Log, Kind::Quit}), kinds(c));
    // ".png" is added only where it is missing, so done.png does not become done.png.png.
    EXPECT_EQ("make.png", c[0].text);
    EXPECT_EQ("done.png", c[1].text);
    // The extra space after "log" is dropped, and the rest of the line stays one text.
    EXPECT_EQ("the hand is ready", c[2].text);
}

struct BadScript {
    const char* text;
    const char* error;
};

TEST(ScriptParser, BadLinesNameTheirLineAndWhatIsWrong) {
    // Commands are case-sensitive, so "Tap" is unknown, and its line number 4 counts the blank
    // line and the note above it. "nan" and "inf" are refused although the C library's number
    // readers accept them. A finger is a single digit, so 10 and 12 fail. Dots are allowed in a
    // screenshot name but not at its start, and a slash is refused anywhere, so a name cannot
    // point into another folder.
    const BadScript cases[] = {
        {"jump 1 2\n", "line 1: unknown command \"jump\""},
        {"wait 1\n\n# note\nTap 1 2\n", "line 4: unknown command \"Tap\""},
        {"wait\n", "line 1: wait wants seconds from 0 to 3600"},
        {"wait -1\n", "line 1: wait wants seconds from 0 to 3600"},
        {"wait 3601\n", "line 1: wait wants seconds from 0 to 3600"},
        {"wait 1 2\n", "line 1: wait wants seconds from 0 to 3600"},
        {"wait nan\n", "line 1: wait wants seconds from 0 to 3600"},
        {"frames 1.5\n", "line 1: frames wants a whole number of frames"},
        {"back\nframes -2\n", "line 2: frames wants a whole number of frames"},
        {"down 1\n", "line 1: down wants X Y and an optional finger 0-9"},
        {"move 1 2 10\n", "line 1: move wants X Y and an optional finger 0-9"},
        {"up 1 2 3 4\n", "line 1: up wants X Y and an optional finger 0-9"},
        {"down inf 2\n", "line 1: down wants X Y and an optional finger 0-9"},
        {"tap 1e9 2\n", "line 1: tap wants X Y and an optional finger 0-9"},
        {"tap @\n", "line 1: tap @NAME wants a node name and an optional finger 0-9"},
        {"up @btn 12\n", "line 1: up @NAME wants a node name and an optional finger 0-9"},
        {"drag 1 2 3 4\n", "line 1: drag wants X1 Y1 X2 Y2 SECONDS and an optional finger 0-9"},
        {"drag 1 2 3 4 -1\n", "line 1: drag wants X1 Y1 X2 Y2 SECONDS and an optional finger 0-9"},
        {"back now\n", "line 1: back takes nothing"},
        {"screenshot\n", "line 1: screenshot wants one file name"},
        {"screenshot a b\n", "line 1: screenshot wants one file name"},
        {"screenshot ../up\n", "line 1: screenshot names are plain file names (letters, digits, . _ -)"},
        {"screenshot /tmp/x\n", "line 1: screenshot names are plain file names (letters, digits, . _ -)"},
        {"screenshot .hidden\n", "line 1: screenshot names are plain file names (letters, digits, . _ -)"},
    };
    for (const BadScript& c : cases) {
        // A new list and error text for each row, so a message from the row before cannot satisfy
        // the comparison.
        std::vector<ScriptCommand> out;
        std::string error;
        EXPECT_FALSE(parseScript(c.text, out, error)) << c.text;
        // Compares the whole message, line number included, so new wording in the parser has to be
        // copied here.
        EXPECT_EQ(c.error, error) << c.text;
    }
}

}  // namespace
