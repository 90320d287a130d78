// The process-wide null stream handed out by ZymGetNullStream: a null
// stream that is not reference counted and is never destroyed, so it stays
// usable up to the end of the process. Every operation succeeds and
// touches nothing.
#pragma once

#include "XBase/XNullStream.h"

ZYM_DECLARE_CLASS(StaticNullStream);

class StaticNullStream : public XNullStream {
 public:
  static const TypeInfoData c_typeinfodata;
  static ZymClass c_class;
  static const _ZYM_INTMAP_ENTRY* _GetEntries();
  static IUnknown* CreateInstance_();

  ZRESULT QueryInterface(const _GUID& iid, void** ppv) override {
    return ZymInternalQueryInterface(this, _GetEntries(), iid, ppv);
  }
  // Not counted.
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  ZymClass* GetClass() override { return &c_class; }
  IUnknown* GetUnknown() override { return ZymPrimaryInterface(this, _GetEntries()); }

  ZRESULT Read(void* pBuffer, uint32_t count, uint32_t* pDone) override;
  ZRESULT Write(const void* pBuffer, uint32_t count, uint32_t* pDone) override;
  ZRESULT Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) override;
  ZRESULT SetSize(uint32_t size) override;
  ZRESULT Stat(XStreamStats* pStats) override;
};

// The process-wide StaticNullStream, created on first use.
IXStream* ZymGetNullStream();
