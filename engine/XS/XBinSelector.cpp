/*
 * Registers the bin-choosing group and describes its two bin numbers as unsigned 8-bit fields.
 */
#include "XS/XBinSelector.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XBinSelector, XGroup, XS, 0, 0xD6A2E9C4, 0xC341, 0x496C, 0x80B7, 0xBE5DD0F3739B);
// The defaults, 1 for opaque and 2 for transparent, repeat the header's initialisers; keep the two
// in step.
ZYM_CONTAINER_FIELDS(XBinSelector,
                     ZYM_FIELD(OpaqueBin, m_nOpaqueBin, XSFUint8Descriptor, 0x08, nullptr, GetOpaqueBin, SetOpaqueBin,
                               1),
                     ZYM_FIELD(TransparentBin, m_nTransparentBin, XSFUint8Descriptor, 0x08, nullptr, GetTransparentBin,
                               SetTransparentBin, 2));
