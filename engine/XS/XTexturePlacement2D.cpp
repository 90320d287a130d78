#include "XS/XTexturePlacement2D.h"

#include <cmath>

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XTexturePlacement2D, XTextureMatrix, XS, 0, 0xDFBF2335, 0xCCE5, 0x465D, 0x8D60, 0x87A06CB24575);
ZYM_CONTAINER_FIELDS(XTexturePlacement2D,
                     ZYM_FIELD(Offset, m_Offset, XSFVector2fDescriptor, 0x08, nullptr, GetOffset, SetOffset),
                     ZYM_FIELD(RepeatUV, m_RepeatUV, XSFVector2fDescriptor, 0x08, nullptr, GetRepeatUV, SetRepeatUV),
                     ZYM_FIELD(RotateUV, m_fRotateUV, XSFFloat32Descriptor, 0x08, nullptr, GetRotateUV, SetRotateUV,
                               0.0f));

void XTexturePlacement2D::UpdateMatrix() {
  if (!(GetContainerFlags() & kContainerFlag_Changed)) return;
  // The rotation by -RotateUV about z.
  const float angle = -m_fRotateUV;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  m_Matrix = XMatrix4::Identity;
  m_Matrix.m11 = c;
  m_Matrix.m12 = -s;
  m_Matrix.m21 = s;
  m_Matrix.m22 = c;
  // Points meet these in the reverse order: scaled by the repeat, moved by
  // the offset and to the centre, rotated, moved back.
  m_Matrix.PreTranslate(-0.5f, -0.5f, 0.0f);
  m_Matrix.PreTranslate(m_Offset.x, m_Offset.y, 0.0f);
  m_Matrix.PreScale(m_RepeatUV.x, m_RepeatUV.y, 0.0f);
  m_Matrix.PostTranslate(0.5f, 0.5f, 0.0f);
  SetContainerFlags((uint8_t)(GetContainerFlags() & ~kContainerFlag_Changed));
}
