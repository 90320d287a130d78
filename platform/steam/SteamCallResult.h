// A call-result listener bound to a member function of an object: Set
// waits for the result of one call (dropping the call it waited for).
#pragma once

#include "steam/SteamApi.h"
#include "steam/SteamCallbackBase.h"

template <class T, class P>
class CCallResult : public CCallbackBase {
 public:
  typedef void (T::*Func)(P*, bool);
  CCallResult() { m_iCallback = P::k_iCallback; }
  ~CCallResult() override { Cancel(); }
  CCallResult(const CCallResult&) = delete;
  CCallResult& operator=(const CCallResult&) = delete;
  void Set(SteamAPICall_t hCall, T* pObj, Func func) {
    Cancel();
    m_hCall = hCall;
    m_pObj = pObj;
    m_func = func;
    if (hCall != k_uAPICallInvalid) SteamAPI_RegisterCallResult(this, hCall);
  }
  bool IsActive() const { return m_hCall != k_uAPICallInvalid; }
  void Cancel() {
    if (m_hCall != k_uAPICallInvalid) SteamAPI_UnregisterCallResult(this, m_hCall);
    m_hCall = k_uAPICallInvalid;
  }
  void Run(void* pParam) override { (m_pObj->*m_func)(static_cast<P*>(pParam), false); }
  void Run(void* pParam, bool bIOFailure, SteamAPICall_t hCall) override {
    if (hCall != m_hCall) return;
    m_hCall = k_uAPICallInvalid;
    (m_pObj->*m_func)(static_cast<P*>(pParam), bIOFailure);
  }

 private:
  SteamAPICall_t m_hCall = k_uAPICallInvalid;
  T* m_pObj = nullptr;
  Func m_func = nullptr;
};
