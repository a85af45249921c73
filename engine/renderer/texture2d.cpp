/*
 * The loaders report failure without reading their input; the two filter setters only record the
 * choice in m_linear and make no GL call.
 */
#include "renderer/texture2d.h"
namespace stage {
Texture2D::~Texture2D() {}
bool Texture2D::initWithImage(Image*) { return false; }
bool Texture2D::initWithData(const uint8_t*, int, int) { return false; }
bool Texture2D::initEmpty(int, int) { return false; }
bool Texture2D::updateWithData(const uint8_t*, int, int, int, int) { return false; }
void Texture2D::setAntiAliasTexParameters() { m_linear = true; }
void Texture2D::setAliasTexParameters() { m_linear = false; }
}  // namespace stage
