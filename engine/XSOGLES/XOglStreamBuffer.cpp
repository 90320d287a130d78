#include "XSOGLES/XOglStreamBuffer.h"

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

namespace {

constexpr GLenum kStreamArrayTarget = 0x8892;  // GL_ARRAY_BUFFER
constexpr GLenum kStreamUsage = 0x88E0;        // GL_STREAM_DRAW

}  // namespace

XOglStreamBuffer::~XOglStreamBuffer() {
  if (m_uName != 0 && m_uGeneration == XOglContext::GetGeneration() && Xgl::g_pApiState != nullptr) {
    const GLuint name = m_uName;
    glDeleteBuffers(1, &name);
  }
}

bool XOglStreamBuffer::Reserve(uint32_t bytes, uint32_t* pOffset) {
  if (bytes == 0 || bytes > m_uSize || Xgl::g_pApiState == nullptr) return false;
  // A name of a context that is gone is not this context's.
  const uint32_t generation = XOglContext::GetGeneration();
  if (m_uName != 0 && m_uGeneration != generation) m_uName = 0;
  bool bFresh = false;
  if (m_uName == 0) {
    GLuint name = 0;
    glGenBuffers(1, &name);
    if (name == 0) return false;
    m_uName = name;
    m_uGeneration = generation;
    bFresh = true;
  }
  glBindBuffer(kStreamArrayTarget, m_uName);
  const uint32_t start = (m_uHead + 15u) & ~15u;
  if (bFresh || start > m_uSize || bytes > m_uSize - start) {
    // New storage: the draws still reading the old keep it until they are
    // done, and nothing waits for them.
    glBufferData(kStreamArrayTarget, (GLsizeiptr)m_uSize, nullptr, kStreamUsage);
    if (!bFresh) ++m_uOrphans;
    m_uHead = 0;
  } else {
    m_uHead = start;
  }
  *pOffset = m_uHead;
  m_uHead += bytes;
  return true;
}

void XOglStreamBuffer::Fill(uint32_t offset, const void* pData, uint32_t bytes) {
  if (bytes != 0) glBufferSubData(kStreamArrayTarget, (GLintptr)offset, (GLsizeiptr)bytes, pData);
}

void XOglStreamBuffer::Unbind() { glBindBuffer(kStreamArrayTarget, 0); }
