// The grown-ups' corner, reached from the make screen's fold-out settings menu. It opens on the
// hold-to-open gate; behind it, for grown-ups and so with words: volumes for music, effects and
// voices, calm mode, where the photos are saved and how many there are, and the album with a
// delete button on the big photo. Leaving the corner (back, or the scene going away) closes
// the gate again.
#pragma once

#include "framework/LayerBase.h"

class HoldGate;
class VolumeSlider;

class GrownUpsLayer : public LayerBase {
public:
    static GrownUpsLayer* create();
    bool init() override;
    ~GrownUpsLayer() override;
    stage::Scene* createScene();

    void onEnter() override;
    bool onKeyReleased() override;
    // Popping the corner cleans it up: that is leaving it, whichever way it went.
    void cleanup() override;

    bool isCornerShown() const;
    HoldGate* getGate() const { return m_pGate; }
    VolumeSlider* getSlider(int row) const { return row >= 0 && row < 3 ? m_pSliders[row] : nullptr; }
    stage::ui::CheckBox* getCalmSwitch() const { return m_pCalm; }
    stage::ui::Text* getPhotoText() const { return m_pPhotoText; }
    // Goes back to the screen underneath and closes the gate.
    void leave();
    void openAlbum();

    static constexpr float kRowHeight = 104;

protected:
    GrownUpsLayer() = default;
    void buildGate();
    void buildCorner();
    void showCorner();
    void refreshPhotoText();
    stage::ui::Text* text(const std::string& s, float size, const stage::Vec2& at, float width, int hAlign,
                          int lines = 1);

    stage::Size m_screen;
    HoldGate* m_pGate = nullptr;       // child
    stage::Node* m_pCorner = nullptr;  // child, shown once the gate is open
    VolumeSlider* m_pSliders[3] = {nullptr, nullptr, nullptr};
    stage::ui::CheckBox* m_pCalm = nullptr;
    stage::ui::Text* m_pPhotoText = nullptr;
};
