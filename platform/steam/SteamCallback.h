// A callback listener bound to a member function of an object: registered
// for its record's number at construction, removed at destruction.
#pragma once

#include "steam/SteamApi.h"
#include "steam/SteamCallbackBase.h"

template <class T, class P>
class CCallback : public CCallbackBase {
 public:
  typedef void (T::*Func)(P*);
  CCallback(T* pObj, Func func) : m_pObj(pObj), m_func(func) { SteamAPI_RegisterCallback(this, P::k_iCallback); }
  ~CCallback() override { SteamAPI_UnregisterCallback(this); }
  CCallback(const CCallback&) = delete;
  CCallback& operator=(const CCallback&) = delete;
  void Run(void* pParam) override { (m_pObj->*m_func)(static_cast<P*>(pParam)); }
  void Run(void* pParam, bool, SteamAPICall_t) override { (m_pObj->*m_func)(static_cast<P*>(pParam)); }

 private:
  T* m_pObj;
  Func m_func;
};
