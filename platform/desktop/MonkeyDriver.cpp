/*
 * Plays random touches, back keys and restarts against the running game and fails the run when a
 * frame takes too long. feedInput, which the host installs as the view's input feeder, takes steps
 * from the queue m_plan until one asks for a wait, and plans another event when the queue is
 * empty. run hands a step to the view and keeps m_down true to the fingers that are down.
 * beforeFrame times the frame behind it and ends the run once feedInput has set m_done. The random
 * choices all draw on m_rng, which starts from the seed.
 */
#include "MonkeyDriver.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "Depends/extend/KDDialog.h"
#include "framework/HomeLayerBase.h"
#include "layer/GameLayer.h"
#include "layer/HomeLayer.h"
#include "layer/Loadinglayer.h"
#include "layer/ShareLayer.h"
#include "layer/SingleFingerBase.h"

using stage::Vec2;

namespace {

// The driver whose run is under way, for the exit trap below.
const MonkeyDriver* s_running = nullptr;

// The game ends the process itself when its exit question is answered "YES". A soak that ends
// early must not look like a short clean run, so whatever ends the process before the last
// event turns into a failure.
void exitTrap() {
    // s_running is null once a run has ended normally or its driver is destroyed; the exit then
    // goes on with its own status.
    if (!s_running) return;
    std::fprintf(stderr,
                 "monkey: FAILED: the process ended after %ld of the events (exit question answered YES?)\n",
                 s_running->eventsSent());
    std::fflush(stderr);
    // std::exit must not be called again from inside an exit handler. _Exit ends the process at
    // once with status 3, without running the remaining handlers or static destructors.
    std::_Exit(3);
}

constexpr double kSlowFrameSeconds = 0.5;
// A tag no node carries, for looking buttons up by name alone.
constexpr int kNoTag = -0x7fffffff;
// How often a long soak says how far it is.
constexpr long kProgressEvents = 10000;

// The steady clock never jumps when the system time is set, so a difference of two readings is a
// true duration.
double secondsNow() {
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

stage::GLView* view() { return stage::Director::getInstance()->getOpenGLView(); }

Vec2 worldCentre(const stage::Node* node) {
    const stage::Size& size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

// A child that takes touches in its own right: an enabled widget or menu item, or a sprite
// that is not a backdrop (nails, the wheel, decorations, jewellery and the touch sprites).
bool takesTouches(const stage::Node* node, const stage::Size& screen) {
    // A node without an area has no useful centre to aim at, so plain grouping nodes drop out
    // here; collectTargets still visits their children.
    const stage::Size& size = node->getContentSize();
    if (size.width <= 0 || size.height <= 0) return false;
    if (auto* widget = dynamic_cast<const stage::ui::Widget*>(node)) {
        return widget->isTouchEnabled() && widget->isEnabled();
    }
    if (auto* item = dynamic_cast<const stage::MenuItem*>(node)) return item->isEnabled();
    if (dynamic_cast<const stage::Sprite*>(node)) {
        // A sprite counts as a backdrop only when it reaches 60% of the screen both ways. On a 720
        // x 1280 screen the marks are 432 and 768, so a strip of 700 x 300 is still a target.
        const stage::Rect box = node->getBoundingBox();
        return box.size.width < screen.width * 0.6f || box.size.height < screen.height * 0.6f;
    }
    return false;
}

void collectTargets(const stage::Node* node, const stage::Size& screen,
                    std::vector<const stage::Node*>& out) {
    // A hidden node hides its whole subtree, so the walk stops here and does not test the
    // children. Nodes are listed parent first, in child order; targets are later picked by index,
    // so this order is part of what makes a seed repeat its choices.
    if (!node->isVisible()) return;
    if (takesTouches(node, screen)) out.push_back(node);
    for (const stage::Node* child : node->getChildren()) collectTargets(child, screen, out);
}

// Searches depth first and returns the first node that matches by name or by tag and is also a
// widget or a menu item. A match of another type, such as a label with the same name, is passed
// over, but its children are still searched. Visibility is not tested, so callers check
// isVisibleInTree themselves. A null root gives null, which lets callers pass a dialog that may
// not be open.
stage::Node* findButton(stage::Node* root, const std::string& name, int tag) {
    if (!root) return nullptr;
    if (root->getName() == name || root->getTag() == tag) {
        if (dynamic_cast<stage::ui::Widget*>(root) || dynamic_cast<stage::MenuItem*>(root)) return root;
    }
    for (stage::Node* child : root->getChildren()) {
        if (stage::Node* found = findButton(child, name, tag)) return found;
    }
    return nullptr;
}

// The world rectangle a node covers (the box around its four transformed corners).
stage::Rect worldBox(const stage::Node* node) {
    const stage::Size& s = node->getContentSize();
    const Vec2 corners[4] = {
        node->convertToWorldSpace(Vec2(0, 0)), node->convertToWorldSpace(Vec2(s.width, 0)),
        node->convertToWorldSpace(Vec2(0, s.height)), node->convertToWorldSpace(Vec2(s.width, s.height))};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return stage::Rect(x0, y0, x1 - x0, y1 - y0);
}

// Names the screen from the first known layer in the running scene. The order of the tests matters
// inside GameLayer: a visible workspace wins over a visible decorate layer, and "hand" is what
// remains. noteScreen compares against "exit question" and "home", so those two strings must stay
// the same in both places.
std::string screenName() {
    stage::Scene* scene = stage::Director::getInstance()->getRunningScene();
    if (!scene) return "none";
    for (stage::Node* child : scene->getChildren()) {
        if (dynamic_cast<Loadinglayer*>(child)) return "loading";
        if (dynamic_cast<HomeLayer*>(child)) return HomeLayerBase::getExitDialog() ? "exit question" : "home";
        if (auto* make = dynamic_cast<GameLayer*>(child)) {
            if (make->getWorkspace() && make->getWorkspace()->isVisible()) return "close-up";
            if (make->getDecorateLayer() && make->getDecorateLayer()->isVisible()) return "decorate";
            return "hand";
        }
        if (dynamic_cast<ShareLayer*>(child)) return "show";
    }
    return "other";
}

}  // namespace

namespace {
// Holds the folder made by useScratchFolders, for endScratchFolders to find later; empty means
// that none was made.
std::string& scratchFolder() {
    static std::string folder;
    return folder;
}
}  // namespace

void MonkeyDriver::endScratchFolders(bool keep) {
    const std::string folder = scratchFolder();
    if (folder.empty()) return;
    // Forgotten before the removal, so a second call does nothing.
    scratchFolder().clear();
    if (keep) {
        std::printf("monkey: photos and settings kept in %s\n", folder.c_str());
        return;
    }
    std::error_code ec;
    // With an error code given, remove_all reports a failed deletion through `ec` instead of
    // throwing, and the run's own result is not lost.
    std::filesystem::remove_all(folder, ec);
    if (ec) {
        std::printf("monkey: cannot remove %s: %s\n", folder.c_str(), ec.message().c_str());
    } else {
        std::printf("monkey: removed %s\n", folder.c_str());
    }
}

// Fills in only the folders the user left empty, through the references, so it must run before the
// host hands these paths to the rest of the game. With both given no scratch folder is made, and
// endScratchFolders then has nothing to delete. A folder the user did name lies outside the
// scratch folder and is not removed with it.
bool MonkeyDriver::useScratchFolders(std::string& photosDir, std::string& dataDir) {
    if (!photosDir.empty() && !dataDir.empty()) return true;
    std::error_code ec;
    std::string folder = (std::filesystem::temp_directory_path(ec) / "glimmerly-monkey-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, so `folder` holds the real path
    // afterwards. `ec` is tested first, because a failed lookup of the temporary directory leaves
    // an unusable path.
    if (ec || !::mkdtemp(&folder[0])) {
        std::fprintf(stderr, "monkey: cannot make a scratch folder for photos and settings\n");
        return false;
    }
    scratchFolder() = folder;
    if (photosDir.empty()) photosDir = folder + "/photos";
    if (dataDir.empty()) dataDir = folder + "/data";
    std::printf("monkey: photos in %s, settings in %s\n", photosDir.c_str(), dataDir.c_str());
    return true;
}

MonkeyDriver::MonkeyDriver(long events, uint32_t seed) : m_total(events), m_seed(seed), m_rng(seed) {
    s_running = this;
    static bool trapInstalled = false;
    // An exit handler cannot be taken back, so it is registered once for all drivers and looks at
    // s_running to see whether it applies. If the registration fails the flag stays false and the
    // next driver tries again.
    if (!trapInstalled) trapInstalled = std::atexit(exitTrap) == 0;
}

MonkeyDriver::~MonkeyDriver() {
    // Leaves s_running alone when a newer driver has already taken it over.
    if (s_running == this) s_running = nullptr;
}

bool MonkeyDriver::beforeFrame() {
    // The time since the last call is the whole frame the loop just ran, input included.
    const double now = secondsNow();
    stage::Renderer* renderer = stage::Director::getInstance()->getRenderer();
    // The renderer's counters are read as running totals, so the work of one frame is the
    // difference from the values kept at the previous call.
    const unsigned drawCalls = renderer->getDrawCallCount() - m_drawCallsBefore;
    const unsigned quads = renderer->getQuadCount() - m_quadsBefore;
    m_drawCallsBefore = renderer->getDrawCallCount();
    m_quadsBefore = renderer->getQuadCount();
    // While m_lastCall is negative there is no earlier call to measure from, and the timing is
    // skipped.
    if (m_lastCall >= 0) {
        const double frame = now - m_lastCall;
        m_slowestFrame = std::max(m_slowestFrame, frame);
        // Slow frames are named as they happen, so the log shows what the game was doing.
        if (frame > kSlowFrameSeconds) {
            stage::log("monkey: frame %ld on %s took %.0f ms (%u draw calls, %u quads)", m_frames,
                       m_lastScreen.c_str(), frame * 1000, drawCalls, quads);
        }
        // A slow frame fails the run, but the run goes on: the events after it still look for
        // crashes and sanitizer reports, and the summary counts every slow frame.
        if (frame > kMaxFrameSeconds) {
            ++m_framesOverLimit;
            // Only the first frame over the limit is described; later ones just raise the count.
            if (m_failure.empty()) {
                char text[160];
                std::snprintf(text, sizeof text, "frame %ld took %.1f s (limit %.0f s)", m_frames, frame,
                              kMaxFrameSeconds);
                m_failure = text;
            }
        }
    }
    m_lastCall = now;
    // Comes after the timing, so a slow frame is logged with the screen noted before it ran. On
    // the first call no frame lies behind, so there is no screen to count.
    if (m_frames > 0) noteScreen();
    if (m_done) {
        // Disarms exitTrap: from here on the end of the process is a normal one.
        s_running = nullptr;
        return false;
    }
    ++m_frames;
    return true;
}

void MonkeyDriver::feedInput() {
    if (m_done) return;
    // A wait of N lets the next step play N calls later. With 3, the calls that follow bring the
    // count to 2 and 1 and return, and the third brings it to 0 and goes on.
    if (m_waitFrames > 0 && --m_waitFrames > 0) return;
    // Steps with no wait between them are played in the same call, and so reach the game before
    // the same frame.
    for (;;) {
        if (m_plan.empty()) {
            // The last event has had its frames: the run is complete.
            if (m_sent >= m_total) {
                m_done = true;
                return;
            }
            // Planned only when the queue has run dry, not ahead of time, because the targets and
            // the dialog test depend on what is on screen now. m_sent therefore counts an event
            // when it is planned, not when its last step has played.
            planNextEvent();
            ++m_sent;
            if (m_sent % kProgressEvents == 0) {
                stage::log("monkey: %ld of %ld events, %ld frames, slowest %.0f ms", m_sent, m_total,
                           m_frames, m_slowestFrame * 1000);
            }
        }
        const Step step = m_plan.front();
        m_plan.pop_front();
        if (step.kind == Step::Kind::Wait) {
            m_waitFrames = step.frames;
            if (m_waitFrames > 0) return;
            continue;
        }
        run(step);
    }
}

void MonkeyDriver::noteScreen() {
    const std::string name = screenName();
    // The question closes only through "NO" (or the back key): "YES" would have ended the run.
    if (m_lastScreen == "exit question" && name == "home") ++m_noAnswers;
    m_lastScreen = name;
    // Must look before the increment below, which itself creates the entry. m_visitOrder thus gets
    // each name once, in the order of first visits.
    if (m_framesOn.find(name) == m_framesOn.end()) m_visitOrder.push_back(name);
    ++m_framesOn[name];
}

// Draws the kind of the next event and queues its steps. Out of 1000, the first draw gives 35 to
// undo, 25 to redo and 4 to a restart; when the button is not on show or the exit question is
// open, the event falls through to the ordinary mix. There, out of 100, 80 are taps and short
// drags, 10 back keys, 5 long drags and 5 multi-touches. While the exit question is open, the
// first 60 of those 80 go to answering it.
void MonkeyDriver::planNextEvent() {
    const int special = std::uniform_int_distribution<int>(0, 999)(m_rng);
    if (special < 60 && planTapNamed(special < 35 ? "undo_btn" : "redo_btn")) {
        ++m_undoPresses;
        wait(std::uniform_int_distribution<int>(1, 5)(m_rng));
        return;
    }
    if (special >= 996 && !HomeLayerBase::getExitDialog()) {
        planRestart();
        return;
    }
    const int roll = std::uniform_int_distribution<int>(0, 99)(m_rng);
    if (HomeLayerBase::getExitDialog() && roll < 60) {
        planAnswerNo();
    } else if (roll < 80) {
        const int kind = std::uniform_int_distribution<int>(0, 99)(m_rng);
        const std::vector<Vec2> targets = touchTargets();
        // Must not be called with an empty list: size() - 1 would wrap round to a huge index. Both
        // uses below test for that first.
        auto target = [&] {
            return targets[std::uniform_int_distribution<size_t>(0, targets.size() - 1)(m_rng)];
        };
        // With no targets on screen this share falls to the next branch, so taps at any point then
        // make up 70 of 100 instead of 25.
        if (kind < 45 && !targets.empty()) {
            planTap(nearby(target(), 4));
        } else if (kind < 70) {
            planTap(anyPoint());
        } else {
            const Vec2 from = (!targets.empty() && kind < 85) ? target() : anyPoint();
            const float reach = std::uniform_real_distribution<float>(10, 300)(m_rng);
            planDrag(from, nearby(from, reach), std::uniform_int_distribution<int>(2, 15)(m_rng), 0);
        }
    } else if (roll < 90) {
        Step back;
        back.kind = Step::Kind::Back;
        m_plan.push_back(back);
    } else if (roll < 95) {
        planLongDrag();
    } else {
        planMultiTouch();
    }
    // A few frames between events; now and then a longer pause so that animations, screen
    // changes and dialogs finish as they do between a child's taps.
    const bool pause = std::uniform_int_distribution<int>(0, 99)(m_rng) < 4;
    wait(pause ? std::uniform_int_distribution<int>(20, 90)(m_rng)
               : std::uniform_int_distribution<int>(1, 5)(m_rng));
}

bool MonkeyDriver::planTapNamed(const std::string& name) {
    stage::GLView* v = view();
    stage::Scene* scene = stage::Director::getInstance()->getRunningScene();
    if (!v || !scene) return false;
    stage::Node* node = findButton(scene, name, kNoTag);
    if (!node || !node->isVisibleInTree()) return false;
    // Nodes live in world coordinates and touches are sent in window pixels, so the centre is
    // converted before it is planned.
    planTap(v->worldToWindow(worldCentre(node)));
    return true;
}

void MonkeyDriver::planRestart() {
    Step restart;
    restart.kind = Step::Kind::Restart;
    m_plan.push_back(restart);
    // The home screen settles, then play continues the saved makeover.
    wait(40);
    Step play;
    play.kind = Step::Kind::Restart;
    // For a Restart step `frames` is not a wait but the stage of the restart: 0 goes back to the
    // root scene, 1 looks for the play button. run tells them apart by this value.
    play.frames = 1;
    m_plan.push_back(play);
    wait(60);
}

void MonkeyDriver::planTap(const Vec2& at) {
    Step down;
    down.kind = Step::Kind::Down;
    down.ids = {0};
    down.pixels = {at};
    m_plan.push_back(down);
    // At least one frame passes between down and up, so the game draws with the finger held.
    wait(std::uniform_int_distribution<int>(1, 3)(m_rng));
    Step up = down;
    up.kind = Step::Kind::Up;
    m_plan.push_back(up);
}

void MonkeyDriver::planDrag(const Vec2& from, const Vec2& to, int frames, int id) {
    Step step;
    step.kind = Step::Kind::Down;
    step.ids = {id};
    step.pixels = {from};
    m_plan.push_back(step);
    step.kind = Step::Kind::Move;
    for (int i = 1; i <= frames; ++i) {
        wait(1);
        // Runs up to exactly 1, so the last move lands on `to`, where the finger then lifts. With
        // 4 frames the moves are at 0.25, 0.5, 0.75 and 1 of the way.
        const float t = float(i) / float(frames);
        step.pixels = {from + (to - from) * t};
        m_plan.push_back(step);
    }
    wait(1);
    step.kind = Step::Kind::Up;
    step.pixels = {to};
    m_plan.push_back(step);
}

void MonkeyDriver::planLongDrag() {
    // A finger wandering over the screen for half a second to two seconds, through a few
    // turning points.
    const std::vector<Vec2> targets = touchTargets();
    Vec2 at = targets.empty() ? anyPoint()
                              : targets[std::uniform_int_distribution<size_t>(0, targets.size() - 1)(m_rng)];
    Step step;
    step.kind = Step::Kind::Down;
    step.ids = {0};
    step.pixels = {at};
    m_plan.push_back(step);
    step.kind = Step::Kind::Move;
    // One to four legs of 10 to 30 moves, one move a frame, make a drag of 10 to 120 frames.
    const int legs = std::uniform_int_distribution<int>(1, 4)(m_rng);
    for (int leg = 0; leg < legs; ++leg) {
        const Vec2 to = anyPoint();
        const int frames = std::uniform_int_distribution<int>(10, 30)(m_rng);
        for (int i = 1; i <= frames; ++i) {
            wait(1);
            step.pixels = {at + (to - at) * (float(i) / float(frames))};
            m_plan.push_back(step);
        }
        // The next leg starts where this one ended, so the finger never jumps, and after the last
        // leg `at` is the place to lift.
        at = to;
    }
    wait(1);
    step.kind = Step::Kind::Up;
    step.pixels = {at};
    m_plan.push_back(step);
}

void MonkeyDriver::planMultiTouch() {
    // Two or three fingers land together (or one after another), move, and lift in any order.
    const int fingers = std::uniform_int_distribution<int>(2, 3)(m_rng);
    const std::vector<Vec2> targets = touchTargets();
    std::vector<int> ids;
    std::vector<Vec2> at, to;
    for (int f = 0; f < fingers; ++f) {
        // Ids start at 1, apart from the 0 that the one-finger gestures use.
        ids.push_back(f + 1);
        const bool onTarget = !targets.empty() && std::uniform_int_distribution<int>(0, 1)(m_rng) == 0;
        at.push_back(onTarget ? targets[std::uniform_int_distribution<size_t>(0, targets.size() - 1)(m_rng)]
                              : anyPoint());
        to.push_back(nearby(at.back(), std::uniform_real_distribution<float>(0, 200)(m_rng)));
    }
    const bool together = std::uniform_int_distribution<int>(0, 1)(m_rng) == 0;
    if (together) {
        Step down;
        down.kind = Step::Kind::Down;
        down.ids = ids;
        down.pixels = at;
        m_plan.push_back(down);
    } else {
        for (int f = 0; f < fingers; ++f) {
            Step down;
            down.kind = Step::Kind::Down;
            down.ids = {ids[f]};
            down.pixels = {at[f]};
            m_plan.push_back(down);
            // A wait of 0 queues nothing, so two fingers may also land before the same frame,
            // though still in separate calls to the view.
            wait(std::uniform_int_distribution<int>(0, 3)(m_rng));
        }
    }
    const int frames = std::uniform_int_distribution<int>(3, 20)(m_rng);
    for (int i = 1; i <= frames; ++i) {
        wait(1);
        Step move;
        move.kind = Step::Kind::Move;
        move.ids = ids;
        for (int f = 0; f < fingers; ++f)
            move.pixels.push_back(at[f] + (to[f] - at[f]) * (float(i) / float(frames)));
        m_plan.push_back(move);
    }
    // Holds indexes into ids and to, not finger ids, so that each finger lifts at its own end
    // point after the shuffle.
    std::vector<int> order(static_cast<size_t>(fingers));
    for (int f = 0; f < fingers; ++f) order[size_t(f)] = f;
    std::shuffle(order.begin(), order.end(), m_rng);
    for (int f : order) {
        wait(std::uniform_int_distribution<int>(0, 2)(m_rng));
        Step up;
        up.kind = Step::Kind::Up;
        up.ids = {ids[size_t(f)]};
        up.pixels = {to[size_t(f)]};
        m_plan.push_back(up);
    }
}

void MonkeyDriver::planAnswerNo() {
    kids::KDDialog* dialog = HomeLayerBase::getExitDialog();
    stage::Node* no = findButton(dialog, "popup_btn_no", kids::KDDialog::kTagNegative);
    if (no && no->isVisibleInTree()) {
        planTap(view()->worldToWindow(worldCentre(no)));
    } else {
        wait(5);  // still animating in: look again shortly
    }
}

// Does not pause anything itself: it queues a Wait step, which takes effect when feedInput reaches
// it.
void MonkeyDriver::wait(int frames) {
    if (frames <= 0) return;
    Step step;
    step.kind = Step::Kind::Wait;
    step.frames = frames;
    m_plan.push_back(step);
}

void MonkeyDriver::run(const Step& step) {
    stage::GLView* v = view();
    if (!v) return;
    if (step.kind == Step::Kind::Back) {
        v->handleKey(static_cast<int>(stage::KeyCode::KEY_BACK), true);
        // Press and release go out in the same call, so the key is never left down between frames.
        v->handleKey(static_cast<int>(stage::KeyCode::KEY_BACK), false);
        return;
    }
    if (step.kind == Step::Kind::Restart) {
        // No finger may stay down across a restart.
        for (auto& [id, held] : m_down) {
            if (!held) continue;
            v->handleTouchesCancel({id}, {Vec2(0, 0)});
            // Steps still to come for this finger are then dropped by the held test below until it
            // goes down again.
            held = false;
        }
        if (step.frames == 0) {
            // Like closing the game and opening it again: the make screen leaves (and saves).
            stage::Director::getInstance()->popToRootScene();
            return;
        }
        stage::Scene* scene = stage::Director::getInstance()->getRunningScene();
        stage::Node* play = scene ? findButton(scene, HomeLayerBase::kPlayButton, kNoTag) : nullptr;
        // The button may be missing or covered by the question; then the restart simply ends here
        // and is not counted.
        if (play && play->isVisibleInTree() && !HomeLayerBase::getExitDialog()) {
            ++m_restarts;
            planTap(v->worldToWindow(worldCentre(play)));
        }
        return;
    }
    // Touches go one finger at a time through the filters: a finger is never put down or lifted
    // on the exit question's "YES" (lifting there is turned into a cancel), and only fingers
    // that are down move or lift.
    std::vector<int> ids, cancelIds;
    std::vector<Vec2> pixels, cancelPixels;
    for (size_t i = 0; i < step.ids.size(); ++i) {
        const int id = step.ids[i];
        const Vec2& p = step.pixels[i];
        // Looking up a finger not seen before adds it as not held. A plan need not know whether
        // its down was refused: its moves and its lift are skipped here by themselves.
        const bool held = m_down[id];
        switch (step.kind) {
        case Step::Kind::Down:
            if (held) continue;
            if (onExitYes(p)) {
                ++m_yesAvoided;
                continue;
            }
            m_down[id] = true;
            break;
        case Step::Kind::Move:
            if (!held) continue;
            break;
        case Step::Kind::Up:
            if (!held) continue;
            // Cleared before the test for "YES", because a cancelled finger is up just as a lifted
            // one is.
            m_down[id] = false;
            if (onExitYes(p)) {
                ++m_yesAvoided;
                cancelIds.push_back(id);
                cancelPixels.push_back(p);
                continue;
            }
            break;
        default:
            continue;
        }
        ids.push_back(id);
        pixels.push_back(p);
    }
    if (!cancelIds.empty()) v->handleTouchesCancel(cancelIds, cancelPixels);
    // When every finger was filtered out, the view gets no call with empty lists.
    if (ids.empty()) return;
    switch (step.kind) {
    case Step::Kind::Down:
        v->handleTouchesBegin(ids, pixels);
        break;
    case Step::Kind::Move:
        v->handleTouchesMove(ids, pixels);
        break;
    case Step::Kind::Up:
        v->handleTouchesEnd(ids, pixels);
        break;
    default:
        break;
    }
}

Vec2 MonkeyDriver::anyPoint() {
    // Up to width - 1 and height - 1 keeps the point inside the window: 0 to 719 for a width of
    // 720.
    const stage::Size frame = view()->getWindowSize();
    return Vec2(std::uniform_real_distribution<float>(0, frame.width - 1)(m_rng),
                std::uniform_real_distribution<float>(0, frame.height - 1)(m_rng));
}

Vec2 MonkeyDriver::nearby(const Vec2& p, float radius) {
    const stage::Size frame = view()->getWindowSize();
    // Each axis is moved on its own, so the point lies in a square around `p`, not a circle. Near
    // an edge it is pulled back inside: x = 2 with an offset of -4 gives 0.
    std::uniform_real_distribution<float> offset(-radius, radius);
    const float x = p.x + offset(m_rng);
    const float y = p.y + offset(m_rng);
    return Vec2(std::clamp(x, 0.0f, frame.width - 1), std::clamp(y, 0.0f, frame.height - 1));
}

std::vector<Vec2> MonkeyDriver::touchTargets() const {
    std::vector<Vec2> out;
    stage::GLView* v = view();
    stage::Scene* scene = stage::Director::getInstance()->getRunningScene();
    if (!v || !scene) return out;
    std::vector<const stage::Node*> nodes;
    collectTargets(scene, stage::Director::getInstance()->getVisibleSize(), nodes);
    const stage::Size frame = v->getWindowSize();
    for (const stage::Node* node : nodes) {
        const Vec2 p = v->worldToWindow(worldCentre(node));
        // Centres outside the window are left out, such as those of nodes that are scrolled or
        // slid off the screen.
        if (p.x >= 0 && p.y >= 0 && p.x < frame.width && p.y < frame.height) out.push_back(p);
    }
    return out;
}

bool MonkeyDriver::onExitYes(const Vec2& pixel) const {
    kids::KDDialog* dialog = HomeLayerBase::getExitDialog();
    if (!dialog) return false;
    stage::Node* yes = findButton(dialog, "popup_btn_yes", kids::KDDialog::kTagPositive);
    if (!yes) return false;
    stage::Rect box = worldBox(yes);
    // A margin around it: a button may take touches a little outside its picture.
    const float margin = 8;
    box = stage::Rect(box.origin.x - margin, box.origin.y - margin, box.size.width + 2 * margin,
                      box.size.height + 2 * margin);
    // The box is in world coordinates, so the pixel is converted to match. For a button from x =
    // 100 to 150, the margin makes 92 to 158 forbidden.
    return box.containsPoint(view()->windowToWorld(pixel));
}

std::string MonkeyDriver::summary() const {
    std::ostringstream text;
    text << "monkey: " << m_sent << " events, seed " << m_seed << ", screens visited ";
    for (size_t i = 0; i < m_visitOrder.size(); ++i) {
        if (i) text << ", ";
        // `at` cannot throw here, because noteScreen gives each name in m_visitOrder a count in
        // m_framesOn in the same call.
        text << m_visitOrder[i] << " (" << m_framesOn.at(m_visitOrder[i]) << " frames)";
    }
    char figures[300];
    std::snprintf(
        figures, sizeof figures,
        "; %ld frames, slowest %.0f ms, exit question answered NO %ld times, %ld touches kept off its YES"
        ", undo or redo pressed %ld times, %ld restarts continuing the makeover",
        m_frames, m_slowestFrame * 1000, m_noAnswers, m_yesAvoided, m_undoPresses, m_restarts);
    text << figures;
    if (!m_failure.empty()) {
        text << "\nmonkey: FAILED: " << m_framesOverLimit << " frame(s) over " << kMaxFrameSeconds
             << " s, the first: " << m_failure;
    }
    return text.str();
}
