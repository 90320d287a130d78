// XMultiIndexSetAction: converts indexed geometry sets with 16-bit indices
// and no weights into multi-index sets. Each of the position, normal,
// colour and texture-coordinate sets loses its duplicate and unused values
// and gets an index list of its own over what remains, 8 bits wide when at
// most 255 values remain. The savings are reported on the message stream.
// Meant for load-time preparation: the de-duplication compares every value
// with every later one.
#pragma once

#include "XBase/ZymPtr.h"
#include "XCtr/XAction.h"
#include "XS/IXMultiIndexSetAction.h"
#include "XS/XIndexedGeoSet.h"
#include "XS/XMultiIndexSet.h"

ZYM_DECLARE_CLASS(XMultiIndexSetAction);

class XMultiIndexSetAction : public IXMultiIndexSetAction, public XActionBase {
  ZYM_CLASS_EX(XMultiIndexSetAction, XActionClass);

 public:
  XMultiIndexSetAction() = default;

  // IXAction
  int32_t Apply(XContainer* pContainer) override;
  int32_t Start(XContainer*) override { return 0; }
  int32_t Finish(XContainer*) override { return 0; }
  ZRESULT SetMaskBit(uint32_t bit, bool bOn) override;
  bool GetMaskBit(uint32_t bit) override;
  IXActionDispatchTable* GetDispatchTable() override { return m_pDispatchTable.Get(); }

  // IXGraphFilterAction
  ZRESULT SetContext(IXGraphFilterContext* pContext) override;
  IXGraphFilterContext* GetContext() override { return m_pContext.Get(); }

  // IXMultiIndexSetAction
  ZRESULT SetApi(uint32_t api) override;
  uint32_t GetApi() override { return m_nApi; }
  ZRESULT SetGeoSet(XIndexedGeoSet* pSet) override;
  ZRESULT EvaluateGeoSet() override;
  XIndexedGeoSet* GetGeoSet() override { return m_pGeoSet; }
  XMultiIndexSet* GetMultiIndexSet() override { return m_pMultiIndexSet.Get(); }

  // Which index list of the multi-index set a vertex set fills.
  enum IndexSlotEnum : uint32_t { kSlotPosition, kSlotNormal, kSlotColor, kSlotTexCoord };
  // Rewrites one vertex set of the current geometry set: values holds
  // count values of valueSize bytes each, compared byte by byte after
  // equalFn says two values are equal. Installs the new index list in the
  // slot and counts the bytes saved.
  typedef bool (*ValueEqualFn)(const void* pA, const void* pB);
  void ConvertVertexSet(ZymArray** ppValues, uint32_t valueSize, ValueEqualFn pEqual, IndexSlotEnum slot);

  // Bytes saved for the current geometry set and in total.
  static uint32_t s_MemorySaved;
  static uint32_t s_TotalMemorySaved;

 private:
  ZymPtr<IXGraphFilterContext> m_pContext;
  uint32_t m_nApi = 0;
  XIndexedGeoSet* m_pGeoSet = nullptr;
  ZymPtr<XMultiIndexSet> m_pMultiIndexSet;
};

// The per-class methods of the conversion.
int32_t ZymMultiIndexSetIndexedGeoSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymMultiIndexSetIndexedTriangleFanSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymMultiIndexSetIndexedTriangleStripSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymMultiIndexSetCoord3fSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymMultiIndexSetNormal3fSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymMultiIndexSetColor4ubSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymMultiIndexSetTexCoord2fSet(XActionBase* pAction, XContainer* pContainer);
