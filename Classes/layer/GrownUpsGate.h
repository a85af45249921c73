// Whether a grown-up has passed the corner's hold-to-open gate and is still in the corner.
// Screens opened from inside the corner (the gallery) offer grown-up things, such as deleting
// a photo, only while it is open; leaving the corner closes it.
#pragma once

namespace GrownUpsGate {

bool isOpen();
void open();
void close();

}  // namespace GrownUpsGate
