/*
 * Turns script text into a flat list of commands, then plays that list into the window's touch and
 * key handlers, a slice before each frame. Parsing checks ranges and names up front, and playback
 * relies on that: a finger from 0 to 9 indexes the table of last touch points without a further
 * check. Playback runs commands back to back until a wait or a drag holds it, and that hold is
 * kept between calls as a frame count or a pointer to the drag. Touches are turned into window
 * pixels only when they are sent, so a named target is looked up where it is at that moment.
 */
#include "ScriptPlayer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "framework/DisplayMetrics.h"
#include "stage.h"

namespace {

// Scripts are timed in frames of the host's fixed step.
constexpr float kFramesPerSecond = 60;
constexpr int kMaxWaitFrames = 60 * 60 * 60;  // an hour

// Rounds to the nearest frame: 0.5 s gives 30, 0.01 s gives 1 and 0.008 s gives 0. Callers pass
// values that finite() has accepted, so the result stays within 60 million and fits an int.
int framesFor(float seconds) { return static_cast<int>(std::lround(seconds * kFramesPerSecond)); }

// A screenshot name from a script stays inside the output folder: one plain file name.
bool isSafeName(const std::string& name) {
    // The limit of 200 includes the ".png" that the parser adds first. Refusing a leading dot
    // rules out ".." and hidden files; a slash fails the character test below.
    if (name.empty() || name[0] == '.' || name.size() > 200) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test must come first, or the unsigned subtraction would wrap for a short string.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

ScriptCommand make(ScriptCommand::Kind kind, int line) {
    ScriptCommand c;
    c.kind = kind;
    c.line = line;
    return c;
}

ScriptCommand touch(ScriptCommand::Kind kind, float x, float y, int finger, int line) {
    ScriptCommand c = make(kind, line);
    c.x = x;
    c.y = y;
    c.finger = finger;
    return c;
}

ScriptCommand waitFrames(int frames, int line) {
    ScriptCommand c = make(ScriptCommand::Kind::Wait, line);
    c.frames = frames;
    return c;
}

bool finite(float v) { return std::isfinite(v) && std::fabs(v) < 1e6f; }

}  // namespace

// Stops at the first bad line; `out` then still holds the commands of the lines before it, so it
// is only meaningful when the result is true.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
    out.clear();
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        // A '#' starts a comment anywhere in a line, log text included: "log a # b" logs only what
        // stands before the '#'.
        const size_t hash = raw.find('#');
        const std::string line = hash == std::string::npos ? raw : raw.substr(0, hash);
        std::istringstream in(line);
        std::string word;
        // Blank and comment-only lines give no command but are counted, so the numbers in messages
        // match the file.
        if (!(in >> word)) continue;
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            return false;
        };
        // Reads n numbers; a further optional integer is the finger.
        auto numbers = [&](int n, float* v, int* finger) {
            for (int i = 0; i < n; ++i) {
                if (!(in >> v[i]) || !finite(v[i])) return false;
            }
            if (finger) {
                int f = 0;
                // A missing finger leaves the stream failed, and clear() lets the check for
                // leftovers run. With "2.5" the finger reads as 2 and ".5" stays behind, which
                // that check refuses.
                if (in >> f) {
                    if (f < 0 || f > 9) return false;
                    *finger = f;
                } else {
                    in.clear();
                }
            }
            std::string extra;
            return !(in >> extra);
        };
        // Five is the most any command reads: the four coordinates and the seconds of a drag.
        float v[5] = {0, 0, 0, 0, 0};
        int finger = 0;
        if (word == "wait") {
            // The sign is tested before rounding, since -0.005 s would otherwise round to an
            // acceptable 0 frames.
            if (!numbers(1, v, nullptr) || v[0] < 0 || framesFor(v[0]) > kMaxWaitFrames) {
                return fail("wait wants seconds from 0 to 3600");
            }
            out.push_back(waitFrames(framesFor(v[0]), lineNo));
        } else if (word == "frames") {
            // Whole numbers up to the limit of 216000 are exact in a float, so the floor test and
            // the cast below lose nothing.
            if (!numbers(1, v, nullptr) || v[0] < 0 || v[0] > kMaxWaitFrames || v[0] != std::floor(v[0])) {
                return fail("frames wants a whole number of frames");
            }
            out.push_back(waitFrames(static_cast<int>(v[0]), lineNo));
        } else if ((word == "down" || word == "move" || word == "up" || word == "tap") &&
                   (in >> std::ws).peek() == '@') {
            // peek() left the '@' in the stream, so it is read as part of the word and cut off
            // below. The name ends at the first space.
            std::string name;
            in >> name;
            name = name.substr(1);
            // Asking for zero numbers reads just the optional finger and still refuses leftovers.
            if (name.empty() || !numbers(0, v, &finger)) {
                return fail(word + " @NAME wants a node name and an optional finger 0-9");
            }
            auto named = [&](ScriptCommand::Kind kind) {
                // The zeros are never used as a position: pointFor goes by the target whenever one
                // is set.
                ScriptCommand c = touch(kind, 0, 0, finger, lineNo);
                c.target = name;
                return c;
            };
            if (word == "tap") {
                out.push_back(named(ScriptCommand::Kind::Down));
                // Puts the down and the up before different frames, so one frame runs with the
                // finger held.
                out.push_back(waitFrames(1, lineNo));
                out.push_back(named(ScriptCommand::Kind::Up));
            } else {
                out.push_back(named(word == "down"   ? ScriptCommand::Kind::Down
                                    : word == "move" ? ScriptCommand::Kind::Move
                                                     : ScriptCommand::Kind::Up));
            }
        } else if (word == "down" || word == "move" || word == "up") {
            if (!numbers(2, v, &finger)) return fail(word + " wants X Y and an optional finger 0-9");
            const auto kind = word == "down"   ? ScriptCommand::Kind::Down
                              : word == "move" ? ScriptCommand::Kind::Move
                                               : ScriptCommand::Kind::Up;
            out.push_back(touch(kind, v[0], v[1], finger, lineNo));
        } else if (word == "tap") {
            if (!numbers(2, v, &finger)) return fail("tap wants X Y and an optional finger 0-9");
            out.push_back(touch(ScriptCommand::Kind::Down, v[0], v[1], finger, lineNo));
            out.push_back(waitFrames(1, lineNo));
            out.push_back(touch(ScriptCommand::Kind::Up, v[0], v[1], finger, lineNo));
        } else if (word == "drag") {
            if (!numbers(5, v, &finger) || v[4] < 0 || framesFor(v[4]) > kMaxWaitFrames) {
                return fail("drag wants X1 Y1 X2 Y2 SECONDS and an optional finger 0-9");
            }
            ScriptCommand drag = touch(ScriptCommand::Kind::Drag, v[0], v[1], finger, lineNo);
            drag.toX = v[2];
            drag.toY = v[3];
            // A drag of 0 seconds still gets one move to its end; with 0 frames it would go
            // straight from down to up.
            drag.frames = std::max(1, framesFor(v[4]));
            out.push_back(drag);
        } else if (word == "back") {
            std::string extra;
            if (in >> extra) return fail("back takes nothing");
            out.push_back(make(ScriptCommand::Kind::Back, lineNo));
        } else if (word == "screenshot") {
            std::string name, extra;
            if (!(in >> name) || (in >> extra)) return fail("screenshot wants one file name");
            // Added before the name is checked, so the check sees the final name: "shot" becomes
            // "shot.png".
            if (!endsWith(name, ".png")) name += ".png";
            if (!isSafeName(name)) {
                return fail("screenshot names are plain file names (letters, digits, . _ -)");
            }
            ScriptCommand c = make(ScriptCommand::Kind::Screenshot, lineNo);
            c.text = name;
            out.push_back(c);
        } else if (word == "log") {
            std::string rest;
            std::getline(in, rest);
            const size_t start = rest.find_first_not_of(" \t");
            ScriptCommand c = make(ScriptCommand::Kind::Log, lineNo);
            c.text = start == std::string::npos ? "" : rest.substr(start);
            out.push_back(c);
        } else if (word == "quit") {
            out.push_back(make(ScriptCommand::Kind::Quit, lineNo));
        } else {
            return fail("unknown command \"" + word + "\"");
        }
    }
    return true;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, std::string outputFolder)
    : m_commands(std::move(commands)), m_outputFolder(std::move(outputFolder)) {}

// A wait of 3 returns true on the call that meets it and on the next two; the call after that
// counts down to 0 and goes on with the following commands, so exactly three frames have passed.
// Once the script has ended, each further call returns false and sends nothing.
bool ScriptPlayer::beforeFrame() {
    if (m_done) return false;
    if (m_drag) {
        if (continueDrag()) return true;
    } else if (m_waitFrames > 0 && --m_waitFrames > 0) {
        return true;
    }
    while (m_next < m_commands.size()) {
        const ScriptCommand& command = m_commands[m_next++];
        // Ends the script here even when commands follow.
        if (command.kind == ScriptCommand::Kind::Quit) break;
        if (command.kind == ScriptCommand::Kind::Wait) {
            m_waitFrames = command.frames;
            // A wait of 0 holds nothing: the next command runs before the same frame.
            if (m_waitFrames > 0) return true;
            continue;
        }
        if (command.kind == ScriptCommand::Kind::Drag) {
            // The down now, then one move before each of the next frames and the up one frame
            // after the last move, together with the commands that follow the drag.
            ScriptCommand down = command;
            down.kind = ScriptCommand::Kind::Down;
            run(down);
            // Points into m_commands, which must therefore not be changed or reallocated while a
            // drag is being played.
            m_drag = &command;
            m_dragStep = 0;
            return true;
        }
        run(command);
    }
    m_done = true;
    return false;
}

// Steps are counted from 1, so the last move lands exactly on the end point. From x 0 to 100 in 4
// frames the moves go to 25, 50, 75 and 100, and the fifth call sends the up at 100.
bool ScriptPlayer::continueDrag() {
    const ScriptCommand& drag = *m_drag;
    ScriptCommand step = drag;
    if (++m_dragStep <= drag.frames) {
        const float t = static_cast<float>(m_dragStep) / static_cast<float>(drag.frames);
        step.kind = ScriptCommand::Kind::Move;
        step.x = drag.x + (drag.toX - drag.x) * t;
        step.y = drag.y + (drag.toY - drag.y) * t;
        run(step);
        return true;
    }
    step.kind = ScriptCommand::Kind::Up;
    step.x = drag.toX;
    step.y = drag.toY;
    run(step);
    // Cleared so that the next call goes back to counting waits and running commands.
    m_drag = nullptr;
    return false;
}

bool readScriptFile(const std::string& path, std::string& text, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = std::string("cannot read the script: ") + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "the script is not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    // An empty file sets the fail bit on `all`, not on `in`, so it passes the check below and
    // gives an empty text.
    if (in) all << in.rdbuf();
    if (!in || in.bad()) {
        error = "cannot read the script";
        return false;
    }
    text = all.str();
    return true;
}

// Needs a view, which run() has checked, and records each point it works out as the finger's last
// one.
bool ScriptPlayer::pointFor(const ScriptCommand& command, stage::Vec2& pixel) {
    stage::GLView* view = stage::Director::getInstance()->getOpenGLView();
    stage::Vec2& last = m_lastPixel[command.finger];
    if (command.target.empty()) {
        // Script positions are in the 640 x 960 design frame centred on the screen, exactly
        // as the screens place their buttons, so one script fits every frame size.
        const stage::Vec2 world = pavoFramework::CFVec2(command.x, command.y, false, true);
        last = view->worldToWindow(world);
        pixel = last;
        return true;
    }
    // Buttons that hug a screen edge move with the screen's shape; a named target follows them.
    stage::Node* root = stage::Director::getInstance()->getRunningScene();
    stage::Node* node = stage::findShownNode(root, command.target);
    if (!node || !node->isVisibleInTree()) {
        // A down or move without its node is logged and dropped, but the script goes on.
        if (command.kind != ScriptCommand::Kind::Up) {
            stage::log("script: line %d: nothing named %s on screen", command.line, command.target.c_str());
            return false;
        }
        pixel = last;  // the finger still has to leave the screen
        return true;
    }
    const stage::Size size = node->getContentSize();
    // The centre is taken in the node's own coordinates, (50, 20) for a size of 100 x 40, then
    // converted to world and to window pixels, so the node's current placement counts.
    last = view->worldToWindow(node->convertToWorldSpace(stage::Vec2(size.width / 2, size.height / 2)));
    pixel = last;
    return true;
}

void ScriptPlayer::run(const ScriptCommand& command) {
    stage::GLView* view = stage::Director::getInstance()->getOpenGLView();
    // Without a view the command is dropped, logs and screenshots too, while beforeFrame still
    // moves on through the script.
    if (!view) return;
    // The handlers take parallel lists of ids and points; a script command moves one finger, so
    // both hold one entry.
    const std::vector<int> ids{command.finger};
    stage::Vec2 pixel;
    const bool isTouch = command.kind == ScriptCommand::Kind::Down ||
                         command.kind == ScriptCommand::Kind::Move || command.kind == ScriptCommand::Kind::Up;
    if (isTouch && !pointFor(command, pixel)) return;
    const std::vector<stage::Vec2> pixels{pixel};
    switch (command.kind) {
    case ScriptCommand::Kind::Down:
        view->handleTouchesBegin(ids, pixels);
        break;
    case ScriptCommand::Kind::Move:
        view->handleTouchesMove(ids, pixels);
        break;
    case ScriptCommand::Kind::Up:
        view->handleTouchesEnd(ids, pixels);
        break;
    case ScriptCommand::Kind::Back:
        // Press and release are both sent before the same frame.
        view->handleKey(static_cast<int>(stage::KeyCode::KEY_BACK), true);
        view->handleKey(static_cast<int>(stage::KeyCode::KEY_BACK), false);
        break;
    case ScriptCommand::Kind::Screenshot: {
        const std::string path = m_outputFolder.empty() ? command.text : m_outputFolder + "/" + command.text;
        // Only files that were written are counted; a failure is logged by writeScreenshot and
        // does not stop the script.
        if (writeScreenshot(path)) {
            ++m_screenshots;
            stage::logDebug("script: line %d: screenshot %s", command.line, path.c_str());
        }
        break;
    }
    case ScriptCommand::Kind::Log:
        stage::log("script: line %d: %s", command.line, command.text.c_str());
        break;
    case ScriptCommand::Kind::Wait:
    case ScriptCommand::Kind::Drag:  // played by beforeFrame as its down, moves and up
    case ScriptCommand::Kind::Quit:
        break;
    }
}

bool writeScreenshot(const std::string& path) {
    stage::GLView* view = stage::Director::getInstance()->getOpenGLView();
    stage::Image* frame = view ? view->captureFrame() : nullptr;
    if (!frame) {
        stage::log("screenshot: no frame to write to %s", path.c_str());
        return false;
    }
    const bool ok = frame->saveToFile(path);
    // The captured image is released whether or not saving worked, which is why the result is kept
    // in `ok` first.
    frame->release();
    if (!ok) stage::log("screenshot: cannot write %s", path.c_str());
    return ok;
}
