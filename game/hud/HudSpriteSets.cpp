/*
 * Turns fixed frame tables into the frame coordinates that HUD sprite sets and meta sprites use,
 * and places the pause menu's bars. Registry sets go through FindType to AllocHUDSprites, which
 * stores an instance and returns the index that EditHUDSprites later takes. Meta-sprite sheets
 * bypass that registry: RegisterMetaResource passes them directly to MetaSpriteMan. The pause bars
 * are drawn with resource 13, which has its own registration there, and SetUpPauseBars must
 * succeed before UpdatePauseMenuGraphics has anything to place. ReleaseAll resets the registry and
 * forgets the bars.
 */
#include "hud/HudSpriteSets.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "base/PlobsVAZUnit.h"
#include "hud/MetaSpriteMan.h"
#include "shell/api/IApplication.h"

// Frames 0 to 8 and 9 to 17 are two groups of three rows by three columns. The middle column is 1
// texel wide, and the right column repeats the left column's rectangle, as frames 0 and 2 show.
// AllocHUDSprites numbers frames by row, so reordering rows changes what existing frame numbers
// show.
const uint16_t HudSpriteSets::kFrameTableA[kNumFramesA][4] = {
    {5, 4, 50, 50},     {55, 4, 1, 50},     {5, 4, 50, 50},      {5, 54, 50, 33},    {55, 54, 1, 1},
    {5, 54, 50, 33},    {5, 87, 50, 50},    {55, 87, 1, 50},     {5, 87, 50, 50},    {5, 155, 48, 48},
    {53, 155, 1, 48},   {5, 155, 48, 48},   {5, 203, 48, 1},     {53, 203, 1, 1},    {5, 203, 48, 1},
    {5, 206, 48, 48},   {53, 206, 1, 48},   {5, 206, 48, 48},    {136, 3, 109, 143}, {147, 176, 35, 56},
    {191, 174, 62, 62}, {7, 257, 184, 152}, {11, 410, 205, 100}, {201, 252, 48, 48},
};

// Seven full-width strips from the top down.
const uint16_t HudSpriteSets::kFrameTableB[kNumFramesB][4] = {
    {0, 0, 256, 64},   {0, 64, 256, 64},  {0, 128, 256, 64}, {0, 192, 256, 64},
    {0, 256, 256, 64}, {0, 320, 256, 64}, {0, 384, 256, 64},
};

// Here v already counts from the bottom edge, so ToFractions only divides by 512 and does no flip.
// Frame 13, used by the pause bars, becomes u 0.390625, v 0.40625 and 0.15625 for both width and
// height.
const float HudSpriteSets::kFrameTableC[kNumFramesC][4] = {
    {0, 256, 176, 176}, {2, 53, 34, 44},     {42, 53, 20, 44},   {71, 53, 31, 44},   {107, 53, 32, 44},
    {146, 53, 34, 44},  {2, 1, 31, 44},      {42, 1, 33, 44},    {81, 1, 29, 44},    {118, 1, 33, 44},
    {157, 1, 33, 44},   {328, 336, 176, 96}, {384, 0, 128, 128}, {200, 208, 80, 80},
};

// Frame 29 has a negative width: frame 31 mirrored left to right.
const float HudSpriteSets::kFrameTableD[kNumFramesD][4] = {
    {0, 235, 128, 64},     {162, 235, 128, 64},  {0, 155, 128, 64},  {162, 155, 128, 64}, {132, 235, 32, 64},
    {162, 221, 128, 16},   {132, 155, 32, 64},   {0, 221, 128, 16},  {112, 209, 64, 32},  {3, 75.5f, 132, 76},
    {155, 75.5f, 132, 76}, {137, 75.5f, 16, 76}, {0, 431, 164, 82},  {120, 431, 10, 82},  {134, 431, 164, 82},
    {406, 437, 34, 33},    {450, 437, 4, 33},    {466, 437, 34, 33}, {406, 402, 34, 33},  {450, 402, 4, 33},
    {466, 402, 34, 33},    {406, 332, 34, 33},   {450, 332, 4, 33},  {466, 332, 34, 33},  {406, 367, 34, 33},
    {450, 367, 4, 33},     {466, 367, 34, 33},   {0, 300, 322, 130}, {322, 420, 68, 51},  {508, 472, -78, 41},
    {432, 472, 4, 41},     {432, 472, 78, 41},
};

namespace {

// One sheet that AllocHUDSprites can use. A null pName marks a type number without a sheet, and
// numFrames must match the number of rows behind pTable.
struct RegistryType {
  const char* pName;
  uint32_t numFrames;
  const uint16_t (*pTable)[4];
};

// The sheet of a registry type; null for a type that has none.
const RegistryType* FindType(HudSpriteSets::HUDSpriteSetType type) {
  // The position in this array is the enum value, so the empty second entry has to stay: without
  // it, kHUDSpriteSet_RuvaScoreText (2) would fall past the end.
  static const RegistryType kTypes[] = {
      {"RuvaHud1", HudSpriteSets::kNumFramesA, HudSpriteSets::kFrameTableA},
      {nullptr, 0, nullptr},
      {"RuvaScoreText", HudSpriteSets::kNumFramesB, HudSpriteSets::kFrameTableB},
  };
  // The enum arrives as a plain number, so it is checked against the array size first. Types 0 and
  // 2 find a sheet; 1 and anything from 3 up give null.
  const uint32_t t = static_cast<uint32_t>(type);
  if (t >= sizeof(kTypes) / sizeof(kTypes[0]) || !kTypes[t].pName) return nullptr;
  return &kTypes[t];
}

// A table in 1/512 of the sheet as fractions.
template <uint32_t N>
void ToFractions(const float (&table)[N][4], XVector4f (&out)[N]) {
  // N is deduced from both arrays, so a table and an output of different lengths do not compile.
  for (uint32_t i = 0; i < N; ++i)
    out[i] = XVector4f{table[i][0] / 512.0f, table[i][1] / 512.0f, table[i][2] / 512.0f, table[i][3] / 512.0f};
}

}  // namespace

// Fills the next registry entry. Refusals happen before m_uNumInUse changes, so a kNoSet result
// leaves the registry as it was.
uint32_t HudSpriteSets::AllocHUDSprites(uint32_t count, HUDSpriteSetType type, uint8_t scene, bool visible) {
  const RegistryType* pType = FindType(type);
  if (!pType) {
    g_PlobsVAZ_LogContext.Error().PrintF("HudSpriteSets: no HUD sheet of type %u\n", static_cast<uint32_t>(type));
    return kNoSet;
  }
  // Indices run from 0 to 16; with 17 in use the next one would lie outside m_Sets. The type is
  // checked earlier because this message prints its name.
  if (m_uNumInUse >= kMaxSets) {
    g_PlobsVAZ_LogContext.Error().PrintF("HudSpriteSets: all %u HUD sprite sets in use, a set of \"%s\" refused\n",
                                         kMaxSets, pType->pName);
    return kNoSet;
  }

  ZymPtr<IXResourceInstance> pInstance;
  ZRESULT r = GRM::CreateInstance(pType->pName, pInstance, scene, false);
  // The resource type is compared before the static_cast below, which performs no check of its
  // own. A failed call, a null instance or another resource type all take the else branch.
  if (ZYM_SUCCEEDED(r) && pInstance && pInstance->GetResourceType() == kResourceDescriptorType_SpriteSet) {
    m_Sets[m_uNumInUse] = static_cast<XSpriteSetInstance*>(pInstance.Get());
  } else {
    // The index is used all the same; its entry stays empty.
    m_Sets[m_uNumInUse] = nullptr;
    g_PlobsVAZ_LogContext.Error().PrintF("HudSpriteSets: no sprite-set instance of \"%s\"\n", pType->pName);
  }
  // Counted on both paths, so a failed sheet still uses up one of the 17 entries and later sets
  // keep their expected numbers.
  const uint32_t index = m_uNumInUse++;

  XSpriteSetInstance* pSet = m_Sets[index].Get();
  if (!pSet) return index;
  pSet->SetNumSprites(count);
  pSet->SetVisibility(visible);
  pSet->SetPosition(XVector3{0.0f, 0.0f, 0.0f}, false);
  // The frame count is set before the position and size arrays are fetched, because the loop
  // writes numFrames entries into each.
  pSet->SetNumFrames(pType->numFrames);
  XCoord2f* pPositions = pSet->EditFramePositions();
  XVector2f* pSizes = pSet->EditFrameSizes();
  for (uint32_t k = 0; k < pType->numFrames; ++k) {
    const float x = pType->pTable[k][0], y = pType->pTable[k][1];
    const float w = pType->pTable[k][2], h = pType->pTable[k][3];
    // The tables measure y down from the top, while the sprite set wants the frame's lower edge
    // measured up from the bottom. Table A's frame 0 has y 4 and height 50, giving (512 - 4 - 50)
    // / 512 = 458/512, about 0.895.
    pPositions[k] = XCoord2f{x / kSheetWidth, (kSheetHeight - y - h) / kSheetHeight};
    pSizes[k] = XVector2f{w / kSheetWidth, h / kSheetHeight};
  }
  return index;
}

// This one comparison also rejects kNoSet, since 0xFFFFFFFF is far above the 17 entries that can
// be in use. A valid index may still give null if its sheet failed.
XSpriteSetInstance* HudSpriteSets::EditHUDSprites(uint32_t index) const {
  if (index >= m_uNumInUse) return nullptr;
  return m_Sets[index].Get();
}

// Indices handed out earlier must not be used afterwards: numbering restarts at 0, so an old index
// could reach a newer set. The bars' pointer is only dropped here, not freed. The destructor runs
// this too.
void HudSpriteSets::ReleaseAll() {
  for (ZymPtr<XSpriteSetInstance>& p : m_Sets) p = nullptr;
  m_uNumInUse = 0;
  // The bars live in the batcher's buffers, which go with the HUD too.
  m_pPauseBars = nullptr;
}

// The converted tables are static, so they outlive the call, and they are filled once, on the
// first call, whatever the resource number.
bool HudSpriteSets::RegisterMetaResource(int resource) {
  static XVector4f tableC[kNumFramesC], tableD[kNumFramesD];
  static bool bTables = false;
  if (!bTables) {
    ToFractions(kFrameTableC, tableC);
    ToFractions(kFrameTableD, tableD);
    bTables = true;
  }
  // "TeamPanel": one frame, 440/512 of the sheet's width and all its height.
  static const XVector4f kTeamPanel[1] = {{0.0f, 0.0f, 440.0f / 512.0f, 1.0f}};

  // The number passes through unchanged as MetaSpriteMan's key; only sheet name and frame layout
  // differ. Resources 17 to 23 share table D, so changing one of its rows alters that frame on all
  // seven sheets.
  switch (resource) {
    case 0:
    case 1:
      return MetaSpriteMan::SetResource(resource, "Dot", kMetaScene, 2, 16);
    case 4:
      return MetaSpriteMan::SetResource(resource, "WeaponIcons3HD", kMetaScene, 1, 1);
    case 13:
      return MetaSpriteMan::SetResource(resource, "HUD3D", kMetaScene, static_cast<int>(kNumFramesC), tableC);
    case 15:
      return MetaSpriteMan::SetResource(resource, "TeamPanel", kMetaScene, 1, kTeamPanel);
    case 17:
      return MetaSpriteMan::SetResource(resource, "FEgfx", kMetaScene, static_cast<int>(kNumFramesD), tableD);
    case 18:
      return MetaSpriteMan::SetResource(resource, "FEgfx_light", kMetaScene, static_cast<int>(kNumFramesD), tableD);
    case 19:
      return MetaSpriteMan::SetResource(resource, "FEgfx_dark", kMetaScene, static_cast<int>(kNumFramesD), tableD);
    case 20:
      return MetaSpriteMan::SetResource(resource, "FEgfx_earth", kMetaScene, static_cast<int>(kNumFramesD), tableD);
    case 21:
      return MetaSpriteMan::SetResource(resource, "FEgfx_water", kMetaScene, static_cast<int>(kNumFramesD), tableD);
    case 22:
      return MetaSpriteMan::SetResource(resource, "FEgfx_air", kMetaScene, static_cast<int>(kNumFramesD), tableD);
    case 23:
      return MetaSpriteMan::SetResource(resource, "FEgfx_fire", kMetaScene, static_cast<int>(kNumFramesD), tableD);
    case 24:
      return MetaSpriteMan::SetResource(resource, "WPHighlightC", kMetaScene, 1, 1);
    case 25:
      return MetaSpriteMan::SetResource(resource, "WPHighlightB", kMetaScene, 1, 1);
    case 26:
      return MetaSpriteMan::SetResource(resource, "WPHighlightA", kMetaScene, 1, 1);
    default:
      g_PlobsVAZ_LogContext.Error().PrintF("HudSpriteSets: the HUD names no sheet for meta-sprite resource %d\n",
                                           resource);
      return false;
  }
}

// If allocation fails, m_pPauseBars is null and later updates return at once. A true result means
// the bars exist, not that they are placed: without a frustum, placement waits for a later
// UpdatePauseMenuGraphics.
bool HudSpriteSets::SetUpPauseBars() {
  m_pPauseBars = MetaSpriteMan::Alloc(2);
  if (!m_pPauseBars) return false;
  m_pPauseBars->m_bVisible = 1;
  for (MetaSprite* p = m_pPauseBars->m_pFirst; p != m_pPauseBars->m_pEnd; ++p) {
    p->m_bVisible = 1;
    p->m_uResource = kPauseBarResource;
    p->m_uFrame = kPauseBarFrame;
    p->m_Colour = XColor4ub{255, 255, 255, 255};
  }
  MetaSpriteMan::SignalRebuild();
  UpdatePauseMenuGraphics();
  return true;
}

void HudSpriteSets::UpdatePauseMenuGraphics() {
  // The code below writes pBars[0] and pBars[1] directly, so a set of any other size is left
  // alone.
  if (!m_pPauseBars || m_pPauseBars->GetCount() != 2) return;
  const XFrustum* pFrustum = g_App->GetHUDFrustum();
  if (!pFrustum) return;
  // The HUD's y runs up the screen: the frustum's Top field is its lower
  // edge and its Bottom field its upper edge.
  const float left = pFrustum->Left, right = pFrustum->Right;
  const float bottom = pFrustum->Top, top = pFrustum->Bottom;
  const XVector3 centre = g_App->GetHudCentre();

  // Half the screen height beyond 272, plus 85. A height of 272 gives 85; a height of 300 gives 14
  // + 85 = 99.
  const float gap = ((top - bottom) - kfDesiredHudHeight) * 0.5f + 85.0f;
  const float x = centre.x + kfHideHudOffset;
  MetaSprite* pBars = m_pPauseBars->m_pFirst;
  pBars[0].m_fX = x;
  // With top 136 and bottom -136, gap is 85: the first bar gets y 93.5 and height 42.5, the second
  // y -93.5 and height -42.5. The negative height mirrors the first bar.
  pBars[0].m_fY = top - gap / 2.0f;
  pBars[0].m_fWidth = (right - left) / 2.0f;
  pBars[0].m_fHeight = gap / 2.0f;
  pBars[1].m_fX = x;
  pBars[1].m_fY = bottom + gap / 2.0f;
  pBars[1].m_fWidth = (right - left) / 2.0f;
  pBars[1].m_fHeight = -gap / 2.0f;
}
