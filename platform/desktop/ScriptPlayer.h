// Replays a script of touches, back keys, waits and screenshots (docs/script-format.md), one
// step before every frame, through the same input path as real fingers.
#pragma once

#include <string>
#include <vector>

#include "stage/base/types.h"

struct ScriptCommand {
    enum class Kind { Wait, Down, Move, Up, Drag, Back, Screenshot, Log, Quit };
    Kind kind = Kind::Wait;
    float x = 0, y = 0;      // design coordinates for Down / Move / Up, where a Drag starts
    float toX = 0, toY = 0;  // where a Drag ends
    std::string target;      // or the name of a node to touch at its centre ("@name")
    int finger = 0;
    int frames = 0;    // Wait; for a Drag, the frames of its moves
    std::string text;  // Screenshot name, Log text
    int line = 0;      // where it came from, for messages
};

// Turns the script text into commands (a tap becomes a down, a wait and an up; a drag stays one
// command, played one move per frame, so a long drag costs no memory). On a bad line returns
// false with "line N: what is wrong" in `error`.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

// Reads a script file. False with the reason in `error` when it cannot be read or is not a file
// (a folder named by mistake is a bad script, not an empty one).
bool readScriptFile(const std::string& path, std::string& text, std::string& error);

class ScriptPlayer {
public:
    // Screenshots named in the script are written into outputFolder ("" = the current folder).
    ScriptPlayer(std::vector<ScriptCommand> commands, std::string outputFolder);

    // Runs the commands due before this frame. Returns false once the script has ended.
    bool beforeFrame();
    bool finished() const { return m_done; }
    int screenshotsWritten() const { return m_screenshots; }

private:
    void run(const ScriptCommand& command);
    // One frame of the drag being played; false once it has ended (with its up).
    bool continueDrag();
    // Window pixels of the command's point: its design position, or the centre of the named
    // node. False when the named node is not on screen.
    bool pointFor(const ScriptCommand& command, stage::Vec2& pixel);
    std::vector<ScriptCommand> m_commands;
    std::string m_outputFolder;
    size_t m_next = 0;
    int m_waitFrames = 0;
    // The drag being played: its command and the moves made so far.
    const ScriptCommand* m_drag = nullptr;
    int m_dragStep = 0;
    bool m_done = false;
    int m_screenshots = 0;
    // Where each finger last touched, so an "up" of a named node that has gone ends there.
    stage::Vec2 m_lastPixel[10];
};

// Writes what is on the screen now as a PNG. Returns whether the file was written.
bool writeScreenshot(const std::string& path);
