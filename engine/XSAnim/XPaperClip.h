// One paper-clip animation: a run of fixed-rate frames giving every node of
// the figure a 2 x 2 transform in the paper plane, an offset and a texture
// frame, quantised to 16-bit integers (matrix and offset values are the
// stored integer / 128).
//
// FrameData holds first a base block of eight values per node (matrix a, b,
// c, d; offset x, y, z; texture frame), then for each frame f from 1 to
// NumFrames - 1 a block of FrameNodeSize values starting at
// 8 * nodes + (f - 1) * FrameNodeSize, in which node n's values start
// NodeOffsets[n] further and hold, as the bits of ActiveNodeElements[n]
// say: 0x02 the four matrix values, 0x01 the three offset values, 0x04 the
// texture frame. Elements a frame does not hold keep their base values;
// frame 0 is the base block alone. NodeOrder gives the drawing order.
#pragma once

#include "XBase/XString.h"
#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"

ZYM_DECLARE_CLASS(XPaperClip);
ZYM_DECLARE_SUBTYPE(XPaperClip);

// The element bits of ActiveNodeElements.
enum PaperNodeElementBits : uint32_t {
  kPaperElement_Offset = 0x01,
  kPaperElement_Matrix = 0x02,
  kPaperElement_TextureFrame = 0x04,
};

// One node's elements in one frame: matrix (a, b, c, d), offset and texture
// frame, already divided by 128 where scaled.
struct PaperNodeElements {
  float a, b, c, d;
  float x, y, z;
  int32_t textureFrame;
};

class XPaperClip : public XContainer {
  ZYM_CONTAINER(XPaperClip);

 public:
  // The scale of the stored matrix and offset values.
  static constexpr float kValueScale = 128.0f;

  explicit XPaperClip(uint32_t id = c_class.GetId()) : XContainer(id) {}

  const XString& GetName() const { return m_Name; }
  void SetName(const XString& name) { m_Name = name; }
  uint32_t GetNumFrames() const { return m_nNumFrames; }
  void SetNumFrames(uint32_t n) { m_nNumFrames = n; }
  ZymMF<uint32_t>& GetActiveNodeElements() { return m_ActiveNodeElements; }
  const ZymMF<uint32_t>& GetActiveNodeElements() const { return m_ActiveNodeElements; }
  ZymMF<uint32_t>& GetNodeOffsets() { return m_NodeOffsets; }
  const ZymMF<uint32_t>& GetNodeOffsets() const { return m_NodeOffsets; }
  uint32_t GetFrameNodeSize() const { return m_nFrameNodeSize; }
  void SetFrameNodeSize(uint32_t n) { m_nFrameNodeSize = n; }
  ZymMF<uint8_t>& GetNodeOrder() { return m_NodeOrder; }
  const ZymMF<uint8_t>& GetNodeOrder() const { return m_NodeOrder; }
  ZymMF<int16_t>& GetFrameData() { return m_FrameData; }
  const ZymMF<int16_t>& GetFrameData() const { return m_FrameData; }

  // Checks the clip against a figure of nodeCount nodes and textureFrames
  // atlas frames: per-node arrays of one entry per node, a drawing order of
  // node indices, at least one frame, every frame's values inside FrameData
  // and every texture frame index below textureFrames. Returns a text
  // saying what is wrong, or null when the clip is sound.
  const char* Check(uint32_t nodeCount, uint32_t textureFrames) const;
  // Node n's elements in frame f. The clip must have passed Check, n must
  // be below the node count and f below NumFrames.
  PaperNodeElements GetNodeElements(uint32_t nodeCount, uint32_t n, uint32_t f) const;

 private:
  XString m_Name;
  uint32_t m_nNumFrames = 0;
  ZymMF<uint32_t> m_ActiveNodeElements;
  ZymMF<uint32_t> m_NodeOffsets;
  uint32_t m_nFrameNodeSize = 0;
  ZymMF<uint8_t> m_NodeOrder;
  ZymMF<int16_t> m_FrameData;
};
