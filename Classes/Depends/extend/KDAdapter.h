// The item source of a KDGridView: how many items there are, how large one is, and the menu
// item that shows item `index`. The grid holds one reference to its adapter.
#pragma once

#include "stage/base/ref.h"

namespace stage {
class MenuItem;
class Node;
}  // namespace stage

namespace kids {

class KDAdapter : public stage::Ref {
public:
    ~KDAdapter() override = default;
    virtual int getCount() = 0;
    virtual bool isEmpty() = 0;
    // Size of one item; the grid sizes its content from these.
    virtual float getItemWidth() = 0;
    virtual float getItemHeight() = 0;
    // A new menu item for item `index`, or null for an empty place. The grid passes null as
    // `reusable` and its item menu as `parent`; adapters may ignore both.
    virtual stage::MenuItem* getView(int index, stage::MenuItem* reusable, stage::Node* parent) = 0;

protected:
    KDAdapter() = default;
};

}  // namespace kids
