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
        sprite->setTexture(static_cast<stage::Texture2D*>(nullptr));
    }
}

void PicturesWhileCovered::takeBack() {
    for (Held& held : m_held) {
        // One given a picture of its own meanwhile keeps that one.
        if (!held.sprite->getTexture()) held.sprite->setTexture(held.picture);
    }
    m_held.clear();
}
