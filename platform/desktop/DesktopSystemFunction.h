// The desktop's platform object: photos go into a folder of the user's pictures, the pages a
// phone would open are written to the log instead.
#pragma once

#include <string>

#include "STSystemFunction.h"

class DesktopSystemFunction : public STSystemFunction {
public:
    // photosDir from --photos, or "" for the user's pictures folder.
    explicit DesktopSystemFunction(const std::string& photosDir);

    std::string getSdCardPath() override;
    void refreshDCIM(const std::string& path) override;
    void showMoreGame() override;
    void newsBlast() override;
    void endSession() override;

    // $XDG_PICTURES_DIR when it is an absolute path, else ~/Pictures, else "".
    static std::string userPicturesFolder();

private:
    std::string m_root;
};
