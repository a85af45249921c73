/*
 * Keeps programs by key in one shared instance, where adding under a used key replaces the earlier
 * program.
 */
#include "renderer/gl_program_cache.h"
#include "renderer/gl_program.h"
namespace stage {
GLProgramCache* GLProgramCache::getInstance() { static GLProgramCache c; return &c; }
void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) { m_programs[key] = program; }
GLProgram* GLProgramCache::getGLProgram(const std::string& key) const {
    // Using find rather than [] keeps a miss from inserting an empty entry.
    auto it = m_programs.find(key); return it == m_programs.end() ? nullptr : it->second.get(); }
GLProgram* GLProgramCache::getStandardProgram() { return nullptr; }
void GLProgramCache::removeAll() { m_programs.clear(); }
}  // namespace stage
