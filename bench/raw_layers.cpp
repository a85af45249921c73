/*
 * Measures raw fill cost in plain GL: a frame is covered with a chosen number of full-screen
 * blended picture layers, which may be fractional, in a single draw. The constructor builds the
 * program, the picture and an empty vertex buffer, frame() refills that buffer on each call and
 * draws, and the destructor deletes all three. The GL objects belong to the context, so the same
 * one, or one sharing with it, has to be current in all of them.
 */
#include "raw_layers.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace bench {

namespace {

const char* const kVertex = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
varying vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position, 0.0, 1.0);
    v_texCoord = a_texCoord;
}
)";

const char* const kFragment = R"(
precision mediump float;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }
)";

// Compile errors aren't checked here; a shader that failed makes the link fail, which the
// constructor does check.
GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

}  // namespace

RawLayers::RawLayers(int width, int height) : m_width(width), m_height(height) {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertex), fs = compile(GL_FRAGMENT_SHADER, kFragment);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Locations take effect only at link time, and frame() relies on 0 and 1.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_texCoord");
    glLinkProgram(program);
    // Still attached, so GL only marks them and frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(program);
        return;
    }
    m_program = program;

    // A premultiplied picture with alpha between 0.5 and 1, so every pixel really blends.
    std::vector<uint8_t> px(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &px[(size_t(y) * size_t(width) + size_t(x)) * 4];
            // Alpha runs from 128 to 255, and scaling by it keeps each colour at or below alpha: x
            // = 200, y = 0 gives alpha 200 and red 200 * 200 / 255 = 156.
            const int a = 128 + (x + y) % 128;
            p[0] = uint8_t((x % 256) * a / 255);
            p[1] = uint8_t((y % 256) * a / 255);
            p[2] = uint8_t(180 * a / 255);
            p[3] = uint8_t(a);
        }
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // The default minifying filter needs mipmaps, and ES 2 samples sizes that aren't powers of two
    // only with clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenBuffers(1, &m_buffer);
}

RawLayers::~RawLayers() {
    if (m_buffer) glDeleteBuffers(1, &m_buffer);
    if (m_texture) glDeleteTextures(1, &m_texture);
    if (m_program) glDeleteProgram(m_program);
}

// With layers = 2.5, two full quads are followed by one with share 0.5, whose top is at clip y 0
// and v 0.5: the lower half of the screen, unstretched. That is 72 floats, or 18 vertices. Zero
// layers only clears.
void RawLayers::frame(double layers) {
    // Two triangles per layer in one buffer and one draw.
    std::vector<float> vertices;
    const int whole = int(std::floor(layers));
    const float rest = float(layers - whole);
    auto layer = [&](float share) {
        const float top = -1 + 2 * share, v = share;
        const float quad[24] = {-1, -1, 0, 0, 1, -1,  1, 0, -1, top, 0, v,
                                1,  -1, 1, 0, 1, top, 1, v, -1, top, 0, v};
        vertices.insert(vertices.end(), quad, quad + 24);
    };
    for (int i = 0; i < whole; ++i) layer(1);
    if (rest > 0) layer(rest);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m_width, m_height);
    // A scissor left on would clip the clear as well as the draw.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!vertices.empty()) {
        glUseProgram(m_program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                     GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        // Enabled arrays are context state, so other drawing code may have left some on; ES 2
        // guarantees at least attributes 0 to 7.
        for (GLuint unused = 2; unused < 8; ++unused) glDisableVertexAttribArray(unused);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size() / 4));
    }
    glFinish();
}

}  // namespace bench
