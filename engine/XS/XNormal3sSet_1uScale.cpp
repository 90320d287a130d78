/*
 * Registers the fixed-point normal set, which adds a fractional bit count to XNormal3sSet, and
 * decodes its elements to floats.
 */
#include "XS/XNormal3sSet_1uScale.h"

#include <cmath>

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XNormal3sSet_1uScale, XNormal3sSet, XS, 0, 0xE647218D, 0xA085, 0x4818, 0xA920, 0x98CBE16F26E2);
ZYM_CONTAINER_FIELDS(XNormal3sSet_1uScale, ZYM_FIELD(FractionalBits, m_nFractionalBits, XSFUint8Descriptor, 0x08,
                                                     nullptr, GetFractionalBits, SetFractionalBits, 0));

// Scaling by a power of two is exact, down to the smallest floats.
XVector3 XNormal3sSet_1uScale::Decode(const XVector3s& element) const {
  // The negative exponent makes ldexp divide: with 14 fractional bits, 16384 decodes to 1.0 and
  // -8192 to -0.5.
  const int shift = -(int)m_nFractionalBits;
  return {std::ldexp((float)element.x, shift), std::ldexp((float)element.y, shift),
          std::ldexp((float)element.z, shift)};
}
