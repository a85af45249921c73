// Buttons for the platform's own pages (the page of more games) are shown only where the
// platform has those pages: on a platform without one such a button would do nothing, a dead
// end for a child.
#pragma once

namespace stage {
class Node;
}

namespace pavoFramework {

// Hides the button, and keeps it from taking touches, when the platform has no page of more
// games. Null is ignored.
void hideMoreGamesButtonWithoutPage(stage::Node* button);

}  // namespace pavoFramework
