// The class mapping table of the compact validating object streams: a
// fixed list of class GUIDs agreed by writer and reader, so that a compact
// archive names its classes by their index in the table.
#pragma once

#include "XBase/IUnknown.h"

ZYM_DECLARE_GUID(IID_IXValidationMap);

// One entry of a class mapping table: a pointer to a class GUID. The table
// ends with a null entry; a class's index is its position in the table.
typedef const _GUID* ClassMappingEntry;

class IXValidationMap : public IUnknown {
 public:
  virtual ZRESULT SetClassMappingTable(const ClassMappingEntry* pTable) = 0;

 protected:
  ~IXValidationMap() = default;
};
