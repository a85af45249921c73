// Replays a script of touches, back keys, waits and screenshots (docs/script-format.md), one
// step before every frame, through the same input path as real fingers.
#pragma once

#include <string>
#include <vector>

struct ScriptCommand {
    enum class Kind { Wait, Down, Move, Up, Back, Screenshot, Log, Quit };
    Kind kind = Kind::Wait;
    float x = 0, y = 0;  // design coordinates for Down / Move / Up
    int finger = 0;
    int frames = 0;      // Wait
    std::string text;    // Screenshot name, Log text
    int line = 0;        // where it came from, for messages
};

// Turns the script text into primitive commands (tap and drag become downs, moves, waits and
// ups). On a bad line returns false with "line N: what is wrong" in `error`.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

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
    std::vector<ScriptCommand> m_commands;
    std::string m_outputFolder;
    size_t m_next = 0;
    int m_waitFrames = 0;
    bool m_done = false;
    int m_screenshots = 0;
};

// Writes what is on the screen now as a PNG. Returns whether the file was written.
bool writeScreenshot(const std::string& path);
