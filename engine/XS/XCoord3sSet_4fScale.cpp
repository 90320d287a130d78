/*
 * Registers the short position set with a float scale and decodes its elements.
 */
#include "XS/XCoord3sSet_4fScale.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XCoord3sSet_4fScale, XCoord3sSet, XS, 0, 0x6CA85B5A, 0x23E2, 0x40F1, 0xB000, 0xBF667408DF49);
ZYM_CONTAINER_FIELDS(XCoord3sSet_4fScale,
                     ZYM_FIELD(Scale, m_Scale, XSFCoord4fDescriptor, 0x08, nullptr, GetScale, SetScale));

XVector3 XCoord3sSet_4fScale::Decode(const XVector3s& element) const {
  // With Scale.x = 2, a stored 16384 gives 16384 * 2 / 32768 = 1.
  return {(float)element.x * m_Scale.x / 32768.0f, (float)element.y * m_Scale.y / 32768.0f,
          (float)element.z * m_Scale.z / 32768.0f};
}
