// The interface of the multi-index set conversion: rewrites an indexed
// geometry set so that positions, normals, colours and texture coordinates
// each have their own de-duplicated values and their own index list.
#pragma once

#include "XS/IXGraphFilterAction.h"

class XIndexedGeoSet;
class XMultiIndexSet;

ZYM_DECLARE_GUID(IID_IXMultiIndexSetAction);

class IXMultiIndexSetAction : public IXGraphFilterAction {
 public:
  // The target graphics interface; stored only.
  virtual ZRESULT SetApi(uint32_t api) = 0;
  virtual uint32_t GetApi() = 0;
  // Starts the conversion of a set: the bytes saved for it go back to 0
  // and a new, empty multi-index set is made. Returns 0.
  virtual ZRESULT SetGeoSet(XIndexedGeoSet* pSet) = 0;
  // Ends the conversion: adds the set's savings to the total, reports them
  // and makes the multi-index set the geometry set's index set. Returns 0.
  virtual ZRESULT EvaluateGeoSet() = 0;
  virtual XIndexedGeoSet* GetGeoSet() = 0;
  virtual XMultiIndexSet* GetMultiIndexSet() = 0;

 protected:
  ~IXMultiIndexSetAction() = default;
};
