// Named notifications and custom events, including observers that come and go while a
// notification is being delivered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage.h"

using namespace stage;

namespace {

// Registers observers and listeners by name, posts to those names and compares what the lambdas
// wrote into local variables with the expected calls. The addresses of local ints serve as
// observer identities; their values are never read. Registrations live in shared objects reached
// through getInstance(), while the lambdas capture locals by reference. Each test therefore
// unregisters what it added before it returns.
TEST(Notifications, ReachObserversOfTheNameInRegistrationOrder) {
    NotificationCenter* center = NotificationCenter::getInstance();
    std::vector<std::string> heard;
    int a, b, c;
    center->addObserver(
        &a, [&](Ref*) { heard.push_back("a"); }, "n.order");
    center->addObserver(
        &b, [&](Ref*) { heard.push_back("b"); }, "n.order");
    center->addObserver(
        &c, [&](Ref*) { heard.push_back("c-other"); }, "n.other");
    // Same target and name as the first registration, so heard stays {"a", "b"} and the count is
    // 2, not 3.
    center->addObserver(
        &a, [&](Ref*) { heard.push_back("a-again"); }, "n.order");  // ignored
    center->postNotification("n.order");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(center->getObserverCount("n.order"), 2);
    // Returns 1 because the repeated registration of &a was not stored.
    EXPECT_EQ(center->removeAllObservers(&a), 1);
    center->removeObserver(&b, "n.order");
    center->removeObserver(&c, "n.other");
    EXPECT_EQ(center->getObserverCount("n.order"), 0);
}

TEST(Notifications, PassTheObject) {
    NotificationCenter* center = NotificationCenter::getInstance();
    RefPtr<Node> payload(Node::create());
    Ref* received = nullptr;
    int me;
    center->addObserver(
        &me, [&](Ref* o) { received = o; }, "n.object");
    center->postNotification("n.object", payload.get());
    EXPECT_EQ(received, payload.get());
    center->removeAllObservers(&me);
}

TEST(Notifications, ObserversMayComeAndGoWhileAPostIsDelivered) {
    NotificationCenter* center = NotificationCenter::getInstance();
    std::vector<std::string> heard;
    int first, second, third;
    center->addObserver(
        &first,
        [&](Ref*) {
            heard.push_back("first");
            center->removeObserver(&second, "n.churn");  // not called any more, even this time
            // Registered while this post is running, so "third" is first heard on the second post.
            center->addObserver(
                &third, [&](Ref*) { heard.push_back("third"); }, "n.churn");
            center->removeObserver(&first, "n.churn");  // removing itself while running
        },
        "n.churn");
    center->addObserver(
        &second, [&](Ref*) { heard.push_back("second"); }, "n.churn");
    center->postNotification("n.churn");
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
    heard.clear();
    center->postNotification("n.churn");
    EXPECT_EQ(heard, std::vector<std::string>{"third"});
    center->removeAllObservers(&third);
    EXPECT_EQ(center->getObserverCount("n.churn"), 0);
}

TEST(CustomEvents, ReachListenersOfTheNameWithTheUserData) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    int data = 7;
    std::vector<int> seen;
    // The user data travels as a bare pointer: the listener has to know it points to an int, and
    // data has to outlive the dispatch.
    EventListenerCustom* one = dispatcher->addCustomEventListener(
        "c.one", [&](EventCustom* e) { seen.push_back(*static_cast<int*>(e->getUserData())); });
    EventListenerCustom* other =
        dispatcher->addCustomEventListener("c.other", [&](EventCustom*) { seen.push_back(-1); });
    dispatcher->dispatchCustomEvent("c.one", &data);
    EXPECT_EQ(seen, std::vector<int>{7});
    dispatcher->removeCustomEventListeners("c.one");
    dispatcher->dispatchCustomEvent("c.one", &data);
    EXPECT_EQ(seen, std::vector<int>{7});
    EXPECT_FALSE(dispatcher->hasListener(one));
    // Registered under another name, so it is removed by its own pointer; its lambda refers to the
    // local seen.
    dispatcher->removeEventListener(other);
}

}  // namespace
