// An OpenGL buffer object's name, kept with the context generation it was
// made in, and the buffer-object calls the draw code makes through it. The
// name belongs to the context it was made in: after that context is gone
// (XOglContext's generation has moved on) the next Bind makes a new one and
// says so, so that its owner puts its data in again.
#pragma once

#include <cstddef>
#include <cstdint>

class XOglBufferObject {
 public:
  // The array target (GL_ARRAY_BUFFER).
  static constexpr uint32_t kArrayTarget = 0x8892;
  // Usage hints: data given once and drawn many times (GL_STATIC_DRAW), or
  // given anew for a draw or a few (GL_STREAM_DRAW).
  static constexpr uint32_t kStaticDraw = 0x88E4;
  static constexpr uint32_t kStreamDraw = 0x88E0;

  XOglBufferObject() = default;
  // Deletes the buffer when its context is still the current one.
  ~XOglBufferObject();
  XOglBufferObject(const XOglBufferObject&) = delete;
  XOglBufferObject& operator=(const XOglBufferObject&) = delete;

  // Binds the buffer to target, making a name first when there is none for
  // the current context (*pFresh is then true: the buffer has no storage
  // yet). False, with nothing bound, without a current context or when
  // OpenGL gives no name.
  bool Bind(uint32_t target, bool* pFresh);
  static void Unbind(uint32_t target);
  // Storage of bytes for the buffer bound to target, filled from pData (or
  // left undefined when null); the old storage is the driver's to free once
  // no draw reads it.
  static void SetData(uint32_t target, size_t bytes, const void* pData, uint32_t usage);
  // Copies bytes of pData to offset of the buffer bound to target.
  static void SetSubData(uint32_t target, size_t offset, size_t bytes, const void* pData);
  // The pointer argument of the array calls for an offset into the bound
  // buffer.
  static const void* Offset(size_t offset) { return reinterpret_cast<const void*>(offset); }

  // The OpenGL name (0 before the first Bind).
  uint32_t GetName() const { return m_uName; }

 private:
  uint32_t m_uName = 0;
  // The context generation the name belongs to.
  uint32_t m_uGeneration = 0;
};
