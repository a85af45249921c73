// The game's grid adapter: a list of icon pictures, each shown as a plain picture button, plus
// the name of the item category the icons belong to.
#pragma once

#include <string>
#include <vector>

#include "Depends/extend/KDAdapter.h"
#include "stage/base/ref_ptr.h"

namespace stage {
class Sprite;
}

namespace kids {

class ItemIconAdapter : public KDAdapter {
public:
    // Used for the item size when the first icon is missing.
    static constexpr float kDefaultItemWidth = 120;
    static constexpr float kDefaultItemHeight = 95;

    // Null entries are kept: they become empty places in the grid.
    static ItemIconAdapter* create(const std::vector<stage::Sprite*>& icons, const std::string& typeName);
    void setData(const std::vector<stage::Sprite*>& icons, const std::string& typeName);
    const std::string& getTypeName() const { return m_strTypeName; }

    int getCount() override;
    bool isEmpty() override;
    float getItemWidth() override;
    float getItemHeight() override;
    stage::MenuItem* getView(int index, stage::MenuItem* reusable, stage::Node* parent) override;

protected:
    ItemIconAdapter() = default;

    std::string m_strTypeName;
    std::vector<stage::RefPtr<stage::Sprite>> m_vIcons;
};

}  // namespace kids
