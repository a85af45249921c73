// The settings button of the make screen: a toggle that folds a column of the owner's item
// buttons out below itself, 90 apart, while a backdrop box grows down behind them, and folds
// them back in under the toggle. Every new movement stops the running ones first, so a tap on
// the toggle during a movement reverses it from where the items are. For a short while after
// folding the items take no taps, so a tap meant for the toggle cannot hit an item sliding
// under the finger.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "stage/scene/node.h"

namespace stage {
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace stage

class FoldMenu : public stage::Node {
public:
    using FoldListener = std::function<void(FoldMenu* menu)>;

    static constexpr float kItemSpacing = 90;
    static constexpr float kFoldedBoxScale = 0.01f;
    static constexpr float kUnlockExtra = 0.1f;
    static constexpr const char* kUnlockKey = "unlockMenu";

    // Null only when `items` is null.
    static FoldMenu* create(stage::Menu* items);
    ~FoldMenu() override;
    virtual void unFoldAction();
    virtual void foldAction();

    void setFoldItemCallback(const FoldListener& listener) { m_fFoldListener = listener; }
    bool isFoldOpen() const { return m_bOpen; }
    // The toggle's listener: folds when open, unfolds when folded.
    void foldItemCallback(stage::Ref* sender);

    stage::Sprite* getBox() const { return m_pBox; }
    stage::MenuItemSprite* getToggle() const { return m_pToggle; }
    stage::Menu* getItemsMenu() const { return m_pItemsMenu; }
    const std::vector<stage::Vec2>& getUnfoldedPlaces() const { return m_vUnfoldedPlaces; }
    float getBoxHeightScale() const { return m_fBoxHeightScale; }
    float getDuration() const { return m_fDuration; }

protected:
    FoldMenu() = default;
    bool initWithMenu(stage::Menu* items);
    void setTogglePicture(const std::string& file);
    void unlockMenu(float dt);

    stage::Sprite* m_pBox = nullptr;
    stage::MenuItemSprite* m_pToggle = nullptr;
    std::string m_strFoldedPicture;
    std::string m_strUnfoldedPicture;
    std::vector<stage::Node*> m_vItems;  // children of the items menu
    stage::Menu* m_pItemsMenu = nullptr;
    std::vector<stage::Vec2> m_vUnfoldedPlaces;
    float m_fBoxHeightScale = 1.0f;
    bool m_bOpen = false;
    float m_fDuration = 0.2f;
    FoldListener m_fFoldListener;
};
