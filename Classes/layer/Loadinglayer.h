// The first screen: a splash picture with a bear whose eyes blink and whose paws wave, played
// from sprite sheets cut into frames at run time. When the chain of paw animations ends
// (3.84 s) it replaces itself with the home screen; yes to the back key's question goes there
// at once.
#pragma once

#include <string>

#include "framework/LayerBase.h"

class Loadinglayer : public LayerBase {
public:
    // Chain indices reported when an animation ends.
    enum { kLeftPaw = 0, kRightPawFirst = 1, kRightPawSecond = 2, kEyes = 9 };

    static stage::Scene* scene();
    static Loadinglayer* create();
    bool init() override;
    void initData();
    void playAnim(int rows, int columns, int frameCount, const stage::Vec2& position, const char* sheet,
                  int index, float secondsPerFrame);
    // An empty hook, kept for the animation chain's interface; the chain uses animEnded.
    void animCallback(stage::Node* node, void* userData);
    void onPositiveClicked(stage::Node* dialog) override;

protected:
    Loadinglayer() = default;
    void animEnded(int index);
    // Once a sheet has played: its holder shows a copy of the last frame, and the sheet leaves
    // the texture cache.
    void letGoOfSheet(stage::Sprite* holder, stage::SpriteFrame* last, const std::string& sheet);
    // Replaces the loading screen with the home screen, once.
    void goHome();

    bool m_bLeaving = false;
};
