// The persistent key-value store (JSON in the writable folder). Each set writes the whole file
// atomically (temp file, fsync, rename), so a crash mid-write keeps the old value. An
// unreadable or corrupt file gives the defaults and one log line; a failed write keeps the
// old file, leaves no temp file and logs one line. Temp files left by a save that was killed
// are removed (with one log line) when the store next loads.
#pragma once

#include <string>

namespace stage {

class UserDefault {
public:
    static UserDefault* getInstance();
    // Points the store at another file (tests, the host's data folder); reloads.
    static void setFilePath(const std::string& path);
    static std::string getFilePath();
    // Forgets the loaded values so the next access reads the file again.
    static void reload();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);
    // Returns whether the file on disk now holds every value.
    bool flush();

private:
    UserDefault() = default;
};

}  // namespace stage
