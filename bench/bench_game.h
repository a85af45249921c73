// The real game, headless, for frame-time benchmarks: a view of a phone's frame size, the
// display metrics the launch would compute for it, the generated assets, and the game's screens
// built and driven the way a player drives them (touches on their widgets, their public
// methods). Frame sizes each get their own view; the views share textures and programs.
//
// A GameBench owns the director while it lives: it makes its view current and, when it ends,
// drops its scenes and hands the director back to whatever view it had before, so the other
// benchmarks of the binary find the state they expect.
#pragma once

#include <string>

#include "stage.h"

class GameLayer;
class ShareLayer;

namespace bench {

constexpr float kFrameTime = 1.0f / 60;

// The generated assets: $GLIMMERLY_ASSETS when set, else the build's own folder.
std::string assetsRoot();

// A headless view of that size, made on first use and kept to the end of the process.
stage::GLView* viewOfSize(int width, int height);

// The running scene's layer of type T, or null.
template <typename T>
T* runningLayer() {
    stage::Scene* running = stage::Director::getInstance()->getRunningScene();
    if (!running) return nullptr;
    for (stage::Node* child : running->getChildren()) {
        if (T* layer = dynamic_cast<T*>(child)) return layer;
    }
    return nullptr;
}

class GameBench {
public:
    GameBench(int width, int height);
    ~GameBench();
    GameBench(const GameBench&) = delete;
    GameBench& operator=(const GameBench&) = delete;

    bool ok() const { return m_view != nullptr; }
    stage::GLView* view() const { return m_view; }
    stage::Director* director() const { return stage::Director::getInstance(); }

    // One frame of 1/60 s: events, scheduler, visit, render, present.
    void frame();
    void frames(int n);
    void wait(float seconds) { frames(int(seconds / kFrameTime + 0.5f)); }

    // Touches in world (design) coordinates, through the view as real input arrives.
    void down(const stage::Vec2& p);
    void move(const stage::Vec2& p);
    void up(const stage::Vec2& p);
    // Down, one frame, up, one frame.
    void tap(const stage::Vec2& p);
    // Taps the centre of a node as it lies on screen; false when there is no node.
    bool tapNode(stage::Node* node);
    static stage::Vec2 centreOf(stage::Node* node);

    // The screens, each shown by replacing whatever runs and letting it settle.
    bool showHome();
    // The make screen's hand view: shape chosen, length chosen, the nails copied onto the hand.
    GameLayer* showHand();
    // The close-up of finger 1, tapped on the hand, with gel polish chosen: ready to paint.
    GameLayer* showPolishCloseUp();
    // The close-up of finger 1: gel polish painted by a finger stroke, two decorations dropped.
    GameLayer* showCloseUp();
    // The decorate view: back on the hand with the painted nail, a ring and a bracelet on.
    GameLayer* showDecorate();
    // "next" from the decorate view: the show screen with its stars.
    ShareLayer* showShare();
    // Only from the show screen: back to the decorate view and "next" again, for fresh stars.
    ShareLayer* reshowShare();

    GameLayer* game() const { return m_game; }
    ShareLayer* share() const { return m_share; }

    // A stroke through touches: down at the first point, a move per point, up at the last.
    void stroke(const std::vector<stage::Vec2>& points);
    // A serpentine of 8-unit moves inside the close-up's current nail, `points` long.
    std::vector<stage::Vec2> strokeOnCurrentNail(int points) const;

private:
    stage::GLView* m_view = nullptr;
    stage::GLView* m_previousView = nullptr;
    GameLayer* m_game = nullptr;
    ShareLayer* m_share = nullptr;
    std::string m_photos;
};

}  // namespace bench
