/*
 * Registers StringName with the container system and describes its two fields, each tied to a
 * member and to its accessors in the class.
 */
#include "data/StringName.h"

#include "XCtr/XContainerFields.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(StringName);
ZYM_DEFINE_CONTAINER(StringName, XContainer, PlobsVAZ, 0, 0x38543578, 0x9EE1, 0x42C9, 0x8453, 0x855F32CBFE4C);
ZYM_CONTAINER_FIELDS(StringName, ZYM_FIELD(Name, m_Name, XSFStringDescriptor, 0x08, nullptr, GetName, SetName),
                     ZYM_FIELD(Translatable, m_bTranslatable, XSFBoolDescriptor, 0x08, nullptr, GetTranslatable,
                               SetTranslatable, false));
