/*
 * Each system owns an empty State from construction to destruction; entering and leaving go
 * straight to Node, and no particles are ever counted.
 */
#include "scene/particle_system.h"
namespace stage {
// Must stay above the constructor and destructor: new and delete need the complete type.
struct ParticleSystem::State {};
ParticleSystem* ParticleSystem::create(const std::string&) { return nullptr; }
bool ParticleSystem::initWithFile(const std::string&) { return false; }
void ParticleSystem::resetSystem() {}
void ParticleSystem::stopSystem() {}
size_t ParticleSystem::getParticleCount() const { return 0; }
void ParticleSystem::update(float) {}
void ParticleSystem::draw(Renderer*, const AffineTransform&) {}
void ParticleSystem::onEnter() { Node::onEnter(); }
void ParticleSystem::onExit() { Node::onExit(); }
ParticleSystem::ParticleSystem() : m_state(new State) {}
ParticleSystem::~ParticleSystem() { delete m_state; }
}  // namespace stage
