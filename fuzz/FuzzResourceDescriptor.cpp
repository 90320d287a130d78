// The class record of the resource fuzz targets' descriptor (see
// FuzzResourceDescriptor.h).
#include "FuzzResourceDescriptor.h"

ZYM_DEFINE_CLASS(FuzzDescriptor, XBaseResourceDescriptor, Xrm, kCategory_Object, 0x2F6B0C4E, 0x8A17, 0x4D35, 0xB9E2,
                 0x71C0D3A5F84B);
ZYM_INTERFACE_MAP(FuzzDescriptor, ZYM_INTERFACE(IXBaseResourceDescriptor), ZYM_INTERFACE(IXSerializable));
