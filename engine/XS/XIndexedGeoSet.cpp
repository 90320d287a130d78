/*
 * Registers the indexed geo-set and its one reference field, and releases that reference on
 * destruction.
 */
#include "XS/XIndexedGeoSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XIndexedGeoSet, XGeoSet, XS, 0, 0x7DD1BB1B, 0x5A50, 0x4266, 0xBFD6, 0x9C66CB7EEA47);
ZYM_CONTAINER_FIELDS(XIndexedGeoSet, ZYM_FIELD(IndexSet, m_pIndexSet, XSFCtrDescriptor, 0x08, nullptr, GetIndexSet,
                                               SetIndexSet, &g_SubType_XIndexArray));

// The pointer stays null until an index set is assigned, hence the test.
XIndexedGeoSet::~XIndexedGeoSet() {
  if (m_pIndexSet) m_pIndexSet->Release();
}
