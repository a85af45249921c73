// Optional listener of a KDGridView's scrolling. The grid does not own it.
#pragma once

#include "stage/base/types.h"

namespace kids {

class KDGridViewScrollCallback {
public:
    virtual ~KDGridViewScrollCallback() = default;
    // Every scroll the scroll view reports, with its content offset.
    virtual void gridViewDidScroll(const stage::Vec2& offset) = 0;
    // After a layout that built items, and after a snap has come to rest.
    virtual void gridViewDidStop(const stage::Vec2& offset) = 0;
};

}  // namespace kids
