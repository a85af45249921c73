#include "Depends/Scribble/Scribble.h"

#include <algorithm>
#include <cmath>

#include "Depends/Scribble/ScribbleShaders.h"

using namespace stage;

namespace {

const char* const kAlphaRangeMessage = "Apha value must in [0.0,1.0]";

}  // namespace

void setShaderPrograms(Node* node, GLProgram* program) {
    if (!node) return;
    node->setGLProgram(program);
    for (Node* child : node->getChildren()) setShaderPrograms(child, program);
}

Scribble::Scribble(Sprite* brush) : m_pBrush(brush) {}

Scribble::~Scribble() = default;

GLProgram* Scribble::program() const { return m_pBrush ? m_pBrush->getGLProgram() : nullptr; }

GLProgram* Scribble::loadShader(const std::string& fragmentSource, const std::string& key) {
    GLProgram* program = GLProgram::createWithSources(ScribbleShaders::kPainterVertex, fragmentSource, key);
    checkGLError(__FILE__, "loadShader", __LINE__);
    // The cache entry is only there for whoever looks programs up by key; the painter keeps
    // the program it compiled, so two painters never share uniform values.
    if (program) GLProgramCache::getInstance()->addGLProgram(program, key);
    return program;
}

void Scribble::setBrushShader() {
    GLProgram* shader = loadShader(ScribbleShaders::kBrushFragment, "kScribbleShaderName");
    if (!shader || m_pBrush->getGLProgram() == shader) return;
    setShaderPrograms(m_pBrush.get(), shader);
    setBrushAlphaTestValue(0);
    setTargetAlphaTestValue(0);
    setTargetSolid(true, 1.0f);
    setBrushTexture();
}

void Scribble::setBrushType(BrushType type) {
    m_eBrushType = type;
    switch (type) {
    case kBrushPremultiplied:
        m_pBrush->setBlendFunc({blend::ONE, blend::ONE_MINUS_SRC_ALPHA});
        break;
    case kBrushNonPremultiplied:
        m_pBrush->setBlendFunc({blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA});
        break;
    case kBrushEraser:
        m_pBrush->setBlendFunc({blend::ZERO, blend::ZERO});
        break;
    default:
        // Unknown types are remembered but leave the blending as it is.
        break;
    }
}

void Scribble::setTarget(Sprite* target) {
    // The same picture again keeps the current target object, position included.
    if (m_pTarget && target && m_pTarget->getTexture() == target->getTexture()) return;
    m_pTarget = target;
    setTargetTexture(target);
}

Sprite* Scribble::getTarget() const { return m_pTarget.get(); }

void Scribble::setBrush(Texture2D* texture) {
    m_pBrush->setTexture(texture);
    if (texture) m_pBrush->setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
    setBrushTexture();
}

void Scribble::setBrushTexture() {
    GLProgram* shader = program();
    if (!shader) return;
    flushDabs();
    shader->setUniformVec2("v_texSize_brush",
                           Vec2(m_pBrush->getContentSize().width, m_pBrush->getContentSize().height));
    shader->setUniformTexture("s_texture_brush", m_pBrush->getTexture());
}

void Scribble::setBrushAlphaTestValue(float value) {
    if (value > 1.0f || value < 0.0f) log("%s", kAlphaRangeMessage);
    flushDabs();
    if (GLProgram* shader = program()) shader->setUniformFloat("f_alpha_value_brush", value);
}

void Scribble::setTargetTexture(Sprite* target) {
    GLProgram* shader = program();
    if (!target || !shader) return;
    flushDabs();
    const Size& size = target->getContentSize();
    shader->setUniformVec2("v_texSize_target", Vec2(size.width, size.height));
    shader->setUniformTexture("s_texture_target", target->getTexture());
}

void Scribble::setTargetAlphaTestValue(float value) {
    if (value > 1.0f || value < 0.0f) log("%s", kAlphaRangeMessage);
    flushDabs();
    if (GLProgram* shader = program()) shader->setUniformFloat("f_alpha_value_target", value);
}

void Scribble::setTargetSolid(bool solid, float rate) {
    if (solid)
        m_pBrush->setBlendFunc({blend::ZERO, blend::ZERO});
    else
        m_pBrush->setBlendFunc({blend::ZERO, blend::SRC_ALPHA});
    flushDabs();
    if (GLProgram* shader = program()) {
        shader->setUniformInt("v_solid_brush", solid ? 1 : 0);
        shader->setUniformFloat("v_solid_rate", rate);
    }
}

void Scribble::setPaintPosition(const Vec2&) {
    Sprite* frame = getTarget();
    GLProgram* shader = program();
    if (!frame || !shader) return;
    const double gx = frame->getPositionX(), gy = frame->getPositionY();
    const double gw = frame->getContentSize().width, gh = frame->getContentSize().height;
    // The brush picture's top-left corner measured from the frame picture's top-left corner, y
    // downwards, for a bw x bh brush centred on p, is origin + (p.x - bw/2, -p.y - bh/2): the
    // shader adds each pixel's own canvas place to the origin, so every dab on this frame
    // shares it, wherever it lies.
    const Vec2 origin(float(gw / 2 - gx), float(gh / 2 + gy));
    // While dabs are queued the program holds m_origin; they must run before it changes.
    if (m_dabsQueued && origin == m_origin) return;
    flushDabs();
    m_origin = origin;
    shader->setUniformVec2("v_targetOrigin", origin);
}

void Scribble::flushDabs() {
    if (!m_dabsQueued) return;
    m_dabsQueued = false;
    Director::getInstance()->getRenderer()->render();
}

std::vector<Vec2> Scribble::interpolate(const Vec2& a, const Vec2& b, float step) {
    std::vector<Vec2> points;
    const float d = a.distance(b);
    const int n = int(d);
    // A step below one would never move the index on; one unit is the finest spacing.
    const float advance = std::max(1.0f, step);
    int i = 0;
    while (i < n) {
        points.push_back(a + (b - a) * (float(i) / d));
        i = int(float(i) + advance);
    }
    return points;
}

void Scribble::paint(RenderTexture* canvas, const Vec2& point) { paint(canvas, std::vector<Vec2>{point}); }

void Scribble::paint(RenderTexture* canvas, const Vec2& from, const Vec2& to) {
    // A quarter of the brush width keeps a stroke closed. The spacing uses the unscaled content
    // size times the scale, so it matches what a baked, scaled brush covers.
    const double width = double(m_pBrush->getContentSize().width) * double(m_pBrush->getScaleX());
    const double step = std::max(1.0, std::floor(width / 4.0));
    paint(canvas, interpolate(from, to, float(step)));
}

void Scribble::paint(RenderTexture* canvas, const std::vector<Vec2>& points) {
    if (!canvas || points.empty()) return;
    Sprite* picture = canvas->getSprite();
    const Rect bounds(Vec2::ZERO, picture->getContentSize());
    Renderer* renderer = Director::getInstance()->getRenderer();
    for (const Vec2& point : points) {
        const Vec2 q = picture->convertToNodeSpace(point);
        if (!bounds.containsPoint(q)) continue;
        setPaintPosition(q);
        m_pBrush->setPosition(q);
        noteDab(q);
        canvas->begin();
        m_pBrush->visit(renderer);
        canvas->end();
        // Uniforms are read when a dab executes, and no dab depends on one of its own, so the
        // dabs stay queued (the renderer batches them into one draw) until the frame is drawn,
        // the canvas is read back, or this painter is about to change one of its uniforms.
        m_dabsQueued = true;
    }
}

void Scribble::noteDab(const Vec2& q) {
    // The brush is centred on q; one more pixel on each side for the linear filtering of the
    // brush picture.
    const Size brush = m_pBrush->getContentSize();
    const float halfW = brush.width * std::fabs(m_pBrush->getScaleX()) / 2 + 1;
    const float halfH = brush.height * std::fabs(m_pBrush->getScaleY()) / 2 + 1;
    const Rect dab(q.x - halfW, q.y - halfH, 2 * halfW, 2 * halfH);
    if (!m_bHasDirty) {
        m_dirty = dab;
        m_bHasDirty = true;
        return;
    }
    const float left = std::min(m_dirty.getMinX(), dab.getMinX());
    const float bottom = std::min(m_dirty.getMinY(), dab.getMinY());
    const float right = std::max(m_dirty.getMaxX(), dab.getMaxX());
    const float top = std::max(m_dirty.getMaxY(), dab.getMaxY());
    m_dirty = Rect(left, bottom, right - left, top - bottom);
}

bool Scribble::takeDirtyRect(Rect& out) {
    const bool had = m_bHasDirty;
    if (had) out = m_dirty;
    m_bHasDirty = false;
    return had;
}

void Scribble::antiAliasing(RenderTexture* canvas) {
    if (canvas && canvas->getTexture()) canvas->getTexture()->setAntiAliasTexParameters();
}

void Scribble::disAntiAliasing(RenderTexture* canvas) {
    if (canvas && canvas->getTexture()) canvas->getTexture()->setAliasTexParameters();
}
