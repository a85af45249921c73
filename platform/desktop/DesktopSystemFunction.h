// The desktop's platform object: photos go into a folder of the user's pictures. The desktop
// has no page of more games and no news popup, so the game shows no button for them.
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
    bool hasMoreGamesPage() const override { return false; }
    bool hasNewsPopup() const override { return false; }

    // The XDG pictures folder (PicturesFolder.h), else "".
    static std::string userPicturesFolder();

private:
    std::string m_root;
};
