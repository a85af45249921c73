/*
 * Draws a sheet frame onto a canvas of the frame's own size, reads the canvas back as an image and
 * makes a new texture and frame from that. Any step that fails gives null, and the source frame is
 * left as it was.
 */
#include "layer/FrameCopy.h"

#include <cmath>

#include "stage.h"

using namespace stage;

namespace {

bool whole(float v) { return std::floor(v) == v; }

}  // namespace

SpriteFrame* copyFrameToOwnTexture(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) return nullptr;
    const Rect& rect = frame->getRect();
    if (!whole(rect.origin.x) || !whole(rect.origin.y) || !whole(rect.size.width) || !whole(rect.size.height))
        return nullptr;
    const int w = int(rect.size.width), h = int(rect.size.height);
    if (w <= 0 || h <= 0) return nullptr;
    RenderTexture* canvas = RenderTexture::create(w, h);
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    if (!canvas || !sprite) return nullptr;
    // Drawn one texel to one pixel and replacing the cleared canvas, every pixel is the sheet's.
    sprite->setBlendFunc(BlendFunc::DISABLE);
    // The sprite's middle goes to the canvas's middle, so a 5 x 4 frame sits at 2.5, 2 and covers
    // it exactly.
    sprite->setPosition(Vec2(w / 2.0f, h / 2.0f));
    canvas->drawNow({sprite});
    Image* image = canvas->newImage(true);
    if (!image) return nullptr;
    Texture2D* texture = new Texture2D();
    const bool made = texture->initWithImage(image);
    image->release();
    SpriteFrame* copy =
        made ? SpriteFrame::createWithTexture(texture, Rect(0, 0, float(w), float(h))) : nullptr;
    texture->release();
    return copy;
}
