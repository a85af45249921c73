// The device back key for the whole process: one keyboard listener at fixed priority (so it
// hears keys whatever scene runs) hands each release of the back key to the registered
// receivers, newest first, until one says it has handled it. Receivers are not owned.
#pragma once

#include <vector>

#include "Depends/extend/KDKeyboardDispatcherDelegate.h"
#include "stage.h"

namespace kids {

class KDKeyboardDispatcher : public stage::Ref {
public:
    static KDKeyboardDispatcher* getInstance();
    ~KDKeyboardDispatcher() override;

    // Appends the receiver (a receiver added twice is asked twice).
    void addDelegate(KDKeyboardDispatcherDelegate* delegate);
    // Removes the first entry equal to the receiver; nothing when absent.
    void removeDelegate(KDKeyboardDispatcherDelegate* delegate);
    // Dispatches one back-key release.
    virtual void onKeyBackClicked();

    size_t getDelegateCount() const { return m_vDelegates.size(); }

private:
    KDKeyboardDispatcher();
    // Puts the listener back if the engine dropped it (its listeners were reset).
    void ensureListener();

    std::vector<KDKeyboardDispatcherDelegate*> m_vDelegates;
    stage::RefPtr<stage::EventListenerKeyboard> m_pKeyListener;
};

}  // namespace kids
