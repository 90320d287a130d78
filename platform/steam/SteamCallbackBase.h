// The base of every callback and call-result listener: the layer calls Run
// with the record inside SteamAPI_RunCallbacks, on the thread that runs them.
#pragma once

#include <cstdint>

#include "steam/SteamTypes.h"

class CCallbackBase {
 public:
  virtual ~CCallbackBase() = default;
  // A callback of the listener's number.
  virtual void Run(void* pParam) = 0;
  // The result of the call hCall; bIOFailure when the call could not finish
  // (the connection to the hub went).
  virtual void Run(void* pParam, bool bIOFailure, SteamAPICall_t hCall) = 0;
  int GetICallback() const { return m_iCallback; }

 protected:
  friend class SteamContext;
  int m_iCallback = 0;
};
