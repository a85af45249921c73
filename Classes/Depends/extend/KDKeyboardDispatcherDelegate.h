// A receiver of the device back key (see KDKeyboardDispatcher).
#pragma once

namespace kids {

class KDKeyboardDispatcherDelegate {
public:
    virtual ~KDKeyboardDispatcherDelegate() = default;
    // true = handled: receivers registered before this one are not asked.
    virtual bool onKeyReleased() { return false; }
};

}  // namespace kids
