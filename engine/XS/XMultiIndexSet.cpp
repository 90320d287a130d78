/*
 * Registers an index array that is made of four other index arrays, one per vertex component.
 * Because XMultiIndexSet is itself an XIndexArray, a geometry set can take it in the place of a
 * single index list.
 */
#include "XS/XMultiIndexSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XMultiIndexSet, XIndexArray, XS, 0, 0x5834DADC, 0x96BB, 0x427B, 0x96A4, 0x60B1E8B3F253);
ZYM_CONTAINER_FIELDS(XMultiIndexSet,
                     ZYM_FIELD(PositionIndices, m_pPositionIndices, XSFCtrDescriptor, 0x08, nullptr, GetPositionIndices,
                               SetPositionIndices, &g_SubType_XIndexArray),
                     ZYM_FIELD(NormalIndices, m_pNormalIndices, XSFCtrDescriptor, 0x08, nullptr, GetNormalIndices,
                               SetNormalIndices, &g_SubType_XIndexArray),
                     ZYM_FIELD(ColorIndices, m_pColorIndices, XSFCtrDescriptor, 0x08, nullptr, GetColorIndices,
                               SetColorIndices, &g_SubType_XIndexArray),
                     ZYM_FIELD(TexCoordIndices, m_pTexCoordIndices, XSFCtrDescriptor, 0x08, nullptr, GetTexCoordIndices,
                               SetTexCoordIndices, &g_SubType_XIndexArray));

// Gives back the references held through the setters. A slot is null when its component has no
// list, for example when a converted geometry set had no normals.
XMultiIndexSet::~XMultiIndexSet() {
  if (m_pPositionIndices) m_pPositionIndices->Release();
  if (m_pNormalIndices) m_pNormalIndices->Release();
  if (m_pColorIndices) m_pColorIndices->Release();
  if (m_pTexCoordIndices) m_pTexCoordIndices->Release();
}
