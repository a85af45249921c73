// The random-input soak (--monkey N --seed S): N seeded events of a child hammering the screen,
// fed through the same input path and the same frame loop as play. The same seed replays the
// same run.
//
// Events: 3.5 % presses of the undo button and 2.5 % of the redo button wherever they are
// shown, and now and then (0.4 %) a restart: the screens go back to the home screen, which saves
// the makeover, and play is pressed, which continues it. Of the rest: 80 % taps and short drags (half of the
// taps aimed at the centre of something visible that takes touches, so the run reaches deep screens), 10 %
// back key, 10 % long drags and multi-finger touches; a few frames between events. The home screen's exit
// question is answered "NO": a touch is never allowed to end on its "YES" button, and if the game ends the
// process anyway the run fails loudly instead of looking like a short, clean one.
//
// Failures: a frame that takes longer than kMaxFrameSeconds (the run still goes to its end and
// counts them), or the process exiting before the last event. Crashes and sanitizer reports end
// the process on their own.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "stage.h"

class MonkeyDriver {
public:
    static constexpr double kMaxFrameSeconds = 5.0;

    MonkeyDriver(long events, uint32_t seed);
    ~MonkeyDriver();
    MonkeyDriver(const MonkeyDriver&) = delete;
    MonkeyDriver& operator=(const MonkeyDriver&) = delete;

    // Fills an empty photos or data folder with a fresh folder under the system's temporary
    // folder, and says where. False (with a message) when none can be made.
    static bool useScratchFolders(std::string& photosDir, std::string& dataDir);
    // At the end of the run: removes that folder, or keeps it (and says where) when `keep`, so
    // a failed soak leaves its photos and settings to look at.
    static void endScratchFolders(bool keep);

    // Called before every frame: times the frame just run and notes the screen. False once
    // every event has been sent and has had its frames.
    bool beforeFrame();
    // Called during each frame's input polling (GLView::setInputFeeder), where real touches
    // arrive: sends the input due in this frame.
    void feedInput();

    bool failed() const { return !m_failure.empty(); }
    const std::string& failure() const { return m_failure; }
    long eventsSent() const { return m_sent; }
    // "monkey: N events, seed S, screens visited ..." and the run's figures.
    std::string summary() const;

private:
    struct Step {
        enum class Kind { Down, Move, Up, Back, Wait, Restart };
        Kind kind = Kind::Wait;
        std::vector<int> ids;
        std::vector<stage::Vec2> pixels;  // window pixels, one per id
        int frames = 0;                   // Wait
    };

    void planNextEvent();
    void planTap(const stage::Vec2& at);
    void planDrag(const stage::Vec2& from, const stage::Vec2& to, int frames, int id);
    void planLongDrag();
    void planMultiTouch();
    void planAnswerNo();
    // A tap on the visible node of that name; false when none is shown.
    bool planTapNamed(const std::string& name);
    void planRestart();
    void wait(int frames);
    void run(const Step& step);

    stage::Vec2 anyPoint();
    stage::Vec2 nearby(const stage::Vec2& p, float radius);
    // Window-pixel centres of the visible nodes that take touches, front-most last.
    std::vector<stage::Vec2> touchTargets() const;
    // Whether a window pixel lies on the exit dialog's "YES" button (false with no dialog).
    bool onExitYes(const stage::Vec2& pixel) const;
    void noteScreen();

    long m_total;
    uint32_t m_seed;
    std::mt19937 m_rng;
    std::deque<Step> m_plan;
    int m_waitFrames = 0;
    long m_sent = 0;
    bool m_done = false;
    long m_frames = 0;
    long m_noAnswers = 0;
    long m_framesOverLimit = 0;
    long m_yesAvoided = 0;
    long m_undoPresses = 0;
    long m_restarts = 0;
    double m_slowestFrame = 0;
    double m_lastCall = -1;
    unsigned m_drawCallsBefore = 0, m_quadsBefore = 0;
    std::string m_failure;
    std::string m_lastScreen;
    std::vector<std::string> m_visitOrder;  // screens in the order first seen
    std::map<std::string, long> m_framesOn;
    std::map<int, bool> m_down;  // touch ids currently held
};
