#include "stage/app/application.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "stage/app/gl_view.h"
#include "stage/base/log.h"
#include "stage/os/font.h"
#include "stage/renderer/gl_program_cache.h"
#include "stage/scene/director.h"

namespace stage {

namespace {

Application* g_instance = nullptr;

struct Overrides {
    bool hasLanguage = false;
    std::string language;
    bool hasPlatform = false;
    TargetPlatform platform = TargetPlatform::LINUX;
};

Overrides& overrides() {
    static Overrides o;
    return o;
}

// The two-letter code of a POSIX locale name such as "fr_FR.UTF-8" or "de"; "" for "C",
// "POSIX" and anything without a leading pair of letters.
std::string codeFromLocale(const char* name) {
    if (!name) return "";
    const std::string s(name);
    if (s.size() < 2 || s == "C" || s.rfind("C.", 0) == 0 || s == "POSIX") return "";
    if (!std::isalpha(static_cast<unsigned char>(s[0])) || !std::isalpha(static_cast<unsigned char>(s[1])))
        return "";
    if (s.size() > 2 && std::isalpha(static_cast<unsigned char>(s[2]))) return "";  // three-letter codes
    std::string code;
    code += char(std::tolower(static_cast<unsigned char>(s[0])));
    code += char(std::tolower(static_cast<unsigned char>(s[1])));
    return code;
}

}  // namespace

Application* Application::getInstance() { return g_instance; }

Application::Application() {
    if (g_instance) log("Application: a second application object replaces the first");
    g_instance = this;
}

Application::~Application() {
    if (g_instance == this) g_instance = nullptr;
}

void Application::setAnimationInterval(float interval) {
    Director::getInstance()->setAnimationInterval(interval);
}

std::string Application::getCurrentLanguageCode() {
    if (overrides().hasLanguage) return overrides().language;
    // The same precedence the C library uses for messages. LANGUAGE is a list; its first entry
    // is the preferred language.
    if (const char* list = std::getenv("LANGUAGE")) {
        std::string first(list);
        first = first.substr(0, first.find(':'));
        const std::string code = codeFromLocale(first.c_str());
        if (!code.empty()) return code;
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value) return codeFromLocale(value);
    }
    return "";
}

LanguageType Application::getCurrentLanguage() {
    static const struct {
        const char* code;
        LanguageType type;
    } table[] = {
        {"en", LanguageType::ENGLISH},  {"zh", LanguageType::CHINESE},   {"fr", LanguageType::FRENCH},
        {"it", LanguageType::ITALIAN},  {"de", LanguageType::GERMAN},    {"es", LanguageType::SPANISH},
        {"nl", LanguageType::DUTCH},    {"ru", LanguageType::RUSSIAN},   {"ko", LanguageType::KOREAN},
        {"ja", LanguageType::JAPANESE}, {"hu", LanguageType::HUNGARIAN}, {"pt", LanguageType::PORTUGUESE},
        {"ar", LanguageType::ARABIC},   {"nb", LanguageType::NORWEGIAN}, {"no", LanguageType::NORWEGIAN},
        {"pl", LanguageType::POLISH},   {"tr", LanguageType::TURKISH},   {"uk", LanguageType::UKRAINIAN},
        {"ro", LanguageType::ROMANIAN}, {"bg", LanguageType::BULGARIAN},
    };
    const std::string code = getCurrentLanguageCode();
    if (code.empty()) return LanguageType::ENGLISH;
    for (const auto& entry : table) {
        if (code == entry.code) return entry.type;
    }
    return LanguageType::OTHER;
}

TargetPlatform Application::getTargetPlatform() {
    if (overrides().hasPlatform) return overrides().platform;
    return TargetPlatform::LINUX;
}

void Application::applicationScreenSizeChanged(int, int) {}

void Application::setLanguageCodeOverride(const std::string& code) {
    overrides().hasLanguage = true;
    overrides().language = code;
}

void Application::setTargetPlatformOverride(TargetPlatform platform) {
    overrides().hasPlatform = true;
    overrides().platform = platform;
}

void Application::clearOverrides() { overrides() = Overrides(); }

bool Application::runFrame(int& status) {
    Director* director = Director::getInstance();
    if (director->hasEnded()) return false;
    GLView* view = director->getOpenGLView();
    if (!view) {
        log("Application: no view to run in");
        status = 1;
        return false;
    }
    if (!view->isOpen()) return false;
    if (m_frameCallback && !m_frameCallback()) return false;
    if (director->isAnimating()) {
        director->mainLoop();
    } else {
        // Stopped (in the background): keep reading window events so that coming back is
        // noticed.
        view->pollEvents();
    }
    return true;
}

#ifndef __EMSCRIPTEN__
// The browser's version, driven by its frame callback, is in application_web.cpp.
int Application::run() {
    if (!applicationDidFinishLaunching()) {
        log("Application: launch failed");
        return 1;
    }
    Director* director = Director::getInstance();
    using clock = std::chrono::steady_clock;
    int status = 0;
    for (;;) {
        const auto frameStart = clock::now();
        if (!runFrame(status)) break;
        // A headless run with a fixed step has nobody watching: run as fast as it can.
        GLView* view = director->getOpenGLView();
        const bool unpaced = view->isHeadless() && director->getFixedDeltaTime() > 0;
        if (!unpaced || !director->isAnimating()) {
            const float interval = director->isAnimating() ? director->getAnimationInterval() : 0.1f;
            std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<clock::duration>(
                                                           std::chrono::duration<float>(interval)));
        }
    }
    if (status == 0) {
        applicationWillTerminate();
        status = director->getExitStatus();
    }
    shutDown();
    return status;
}

// Everything that holds GL objects or fonts is released here, in this order, while the GL context
// and SDL are still alive: not in static destructors inside exit(), when the GL driver's and
// SDL's threads still run.
void Application::shutDown() {
    Director::getInstance()->reset();  // scenes, textures, sprite frames
    GLProgramCache::getInstance()->removeAll();
    closeFonts();
}
#endif

}  // namespace stage
