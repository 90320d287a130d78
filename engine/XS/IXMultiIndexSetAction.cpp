/*
 * Defines the interface identifier that the header declares for the multi-index conversion.
 */
#include "XS/IXMultiIndexSetAction.h"

ZYM_DEFINE_GUID(IID_IXMultiIndexSetAction, 0xA4E3FADB, 0x1710, 0x4FC8, 0x9A2E, 0xD7945A96EB05);
