/*
 * Holds the one registered platform object and passes system calls on to it. Most calls go through
 * forward(), which logs the operation and returns the object or null, so callers test its result
 * before use. Registration has to come first for a call to reach the device.
 */
#include "SystemFunctionManager.h"

#include "STSystemFunction.h"
#include "stage.h"

namespace {
constexpr const char* kTag = "from jni";
}

SystemFunctionManager* SystemFunctionManager::getInstance() {
    static SystemFunctionManager instance;
    return &instance;
}

bool SystemFunctionManager::registerPlatform(STSystemFunction* platform) {
    // A refused null leaves an earlier registration in place. A non-null object replaces the
    // earlier one.
    if (!platform) {
        stage::log("%s: SystemFunctionManager::registerPlatform() failed: no platform object", kTag);
        return false;
    }
    m_pPlatform = platform;
    stage::logDebug("%s: SystemFunctionManager::registerPlatform()", kTag);
    return true;
}

void SystemFunctionManager::unregisterPlatform(STSystemFunction* platform) {
    // The comparison keeps a platform that has already been replaced from removing its successor.
    if (m_pPlatform == platform) m_pPlatform = nullptr;
}

STSystemFunction* SystemFunctionManager::forward(const char* operation) {
    if (!m_pPlatform) {
        stage::log("%s: SystemFunctionManager::%s() failed!", kTag, operation);
        return nullptr;
    }
    stage::logDebug("%s: SystemFunctionManager::%s()", kTag, operation);
    return m_pPlatform;
}

std::string SystemFunctionManager::getSdCardPath() {
    STSystemFunction* platform = forward("getSdCardPath");
    return platform ? platform->getSdCardPath() : std::string();
}

void SystemFunctionManager::refreshDCIM(const std::string& path) {
    if (STSystemFunction* platform = forward("refreshDCIM")) platform->refreshDCIM(path);
}

void SystemFunctionManager::showMoreGame() {
    if (STSystemFunction* platform = forward("showMoreGame")) platform->showMoreGame();
}

void SystemFunctionManager::newsBlast() {
    STSystemFunction* platform = forward("newsBlast");
    if (!platform) return;
    // Asked after forward(), so a platform without a popup leaves two trace lines: the call itself
    // and this reason.
    if (!platform->hasNewsPopup()) {
        stage::logDebug("%s: SystemFunctionManager::newsBlast() this platform has no news popup", kTag);
        return;
    }
    platform->newsBlast();
}

bool SystemFunctionManager::hasMoreGamesPage() const {
    // Reads the pointer directly instead of using forward(), so this query writes no log line,
    // even with no platform.
    return m_pPlatform && m_pPlatform->hasMoreGamesPage();
}

void SystemFunctionManager::endSession() {
    if (STSystemFunction* platform = forward("endSession")) platform->endSession();
}
