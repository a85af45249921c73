// The base layer: the log and its hook, the autorelease pool, reference holders and values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage.h"

using namespace stage;

namespace {

// Checks the ground that the engine's objects stand on: log lines, reference counts, the
// autorelease pool and conversions of Value. Captured takes over the log hook for as long as it
// lives and collects the lines, then puts the former hook back, so nested ones must end in reverse
// order. Tracked raises a counter when made and lowers it when destroyed, which lets the tests see
// when an object really goes.
struct Captured {
    std::vector<std::string> lines;
    LogHook previous;
    Captured() {
        previous = setLogHook([this](const std::string& l) { lines.push_back(l); });
    }
    ~Captured() { setLogHook(previous); }
};

TEST(Log, EveryCallIsOneFormattedLineWithoutItsNewline) {
    Captured log;
    stage::log("plain");
    stage::log("number %d and text %s\n", 42, "here");
    // Long enough to show that a line is not cut off at a small buffer size.
    const std::string longText(3000, 'x');
    stage::log("long %s end", longText.c_str());
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0], "plain");
    EXPECT_EQ(log.lines[1], "number 42 and text here");
    EXPECT_EQ(log.lines[2], "long " + longText + " end");
}

TEST(Log, SetLogHookReturnsThePreviousHook) {
    std::vector<std::string> outer;
    LogHook before = setLogHook([&](const std::string& l) { outer.push_back(l); });
    {
        // The scope ends the inner capture before the next line is logged, which brings the outer
        // hook back.
        Captured inner;
        stage::log("inner");
        EXPECT_EQ(inner.lines, std::vector<std::string>{"inner"});
    }
    stage::log("outer");
    // Exactly one line: the one logged inside went to the inner hook only.
    EXPECT_EQ(outer, std::vector<std::string>{"outer"});
    setLogHook(before);
}

class Tracked : public Ref {
public:
    // The counter has to outlive the object, as the destructor writes to it. With spawn set, the
    // destructor also leaves a new object in the pool and stores its address there.
    explicit Tracked(int* alive, Tracked** spawn = nullptr) : m_alive(alive), m_spawn(spawn) { ++*m_alive; }
    ~Tracked() override {
        --*m_alive;
        // Autoreleases something while the pool is draining.
        if (m_spawn) *m_spawn = static_cast<Tracked*>((new Tracked(m_alive))->autorelease());
    }

private:
    int* m_alive;
    Tracked** m_spawn;
};

TEST(AutoreleasePool, DropsItsReferenceWhenCleared) {
    AutoreleasePool* pool = AutoreleasePool::getInstance();
    // Empties the pool first, so the size checked below counts only the objects made here.
    pool->clear();
    int alive = 0;
    Tracked* kept = new Tracked(&alive);
    kept->autorelease();
    // The object now has two references, its first one, which the pool will drop, and this one.
    // Clearing therefore leaves it with 1, while the other object goes from 1 to 0 and is
    // destroyed.
    kept->retain();
    Tracked* dropped = new Tracked(&alive);
    dropped->autorelease();
    EXPECT_TRUE(pool->contains(kept));
    EXPECT_EQ(pool->size(), 2u);
    pool->clear();
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(alive, 0);
}

TEST(AutoreleasePool, ObjectsAutoreleasedWhileDrainingWaitForTheNextRound) {
    AutoreleasePool* pool = AutoreleasePool::getInstance();
    pool->clear();
    int alive = 0;
    Tracked* spawned = nullptr;
    (new Tracked(&alive, &spawned))->autorelease();
    // Destroys the first object, whose destructor puts a second into the pool being cleared. One
    // object alive afterwards shows that the newcomer was not dropped in the same round.
    pool->clear();
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(alive, 1);
    EXPECT_TRUE(pool->contains(spawned));
    pool->clear();
    EXPECT_EQ(alive, 0);
}

TEST(RefPtrHolder, RetainsWhatItHoldsAndReleasesOnReset) {
    int alive = 0;
    auto* object = new Tracked(&alive);
    {
        RefPtr<Tracked> a(object);
        // One reference from new and one from the holder.
        EXPECT_EQ(object->getReferenceCount(), 2u);
        RefPtr<Tracked> b = a;
        EXPECT_EQ(object->getReferenceCount(), 3u);
        b = object;  // the same object: no change
        EXPECT_EQ(object->getReferenceCount(), 3u);
        // Moving hands the reference over instead of adding one, so the count stays at 3.
        RefPtr<Tracked> c = std::move(b);
        EXPECT_EQ(object->getReferenceCount(), 3u);
    }
    // Both remaining holders have let go at the end of the scope; the emptied one must not release
    // a second time.
    EXPECT_EQ(object->getReferenceCount(), 1u);
    object->release();
    EXPECT_EQ(alive, 0);
}

TEST(ValueConversions, ConvertBetweenTheKinds) {
    // Pairs a value with what each conversion must give for it.
    struct Case {
        Value v;
        bool b;
        int i;
        float f;
        const char* s;
    };
    // Text is read by its content: "7" becomes a number, and "false" and "0" are false although
    // they are not empty.
    const Case cases[] = {
        {Value(), false, 0, 0, ""},
        {Value(true), true, 1, 1, "true"},
        {Value(12), true, 12, 12, "12"},
        {Value(2.5f), true, 2, 2.5f, "2.5"},
        {Value("7"), true, 7, 7, "7"},
        {Value("false"), false, 0, 0, "false"},
        {Value(std::string("0")), false, 0, 0, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.v.asBool(), c.b) << c.s;
        EXPECT_EQ(c.v.asInt(), c.i) << c.s;
        EXPECT_FLOAT_EQ(c.v.asFloat(), c.f) << c.s;
        EXPECT_EQ(c.v.asString(), c.s);
    }
    // A default value converts like false or 0, so only this call tells it apart from them.
    EXPECT_TRUE(Value().isNull());
}

}  // namespace
