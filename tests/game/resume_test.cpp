// The makeover that survives closing: a round trip through the saved folder compared nail by
// nail, when the save happens, what the home screen offers, a table of broken saves, and a
// writer killed with SIGKILL at random moments.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "keep_support.h"
#include "layer/DecoSprite.h"
#include "layer/HomeLayer.h"
#include "layer/MakeoverSave.h"
#include "layer/MakeoverStore.h"

using keep_test::NailPrint;
using keep_test::print;
namespace fs = std::filesystem;

namespace {

// The tests drive the make screen with clicks and strokes, then follow the makeover through the
// store: saveIfChanged() hands it over, flush() makes sure it has reached the disk, and a new
// screen's resumeSaved() reads it back. A test that looks at the folder or the save count has to
// flush first.
class ResumeTest : public keep_test::MakeScreenTest {
public:
    std::string folder() const { return MakeoverStore::getInstance()->folder(); }

    // Something of every kind on the hand: shape and length, paint, flash, a sticker, turned
    // and scaled gems, a ring and a bracelet.
    void makeSomething() {
        // The broken-save table searches the JSON for "shape": 2 and "picture": 3, so changing
        // shape 2 here or deco 3 below means changing the table too.
        ws()->changeNailShape(2);
        game->nailLengthChange(3);
        openFinger(1);
        choosePolish(8);
        stroke(150);
        pressWidget(ws(), "nail_polish2");
        ws()->PanRotateChangeCallback(nullptr, 4);
        stroke(250, 30, 270);
        pressWidget(ws(), "public_btn_hand");
        advance(0.5f);
        openFinger(4);
        ws()->onItemClick("sticker", 7);
        ws()->onItemClick("deco", 3);
        ws()->onItemClick("deco", 11);
        DecoSprite* gem = nail(4)->getDecoSprites().at(1).get();
        // Fractional values, so that a save rounding to whole numbers would fail the comparison
        // after a restart.
        gem->setRotation(-37.5f);
        gem->setScale(1.25f);
        gem->setPosition(gem->getPosition() + stage::Vec2(21.5f, -13.25f));
        pressWidget(ws(), "public_btn_hand");
        advance(0.5f);
        game->onItemClick("ring", 5);
        game->onItemClick("bracelet", 3);
    }
    std::vector<NailPrint> prints() {
        std::vector<NailPrint> all;
        for (int f = 1; f <= 5; ++f) all.push_back(print(nail(f)));
        return all;
    }
    // The screen gone and a new one resumed, as the next run's play button does.
    void restart() {
        // Leaving the scene is itself an occasion to save, so unsaved changes on the old screen
        // would reach the store here.
        game->removeFromParent();
        game = makeScreen();
        ASSERT_NE(game, nullptr);
    }
    static bool pixelsNear(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            // A byte may be off by 2, which leaves room for rounding when a canvas is stored and
            // drawn again: 200 matches 202 but not 203.
            if (std::abs(int(a[i]) - int(b[i])) > 2) return false;
        }
        return true;
    }
    void writeValidSave() {
        makeSomething();
        game->saveIfChanged();
        MakeoverStore::getInstance()->flush();
        ASSERT_TRUE(fs::exists(folder() + "/makeover.json"));
    }
};

TEST_F(ResumeTest, ARestartGivesBackEveryNailTheJewelleryAndTheShape) {
    makeSomething();
    const std::vector<NailPrint> before = prints();
    game->saveIfChanged();
    MakeoverStore::getInstance()->flush();

    restart();
    ASSERT_TRUE(game->resumeSaved());
    step(2);
    EXPECT_EQ(ws()->getShapeIndex(), 2);
    EXPECT_EQ(ws()->getLengthIndex(), 3);
    EXPECT_EQ(game->getJewellery("ring"), 5);
    EXPECT_EQ(game->getJewellery("bracelet"), 3);
    EXPECT_FALSE(game->isCloseUp()) << "a continued makeover opens in the hand view";
    const std::vector<NailPrint> after = prints();
    for (int f = 0; f < 5; ++f) {
        SCOPED_TRACE("finger " + std::to_string(f + 1));
        EXPECT_TRUE(pixelsNear(after[size_t(f)].polish, before[size_t(f)].polish));
        EXPECT_TRUE(pixelsNear(after[size_t(f)].sticker, before[size_t(f)].sticker));
        EXPECT_TRUE(after[size_t(f)].decos == before[size_t(f)].decos);
    }
    EXPECT_FALSE(history()->canUndo(0)) << "the history starts afresh";
    // The continued makeover paints on as before.
    openFinger(4);
    choosePolish(2);
    // Printed after the polish is chosen and before the stroke, so a difference can come from the
    // stroke alone.
    const NailPrint resumed = print(nail(4));
    stroke(120);
    EXPECT_NE(print(nail(4)), resumed);
}

TEST_F(ResumeTest, SavedSoonAfterAChangeButNeverDuringAStroke) {
    openFinger(2);
    choosePolish(3);
    stroke(150);
    advance(GameLayer::kAutosaveDelay + 0.2f);
    MakeoverStore::getInstance()->flush();
    SavedMakeover saved;
    std::string why;
    ASSERT_TRUE(readMakeover(folder(), 300, 440, saved, why)) << why;
    const std::vector<uint8_t> painted = print(nail(2)).polish;
    // The saved nails count from 0, so finger 2 is at index 1.
    EXPECT_TRUE(pixelsNear(saved.nails[1].polish, painted));

    // A finger held on the nail for 5 s: nothing is written until it lifts.
    const int written = MakeoverStore::getInstance()->savesWritten();
    NailNode* n = nail(2);
    const stage::Vec2 a = n->convertToWorldSpace(stage::Vec2(80, 100));
    touchDown(a.x, a.y);
    touchMove(a.x + 40, a.y);
    advance(5);
    // Flushing first means that a save already handed over would show in the count, so an
    // unchanged number proves that none was started.
    MakeoverStore::getInstance()->flush();
    EXPECT_EQ(MakeoverStore::getInstance()->savesWritten(), written);
    touchUp(a.x + 80, a.y);
    advance(GameLayer::kAutosaveDelay + 0.2f);
    MakeoverStore::getInstance()->flush();
    EXPECT_EQ(MakeoverStore::getInstance()->savesWritten(), written + 1);
}

TEST_F(ResumeTest, GoingToTheBackgroundAndLeavingTheScreenSave) {
    openFinger(3);
    choosePolish(1);
    stroke(150);
    // The test does not wait out the autosave delay after the stroke, so the one extra save has to
    // come from the background event. Returning to the foreground adds none.
    const int written = MakeoverStore::getInstance()->savesWritten();
    stage::NotificationCenter::getInstance()->postNotification("event_come_to_background");
    stage::NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
    MakeoverStore::getInstance()->flush();
    EXPECT_EQ(MakeoverStore::getInstance()->savesWritten(), written + 1);
    // A new change, because a screen with nothing unsaved would have no reason to write when it is
    // left.
    stroke(100);
    game->removeFromParent();  // leaving the running scene, as popping to the home screen does
    game = nullptr;
    MakeoverStore::getInstance()->flush();
    EXPECT_EQ(MakeoverStore::getInstance()->savesWritten(), written + 2);
}

TEST_F(ResumeTest, TheHomeScreenOffersANewMakeoverOnlyWhileOneIsSaved) {
    HomeLayer::setFirstEntry(false);
    auto home = [&] {
        stage::Scene* s = HomeLayer::scene();
        director()->replaceScene(s);
        step(2);
        for (stage::Node* child : s->getChildren()) {
            if (auto* layer = dynamic_cast<HomeLayer*>(child)) return layer;
        }
        // The cast gives both returns the type HomeLayer*, which the lambda's deduced return type
        // needs; a bare nullptr would not compile.
        return static_cast<HomeLayer*>(nullptr);
    };
    HomeLayer* first = home();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->getNewButton(), nullptr);
    EXPECT_FALSE(first->getNewButton()->isVisible());

    writeValidSave();
    HomeLayer* second = home();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->getNewButton()->isVisible());
    tapNode(second->getNewButton());
    advance(0.5f);
    stage::Node* dialog = second->getChildByName(HomeLayer::kNewDialog);
    ASSERT_NE(dialog, nullptr) << "a new makeover is asked for first";
    second->onPositiveClicked(dialog);
    // Forgetting goes through the store as saving does, so it is flushed before the folder is
    // looked at.
    MakeoverStore::getInstance()->flush();
    EXPECT_FALSE(fs::exists(folder())) << "a new makeover forgets the saved one";
    EXPECT_FALSE(second->getNewButton()->isVisible());
}

// One way to break a valid save, applied to its folder.
struct BrokenSave {
    const char* name;
    // Gets a fresh copy of the valid save each time, so one case cannot influence another.
    std::function<void(const std::string& folder)> breakIt;
};

// The whole text is read before the file is opened again with trunc, which empties it. The extra
// parentheses around the first iterator keep that line from being parsed as a function
// declaration.
void rewriteJson(const std::string& folder, const std::function<void(std::string&)>& edit) {
    std::ifstream in(folder + "/makeover.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    edit(text);
    std::ofstream(folder + "/makeover.json", std::ios::trunc) << text;
}
void replaceText(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // A pattern that is not found fails the test, so a change in how the JSON is written cannot
    // quietly leave the save undamaged. The first match alone is replaced.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

const BrokenSave kBroken[] = {
    {"no JSON", [](const std::string& f) { fs::remove(f + "/makeover.json"); }},
    {"a picture missing", [](const std::string& f) { fs::remove(f + "/nail3_sticker.png"); }},
    {"JSON cut off",
     [](const std::string& f) { rewriteJson(f, [](std::string& t) { t.resize(t.size() / 2); }); }},
    {"not JSON at all",
     [](const std::string& f) { rewriteJson(f, [](std::string& t) { t = "\x89PNG nonsense"; }); }},
    {"hostile nesting",
     [](const std::string& f) {
         // The brackets balance, so this is well-formed JSON; it is the depth of 100000 that a
         // reader recursing once per level might not survive.
         rewriteJson(f, [](std::string& t) { t = std::string(100000, '[') + std::string(100000, ']'); });
     }},
    {"another version",
     [](const std::string& f) {
         rewriteJson(f, [](std::string& t) { replaceText(t, "\"version\": 1", "\"version\": 2"); });
     }},
    {"someone else's file",
     [](const std::string& f) {
         rewriteJson(f, [](std::string& t) { replaceText(t, "glimmerly-makeover", "photo-album"); });
     }},
    {"a decoration naming no picture",
     [](const std::string& f) {
         // The saves built further down number their pictures with g % 24, so 0 to 23, and 24 is
         // the first number past the end.
         rewriteJson(f, [](std::string& t) { replaceText(t, "\"picture\": 3", "\"picture\": 24"); });
     }},
    {"a text where a number belongs",
     [](const std::string& f) {
         // The digit is right but its type is not: the save has to be refused, not converted.
         rewriteJson(f, [](std::string& t) { replaceText(t, "\"shape\": 2", "\"shape\": \"2\""); });
     }},
    {"a shape out of range",
     [](const std::string& f) {
         rewriteJson(f, [](std::string& t) { replaceText(t, "\"shape\": 2", "\"shape\": -1"); });
     }},
    {"a picture of the wrong size",
     [](const std::string& f) {
         // A readable image of 64 by 64 (64 * 64 * 4 = 16384 bytes of pixels), so that it is the
         // size that gets the save refused and not a decoding error.
         stage::Image image;
         std::vector<uint8_t> pixels(size_t(64) * 64 * 4, 200);
         image.initWithRawData(pixels.data(), 64, 64, false);
         image.saveToFile(f + "/nail2_polish.png");
     }},
    {"a picture that is no picture",
     [](const std::string& f) {
         std::ofstream(f + "/nail5_polish.png", std::ios::trunc) << "not a picture";
     }},
};

TEST_F(ResumeTest, ABrokenSaveGivesOneLogLineAFreshMakeoverAndIsMovedAside) {
    const NailPrint blank = print(nail(1));
    writeValidSave();
    const std::string pristine = folder() + ".pristine";
    // Without the recursive option the copy creates the target folder and takes the files directly
    // inside the source, which suits a save whose files lie side by side.
    fs::copy(folder(), pristine);
    for (const BrokenSave& c : kBroken) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder());
        for (const auto& e : fs::directory_iterator(fs::path(folder()).parent_path())) {
            // rfind(prefix, 0) == 0 tests for a prefix. Saves set aside in the round before are
            // cleared here, so the count below is this round's alone.
            if (e.path().filename().string().rfind("makeover.broken", 0) == 0) fs::remove_all(e.path());
        }
        fs::copy(pristine, folder());
        c.breakIt(folder());
        // Nothing has changed since the last save, so the screen being left does not write a good
        // save over the broken one.
        restart();
        // Cleared after the restart, so the counts cover resumeSaved() alone.
        clearLog();
        EXPECT_FALSE(game->resumeSaved());
        EXPECT_EQ(countLogged("saved makeover cannot be used"), 1);
        EXPECT_EQ(countLogged("MakeoverStore"), 1);
        EXPECT_FALSE(fs::exists(folder()));
        int aside = 0;
        for (const auto& e : fs::directory_iterator(fs::path(folder()).parent_path())) {
            aside += e.path().filename().string().rfind("makeover.broken-", 0) == 0;
        }
        EXPECT_EQ(aside, 1) << "kept, not deleted";
        EXPECT_TRUE(print(nail(1)) == blank) << "a fresh makeover";
        EXPECT_EQ(ws()->getShapeIndex(), 0);
        EXPECT_EQ(game->getJewellery("ring"), 0);
    }
}

// A small save of generation g: its number in the ring and the canvases' first byte.
SavedMakeover generation(int g) {
    SavedMakeover m;
    m.width = 30;
    m.height = 44;
    // Ring, bracelet and shape are the digits of g in a mixed base, giving 16 * 11 * 4 = 704
    // distinct saves. For g = 500 the ring is 4, the bracelet 31 % 11 = 9 and the shape 2;
    // generationOf() gets back 4 + 16 * 9 + 176 * 2 = 500.
    m.ring = g % 16;
    m.bracelet = (g / 16) % 11;
    m.shape = (g / 176) % 4;
    for (SavedNail& n : m.nails) {
        // The remainder fits a byte and differs between neighbouring generations, also from 703
        // (201) to 0 (0), so pictures of one save beside the JSON of the next would be noticed.
        n.polish.assign(size_t(m.width) * m.height * 4, uint8_t(g % 251));
        n.sticker.assign(size_t(m.width) * m.height * 4, 0);
        n.decos.push_back({g % 24, 1.5f, 2.5f, 10, 1, 1, 20});
    }
    return m;
}
int generationOf(const SavedMakeover& m) { return m.ring + 16 * m.bracelet + 176 * m.shape; }

TEST(MakeoverKill, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewMakeoverWhole) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::string root =
        (fs::temp_directory_path() / ("glimmerly-kill-" + std::to_string(::getpid()))).string();
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string folder = root + "/makeover";
    // A fixed seed repeats the delays, but where in a save a kill lands still depends on the
    // machine.
    std::mt19937 random(12345);
    int lastWhole = 0;  // the newest generation known to be written completely
    constexpr int kKills = 220;
    for (int kill = 0; kill < kKills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The worker's part of saving, over and over, reporting each finished generation.
            ::close(pipeFds[0]);
            // The child has its own copy of lastWhole from the fork and goes on from there until
            // it is killed. It leaves by itself with 3 for a failed save or 4 for a failed report,
            // through _exit so that exit handlers and buffered output inherited from the parent
            // are not run a second time.
            for (int g = lastWhole + 1;; ++g) {
                const SavedMakeover m = generation(g % 704);
                std::vector<stage::FolderFile> files;
                std::string error;
                if (!encodeMakeoverFiles(m, makeoverJson(m), files, error) ||
                    !stage::replaceFolder(folder, files, error))
                    ::_exit(3);
                // Reported after replaceFolder() has returned, so a number in the pipe stands for
                // a finished save. A kill between the two leaves a finished save unreported.
                if (::write(pipeFds[1], &g, sizeof g) != sizeof g) ::_exit(4);
            }
        }
        ::close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 15000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        int g = 0;
        // Starts from the previous rounds' result in case this child reported nothing. The loop
        // keeps the last number and stops at end of file, which comes because the child is dead
        // and the parent has closed its own write end; with that end open, read() would block.
        int reported = lastWhole;
        while (::read(pipeFds[0], &g, sizeof g) == sizeof g) reported = g;
        ::close(pipeFds[0]);

        // The kill may have come in the middle of replaceFolder(), so the folder is recovered
        // before it is judged.
        stage::recoverFolder(folder);
        // If nothing was reported but the folder exists, the first save landed before its number
        // was sent, and the checks go on with generation 1.
        if (reported == 0 && !fs::exists(folder)) continue;  // killed before the first save landed
        SavedMakeover read;
        std::string why;
        ASSERT_TRUE(readMakeover(folder, 30, 44, read, why)) << "kill " << kill << ": " << why;
        // This number is known modulo 704 only, so both candidates are reduced the same way: after
        // a reported 703, either 703 or 0 is accepted.
        const int found = generationOf(read);
        // The one reported last, or the one being written when the kill came.
        EXPECT_TRUE(found == reported % 704 || found == (reported + 1) % 704)
            << "kill " << kill << ": generation " << found << ", last finished " << reported;
        // The number came from the JSON; this byte comes from a picture, so the two have to belong
        // to the same save.
        EXPECT_EQ(read.nails[2].polish.front(), uint8_t(found % 251));
        // The next child continues after what is really on disk: with 12 reported and 13 found,
        // lastWhole becomes 13 and the next save is 14.
        lastWhole = found == (reported + 1) % 704 ? reported + 1 : reported;
    }
    // A failed ASSERT returns before this line, so the folder then stays on disk to be looked at.
    fs::remove_all(root);
}

}  // namespace
