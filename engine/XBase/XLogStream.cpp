/*
 * Defines the class and its interface map; the stream's behaviour comes from XPrefixStream.
 */
#include "XBase/XLogStream.h"

#include "XBase/XBaseUnit.h"

ZYM_DEFINE_ABSTRACT_CLASS(XLogStream, XPrefixStream, XBase, kCategory_Object, 0x1F0F2E8F, 0x0EAA, 0x414C, 0xB0CE,
                          0x9821A0C19916);
ZYM_INTERFACE_MAP(XLogStream, ZYM_INTERFACE(IXSequentialStream));
