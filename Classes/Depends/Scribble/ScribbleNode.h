// A scene node that owns one canvas, shows it, and owns the painter that paints into it.
// It loads brush pictures, keeps the target picture asked for last, forwards world points to the
// painter and wipes the canvas. The canvas picture is centred on the node's origin.
// Target positions are in the canvas picture's coordinates (origin at its bottom-left corner).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Depends/Scribble/Scribble.h"

class ScribbleNode : public stage::Node {
public:
    static ScribbleNode* create(const stage::Size& canvasSize);
    ~ScribbleNode() override;

    // Drawing a whole picture and painting world points.
    virtual void paint(const std::string& file);
    virtual void paint(const stage::Vec2& point);
    virtual void paint(const stage::Vec2& from, const stage::Vec2& to);
    virtual void paint(const std::vector<stage::Vec2>& points);
    // The build step run by create.
    using stage::Node::init;
    virtual bool init(const stage::Size& canvasSize);

    stage::RenderTexture* getCanvas() const { return m_pCanvas.get(); }
    const stage::Size& getCanvasSize() const { return m_canvasSize; }
    Scribble* getScribble() const { return m_pScribble.get(); }

    void antiAliasing();
    void disAntiAliasing();

    // Loads a brush picture; at a scale other than 1 a scaled copy is baked into a texture.
    // Costly: load brushes when a tool is chosen, never per touch.
    bool useBrush(const std::string& file, Scribble::BrushType type, float scale);
    bool useBrush(Scribble::BrushType type);

    // A target by file name is made on first use, at the position given (else the canvas
    // centre), and kept until another file is asked for.
    bool addTarget(const std::string& file, const stage::Vec2& position);
    bool addTarget(const std::string& file);
    bool useTarget(const std::string& file, const stage::Vec2& position);
    bool useTarget(const std::string& file);
    bool useTarget(stage::Sprite* target, const stage::Vec2& position);
    bool useTarget(stage::Sprite* target);

    // Transparent canvas, picture back to full opacity and white, so dabs show true colours.
    bool resetCanvas();
    bool setBrushSolid(bool solid, float rate);
    void setBrushAlphaTestValue(float value);

protected:
    ScribbleNode();
    // For derived nodes whose painter is a subclass; the node takes ownership.
    explicit ScribbleNode(std::unique_ptr<Scribble> painter);

    stage::Vec2 canvasCentre() const;

private:
    // The sprite for the file: the one kept when it was the last asked for, else a new one,
    // which is kept in its place; null when the picture is missing.
    stage::Sprite* cachedTarget(const std::string& file, const stage::Vec2& position);
    stage::Texture2D* loadBrushTexture(const std::string& file, float scale);

    std::string m_strCachedTarget;
    stage::RefPtr<stage::Sprite> m_pCachedTarget;
    stage::RefPtr<stage::RenderTexture> m_pCanvas;
    stage::Size m_canvasSize;
    std::unique_ptr<Scribble> m_pScribble;
};
