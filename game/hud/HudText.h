// HudText: makes the text instances the HUD's banners and labels draw with.
// A HUD element keeps its logic running without its text (a headless game,
// a missing font), so creation reports no instance instead of failing.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "Xrm/IXResourceInstance.h"

class XTextInstance;

class HudText {
 public:
  // An instance of the resource "Font" in the scene; null (with a log line
  // naming the caller) while the graphical resource manager is not up or
  // has no such resource.
  static ZymPtr<IXResourceInstance> CreateFont(uint8_t scene, const char* pOwner);
  // The text instance behind a created resource instance, or null.
  static XTextInstance* AsText(IXResourceInstance* pInstance);
};
