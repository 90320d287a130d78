// Vertices that stay put between frames (a position and a texture
// coordinate each) kept in an OpenGL buffer object: uploaded once and drawn
// in runs from there, so that a draw neither hands the driver client arrays
// nor makes it copy them again.
// Drawing goes through the OpenGL state shadow (Xgl.h) like the rest of the
// draw code: Bind points the vertex and texture-coordinate arrays of unit 0
// into the buffer with the colour array off and the colour white, and the
// arrays' pointers are left to the next geometry, which sets its own.
//
// The buffer belongs to the OpenGL context it was made in: after that
// context is gone (XOglContext's generation has moved on) the vertices are
// uploaded again into a new buffer on the next Bind. Without a current
// context nothing is sent.
#pragma once

#include <cstdint>
#include <vector>

#include "XSOGLES/XOglBufferObject.h"

class XOglVertexBuffer {
 public:
  struct Vertex {
    float x, y, z;
    float u, v;
  };

  XOglVertexBuffer() = default;
  XOglVertexBuffer(const XOglVertexBuffer&) = delete;
  XOglVertexBuffer& operator=(const XOglVertexBuffer&) = delete;

  // Takes the vertices; they go to OpenGL on the next Bind.
  void SetVertices(const Vertex* pVertices, uint32_t count);
  uint32_t GetCount() const { return (uint32_t)m_Vertices.size(); }
  const Vertex* GetVertices() const { return m_Vertices.data(); }

  // Uploads the vertices when they are new to the context and points the arrays at the buffer; false (nothing
  // bound) with no vertices or no current context.
  bool Bind();
  // Draws vertices [first, first + count) of the bound buffer as the
  // primitive mode (a GL primitive enumerant); a run that reaches past the
  // vertices is not drawn. Bind must have succeeded since the last draw of
  // other geometry.
  bool Draw(uint32_t mode, uint32_t first, uint32_t count) const;

  // The buffer's OpenGL name (0 before the first Bind) and how many times
  // the vertices were uploaded.
  uint32_t GetName() const { return m_Buffer.GetName(); }
  uint32_t GetUploads() const { return m_uUploads; }

 private:
  std::vector<Vertex> m_Vertices;
  XOglBufferObject m_Buffer;
  // The vertices changed since the last upload.
  bool m_bStale = true;
  uint32_t m_uUploads = 0;
};
