/*
 * Shows a question with one or two buttons, holds back touches meant for the screen below, and
 * reports one answer at most. The panel comes from a layout file, a stretched picture or a plain
 * picture; the last two share buildCodeDrawnContent, which needs the type and panel size set
 * beforehand. Button presses and dismiss all meet in startClose, which lets only the first through
 * and shrinks the panel. finishClose then tells the delegate and takes the dialog out of its
 * parent.
 */
#include "Depends/extend/KDDialog.h"

#include "framework/DisplayMetrics.h"

using pavoFramework::CFSize;
using pavoFramework::CFVec2;
using pavoFramework::DESIGN_SIZE;
using pavoFramework::SCREEN_SIZE;

namespace kids {

// These names are shared by all dialogs and read while one is being built, so a change affects
// only dialogs made afterwards.
std::string KDDialog::m_strResBg = "dialog_bg.png";
std::string KDDialog::m_strResBtn = "dialog_btn.png";
std::string KDDialog::m_strStudioJsonPath = "config/popup.json";
int KDDialog::DefaultInitType = KDDialog::kInitTypePicture;

namespace {
constexpr const char* kFont = "fonts/Marker Felt.ttf";
constexpr float kMessageFontSize = 35;
constexpr float kButtonFontSize = 30;
constexpr float kGrowTime = 0.3f;
constexpr float kShrinkTime = 0.3f;
// Wait between the end of the shrinking and the report. Layout-file buttons pass 0 instead and
// report at once.
constexpr float kClosePause = 0.1f;
constexpr float kSingleButtonMoveTime = 0.01f;
const stage::Color4B kDim(0, 0, 0, 128);
// Lets startClose find the growth action on the panel and stop it.
constexpr int kGrowActionTag = 0xD1A1;

// Two-phase construction shared by the three factories.
template <typename Init>
KDDialog* build(KDDialog* dialog, Init init) {
    if (init(dialog)) {
        dialog->autorelease();
        return dialog;
    }
    // autorelease has not been called on this path, so the reference from new is still held here
    // and the dialog can be deleted directly.
    delete dialog;
    return nullptr;
}

void growIn(stage::Node* node) {
    // Starts from nothing, so the panel is not seen at full size before the action's first step.
    // The growth ends at scale 1 whatever scale the node had before.
    node->setScale(0);
    stage::Action* grow = stage::ScaleTo::create(kGrowTime, 1.0f);
    grow->setTag(kGrowActionTag);
    node->runAction(grow);
}
}  // namespace

// ---- factories ----------------------------------------------------------------------------

KDDialog* KDDialog::create(KDDialogType type) {
    return build(new KDDialog(), [type](KDDialog* d) { return d->initWithType(type); });
}

KDDialog* KDDialog::createWithScale9Path(const stage::Size& panelSize, KDDialogType type) {
    return build(new KDDialog(),
                 [&panelSize, type](KDDialog* d) { return d->initWithScale9(panelSize, type); });
}

KDDialog* KDDialog::createWithStudio(const std::string& layoutPath, KDDialogType type) {
    return build(new KDDialog(),
                 [&layoutPath, type](KDDialog* d) { return d->initWithStudio(layoutPath, type); });
}

KDDialog* KDDialog::show(stage::Node* parent, const std::string& message, const std::string& positive,
                         const std::string& negative, int zOrder) {
    if (!parent) {
        stage::log("KDDialog::show() no parent for \"%s\"", message.c_str());
        return nullptr;
    }
    // The negative text alone decides the number of buttons: "Yes" with "No" gives two, "OK" with
    // an empty string gives one.
    const KDDialogType type = negative.empty() ? KDDialogTypeOneButton : KDDialogTypeTwoButton;
    const stage::Size panel = CFSize(600, 330);
    KDDialog* dialog = nullptr;
    switch (DefaultInitType) {
    case kInitTypeStudio:
        dialog = createWithStudio(m_strStudioJsonPath, type);
        if (!dialog) {
            // The question must still be asked; the drawn panel needs no layout file.
            stage::log("KDDialog::show() falling back to the drawn panel");
            dialog = createWithScale9Path(panel, type);
        }
        break;
    case kInitTypeScale9:
        dialog = createWithScale9Path(panel, type);
        break;
    case kInitTypePicture:
        dialog = create(type);
        break;
    default:
        stage::log("KDDialog::show() unknown DefaultInitType %d, using the drawn panel", DefaultInitType);
        dialog = createWithScale9Path(panel, type);
        break;
    }
    if (!dialog) {
        stage::log("KDDialog::show() no dialog could be built for \"%s\"", message.c_str());
        return nullptr;
    }
    // The texts go in before the dialog joins the parent, so the built-in "YES" and "NO" captions
    // are not seen.
    dialog->setMessage(message, positive, negative);
    parent->addChild(dialog, zOrder);
    dialog->setPosition(0, 0);
    return dialog;
}

void KDDialog::swallowTouchesBelow() {
    // Touches never reach the screen below from the moment the dialog is made until it is
    // removed, also while it grows in and shrinks away (when its own buttons are too small to
    // be hit); its buttons are drawn above the dialog node, so they still take theirs first.
    auto* listener = stage::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claiming each touch is what makes the swallowing work, because a listener swallows only
    // touches it has claimed.
    listener->onTouchBegan = [](stage::Touch*, stage::Event*) { return true; };
    stage::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                 this);
}

// ---- layout build -------------------------------------------------------------------------

bool KDDialog::initWithStudio(const std::string& layoutPath, KDDialogType type) {
    if (!stage::Layer::init()) return false;
    m_eType = type;
    swallowTouchesBelow();
    // A layout that cannot be loaded fails the init, so createWithStudio returns null and show can
    // fall back to the drawn panel.
    stage::ui::Widget* root = stage::ui::LayoutReader::widgetFromJsonFile(layoutPath);
    if (!root) {
        stage::log("KDDialog::initWithStudio failed by file: %s", layoutPath.c_str());
        return false;
    }
    m_pStudioRoot = root;
    // The layout's own panel takes the touches around the question only as far as it reaches,
    // and not at all while it grows in or shrinks away; a still panel over the whole visible
    // screen keeps every tap from the screen behind for as long as the dialog is there.
    if (stage::ui::Layout* blocker = stage::ui::Layout::create()) {
        blocker->setName("popup_touch_blocker");
        blocker->setAnchorPoint(stage::Vec2::ZERO);
        blocker->setContentSize(stage::Director::getInstance()->getVisibleSize());
        blocker->setPosition(stage::Director::getInstance()->getVisibleOrigin());
        blocker->setTouchEnabled(true);
        // Added before the layout so that it lies beneath it and the layout's buttons are reached
        // first.
        addChild(blocker);
    }
    // Anchored at the middle, so the panel grows and shrinks around its centre instead of a
    // corner.
    root->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
    root->setIgnoreAnchorPointForPosition(false);
    root->setPosition(CFVec2(SCREEN_SIZE.width * 0.5f, SCREEN_SIZE.height * 0.5f, false, false));
    addChild(root);

    // One handler serves both buttons; the tags set below tell onStudioButton which one was
    // pressed.
    auto handler = [this](stage::Ref* sender, stage::ui::TouchEventType phase) {
        onStudioButton(sender, phase);
    };
    // The cast yields null when the name is missing or belongs to another kind of node. Each use
    // below is guarded, so a layout lacking one of these parts still opens.
    auto* yes = dynamic_cast<stage::ui::Widget*>(stage::ui::seekWidgetByName(root, "popup_btn_yes"));
    if (yes) {
        yes->setTag(kTagPositive);
        yes->addTouchEventListener(handler);
    }
    auto* no = dynamic_cast<stage::ui::Widget*>(stage::ui::seekWidgetByName(root, "popup_btn_no"));
    if (no) {
        no->setTag(kTagNegative);
        no->addTouchEventListener(handler);
    }
    m_pMessageText = dynamic_cast<stage::ui::Text*>(stage::ui::seekWidgetByName(root, "text1"));

    if (type == KDDialogTypeOneButton) {
        if (no) {
            no->setVisible(false);
            no->setEnabled(false);
        }
        if (yes && m_pMessageText) {
            // The single button stands centred under the text.
            yes->runAction(stage::MoveTo::create(
                kSingleButtonMoveTime, stage::Vec2(m_pMessageText->getPositionX(), yes->getPositionY())));
        }
    }
    growIn(root);
    return true;
}

void KDDialog::onStudioButton(stage::Ref* sender, stage::ui::TouchEventType phase) {
    // A widget reports several phases for each press; only a completed one counts as an answer.
    if (phase != stage::ui::TouchEventType::ENDED) return;
    auto* node = dynamic_cast<stage::Node*>(sender);
    if (!node) return;
    if (node->getTag() == kTagPositive) {
        startClose(m_pStudioRoot, 0, Answer::Positive);
    } else if (node->getTag() == kTagNegative) {
        startClose(m_pStudioRoot, 0, Answer::Negative);
    }
}

// ---- code-drawn builds --------------------------------------------------------------------

bool KDDialog::initWithScale9(const stage::Size& panelSize, KDDialogType type) {
    if (!stage::Layer::init()) return false;
    m_eType = type;
    m_fPanelWidth = panelSize.width;
    m_fPanelHeight = panelSize.height;

    swallowTouchesBelow();

    // Larger than the screen and shifted down and left: it covers -500 to 1500 on both axes, so
    // the dimming also reaches past the layer's lower left corner.
    stage::LayerColor* dim = stage::LayerColor::create(kDim, 2000, 2000);
    dim->setPosition(-500, -500);
    addChild(dim);

    m_pScale9Panel = stage::Scale9Sprite::create(m_strResBg, stage::Rect(50, 50, 50, 50));
    if (!m_pScale9Panel) {
        stage::log("KDDialog::initWithScale9 failed by picture: %s", m_strResBg.c_str());
        return false;
    }
    m_pScale9Panel->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
    m_pScale9Panel->setIgnoreAnchorPointForPosition(false);
    m_pScale9Panel->setContentSize(panelSize);
    m_pScale9Panel->setPosition(CFVec2(DESIGN_SIZE.width * 0.5f, DESIGN_SIZE.height * 0.5f, false, true));
    addChild(m_pScale9Panel);
    growIn(m_pScale9Panel);

    buildCodeDrawnContent(m_pScale9Panel);
    // buildCodeDrawnContent returns nothing itself. It leaves m_pMenu null when a button picture
    // is missing, and a dialog without buttons counts as a failed build.
    return m_pMenu != nullptr;
}

bool KDDialog::initWithType(KDDialogType type) {
    if (!stage::Layer::init()) return false;
    m_eType = type;
    swallowTouchesBelow();

    stage::LayerColor* dim = stage::LayerColor::create(kDim, 2000, 2000);
    dim->setPosition(0, 0);
    addChild(dim);

    m_pBackground = stage::Sprite::create(m_strResBg);
    if (!m_pBackground) {
        stage::log("KDDialog::initWithType failed by picture: %s", m_strResBg.c_str());
        return false;
    }
    // Nothing else sizes this build, so its contents are laid out on the picture itself.
    m_fPanelWidth = m_pBackground->getContentSize().width;
    m_fPanelHeight = m_pBackground->getContentSize().height;
    m_pBackground->setPosition(CFVec2(DESIGN_SIZE.width * 0.5f, DESIGN_SIZE.height * 0.5f, false, true));
    addChild(m_pBackground);
    growIn(m_pBackground);

    buildCodeDrawnContent(m_pBackground);
    return m_pMenu != nullptr;
}

// Builds one button from a single picture used twice, with the pressed copy tinted gray. Returns
// null when the picture cannot be loaded. A caption that cannot be made is tolerated, and the
// button then works without text.
stage::MenuItemSprite* KDDialog::makeButton(int tag, const std::string& title) {
    stage::Sprite* normal = stage::Sprite::create(m_strResBtn);
    stage::Sprite* pressed = stage::Sprite::create(m_strResBtn);
    if (!normal || !pressed) return nullptr;
    pressed->setColor(stage::Color3B::GRAY);
    stage::MenuItemSprite* item =
        stage::MenuItemSprite::create(normal, pressed, [this](stage::Ref* sender) { onMenuButton(sender); });
    item->setTag(tag);
    const stage::Size size = item->getContentSize();
    stage::Label* label = stage::Label::createWithTTF(
        title, kFont, kButtonFontSize, stage::Size(size.width * 0.8f, size.height * 0.8f),
        stage::TextHAlignment::CENTER, stage::TextVAlignment::CENTER);
    if (label) {
        label->setPosition(size.width * 0.5f, size.height * 0.5f);
        item->addChild(label, 10);
        // Kept so that setMessage and setFontTTF can reach the captions after the build.
        if (tag == kTagPositive) m_pPositiveLabel = label;
        if (tag == kTagNegative) m_pNegativeLabel = label;
    }
    return item;
}

// Lays everything out as fractions of the panel, in the host's own coordinates. On a 600 by 330
// panel the message box is 480 by 264 with its top edge at y = 264. The buttons sit at y = 66, at
// x = 150 and 450 for a pair or x = 300 for a single one. An early return leaves m_pMenu null,
// which the callers read as failure.
void KDDialog::buildCodeDrawnContent(stage::Node* host) {
    const float w = m_fPanelWidth;
    const float h = m_fPanelHeight;
    m_pMessageLabel =
        stage::Label::createWithTTF("", kFont, kMessageFontSize, stage::Size(w * 0.8f, h * 0.8f),
                                    stage::TextHAlignment::CENTER, stage::TextVAlignment::TOP);
    if (m_pMessageLabel) {
        m_pMessageLabel->setAnchorPoint(stage::Vec2(0.5f, 1.0f));
        m_pMessageLabel->setPosition(w * 0.5f, h * 0.8f);
        host->addChild(m_pMessageLabel);
    }

    std::vector<stage::MenuItem*> items;
    stage::MenuItemSprite* positive = makeButton(kTagPositive, "YES");
    if (!positive) {
        stage::log("KDDialog: button picture %s missing", m_strResBtn.c_str());
        return;
    }
    items.push_back(positive);
    if (m_eType == KDDialogTypeTwoButton) {
        stage::MenuItemSprite* negative = makeButton(kTagNegative, "NO");
        if (!negative) {
            stage::log("KDDialog: button picture %s missing", m_strResBtn.c_str());
            return;
        }
        positive->setPosition(w * 0.25f, h * 0.2f);
        negative->setPosition(w * 0.75f, h * 0.2f);
        items.push_back(negative);
    } else {
        positive->setPosition(w * 0.5f, h * 0.2f);
    }
    m_pMenu = stage::Menu::createWithArray(items);
    // With the menu at the host's origin, the item positions set above are panel positions.
    m_pMenu->setPosition(0, 0);
    // The message box reaches down over the button area, so the menu is given a higher z order to
    // stay on top.
    host->addChild(m_pMenu, 10);
}

void KDDialog::onMenuButton(stage::Ref* sender) {
    auto* node = dynamic_cast<stage::Node*>(sender);
    if (!node) return;
    // Each code-drawn build sets just one of these two panels, and the one that exists is shrunk.
    stage::Node* panel = m_pScale9Panel ? static_cast<stage::Node*>(m_pScale9Panel) : m_pBackground;
    if (node->getTag() == kTagPositive) {
        startClose(panel, kClosePause, Answer::Positive);
    } else if (node->getTag() == kTagNegative) {
        startClose(panel, kClosePause, Answer::Negative);
    }
}

// ---- texts --------------------------------------------------------------------------------

void KDDialog::setMessage(const std::string& message, const std::string& positive,
                          const std::string& negative) {
    // A one-button dialog has no negative label, so the text is dropped. In the layout-file build
    // none of the code-drawn labels exist: only the message is replaced and the buttons keep the
    // captions from the layout.
    if (m_pNegativeLabel) m_pNegativeLabel->setString(negative);
    if (m_pMessageText) m_pMessageText->setString(message);
    setMessage(message, positive);
}

void KDDialog::setMessage(const std::string& message, const std::string& positive) {
    if (m_pMessageLabel) m_pMessageLabel->setString(message);
    if (m_pPositiveLabel) m_pPositiveLabel->setString(positive);
}

// Returns the label the caller should store from now on. That is the old one, untouched, when it
// is null, has no parent, or the new font cannot be loaded, so the result can be assigned back in
// each case.
stage::Label* KDDialog::replaceLabel(stage::Label* old, const KDTTFConfig& config) {
    if (!old || !old->getParent()) return old;
    // A label cannot change its font file, so an equal label is made in the new font.
    const bool isMessage = old == m_pMessageLabel;
    // Repeats the boxes used at build time: 80% of the panel for the message, 80% of the button
    // for a caption. A change to those fractions in makeButton or buildCodeDrawnContent must be
    // made here too.
    const stage::Size box =
        isMessage ? stage::Size(m_fPanelWidth, m_fPanelHeight) : old->getParent()->getContentSize();
    stage::Label* label = stage::Label::createWithTTF(
        old->getString(), config.fontFilePath, config.fontSize,
        stage::Size(box.width * 0.8f, box.height * 0.8f), stage::TextHAlignment::CENTER,
        isMessage ? stage::TextVAlignment::TOP : stage::TextVAlignment::CENTER);
    if (!label) return old;
    label->setAnchorPoint(old->getAnchorPoint());
    label->setPosition(old->getPosition());
    old->getParent()->addChild(label, old->getLocalZOrder());
    // Comes last because the parent may hold the only reference to the old label; its text,
    // anchor, position and z order have been copied by now.
    old->removeFromParent();
    return label;
}

void KDDialog::setFontTTF(const KDTTFConfig& config) { setFontTTF(config, config, config); }

void KDDialog::setFontTTF(const KDTTFConfig& message, const KDTTFConfig& positive,
                          const KDTTFConfig& negative) {
    // The members must take the returned labels, since a replaced label has left the tree and the
    // old pointer may no longer be valid.
    m_pMessageLabel = replaceLabel(m_pMessageLabel, message);
    m_pPositiveLabel = replaceLabel(m_pPositiveLabel, positive);
    m_pNegativeLabel = replaceLabel(m_pNegativeLabel, negative);
}

// ---- closing ------------------------------------------------------------------------------

void KDDialog::dismiss() {
    stage::Node* node = m_pScale9Panel  ? static_cast<stage::Node*>(m_pScale9Panel)
                        : m_pBackground ? static_cast<stage::Node*>(m_pBackground)
                                        : static_cast<stage::Node*>(m_pStudioRoot);
    if (!node) return;
    startClose(node, kClosePause, Answer::None);
}

void KDDialog::startClose(stage::Node* node, float pause, Answer answer) {
    // One answer per dialog: once a close has started, further presses (a double tap, the
    // other button, the back key) change nothing.
    if (m_bClosing || !node) return;
    // Not set back anywhere in this code, so a dialog that has begun to close cannot be used
    // again.
    m_bClosing = true;
    node->stopActionByTag(kGrowActionTag);  // a tap during the growth must not be undone by it
    std::vector<stage::FiniteTimeAction*> steps;
    // The steps run one after another. With a pause of 0.1 the report comes 0.3 + 0.1 = 0.4
    // seconds after the press, and with a pause of 0 it comes after 0.3.
    steps.push_back(stage::ScaleTo::create(kShrinkTime, 0.0f));
    if (pause > 0) steps.push_back(stage::DelayTime::create(pause));
    steps.push_back(stage::CallFunc::create([this, answer] { finishClose(answer); }));
    node->runAction(stage::Sequence::create(steps));
}

void KDDialog::finishClose(Answer answer) {
    // The delegate may drop the last other reference to this dialog's screen; keep the dialog
    // alive until the frame ends, since this runs inside one of its own actions.
    keepAliveUntilFrameEnd();
    // The answer is reported first, then the dismissal, and the dialog is removed only after both,
    // so the delegate is called before this code detaches it. Without a delegate the dialog simply
    // goes away.
    if (m_pDelegate) {
        if (answer == Answer::Positive) m_pDelegate->onPositiveClicked(this);
        if (answer == Answer::Negative) m_pDelegate->onNegativeClicked(this);
        m_pDelegate->onDialogDismiss();
    }
    removeFromParentAndCleanup(true);
}

}  // namespace kids
