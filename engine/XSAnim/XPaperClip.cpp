/*
 * Describes the fields of a clip whose frames are packed as 16-bit integers, checks that data and
 * unpacks single nodes from it. Frame data starts with a base block of eight values per node,
 * which is frame 0. Each later frame has a block holding only the elements marked active for a
 * node, found through the node's offset. GetNodeElements does no bounds checks on the data, so
 * Check must first have returned null for the same node count.
 */
#include "XSAnim/XPaperClip.h"

#include "XCtr/XContainerFields.h"
#include "XSAnim/XSAnimUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(XPaperClip);

ZYM_DEFINE_CONTAINER(XPaperClip, XContainer, XSAnim, 0, 0xC5BD3A28, 0x4209, 0x4E63, 0x9103, 0xB1AD7BA14FE0);
ZYM_CONTAINER_FIELDS(XPaperClip, ZYM_FIELD(Name, m_Name, XSFStringDescriptor, 0x08, nullptr, GetName, SetName),
                     ZYM_FIELD(NumFrames, m_nNumFrames, XSFUint32Descriptor, 0x08, nullptr, GetNumFrames, SetNumFrames,
                               0),
                     ZYM_ARRAY_FIELD(ActiveNodeElements, m_ActiveNodeElements, XMFUint32Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(NodeOffsets, m_NodeOffsets, XMFUint32Descriptor, 0x09, nullptr),
                     ZYM_FIELD(FrameNodeSize, m_nFrameNodeSize, XSFUint32Descriptor, 0x08, nullptr, GetFrameNodeSize,
                               SetFrameNodeSize, 0),
                     ZYM_ARRAY_FIELD(NodeOrder, m_NodeOrder, XMFUint8Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(FrameData, m_FrameData, XMFInt16Descriptor, 0x09, nullptr));

namespace {

constexpr uint64_t kBaseValuesPerNode = 8;

// The values a frame holds for a node with these element bits.
uint64_t FrameValueCount(uint32_t active) {
  // Matrix and texture frame together give 4 + 1 = 5. The counts must match what GetNodeElements
  // reads.
  return (active & kPaperElement_Matrix ? 4 : 0) + (active & kPaperElement_Offset ? 3 : 0) +
         (active & kPaperElement_TextureFrame ? 1 : 0);
}

}  // namespace

// Returns null when the data fits, otherwise the reason it does not. The array sizes are tested
// first because the later loops index by node.
const char* XPaperClip::Check(uint32_t nodeCount, uint32_t textureFrames) const {
  if (m_ActiveNodeElements.GetCount() != nodeCount || m_NodeOffsets.GetCount() != nodeCount ||
      m_NodeOrder.GetCount() != nodeCount)
    return "per-node arrays do not match the node count";
  for (uint32_t k = 0; k < nodeCount; ++k)
    if (m_NodeOrder[k] >= nodeCount) return "node order names a node that does not exist";
  if (m_nNumFrames == 0) return "no frames";
  const uint64_t size = m_FrameData.GetCount();
  const int16_t* pData = m_FrameData.GetData();
  if (kBaseValuesPerNode * nodeCount > size) return "frame data shorter than the base block";
  for (uint32_t n = 0; n < nodeCount; ++n) {
    // The texture frame is the last of a node's eight base values. It is signed, so negatives are
    // ruled out before the unsigned comparison.
    int16_t t = pData[kBaseValuesPerNode * n + 7];
    if (t < 0 || (uint32_t)t >= textureFrames) return "texture frame out of range";
  }
  for (uint32_t n = 0; n < nodeCount; ++n) {
    uint32_t active = m_ActiveNodeElements[n];
    uint64_t count = FrameValueCount(active);
    // A node without active elements, or a clip with only its base frame, reads nothing beyond the
    // base block.
    if (count == 0 || m_nNumFrames < 2) continue;
    // Each frame's block starts one FrameNodeSize after the previous one:
    // the last frame's block is the furthest.
    uint64_t last = kBaseValuesPerNode * nodeCount + (uint64_t)(m_nNumFrames - 2) * m_nFrameNodeSize + m_NodeOffsets[n];
    // With 2 nodes, 3 frames, a frame size of 10 and an offset of 5, the last block starts at 16 +
    // 10 + 5 = 31; a matrix there needs 35 values in all.
    if (last + count > size) return "frame data shorter than the frames";
    if (!(active & kPaperElement_TextureFrame)) continue;
    // The texture frame comes last among a node's values, hence count - 1. The size test above
    // keeps every step of the loop inside the data.
    uint64_t at = kBaseValuesPerNode * nodeCount + m_NodeOffsets[n] + count - 1;
    for (uint32_t f = 1; f < m_nNumFrames; ++f, at += m_nFrameNodeSize) {
      int16_t t = pData[at];
      if (t < 0 || (uint32_t)t >= textureFrames) return "texture frame out of range";
    }
  }
  return nullptr;
}

// Starts from the node's base values and replaces those active in frame f, so inactive elements
// keep their frame 0 value throughout the clip.
PaperNodeElements XPaperClip::GetNodeElements(uint32_t nodeCount, uint32_t n, uint32_t f) const {
  ZYM_ASSERT(n < nodeCount && f < m_nNumFrames);
  const int16_t* pData = m_FrameData.GetData();
  const int16_t* pBase = pData + kBaseValuesPerNode * n;
  PaperNodeElements e;
  e.a = pBase[0] / kValueScale;
  e.b = pBase[1] / kValueScale;
  e.c = pBase[2] / kValueScale;
  e.d = pBase[3] / kValueScale;
  e.x = pBase[4] / kValueScale;
  e.y = pBase[5] / kValueScale;
  e.z = pBase[6] / kValueScale;
  // An index, so it is not divided by the value scale.
  e.textureFrame = pBase[7];
  if (f == 0) return e;
  uint32_t active = m_ActiveNodeElements[n];
  // Frame 1 is the first block after the base, hence f - 1. For 2 nodes, frame size 10 and offset
  // 5, frame 2 is read from 16 + 10 + 5 = 31.
  const int16_t* p = pData + kBaseValuesPerNode * nodeCount + (uint64_t)(f - 1) * m_nFrameNodeSize + m_NodeOffsets[n];
  if (active & kPaperElement_Matrix) {
    e.a = p[0] / kValueScale;
    e.b = p[1] / kValueScale;
    e.c = p[2] / kValueScale;
    e.d = p[3] / kValueScale;
    // Elements are packed without gaps, so the pointer advances only past those present.
    p += 4;
  }
  if (active & kPaperElement_Offset) {
    e.x = p[0] / kValueScale;
    e.y = p[1] / kValueScale;
    e.z = p[2] / kValueScale;
    p += 3;
  }
  if (active & kPaperElement_TextureFrame) e.textureFrame = p[0];
  return e;
}
