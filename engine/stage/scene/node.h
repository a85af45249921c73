// The scene-graph node: transform, children ordered by local z-order (ties kept in the order
// they were added), visibility, tags and names, cascading opacity and colour, enter/exit
// notifications, and the entry points to actions and timers.
// Drawing: visit() walks the subtree in draw order and asks each node to draw(); a plain Node
// draws nothing itself. Layers and scenes ignore their anchor for positioning by default,
// every other node honours it. Rotation is clockwise, in degrees.
// It does NOT take touches itself: a touchable node holds an OwnTouchListener.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "stage/base/ref.h"
#include "stage/base/ref_ptr.h"
#include "stage/base/types.h"

namespace stage {

class Action;
class GLProgram;
class Renderer;
class Scene;
class Touch;

class Node : public Ref {
public:
    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- children ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();  // with clean-up
    virtual void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Children in draw order (z-order, then arrival).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const;
    Node* getParent() const { return m_parent; }
    virtual void reorderChild(Node* child, int localZOrder);
    // The scene this node is attached to, or null.
    Scene* getScene() const;

    // --- transform ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    // Anchor in points: anchor point times content size.
    Vec2 getAnchorPointInPoints() const;
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    virtual void setScale(float scale);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    virtual void setRotation(float degreesClockwise);
    float getRotation() const { return m_rotation; }

    // Local -> parent.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    // Local -> world through every ancestor (the scene's space).
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(Touch* touch) const;
    // The node's rectangle (0,0,content size) transformed into the parent's space, as an
    // axis-aligned bounding box.
    Rect getBoundingBox() const;

    // --- state ---
    virtual void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    // True when this node and every ancestor are visible: whether it can be seen at all.
    bool isVisibleInTree() const;
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZOrder; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    // An integer the owner may attach (the "user value").
    void setUserValue(int value) { m_userValue = value; }
    int getUserValue() const { return m_userValue; }
    // A counted object the owner may attach; retained by the node.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return m_userObject.get(); }
    bool isRunning() const { return m_running; }

    // --- opacity and colour; displayed values include the parent's when cascading is on ---
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_opacity; }
    uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_color; }
    const Color3B& getDisplayedColor() const { return m_displayedColor; }
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- life cycle ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops this node's actions and timers, and those of its children.
    virtual void cleanup();

    // --- drawing ---
    // Visits this subtree as if it had no parent (used to draw into a canvas).
    void visit(Renderer* renderer);
    virtual void visit(Renderer* renderer, const AffineTransform& parentToWorld);
    virtual void draw(Renderer* renderer, const AffineTransform& nodeToWorld);
    virtual void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const { return m_glProgram.get(); }

    // --- actions ---
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers (keyed per node) ---
    void scheduleUpdate();  // calls update(dt) every frame
    void unscheduleUpdate();
    virtual void update(float dt);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pauses / resumes this node's actions, timers and event listeners.
    void pause();
    void resume();

protected:
    Node();
    // Called when the subtree needs its draw order sorted again.
    void sortAllChildren() const;
    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool cleanup);

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    bool m_ignoreAnchor = false;
    bool m_visible = true;
    bool m_running = false;
    int m_localZOrder = 0;
    unsigned int m_orderOfArrival = 0;
    int m_tag = -1;
    int m_userValue = 0;
    std::string m_name;
    RefPtr<Ref> m_userObject;
    uint8_t m_opacity = 255, m_displayedOpacity = 255;
    Color3B m_color, m_displayedColor;
    bool m_cascadeOpacity = false, m_cascadeColor = false;
    Node* m_parent = nullptr;
    mutable std::vector<Node*> m_children;  // retained
    mutable bool m_childrenDirty = false;
    RefPtr<GLProgram> m_glProgram;

    friend class EventDispatcher;
};

// Tag value meaning "no tag".
constexpr int kInvalidTag = -1;

}  // namespace stage
