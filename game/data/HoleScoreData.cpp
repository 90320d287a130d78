/*
 * Describes one hole's result as three unsigned numbers.
 */
#include "data/HoleScoreData.h"

#include "XCtr/XContainerFields.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(HoleScoreData);
ZYM_DEFINE_CONTAINER(HoleScoreData, XContainer, PlobsVAZ, 0, 0xB92D50FD, 0xE7B9, 0x47CD, 0xB0FC, 0xC1C4867C5119);
// Strokes default to 0, which marks a hole not played. Strokes of 4, 0 and 3 thus total 7 over two
// played holes, not three.
ZYM_CONTAINER_FIELDS(HoleScoreData,
                     ZYM_FIELD(Strokes, m_nStrokes, XSFUint32Descriptor, 0x08, nullptr, GetStrokes, SetStrokes, 0),
                     ZYM_FIELD(Time, m_nTime, XSFUint32Descriptor, 0x08, nullptr, GetTime, SetTime, 0),
                     ZYM_FIELD(Damage, m_nDamage, XSFUint32Descriptor, 0x08, nullptr, GetDamage, SetDamage, 0));
