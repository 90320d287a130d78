/*
 * Registers the line stipple attribute with its two 16-bit fields; their defaults here, 1 and
 * 0xFFFF, match the member initialisers in the header.
 */
#include "XS/XLineStipple.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XLineStipple, XAttribute, XS, 0, 0x66284828, 0x7ABD, 0x4628, 0x968A, 0x2AF9FB521532);
ZYM_CONTAINER_FIELDS(XLineStipple,
                     ZYM_FIELD(RepeatFactor, m_nRepeatFactor, XSFUint16Descriptor, 0x08, nullptr, GetRepeatFactor,
                               SetRepeatFactor, 1),
                     ZYM_FIELD(Pattern, m_nPattern, XSFUint16Descriptor, 0x08, nullptr, GetPattern, SetPattern,
                               0xFFFF));
