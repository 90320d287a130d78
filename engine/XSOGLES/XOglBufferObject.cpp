#include "XSOGLES/XOglBufferObject.h"

#include <GL/gl.h>

#include "XSOGLES/XOglContext.h"
#include "XSOGLES/Xgl.h"

// The buffer-object entry points of OpenGL 1.5, which the system's libGL
// exports; <GL/glext.h> declares them only when asked to before the first
// inclusion of <GL/gl.h>, which a batch of sources cannot promise.
extern "C" {
GLAPI void APIENTRY glGenBuffers(GLsizei n, GLuint* buffers);
GLAPI void APIENTRY glDeleteBuffers(GLsizei n, const GLuint* buffers);
GLAPI void APIENTRY glBindBuffer(GLenum target, GLuint buffer);
GLAPI void APIENTRY glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
GLAPI void APIENTRY glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data);
}

XOglBufferObject::~XOglBufferObject() {
  if (m_uName != 0 && m_uGeneration == XOglContext::GetGeneration() && Xgl::g_pApiState != nullptr) {
    const GLuint name = m_uName;
    glDeleteBuffers(1, &name);
  }
}

bool XOglBufferObject::Bind(uint32_t target, bool* pFresh) {
  *pFresh = false;
  if (Xgl::g_pApiState == nullptr) return false;
  // A name of a context that is gone is not this context's.
  const uint32_t generation = XOglContext::GetGeneration();
  if (m_uName != 0 && m_uGeneration != generation) m_uName = 0;
  if (m_uName == 0) {
    GLuint name = 0;
    glGenBuffers(1, &name);
    if (name == 0) return false;
    m_uName = name;
    m_uGeneration = generation;
    *pFresh = true;
  }
  glBindBuffer(target, m_uName);
  return true;
}

void XOglBufferObject::Unbind(uint32_t target) { glBindBuffer(target, 0); }

void XOglBufferObject::SetData(uint32_t target, size_t bytes, const void* pData, uint32_t usage) {
  glBufferData(target, (GLsizeiptr)bytes, pData, usage);
}

void XOglBufferObject::SetSubData(uint32_t target, size_t offset, size_t bytes, const void* pData) {
  glBufferSubData(target, (GLintptr)offset, (GLsizeiptr)bytes, pData);
}
