/*
 * Compiles two shader stages and links them into a program, passing the driver's log back through
 * `error`. Each failure path deletes what was created before it, so a result of 0 leaves nothing
 * for the caller to free.
 */
#include "engine/render/gl/GLProgram.h"

#include <epoxy/gl.h>

namespace velmora::gl {
namespace {
GLuint stage(GLenum type, const std::string& header, const char* body, std::string& error) {
    GLuint s = glCreateShader(type);
    // The header goes in as the first string because GLSL wants #version ahead of any other code.
    const char* parts[2] = {header.c_str(), body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

unsigned linkProgram(const std::string& header, const char* vertex, const char* fragment,
                     std::string& error) {
    GLuint vs = stage(GL_VERTEX_SHADER, header, vertex, error);
    // Skipped when the vertex stage failed, so `error` keeps the first message.
    GLuint fs = vs ? stage(GL_FRAGMENT_SHADER, header, fragment, error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("does not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

} // namespace velmora::gl
