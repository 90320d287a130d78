/*
 * Defines the global slot g_Hud together with the object that answers when no HUD is registered.
 * Commands do nothing and queries return fixed values, so callers can go through the slot without
 * first asking whether a HUD exists.
 */
#include "hud/api/HudFallback.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
HudFallback l_theHudFallback;
}  // namespace

// The fallback is defined above the slot because objects in one source file are constructed in
// order of definition; the slot is thus handed an object that already exists.
GameInterfaceSlot<IHud> g_Hud("IHud", l_theHudFallback);

// The reference argument is left untouched, so a caller must not read it after false unless it set
// it beforehand. The same holds for both outputs of GetPanelEntry.
bool HudFallback::IsIntroSequenceInProgress(uint32_t&) { return false; }
void HudFallback::EnableHudComponent(uint32_t, bool) {}
bool HudFallback::IsHudComponentEnabled(uint32_t) { return false; }
bool HudFallback::IsBallControlHeld() { return false; }
TaskObject* HudFallback::GetHudMan() { return nullptr; }
void HudFallback::SendHudEvent(uint32_t) {}
bool HudFallback::IsHudMouseTaken() { return false; }
int32_t HudFallback::GetPanelIndexOfWeapon(uint32_t) { return -1; }
bool HudFallback::GetPanelEntry(uint32_t, uint32_t&, bool&) { return false; }
bool HudFallback::IsBallControlClicked() { return false; }
bool HudFallback::HasHudMan() { return false; }
void HudFallback::PushHudState() {}
void HudFallback::PopHudState() {}
void HudFallback::EnableHud(bool) {}
void HudFallback::CheckHudMouseClick(bool, float, float, bool) {}
bool HudFallback::IsHudComponentClicked(uint32_t, uint32_t) { return false; }
void HudFallback::HudProcessInput(uint32_t, uint32_t, uint32_t) {}
void HudFallback::EnablePlobNameTags(uint32_t) {}
void HudFallback::ShowClubBag(bool, uint32_t) {}
uint32_t HudFallback::GetClubBagSelectionType() { return 0; }
uint32_t HudFallback::GetIntroCameraState() { return 0; }
void HudFallback::BeginIntroFlyOver() {}
void HudFallback::BeginIntroShowPoint(const XVector3&) {}
bool HudFallback::IsIntroShowPointPending() { return false; }
void HudFallback::FinishIntro() {}
HudSafeRect HudFallback::GetHudSafeRect() { return HudSafeRect{}; }
// Passing this index on to EditHudSprites gives null here.
uint32_t HudFallback::AllocHudSprites(uint32_t, uint32_t, uint8_t, bool) { return 0xFFFFFFFFu; }
XSpriteSetInstance* HudFallback::EditHudSprites(uint32_t) { return nullptr; }
HudElementData* HudFallback::GetHudElementData(uint32_t) { return nullptr; }
void HudFallback::EnableHudComponentFor(uint32_t, bool, uint32_t) {}
bool HudFallback::IsCommentaryShowing() { return false; }
bool HudFallback::IsBallControlKeptOn() { return false; }
