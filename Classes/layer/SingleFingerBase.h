// The close-up of one finger, where the make-over happens. The workspace owns the five nail
// nodes of the hand (the hand only shows rendered copies of them) and shows one at a time. The
// player picks a category from the layout's category list and works on that nail:
//   "nail_polish1"  gel polish, colour from the colour pan, painted with the finger;
//   "nail_polish2"  flash polish, the same way from the flash pictures;
//   "sticker"       the pan picks the colour page, the item panel the pattern, laid at once;
//   "deco"          the item panel picks a decoration dropped onto the nail.
// The hand button keeps the result on this finger, the apply button copies it onto the others;
// both report to the make screen through the two apply listeners.
//
// There is no mode variable: the category on screen is read from the swatches (one is visible
// in each polish category) and otherwise from the item panel's current category.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Depends/extend/KDGridView.h"
#include "stage/base/ref_ptr.h"
#include "stage/scene/layer.h"
#include "stage/scene/own_touch_listener.h"
#include "stage/ui/widget.h"

namespace stage {
class RenderTexture;
class Sprite;
class Texture2D;
}  // namespace stage

class MakeoverHistory;
class DecoSprite;
class NailNode;
class SelectLayer;

class SingleFingerBase : public stage::Layer {
public:
    using ApplyListener = std::function<void(stage::Texture2D* texture)>;
    using ApplyQuestion = std::function<void()>;

    static constexpr const char* kLayoutFile = "config/make.json";
    static constexpr int kPanTag = 4467;
    static constexpr int kPanMoveTag = 63;
    static constexpr float kPanSlideTime = 0.2f;
    static constexpr float kPanLockTime = 0.3f;
    static constexpr float kApplyAllStep = 0.05f;
    static constexpr float kCategoryScrollTime = 0.5f;
    static constexpr int kStickerPatterns = 15;
    static constexpr int kDecorations = 24;
    static constexpr int kPicturesPerShape = 4;
    static constexpr float kPanRadius = 156;
    static constexpr float kPanStep = 30;
    // The drawn rim of the dial behind the colour wheel, from its centre.
    static constexpr float kPanTouchRadius = 210;
    // A touch on the nail before any category is chosen: the category buttons bounce, and the
    // voice asks for a colour at most once in this many seconds.
    static constexpr const char* kChooseVoice = "update_v11/Choose your polish color.mp3";
    static constexpr float kChooseVoicePause = 4.0f;
    static constexpr int kBounceTag = 0xB0B;
    static constexpr int kDragGhostZOrder = 300;
    static constexpr uint8_t kDragGhostOpacity = 200;
    static constexpr int kVoicePauseTag = 0xB0C;

    // Null when "config/make.json" cannot be loaded.
    static SingleFingerBase* create();
    ~SingleFingerBase() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    virtual void onUIButtonClicked(stage::Ref* sender, stage::ui::TouchEventType type);

    // Shows that finger's nail in the close-up, in no category.
    void showFinger(int finger);
    // Wipes the current nail and returns to no category.
    void resetFinger();
    void changeNailShape(int shape);
    void changeNailLength(int length);
    // A new picture of that finger's finished nail (null for an unknown finger).
    stage::RenderTexture* copyNailTexture(int finger);
    void applySingle(int finger);
    void applyToAll();
    // Item panel listener.
    void onItemClick(const std::string& category, int position);
    // A decoration icon dragged out of the panel: a see-through copy follows the finger and
    // the gem is added where it is let go on the nail.
    void onItemDrag(const std::string& category, int position, kids::KDGridView::DragPhase phase,
                    const stage::Vec2& location);
    // Colour pan listener: the entry under the marker changed.
    void PanRotateChangeCallback(stage::Ref* sender, int index);
    // The wheel came to rest on entry `index`: in a polish category it becomes the brush's
    // colour and the bottle's.
    void usePanColour(int index);
    void bindNailButton(const std::string& name);
    stage::Node* getUIChildByName(const std::string& name) const;
    void moveInPan();
    void moveOutPan();
    void resetRotateScrollPan();

    // The make screen's undo history, told of every change to a nail (not owned; may be null).
    void setHistory(MakeoverHistory* history) { m_pHistory = history; }
    // Lands every apply-to-all copy still waiting for its turn, now (before an undo or a save).
    void finishPendingApply();
    bool hasPendingApply() const { return !m_vPendingApply.empty(); }

    void setSingleApplyListener(const ApplyListener& listener) { m_fSingleApplyListener = listener; }
    void setApplyAllListener(const ApplyListener& listener) { m_fApplyAllListener = listener; }
    // Asked instead of applying at once when the apply button would replace work on another
    // nail; the owner calls applyToAll when the child agrees. Unset: the button applies at once.
    void setApplyAllQuestion(const ApplyQuestion& question) { m_fApplyAllQuestion = question; }
    // Whether a nail other than the current one has polish, a sticker or a decoration.
    bool otherNailsHaveWork() const;

    NailNode* getNail(int finger) const;
    int getCurrentFinger() const { return m_iCurrentFinger; }
    int getShapeIndex() const { return m_iShapeIndex; }
    int getLengthIndex() const { return m_iLengthIndex; }
    SelectLayer* getItemPanel() const { return m_pItemPanel.get(); }
    stage::Sprite* getPanHolder() const { return m_pPanHolder; }
    stage::Sprite* getPolish1Swatch() const { return m_pPolish1Swatch; }
    stage::Sprite* getPolish2Swatch() const { return m_pPolish2Swatch; }
    stage::Node* getDesk() const { return m_pDesk; }
    stage::Sprite* getBackground() const { return m_pBackground; }
    stage::Sprite* getFinger() const { return m_pFinger; }
    // The holder's place when the pan is in.
    static stage::Vec2 panInPlace();

protected:
    SingleFingerBase() = default;
    NailNode* currentNail() const { return getNail(m_iCurrentFinger); }
    bool isPanelOnScreen() const;
    void removePanel();
    void addPanel();
    void hideSwatches();
    // Gems take touches only outside the painting categories; taking them away also takes the
    // editor's handle off.
    void setDecorationsTouchable(bool touchable);
    // Whether no category is chosen (nothing paints, no panel).
    bool isInNoCategory() const;
    // The answer to a touch on the nail in no category.
    void askForACategory();
    void lockPanAfterItemClick();
    // Decoration number `position` onto the current nail, selected; null without a nail.
    DecoSprite* placeDecoration(int position);
    // The nail picture number of the stored shape and length, given to every nail.
    void applyNailPictures();
    // Runs the change as one step of the current nail's history.
    void recordNail(unsigned parts, const std::function<void()>& change);

    std::map<int, NailNode*> m_mapNails;  // children of the workspace
    int m_iCurrentFinger = 1;
    stage::Node* m_pDesk = nullptr;
    stage::Sprite* m_pBackground = nullptr;  // child
    stage::Sprite* m_pFinger = nullptr;      // child
    stage::Sprite* m_pPolish1Frame = nullptr;
    stage::Sprite* m_pPolish1Swatch = nullptr;
    stage::Sprite* m_pPolish2Frame = nullptr;
    stage::Sprite* m_pPolish2Swatch = nullptr;
    stage::ui::Widget* m_pLayout = nullptr;
    int m_iShapeIndex = 0;
    int m_iLengthIndex = 0;
    stage::RefPtr<SelectLayer> m_pItemPanel;
    stage::Sprite* m_pPanHolder = nullptr;
    ApplyListener m_fSingleApplyListener;
    ApplyListener m_fApplyAllListener;
    MakeoverHistory* m_pHistory = nullptr;
    // (source, target) fingers of apply-to-all copies not yet started
    std::vector<std::pair<int, int>> m_vPendingApply;
    ApplyQuestion m_fApplyAllQuestion;
    stage::OwnTouchListener m_nailTouch;
    stage::RefPtr<stage::Sprite> m_pDragGhost;  // child while an icon is dragged out
};
