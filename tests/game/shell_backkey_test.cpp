// The back-key dispatcher: newest receiver first, stop at the first that handles it, removal of
// one entry, and only releases of the back key count.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Depends/extend/KDKeyboardDispatcher.h"
#include "support/headless.h"

using kids::KDKeyboardDispatcher;

namespace {

struct Receiver : kids::KDKeyboardDispatcherDelegate {
    Receiver(std::string n, std::vector<std::string>& calls, bool handles)
        : name(std::move(n)), calls(calls), handles(handles) {}
    bool onKeyReleased() override {
        calls.push_back(name);
        if (onCall) onCall();
        return handles;
    }
    std::string name;
    std::vector<std::string>& calls;
    bool handles;
    std::function<void()> onCall;
};

class BackKeyTest : public test_support::HeadlessTest {
public:
    // The dispatcher lives for the process: take every entry this test added back out, so no
    // later test meets a receiver that is gone. Removing an absent entry does nothing.
    void TearDown() override {
        for (Receiver* r : m_added) dispatcher()->removeDelegate(r);
        HeadlessTest::TearDown();
    }
    KDKeyboardDispatcher* dispatcher() const { return KDKeyboardDispatcher::getInstance(); }
    void add(Receiver& r) {
        dispatcher()->addDelegate(&r);
        m_added.push_back(&r);
    }
    void remove(Receiver& r) { dispatcher()->removeDelegate(&r); }
    std::vector<std::string> calls;

private:
    std::vector<Receiver*> m_added;
};

}  // namespace

TEST_F(BackKeyTest, NewestFirstUntilOneHandlesIt) {
    struct Case {
        bool newerHandles;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {false, {"newer", "older"}},
        {true, {"newer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newerHandles ? "newer handles" : "newer passes");
        calls.clear();
        Receiver older("older", calls, true);
        Receiver newer("newer", calls, c.newerHandles);
        add(older);
        add(newer);
        pressBack();  // through the engine's keyboard events, as the device delivers it
        EXPECT_EQ(calls, c.expected);
        remove(newer);
        remove(older);
    }
}

TEST_F(BackKeyTest, RemovingOneOfTwoEntriesLeavesTheOther) {
    Receiver twice("twice", calls, false);
    add(twice);
    add(twice);
    remove(twice);
    pressBack();
    EXPECT_EQ(calls, (std::vector<std::string>{"twice"}));
    remove(twice);
    calls.clear();
    pressBack();
    EXPECT_TRUE(calls.empty());
    // Removing a receiver that is not there changes nothing.
    dispatcher()->removeDelegate(&twice);
}

TEST_F(BackKeyTest, OnlyAReleaseOfTheBackKeyCounts) {
    Receiver r("r", calls, true);
    add(r);
    stage::GLView* v = view();
    v->handleKey(static_cast<int>(stage::KeyCode::KEY_ENTER), true);
    v->handleKey(static_cast<int>(stage::KeyCode::KEY_ENTER), false);
    v->handleKey(static_cast<int>(stage::KeyCode::KEY_SPACE), false);
    v->handleKey(static_cast<int>(stage::KeyCode::KEY_MENU), false);
    v->handleKey(static_cast<int>(stage::KeyCode::KEY_BACK), true);  // pressed, not yet released
    EXPECT_TRUE(calls.empty());
    v->handleKey(static_cast<int>(stage::KeyCode::KEY_BACK), false);
    EXPECT_EQ(calls, (std::vector<std::string>{"r"}));
}

TEST_F(BackKeyTest, AReceiverRemovedDuringDispatchIsNotAsked) {
    Receiver older("older", calls, false);
    Receiver newer("newer", calls, false);
    add(older);
    add(newer);
    // The newer screen goes away and takes the older one with it (a pop to the root).
    newer.onCall = [&] { remove(older); };
    pressBack();
    EXPECT_EQ(calls, (std::vector<std::string>{"newer"}));
}
