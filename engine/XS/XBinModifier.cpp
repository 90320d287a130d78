/*
 * Registers the bin-offsetting group and describes its two offsets as signed 8-bit fields.
 */
#include "XS/XBinModifier.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XBinModifier, XGroup, XS, 0, 0xE23BC99B, 0xDF77, 0x4542, 0x9F75, 0xBE560952B306);
// An offset can run from -128 to 127; the default 0, repeated in the header's initialisers, leaves
// the bin as it is.
ZYM_CONTAINER_FIELDS(XBinModifier,
                     ZYM_FIELD(OpaqueModifier, m_nOpaqueModifier, XSFInt8Descriptor, 0x08, nullptr, GetOpaqueModifier,
                               SetOpaqueModifier, 0),
                     ZYM_FIELD(TransparentModifier, m_nTransparentModifier, XSFInt8Descriptor, 0x08, nullptr,
                               GetTransparentModifier, SetTransparentModifier, 0));
