// The game's only modal popup: a question with a positive and, optionally, a negative button,
// shown over the current screen, animated in and out, reporting its answer to a
// KDDialogDelegate. It is built in one of three ways chosen by DefaultInitType: from a JSON
// layout (the way this game uses), as a nine-slice panel drawn in code, or as a plain picture
// drawn in code. The dialog owns only its own subtree and removes itself when it closes.
#pragma once

#include <string>

#include "Depends/extend/KDDialogDelegate.h"
#include "stage.h"

namespace kids {

enum KDDialogType {
    KDDialogTypeOneButton = 1,  // positive only
    KDDialogTypeTwoButton = 2,  // positive and negative
};

// A font for the code-drawn builds' labels.
struct KDTTFConfig {
    std::string fontFilePath;
    float fontSize = 30;
    KDTTFConfig() = default;
    KDTTFConfig(const std::string& path, float size) : fontFilePath(path), fontSize(size) {}
};

class KDDialog : public stage::Layer {
public:
    static constexpr int kInitTypePicture = 0xAA0;  // 2720, plain background picture
    static constexpr int kInitTypeScale9 = 0xAB0;   // 2736, nine-slice panel
    static constexpr int kInitTypeStudio = 0xAC0;   // 2752, JSON layout
    static constexpr int kTagPositive = 11;
    static constexpr int kTagNegative = 12;

    static std::string m_strResBg;
    static std::string m_strResBtn;
    static std::string m_strStudioJsonPath;
    static int DefaultInitType;

    // Builds a dialog by DefaultInitType (one button when negative is empty), sets the texts
    // and adds it to parent at (0, 0) with the z-order. Null only when no build can be made.
    static KDDialog* show(stage::Node* parent, const std::string& message, const std::string& positive,
                          const std::string& negative, int zOrder);

    static KDDialog* create(KDDialogType type);
    static KDDialog* createWithScale9Path(const stage::Size& panelSize, KDDialogType type);
    static KDDialog* createWithStudio(const std::string& layoutPath, KDDialogType type);

    void setDelegate(KDDialogDelegate* delegate) { m_pDelegate = delegate; }
    KDDialogDelegate* getDelegate() const { return m_pDelegate; }
    KDDialogType getDialogType() const { return m_eType; }

    void setMessage(const std::string& message, const std::string& positive, const std::string& negative);
    void setMessage(const std::string& message, const std::string& positive);
    void setFontTTF(const KDTTFConfig& config);
    void setFontTTF(const KDTTFConfig& message, const KDTTFConfig& positive, const KDTTFConfig& negative);

    // Closes without an answer: the delegate hears only onDialogDismiss().
    void dismiss();

    // The layout build's root and message widget (null in the code-drawn builds).
    stage::ui::Widget* getStudioRoot() const { return m_pStudioRoot; }
    stage::ui::Text* getMessageText() const { return m_pMessageText; }
    // Whether a close (answer or dismiss) has started; later presses are ignored.
    bool isClosing() const { return m_bClosing; }

protected:
    KDDialog() = default;
    bool initWithType(KDDialogType type);
    bool initWithScale9(const stage::Size& panelSize, KDDialogType type);
    bool initWithStudio(const std::string& layoutPath, KDDialogType type);

    // Every build: a listener on the dialog that takes every touch its buttons do not.
    void swallowTouchesBelow();
    // Code-drawn builds: message label, buttons and menu on `host`, laid out on the panel size.
    void buildCodeDrawnContent(stage::Node* host);
    stage::MenuItemSprite* makeButton(int tag, const std::string& title);
    void onMenuButton(stage::Ref* sender);
    void onStudioButton(stage::Ref* sender, stage::ui::TouchEventType type);

    // Shrinks `node`, waits `pause`, then runs the close that reports `answer`.
    enum class Answer { Positive, Negative, None };
    void startClose(stage::Node* node, float pause, Answer answer);
    void finishClose(Answer answer);
    stage::Label* replaceLabel(stage::Label* old, const KDTTFConfig& config);

    float m_fPanelWidth = 0;
    float m_fPanelHeight = 0;
    stage::Sprite* m_pBackground = nullptr;
    stage::Scale9Sprite* m_pScale9Panel = nullptr;
    stage::ui::Widget* m_pStudioRoot = nullptr;
    KDDialogType m_eType = KDDialogTypeTwoButton;
    KDDialogDelegate* m_pDelegate = nullptr;
    stage::Menu* m_pMenu = nullptr;
    stage::Label* m_pMessageLabel = nullptr;
    stage::Label* m_pPositiveLabel = nullptr;
    stage::Label* m_pNegativeLabel = nullptr;
    stage::ui::Text* m_pMessageText = nullptr;
    bool m_bClosing = false;
};

}  // namespace kids
