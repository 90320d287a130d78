/*
 * Keeps a copy of the vertices in memory and draws them from an OpenGL buffer object. SetVertices
 * only marks the copy stale; Bind uploads it when needed and sets up the arrays, and Draw issues
 * the call. Bind must therefore come before Draw, and again after SetVertices.
 */
#include "XSOGLES/XOglVertexBuffer.h"

#include <GL/gl.h>
#include <cstddef>

#include "XSOGLES/Xgl.h"

void XOglVertexBuffer::SetVertices(const Vertex* pVertices, uint32_t count) {
  m_Vertices.assign(pVertices, pVertices + count);
  m_bStale = true;
}

bool XOglVertexBuffer::Bind() {
  if (m_Vertices.empty()) return false;
  // In a new context the vertices go into a new buffer.
  bool bFresh = false;
  if (!m_Buffer.Bind(XOglBufferObject::kArrayTarget, &bFresh)) return false;
  if (bFresh || m_bStale) {
    XOglBufferObject::SetData(XOglBufferObject::kArrayTarget, m_Vertices.size() * sizeof(Vertex), m_Vertices.data(),
                              XOglBufferObject::kStaticDraw);
    m_bStale = false;
    ++m_uUploads;
  }
  glVertexPointer(3, GL_FLOAT, sizeof(Vertex), XOglBufferObject::Offset(offsetof(Vertex, x)));
  Xgl::xglClientActiveTexture(0);
  glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), XOglBufferObject::Offset(offsetof(Vertex, u)));
  // The pointers keep the buffer; the next client arrays must not be read
  // as offsets into it.
  XOglBufferObject::Unbind(XOglBufferObject::kArrayTarget);
  Xgl::State& state = *Xgl::g_pApiState;
  state.SetWantedClientArray(Xgl::kClientArrayVertex, true);
  state.SetWantedClientArray(Xgl::kClientArrayNormal, false);
  state.SetWantedClientArray(Xgl::kClientArrayColor, false);
  Xgl::xglEnableTextureClientState();
  // With the colour array off, the current colour applies to every vertex; white leaves a
  // modulated texture's colours unchanged.
  state.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
  return true;
}

bool XOglVertexBuffer::Draw(uint32_t mode, uint32_t first, uint32_t count) const {
  // The sum is widened to 64 bits: first 0xFFFFFFFF with count 2 would wrap to 1 in 32 bits and
  // pass the range check.
  if (m_Buffer.GetName() == 0 || count == 0 || (uint64_t)first + count > m_Vertices.size()) return false;
  Xgl::xglDrawArrays(mode, (int)first, (int)count);
  return true;
}
