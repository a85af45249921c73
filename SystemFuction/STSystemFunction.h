// The app's platform-side object: what the device itself offers the game. The host implements
// it and registers one with SystemFunctionManager at start-up; the game never knows which
// platform it runs on.
#pragma once

#include <string>

class STSystemFunction {
public:
    virtual ~STSystemFunction() = default;
    // The root of the device's photo storage, or "" when there is none.
    virtual std::string getSdCardPath() = 0;
    // Tells the photo album that a file was added.
    virtual void refreshDCIM(const std::string& path) = 0;
    virtual void showMoreGame() = 0;
    virtual void newsBlast() = 0;
    // Whether this platform has a page of more games and a news popup at all. Where it has
    // none, the game shows no button for it (a button that does nothing is a dead end for a
    // child) and asks for no popup.
    virtual bool hasMoreGamesPage() const { return true; }
    virtual bool hasNewsPopup() const { return true; }
    // Closes the platform session before the process exits.
    virtual void endSession() = 0;
};
