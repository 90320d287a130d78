/*
 * Registers the one-colour set and its Color field, which is read and written through GetColor and
 * SetColor.
 */
#include "XS/XConstColorSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XConstColorSet, XColorSet, XS, 0, 0xBD86901B, 0x845C, 0x41BD, 0x8FAF, 0x0F352AE66A3C);
ZYM_CONTAINER_FIELDS(XConstColorSet,
                     ZYM_FIELD(Color, m_Color, XSFColor4fDescriptor, 0x08, nullptr, GetColor, SetColor));
