/*
 * Registers the boolean export attribute as a container class and describes its single field,
 * giving the getter and setter that reach it.
 */
#include "XS/XExportAttributeBool.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XExportAttributeBool, XExportAttribute, XS, 0, 0x0BAE18FF, 0x3243, 0x4D48, 0x840D, 0x845F6DAD0385);
ZYM_CONTAINER_FIELDS(XExportAttributeBool, ZYM_FIELD(BoolAttribute, m_bBoolAttribute, XSFBoolDescriptor, 0x08, nullptr,
                                                     GetBoolAttribute, SetBoolAttribute, false));
