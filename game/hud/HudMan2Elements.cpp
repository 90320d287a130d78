// The HUD manager's element wiring: which element class fills each slot and
// the calls into particular element classes. Every other part of the
// manager sees its elements only through the element interface.
//
// The golf elements (slots 0, 1 and 11 to 18) belong to the golf HUD area
// above this one and are made and reached through g_GolfHud. Slots without
// a class in the build stay empty (null): the manager skips them in every
// loop and the entry points below do nothing for them.
#include "golfhud/api/IGolfHud.h"
#include "hud/DamageNumbersHud.h"
#include "hud/HudCommentary.h"
#include "hud/HudMan2.h"
#include "hud/ReplayHud.h"
#include "hud/ReticleHud.h"
#include "hud/TrackerArrowsHud.h"
#include "hud/WeaponIconHud.h"

// ---- Element creation -------------------------------------------------------
// Slot: class (constructor arguments)
//   0 TimerHudRuva, 1 WindHudRuva, 11 PowerHudRuva3 (m_Tracker),
//   12 BallControlHud, 13 HoleInfoHud, 14 RuvaBagHud2, 15 ScoreHudRuva,
//   16 HelpInfoHud, 17 HotSeatHud, 18 ReplayHudRuva: the golf elements;
//   2 TrackerArrowsHud, 3 ReticleHud (m_Tracker), 4 WeaponIconHud
//   (m_Tracker); 8 HudCommentary (the manager does not ask for it in game
//   type 5); 9 ReplayHud;
//   10 DamageNumbersHud. Slots 5, 6 and 7 are always empty.
BaseHud* HudMan2::CreateElement(Component component) {
  switch (component) {
    case kComponent_TrackerArrows:
      return new TrackerArrowsHud();
    case kComponent_Reticle:
      return new ReticleHud(&m_Tracker);
    case kComponent_WeaponIcon:
      return new WeaponIconHud(&m_Tracker);
    case kComponent_Commentary:
      return new HudCommentary();
    case kComponent_Replay:
      return new ReplayHud();
    case kComponent_DamageNumbers:
      return new DamageNumbersHud();
    default:
      if (kGolfElementMask & (1u << component)) return g_GolfHud->CreateElement(*this, component);
      return nullptr;
  }
}

// ---- Calls into particular elements -----------------------------------------

// Slot 8: HudCommentary::Show.
void HudMan2::ShowCommentary(unsigned category, bool bFlush, bool bInstant) {
  if (auto* pCommentary = static_cast<HudCommentary*>(GetElement(kComponent_Commentary)))
    pCommentary->Show(category, bFlush, bInstant);
}
void HudMan2::ShowCommentary(const XString& text, bool bFlush, bool bInstant) {
  if (auto* pCommentary = static_cast<HudCommentary*>(GetElement(kComponent_Commentary)))
    pCommentary->Show(text, bFlush, bInstant);
}

// Slot 10: DamageNumbersHud::SpawnDamage.
void HudMan2::SpawnDamage(const XVector3& position, int amount, bool bCritical, bool bMaxed) {
  if (auto* pNumbers = static_cast<DamageNumbersHud*>(GetElement(kComponent_DamageNumbers)))
    pNumbers->SpawnDamage(position, amount, bCritical, bMaxed);
}

// Slot 16: HelpInfoHud::Setup.
void HudMan2::SetUpHelpInfo(const char* pText, const char* pText2, unsigned value) {
  g_GolfHud->SetUpHelpInfo(*this, pText, pText2, value);
}

// Slot 12: BallControlHud::SetWhatWeAreDisplaying.
void HudMan2::ShowOnBallPanel(BallPanel display) { g_GolfHud->ShowOnBallPanel(*this, display); }

// Slot 14: RuvaBagHud2::GetSelectionType.
uint32_t HudMan2::GetBagSelectionType() { return g_GolfHud->GetBagSelectionType(*this); }

// Slot 12: BallControlHud::ShouldBeDisplayed.
bool HudMan2::ShouldBallControlStay() { return g_GolfHud->ShouldBallControlStay(*this); }

// Slot 6: the creature-name element's PlobNameChanged.
void HudMan2::ForwardPlobNameChanged(unsigned) {}
