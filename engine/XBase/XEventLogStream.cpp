/*
 * Supplies the class object and interface map; the writing itself is inherited from XLogStream.
 */
#include "XBase/XEventLogStream.h"

#include "XBase/XBaseUnit.h"

ZYM_DEFINE_ABSTRACT_CLASS(XEventLogStream, XLogStream, XBase, kCategory_Object, 0x7BBF6614, 0x81D1, 0x4B80, 0xA6E4,
                          0x5C0D3F1A8B27);
ZYM_INTERFACE_MAP(XEventLogStream, ZYM_INTERFACE(IXSequentialStream));
