/*
 * Gives each vertex component of an indexed geometry set its own compact index list. Apply
 * dispatches on the class of the container: a geometry set method calls SetGeoSet, applies the
 * action to each vertex set present and ends with EvaluateGeoSet. The vertex set methods pass
 * their array to ConvertVertexSet, which removes duplicate and unused values and stores a list in
 * the current multi-index set. The steps share the current geometry set, the multi-index set being
 * filled and the static byte counters, so conversions cannot be nested or interleaved.
 */
#include "XS/XMultiIndexSetAction.h"

#include <cstring>
#include <vector>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XS/XColor4ubSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XCore.h"
#include "XS/XIndexSet.h"
#include "XS/XIndexSet8.h"
#include "XS/XIndexedTriangleFanSet.h"
#include "XS/XIndexedTriangleStripSet.h"
#include "XS/XNormal3fSet.h"
#include "XS/XSUnit.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/ZymActionMask.h"
#include "XS/ZymActionMethods.h"

ZYM_DEFINE_CLASS_FULL(XMultiIndexSetAction, XActionClass, XAction, XS, kCategory_Action, 0, &XActionClass::InitClass,
                      0x5AD92F37, 0xAB3A, 0x436E, 0x83F5, 0x61F6F3E1AA18);
ZYM_INTERFACE_MAP(XMultiIndexSetAction, ZYM_INTERFACE(IXMultiIndexSetAction), ZYM_INTERFACE(IXGraphFilterAction),
                  ZYM_INTERFACE(IXAction), ZYM_INTERFACE(IXTypedObject));

// The vertex set methods are reached through this table too, when the geometry set method applies
// the action to its vertex sets.
ZYM_ACTION_METHODS(XMultiIndexSetAction, ZYM_ACTION_METHOD(XIndexedGeoSet, ZymMultiIndexSetIndexedGeoSet),
                   ZYM_ACTION_METHOD(XIndexedTriangleFanSet, ZymMultiIndexSetIndexedTriangleFanSet),
                   ZYM_ACTION_METHOD(XIndexedTriangleStripSet, ZymMultiIndexSetIndexedTriangleStripSet),
                   ZYM_ACTION_METHOD(XCoord3fSet, ZymMultiIndexSetCoord3fSet),
                   ZYM_ACTION_METHOD(XNormal3fSet, ZymMultiIndexSetNormal3fSet),
                   ZYM_ACTION_METHOD(XColor4ubSet, ZymMultiIndexSetColor4ubSet),
                   ZYM_ACTION_METHOD(XTexCoord2fSet, ZymMultiIndexSetTexCoord2fSet),
                   ZYM_ACTION_METHOD(XCore, ZymActionCore));

// Both counters are shared by all instances. SetGeoSet clears the first for each geometry set,
// while the second keeps adding up.
uint32_t XMultiIndexSetAction::s_MemorySaved = 0;
uint32_t XMultiIndexSetAction::s_TotalMemorySaved = 0;

int32_t XMultiIndexSetAction::Apply(XContainer* pContainer) { return ZymActionApply(this, pContainer); }

ZRESULT XMultiIndexSetAction::SetMaskBit(uint32_t bit, bool bOn) { return ZymSetActionMaskBit(*this, bit, bOn); }

bool XMultiIndexSetAction::GetMaskBit(uint32_t bit) { return ZymGetActionMaskBit(*this, bit); }

ZRESULT XMultiIndexSetAction::SetContext(IXGraphFilterContext* pContext) {
  m_pContext = pContext;
  return ZYM_OK;
}

ZRESULT XMultiIndexSetAction::SetApi(uint32_t api) {
  m_nApi = api;
  return ZYM_OK;
}

// Begins a conversion with an empty multi-index set. The geometry set is kept as a plain pointer,
// so the caller must keep it alive until EvaluateGeoSet.
ZRESULT XMultiIndexSetAction::SetGeoSet(XIndexedGeoSet* pSet) {
  s_MemorySaved = 0;
  m_pGeoSet = pSet;
  m_pMultiIndexSet = ZymCreate<XMultiIndexSet>();
  return ZYM_OK;
}

// Ends the conversion by reporting the savings and installing the new index set. This must follow
// the last vertex set, since ConvertVertexSet reads the original 16-bit list from the geometry
// set. Clearing both members afterwards turns further ConvertVertexSet calls into no-ops.
ZRESULT XMultiIndexSetAction::EvaluateGeoSet() {
  s_TotalMemorySaved += s_MemorySaved;
  g_Global_LogContext.Message() << "Saved " << s_MemorySaved << " bytes converting to MISets\n";
  g_Global_LogContext.Message() << "Total Saved " << s_TotalMemorySaved << " bytes\n";
  if (m_pGeoSet) m_pGeoSet->SetIndexSet(m_pMultiIndexSet.Get());
  m_pGeoSet = nullptr;
  m_pMultiIndexSet = nullptr;
  return ZYM_OK;
}

// Compacts one value array in place and builds its index list. Example with 12-byte values A B A C
// and indices 0 1 2 2 1: at i = 0 the value A also matches j = 2, so the indices become 0 1 0 0 1;
// B keeps index 1; the second A and C find no index left and are dropped. The array is now A B,
// and the saving is 2 * 12 bytes of values plus 5 bytes of indices.
void XMultiIndexSetAction::ConvertVertexSet(ZymArray** ppValues, uint32_t valueSize, ValueEqualFn pEqual,
                                            IndexSlotEnum slot) {
  // A vertex set that is visited outside a conversion is left unchanged.
  if (!m_pGeoSet || !m_pMultiIndexSet) return;
  XIndexArray* pIndexArray = m_pGeoSet->GetIndexSet();
  // Only sets with 16-bit index lists are ever made current.
  ZYM_ASSERT(pIndexArray != nullptr && pIndexArray->GetClass()->IsA(&XIndexSet::c_class));
  const ZymMF<uint16_t>& source = static_cast<XIndexSet*>(pIndexArray)->GetIndex();
  const uint32_t indexCount = source.GetCount();
  // Renumbering works on a copy, so the next vertex set still starts from the original numbering.
  std::vector<uint16_t> indices(source.GetData(), source.GetData() + indexCount);

  const uint32_t oldCount = (*ppValues)->GetCount();
  const char* pValues = static_cast<const char*>((*ppValues)->GetData());
  // Survivors are collected in a separate buffer because the discarding edit below gives up the
  // contents that pValues points to.
  std::vector<char> kept;
  uint32_t k = 0;
  for (uint32_t i = 0; i < oldCount; ++i) {
    const char* pValue = pValues + (size_t)i * valueSize;
    bool bUsed = false;
    for (uint32_t j = i; j < oldCount; ++j) {
      // A value always matches itself, even one that compares unequal to
      // everything (a NaN): its indices must be renumbered like any other.
      if (j != i && !pEqual(pValue, pValues + (size_t)j * valueSize)) continue;
      // k never exceeds i, so a rewritten index never matches a later j.
      for (uint16_t& index : indices) {
        if (index == j) {
          index = (uint16_t)k;
          bUsed = true;
        }
      }
    }
    // False for a value that no index names and for a duplicate whose indices were already moved
    // to its first occurrence.
    if (bUsed) {
      kept.insert(kept.end(), pValue, pValue + valueSize);
      ++k;
    }
  }

  // The surviving values, first occurrences in their old order.
  void* pNew = ZymEditMF(ppValues, valueSize, k, kZymEditMF_Discard, nullptr);
  // With no survivors there is nothing to copy, and kept is empty.
  if (k) std::memcpy(pNew, kept.data(), (size_t)k * valueSize);

  ZymPtr<XIndexArray> list;
  // With 255 survivors the renumbered indices run from 0 to 254 and fit in a byte; 256 survivors
  // take the 16-bit branch.
  if (k <= 255) {
    ZymPtr<XIndexSet8> set8(ZymCreate<XIndexSet8>());
    uint8_t* pOut = set8->GetIndex().Edit(indexCount, kZymEditMF_Discard);
    for (uint32_t i = 0; i < indexCount; ++i) pOut[i] = (uint8_t)indices[i];
    // Each index shrinks from two bytes to one, so the saving is one byte per index.
    s_MemorySaved += indexCount;
    g_Global_LogContext.Message() << "Using 8-bit Index List\n";
    list = set8.Get();
  } else {
    ZymPtr<XIndexSet> set16(ZymCreate<XIndexSet>());
    uint16_t* pOut = set16->GetIndex().Edit(indexCount, kZymEditMF_Discard);
    if (indexCount) std::memcpy(pOut, indices.data(), (size_t)indexCount * sizeof(uint16_t));
    list = set16.Get();
  }

  // The multi-index set takes its own reference, so the list outlives the local pointer.
  switch (slot) {
    case kSlotPosition:
      m_pMultiIndexSet->SetPositionIndices(list);
      break;
    case kSlotNormal:
      m_pMultiIndexSet->SetNormalIndices(list);
      break;
    case kSlotColor:
      m_pMultiIndexSet->SetColorIndices(list);
      break;
    case kSlotTexCoord:
      m_pMultiIndexSet->SetTexCoordIndices(list);
      break;
  }
  // k never exceeds oldCount, so the subtraction cannot wrap. Going from 40 to 24 values of 12
  // bytes adds 192.
  s_MemorySaved += (oldCount - k) * valueSize;
}

// ---- Per-class methods

namespace {

// The cast is unchecked and relies on these methods being called with an XMultiIndexSetAction, as
// its own method table does.
XMultiIndexSetAction* MultiIndex(XActionBase* pAction) { return static_cast<XMultiIndexSetAction*>(pAction); }

// Values compared exactly, component by component.
template <class T, int N>
bool ComponentsEqual(const void* pA, const void* pB) {
  const T* a = static_cast<const T*>(pA);
  const T* b = static_cast<const T*>(pB);
  // For floats, 0.0 and -0.0 compare equal and merge into whichever comes first, while a NaN
  // equals nothing, itself included.
  for (int i = 0; i < N; ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

}  // namespace

// Runs the whole conversion of one geometry set. A set that is already converted is skipped on a
// second visit, because XMultiIndexSet derives from XIndexArray and not from XIndexSet.
int32_t ZymMultiIndexSetIndexedGeoSet(XActionBase* pAction, XContainer* pContainer) {
  XMultiIndexSetAction* a = MultiIndex(pAction);
  XIndexedGeoSet* pSet = static_cast<XIndexedGeoSet*>(pContainer);
  XIndexArray* pIndexSet = pSet->GetIndexSet();
  // Weighted sets and sets whose indices are not a 16-bit list stay as
  // they are.
  if (pSet->GetWeightSet() || !pIndexSet || !pIndexSet->GetClass()->IsA(&XIndexSet::c_class)) return 0;

  // Must come before the walks, which do nothing without a current geometry set.
  a->SetGeoSet(pSet);
  // Each walk installs its own list; the sets are held for the walks.
  ZymPtr<XContainer> vertexSets[4] = {pSet->GetCoordSet(), pSet->GetNormalSet(), pSet->GetColorSet(),
                                      pSet->GetTexCoordSet()};
  // An absent vertex set is passed over, and its slot in the multi-index set stays null.
  for (const ZymPtr<XContainer>& p : vertexSets)
    if (p) a->Apply(p.Get());
  a->EvaluateGeoSet();
  return 0;
}

// Fans convert like any indexed geometry set, as only the index values change and not their number
// or order. A negative result is passed on; others become 0.
int32_t ZymMultiIndexSetIndexedTriangleFanSet(XActionBase* pAction, XContainer* pContainer) {
  int32_t r = ZymMultiIndexSetIndexedGeoSet(pAction, pContainer);
  return r < 0 ? r : 0;
}

int32_t ZymMultiIndexSetIndexedTriangleStripSet(XActionBase* pAction, XContainer* pContainer) {
  int32_t r = ZymMultiIndexSetIndexedGeoSet(pAction, pContainer);
  return r < 0 ? r : 0;
}

// Passes the address of the array pointer, not the values, so that ConvertVertexSet can resize the
// array through ZymEditMF.
int32_t ZymMultiIndexSetCoord3fSet(XActionBase* pAction, XContainer* pContainer) {
  XCoord3fSet* pSet = static_cast<XCoord3fSet*>(pContainer);
  MultiIndex(pAction)->ConvertVertexSet(pSet->GetCoord().GetField(), sizeof(XCoord3f), &ComponentsEqual<float, 3>,
                                        XMultiIndexSetAction::kSlotPosition);
  return 0;
}

int32_t ZymMultiIndexSetNormal3fSet(XActionBase* pAction, XContainer* pContainer) {
  XNormal3fSet* pSet = static_cast<XNormal3fSet*>(pContainer);
  MultiIndex(pAction)->ConvertVertexSet(pSet->GetNormal().GetField(), sizeof(XVector3), &ComponentsEqual<float, 3>,
                                        XMultiIndexSetAction::kSlotNormal);
  return 0;
}

// Colours are compared as four bytes, so equality is exact here.
int32_t ZymMultiIndexSetColor4ubSet(XActionBase* pAction, XContainer* pContainer) {
  XColor4ubSet* pSet = static_cast<XColor4ubSet*>(pContainer);
  MultiIndex(pAction)->ConvertVertexSet(pSet->GetColor().GetField(), sizeof(XColor4ub), &ComponentsEqual<uint8_t, 4>,
                                        XMultiIndexSetAction::kSlotColor);
  return 0;
}

int32_t ZymMultiIndexSetTexCoord2fSet(XActionBase* pAction, XContainer* pContainer) {
  XTexCoord2fSet* pSet = static_cast<XTexCoord2fSet*>(pContainer);
  MultiIndex(pAction)->ConvertVertexSet(pSet->GetTexCoord().GetField(), sizeof(XCoord2f), &ComponentsEqual<float, 2>,
                                        XMultiIndexSetAction::kSlotTexCoord);
  return 0;
}
