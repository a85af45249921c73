// A counted box around a plain value, so that an int or a string can ride along as a node's
// user object (a grid item's index, a panel's colour page). Nodes retain user objects, so the
// value lives exactly as long as someone still looks at it.
#pragma once

#include <string>

#include "stage/base/ref.h"

namespace kids {

template <typename T>
class KDRefValue : public stage::Ref {
public:
    static KDRefValue* create(const T& value) {
        auto* box = new KDRefValue(value);
        box->autorelease();
        return box;
    }
    const T& getValue() const { return m_value; }

private:
    explicit KDRefValue(const T& value) : m_value(value) {}
    T m_value;
};

using KDInteger = KDRefValue<int>;
using KDString = KDRefValue<std::string>;

}  // namespace kids
