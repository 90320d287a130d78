#include "XSOGLES/XOglVertexBuffer.h"

#include <GL/gl.h>
#include <cstddef>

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
}

namespace {

constexpr GLenum kArrayBuffer = 0x8892;  // GL_ARRAY_BUFFER
constexpr GLenum kStaticDraw = 0x88E4;   // GL_STATIC_DRAW

// An offset into the bound buffer in the pointer argument of the array
// calls.
const void* BufferOffset(size_t offset) { return reinterpret_cast<const void*>(offset); }

}  // namespace

XOglVertexBuffer::~XOglVertexBuffer() {
  if (m_uName != 0 && m_uGeneration == XOglContext::GetGeneration() && Xgl::g_pApiState != nullptr) {
    const GLuint name = m_uName;
    glDeleteBuffers(1, &name);
  }
}

void XOglVertexBuffer::SetVertices(const Vertex* pVertices, uint32_t count) {
  m_Vertices.assign(pVertices, pVertices + count);
  m_bStale = true;
}

bool XOglVertexBuffer::Bind() {
  if (m_Vertices.empty() || Xgl::g_pApiState == nullptr) return false;
  // A name of a context that is gone is not this context's: the vertices
  // go into a new buffer.
  const uint32_t generation = XOglContext::GetGeneration();
  if (m_uName != 0 && m_uGeneration != generation) m_uName = 0;
  if (m_uName == 0) {
    GLuint name = 0;
    glGenBuffers(1, &name);
    if (name == 0) return false;
    m_uName = name;
    m_uGeneration = generation;
    m_bStale = true;
  }
  glBindBuffer(kArrayBuffer, m_uName);
  if (m_bStale) {
    glBufferData(kArrayBuffer, (GLsizeiptr)(m_Vertices.size() * sizeof(Vertex)), m_Vertices.data(), kStaticDraw);
    m_bStale = false;
    ++m_uUploads;
  }
  glVertexPointer(3, GL_FLOAT, sizeof(Vertex), BufferOffset(offsetof(Vertex, x)));
  Xgl::xglClientActiveTexture(0);
  glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), BufferOffset(offsetof(Vertex, u)));
  // The pointers keep the buffer; the next client arrays must not be read
  // as offsets into it.
  glBindBuffer(kArrayBuffer, 0);
  Xgl::State& state = *Xgl::g_pApiState;
  state.SetWantedClientArray(Xgl::kClientArrayVertex, true);
  state.SetWantedClientArray(Xgl::kClientArrayNormal, false);
  state.SetWantedClientArray(Xgl::kClientArrayColor, false);
  Xgl::xglEnableTextureClientState();
  state.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
  return true;
}

bool XOglVertexBuffer::Draw(uint32_t mode, uint32_t first, uint32_t count) const {
  if (m_uName == 0 || count == 0 || (uint64_t)first + count > m_Vertices.size()) return false;
  Xgl::xglDrawArrays(mode, (int)first, (int)count);
  return true;
}
