/*
 * Registers the short position set scaled by a power of two and decodes its elements to floats.
 */
#include "XS/XCoord3sSet_1uScale.h"

#include <cmath>

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XCoord3sSet_1uScale, XCoord3sSet, XS, 0, 0xC327099F, 0x7DE0, 0x462A, 0x8F17, 0x9D9D64DF976A);
ZYM_CONTAINER_FIELDS(XCoord3sSet_1uScale, ZYM_FIELD(FractionalBits, m_nFractionalBits, XSFUint8Descriptor, 0x08,
                                                    nullptr, GetFractionalBits, SetFractionalBits, 0));

// Scaling by a power of two is exact, down to the smallest floats.
XVector3 XCoord3sSet_1uScale::Decode(const XVector3s& element) const {
  // With 8 fractional bits the shift is -8, so a stored 384 becomes 384 / 256 = 1.5; 0 bits leave
  // the integers unchanged.
  const int shift = -(int)m_nFractionalBits;
  return {std::ldexp((float)element.x, shift), std::ldexp((float)element.y, shift),
          std::ldexp((float)element.z, shift)};
}
