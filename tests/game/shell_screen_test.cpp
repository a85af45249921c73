// The screen base: back-key registration while running, the default return-to-menu dialog cycle,
// the debounce, and the layout screen's background, look-up and button binding.
#include <gtest/gtest.h>

#include "Depends/extend/KDGameControllerBase.h"
#include "Depends/extend/KDKeyboardDispatcher.h"
#include "framework/LayerBase.h"
#include "framework/StudioLayer.h"
#include "shell_support.h"
#include "support/headless.h"

using kids::KDDialog;

namespace {

// Fixture for screens that open the back-key dialog. The dialog's layout path and build type, and
// the home function, are statics shared by the whole process, so SetUp sets them before a test
// presses the back key.
class ScreenBaseTest : public test_support::HeadlessTest {
public:
    void SetUp() override {
        HeadlessTest::SetUp();
        shell_test::useMetricsFor(frameSize());
        KDDialog::m_strStudioJsonPath = shell_test::writePopupLayout(scratchDir());
        KDDialog::DefaultInitType = KDDialog::kInitTypeStudio;
        // With no home function installed, a yes in the dialog can only close it. A test that
        // wants the trip home installs its own.
        kids::KDGameControllerBase::m_fEnterHomeScene = nullptr;
    }
    void TearDown() override {
        // The installed function may capture a test's local variables by reference, so it must not
        // outlive that test.
        kids::KDGameControllerBase::m_fEnterHomeScene = nullptr;
        HeadlessTest::TearDown();
    }
    // Adding the screen to the scene is also what registers it for the back key, so pressBack()
    // reaches it from here on.
    LayerBase* addScreen() {
        LayerBase* screen = LayerBase::create();
        scene()->addChild(screen);
        return screen;
    }
    // The dispatcher is one instance for the process, so compare this count with an earlier one
    // and not with a fixed number.
    size_t receivers() const { return kids::KDKeyboardDispatcher::getInstance()->getDelegateCount(); }

private:
    shell_test::DialogDefaults m_defaults;
};

// A layout screen that records its button presses.
class RecordingStudio : public StudioLayer {
public:
    // Two-step creation: the layer goes to the autorelease pool only once the layout has loaded,
    // while a failed load deletes it and gives null. The caller must add the result to a parent,
    // or retain it, before the pool is drained.
    static RecordingStudio* create(const std::string& path) {
        auto* layer = new RecordingStudio();
        if (layer->initWithFile(path)) {
            layer->autorelease();
            return layer;
        }
        delete layer;
        return nullptr;
    }
    // Only a touch that ends on the button is recorded. The sender arrives as a plain Ref, which
    // has no name, hence the cast; it must be a Node.
    void onUIButtonClicked(stage::Ref* sender, stage::ui::TouchEventType type) override {
        if (type != stage::ui::TouchEventType::ENDED) return;
        pressed.push_back(static_cast<stage::Node*>(sender)->getName());
    }
    std::vector<std::string> pressed;
};

}  // namespace

TEST_F(ScreenBaseTest, RegisteredForTheBackKeyExactlyWhileRunning) {
    const size_t before = receivers();
    LayerBase* screen = addScreen();
    EXPECT_EQ(receivers(), before + 1);
    screen->removeFromParent();
    EXPECT_EQ(receivers(), before);
}

// Walks one screen through open, closing, ignored and reopened. The dialog pointer is static, so
// it is checked at each stage along with the tag, which goes from 10000 while open to -10 while
// closing.
TEST_F(ScreenBaseTest, BackKeyDialogCycle) {
    LayerBase* screen = addScreen();
    ASSERT_EQ(LayerBase::getBackKeyDialog(), nullptr);

    pressBack();  // opens
    KDDialog* dialog = LayerBase::getBackKeyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), screen);
    EXPECT_EQ(dialog->getTag(), 10000);
    EXPECT_EQ(dialog->getLocalZOrder(), 9909);
    // The screen is its own dialog's delegate, which is how the answer and the dismissal get back
    // to it.
    EXPECT_EQ(dialog->getDelegate(), static_cast<kids::KDDialogDelegate*>(screen));
    EXPECT_EQ(dialog->getMessageText()->getString(),
              " Are you sure you want to return to the main menu? Your current progress will be lost. ");
    EXPECT_TRUE(logged("********* LayerBase::onKeyReleased()::create *********"));
    // A single frame is far less than the 0.3 s the dialog takes to grow, so the next press meets
    // a dialog that is still opening.
    step();

    pressBack();  // starts closing
    EXPECT_EQ(LayerBase::getBackKeyDialog(), dialog);
    EXPECT_EQ(dialog->getTag(), -10);
    EXPECT_TRUE(logged("********* LayerBase::onKeyReleased()->dismiss *********"));

    // The first two presses logged the create and dismiss lines, which would fail the negative
    // checks below. The count of 1 then shows that the third press did reach the screen and was
    // ignored there.
    clearLog();
    pressBack();  // ignored while closing: no second dialog, no second dismiss
    EXPECT_EQ(shell_test::dialogsOf(screen).size(), 1u);
    EXPECT_EQ(countLogged("********* LayerBase::onKeyReleased() *********"), 1);
    EXPECT_FALSE(logged("dismiss *********"));
    EXPECT_FALSE(logged("::create"));

    advance(0.4f);  // the dismissal clears the shared pointer
    EXPECT_EQ(LayerBase::getBackKeyDialog(), nullptr);
    EXPECT_TRUE(shell_test::dialogsOf(screen).empty());

    pressBack();  // a fresh dialog
    EXPECT_NE(LayerBase::getBackKeyDialog(), nullptr);
    EXPECT_EQ(shell_test::dialogsOf(screen).size(), 1u);
}

TEST_F(ScreenBaseTest, YesReturnsHomeOnlyThroughTheInstalledFunction) {
    LayerBase* screen = addScreen();
    pressBack();
    // The dialog starts at scale 0, so the yes button can be tapped at its layout position only
    // after the growth is over.
    advance(0.3f);
    tap(shell_test::kYesX, shell_test::kButtonsY);  // no home function: only closes
    advance(0.4f);
    EXPECT_TRUE(logged("___________LayerBase::onPositiveClicked 10000"));
    EXPECT_EQ(LayerBase::getBackKeyDialog(), nullptr);
    EXPECT_TRUE(shell_test::dialogsOf(screen).empty());

    int homeCalls = 0;
    kids::KDGameControllerBase::m_fEnterHomeScene = [&] { ++homeCalls; };
    pressBack();
    advance(0.3f);
    tap(shell_test::kYesX, shell_test::kButtonsY);
    advance(0.4f);
    EXPECT_EQ(homeCalls, 1);

    // Any other dialog's yes does not go home.
    screen->onPositiveClicked(KDDialog::show(screen, "?", "YES", "NO", 1));
    // The handler was called directly with a dialog that the back key did not open, so the count
    // stays at 1.
    EXPECT_EQ(homeCalls, 1);
}

// Since the dialog pointer is shared by all screens, it must be null again once the first screen
// is gone, or the next screen would start with a dialog that is not its own.
TEST_F(ScreenBaseTest, AScreenLeavingWithItsDialogOpenDoesNotLeaveItBehind) {
    LayerBase* first = addScreen();
    pressBack();
    ASSERT_NE(LayerBase::getBackKeyDialog(), nullptr);
    first->removeFromParent();  // replaced while asking: the dialog goes with it, unanswered
    step(2);
    EXPECT_EQ(LayerBase::getBackKeyDialog(), nullptr);

    LayerBase* second = addScreen();
    pressBack();
    ASSERT_NE(LayerBase::getBackKeyDialog(), nullptr);
    // The parent shows that this is a new dialog and not the first screen's.
    EXPECT_EQ(LayerBase::getBackKeyDialog()->getParent(), second);
}

TEST_F(ScreenBaseTest, DebouncedButtonComesBackAfterHalfASecond) {
    LayerBase* screen = addScreen();
    stage::ui::Button* button = stage::ui::Button::create();
    screen->addChild(button);
    screen->setButtonFuncDisableAutoEnable(button);
    EXPECT_FALSE(button->isEnabled());
    // Still inside the half second. The next advance goes well past it, so the test brackets the
    // moment of return and does not pin it exactly.
    step(28);  // 0.45 s
    EXPECT_FALSE(button->isEnabled());
    advance(0.5f);
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(ScreenBaseTest, LayoutScreen) {
    const std::string layout = shell_test::writePopupLayout(scratchDir());
    EXPECT_EQ(StudioLayer::create(scratchDir() + "missing.json"), nullptr);
    EXPECT_TRUE(logged("StudioLayer::initWithFile failed by file : " + scratchDir() + "missing.json"));

    RecordingStudio* screen = RecordingStudio::create(layout);
    ASSERT_NE(screen, nullptr);
    scene()->addChild(screen);
    ASSERT_NE(screen->getStudioRoot(), nullptr);
    EXPECT_EQ(screen->getStudioRoot()->getLocalZOrder(), 200);
    // Looking up an unknown name gives null, so callers have to check the result.
    EXPECT_EQ(screen->getUIChildByName("no_such_widget"), nullptr);
    ASSERT_NE(screen->getUIChildByName("popup_btn_no"), nullptr);

    // Background: one sprite at z 0 in the screen centre; a second call changes its picture.
    const std::string small = shell_test::writePicture(scratchDir(), "bg_a.png", 40, 30, {255, 0, 0, 255});
    // The two pictures differ in size and colour, so the swap shows both in the content size and
    // in the pixel read back.
    const std::string large = shell_test::writePicture(scratchDir(), "bg_b.png", 80, 60, {0, 0, 255, 255});
    screen->setBackground(small);
    stage::Sprite* bg = screen->getBackground();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getLocalZOrder(), 0);
    EXPECT_EQ(bg->getPosition(), stage::Vec2(320, 480));
    screen->setBackground(large);
    EXPECT_EQ(screen->getBackground(), bg);
    EXPECT_EQ(bg->getContentSize(), stage::Size(80, 60));
    int sprites = 0;
    // Only direct children that are sprites count; a second call that added a sprite instead of
    // reusing the first would make this 2.
    for (stage::Node* child : screen->getChildren()) sprites += dynamic_cast<stage::Sprite*>(child) ? 1 : 0;
    EXPECT_EQ(sprites, 1);
    step();
    // The 80 x 60 picture centred at (320, 480) covers x 280 to 360 and y 450 to 510, so this
    // pixel lies inside it.
    test_support::expectColorNear(readPixel(320, 480), {0, 0, 255, 255});

    // Bound buttons report to the one handler, by name, when the touch ends on them.
    screen->bindButtonEvent("popup_btn_yes");
    // An unknown name is logged and skipped, and the binding made before it keeps working.
    screen->bindButtonEvent("no_such_button");
    EXPECT_TRUE(logged("no_such_button"));
    tap(shell_test::kYesX, shell_test::kButtonsY);
    tap(shell_test::kNoX, shell_test::kButtonsY);  // not bound
    touchDown(shell_test::kYesX, shell_test::kButtonsY);
    touchMove(shell_test::kYesX + 200, shell_test::kButtonsY + 200);
    touchUp(shell_test::kYesX + 200, shell_test::kButtonsY + 200);  // ended elsewhere
    EXPECT_EQ(screen->pressed, (std::vector<std::string>{"popup_btn_yes"}));

    // setBtnClickCall reaches the direct button children only.
    std::vector<std::string> viaParent;
    // The callback holds viaParent by reference, so no touch may reach these buttons after the
    // vector has gone out of scope.
    screen->setBtnClickCall(screen->getStudioRoot(), [&](stage::Ref* sender, stage::ui::TouchEventType t) {
        if (t == stage::ui::TouchEventType::ENDED)
            viaParent.push_back(static_cast<stage::Node*>(sender)->getName());
    });
    tap(shell_test::kNoX, shell_test::kButtonsY);
    tap(shell_test::kTextX, shell_test::kTextY);  // the text is no button
    EXPECT_EQ(viaParent, (std::vector<std::string>{"popup_btn_no"}));
}
