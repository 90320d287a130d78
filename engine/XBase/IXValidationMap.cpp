/*
 * Defines the interface identifier that the header declares for validation maps.
 */
#include "XBase/IXValidationMap.h"

ZYM_DEFINE_GUID(IID_IXValidationMap, 0x1CF59735, 0xDDFC, 0x4B03, 0x8B8A, 0x11844DD87705);
