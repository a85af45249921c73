// The contact sheet: one big PNG with every picture family and mock screens that put the pictures
// where the game puts them (the hand with its nails, the close-up, the loading bear's frames, the
// layouts), for a person to look at.
#pragma once

#include <string>

#include "picture_job.h"

namespace contactsheet {

// `layoutDir` holds the layout files (config/*.json); empty skips the layout mocks.
bool write(const Jobs& jobs, const std::string& file, const std::string& layoutDir);

}  // namespace contactsheet
