// One nail as the player works on it: from bottom to top the nail picture, the polish canvas
// painted with the finger, the sticker canvas that receives a whole pattern at once, the gloss
// picture, and the decorations. Both canvases are masked by the nail picture, so neither polish
// nor sticker ever leaves the nail. The nail can be wiped, copied onto another nail and
// rendered into a picture for the hand.
// The node's anchor is its centre and its position places that centre; its content size is
// the size of the picture it was built with and never changes.
#pragma once

#include <string>
#include <vector>

#include "Depends/Scribble/ScrribbleTouchShapeNode.h"
#include "stage.h"

class DecoSprite;

class NailNode : public stage::Layer {
public:
    static NailNode* create(const std::string& nailFile);
    ~NailNode() override;

    // The build step run by create; fails when the nail picture cannot be loaded.
    using stage::Layer::init;
    virtual bool init(const std::string& nailFile);

    ScrribbleTouchShapeNode* getPolishNode() const { return m_pPolishNode; }
    ScrribbleTouchShapeNode* geStrikerNode() const { return m_pStickerNode; }
    const std::string& getShapeFile() const { return m_strShapeFile; }
    const std::vector<stage::RefPtr<DecoSprite>>& getDecoSprites() const { return m_vDecoSprites; }

    // New nail picture and mask; paint already on the nail keeps the old outline until reset.
    void setShapFile(const std::string& file);
    void setHighLightFile(const std::string& file);
    // The polish colour picture; switches finger painting on for polish.
    void setPolishTarget(const std::string& file);
    // Lays a sticker pattern over the whole nail at once, replacing any earlier one.
    void setStickeTarget(const std::string& file);
    void disable();
    // Wipes polish, sticker and decorations; picture, gloss and chosen polish stay.
    void reset();

    // Adopts a new decoration: it lands at the middle of the visible nail (getNailBounds), each
    // further one a little aside so that none hides another exactly, and its drop target
    // becomes the visible nail.
    void addDecoSprite(DecoSprite* deco);
    // Safe from inside the decoration's own touch report, and harmless when repeated.
    void removeDecoSprite(DecoSprite* deco);
    // Takes a decoration off at once (it leaves the list, takes no more touches and is never
    // drawn into a copy) while it fades away on screen for kFadeTime.
    void fadeOutDecoSprite(DecoSprite* deco);
    static constexpr float kFadeTime = 0.25f;

    // The nail as a child sees it: the bounds of the current nail picture's opaque pixels, in
    // the nail's own coordinates (the whole picture when it cannot be read).
    const stage::Rect& getNailBounds() const { return m_nailBounds; }
    // getNailBounds in world coordinates, as the nail lies now: where a decoration must be
    // dropped to stay on the nail.
    stage::Rect getDropRect() const;

    // Whether anything a child made is on the nail: polish, a sticker or a decoration.
    bool hasWork() const;

    // Makes `other` a copy of this nail: decorations at once, paint 0.025 s later.
    void applyToOther(NailNode* other);
    // Lands the paint of every applyToOther still waiting for its delay, now.
    void finishPendingCopies();
    // The finished nail as a picture (autoreleased canvas), whatever its visibility.
    stage::RenderTexture* copyShowTexture();
    // The finished nail on the close-up background.
    stage::Texture2D* getShowTexture();

protected:
    NailNode() = default;

private:
    stage::Vec2 centre() const;
    // Draws this nail into a fresh canvas from its own position and visibility.
    void renderInto(stage::RenderTexture* canvas, stage::Sprite* background);
    void copyCanvases(NailNode* other);
    // Every decoration's only drop target becomes the visible nail as it is now.
    void refreshDropTargets();

    ScrribbleTouchShapeNode* m_pPolishNode = nullptr;   // child
    ScrribbleTouchShapeNode* m_pStickerNode = nullptr;  // child
    stage::Sprite* m_pShapeOverlay = nullptr;           // child, once setShapFile ran
    stage::Sprite* m_pNailSprite = nullptr;             // child
    stage::Sprite* m_pHighLight = nullptr;              // child
    std::string m_strShapeFile;
    std::vector<stage::RefPtr<DecoSprite>> m_vDecoSprites;
    std::vector<stage::RefPtr<NailNode>> m_vPendingCopies;  // applyToOther targets still waiting
    std::vector<stage::RefPtr<DecoSprite>> m_vLeaving;      // fading out, no longer on the nail
    stage::Rect m_nailBounds;
};
