/*
 * Each logic step picks the weapon or utility id to show, checks whether it may be shown, looks up
 * its resource and frame, and moves the icon to the current creature. Show and Hide switch the
 * single sprite, while its set stays visible from Initialize on. LogicUpdate itself only ever
 * hides the sprite, so bringing it back takes a call of Show. An id of -1 means nothing to look up
 * and leaves the sprite's resource and frame as they were.
 */
#include "hud/WeaponIconHud.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "core/ParserMan.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "golf/WeaponsService.h"
#include "hud/MetaSpriteMan.h"
#include "hud/PlobTracker.h"

// clang-format off
const WeaponIconHud::Mapping WeaponIconHud::g_mapping[kNumMappings] = {
    {0, 2, 0},    {2, 2, 1},    {7, 2, 2},    {15, 2, 3},   {9, 2, 4},    {16, 2, 5},
    {6, 2, 6},    {14, 2, 7},   {45, 2, 8},   {40, 2, 9},   {17, 2, 10},  {1, 2, 11},
    {3, 2, 12},   {8, 2, 13},   {5, 2, 14},   {10, 2, 15},  {32, 2, 16},  {19, 2, 17},
    {44, 2, 18},  {38, 2, 19},  {41, 2, 20},  {42, 2, 21},  {31, 2, 22},  {4, 2, 23},
    {20, 2, 24},  {30, 2, 25},  {11, 2, 26},  {34, 0, 27},  {33, 1, 257}, {35, 2, 1},
    {18, 2, 28},  {39, 2, 29},  {46, 2, 262}, {36, 2, 30},  {37, 2, 31},  {43, 2, 256},
};
// clang-format on

const WeaponIconHud::Mapping* WeaponIconHud::FindMapping(int32_t id) {
  // No id appears in two rows, so the direction of the search does not affect the result. Ids
  // without a row, such as 12, give null.
  for (uint32_t row = kNumMappings; row-- > 0;)
    if (g_mapping[row].m_iId == id) return &g_mapping[row];
  return nullptr;
}

WeaponIconHud::WeaponIconHud(PlobTracker* pTracker) : m_pTracker(pTracker) {}

void WeaponIconHud::Initialize() {
  m_pSprites = MetaSpriteMan::Alloc(1);
  if (m_pSprites) m_pSprites->m_bVisible = 1;
}

void WeaponIconHud::InitTweaks(ParserMan* pParser) {
  if (!pParser) return;
  pParser->SetTokenVector2("WeaponIconShow", &m_vShowOffset, 1);
  pParser->SetTokenVector2("WeaponIconSize", &m_vSize, 1);
}

void WeaponIconHud::DoneTweaks() {
  if (!m_pSprites) return;
  MetaSprite& sprite = *m_pSprites->m_pFirst;
  sprite.m_fWidth = m_vSize.x;
  sprite.m_fHeight = m_vSize.y;
  sprite.m_Colour = kOpaqueWhite;
}

void WeaponIconHud::Show(TransitionMethodEnum) {
  if (m_pSprites) m_pSprites->m_pFirst->m_bVisible = 1;
}

void WeaponIconHud::Hide(TransitionMethodEnum) {
  if (m_pSprites) m_pSprites->m_pFirst->m_bVisible = 0;
}

void WeaponIconHud::LogicUpdate() {
  CreaturesService* pPlobs = CreaturesService::Running();
  const Plob* pPlob = pPlobs ? pPlobs->GetCurrentPlobOrPhantom() : nullptr;
  if (!pPlob) return;

  int32_t id;
  if (pPlob->m_eState & kPendingStates) {
    id = (int32_t)pPlob->m_uPendingWeapon;
    // A pending weapon of all one bits becomes -1 in the cast and means none is pending, so the
    // selected one is used.
    if (id == -1) id = (int32_t)pPlob->GetSelectedWeaponUtility();
  } else {
    id = (int32_t)pPlob->GetWeaponUtilityID();
  }

  if (WeaponsService* pWeapons = WeaponsService::Running();
      id != -1 && pWeapons && !pWeapons->CurrentPlobCanFire((uint32_t)id)) {
    Hide(kTransition_Immediate);
    id = -1;
  } else if ((pPlob->m_uFlags2 & Plob::kFlag2Invisible) && !pPlob->m_bVisible) {
    Hide(kTransition_Immediate);
    id = -1;
  }

  if (id != -1 && m_pSprites) {
    if (const Mapping* pRow = FindMapping(id)) {
      if (!MetaSpriteMan::GetResource(pRow->m_uResource)) {
        // Nothing to draw the icon from: no icon rather than a sprite on a
        // resource without a sprite set.
        if (id != m_iRefusedId)
          g_PlobsVAZ_LogContext.Error().PrintF("WeaponIconHud: no icon resource %u for weapon %d\n",
                                               (unsigned)pRow->m_uResource, (int)id);
        // Only the latest refused id is remembered: the same id logs once however many steps it
        // lasts, but two refused ids taking turns log at each change.
        m_iRefusedId = id;
        Hide(kTransition_Immediate);
      } else {
        MetaSprite& sprite = *m_pSprites->m_pFirst;
        const uint8_t frame = (uint8_t)pRow->m_uFrame;
        // The comparison uses the narrowed frame. Row 33 gives 257, stored as 1; compared
        // unnarrowed, it would differ every step and signal a rebuild each time.
        if (sprite.m_uResource != pRow->m_uResource || sprite.m_uFrame != frame) {
          sprite.m_uResource = pRow->m_uResource;
          sprite.m_uFrame = frame;
          MetaSpriteMan::SignalRebuild();
        }
      }
    }
  }

  if (!m_pSprites) return;
  MetaSprite& sprite = *m_pSprites->m_pFirst;
  // Until an id gives it a registered resource, the icon has nothing to be
  // drawn from either.
  if (!MetaSpriteMan::GetResource(sprite.m_uResource)) Hide(kTransition_Immediate);

  const int32_t index = pPlobs->GetCurrentPlobIndex();
  // Without a valid index the icon keeps its last position; the negative test must come before the
  // unsigned cast.
  if (index < 0 || (uint32_t)index >= PlobTracker::kMaxTracked) return;
  const XVector2f& P = PlobTracker::m_positions[index];
  const XVector2f& S = PlobTracker::m_hud_scale;
  sprite.m_fX = P.x + m_vShowOffset.x;
  // With P.y 100, S.y 2 and an offset of 5, the icon sits at 100 + 28 + 5 = 133.
  sprite.m_fY = P.y + kRaise * S.y + m_vShowOffset.y;
}
