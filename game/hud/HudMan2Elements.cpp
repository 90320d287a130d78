// The HUD manager's element wiring: which element class fills each slot and
// the calls into particular element classes. Every other part of the
// manager sees its elements only through the element interface.
//
// Slots without a class in the build stay empty (null): the manager skips
// them in every loop and the entry points below do nothing for them.
#include "hud/HudMan2.h"

// ---- Element creation -------------------------------------------------------
// Slot: class (constructor arguments)
//   0 TimerHudRuva, 1 WindHudRuva, 11 PowerHudRuva3 (m_Tracker),
//   12 BallControlHud, 13 HoleInfoHud, 14 RuvaBagHud2, 15 ScoreHudRuva,
//   16 HelpInfoHud, 17 HotSeatHud, 18 ReplayHudRuva: the golf elements;
//   2 TrackerArrowsHud, 3 ReticleHud (m_Tracker), 4 WeaponIconHud
//   (m_Tracker); 8 HudCommentary (not in game type 5); 9 ReplayHud;
//   10 DamageNumbersHud. Slots 5, 6 and 7 are always empty.
BaseHud* HudMan2::CreateElement(Component) { return nullptr; }

// ---- Calls into particular elements -----------------------------------------

// Slot 8: HudCommentary::Show.
void HudMan2::ShowCommentary(unsigned, bool, bool) {}
void HudMan2::ShowCommentary(const XString&, bool, bool) {}

// Slot 10: DamageNumbersHud::SpawnDamage.
void HudMan2::SpawnDamage(const XVector3&, int, bool, bool) {}

// Slot 16: HelpInfoHud::Setup.
void HudMan2::SetUpHelpInfo(const char*, const char*, unsigned) {}

// Slot 12: BallControlHud::SetWhatWeAreDisplaying.
void HudMan2::ShowOnBallPanel(BallPanelDisplay) {}

// Slot 6: the creature-name element's PlobNameChanged.
void HudMan2::ForwardPlobNameChanged(unsigned) {}
