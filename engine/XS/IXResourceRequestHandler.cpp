/*
 * Holds the one definition of the resource loader's interface identifier.
 */
#include "XS/IXResourceRequestHandler.h"

ZYM_DEFINE_GUID(IID_IXResourceRequestHandler, 0x6FA3B2C1, 0x0D4E, 0x4B8A, 0x9E21, 0x5C7D3A18F402);
