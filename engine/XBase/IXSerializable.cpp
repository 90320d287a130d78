/*
 * Defines the identifier by which an object is asked for IXSerializable.
 */
#include "XBase/IXSerializable.h"

ZYM_DEFINE_GUID(IID_IXSerializable, 0x2B1C4AB5, 0xAB34, 0x4BE6, 0x8388, 0x9E6EF32D0595);
