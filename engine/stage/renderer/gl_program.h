// A linked GL program plus its uniform state. Uniform values belong to the program and are
// stored here when set; they are sent to GL when a queued command that uses the program
// executes, so a value set after a draw was queued but before Renderer::render() changes that
// draw. Setting a uniform the program does not declare is a no-op. Programs of the same sources
// share one linked GL program (getProgram() is the same), each with its own uniform values.
// Attribute locations are fixed: a_position 0, a_color 1, a_texCoord 2. The standard sprite
// program multiplies positions (already in world space) by u_PMatrix only and passes
// v_fragmentColor and v_texCoord on; the sprite's own texture is bound to unit 0 as u_texture.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "stage/base/ref.h"
#include "stage/base/types.h"

namespace stage {

class Texture2D;

class GLProgram : public Ref {
public:
    // Compiles and links; on failure logs the compiler output with debugName and returns null.
    // The program is autoreleased, like every create.
    static GLProgram* createWithSources(const std::string& vertexSource, const std::string& fragmentSource,
                                        const std::string& debugName);
    static const char* standardVertexShaderNoMVP();
    static const char* standardFragmentShader();
    ~GLProgram() override;

    unsigned int getProgram() const { return m_program; }
    int getUniformLocation(const std::string& name) const;
    bool hasUniform(const std::string& name) const { return getUniformLocation(name) >= 0; }

    void setUniformInt(const std::string& name, int value);
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, const Vec2& value);
    void setUniformVec4(const std::string& name, const Color4F& value);
    // Binds the texture to its own unit (1, 2, ... in order of first use) when drawing.
    void setUniformTexture(const std::string& name, Texture2D* texture);

    // Changes with every uniform value set and with the content of every texture bound to a
    // sampler: what a draw with this program shows can only differ when this does.
    uint64_t getDrawVersion() const;

    // Renderer side: make current, set the projection, send pending uniform values.
    void use();
    void setProjection(const float* mat4);
    void applyUniforms();

private:
    GLProgram() = default;
    void takeOverLinked();
    struct UniformValue;
    unsigned int m_program = 0;
    struct State;
    State* m_state = nullptr;
};

// Checks glGetError and logs "OpenGL error 0x%04X in %s %s %d" when it is set. Returns the code.
unsigned int checkGLError(const char* file, const char* function, int line);

}  // namespace stage
