// The client interface: where the layer's warnings go. Severity 2 and above
// means the Steam features stopped working (the hub was lost).
#pragma once

typedef void (*SteamAPIWarningMessageHook_t)(int nSeverity, const char* pchDebugText);

class ISteamClient {
 public:
  virtual void SetWarningMessageHook(SteamAPIWarningMessageHook_t pFunction) = 0;

 protected:
  ~ISteamClient() = default;
};
