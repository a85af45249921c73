// The decoration editor's rotate handle: a draggable sprite that never moves itself (it moves
// only with the decoration it hangs on); its own handler turns and scales that decoration so
// that the decoration's bottom-right corner follows the finger.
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
};

class DecoControlSprite : public kids::KDSprite {
public:
    static DecoControlSprite* create(const std::string& file);
    virtual bool initWithControlFile(const std::string& file);
    void onTouchMoved(stage::Touch* touch, stage::Event* event) override;

protected:
    DecoControlSprite() = default;
    DecoControlHandler m_handler;
};

#endif
