/*
 * Declares the GL functions as pointers of the engine's own, all generated from one list of types
 * and names. The list is expanded here into extern declarations, and in GlApi.cpp into the
 * definitions and into the lookups made by Load. Load has to succeed, with a context whose
 * functions the loader can find, before any of these names is called, since until then they are
 * null. The names live in engine::gl, so code in that namespace calls them like ordinary GL
 * functions without clashing with those of a linked GL library.
 */
#pragma once
// The OpenGL ES 3.0 subset the renderer uses, loaded at run time through the
// context's GetProcAddress. Every entry point also exists in desktop GL 3.3
// core, so the same calls serve both kinds of context.
#include <GL/glcorearb.h>

#include <functional>

namespace engine::gl {

// Each row hands X a pointer type from glcorearb.h and the function's name, and whoever expands
// the list decides what X makes of them. One new row is therefore enough to declare, define and
// load another function. Every row is required: Load fails at the first name the loader returns
// null for, so a function that only some contexts offer would make Load fail on the others. Rows
// are loaded from top to bottom, and each row but the last needs its closing backslash.
#define SKYLOOP_GL_FUNCTIONS(X)                                        \
    X(PFNGLGETSTRINGPROC, glGetString)                                 \
    X(PFNGLGETERRORPROC, glGetError)                                   \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                             \
    X(PFNGLVIEWPORTPROC, glViewport)                                   \
    X(PFNGLSCISSORPROC, glScissor)                                     \
    X(PFNGLCLEARCOLORPROC, glClearColor)                               \
    X(PFNGLCLEARPROC, glClear)                                         \
    X(PFNGLENABLEPROC, glEnable)                                       \
    X(PFNGLDISABLEPROC, glDisable)                                     \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                 \
    X(PFNGLFINISHPROC, glFinish)                                       \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                             \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                       \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                             \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                               \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                         \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                         \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                             \
    X(PFNGLREADPIXELSPROC, glReadPixels)                               \
    X(PFNGLCREATESHADERPROC, glCreateShader)                           \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                           \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                         \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                             \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                   \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                           \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                         \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                           \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)               \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                             \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                           \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                 \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                         \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                               \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)               \
    X(PFNGLGETACTIVEUNIFORMPROC, glGetActiveUniform)                   \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                 \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                 \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                                 \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                 \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                   \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                               \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                         \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                               \
    X(PFNGLBUFFERDATAPROC, glBufferData)                               \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                         \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                     \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)               \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                     \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)     \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)             \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                           \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                               \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                     \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)               \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                     \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)           \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)       \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)

// Turns a row into a declaration only, as in extern PFNGLCLEARPROC glClear; the storage is in
// GlApi.cpp, so this header can be included in many places.
#define SKYLOOP_GL_DECLARE(type, name) extern type name;
SKYLOOP_GL_FUNCTIONS(SKYLOOP_GL_DECLARE)
#undef SKYLOOP_GL_DECLARE

using ProcLoader = std::function<void*(const char* name)>;

// Loads every entry point; false (and the name of the first one missing in
// `missing`) when the context lacks one.
bool Load(ProcLoader loader, const char** missing = nullptr);
// True only after a Load that found every function. Destructors of GL objects ask this first,
// because deleting through a null pointer would crash when GL was never loaded. It says nothing
// about whether a context is current.
bool Loaded();

}  // namespace engine::gl
