// The brush painter: stamps a brush sprite into a canvas one dab at a time. Through the brush's
// footprint a dab shows the pixels of the target picture that lie under it; the brush decides
// where and how strongly, the target which colours. The masking is done by the painter's own
// fragment shader, compiled once per painter so that uniform values never leak between
// painters.
// The painter draws nothing on screen and owns no canvas: a canvas node hands one in.
#pragma once

#include <string>
#include <vector>

#include "stage.h"

class Scribble {
public:
    enum BrushType : int {
        kBrushPremultiplied = 0,     // (one, one - source alpha)
        kBrushNonPremultiplied = 1,  // (source alpha, one - source alpha)
        kBrushEraser = 2,            // (zero, zero): whatever a dab reaches becomes transparent
    };

    // Takes a reference to the brush. No shader is loaded: the owner calls setBrushShader.
    explicit Scribble(stage::Sprite* brush);
    virtual ~Scribble();
    Scribble(const Scribble&) = delete;
    Scribble& operator=(const Scribble&) = delete;

    virtual void setBrushShader();
    virtual void setBrushType(BrushType type);
    virtual void setTarget(stage::Sprite* target);
    // The picture that dab positions are measured against.
    virtual stage::Sprite* getTarget() const;

    stage::Sprite* getBrush() const { return m_pBrush.get(); }
    BrushType getBrushType() const { return m_eBrushType; }

    // Compiles a fresh program (never a cached one) and registers it under the key.
    stage::GLProgram* loadShader(const std::string& fragmentSource, const std::string& key);

    // The brush shows the whole texture; then setBrushTexture.
    void setBrush(stage::Texture2D* texture);
    void setBrushTexture();
    void setBrushAlphaTestValue(float value);
    void setTargetTexture(stage::Sprite* target);
    void setTargetAlphaTestValue(float value);
    void setTargetSolid(bool solid, float rate);
    // p in the canvas picture's coordinates; places the target under a brush centred on p.
    // Dabs on the same target share what the shader is handed, so only a new target place
    // changes it.
    void setPaintPosition(const stage::Vec2& p);

    // Points from a towards b, `step` apart; starts with a, never holds b, empty when the two
    // are less than one unit apart.
    static std::vector<stage::Vec2> interpolate(const stage::Vec2& a, const stage::Vec2& b, float step);

    // Points are world coordinates. The dabs are queued; they are executed with the frame, by a
    // read-back of the canvas, or before this painter next changes a uniform.
    void paint(stage::RenderTexture* canvas, const stage::Vec2& point);
    void paint(stage::RenderTexture* canvas, const stage::Vec2& from, const stage::Vec2& to);
    void paint(stage::RenderTexture* canvas, const std::vector<stage::Vec2>& points);

    void antiAliasing(stage::RenderTexture* canvas);
    void disAntiAliasing(stage::RenderTexture* canvas);

    // The rectangle, in the canvas picture's coordinates, that the dabs painted since the last
    // call may have touched (undo keeps only that part). False when nothing was painted.
    bool takeDirtyRect(stage::Rect& out);
    bool hasDirtyRect() const { return m_bHasDirty; }

protected:
    // The program on the brush, or null before a shader was loaded.
    stage::GLProgram* program() const;
    // Executes the queued dabs; called before any uniform of the painter's program changes,
    // since queued dabs read uniforms only when they execute.
    void flushDabs();

private:
    void noteDab(const stage::Vec2& q);

    stage::RefPtr<stage::Sprite> m_pBrush;
    BrushType m_eBrushType = kBrushPremultiplied;
    stage::RefPtr<stage::Sprite> m_pTarget;
    stage::Rect m_dirty;
    bool m_bHasDirty = false;
    stage::Vec2 m_origin;
    bool m_dabsQueued = false;
};

// Gives the node and every descendant the program.
void setShaderPrograms(stage::Node* node, stage::GLProgram* program);
