// A quad particle emitter loaded from an XML property list (the common "plist" emitter keys:
// duration, maxParticles, particleLifespan(+Variance), angle(+Variance), speed(+Variance),
// gravityx/y, sourcePositionx/y(+Variance), startParticleSize(+Variance), finishParticleSize,
// start/finishColor{Red,Green,Blue,Alpha}(+Variance), blendFuncSource/Destination, emitterType
// (0 gravity, 1 radius), maxRadius, minRadius, rotatePerSecond, textureFileName, ...).
// A malformed, missing or oversized (over kMaxFileBytes) file logs one line and create()
// returns null.
#pragma once

#include <string>
#include <vector>

#include "stage/scene/node.h"

namespace stage {

class Texture2D;

class ParticleSystem : public Node {
public:
    // An effect file is a few kilobytes; far more is not an effect file, and its whole
    // document would be held in memory.
    static constexpr size_t kMaxFileBytes = 1024 * 1024;
    static ParticleSystem* create(const std::string& plistFile);
    bool initWithFile(const std::string& plistFile);
    void setAutoRemoveOnFinish(bool on) { m_autoRemove = on; }
    bool isAutoRemoveOnFinish() const { return m_autoRemove; }
    void resetSystem();
    void stopSystem();
    bool isActive() const { return m_active; }
    size_t getParticleCount() const;
    void setSourcePosition(const Vec2& p) { m_sourcePosition = p; }
    const Vec2& getSourcePosition() const { return m_sourcePosition; }
    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    void onEnter() override;
    void onExit() override;

    struct Config;  // the parsed emitter values

protected:
    ParticleSystem();
    ~ParticleSystem() override;
    bool m_autoRemove = false;
    bool m_active = false;
    Vec2 m_sourcePosition;
    struct State;
    State* m_state = nullptr;
};

}  // namespace stage
