// The interface identifiers of the XXml unit, defined in one place for
// all of its interface headers.
#include "XXml/IXXmlObjectOutputStream.h"

ZYM_DEFINE_GUID(IID_IXXmlObjectOutputStream, 0x3B8E61C4, 0x7D25, 0x4F09, 0xA1C8, 0x5E92B04D7F13);
