// Finds an asset the way the game does: in res-normal/, then audio/, then fonts/, then the assets
// root itself (a name like "fonts/Marker Felt.ttf" is found from the root).
#pragma once

#include <string>

namespace assetcheck {

class Resolver {
public:
    explicit Resolver(std::string root) : m_root(std::move(root)) {}
    // The full path of the first folder holding `name`, or "" when none does.
    std::string find(const std::string& name) const;
    const std::string& root() const { return m_root; }

private:
    std::string m_root;
};

}  // namespace assetcheck
