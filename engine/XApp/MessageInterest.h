// MessageInterest: one task's interest in one registered message, owned by
// the message registration service's interest array. It is counted on its
// own 32-bit count; the last Release unregisters it and returns it to the
// free list.
#pragma once

#include "XBase/IUnknown.h"

class MessageInterest : public IUnknown {
 public:
  MessageInterest() = default;
  virtual ~MessageInterest() = default;

  // Interests answer no interface: 0x80004005 and a null result.
  ZRESULT QueryInterface(const _GUID& iid, void** ppv) override;
  uint32_t AddRef() override;
  uint32_t Release() override;
  virtual void OnFinalRelease();

  // The free state: no target, index 0, count 0, enabled.
  void Reset();

  int32_t m_nTargetId = -1;
  uint16_t m_nMessageIndex = 0;
  int32_t m_nRefCount = 0;
  uint8_t m_bEnabled = 1;
};
