// The decoration editor's rotate handle: a draggable sprite that never moves itself (it moves
// only with the decoration it hangs on); its own handler turns and scales that decoration so
// that the handle, hung just outside the decoration's bottom-right corner, follows the finger.
// The handle hangs outside the picture so that even the smallest decoration keeps its own area
// free to drag and tap.
#ifndef GLIMMERLY_DECO_CONTROL_SPRITE_H
#define GLIMMERLY_DECO_CONTROL_SPRITE_H

#include <string>

#include "Depends/extend/KDSprite.h"

class DecoControlHandler : public kids::KDSpriteTouchDelegate {
public:
    // The decoration never shrinks below or grows beyond these factors of its picture.
    static constexpr float kMinScale = 0.3f;
    static constexpr float kMaxScale = 1.3f;

    void itemTouchDidBegan(kids::KDBaseSprite* sprite, stage::Touch* touch) override;
    void itemTouchDidMoved(kids::KDBaseSprite* sprite, stage::Touch* touch) override;
    void itemTouchDidEnded(kids::KDBaseSprite* sprite, stage::Touch* touch) override;
    void itemTouchDidCancel(kids::KDBaseSprite* sprite, stage::Touch* touch) override;
    ~DecoControlHandler() override = default;

private:
    // A cancelled turn gives the decoration back the turn and size it had when the touch began.
    bool m_bTurning = false;
    float m_fStartRotation = 0;
    float m_fStartScale = 1;
};

class DecoControlSprite : public kids::KDSprite {
public:
    static DecoControlSprite* create(const std::string& file);
    virtual bool initWithControlFile(const std::string& file);
    void onTouchMoved(stage::Touch* touch, stage::Event* event) override;

    // Places the handle, as a child of `deco`, just outside its bottom-right corner along the
    // line from the picture's centre through that corner, at its natural size on screen for the
    // decoration's current scale. Does not add the handle to `deco`.
    void placeOn(const stage::Node* deco);
    // The on-screen distance from the decoration's corner to the handle's centre: half the
    // handle's diagonal, so that the handle never covers the picture, however small it is.
    float cornerGap() const;

protected:
    DecoControlSprite() = default;
    DecoControlHandler m_handler;
};

#endif
