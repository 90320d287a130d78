#include "visuals/Dizudive.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "XBase/XLogContext.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapInstance.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"

Dizudive* Dizudive::c_pTheInstance = nullptr;

const char* const Dizudive::c_PackFiles[kPackSlots] = {
    "Explosions.Oru",          "Manhattan/ChunkOfLand.Oru",    "Medieval/ChunkOfLand.Oru",
    "Sport/ChunkOfLand.Oru",   "Construction/ChunkOfLand.Oru", "Cheese/ChunkOfLand.Oru",
    "Warzone/ChunkOfLand.Oru", "Armageddon/ChunkOfLand.Oru",   "Warzone/ChunkOfLand.Oru",
    "Warzone/ChunkOfLand.Oru", "Warzone/ChunkOfLand.Oru",      "Warzone/ChunkOfLand.Oru",
    "Warzone/ChunkOfLand.Oru", "Warzone/ChunkOfLand.Oru"};

Dizudive::Dizudive() { c_pTheInstance = this; }

Dizudive::~Dizudive() {
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

void Dizudive::LoadPlobAddons() {
  if (GRM::LoadBundle(XString(kAddonBundle)) < 0)
    g_PlobsVAZ_LogContext.Error().PrintF("Dizudive: cannot load %s\n", kAddonBundle);
}

void Dizudive::LoadLandscapePacks() { LoadLandscapePack(0); }

void Dizudive::LoadLandscapePack(uint32_t slot) {
  if (slot >= kPackSlots) {
    g_PlobsVAZ_LogContext.Error().PrintF("Dizudive: no texture pack slot %u\n", slot);
    return;
  }
  const std::string path = std::string(kPackFolder) + c_PackFiles[slot];
  m_Packs[slot].LoadFile(path.c_str(), TexturePack::eOpacity::kUnchanged);
}

const char* Dizudive::CutOutResource(uint32_t theme) {
  switch (theme) {
    case 14:
      return "CutOutFunFair";
    case 15:
      return "CutOutGraveyard";
    case 16:
      return "CutOutPirate";
    default:
      return "CutOutEngland";
  }
}

const char* Dizudive::ScorchResource(uint32_t theme) {
  switch (theme) {
    case 13:
      return "ScorchEngland";
    case 14:
      return "ScorchFunFair";
    case 15:
      return "ScorchGraveyard";
    case 16:
      return "ScorchPirate";
    default:
      return "Scorch";
  }
}

namespace {

// A hidden instance of the bitmap resource in its own scene; null (logged)
// when there is none.
ZymPtr<IXResourceInstance> HiddenBitmap(const char* pName) {
  ZymPtr<IXResourceInstance> p;
  if (GRM::CreateInstance(pName, p, 255, false) < 0 || !p || p->GetResourceType() != kResourceDescriptorType_Bitmap) {
    g_PlobsVAZ_LogContext.Error().PrintF("Dizudive: no bitmap resource \"%s\"\n", pName);
    return nullptr;
  }
  p->SetVisibility(false);
  return p;
}

}  // namespace

void Dizudive::LoadScorch() {
  // Without the game's data the default pictures are taken.
  const uint32_t theme = CommonGameData::c_pTheInstance ? CommonGameData::GetTheme() : 0;
  m_pCutOut = HiddenBitmap(CutOutResource(theme));
  m_pScorch = HiddenBitmap(ScorchResource(theme));
  m_pScorchImage = nullptr;
  m_pScorchPixels = nullptr;
  m_uScorchWidth = m_uScorchHeight = 0;
  XImage* pImage = m_pScorch ? static_cast<XBitmapInstance*>(m_pScorch.Get())->GetImage() : nullptr;
  if (!pImage) return;
  // Only a 32-bit picture whose pixel array holds all its rows is handed
  // to the explosions.
  const uint32_t w = pImage->GetWidth(), h = pImage->GetHeight();
  const bool b32 = pImage->GetFormat() == kImageFormat_A8R8G8B8 || pImage->GetFormat() == kImageFormat_X8R8G8B8;
  if (!b32 || pImage->GetData().GetCount() / 4 < (uint64_t)w * h) {
    g_PlobsVAZ_LogContext.Error().PrintF("Dizudive: the scorch picture \"%s\" is not a 32-bit picture\n",
                                         ScorchResource(theme));
    return;
  }
  m_pScorchImage = pImage;
  m_pScorchPixels = reinterpret_cast<const uint32_t*>(pImage->GetData().GetData());
  m_uScorchWidth = w;
  m_uScorchHeight = h;
}

const uint8_t* Dizudive::GetRandomExplosionMask(unsigned int& width, unsigned int& height) const {
  const TexturePack& pack = m_Packs[0];
  const TexturePack::Entry* pEntry = pack.GetEntryCount() ? pack.GetEntry(pack.GetEntryCount() - 1) : nullptr;
  if (!pEntry) {
    width = 0;
    height = 0;
    return nullptr;
  }
  width = pEntry->m_uWidth;
  height = pEntry->m_uHeight;
  return pEntry->m_pOpacity.get();
}

void Dizudive::MilliSecToString(float ms, XString& out) {
  // A time that is no number or too large for the minutes reads as 0.
  if (!(ms > -1.0e12f && ms < 1.0e12f)) ms = 0.0f;
  const int minutes = (int)(ms / 60000.0f);
  const float seconds = (ms - (float)minutes * 60000.0f) * 0.001f;
  char secs[64];
  std::snprintf(secs, sizeof(secs), "%2.2f", (double)seconds);
  const char* pPoint = std::strchr(secs, '.');
  const bool bOneDigit = pPoint && pPoint - secs == 1;
  out.PrintF(bOneDigit ? "%d:0%s" : "%d:%s", minutes, secs);
}
