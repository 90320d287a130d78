/*
 * Defines the interface identifier that the header declares for the mip-map action.
 */
#include "XS/IXCalculateMipMapsAction.h"

ZYM_DEFINE_GUID(IID_IXCalculateMipMapsAction, 0xD7DED0B8, 0x6D4F, 0x49D2, 0xA1FA, 0x7EF5A1341929);
