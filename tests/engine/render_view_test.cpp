// The SDL side of the view: SDL events become touches, the back key and notifications, and
// a kept frame survives the swap.
#include <SDL.h>

#include "render_support.h"

using namespace stage;
using namespace render_test;

namespace {

// Queues made-up SDL events, lets the view drain them in a single pollEvents call, and compares
// the strings the listeners appended to seen, so both what arrives and its order are checked.
// SetUp registers one touch and one key listener whose callbacks capture the fixture, so TearDown
// has to take them off again. The kept-frame test at the end works on the plain RenderTest fixture
// and reads pixels instead.
class ViewEvents : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // SDL's queue is shared by the whole process, so events left from window setup or an
        // earlier test would otherwise add entries to seen.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch* t, Event*) {
            seen.push_back("began " + where(t));
            // Claims the touch, so its moves and its end come to this listener too.
            return true;
        };
        listener->onTouchMoved = [this](Touch* t, Event*) { seen.push_back("moved " + where(t)); };
        listener->onTouchEnded = [this](Touch* t, Event*) { seen.push_back("ended " + where(t)); };
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
        keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, Event*) {
            seen.push_back("key down " + std::to_string(int(k)));
        };
        keys->onKeyReleased = [this](KeyCode k, Event*) {
            seen.push_back("key up " + std::to_string(int(k)));
        };
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, -1);
    }
    void TearDown() override {
        director()->getEventDispatcher()->removeEventListener(listener);
        director()->getEventDispatcher()->removeEventListener(keys);
        RenderTest::TearDown();
    }
    // Gives "id x,y", such as "0 100,200". Rounding matters because scaled coordinates are floats:
    // a plain cast would turn 199.99 into 199.
    static std::string where(Touch* t) {
        const Vec2 p = t->getLocation();
        return std::to_string(t->getId()) + " " + std::to_string(int(std::lround(p.x))) + "," +
               std::to_string(int(std::lround(p.y)));
    }
    // SDL copies the event into its queue, so a caller may change and push the same struct again.
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    // SDL_Event is a union, so the coordinates must go through the member that matches the type.
    // motion.state stays zero even during a drag, so the view has to remember the press itself.
    static SDL_Event mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = 0;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = 0;
        }
        return e;
    }
    EventListenerTouchOneByOne* listener = nullptr;
    EventListenerKeyboard* keys = nullptr;
    std::vector<std::string> seen;
};

TEST_F(ViewEvents, MouseIsTouchZeroInWorldCoordinates) {
    push(mouse(SDL_MOUSEMOTION, 5, 5));  // no button held: not a touch
    // SDL counts y from the top: 960 - 200 = 760 down is world y 200.
    push(mouse(SDL_MOUSEBUTTONDOWN, 100, 960 - 200));
    push(mouse(SDL_MOUSEMOTION, 110, 960 - 210));
    push(mouse(SDL_MOUSEBUTTONUP, 120, 960 - 220));
    SDL_Event synthetic = mouse(SDL_MOUSEBUTTONDOWN, 1, 1);
    synthetic.button.which = SDL_TOUCH_MOUSEID;  // a touch screen's copy: the finger carries it
    push(synthetic);
    view()->pollEvents();
    EXPECT_EQ(seen, (std::vector<std::string>{"began 0 100,200", "moved 0 110,210", "ended 0 120,220"}));
}

TEST_F(ViewEvents, FingersAreTouchesScaledFromNormalisedCoordinates) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77;
    // A fraction of the width: 0.25 * 640 = world x 160.
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.75f;  // from the top: world y = 960 * 0.25
    push(e);
    // Only the type changes, so the finger lifts where it landed and both entries end in 160,240.
    e.type = SDL_FINGERUP;
    push(e);
    view()->pollEvents();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].substr(0, 6), "began ");
    EXPECT_NE(seen[0].find(" 160,240"), std::string::npos) << seen[0];
    EXPECT_NE(seen[1].find(" 160,240"), std::string::npos) << seen[1];
    EXPECT_NE(seen[0].substr(6, 2), "0 ");  // never the mouse's id
}

TEST_F(ViewEvents, EscapeAndAndroidBackAreKeySix) {
    // SDLK_a is the counterexample: its press and release must leave no entry.
    for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_AC_BACK, SDLK_a}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        push(e);
        e.type = SDL_KEYUP;
        push(e);
    }
    view()->pollEvents();
    EXPECT_EQ(seen, (std::vector<std::string>{"key down 6", "key up 6", "key down 6", "key up 6"}));
}

TEST_F(ViewEvents, WindowEventsPostTheirNotifications) {
    NotificationCenter* nc = NotificationCenter::getInstance();
    // Only its address matters, as the key under which all three observers are removed together.
    int marker = 0;
    for (const char* name :
         {"NotifyGLViewWillLoseFocus", "event_come_to_background", "event_come_to_foreground"})
        nc->addObserver(
            &marker, [this, name](Ref*) { seen.push_back(name); }, name);
    auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    push(window(SDL_WINDOWEVENT_FOCUS_LOST));
    push(window(SDL_WINDOWEVENT_RESTORED));  // not minimised: nothing to come back from
    push(window(SDL_WINDOWEVENT_MINIMIZED));
    push(window(SDL_WINDOWEVENT_MINIMIZED));  // already in the background
    push(window(SDL_WINDOWEVENT_RESTORED));
    view()->pollEvents();
    // The center outlives this test while the observers write to the fixture, so they must go
    // before it does.
    nc->removeAllObservers(&marker);
    EXPECT_EQ(seen, (std::vector<std::string>{"NotifyGLViewWillLoseFocus", "event_come_to_background",
                                              "event_come_to_foreground"}));
}

TEST_F(RenderTest, KeptFrameIsTheOneBeforeTheSwap) {
    // Has to be on before step draws, since the copy is taken as that frame is swapped.
    view()->setKeepLastFrame(true);
    director()->setClearColor(Color4F(1, 0, 0, 1));
    step(1);
    // Drawn after the swap and never presented: a screenshot must not show it.
    renderer()->beginFrame(Color4F(0, 0, 1, 1));
    renderer()->render();
    ImageRef kept(view()->captureFrame());
    // With keeping off, the capture reads what was drawn last, the blue frame, without another
    // draw.
    view()->setKeepLastFrame(false);
    ImageRef current(view()->captureFrame());
    EXPECT_TRUE(near(kept->pixelAt(10, 10), {255, 0, 0, 255}));
    EXPECT_TRUE(near(current->pixelAt(10, 10), {0, 0, 255, 255}));
}

}  // namespace
