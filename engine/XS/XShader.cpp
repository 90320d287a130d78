/*
 * Registers the shader base class with its Flags and Name fields, and defines the sub-type that
 * typed references such as XShape's Shader field name.
 */
#include "XS/XShader.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(XShader);

ZYM_DEFINE_CONTAINER(XShader, XContainer, XS, 0, 0x58A4C3A0, 0x8C4D, 0x4E94, 0xAE28, 0x975CC0D246E0);
ZYM_CONTAINER_FIELDS(XShader, ZYM_FIELD(Flags, m_nFlags, XSFUint32Descriptor, 0x08, nullptr, GetFlags, SetFlags, 0),
                     ZYM_FIELD(Name, m_Name, XSFStringDescriptor, 0x08, nullptr, GetName, SetName));

void XShader::InvalidateRenderData() {}
