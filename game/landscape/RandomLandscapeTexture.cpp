// The random landscape's texturing: the theme's texture packs, the tile
// table, and the fill, side-edge, bottom-edge and top-edge stages.
#include <cmath>
#include <cstdio>
#include <vector>

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "XSound/IXAudioManager.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "data/TeamData.h"
#include "landscape/PCLandscape.h"
#include "landscape/RandomLandscape.h"
#include "landscape/ThemeMan.h"

namespace {

// The pack folders of the forts, by a team's fort.
const char* const kFortFolders[26] = {
    "common:/Landscape/Manhattan",    "common:/Landscape/Medieval",  "common:/Landscape/Sport",
    "common:/Landscape/Construction", "common:/Landscape/Cheese",    "common:/Landscape/Armageddon",
    "common:/Landscape/PreOrder1",    "common:/Landscape/PreOrder2", "common:/Landscape/PreOrder3",
    "common:/Landscape/PreOrder4",    "common:/Landscape/PreOrder5", "common:/Landscape/PreOrder6",
    "common:/Landscape/PreOrder7",    "common:/Landscape/PreOrder8", "common:/Landscape/PreOrder9",
    "common:/Landscape/PreOrder10",   "common:/Landscape/Fort1",     "common:/Landscape/Fort2",
    "common:/Landscape/Fort3",        "common:/Landscape/Fort4",     "common:/Landscape/Fort5",
    "common:/Landscape/Fort6",        "common:/Landscape/Fort7",     "common:/Landscape/Fort8",
    "common:/Landscape/Fort9",        "common:/Landscape/Fort10",
};

// The entries set 0 must hold for the fill (three tiles) and the fringe.
constexpr uint32_t kBaseEntries = 4;

bool IsPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// Whether set 0 can texture: four entries, the three tiles of one size in
// powers of two with both planes, a fringe of power-of-two width.
bool BaseSetUsable(const TexturePack& set) {
  if (set.GetEntryCount() < kBaseEntries) return false;
  const TexturePack::Entry& t0 = *set.GetEntry(0);
  if (!IsPowerOfTwo(t0.m_uWidth) || !IsPowerOfTwo(t0.m_uHeight)) return false;
  for (uint32_t i = 0; i < 3; ++i) {
    const TexturePack::Entry& t = *set.GetEntry(i);
    if (t.m_uWidth != t0.m_uWidth || t.m_uHeight != t0.m_uHeight || !t.m_pColour) return false;
  }
  const TexturePack::Entry& f = *set.GetEntry(3);
  return IsPowerOfTwo(f.m_uWidth) && f.m_uHeight > 0 && f.m_pColour && f.m_pOpacity;
}

uint8_t Expand(uint16_t c, uint32_t shift) { return (uint8_t)(((c >> shift) & 31) * 8); }

}  // namespace

TexturePack* RandomLandscape::LoadLandTexFile(const char* pName, uint32_t set, const char* pFolder) {
  if (set >= kNumTextureSets || !pName) return nullptr;
  return m_Sets[set].LoadLandTexFile(pName, pFolder ? pFolder : m_PackFolder.c_str());
}

void RandomLandscape::FreeThemedResources() {
  for (TexturePack& set : m_Sets) set.Free();
  m_uLoadedTheme = kNoLoadedTheme;
}

void RandomLandscape::LoadThemedResources() {
  const uint32_t theme = CommonGameData::c_pTheInstance ? ThemeMan::GetTheme() : (uint32_t)kThemeNone;
  (void)Draw();
  FreeThemedResources();
  m_PackFolder.PrintF("common:/Landscape/%s/", GetPackFolderName(theme));
  LoadLandTexFile("Base.Oru", 0, nullptr);
  const uint32_t gameType = CommonGameData::c_pTheInstance ? (CommonGameData::GetGameType() & 0xFF) : 6;
  if (gameType == 1 || gameType == 4) {
    const TeamData* pFirst = CommonGameData::GetGameSlotTeam(0);
    auto loadFort = [&](const TeamData* pTeam, uint32_t set) {
      if (!pTeam) return;
      const uint32_t fort = pTeam->GetFort();
      if (fort >= sizeof(kFortFolders) / sizeof(kFortFolders[0])) {
        g_PlobsVAZ_LogContext.Error().PrintF("RandomLandscape: team fort %u has no pack folder\n", fort);
        return;
      }
      XString folder;
      folder.PrintF("%s/", kFortFolders[fort]);
      LoadLandTexFile("Fort.Oru", set, folder.c_str());
    };
    loadFort(pFirst, 2);
    const uint32_t slots = CommonGameData::GetGameSlotCount();
    for (uint32_t i = 1; pFirst && i < slots; ++i) {
      const TeamData* pTeam = CommonGameData::GetGameSlotTeam(i);
      if (pTeam && pTeam->GetAlliedGroup() != pFirst->GetAlliedGroup()) {
        loadFort(pTeam, 3);
        break;
      }
    }
  } else {
    LoadLandTexFile("Objects01.Oru", 1, nullptr);
  }
  // The golf themes' bridges: the pack of the theme's folder, when there is
  // one.
  LoadLandTexFile("Bridge.Oru", 4, nullptr);
  m_uLoadedTheme = theme;
}

void RandomLandscape::FillTileTable() {
  for (uint32_t& tile : g_uRandTile) tile = XApp::SSRLogicalRand() % 3;
}

void RandomLandscape::ProcessFillingInTexture() {
  PCLandscape* pLand = Landscape();
  const bool bMaskOnly = (m_uFlags & kFlagMaskOnly) != 0;
  const TexturePack& base = m_Sets[0];
  const bool bTiles = BaseSetUsable(base);
  if (!bMaskOnly && !bTiles && m_uCursor == 0) {
    // Without fill tiles nothing can be textured: the land of the mask is
    // laid down untextured, so that the landscape still has its ground.
    g_PlobsVAZ_LogContext.Error().PrintF("RandomLandscape: \"Base.Oru\" holds no usable fill tiles; no texture\n");
  }
  const uint32_t end = m_uCursor + 8 < m_uImageHeight ? m_uCursor + 8 : m_uImageHeight;
  // One row's mask values and, when textured, its colours, written to the
  // landscape as a run.
  std::vector<uint8_t> mask(m_uImageWidth);
  std::vector<XColor4ub> colours(bMaskOnly || !bTiles ? 0 : m_uImageWidth);
  const TexturePack::Entry* pTiles[3] = {};
  if (!colours.empty())
    for (uint32_t i = 0; i < 3; ++i) pTiles[i] = base.GetEntry(i);
  for (uint32_t y = m_uCursor; y < end; ++y) {
    const int32_t row = (int32_t)y;
    // Each pixel is written after its own mask value is read, and no other.
    MaskRow(row, mask.data());
    if (bMaskOnly || !bTiles) {
      pLand->AddPixels(0, row, mask.data(), (int32_t)m_uImageWidth);
    } else {
      const uint32_t tw = pTiles[0]->m_uWidth;
      const uint32_t th = pTiles[0]->m_uHeight;
      // The tile row and the row inside the tiles are the same along the
      // image row.
      const uint32_t tileRow = y / th;
      const uint32_t texelRow = (y & (th - 1)) * tw;
      for (uint32_t x = 0; x < m_uImageWidth; ++x) {
        const uint8_t m = mask[x];
        XColor4ub colour{0, 0, 0, 0};
        if (m != 0) {
          const TexturePack::Entry& tile = *pTiles[g_uRandTile[((x / tw) * tileRow) & 255]];
          const uint16_t c = tile.m_pColour[texelRow + (x & (tw - 1))];
          colour = XColor4ub{Expand(c, 10), Expand(c, 5), Expand(c, 0), m};
        }
        colours[x] = colour;
      }
      pLand->SetPixels(0, row, colours.data(), (int32_t)m_uImageWidth);
    }
    if ((y + 1) % 5 == 0)
      if (IXAudioManager* pAudio = ZymGetAudioManager()) pAudio->Update(0);
  }
  m_uCursor = end;
  if (m_uCursor < m_uImageHeight) return;
  if (bMaskOnly) {
    EnterBlend();
    return;
  }
  m_uStage = kStageSideEdges;
  m_uCursor = 0;
  Snapshot();
}

void RandomLandscape::ShadePixel(int32_t x, int32_t row, float weight) {
  PCLandscape* pLand = Landscape();
  const XColor4ub c = pLand->GetPixelColor(x, row);
  if (c.a == 0) return;
  const float keep = 1.0f - weight;
  const XColor4ub out{(uint8_t)(int32_t)std::floor((float)m_ShadowColour.r * keep + (float)c.r * weight),
                      (uint8_t)(int32_t)std::floor((float)m_ShadowColour.g * keep + (float)c.g * weight),
                      (uint8_t)(int32_t)std::floor((float)m_ShadowColour.b * keep + (float)c.b * weight), 0xFF};
  pLand->SetPixel(x, row, out);
}

void RandomLandscape::ProcessLeftRightEdges() {
  const uint32_t end = m_uCursor + 60 < m_uImageHeight ? m_uCursor + 60 : m_uImageHeight;
  // The shading ahead may turn a pixel of the landscape into land, so a
  // row of the landscape's own mask is read as it goes; the working mask
  // does not change and is read a row at a time.
  const PCLandscape* pLand = Landscape();
  const bool bWorking = (m_uFlags & kFlagWorkingMaskSource) != 0;
  std::vector<uint8_t> mask(bWorking ? m_uImageWidth : 0);
  for (uint32_t y = m_uCursor; y < end; ++y) {
    const int32_t row = (int32_t)y;
    if (bWorking) MaskRow(row, mask.data());
    uint8_t p = 0;
    for (uint32_t x = 0; x < m_uImageWidth; ++x) {
      const uint8_t m = bWorking ? mask[x] : (pLand && pLand->GetLandAt((int32_t)x, row) ? 255 : 0);
      if (p != 0 && m == 0) {
        float w = 1.0f;
        for (int32_t i = 16; i >= 1; --i, w -= 0.053125f) ShadePixel((int32_t)x - i, row, w);
      } else if (p == 0 && m != 0) {
        float w = 0.1f;
        for (int32_t i = 0; i < 10; ++i, w += 0.085f) ShadePixel((int32_t)x + i, row, w);
      }
      p = m;
    }
  }
  m_uCursor = end;
  if (m_uCursor >= m_uImageHeight) {
    m_uStage = kStageBottomEdges;
    m_uCursor = 0;
  }
}

void RandomLandscape::ProcessBottomEdges() {
  const LandRefData* pRef = CurrentLandRef();
  m_uCursor = (pRef && pRef->GetDisableFringes()) ? m_uImageWidth + 1 : 0;
  m_uStage = kStageTopEdges;
  if (!m_pNoiseSound2) StartNoiseSound(m_pNoiseSound2);
}

void RandomLandscape::BlendTexel(int32_t x, int32_t row, const TexturePack::Entry& entry, uint32_t col, uint32_t texRow,
                                 uint8_t alpha) {
  PCLandscape* pLand = Landscape();
  const uint32_t i = texRow * entry.m_uWidth + col;
  const uint8_t a = entry.m_pOpacity[i];
  if (a <= 16) return;
  const uint16_t c = entry.m_pColour[i];
  const XColor4ub px = pLand->GetPixelColor(x, row);
  const float fa = (float)a / 255.0f;
  const float keep = 1.0f - fa;
  const XColor4ub out{(uint8_t)(int32_t)std::floor((float)Expand(c, 10) * fa + (float)px.r * keep),
                      (uint8_t)(int32_t)std::floor((float)Expand(c, 5) * fa + (float)px.g * keep),
                      (uint8_t)(int32_t)std::floor((float)Expand(c, 0) * fa + (float)px.b * keep), alpha};
  pLand->SetPixel(x, row, out);
}

void RandomLandscape::ProcessTopEdges() {
  PCLandscape* pLand = Landscape();
  if (m_uCursor < m_uImageWidth && !BaseSetUsable(m_Sets[0])) {
    g_PlobsVAZ_LogContext.Error().PrintF("RandomLandscape: \"Base.Oru\" holds no fringe; no fringes\n");
    m_uCursor = m_uImageWidth;
  }
  const uint32_t end = m_uCursor + 30 < m_uImageWidth ? m_uCursor + 30 : m_uImageWidth;
  const bool bCavern = pLand->IsCavern();
  std::vector<uint8_t> mask(m_uCursor < end ? m_uImageHeight : 0);
  for (uint32_t c = m_uCursor; c < end; ++c) {
    const TexturePack::Entry& F = *m_Sets[0].GetEntry(3);
    const int32_t fh = (int32_t)F.m_uHeight;
    // The fringe is blended into rows the walk has passed, so the column
    // is read before it.
    MaskColumn((int32_t)c, mask.data());
    uint8_t previous = bCavern ? 1 : 0;
    for (int32_t y = bCavern ? 1 : 0; y < (int32_t)m_uImageHeight; ++y) {
      const uint8_t m = mask[(size_t)y];
      if (previous == 0 && m != 0) {
        y += fh / 2;
        for (int32_t k = 0; k < fh; ++k)
          BlendTexel((int32_t)c, y - k, F, c & (F.m_uWidth - 1), (uint32_t)(fh - 1 - k), 0xFF);
      }
      previous = m;
    }
  }
  m_uCursor = end < m_uCursor ? m_uCursor : end;
  if (m_uCursor >= m_uImageWidth) FinishTopEdges();
}

void RandomLandscape::FinishTopEdges() {
  if (m_uFlags & kFlagFortsGame) {
    PlaceForts();
    EnterBlend();
    return;
  }
  const LandRefData* pRef = CurrentLandRef();
  if (pRef && pRef->GetNumPlacedObjects() != 0) {
    m_uObjectsValue = Draw();
    m_uPlacedObjects = 0;
    // The objects stage counts its steps in the cursor.
    m_uCursor = 0;
    m_uStage = kStageBridges;
    return;
  }
  EnterBlend();
}
