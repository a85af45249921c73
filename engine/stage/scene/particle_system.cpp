// A quad particle emitter configured from an XML property list.
//
// Reading: every value is checked as it is read. A value that is not a finite number is
// ignored (the default stays); a value outside its meaningful range is clamped. All such
// repairs of one file are reported in a single log line, so a bad effect file is visible
// without flooding the log. A file that is missing, is not XML or has no top-level dictionary
// gives no emitter at all.
//
// Simulation follows the usual emitter model: particles are emitted at maxParticles / life
// per second (or emissionRate when the file gives one), live for their lifespan and
// interpolate size, colour and spin linearly from start to finish. Gravity mode moves them by
// speed, gravity and radial / tangential acceleration; radius mode turns them around the
// source while their radius goes from maxRadius to minRadius. Particles live in the node's
// own coordinates, so they move with the emitter.
#include "stage/scene/particle_system.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <unordered_map>

#include "stage/base/log.h"
#include "stage/os/file_utils.h"
#include "stage/renderer/renderer.h"
#include "stage/renderer/texture2d.h"
#include "stage/renderer/texture_cache.h"
#include "stage/scene/director.h"
#include "stage/scene/quad_builder.h"

namespace stage {

namespace {

// Upper bound for maxParticles, and so also for the memory that initWithFile reserves up front.
constexpr int kMaxParticlesCap = 10000;
// A marker, not a length of time: update compares against it exactly, so initWithFile turns any
// other negative duration into this value.
constexpr float kInfiniteDuration = -1;
// Also a marker: it is exempt from the clamp to 0 and above, and update then leaves deltaSize at 0
// so the particle keeps its starting size.
constexpr float kSizeSameAsStart = -1;

// One live particle. Each delta is a change per second, worked out once at birth from the start
// value, the end value and the lifespan. The life field is the time left in seconds, not the age.
struct Particle {
    Vec2 pos;
    Vec2 dir;  // gravity mode: velocity
    float radialAccel = 0, tangentialAccel = 0;
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radius mode
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float life = 0;
};

// Takes only the listed factors, so an arbitrary number from an effect file does not reach the
// renderer as a blend mode.
bool validBlendFactor(long v) {
    switch (v) {
    case blend::ZERO:
    case blend::ONE:
    case blend::SRC_COLOR:
    case blend::ONE_MINUS_SRC_COLOR:
    case blend::SRC_ALPHA:
    case blend::ONE_MINUS_SRC_ALPHA:
    case blend::DST_ALPHA:
    case blend::ONE_MINUS_DST_ALPHA:
    case blend::DST_COLOR:
    case blend::ONE_MINUS_DST_COLOR:
    case 0x0308:  // SRC_ALPHA_SATURATE
        return true;
    default:
        return false;
    }
}

// Keeps the trailing slash so a file name can be appended directly: "effects/fire.plist" gives
// "effects/". A path without a slash gives an empty string, and the appended name is then used as
// it is.
std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// The settings of one effect. The initial values here are what remains when a key is absent or its
// number is rejected. A variance is the largest distance from the base value in either direction:
// a life of 2 with lifeVar 0.5 gives lifespans from 1.5 to 2.5.
struct ParticleSystem::Config {
    float duration = kInfiniteDuration;
    int maxParticles = 100;
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;
    float speed = 0, speedVar = 0;
    Vec2 gravity;
    Vec2 sourcePosition, posVar;
    float startSize = 8, startSizeVar = 0, endSize = kSizeSameAsStart, endSizeVar = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    int emitterType = 0;  // 0 gravity, 1 radius
    float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, minRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
    float emissionRate = -1;  // derived from maxParticles / life unless the file gives it
    std::string textureFile;
};

struct ParticleSystem::State {
    Config config;
    RefPtr<Texture2D> texture;
    std::vector<Particle> particles;
    float emitCounter = 0;
    float elapsed = 0;
    std::minstd_rand rng{20240611u};  // fixed seed: the same effect looks the same every run

    // A uniform number from -1 to 1, used to scale a variance. Each call advances rng, so adding
    // or removing a draw in update changes the look of every later particle.
    float random11() { return std::uniform_real_distribution<float>(-1.0f, 1.0f)(rng); }
};

namespace {

// Reads the top-level dictionary of a property list into key -> value element.
class PlistReader {
public:
    // Both arguments are kept by reference, so the map and the problem text have to outlive the
    // reader.
    PlistReader(const std::unordered_map<std::string, pugi::xml_node>& values, std::string& problems)
        : m_values(values), m_problems(problems) {}

    // A finite number under `key`; absent keys keep `out` unchanged.
    bool number(const char* key, float& out) {
        auto it = m_values.find(key);
        if (it == m_values.end()) return false;
        const std::string text = it->second.text().as_string();
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        // The whole text has to be one number: "12px" fails because parsing stops before the end.
        // The limit of 1e9 also keeps the value inside the range of int, which integer() relies on
        // when it rounds.
        if (text.empty() || end == text.c_str() || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 1e9) {
            note(key);
            return false;
        }
        out = float(v);
        return true;
    }
    // Goes through number(), so an absent or bad value leaves out untouched. Fractions are rounded
    // to the nearest integer: 0.6 becomes 1.
    void integer(const char* key, int& out) {
        float v = float(out);
        if (number(key, v)) out = int(std::lround(v));
    }
    void string(const char* key, std::string& out) {
        auto it = m_values.find(key);
        if (it != m_values.end()) out = it->second.text().as_string();
    }
    bool has(const char* key) const { return m_values.count(key) != 0; }

    // Clamps `v` into [lo, hi], noting the key when it had to.
    void clamp(const char* key, float& v, float lo, float hi) {
        // Callers clamp only after number() has returned true, so a key that was rejected there is
        // not noted a second time here.
        if (v < lo || v > hi) {
            note(key);
            v = std::min(std::max(v, lo), hi);
        }
    }
    void note(const char* key) {
        if (!m_problems.empty()) m_problems += ", ";
        m_problems += key;
    }

private:
    const std::unordered_map<std::string, pugi::xml_node>& m_values;
    std::string& m_problems;
};

void readColor(PlistReader& r, const char* prefix, Color4F& c) {
    const char* names[4] = {"Red", "Green", "Blue", "Alpha"};
    float* parts[4] = {&c.r, &c.g, &c.b, &c.a};
    for (int i = 0; i < 4; ++i) {
        // Builds keys such as "startColorRed". Each channel is read and clamped separately, so one
        // bad channel keeps its own default without touching the other three.
        const std::string key = std::string(prefix) + names[i];
        if (r.number(key.c_str(), *parts[i])) r.clamp(key.c_str(), *parts[i], 0, 1);
    }
}

}  // namespace

// State exists from construction on, because initWithFile and the simulation methods write to it
// without checking the pointer.
ParticleSystem::ParticleSystem() : m_state(new State()) {}

// The node owns m_state. The delete has to stay where State is a complete type, which it is in
// this file.
ParticleSystem::~ParticleSystem() { delete m_state; }

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ParticleSystem* system = new ParticleSystem();
    return finishCreate(system, system->initWithFile(plistFile));
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    if (!Node::init()) return false;
    const std::string path = FileUtils::getInstance()->fullPathForFilename(plistFile);
    std::vector<uint8_t> bytes;
    if (path.empty()) {
        log("ParticleSystem: particle file '%s' not found", plistFile.c_str());
        return false;
    }
    // The size is checked before reading so that an oversized file is refused without being
    // loaded. The error_code form does not throw when the size cannot be read; that case is
    // reported below as an unreadable file.
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(path, sizeError);
    if (!sizeError && size > kMaxFileBytes) {
        log("ParticleSystem: particle file '%s' is larger than %zu bytes", plistFile.c_str(), kMaxFileBytes);
        return false;
    }
    if (sizeError || !FileUtils::getInstance()->getData(path, bytes, kMaxFileBytes)) {
        log("ParticleSystem: cannot read particle file '%s'", plistFile.c_str());
        return false;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
    if (!parsed) {
        log("ParticleSystem: '%s' is not a property list (%s at byte %td)", plistFile.c_str(),
            parsed.description(), parsed.offset);
        return false;
    }
    const pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        log("ParticleSystem: '%s' has no top-level dictionary", plistFile.c_str());
        return false;
    }
    std::unordered_map<std::string, pugi::xml_node> values;
    // A property list dictionary is a flat run of key and value elements, so the value is the
    // sibling right after its key. When a key occurs twice, the later value wins. The stored nodes
    // are only handles into doc, which therefore has to live until the last read.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        const pugi::xml_node value = key.next_sibling();
        if (value) values[key.text().as_string()] = value;
    }

    std::string problems;
    PlistReader r(values, problems);
    Config c;
    r.number("duration", c.duration);
    if (c.duration < 0 && c.duration != kInfiniteDuration) {
        r.note("duration");
        c.duration = kInfiniteDuration;
    }
    // Read as a float so that the range is enforced before the conversion to int. A fraction is
    // then cut off, so 50.7 gives 50, while 0 or a negative number is raised to 1.
    float maxParticles = float(c.maxParticles);
    if (r.number("maxParticles", maxParticles))
        r.clamp("maxParticles", maxParticles, 1, float(kMaxParticlesCap));
    c.maxParticles = int(maxParticles);
    if (r.number("particleLifespan", c.life)) r.clamp("particleLifespan", c.life, 0, 1e4f);
    if (r.number("particleLifespanVariance", c.lifeVar))
        r.clamp("particleLifespanVariance", c.lifeVar, 0, 1e4f);
    r.number("angle", c.angle);
    r.number("angleVariance", c.angleVar);
    r.number("speed", c.speed);
    r.number("speedVariance", c.speedVar);
    r.number("gravityx", c.gravity.x);
    r.number("gravityy", c.gravity.y);
    r.number("sourcePositionx", c.sourcePosition.x);
    r.number("sourcePositiony", c.sourcePosition.y);
    r.number("sourcePositionVariancex", c.posVar.x);
    r.number("sourcePositionVariancey", c.posVar.y);
    if (r.number("startParticleSize", c.startSize)) r.clamp("startParticleSize", c.startSize, 0, 1e4f);
    if (r.number("startParticleSizeVariance", c.startSizeVar))
        r.clamp("startParticleSizeVariance", c.startSizeVar, 0, 1e4f);
    // The marker value -1 has to skip the clamp; otherwise it would become 0 and the particles
    // would shrink to nothing.
    if (r.number("finishParticleSize", c.endSize) && c.endSize != kSizeSameAsStart)
        r.clamp("finishParticleSize", c.endSize, 0, 1e4f);
    if (r.number("finishParticleSizeVariance", c.endSizeVar))
        r.clamp("finishParticleSizeVariance", c.endSizeVar, 0, 1e4f);
    readColor(r, "startColor", c.startColor);
    readColor(r, "startColorVariance", c.startColorVar);
    readColor(r, "finishColor", c.endColor);
    readColor(r, "finishColorVariance", c.endColorVar);
    r.number("rotationStart", c.startSpin);
    r.number("rotationStartVariance", c.startSpinVar);
    r.number("rotationEnd", c.endSpin);
    r.number("rotationEndVariance", c.endSpinVar);
    r.number("radialAcceleration", c.radialAccel);
    r.number("radialAccelVariance", c.radialAccelVar);
    r.number("tangentialAcceleration", c.tangentialAccel);
    r.number("tangentialAccelVariance", c.tangentialAccelVar);
    r.integer("emitterType", c.emitterType);
    // update treats every type other than 0 as radius mode, so an unknown number is set to gravity
    // mode here.
    if (c.emitterType != 0 && c.emitterType != 1) {
        r.note("emitterType");
        c.emitterType = 0;
    }
    if (r.number("maxRadius", c.maxRadius)) r.clamp("maxRadius", c.maxRadius, 0, 1e6f);
    r.number("maxRadiusVariance", c.maxRadiusVar);
    if (r.number("minRadius", c.minRadius)) r.clamp("minRadius", c.minRadius, 0, 1e6f);
    r.number("minRadiusVariance", c.minRadiusVar);
    r.number("rotatePerSecond", c.rotatePerSecond);
    r.number("rotatePerSecondVariance", c.rotatePerSecondVar);
    // Starts from the default factors, so a file that names only one of the two is checked
    // together with the default for the other. If either is invalid, the whole default pair stays.
    int src = int(c.blend.src), dst = int(c.blend.dst);
    r.integer("blendFuncSource", src);
    r.integer("blendFuncDestination", dst);
    if (!validBlendFactor(src) || !validBlendFactor(dst)) {
        r.note("blendFunc");
    } else {
        // Textures and vertex colours are premultiplied, so "source alpha" is already in the
        // colour: (SRC_ALPHA, X) becomes (ONE, X) with the same result and no dark fringes.
        c.blend = BlendFunc{src == int(blend::SRC_ALPHA) ? blend::ONE : unsigned(src), unsigned(dst)};
    }
    // A negative rate in the file is clamped to 0, which emits nothing. Only an absent or
    // unreadable rate leaves the -1 that asks for a derived one.
    if (r.has("emissionRate") && r.number("emissionRate", c.emissionRate))
        r.clamp("emissionRate", c.emissionRate, 0, 1e5f);
    r.string("textureFileName", c.textureFile);
    if (!problems.empty())
        log("ParticleSystem: '%s' has bad values (%s); safe values used instead", plistFile.c_str(),
            problems.c_str());

    // The derived rate is not known yet at this point, so it is written into the stored copy
    // separately below.
    m_state->config = c;
    m_state->particles.reserve(size_t(c.maxParticles));
    // The floor of 1/60 second avoids dividing by a lifespan of 0. With the defaults this gives
    // 100 / 1 = 100 particles per second; with 100 particles and a lifespan of 0 it gives 6000.
    if (c.emissionRate < 0) c.emissionRate = float(c.maxParticles) / std::max(c.life, 1.0f / 60);
    m_state->config.emissionRate = c.emissionRate;

    if (!c.textureFile.empty()) {
        TextureCache* cache = Director::getInstance()->getTextureCache();
        // Effect files name their picture relative to themselves; fall back to the search path.
        const std::string besideFile = directoryOf(path) + c.textureFile;
        Texture2D* texture = nullptr;
        // An absolute picture path is not joined to the directory of the effect file. Indexing the
        // first character is valid because the name is known not to be empty here.
        if (c.textureFile[0] != '/' && FileUtils::getInstance()->isFileExist(besideFile))
            texture = cache->addImage(besideFile);
        else
            texture = cache->addImage(c.textureFile);  // logs a missing picture once
        m_state->texture = texture;                    // null draws plain squares
    }
    // The effect file places the emitter.
    setPosition(c.sourcePosition);
    // The node itself now stands at the source position and particles live in node coordinates, so
    // keeping the offset here as well would count it twice.
    m_sourcePosition = Vec2::ZERO;
    resetSystem();
    return true;
}

// Starts the effect over and drops the live particles at once. The random generator is not seeded
// again, so a restarted effect continues the sequence instead of repeating its first run.
void ParticleSystem::resetSystem() {
    m_active = true;
    m_state->elapsed = 0;
    m_state->emitCounter = 0;
    m_state->particles.clear();
}

// Ends emission only. Particles already alive go on moving in update until their life runs out.
void ParticleSystem::stopSystem() {
    m_active = false;
    m_state->emitCounter = 0;
}

size_t ParticleSystem::getParticleCount() const { return m_state->particles.size(); }

// The update timer is set on entering and removed on leaving, so the effect advances only while
// the node is on stage. Leaving does not clear the particles; they carry on from the same state on
// the next enter.
void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Advances the effect by dt seconds in three steps: emit new particles, move and age all of them,
// then remove the node if it is finished. New particles go through the second step in the same
// call, so they are already dt old when first drawn.
void ParticleSystem::update(float dt) {
    State& s = *m_state;
    const Config& c = s.config;
    if (dt < 0) dt = 0;

    if (m_active && c.emissionRate > 0) {
        const float interval = 1.0f / c.emissionRate;
        // Time is not saved up while the emitter is full, otherwise the first free places would be
        // filled by a sudden burst.
        if (int(s.particles.size()) < c.maxParticles) s.emitCounter += dt;
        // The remainder stays in the counter, so the rate holds across uneven frames. At 100 per
        // second the interval is 0.01; a step of 0.035 from an empty counter emits 3 particles and
        // carries about 0.005 over.
        while (int(s.particles.size()) < c.maxParticles && s.emitCounter > interval) {
            Particle p;
            // Has to be set before the deltas below, which divide by it. A large variance can push
            // it under zero, hence the floor; a life of 0 gives zero deltas instead of a division
            // by zero.
            p.life = std::max(0.0f, c.life + c.lifeVar * s.random11());
            p.pos = m_sourcePosition + Vec2(c.posVar.x * s.random11(), c.posVar.y * s.random11());
            // Both ends are clamped after the variance is added, so the straight line between them
            // stays within 0 to 1. An alpha going from 1 to 0 over 2 seconds gets a delta of -0.5
            // per second.
            auto channel = [&](float start, float startVar, float end, float endVar, float& value,
                               float& delta) {
                value = std::clamp(start + startVar * s.random11(), 0.0f, 1.0f);
                const float finish = std::clamp(end + endVar * s.random11(), 0.0f, 1.0f);
                delta = p.life > 0 ? (finish - value) / p.life : 0;
            };
            channel(c.startColor.r, c.startColorVar.r, c.endColor.r, c.endColorVar.r, p.color.r,
                    p.deltaColor.r);
            channel(c.startColor.g, c.startColorVar.g, c.endColor.g, c.endColorVar.g, p.color.g,
                    p.deltaColor.g);
            channel(c.startColor.b, c.startColorVar.b, c.endColor.b, c.endColorVar.b, p.color.b,
                    p.deltaColor.b);
            channel(c.startColor.a, c.startColorVar.a, c.endColor.a, c.endColorVar.a, p.color.a,
                    p.deltaColor.a);
            p.size = std::max(0.0f, c.startSize + c.startSizeVar * s.random11());
            if (c.endSize != kSizeSameAsStart) {
                const float end = std::max(0.0f, c.endSize + c.endSizeVar * s.random11());
                p.deltaSize = p.life > 0 ? (end - p.size) / p.life : 0;
            }
            p.rotation = c.startSpin + c.startSpinVar * s.random11();
            const float endSpin = c.endSpin + c.endSpinVar * s.random11();
            // Unlike colour and size, spin is not clamped: it may be negative or exceed a full
            // turn, so 0 to 720 over 2 seconds turns the particle twice.
            p.deltaRotation = p.life > 0 ? (endSpin - p.rotation) / p.life : 0;
            const float angle = degreesToRadians(c.angle + c.angleVar * s.random11());
            if (c.emitterType == 0) {
                const float speed = c.speed + c.speedVar * s.random11();
                p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
                p.radialAccel = c.radialAccel + c.radialAccelVar * s.random11();
                p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * s.random11();
            } else {
                const float start = c.maxRadius + c.maxRadiusVar * s.random11();
                const float end = c.minRadius + c.minRadiusVar * s.random11();
                p.radius = start;
                p.deltaRadius = p.life > 0 ? (end - start) / p.life : 0;
                p.angle = angle;
                // Holds radians per second, because update adds it to p.angle, which is in radians
                // too.
                p.degreesPerSecond =
                    degreesToRadians(c.rotatePerSecond + c.rotatePerSecondVar * s.random11());
                // Replaces the position chosen above, so the position variance has no effect in
                // radius mode. The minus signs put the particle opposite its angle: angle 0 and
                // radius 10 give (-10, 0) from the source. The movement step uses the same
                // formula, so there is no jump after birth.
                p.pos = m_sourcePosition + Vec2(-std::cos(angle) * start, -std::sin(angle) * start);
            }
            s.particles.push_back(p);
            s.emitCounter -= interval;
        }
        s.elapsed += dt;
        // Tested after emission, so a duration of 0 still runs the emission loop once and stops at
        // the first update with dt above 0.
        if (c.duration != kInfiniteDuration && c.duration < s.elapsed) stopSystem();
    }

    // Survivors are moved to the front in their old order, which is also the drawing order. The
    // write index never passes the read index, so no unread particle is overwritten.
    size_t alive = 0;
    for (size_t i = 0; i < s.particles.size(); ++i) {
        Particle& p = s.particles[i];
        p.life -= dt;
        if (p.life <= 0) continue;
        if (c.emitterType == 0) {
            const Vec2 offset = p.pos - m_sourcePosition;
            const float len = offset.length();
            // A particle exactly on the source has no direction, so it gets no radial or
            // tangential pull, only gravity.
            const Vec2 radial = len > 0 ? offset / len : Vec2::ZERO;
            // The radial direction turned by a quarter: (1, 0) becomes (0, 1).
            const Vec2 tangential(-radial.y, radial.x);
            const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + c.gravity;
            // Velocity changes before position, so the new speed already counts in this step. From
            // rest with gravity -100 and dt 0.1, the velocity becomes -10 and the particle moves
            // by -1.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = m_sourcePosition + Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        // Floored because a negative size would otherwise carry over into the next step; draw
        // skips particles of size 0.
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        s.particles[alive++] = p;
    }
    s.particles.resize(alive);

    // Checked after the dead particles are dropped, so the node goes in the same update in which
    // its last particle dies. An emitter that is still active stays, even when it has no particles
    // at the moment.
    if (!m_active && s.particles.empty() && m_autoRemove && getParent()) {
        removeFromParent();  // may release this node: nothing may follow
    }
}

// Turns each live particle into one textured quad and changes nothing in the simulation. The
// node's displayed opacity is folded into the alpha of every particle.
void ParticleSystem::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    const State& s = *m_state;
    if (s.particles.empty()) return;
    const float opacity = m_displayedOpacity / 255.0f;
    for (const Particle& p : s.particles) {
        if (p.size <= 0) continue;
        const float a = std::clamp(p.color.a, 0.0f, 1.0f) * opacity;
        // The colour is multiplied by alpha to match the premultiplied blending chosen in
        // initWithFile. Full red at alpha 0.5 and full opacity becomes 128, 0, 0, 128.
        uint8_t color[4] = {uint8_t(std::lround(std::clamp(p.color.r, 0.0f, 1.0f) * a * 255)),
                            uint8_t(std::lround(std::clamp(p.color.g, 0.0f, 1.0f) * a * 255)),
                            uint8_t(std::lround(std::clamp(p.color.b, 0.0f, 1.0f) * a * 255)),
                            uint8_t(std::lround(a * 255))};
        // The particle's own frame: centred on its position, turned clockwise by its spin.
        const float r = -degreesToRadians(p.rotation);
        // Turns by the spin and then shifts to the particle's position. Spin is clockwise while a
        // positive angle in this matrix turns the other way, which is why r was negated.
        AffineTransform local;
        local.a = std::cos(r);
        local.b = std::sin(r);
        local.c = -std::sin(r);
        local.d = std::cos(r);
        local.tx = p.pos.x;
        local.ty = p.pos.y;
        const float half = p.size * 0.5f;
        Quad quad;
        // The rectangle is centred on the origin so that the spin turns the particle about its
        // middle: size 8 spans -4 to 4. The texture range 0 to 1 shows the whole picture.
        makeQuad(quad, nodeToWorld.concat(local), Rect(-half, -half, p.size, p.size), 0, 0, 1, 1, color);
        renderer->addQuad(quad, s.texture.get(), m_glProgram.get(), s.config.blend);
    }
}

}  // namespace stage
