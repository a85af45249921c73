// Shader programs and their uniform state. Setting a uniform only records the value; the GL
// call happens in applyUniforms(), which the renderer runs when a command using the program
// executes. That keeps the order of "set value, queue draw, set value, render" meaningful:
// every draw sees the values the program holds at the moment it is executed.
//
// Programs made from the same sources share one linked GL program: the software driver keeps
// megabytes of generated code per linked program, and every painter of a nail makes its own
// program. Each GLProgram still holds its own uniform values; GL holds only one set per linked
// program, so a GLProgram that is not the last to have sent its values sends all of them again
// before it draws.
#include "stage/renderer/gl_program.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "stage/base/change_stamp.h"
#include "stage/base/log.h"
#include "stage/base/ref_ptr.h"
#include "stage/renderer/texture2d.h"

namespace stage {

namespace {

// Compiler logs span several lines; the engine log takes one line per call.
std::string oneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

GLuint compile(GLenum kind, const std::string& source, const std::string& debugName) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string info(size_t(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, GLsizei(info.size()), nullptr, &info[0]);
    info.resize(std::strlen(info.c_str()));
    log("GLProgram: %s shader of '%s' does not compile: %s", kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
        debugName.c_str(), oneLine(info).c_str());
    glDeleteShader(shader);
    return 0;
}

bool isFloatType(GLenum type) {
    return type == GL_FLOAT || type == GL_FLOAT_VEC2 || type == GL_FLOAT_VEC3 || type == GL_FLOAT_VEC4;
}

bool isIntType(GLenum type) {
    return type == GL_INT || type == GL_BOOL || type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE;
}

}  // namespace

struct GLProgram::UniformValue {
    GLint location = -1;
    GLenum type = 0;
    float f[4] = {0, 0, 0, 0};
    int i = 0;
    bool dirty = false;
    int unit = -1;  // texture unit, for samplers given a texture
    RefPtr<Texture2D> texture;
};

namespace {

// A linked GL program and the uniforms it declares, shared by the GLPrograms of the same sources.
struct Linked {
    GLuint program = 0;
    const void* valuesFrom = nullptr;  // the GLProgram whose uniform values GL holds
    std::unordered_map<std::string, std::pair<GLint, GLenum>> uniforms;  // location, type
    Linked() = default;
    Linked(const Linked&) = delete;
    Linked& operator=(const Linked&) = delete;
    ~Linked() {
        if (program) glDeleteProgram(program);
    }
};

// Live linked programs by their sources; an entry outlives no GLProgram that uses it.
std::unordered_map<std::string, std::weak_ptr<Linked>>& linkedBySources() {
    static std::unordered_map<std::string, std::weak_ptr<Linked>> linked;
    return linked;
}

std::shared_ptr<Linked> link(const std::string& vertexSource, const std::string& fragmentSource,
                             const std::string& debugName) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, debugName);
    if (!vs) return nullptr;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, debugName);
    if (!fs) {
        glDeleteShader(vs);
        return nullptr;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_texCoord");
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string info(size_t(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, GLsizei(info.size()), nullptr, &info[0]);
        info.resize(std::strlen(info.c_str()));
        log("GLProgram: '%s' does not link: %s", debugName.c_str(), oneLine(info).c_str());
        glDeleteProgram(program);
        return nullptr;
    }
    auto linked = std::make_shared<Linked>();
    linked->program = program;
    GLint count = 0, maxName = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxName);
    std::vector<char> nameBuffer(size_t(std::max(maxName, 1)) + 1);
    for (GLint index = 0; index < count; ++index) {
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, GLuint(index), GLsizei(nameBuffer.size()), nullptr, &size, &type,
                           nameBuffer.data());
        std::string name(nameBuffer.data());
        const size_t bracket = name.find('[');
        if (bracket != std::string::npos) name.resize(bracket);  // arrays by their base name
        linked->uniforms[name] = {glGetUniformLocation(program, nameBuffer.data()), type};
    }
    return linked;
}

}  // namespace

struct GLProgram::State {
    std::shared_ptr<Linked> linked;
    std::unordered_map<std::string, UniformValue> uniforms;
    std::vector<UniformValue*> pending;
    std::vector<UniformValue*> samplers;  // uniforms bound to a texture unit
    int nextUnit = 1;                     // unit 0 belongs to the sprite's own texture
    GLint projectionLocation = -1;
    float projection[16] = {};
    bool projectionSent = false;
    uint64_t valuesSet = 0;

    UniformValue* find(const std::string& name) {
        auto it = uniforms.find(name);
        return it == uniforms.end() ? nullptr : &it->second;
    }
    void markDirty(UniformValue* u) {
        valuesSet = nextChangeStamp();
        if (!u->dirty) {
            u->dirty = true;
            pending.push_back(u);
        }
    }
};

GLProgram* GLProgram::createWithSources(const std::string& vertexSource, const std::string& fragmentSource,
                                        const std::string& debugName) {
    const std::string key = vertexSource + '\0' + fragmentSource;
    std::shared_ptr<Linked> linked = linkedBySources()[key].lock();
    if (!linked) {
        linked = link(vertexSource, fragmentSource, debugName);
        if (!linked) {
            linkedBySources().erase(key);
            return nullptr;
        }
        linkedBySources()[key] = linked;
    }

    GLProgram* result = new GLProgram();
    result->m_program = linked->program;
    result->m_state = new State();
    State& state = *result->m_state;
    state.linked = linked;
    for (const auto& uniform : linked->uniforms) {
        UniformValue& value = state.uniforms[uniform.first];
        value.location = uniform.second.first;
        value.type = uniform.second.second;
    }
    state.projectionLocation = result->getUniformLocation("u_PMatrix");
    // The sprite texture always sits on unit 0.
    if (state.find("u_texture")) result->setUniformInt("u_texture", 0);
    result->autorelease();
    return result;
}

GLProgram::~GLProgram() {
    // A later program at this address must not pass for the one whose values GL holds.
    if (m_state && m_state->linked && m_state->linked->valuesFrom == this)
        m_state->linked->valuesFrom = nullptr;
    delete m_state;  // the last user of the linked program deletes it
}

int GLProgram::getUniformLocation(const std::string& name) const {
    if (!m_state) return -1;
    auto it = m_state->uniforms.find(name);
    return it == m_state->uniforms.end() ? -1 : it->second.location;
}

void GLProgram::setUniformInt(const std::string& name, int value) {
    UniformValue* u = m_state ? m_state->find(name) : nullptr;
    if (!u) return;
    u->i = value;
    u->f[0] = float(value);
    m_state->markDirty(u);
}

void GLProgram::setUniformFloat(const std::string& name, float value) {
    UniformValue* u = m_state ? m_state->find(name) : nullptr;
    if (!u) return;
    u->f[0] = value;
    u->i = int(value);
    m_state->markDirty(u);
}

void GLProgram::setUniformVec2(const std::string& name, const Vec2& value) {
    UniformValue* u = m_state ? m_state->find(name) : nullptr;
    if (!u) return;
    u->f[0] = value.x;
    u->f[1] = value.y;
    m_state->markDirty(u);
}

void GLProgram::setUniformVec4(const std::string& name, const Color4F& value) {
    UniformValue* u = m_state ? m_state->find(name) : nullptr;
    if (!u) return;
    u->f[0] = value.r;
    u->f[1] = value.g;
    u->f[2] = value.b;
    u->f[3] = value.a;
    m_state->markDirty(u);
}

void GLProgram::setUniformTexture(const std::string& name, Texture2D* texture) {
    UniformValue* u = m_state ? m_state->find(name) : nullptr;
    if (!u || u->type != GL_SAMPLER_2D) return;
    if (u->unit < 0) {
        u->unit = m_state->nextUnit++;
        m_state->samplers.push_back(u);
        u->i = u->unit;
        m_state->markDirty(u);
    }
    if (u->texture.get() != texture) m_state->valuesSet = nextChangeStamp();
    u->texture = texture;
}

uint64_t GLProgram::getDrawVersion() const {
    if (!m_state) return 0;
    // Stamps never repeat, so the largest one changes whenever any of them does.
    uint64_t version = m_state->valuesSet;
    for (const UniformValue* u : m_state->samplers)
        if (u->texture) version = std::max(version, u->texture->getContentVersion());
    return version;
}

void GLProgram::use() { glUseProgram(m_program); }

void GLProgram::takeOverLinked() {
    Linked& linked = *m_state->linked;
    if (linked.valuesFrom == this) return;
    // Another program of the same sources sent its values since this one did: send all again.
    linked.valuesFrom = this;
    m_state->projectionSent = false;
    for (auto& uniform : m_state->uniforms) {
        UniformValue* u = &uniform.second;
        // Only the kinds the setters give values (matrices are the projection's, sent apart).
        if (!isFloatType(u->type) && !isIntType(u->type)) continue;
        if (!u->dirty) {
            u->dirty = true;
            m_state->pending.push_back(u);
        }
    }
}

void GLProgram::setProjection(const float* mat4) {
    if (!m_state || m_state->projectionLocation < 0 || !mat4) return;
    takeOverLinked();
    if (m_state->projectionSent && std::memcmp(m_state->projection, mat4, sizeof(float) * 16) == 0) return;
    std::memcpy(m_state->projection, mat4, sizeof(float) * 16);
    m_state->projectionSent = true;
    glUniformMatrix4fv(m_state->projectionLocation, 1, GL_FALSE, mat4);
}

void GLProgram::applyUniforms() {
    if (!m_state) return;
    takeOverLinked();
    for (UniformValue* u : m_state->pending) {
        u->dirty = false;
        if (u->location < 0) continue;
        switch (u->type) {
        case GL_FLOAT:
            glUniform1f(u->location, u->f[0]);
            break;
        case GL_FLOAT_VEC2:
            glUniform2f(u->location, u->f[0], u->f[1]);
            break;
        case GL_FLOAT_VEC3:
            glUniform3f(u->location, u->f[0], u->f[1], u->f[2]);
            break;
        case GL_FLOAT_VEC4:
            glUniform4f(u->location, u->f[0], u->f[1], u->f[2], u->f[3]);
            break;
        default:
            if (!isFloatType(u->type)) glUniform1i(u->location, u->i);
            break;
        }
    }
    m_state->pending.clear();
    if (m_state->samplers.empty()) return;
    for (UniformValue* u : m_state->samplers) {
        glActiveTexture(GLenum(GL_TEXTURE0 + u->unit));
        glBindTexture(GL_TEXTURE_2D, u->texture ? u->texture->getName() : 0);
    }
    glActiveTexture(GL_TEXTURE0);
}

unsigned int checkGLError(const char* file, const char* function, int line) {
    const GLenum code = glGetError();
    if (code != GL_NO_ERROR)
        log("OpenGL error 0x%04X in %s %s %d", unsigned(code), file ? file : "", function ? function : "",
            line);
    return code;
}

}  // namespace stage
