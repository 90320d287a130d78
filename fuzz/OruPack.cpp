// Texture packs (".Oru") as the landscape generator and the cosmetics store
// read them: the whole file in memory, read both ways the opacity is taken;
// and the girder picture made from a pack's first entry.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "XBase/ZymBase.h"
#include "landscape/LandscapeGirder.h"
#include "visuals/TexturePack.h"

namespace OruPackFuzz {

int TestOneInput(const uint8_t* pData, size_t size) {
  Fuzz::StartGameUnitsOnce();
  if (size > 0x100000) return 0;
  const TexturePack::eOpacity kinds[] = {TexturePack::eOpacity::kLand, TexturePack::eOpacity::kUnchanged};
  bool bTaken = false;
  for (TexturePack::eOpacity kind : kinds) {
    TexturePack pack;
    const bool bRead = pack.Read(pData, size, kind, "fuzz");
    bTaken = bTaken || bRead;
    if (!bRead) {
      ZYM_ASSERT(pack.GetEntryCount() == 0 && pack.GetEntry(0) == nullptr);
      continue;
    }
    // Touch every plane byte so that a plane shorter than its entry shows.
    uint32_t sum = 0;
    for (uint32_t i = 0; i < pack.GetEntryCount(); ++i) {
      const TexturePack::Entry* pEntry = pack.GetEntry(i);
      ZYM_ASSERT(pEntry && pEntry->m_pOpacity);
      ZYM_ASSERT((pEntry->m_pColour != nullptr) == (pack.GetNoColourPlane() == 0));
      const size_t pixels = (size_t)pEntry->m_uWidth * pEntry->m_uHeight;
      for (size_t p = 0; p < pixels; ++p) {
        sum += pEntry->m_pOpacity[p];
        if (kind == TexturePack::eOpacity::kLand) ZYM_ASSERT(pEntry->m_pOpacity[p] != 0xFE);
        if (pEntry->m_pColour) sum += pEntry->m_pColour[p];
      }
    }
    // The girder takes an entry that fits its frame or keeps its frames;
    // either way every frame pixel is solid exactly where its mask says.
    if (kind == TexturePack::eOpacity::kUnchanged && pack.GetEntry(0)) {
      LandscapeGirder girder;
      girder.SetPicture(*pack.GetEntry(0));
      for (uint32_t k = 0; k < LandscapeGirder::kNumRotations; ++k)
        for (int32_t i = 0; i < LandscapeGirder::kFrameSide * LandscapeGirder::kFrameSide; ++i)
          ZYM_ASSERT(((girder.GetFrame(k)[i] & 0x8000) != 0) == (girder.GetMask(k)[i] != 0));
    }
    volatile uint32_t sink = sum;
    (void)sink;
  }
  Fuzz::CountTaken(bTaken);
  return 0;
}

}  // namespace OruPackFuzz

ZYM_FUZZ_TARGET(OruPack, OruPackFuzz::TestOneInput, nullptr);
