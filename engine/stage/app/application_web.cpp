// The frame loop in the browser: a page must not block, so each frame is one call from the
// browser's frame callback (requestAnimationFrame), paced by the display.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "stage/app/application.h"
#include "stage/base/log.h"
#include "stage/scene/director.h"

namespace stage {

int Application::run() {
    if (!applicationDidFinishLaunching()) {
        log("Application: launch failed");
        return 1;
    }
    emscripten_set_main_loop_arg(
        [](void* self) {
            int status = 0;
            if (static_cast<Application*>(self)->runFrame(status)) return;
            emscripten_cancel_main_loop();
            if (status == 0) {
                static_cast<Application*>(self)->applicationWillTerminate();
                Director::getInstance()->reset();
            }
            log("Application: the game has ended (status %d)", status);
            // The program ends as it would anywhere else; the page hears of it (Module.onExit).
            emscripten_force_exit(status);
        },
        this, 0, false);
    return 0;
}

}  // namespace stage
#endif
