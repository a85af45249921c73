/*
 * Switches a button off when the platform reports no such page; it never switches one back on, and
 * non-widgets are only hidden.
 */
#include "framework/PlatformPages.h"

#include "CFSystemFunction.h"
#include "stage.h"

namespace pavoFramework {

void hideMoreGamesButtonWithoutPage(stage::Node* button) {
    if (!button || CFSystemFunction().hasMoreGames()) return;
    button->setVisible(false);
    if (auto* widget = dynamic_cast<stage::ui::Widget*>(button)) {
        widget->setEnabled(false);
        widget->setTouchEnabled(false);
    }
}

}  // namespace pavoFramework
