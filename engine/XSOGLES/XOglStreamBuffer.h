// Vertices made anew for every draw (sprite and text batches) streamed
// through one OpenGL buffer object used as a ring: each batch is copied in
// after the one before it, and when the ring is full its storage is given
// back to the driver (orphaned) and filling starts again at the front. A
// draw then reads its vertices from the buffer, and the driver neither
// copies client arrays at every call nor takes fresh memory for them.
//
// Reserve takes room for a batch and leaves the buffer bound to the array
// target; Fill copies the batch's arrays into that room, and the caller
// points its arrays at their offsets; Unbind must follow before any client
// array is pointed at (the pointers keep the buffer). The buffer belongs to
// the OpenGL context it was made in: after that context is gone
// (XOglContext's generation has moved on) a new one is made on the next
// Reserve. Without a current context, or for a batch larger than the ring,
// Reserve takes nothing and the caller draws from client arrays.
#pragma once

#include <cstdint>

#include "XSOGLES/XOglBufferObject.h"

class XOglStreamBuffer {
 public:
  // The ring's size in bytes: several frames of the batches the draw
  // action's temporary buffer holds.
  static constexpr uint32_t kDefaultSize = 1u << 20;

  explicit XOglStreamBuffer(uint32_t size = kDefaultSize) : m_uSize(size) {}
  XOglStreamBuffer(const XOglStreamBuffer&) = delete;
  XOglStreamBuffer& operator=(const XOglStreamBuffer&) = delete;

  // Takes bytes of room at a 16-byte aligned offset (*pOffset), orphaning
  // the storage first when the rest of the ring is too small, and leaves the
  // buffer bound to the array target. False, with nothing bound, when bytes
  // is 0 or larger than the ring, or there is no current context.
  bool Reserve(uint32_t bytes, uint32_t* pOffset);
  // Copies bytes of pData to offset of the bound buffer: inside the room the
  // last Reserve took.
  void Fill(uint32_t offset, const void* pData, uint32_t bytes);
  // Unbinds the array target.
  static void Unbind();
  // The pointer argument of the array calls for an offset into the bound
  // buffer.
  static const void* Offset(uint32_t offset) { return XOglBufferObject::Offset(offset); }

  uint32_t GetSize() const { return m_uSize; }
  // The buffer's OpenGL name (0 before the first Write), where the next
  // batch goes, and how many times the storage was taken anew.
  uint32_t GetName() const { return m_Buffer.GetName(); }
  uint32_t GetHead() const { return m_uHead; }
  uint32_t GetOrphans() const { return m_uOrphans; }

 private:
  uint32_t m_uSize;
  XOglBufferObject m_Buffer;
  uint32_t m_uHead = 0;
  uint32_t m_uOrphans = 0;
};
