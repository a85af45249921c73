// The receiver of a confirmation dialog's answer (see KDDialog). Not owned by the dialog.
#pragma once

namespace stage {
class Node;
}

namespace kids {

class KDDialogDelegate {
public:
    virtual ~KDDialogDelegate() = default;
    virtual void onNegativeClicked(stage::Node* dialog) = 0;
    virtual void onPositiveClicked(stage::Node* dialog) = 0;
    // The dialog has closed; comes after an answer, or alone after dismiss().
    virtual void onDialogDismiss() = 0;
};

}  // namespace kids
