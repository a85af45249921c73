// A small tagged value (none, bool, int, float, string) for loosely typed data such as
// user values and layout properties.
#pragma once

#include <string>
#include <variant>

namespace stage {

class Value {
public:
    Value() = default;
    Value(bool v) : m_v(v) {}
    Value(int v) : m_v(v) {}
    Value(float v) : m_v(v) {}
    Value(double v) : m_v(static_cast<float>(v)) {}
    Value(const char* v) : m_v(std::string(v)) {}
    Value(std::string v) : m_v(std::move(v)) {}

    bool isNull() const { return m_v.index() == 0; }
    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    std::string asString() const;

private:
    std::variant<std::monostate, bool, int, float, std::string> m_v;
};

}  // namespace stage
