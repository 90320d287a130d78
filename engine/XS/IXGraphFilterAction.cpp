/*
 * Defines the interface identifier that the header declares for chainable filter actions.
 */
#include "XS/IXGraphFilterAction.h"

ZYM_DEFINE_GUID(IID_IXGraphFilterAction, 0x8446E3C9, 0x42CE, 0x496E, 0xB82A, 0x7E993641188A);
