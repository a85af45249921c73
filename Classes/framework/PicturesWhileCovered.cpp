#include "framework/PicturesWhileCovered.h"

#include "stage.h"

PicturesWhileCovered::PicturesWhileCovered() = default;

PicturesWhileCovered::~PicturesWhileCovered() = default;

void PicturesWhileCovered::letGo(const std::vector<stage::Sprite*>& sprites) {
    for (stage::Sprite* sprite : sprites) {
        stage::Texture2D* texture = sprite ? sprite->getTexture() : nullptr;
        // A picture not from a file (a canvas) could not be taken back.
        if (!texture || texture->getPath().empty()) continue;
        m_held.push_back({sprite, texture->getPath()});
        stage::RefPtr<stage::Texture2D> last(texture);
        sprite->setTexture(static_cast<stage::Texture2D*>(nullptr));
        // Held by the cache alone now (and this function): gone at once, not at the end of the
        // frame, as the screen on top is being built.
        if (last->getReferenceCount() == 2)
            stage::Director::getInstance()->getTextureCache()->removeTextureForKey(last->getPath());
    }
}

void PicturesWhileCovered::takeBack() {
    for (Held& held : m_held) {
        // One given a picture of its own meanwhile keeps that one.
        if (!held.sprite->getTexture()) held.sprite->setTexture(held.picture);
    }
    m_held.clear();
}
