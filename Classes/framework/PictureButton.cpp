/*
 * Builds a named button whose listener drops every touch phase but ENDED.
 */
#include "framework/PictureButton.h"

using namespace stage;

ui::Button* makePictureButton(const std::string& picture, const std::string& name,
                              const std::function<void(ui::Button*)>& onTap) {
    ui::Button* button = ui::Button::create(picture);
    if (!button) return nullptr;
    button->setName(name);
    button->setPressedActionEnabled(true);
    // onTap is captured by value, as the listener outlives this call; an empty one is ignored.
    button->addTouchEventListener([onTap](Ref* sender, ui::TouchEventType type) {
        if (type != ui::TouchEventType::ENDED || !onTap) return;
        if (auto* b = dynamic_cast<ui::Button*>(sender)) onTap(b);
    });
    return button;
}
