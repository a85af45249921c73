// Programs by key. Adding under an existing key replaces (and releases) the old program.
// The standard programs are made on first request.
#pragma once

#include <string>
#include <unordered_map>

#include "stage/base/ref_ptr.h"

namespace stage {

class GLProgram;

class GLProgramCache {
public:
    static constexpr const char* kPositionTextureColorNoMVP = "ShaderPositionTextureColor_noMVP";
    static GLProgramCache* getInstance();
    void addGLProgram(GLProgram* program, const std::string& key);
    GLProgram* getGLProgram(const std::string& key) const;
    GLProgram* getStandardProgram();  // the sprite program
    void removeAll();

private:
    std::unordered_map<std::string, RefPtr<GLProgram>> m_programs;
};

}  // namespace stage
