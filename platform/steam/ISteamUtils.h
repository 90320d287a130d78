// Utilities: the hub's clock, image access and the application id.
#pragma once

#include <cstdint>

#include "steam/SteamTypes.h"

class ISteamUtils {
 public:
  // Seconds since 1970 by the hub's clock.
  virtual uint32_t GetServerRealTime() = 0;
  virtual bool GetImageSize(int iImage, uint32_t* pnWidth, uint32_t* pnHeight) = 0;
  // RGBA rows, top first; false when nDestBufferSize is not the image's size.
  virtual bool GetImageRGBA(int iImage, uint8_t* pubDest, int nDestBufferSize) = 0;
  virtual AppId_t GetAppID() = 0;

 protected:
  ~ISteamUtils() = default;
};
