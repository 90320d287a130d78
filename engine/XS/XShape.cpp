/*
 * Registers the shape with the container system and drops its object references when it dies.
 */
#include "XS/XShape.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(XGeometry);
ZYM_DEFINE_CONTAINER_SUBTYPE(XParameterChunk);

// A version 1 record has neither field, a version 2 record has SortKey only, and version 3, the
// class's current one, has both.
ZYM_FIELD_SCHEMA(SortKey, 2);
ZYM_FIELD_SCHEMA(Parameters, 3);

ZYM_DEFINE_CONTAINER(XShape, XNode, XS, 3, 0xF39F012E, 0xDE00, 0x451B, 0x9B10, 0xCB09402F24B4);
ZYM_CONTAINER_FIELDS(
    XShape, ZYM_FIELD(Flags, m_nFlags, XSFUint32Descriptor, 0x08, nullptr, GetFlags, SetFlags, 0),
    ZYM_FIELD(Shader, m_pShader, XSFCtrDescriptor, 0x08, nullptr, GetShader, SetShader, &g_SubType_XShader),
    ZYM_FIELD(Geometry, m_pGeometry, XSFCtrDescriptor, 0x08, nullptr, GetGeometry, SetGeometry, &g_SubType_XGeometry),
    ZYM_FIELD(SortKey, m_nSortKey, XSFUint32Descriptor, 0x08, l_SortKey_AttributeSpecs, GetSortKey, SetSortKey, 0),
    ZYM_ARRAY_FIELD(Parameters, m_Parameters, XMFCtrDescriptor, 0x09, l_Parameters_AttributeSpecs,
                    &g_SubType_XParameterChunk));

// SetShader and SetGeometry each leave a reference held in a raw pointer, so it must be given back
// here; either may be null.
XShape::~XShape() {
  if (m_pShader) m_pShader->Release();
  if (m_pGeometry) m_pGeometry->Release();
}
