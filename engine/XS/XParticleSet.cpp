/*
 * Describes the five per-particle arrays as fields and gives checked access to the particle count
 * and to a particle's font frame.
 */
#include "XS/XParticleSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XParticleSet, XGeometry, XS, 0, 0xE5BFAFCC, 0xD9F2, 0x4DFD, 0x9507, 0xA68A34C25482);
ZYM_CONTAINER_FIELDS(XParticleSet, ZYM_ARRAY_FIELD(PositionSize, m_PositionSize, XMFCoord4fDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Alpha, m_Alpha, XMFFloat32Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Color, m_Color, XMFColor4fDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Frame, m_Frame, XMFFloat32Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Rotation, m_Rotation, XMFFloat32Descriptor, 0x09, nullptr));

// PositionSize sets the count and the four optional arrays are checked against it: with 10
// particles, Alpha may hold 0 or 10 entries, not 9.
uint32_t XParticleSet::GetParticleCount() const {
  const uint32_t n = m_PositionSize.GetCount();
  ZYM_ASSERT(m_Alpha.GetCount() == 0 || m_Alpha.GetCount() == n);
  ZYM_ASSERT(m_Color.GetCount() == 0 || m_Color.GetCount() == n);
  ZYM_ASSERT(m_Frame.GetCount() == 0 || m_Frame.GetCount() == n);
  ZYM_ASSERT(m_Rotation.GetCount() == 0 || m_Rotation.GetCount() == n);
  return n;
}

uint32_t XParticleSet::GetParticleFrame(uint32_t i, uint32_t frameCount) const {
  ZYM_ASSERT(i < GetParticleCount());
  // Without frames the answer is 0 before frameCount is looked at.
  if (m_Frame.GetCount() == 0) return 0;
  const float f = m_Frame[i];
  // A frame outside [0, frameCount) cannot name a rectangle of the font;
  // the comparison is made on the float so that no out-of-range value is
  // converted.
  ZYM_ASSERT(f >= 0.0f && f < (float)frameCount);
  // Truncates toward zero: 2.7 with 4 frames gives frame 2.
  return (uint32_t)f;
}
