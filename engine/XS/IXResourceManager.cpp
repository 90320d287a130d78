/*
 * Defines the identifier under which the resource manager interface is known.
 */
#include "XS/IXResourceManager.h"

ZYM_DEFINE_GUID(IID_IXResourceManager, 0x2B9E6D70, 0x81C3, 0x4F25, 0xA6D4, 0x0E93C5B17A68);
