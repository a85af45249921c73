// The standard sprite program's GLSL, the same for every backend (the null backend reads the
// uniforms it declares).
#include "stage/renderer/gl_program.h"

namespace stage {

namespace {

const char* const kStandardVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_PMatrix;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_PMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const kStandardFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

}  // namespace

const char* GLProgram::standardVertexShaderNoMVP() { return kStandardVertex; }
const char* GLProgram::standardFragmentShader() { return kStandardFragment; }

}  // namespace stage
