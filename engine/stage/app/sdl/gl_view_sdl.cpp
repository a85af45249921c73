// The SDL side of the view: window and GL ES context creation, the event pump, presenting and
// reading back frames. Design-resolution maths and input conversion live in gl_view.cpp.
#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "stage/app/application.h"
#include "stage/app/gl_view.h"
#include "stage/base/log.h"
#include "stage/os/image.h"
#include "stage/os/library_pin.h"
#include "stage/scene/notification_center.h"

namespace stage {

namespace {

struct LaunchOptions {
    int width = 640;
    int height = 960;
    bool headless = false;
    FrameShape shape;
};

bool g_lastCreateFoundNoDisplay = false;

LaunchOptions& launchOptions() {
    static LaunchOptions options;
    return options;
}

// SDL finger ids are opaque 64-bit values; touches get small ids starting at 1 so that they
// never collide with the mouse, which is always touch 0.
std::map<SDL_FingerID, int>& fingerIds() {
    static std::map<SDL_FingerID, int> ids;
    return ids;
}

int touchIdForFinger(SDL_FingerID finger, bool create) {
    auto& ids = fingerIds();
    auto it = ids.find(finger);
    if (it != ids.end()) return it->second;
    if (!create) return -1;
    int id = 1;
    for (bool taken = true; taken;) {
        taken = false;
        for (const auto& entry : ids) {
            if (entry.second == id) {
                taken = true;
                ++id;
                break;
            }
        }
    }
    ids[finger] = id;
    return id;
}

constexpr int kBackKeyCode = 6;

// Drivers that give a surface nobody sees. A window asked for on them would run unseen for
// ever, so that counts as having no display.
#ifdef __EMSCRIPTEN__
constexpr bool kInBrowser = true;
#else
constexpr bool kInBrowser = false;
#endif

bool isUnseenVideoDriver(const char* name) {
    return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0 ||
                    std::strcmp(name, "evdev") == 0);
}

// A window without a size asked for: about 90 % of the display's usable height, in the given
// shape, never wider than the usable width, centred in the usable area.
SDL_Rect windowFromDisplay(const Aspect& shape) {
    SDL_Rect usable{0, 0, 720, 1280};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) usable = SDL_Rect{0, 0, mode.w, mode.h};
    }
    const int aw = shape.isSet() ? shape.width : 9, ah = shape.isSet() ? shape.height : 16;
    int h = std::max(160, int(usable.h * 0.9));
    int w = std::max(90, h * aw / ah);
    if (w > usable.w * 0.9) {
        w = std::max(90, int(usable.w * 0.9));
        h = std::max(160, w * ah / aw);
    }
    return SDL_Rect{usable.x + (usable.w - w) / 2, usable.y + (usable.h - h) / 2, w, h};
}

// Software GL allocates and frees tens of kilobytes of batch memory for every draw that changes
// state (each painted dab does), at the top of the heap. glibc hands such freed memory back to
// the system at once and faults it in again at the next draw, which doubled the cost of a
// stroke; a few MiB of slack kept at the top of the heap end that.
void keepHeapSlackForTheGLDriver() {
#ifdef __GLIBC__
    static bool done = false;
    if (done) return;
    done = true;
    constexpr int kSlack = 8 << 20;
    mallopt(M_TOP_PAD, kSlack);
    mallopt(M_TRIM_THRESHOLD, kSlack);
#endif
}

}  // namespace

GLView* GLView::create(const std::string& title, int width, int height, bool headless,
                       const FrameShape& shape) {
    g_lastCreateFoundNoDisplay = false;
    GLView* view = new GLView();
    return finishCreate(view, view->initWindow(title, width, height, headless, shape));
}

void GLView::setLaunchOptions(int width, int height, bool headless, const FrameShape& shape) {
    launchOptions() = LaunchOptions{width, height, headless, shape};
}

GLView* GLView::createWithLaunchOptions(const std::string& title) {
    const LaunchOptions& o = launchOptions();
    return create(title, o.width, o.height, o.headless, o.shape);
}

bool GLView::lastCreateFoundNoDisplay() { return g_lastCreateFoundNoDisplay; }

bool GLView::initWindow(const std::string& title, int width, int height, bool headless,
                        const FrameShape& shape) {
    const bool fromDisplay = !headless && width == 0 && height == 0;
    if (!fromDisplay && (width <= 0 || height <= 0)) {
        log("GLView: invalid window size %dx%d", width, height);
        return false;
    }
    m_headless = headless;
    keepHeapSlackForTheGLDriver();
    // The video driver is chosen once, when the video subsystem starts.
    if (headless && !SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Without a display server to talk to, probing SDL's drivers only prints their complaints.
    // (A page has its canvas instead.)
    if (!kInBrowser && !headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("SDL_VIDEODRIVER")) {
        g_lastCreateFoundNoDisplay = true;
        logDebug("GLView: neither DISPLAY nor WAYLAND_DISPLAY is set");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (headless) {
            log("GLView: cannot start SDL video: %s", SDL_GetError());
        } else {
            // The host says "no display" in its own words; SDL's reason is for --verbose.
            g_lastCreateFoundNoDisplay = true;
            logDebug("GLView: cannot start SDL video: %s", SDL_GetError());
        }
        return false;
    }
    if (!headless && isUnseenVideoDriver(SDL_GetCurrentVideoDriver())) {
        g_lastCreateFoundNoDisplay = true;
        logDebug("GLView: the %s video driver shows no window", SDL_GetCurrentVideoDriver());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (fromDisplay) {
        const SDL_Rect r = windowFromDisplay(shape.landscape);
        x = r.x;
        y = r.y;
        width = r.w;
        height = r.h;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // 2D drawing needs neither depth nor stencil on screen (clipping uses the scissor), and on
    // software GL every buffer attached costs memory traffic at each clear.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |=
        headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // In a page the canvas is sized and scaled by the page, in pixels already.
    if (kInBrowser) flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
    if (!window) {
        log("GLView: cannot create a %dx%d window: %s", width, height, SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        log("GLView: cannot create a GL ES 2 context: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    // The GL driver is loaded now; sanitizer builds keep it loaded so leak reports can name it.
    pinLoadedLibraries();
    // Headless frames are never shown, so waiting for a vertical blank would only slow tests.
    SDL_GL_SetSwapInterval(headless ? 0 : 1);
    m_window = window;
    m_context = context;
    if (!headless) {
        // Small enough for any desktop; the frame is scaled into whatever the window becomes.
        SDL_SetWindowMinimumSize(window, 180, 240);
        // The title bar belongs on the screen too: a window placed from the display moves down
        // when its top border would stick out above the usable area.
        int top = 0;
        SDL_Rect usable;
        if (fromDisplay && SDL_GetWindowBordersSize(window, &top, nullptr, nullptr, nullptr) == 0 &&
            SDL_GetDisplayUsableBounds(0, &usable) == 0 && y - top < usable.y) {
            SDL_SetWindowPosition(window, x, usable.y + top);
        }
    }
    int w = width, h = height;
    SDL_GL_GetDrawableSize(window, &w, &h);
    int pw = width, ph = height;
    SDL_GetWindowSize(window, &pw, &ph);
    m_pixelsPerPoint = pw > 0 ? float(w) / float(pw) : 1.0f;
    m_windowSize = Size(float(w), float(h));
    m_frameSize = frameForWindow(m_windowSize, shape);
    m_placement = placeFrame(m_frameSize, m_windowSize);
    m_designSize = m_frameSize;
    updateScale();
    m_open = true;
    return true;
}

void GLView::onWindowSizeChanged(int width, int height) {
    // Window events count in window coordinates; the frame is drawn in drawable pixels. The
    // drawable size is asked for when the window really has this size (a synthetic event may
    // say otherwise), else the event's size is scaled as the window's was.
    SDL_Window* window = static_cast<SDL_Window*>(m_window);
    int pw = 0, ph = 0, dw = 0, dh = 0;
    if (window) {
        SDL_GetWindowSize(window, &pw, &ph);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
    }
    if (pw == width && ph == height && dw > 0 && dh > 0) {
        if (pw > 0) m_pixelsPerPoint = float(dw) / float(pw);
        setWindowSize(Size(float(dw), float(dh)));
    } else {
        setWindowSize(Size(std::round(width * m_pixelsPerPoint), std::round(height * m_pixelsPerPoint)));
    }
}

void GLView::toggleFullscreen() {
    SDL_Window* window = static_cast<SDL_Window*>(m_window);
    if (!window || m_headless) return;
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        log("GLView: cannot switch full screen: %s", SDL_GetError());
    }
}

void GLView::setWindowIcon(const Image& picture) {
    SDL_Window* window = static_cast<SDL_Window*>(m_window);
    if (!window || m_headless || picture.getWidth() <= 0 || picture.getHeight() <= 0) return;
    // The picture's bytes are R, G, B, A in memory, whatever the machine's byte order.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.getData()),
                                                              picture.getWidth(), picture.getHeight(), 32,
                                                              picture.getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("GLView: cannot make the window icon: %s", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
}

GLView::~GLView() {
    if (m_lastFrame) m_lastFrame->release();
    if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window) SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    if (m_window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    fingerIds().clear();
}

void GLView::makeCurrent() {
    if (m_window && m_context)
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_window), static_cast<SDL_GLContext>(m_context));
}

void GLView::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            close();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also produce synthetic mouse events; the finger events carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            m_mouseDown = true;
            handleTouchesBegin({0}, {Vec2(e.button.x * m_pixelsPerPoint, e.button.y * m_pixelsPerPoint)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) break;
            handleTouchesMove({0}, {Vec2(e.motion.x * m_pixelsPerPoint, e.motion.y * m_pixelsPerPoint)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (!m_mouseDown) break;
            m_mouseDown = false;
            handleTouchesEnd({0}, {Vec2(e.button.x * m_pixelsPerPoint, e.button.y * m_pixelsPerPoint)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Vec2 pixel(e.tfinger.x * m_windowSize.width, e.tfinger.y * m_windowSize.height);
            int id = touchIdForFinger(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            if (e.type == SDL_FINGERDOWN) {
                handleTouchesBegin({id}, {pixel});
            } else if (e.type == SDL_FINGERMOTION) {
                handleTouchesMove({id}, {pixel});
            } else {
                fingerIds().erase(e.tfinger.fingerId);
                handleTouchesEnd({id}, {pixel});
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                handleKey(kBackKeyCode, e.type == SDL_KEYDOWN);
            } else if (e.type == SDL_KEYDOWN &&
                       (e.key.keysym.sym == SDLK_F11 ||
                        (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                toggleFullscreen();
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                NotificationCenter::getInstance()->postNotification("NotifyGLViewWillLoseFocus");
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                enterBackground();
                break;
            case SDL_WINDOWEVENT_RESTORED:
                enterForeground();
                requestRedraw();
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                requestRedraw();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                onWindowSizeChanged(e.window.data1, e.window.data2);  // asks for a redraw too
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
    }
    // Input a host makes itself arrives right after the real events, at the same point of the frame.
    if (m_inputFeeder) m_inputFeeder();
}

void GLView::enterBackground() {
    if (m_inBackground) return;
    m_inBackground = true;
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
    NotificationCenter::getInstance()->postNotification("event_come_to_background");
}

void GLView::enterForeground() {
    if (!m_inBackground) return;
    m_inBackground = false;
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
    NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
}

void GLView::swapBuffers() {
    if (!m_window) return;
    if (m_keepLastFrame) {
        if (m_lastFrame) m_lastFrame->release();
        m_lastFrame = readBackBuffer();
    }
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_window));
}

void GLView::setKeepLastFrame(bool keep) {
    m_keepLastFrame = keep;
    if (!keep && m_lastFrame) {
        m_lastFrame->release();
        m_lastFrame = nullptr;
    }
}

Image* GLView::captureFrame() {
    if (m_keepLastFrame && m_lastFrame) {
        Image* copy = new Image();
        copy->initWithRawData(m_lastFrame->getData(), m_lastFrame->getWidth(), m_lastFrame->getHeight(),
                              true);
        return copy;
    }
    return readBackBuffer();
}

Image* GLView::readBackBuffer() const {
    if (!m_window) return nullptr;
    const int w = int(m_windowSize.width), h = int(m_windowSize.height);
    // Straight into the picture: a frame is megabytes, and a screenshot or photo is taken
    // when the game holds the most.
    Image* image = new Image();
    if (!image->initWithSize(w, h, true)) {
        image->release();
        return nullptr;
    }
    uint8_t* pixels = image->getMutableData();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    // The screen has no use for alpha; a frame is what the player saw, so it is opaque.
    for (size_t i = 3; i < image->getDataLen(); i += 4) pixels[i] = 255;
    image->flipVertical();  // GL rows run bottom to top
    return image;
}

}  // namespace stage
