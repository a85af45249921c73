// A picture button made in code for the screens that are not laid out in the UI editor: named
// (so scripts and tests find it), acting once when a touch ends on it.
#pragma once

#include <functional>
#include <string>

#include "stage.h"

// Null (and one log line from the sprite loader) when the picture is missing.
stage::ui::Button* makePictureButton(const std::string& picture, const std::string& name,
                                     const std::function<void(stage::ui::Button*)>& onTap);
