// The screen the game is shown on, as the layers below the application see it: its size in
// pixels, the design resolution laid onto it, and the two things a frame asks of it (poll the
// input, present the drawn frame). The application makes the real one (app/gl_view.h) and hands
// it to the director, which hands it to the renderer; neither reaches up for it.
// It does NOT draw: the renderer sets the viewport it reports.
#pragma once

#include "stage/base/ref.h"
#include "stage/base/types.h"

namespace stage {

class View : public Ref {
public:
    // The game's frame, in pixels: what it lays out in. The window showing it may be of another
    // size and shape; the frame then sits in it scaled to fit and centred, with bars around it.
    virtual Size getFrameSize() const = 0;
    // Where the frame lies in the window, in pixels with (0,0) at the bottom left, and whether
    // it covers the whole window (no bars).
    virtual Rect getFrameRectInPixels() const = 0;
    virtual bool frameFillsWindow() const = 0;
    // The colour the bars around the frame are cleared to.
    virtual Color4F getBarColor() const = 0;
    // The design resolution; zero when none has been set (then one unit is one pixel).
    virtual Size getDesignResolutionSize() const = 0;
    // The part of the design area on screen, and where it starts, in design units.
    virtual Size getVisibleSize() const = 0;
    virtual Vec2 getVisibleOrigin() const = 0;
    // Where the design area lies in the window, in pixels with (0,0) at the bottom left; an
    // empty rectangle means the whole window.
    virtual Rect getViewportInPixels() const = 0;
    // Offscreen views present without waiting for a display, so the loop must pace itself.
    virtual bool isHeadless() const = 0;

    // Reads the input that arrived since the last frame and hands it to the event dispatcher.
    virtual void pollEvents() = 0;
    // Shows the frame just drawn.
    virtual void swapBuffers() = 0;

    // The shown picture was lost (the window was uncovered, resized or restored): the next
    // frame must be drawn even when nothing in the scene changed. takeRedrawRequest answers
    // true once per request.
    void requestRedraw() { m_redrawRequested = true; }
    bool takeRedrawRequest() {
        const bool asked = m_redrawRequested;
        m_redrawRequested = false;
        return asked;
    }

private:
    bool m_redrawRequested = false;
};

}  // namespace stage
