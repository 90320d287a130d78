#include "XApp/MessageInterest.h"

#include "XApp/MessageRegistrationService.h"

ZRESULT MessageInterest::QueryInterface(const _GUID&, void** ppv) {
  if (ppv) *ppv = nullptr;
  return ZYM_E_FAIL;
}

uint32_t MessageInterest::AddRef() { return (uint32_t)m_nRefCount++; }

uint32_t MessageInterest::Release() {
  ZYM_ASSERT(m_nRefCount > 0);
  int32_t n = --m_nRefCount;
  // The final release may free the array this interest lives in: nothing of
  // it is touched afterwards.
  if (n == 0) OnFinalRelease();
  return (uint32_t)n;
}

void MessageInterest::OnFinalRelease() {
  ZRESULT r = MessageRegistrationService::UnregisterForMessage(this);
  ZYM_ASSERT(r >= 0);
  MessageRegistrationService::c_FreeInterests.push_back(this);
  if (MessageRegistrationService::c_pTheInstance ||
      MessageRegistrationService::c_FreeInterests.size() != MessageRegistrationService::c_uMaxInterests) {
    Reset();
  } else {
    // The service is gone and this was the last interest in use.
    MessageRegistrationService::FreeInterestLists();
  }
}

void MessageInterest::Reset() {
  m_nTargetId = -1;
  m_nMessageIndex = 0;
  m_nRefCount = 0;
  m_bEnabled = 1;
}
