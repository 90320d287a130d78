// The local user: its id, whether it is connected, and voice capture.
#pragma once

#include <cstdint>

#include "steam/SteamTypes.h"

class ISteamUser {
 public:
  virtual uint64_t GetSteamID() = 0;
  virtual bool BLoggedOn() = 0;
  virtual void StartVoiceRecording() = 0;
  virtual void StopVoiceRecording() = 0;
  virtual EVoiceResult GetVoice(bool bWantCompressed, void* pDestBuffer, uint32_t cbDestBufferSize,
                                uint32_t* nBytesWritten, bool bWantUncompressed, void* pUncompressedDestBuffer,
                                uint32_t cbUncompressedDestBufferSize, uint32_t* nUncompressBytesWritten) = 0;
  virtual EVoiceResult DecompressVoice(const void* pCompressed, uint32_t cbCompressed, void* pDestBuffer,
                                       uint32_t cbDestBufferSize, uint32_t* nBytesWritten) = 0;

 protected:
  ~ISteamUser() = default;
};
