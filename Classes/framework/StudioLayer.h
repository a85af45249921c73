// A screen loaded from a JSON layout made in the UI editor: the layout root at z 200, a
// full-screen background picture at z 0, widgets found by name and buttons bound by name to one
// handler, onUIButtonClicked, which each screen overrides.
#pragma once

#include <string>

#include "framework/LayerBase.h"

class StudioLayer : public LayerBase {
public:
    static StudioLayer* create(const std::string& layoutPath);
    virtual bool initWithFile(const std::string& layoutPath);

    // First call: a sprite at the screen centre, z 0. Later calls show the new picture in it.
    void setBackground(const std::string& picture);
    // The first widget of that name in the layout, or null.
    stage::ui::Widget* getUIChildByName(const std::string& name) const;
    // Sends the named widget's touch events to onUIButtonClicked; a missing name is logged.
    virtual void bindButtonEvent(const std::string& name);
    // The common handler of all buttons bound by name; act on the ENDED phase.
    virtual void onUIButtonClicked(stage::Ref* sender, stage::ui::TouchEventType type);

    // The callback on every direct child of parent that is a button / check box.
    void setBtnClickCall(stage::Node* parent, const stage::ui::Widget::TouchCallback& callback);
    void setBtnCheckBoxClickCall(stage::Node* parent, const stage::ui::CheckBox::EventCallback& callback);

    stage::ui::Widget* getStudioRoot() const { return m_pStudioRoot; }
    stage::Sprite* getBackground() const { return m_pBackground; }

    static constexpr int kBackgroundZOrder = 0;
    static constexpr int kLayoutZOrder = 200;

protected:
    StudioLayer() = default;
    stage::ui::Widget* m_pStudioRoot = nullptr;
    stage::Sprite* m_pBackground = nullptr;
};
