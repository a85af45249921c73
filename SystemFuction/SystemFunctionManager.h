// Forwards the game's system-service calls to the registered platform object, logging each one
// under the tag "from jni". With no platform object every call logs its failure and does
// nothing, and the storage root is empty.
#pragma once

#include <string>

class STSystemFunction;

class SystemFunctionManager {
public:
    static SystemFunctionManager* getInstance();

    // Registers the platform object (not owned; it must outlive its registration). Null is
    // refused. Returns whether it was registered.
    bool registerPlatform(STSystemFunction* platform);
    void unregisterPlatform(STSystemFunction* platform);
    STSystemFunction* getPlatform() const { return m_pPlatform; }

    std::string getSdCardPath();
    void refreshDCIM(const std::string& path);
    void showMoreGame();
    // Does nothing (but a trace line) on a platform without a news popup.
    void newsBlast();
    // False without a platform object, as its page could not open.
    bool hasMoreGamesPage() const;
    void endSession();

private:
    SystemFunctionManager() = default;
    // Logs the call; returns the platform object, or null after logging the failure.
    STSystemFunction* forward(const char* operation);
    STSystemFunction* m_pPlatform = nullptr;
};
