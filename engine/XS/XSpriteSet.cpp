/*
 * Registers the sprite set's fields and answers per-sprite queries on its parallel arrays. The
 * queries take their defaults or shared entries from the array lengths, and assert their index
 * against GetSpriteCount, which in turn asserts the lengths. The sprites-changed byte has no field
 * here.
 */
#include "XS/XSpriteSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XSpriteSet, XGeometry, XS, 0, 0x40EC7673, 0xFB47, 0x4B31, 0xA3FC, 0xF96EC0C4BBBA);
ZYM_CONTAINER_FIELDS(XSpriteSet, ZYM_ARRAY_FIELD(FrameNumber, m_FrameNumber, XMFUint8Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Position, m_Position, XMFCoord3fDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Rotation, m_Rotation, XMFFloat32Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Size, m_Size, XMFVector2fDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Color, m_Color, XMFColor4ubDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Enable, m_Enable, XMFUint8Descriptor, 0x09, nullptr),
                     ZYM_FIELD(CurrentVBStride, m_nCurrentVBStride, XSFUint32Descriptor, 0x0C, nullptr,
                               GetCurrentVBStride, SetCurrentVBStride, 0),
                     ZYM_FIELD(IndexAPIHandle, m_nIndexAPIHandle, XSFUint32Descriptor, 0x0C, nullptr, GetIndexAPIHandle,
                               SetIndexAPIHandle, 0),
                     ZYM_FIELD(CurrentMaxSpriteCount, m_nCurrentMaxSpriteCount, XSFUint32Descriptor, 0x0C, nullptr,
                               GetCurrentMaxSpriteCount, SetCurrentMaxSpriteCount, 0),
                     ZYM_FIELD(RenderHints, m_nRenderHints, XSFUint8Descriptor, 0x0C, nullptr, GetRenderHints,
                               SetRenderHints, 0));

// With 3 frame numbers, Position must have 3 entries, Rotation and Enable 0 or 3, and Size and
// Color 0, 1 or 3; a Size of 2 entries trips the assertion.
uint32_t XSpriteSet::GetSpriteCount() const {
  const uint32_t n = m_FrameNumber.GetCount();
  ZYM_ASSERT(m_Position.GetCount() == n);
  ZYM_ASSERT(m_Rotation.GetCount() == 0 || m_Rotation.GetCount() == n);
  ZYM_ASSERT(m_Enable.GetCount() == 0 || m_Enable.GetCount() == n);
  ZYM_ASSERT(m_Size.GetCount() <= 1 || m_Size.GetCount() == n);
  ZYM_ASSERT(m_Color.GetCount() <= 1 || m_Color.GetCount() == n);
  return n;
}

XVector2f XSpriteSet::GetSpriteSize(uint32_t i) const {
  ZYM_ASSERT(i < GetSpriteCount());
  if (m_Size.GetCount() == 0) return XVector2f{1.0f, 1.0f};
  // A single entry serves every sprite: with one size, sprite 5 reads entry 0; with one per sprite
  // it reads entry 5.
  return m_Size[m_Size.GetCount() == 1 ? 0 : i];
}

XColor4ub XSpriteSet::GetSpriteColor(uint32_t i) const {
  ZYM_ASSERT(i < GetSpriteCount());
  if (m_Color.GetCount() == 0) return XColor4ub{255, 255, 255, 255};
  return m_Color[m_Color.GetCount() == 1 ? 0 : i];
}

bool XSpriteSet::IsSpriteEnabled(uint32_t i) const {
  ZYM_ASSERT(i < GetSpriteCount());
  // Enable has no shared form, so a lone entry for several sprites would be indexed past its end;
  // the length assertion rules that out.
  return m_Enable.GetCount() == 0 || m_Enable[i] != 0;
}
