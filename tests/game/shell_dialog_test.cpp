// The confirmation dialog: the layout build with one and two buttons, one answer per dialog,
// dismiss, no delegate, and the drawn panel the game falls back to without its layout.
#include <gtest/gtest.h>

#include "Depends/extend/KDDialog.h"
#include "shell_support.h"
#include "support/headless.h"

using kids::KDDialog;
using shell_test::RecordingDelegate;
using Events = std::vector<std::string>;

namespace {

class DialogTest : public test_support::HeadlessTest {
public:
    void SetUp() override {
        HeadlessTest::SetUp();
        shell_test::useMetricsFor(frameSize());
        KDDialog::m_strStudioJsonPath = shell_test::writePopupLayout(scratchDir());
        KDDialog::DefaultInitType = KDDialog::kInitTypeStudio;
        parent = stage::Layer::create();
        scene()->addChild(parent);
    }
    KDDialog* showTwo() { return KDDialog::show(parent, "Question?", "YES", "NO", 9909); }
    stage::ui::Widget* widget(KDDialog* d, const char* name) {
        return dynamic_cast<stage::ui::Widget*>(stage::ui::seekWidgetByName(d->getStudioRoot(), name));
    }
    stage::Layer* parent = nullptr;
    RecordingDelegate delegate;

private:
    shell_test::DialogDefaults m_defaults;
};

}  // namespace

TEST_F(DialogTest, TwoButtonsFromTheLayout) {
    KDDialog* dialog = showTwo();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), parent);
    EXPECT_EQ(dialog->getLocalZOrder(), 9909);
    EXPECT_EQ(dialog->getPosition(), stage::Vec2(0, 0));
    EXPECT_EQ(dialog->getDialogType(), kids::KDDialogTypeTwoButton);
    EXPECT_EQ(dialog->getDelegate(), nullptr);  // the caller sets delegate and tag
    ASSERT_NE(dialog->getMessageText(), nullptr);
    EXPECT_EQ(dialog->getMessageText()->getString(), "Question?");
    stage::ui::Widget* yes = widget(dialog, "popup_btn_yes");
    stage::ui::Widget* no = widget(dialog, "popup_btn_no");
    ASSERT_TRUE(yes && no);
    EXPECT_EQ(yes->getTag(), 11);
    EXPECT_EQ(no->getTag(), 12);
    EXPECT_TRUE(no->isVisible() && no->isEnabled());

    // Grows in from nothing over 0.3 s, centred on the screen.
    EXPECT_FLOAT_EQ(dialog->getStudioRoot()->getScale(), 0.0f);
    advance(0.3f);
    EXPECT_FLOAT_EQ(dialog->getStudioRoot()->getScale(), 1.0f);
    EXPECT_EQ(dialog->getStudioRoot()->convertToWorldSpaceAR(stage::Vec2()), stage::Vec2(320, 480));
}

TEST_F(DialogTest, OneButtonWithoutANegativeText) {
    KDDialog* dialog = KDDialog::show(parent, "Saved!", "OK", "", 9909);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getDialogType(), kids::KDDialogTypeOneButton);
    stage::ui::Widget* no = widget(dialog, "popup_btn_no");
    EXPECT_FALSE(no->isVisible());
    EXPECT_FALSE(no->isEnabled());
    advance(0.3f);
    // The single button stands centred under the text, at its own height.
    stage::ui::Widget* yes = widget(dialog, "popup_btn_yes");
    EXPECT_FLOAT_EQ(yes->getPositionX(), shell_test::kTextX);
    EXPECT_FLOAT_EQ(yes->getPositionY(), shell_test::kButtonsY);

    dialog->setDelegate(&delegate);
    tap(shell_test::kTextX, shell_test::kButtonsY);
    tap(shell_test::kNoX, shell_test::kButtonsY);  // the hidden button does not answer
    advance(0.4f);
    EXPECT_EQ(delegate.events, (Events{"positive", "dismiss"}));
}

TEST_F(DialogTest, EachButtonAnswersOnceAfterTheDialogHasShrunk) {
    struct Case {
        const char* name;
        float firstX, secondX;
        Events expected;
    };
    const Case cases[] = {
        {"yes twice", shell_test::kYesX, shell_test::kYesX, {"positive", "dismiss"}},
        {"no twice", shell_test::kNoX, shell_test::kNoX, {"negative", "dismiss"}},
        {"yes then no", shell_test::kYesX, shell_test::kNoX, {"positive", "dismiss"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDelegate recorder;
        KDDialog* dialog = showTwo();
        dialog->setDelegate(&recorder);
        advance(0.3f);
        tap(c.firstX, shell_test::kButtonsY);
        step(6);  // a second tap 0.1 s later, while the dialog shrinks
        tap(c.secondX, shell_test::kButtonsY);
        step(6);
        EXPECT_TRUE(recorder.events.empty());  // the answer comes once the shrink is over
        advance(0.3f);
        EXPECT_EQ(recorder.events, c.expected);
        EXPECT_TRUE(shell_test::dialogsOf(parent).empty());
        advance(0.5f);
        EXPECT_EQ(recorder.events, c.expected);
    }
}

TEST_F(DialogTest, DismissReportsOnlyTheDismiss) {
    KDDialog* dialog = showTwo();
    dialog->setDelegate(&delegate);
    advance(0.3f);
    dialog->dismiss();
    tap(shell_test::kYesX, shell_test::kButtonsY);  // too late: the dialog is closing
    advance(0.2f);
    EXPECT_TRUE(delegate.events.empty());
    EXPECT_EQ(shell_test::dialogsOf(parent).size(), 1u);
    advance(0.2f);  // 0.3 s shrink and 0.1 s pause
    EXPECT_EQ(delegate.events, (Events{"dismiss"}));
    EXPECT_TRUE(shell_test::dialogsOf(parent).empty());
}

TEST_F(DialogTest, WithoutADelegateAButtonOnlyCloses) {
    showTwo();
    advance(0.3f);
    tap(shell_test::kYesX, shell_test::kButtonsY);
    advance(0.3f);
    EXPECT_TRUE(shell_test::dialogsOf(parent).empty());
}

TEST_F(DialogTest, AMissingLayoutIsLoggedAndTheDrawnPanelAsksInstead) {
    KDDialog::m_strStudioJsonPath = "config/no_such_popup.json";
    EXPECT_EQ(KDDialog::createWithStudio("config/no_such_popup.json", kids::KDDialogTypeTwoButton), nullptr);
    EXPECT_TRUE(logged("KDDialog::initWithStudio failed by file: config/no_such_popup.json"));

    // Without the drawn panel's pictures either, nothing is shown and nothing breaks.
    KDDialog::m_strResBg = "no_such_bg.png";
    EXPECT_EQ(showTwo(), nullptr);
    EXPECT_TRUE(shell_test::dialogsOf(parent).empty());

    // With them, the question is asked on the drawn panel, which keeps touches for itself.
    KDDialog::m_strResBg = shell_test::writePicture(scratchDir(), "bg.png", 150, 150, {250, 230, 240, 255});
    KDDialog::m_strResBtn = shell_test::writePicture(scratchDir(), "btn.png", 160, 70, {230, 90, 150, 255});
    int touchesBelow = 0;
    auto* below = stage::EventListenerTouchOneByOne::create();
    below->onTouchBegan = [&](stage::Touch*, stage::Event*) { return ++touchesBelow > 0; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, parent);

    KDDialog* dialog = showTwo();
    ASSERT_NE(dialog, nullptr);
    dialog->setDelegate(&delegate);
    advance(0.3f);
    // Panel 600 x 330 centred at (320, 480): the positive button sits at a quarter of its width
    // and a fifth of its height.
    const float panelLeft = 320 - 300, panelBottom = 480 - 165;
    tap(panelLeft + 600 * 0.25f, panelBottom + 330 * 0.2f);
    tap(panelLeft + 600 * 0.75f, panelBottom + 330 * 0.2f);
    tap(20, 900);  // outside the panel, still the dialog's
    advance(0.5f);
    EXPECT_EQ(delegate.events, (Events{"positive", "dismiss"}));
    EXPECT_EQ(touchesBelow, 0);
}
