// Programs of the null backend: nothing is compiled; the uniforms the sources declare are
// known, so setting one the program lacks is the same no-op as on GL.
#include "stage/renderer/gl_program.h"

#include <algorithm>
#include <sstream>
#include <unordered_map>

#include "stage/base/change_stamp.h"
#include "stage/base/ref_ptr.h"
#include "stage/renderer/texture2d.h"

namespace stage {

// Stands in for GL programs without a GL context: it scans shader sources for uniform names, gives
// each a location and tracks when something was set. createWithSources fills the name table once;
// after that each setter checks it and takes a new stamp for a declared name. getDrawVersion
// combines that stamp with the content versions of the bound textures, so callers can still notice
// changes although nothing is drawn.
struct GLProgram::State {
    std::unordered_map<std::string, int> uniforms;  // name -> location
    std::unordered_map<std::string, RefPtr<Texture2D>> textures;
    uint64_t valuesSet = 0;
    void set(const GLProgram* program, const std::string& name) {
        if (program->hasUniform(name)) valuesSet = nextChangeStamp();
    }
};

namespace {

// "uniform TYPE NAME;" declarations, as GLSL ES 1 writes them.
void declare(const std::string& source, std::unordered_map<std::string, int>& out) {
    std::istringstream words(source);
    std::string word;
    while (words >> word) {
        if (word != "uniform") continue;
        std::string type, name;
        if (!(words >> type >> name)) break;
        // With a precision word the type landed in name, so one more word is read: "uniform
        // mediump vec2 u_size[4];" first gives vec2, then u_size[4]; and, after the trimming
        // below, u_size.
        if (type == "lowp" || type == "mediump" || type == "highp") {
            if (!(words >> name)) break;
        }
        while (!name.empty() && (name.back() == ';' || name.back() == ']')) name.pop_back();
        const size_t bracket = name.find('[');
        if (bracket != std::string::npos) name.resize(bracket);
        if (!name.empty() && !out.count(name)) {
            // Taken before the insertion, which changes the size. A name found in both sources
            // keeps its first location; the standard pair gives u_PMatrix 0 and u_texture 1.
            const int location = int(out.size());
            out[name] = location;
        }
    }
}

}  // namespace

GLProgram* GLProgram::createWithSources(const std::string& vertexSource, const std::string& fragmentSource,
                                        const std::string&) {
    static unsigned int nextName = 0;
    GLProgram* program = new GLProgram();
    // Counts from 1, so 0 remains the value of a program that has not been set up.
    program->m_program = ++nextName;
    program->m_state = new State();
    declare(vertexSource, program->m_state->uniforms);
    declare(fragmentSource, program->m_state->uniforms);
    program->autorelease();
    return program;
}

GLProgram::~GLProgram() { delete m_state; }

int GLProgram::getUniformLocation(const std::string& name) const {
    if (!m_state) return -1;
    auto it = m_state->uniforms.find(name);
    return it == m_state->uniforms.end() ? -1 : it->second;
}

// Values are not kept (nothing reads them); that one was set still changes the draw version.
void GLProgram::setUniformInt(const std::string& name, int) { m_state->set(this, name); }
void GLProgram::setUniformFloat(const std::string& name, float) { m_state->set(this, name); }
void GLProgram::setUniformVec2(const std::string& name, const Vec2&) { m_state->set(this, name); }
void GLProgram::setUniformVec4(const std::string& name, const Color4F&) { m_state->set(this, name); }

void GLProgram::setUniformTexture(const std::string& name, Texture2D* texture) {
    // Without this an undeclared sampler's texture would be stored and its content would move the
    // draw version.
    if (!hasUniform(name)) return;
    m_state->set(this, name);
    m_state->textures[name] = texture;
}

uint64_t GLProgram::getDrawVersion() const {
    uint64_t version = m_state->valuesSet;
    for (const auto& entry : m_state->textures) {
        // A sampler set to null keeps an entry, skipped here. With valuesSet 7 and textures at 5
        // and 9 the result is 9.
        if (entry.second) version = std::max(version, entry.second->getContentVersion());
    }
    return version;
}

void GLProgram::use() {}
void GLProgram::setProjection(const float*) {}
void GLProgram::applyUniforms() {}

unsigned int checkGLError(const char*, const char*, int) { return 0; }

}  // namespace stage
