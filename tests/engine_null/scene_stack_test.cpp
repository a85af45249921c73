// The director's scene stack: which scene enters and exits when, that changes asked for during a
// frame take effect at the start of the next one, and that scenes leaving the stack are cleaned
// up and released.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage.h"
#include "support/headless.h"

using namespace stage;

namespace {

using Journal = std::vector<std::string>;

class JournalScene : public Scene {
public:
    static JournalScene* create(const std::string& name, Journal* journal, int* alive = nullptr) {
        auto* s = new JournalScene();
        s->init();
        s->setName(name);
        s->m_journal = journal;
        s->m_alive = alive;
        if (alive) ++*alive;
        s->autorelease();
        return s;
    }
    ~JournalScene() override {
        if (m_alive) --*m_alive;
    }
    void onEnter() override {
        m_journal->push_back("enter " + getName());
        Scene::onEnter();
    }
    void onExit() override {
        m_journal->push_back("exit " + getName());
        Scene::onExit();
    }
    void cleanup() override {
        m_journal->push_back("cleanup " + getName());
        Scene::cleanup();
    }

private:
    Journal* m_journal = nullptr;
    int* m_alive = nullptr;
};

class SceneStack : public test_support::HeadlessTest {
public:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Start from a journal scene as the root instead of the fixture's plain scene.
        director()->replaceScene(JournalScene::create("home", &journal, &alive));
        step();
        journal.clear();
    }
    std::string running() const {
        Scene* s = director()->getRunningScene();
        return s ? s->getName() : "";
    }
    Journal journal;
    int alive = 0;
};

TEST_F(SceneStack, PushCoversPopReveals) {
    director()->pushScene(JournalScene::create("make", &journal, &alive));
    EXPECT_EQ(running(), "home");  // not before the next frame
    EXPECT_EQ(director()->getSceneCount(), 2u);
    step();
    EXPECT_EQ(running(), "make");
    EXPECT_EQ(journal, (Journal{"exit home", "enter make"}));

    journal.clear();
    director()->popScene();
    step();
    EXPECT_EQ(running(), "home");
    EXPECT_EQ(journal, (Journal{"exit make", "cleanup make", "enter home"}));
    EXPECT_EQ(director()->getSceneCount(), 1u);
    step();  // the pool lets go of the popped scene
    EXPECT_EQ(alive, 1);
}

TEST_F(SceneStack, ReplaceExitsAndCleansUpTheOldTop) {
    director()->pushScene(JournalScene::create("make", &journal, &alive));
    step();
    journal.clear();
    director()->replaceScene(JournalScene::create("make2", &journal, &alive));
    step();
    EXPECT_EQ(running(), "make2");
    EXPECT_EQ(journal, (Journal{"exit make", "cleanup make", "enter make2"}));
    EXPECT_EQ(director()->getSceneCount(), 2u);
}

TEST_F(SceneStack, PopToRootCleansUpEveryCoveredScene) {
    director()->pushScene(JournalScene::create("make", &journal, &alive));
    step();
    director()->pushScene(JournalScene::create("show", &journal, &alive));
    step();
    journal.clear();
    director()->popToRootScene();
    step();
    EXPECT_EQ(running(), "home");
    EXPECT_EQ(journal, (Journal{"exit show", "cleanup show", "enter home", "cleanup make"}));
    step();
    EXPECT_EQ(alive, 1);
}

TEST_F(SceneStack, SeveralChangesInOneFrameShowOnlyTheLast) {
    // Pushed and popped before it ever showed: it never enters, and is cleaned up.
    director()->pushScene(JournalScene::create("flash", &journal, &alive));
    director()->popScene();
    step();
    EXPECT_EQ(running(), "home");
    EXPECT_EQ(journal, (Journal{"cleanup flash"}));

    journal.clear();
    director()->pushScene(JournalScene::create("a", &journal, &alive));
    director()->pushScene(JournalScene::create("b", &journal, &alive));
    step();
    EXPECT_EQ(running(), "b");
    EXPECT_EQ(journal, (Journal{"exit home", "enter b"}));
    director()->popScene();
    step();
    EXPECT_EQ(running(), "a");
}

TEST_F(SceneStack, AChangeAskedForDuringAFrameWaitsForTheNext) {
    Scene* home = director()->getRunningScene();
    std::vector<std::string> seenByLaterTimers;
    home->scheduleOnce([&](float) { director()->pushScene(JournalScene::create("make", &journal, &alive)); },
                       0, "push");
    home->scheduleOnce([&](float) { seenByLaterTimers.push_back(director()->getRunningScene()->getName()); },
                       0, "look");
    step();
    // Still the old scene for the rest of that frame, the new one from the start of the next.
    EXPECT_EQ(seenByLaterTimers, std::vector<std::string>{"home"});
    EXPECT_EQ(running(), "home");
    EXPECT_TRUE(journal.empty());
    step();
    EXPECT_EQ(running(), "make");
}

TEST_F(SceneStack, ACoveredScenesTimersPauseAndResume) {
    int fired = 0;
    director()->getRunningScene()->scheduleOnce([&](float) { ++fired; }, 0.1f, "later");
    director()->pushScene(JournalScene::create("make", &journal, &alive));
    advance(1);
    EXPECT_EQ(fired, 0);
    director()->popScene();
    advance(0.2f);
    EXPECT_EQ(fired, 1);
}

TEST_F(SceneStack, PoppingTheRootEndsTheLoop) {
    director()->popScene();
    EXPECT_TRUE(director()->hasEnded());
    EXPECT_EQ(running(), "home");
}

TEST_F(SceneStack, ResetExitsAndReleasesEverything) {
    director()->pushScene(JournalScene::create("make", &journal, &alive));
    step();
    journal.clear();
    director()->reset();
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getSceneCount(), 0u);
    EXPECT_EQ(journal, (Journal{"exit make", "cleanup make", "cleanup home"}));
    EXPECT_EQ(alive, 0);
}

// Work the frame on screen does not need waits until that frame is done, runs once, and work it
// asks for waits for the frame after; a reset drops what has not run yet.
TEST_F(SceneStack, WorkAfterTheNextFrameRunsOnceThatFrameIsDone) {
    const unsigned start = director()->getTotalFrames();
    std::vector<unsigned> ranAfter;
    auto note = [&] { ranAfter.push_back(director()->getTotalFrames() - start); };
    director()->runAfterNextFrame([&] {
        note();
        director()->runAfterNextFrame(note);
    });
    EXPECT_TRUE(ranAfter.empty());
    step(3);
    EXPECT_EQ(ranAfter, (std::vector<unsigned>{1, 2}));
    director()->runAfterNextFrame(note);
    director()->reset();
    step();
    EXPECT_EQ(ranAfter.size(), 2u);
}

TEST_F(SceneStack, ScenesAndLayersFillTheVisibleArea) {
    Scene* s = director()->getRunningScene();
    EXPECT_EQ(s->getContentSize(), director()->getVisibleSize());
    EXPECT_TRUE(s->isIgnoreAnchorPointForPosition());
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), director()->getVisibleSize());
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_FALSE(Node::create()->isIgnoreAnchorPointForPosition());
}

}  // namespace
