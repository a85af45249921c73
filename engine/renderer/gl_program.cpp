/*
 * Answers GLProgram calls with fixed results and makes no GL calls: creation gives null, the
 * shader sources are empty, and the setters keep nothing.
 */
#include "renderer/gl_program.h"
namespace stage {
GLProgram* GLProgram::createWithSources(const std::string&, const std::string&, const std::string&) { return nullptr; }
const char* GLProgram::standardVertexShaderNoMVP() { return ""; }
const char* GLProgram::standardFragmentShader() { return ""; }
GLProgram::~GLProgram() {}
// GL gives -1 for a uniform it cannot find, and glUniform calls ignore that location.
int GLProgram::getUniformLocation(const std::string&) const { return -1; }
void GLProgram::setUniformInt(const std::string&, int) {}
void GLProgram::setUniformFloat(const std::string&, float) {}
void GLProgram::setUniformVec2(const std::string&, const Vec2&) {}
void GLProgram::setUniformVec4(const std::string&, const Color4F&) {}
void GLProgram::setUniformTexture(const std::string&, Texture2D*) {}
void GLProgram::use() {}
void GLProgram::setProjection(const float*) {}
void GLProgram::applyUniforms() {}
unsigned int checkGLError(const char*, const char*, int) { return 0; }
}  // namespace stage
