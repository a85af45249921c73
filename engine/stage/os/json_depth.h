// A cheap look at a JSON text before it is parsed: how deep its arrays and objects nest.
// The parsed document is freed (and some of it dumped) recursively, once per level, so a
// hostile file nested thousands deep must be turned away before it becomes a document.
#pragma once

#include <string>

namespace stage {

// True when arrays and objects, outside strings, nest deeper than `limit` anywhere in `text`.
// Stops reading at the first level past the limit.
bool jsonNestsDeeperThan(const std::string& text, int limit);

}  // namespace stage
