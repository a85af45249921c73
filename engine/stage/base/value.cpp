/*
 * Converts the tagged value to whichever type the caller asks for, whatever it holds. Each
 * conversion visits the variant with one lambda per alternative, so a new alternative needs a case
 * in all four. An empty value yields false, zero or an empty string.
 */
#include "stage/base/value.h"

#include <cstdlib>
#include <sstream>

namespace stage {

namespace {

template <class... F>
struct Visitor : F... {
    using F::operator()...;
};
// Deduces the lambda types from the braces, since they cannot be named.
template <class... F>
Visitor(F...) -> Visitor<F...>;

}  // namespace

// Only these exact strings are false; "0.0" and "False" count as true.
bool Value::asBool() const {
    return std::visit(Visitor{[](std::monostate) { return false; }, [](bool v) { return v; },
                              [](int v) { return v != 0; }, [](float v) { return v != 0.0f; },
                              [](const std::string& v) { return !(v.empty() || v == "0" || v == "false"); }},
                      m_v);
}

// Fractions are cut toward zero and text is read up to the first non-digit: "12px" gives 12, "abc"
// gives 0.
int Value::asInt() const {
    return std::visit(
        Visitor{[](std::monostate) { return 0; }, [](bool v) { return v ? 1 : 0; }, [](int v) { return v; },
                [](float v) { return static_cast<int>(v); },
                [](const std::string& v) { return static_cast<int>(std::strtol(v.c_str(), nullptr, 10)); }},
        m_v);
}

float Value::asFloat() const {
    return std::visit(Visitor{[](std::monostate) { return 0.0f; }, [](bool v) { return v ? 1.0f : 0.0f; },
                              [](int v) { return static_cast<float>(v); }, [](float v) { return v; },
                              [](const std::string& v) { return std::strtof(v.c_str(), nullptr); }},
                      m_v);
}

std::string Value::asString() const {
    return std::visit(Visitor{[](std::monostate) { return std::string(); },
                              [](bool v) { return std::string(v ? "true" : "false"); },
                              [](int v) { return std::to_string(v); },
                              [](float v) {
                                  // The stream drops trailing zeros: 1.5 becomes "1.5", where
                                  // std::to_string would give "1.500000".
                                  std::ostringstream out;
                                  out << v;
                                  return out.str();
                              },
                              [](const std::string& v) { return v; }},
                      m_v);
}

}  // namespace stage
