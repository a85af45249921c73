// The SDL side of the view: window and GL ES context creation, the event pump, presenting and
// reading back frames. Design-resolution maths and input conversion live in gl_view.cpp.
#include <SDL.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <map>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "stage/base/log.h"
#include "stage/scene/notification_center.h"
#include "stage/app/application.h"
#include "stage/app/gl_view.h"
#include "stage/os/image.h"
#include "stage/os/library_pin.h"

namespace stage {

namespace {

struct LaunchOptions {
    int width = 640;
    int height = 960;
    bool headless = false;
};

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
    for (bool taken = true; taken; ) {
        taken = false;
        for (const auto& entry : ids) {
            if (entry.second == id) { taken = true; ++id; break; }
        }
    }
    ids[finger] = id;
    return id;
}

constexpr int kBackKeyCode = 6;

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

GLView* GLView::create(const std::string& title, int width, int height, bool headless) {
    GLView* view = new GLView();
    return finishCreate(view, view->initWindow(title, width, height, headless));
}

void GLView::setLaunchOptions(int width, int height, bool headless) {
    launchOptions() = LaunchOptions{width, height, headless};
}

GLView* GLView::createWithLaunchOptions(const std::string& title) {
    const LaunchOptions& o = launchOptions();
    return create(title, o.width, o.height, o.headless);
}

bool GLView::initWindow(const std::string& title, int width, int height, bool headless) {
    if (width <= 0 || height <= 0) {
        log("GLView: invalid window size %dx%d", width, height);
        return false;
    }
    m_headless = headless;
    keepHeapSlackForTheGLDriver();
    // The video driver is chosen once, when the video subsystem starts.
    if (headless && !SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("GLView: cannot start SDL video: %s", SDL_GetError());
        return false;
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
    Uint32 flags = SDL_WINDOW_OPENGL | (headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, flags);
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
    int w = width, h = height;
    SDL_GL_GetDrawableSize(window, &w, &h);
    m_frameSize = Size(float(w), float(h));
    m_designSize = m_frameSize;
    updateScale();
    m_open = true;
    return true;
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
            handleTouchesBegin({0}, {Vec2(float(e.button.x), float(e.button.y))});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) break;
            handleTouchesMove({0}, {Vec2(float(e.motion.x), float(e.motion.y))});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (!m_mouseDown) break;
            m_mouseDown = false;
            handleTouchesEnd({0}, {Vec2(float(e.button.x), float(e.button.y))});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Vec2 pixel(e.tfinger.x * m_frameSize.width, e.tfinger.y * m_frameSize.height);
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
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                handleKey(kBackKeyCode, e.type == SDL_KEYDOWN);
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
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                requestRedraw();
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
        copy->initWithRawData(m_lastFrame->getData(), m_lastFrame->getWidth(),
                              m_lastFrame->getHeight(), true);
        return copy;
    }
    return readBackBuffer();
}

Image* GLView::readBackBuffer() const {
    if (!m_window) return nullptr;
    const int w = int(m_frameSize.width), h = int(m_frameSize.height);
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    // The screen has no use for alpha; a frame is what the player saw, so it is opaque.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    Image* image = new Image();
    if (!image->initWithRawData(pixels.data(), w, h, true)) {
        image->release();
        return nullptr;
    }
    image->flipVertical();  // GL rows run bottom to top
    return image;
}

}  // namespace stage
