#include "stage/renderer/gl_program_cache.h"

#include "stage/renderer/gl_program.h"

namespace stage {

GLProgramCache* GLProgramCache::getInstance() {
    // Never destroyed: a static destructor would delete GL programs inside exit(), while the GL
    // driver's threads still run. The programs are released at shutdown instead
    // (Application::run), while the context is alive.
    static GLProgramCache* cache = new GLProgramCache();
    return cache;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    if (!program) {
        m_programs.erase(key);
        return;
    }
    m_programs[key] = program;  // RefPtr retains the new one and releases the one it replaces
}

GLProgram* GLProgramCache::getGLProgram(const std::string& key) const {
    auto it = m_programs.find(key);
    return it == m_programs.end() ? nullptr : it->second.get();
}

GLProgram* GLProgramCache::getStandardProgram() {
    if (GLProgram* program = getGLProgram(kPositionTextureColorNoMVP)) return program;
    GLProgram* program =
        GLProgram::createWithSources(GLProgram::standardVertexShaderNoMVP(),
                                     GLProgram::standardFragmentShader(), kPositionTextureColorNoMVP);
    if (!program) return nullptr;
    addGLProgram(program, kPositionTextureColorNoMVP);
    return program;
}

void GLProgramCache::removeAll() { m_programs.clear(); }

}  // namespace stage
