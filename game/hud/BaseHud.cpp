/*
 * Default behaviour for elements that ignore input, mouse and single creatures: these calls do
 * nothing, and only OnEvent acts, by rebuilding the sprites.
 */
#include "hud/BaseHud.h"

void BaseHud::ProcessInput(unsigned, unsigned) {}

void BaseHud::Ostendere(unsigned) {}

void BaseHud::Abdodere(unsigned) {}

void BaseHud::OnEvent(HudDefs2::Event event) {
  if (event == HudDefs2::kEvent_CamerasSetUp) SetupSprites();
}

bool BaseHud::HitTest(unsigned short, unsigned short) { return false; }

bool BaseHud::ProcessMouseInput(unsigned, float, float, bool, bool) { return false; }
