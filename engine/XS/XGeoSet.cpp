/*
 * Registers the flags, primitive count and five data sets as fields, and gives the strip and fan
 * classes their run arithmetic. No start offsets are stored: GetLengthRange works out a run's
 * start by adding the lengths before it through SumLengths.
 */
#include "XS/XGeoSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XGeoSet, XGeometry, XS, 0, 0xF1337197, 0xF57E, 0x4ACB, 0x9770, 0x63794A52DEAE);
ZYM_CONTAINER_FIELDS(XGeoSet, ZYM_FIELD(Flags, m_nFlags, XSFUint32Descriptor, 0x08, nullptr, GetFlags, SetFlags, 0),
                     ZYM_FIELD(PrimitiveCount, m_nPrimitiveCount, XSFUint32Descriptor, 0x08, nullptr, GetPrimitiveCount,
                               SetPrimitiveCount, 0),
                     ZYM_FIELD(CoordSet, m_pCoordSet, XSFCtrDescriptor, 0x08, nullptr, GetCoordSet, SetCoordSet,
                               &g_SubType_XCoordSet),
                     ZYM_FIELD(NormalSet, m_pNormalSet, XSFCtrDescriptor, 0x08, nullptr, GetNormalSet, SetNormalSet,
                               &g_SubType_XNormalSet),
                     ZYM_FIELD(ColorSet, m_pColorSet, XSFCtrDescriptor, 0x08, nullptr, GetColorSet, SetColorSet,
                               &g_SubType_XColorSet),
                     ZYM_FIELD(TexCoordSet, m_pTexCoordSet, XSFCtrDescriptor, 0x08, nullptr, GetTexCoordSet,
                               SetTexCoordSet, &g_SubType_XTexCoordSet),
                     ZYM_FIELD(WeightSet, m_pWeightSet, XSFCtrDescriptor, 0x08, nullptr, GetWeightSet, SetWeightSet,
                               &g_SubType_XWeightSet));

// Gives back the one reference held on each set that is present; a shared set lives on through its
// other holders.
XGeoSet::~XGeoSet() {
  if (m_pCoordSet) m_pCoordSet->Release();
  if (m_pNormalSet) m_pNormalSet->Release();
  if (m_pColorSet) m_pColorSet->Release();
  if (m_pTexCoordSet) m_pTexCoordSet->Release();
  if (m_pWeightSet) m_pWeightSet->Release();
}

// An end equal to the count gives the total of all lengths, and an end of 0 gives 0 without
// reading the array.
uint64_t XGeoSet::SumLengths(const ZymMF<uint16_t>& lengths, uint32_t end) {
  ZYM_ASSERT(end <= lengths.GetCount());
  const uint16_t* p = lengths.GetData();
  uint64_t sum = 0;
  for (uint32_t i = 0; i < end; ++i) sum += p[i];
  return sum;
}

// For lengths 3, 4 and 5, run 2 starts at 3 + 4 = 7 and has 5 elements. On false, neither output
// is written. Each call sums from the start again, so a loop over all runs does better to keep its
// own running sum.
bool XGeoSet::GetLengthRange(const ZymMF<uint16_t>& lengths, uint32_t i, uint64_t* pFirst, uint32_t* pCount) {
  if (i >= lengths.GetCount()) return false;
  *pFirst = SumLengths(lengths, i);
  *pCount = lengths[i];
  return true;
}
