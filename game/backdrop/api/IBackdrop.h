// IBackdrop: what the areas below the backdrop ask of its background and
// water managers: the background's theme change when a theme's bundle is
// loaded and its animation reset on a restart, the water level set by level
// loading and read wherever something may drown, and both managers as
// tasks; the splash of a drowning creature or of a round falling into the
// water, the creatures' background events, the sky's lightning and the
// background's magnet; and for the turn logic the sudden-death water rise,
// the replay's dimmed blur and the background's special events. The areas
// above it read and set the water level and make splashes with the same
// methods (the course's objects, the firing range, the landscape screens);
// the menu screens and their base screen change and animate the
// golf menus' backdrop (RuvaBackgroundMan); the front end, its screens and
// the profile tools show and hide the front end's splash logo
// (FrontendBackground); the screens lay the blur service's (BlurMan)
// full-screen blurs and its dark overlay over the menus; the computer
// player asks whether a shot ends in the background's flak cloud, and the
// earthquake has the background shake the creatures.
//
// Reached through g_Backdrop from below, and by the areas above through the
// serving BackdropService itself; each method says what a caller gets while
// nothing is registered.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class TaskObject;

class IBackdrop {
 public:
  // BackgroundMan::SetTheme when a background manager exists.
  // Unregistered: nothing, no background manager exists.
  virtual void SetBackgroundTheme() = 0;
  // The background's ResetBackgroundAnims. Unregistered: nothing.
  virtual void ResetBackgroundAnims() = 0;
  // WaterMan::SetWaterLevel when a water manager exists. Unregistered:
  // nothing, no water manager exists.
  virtual void SetWaterLevel(float level) = 0;
  // The water manager's water level (world y); false, and the level left as
  // it was, when no water manager exists. Unregistered: false.
  virtual bool GetWaterLevel(float& level) = 0;
  // The water and background managers among the game logic's children.
  // Unregistered: null, none exists.
  virtual TaskObject* GetWaterMan() = 0;
  virtual TaskObject* GetBackgroundMan() = 0;
  // WaterMan::AddSplash when a water manager exists: a drowning creature's
  // or a falling round's splash. Unregistered: nothing, no water shows.
  virtual void AddWaterSplash(const XVector3& position) = 0;
  // BackgroundMan::TriggerBackgroundEvent. Unregistered: nothing, no
  // backdrop.
  virtual void TriggerBackgroundEvent(uint32_t event) = 0;
  // The backdrop's lightning record set to (0, 0, flash, 1500, 0.5, 2500)
  // and switched on, or switched off, for a creature's lightning strike.
  // Unregistered: nothing, which the fallback says once in the log.
  virtual void SetBackdropLightning(bool bOn, float flash) = 0;
  // Whether the background manager exists, its theme is 13 and its magnet
  // flag is set. No theme sets that flag, so the answer is false whoever
  // answers: the fallback gives it, registered or not.
  virtual bool IsBackdropMagnetOn() = 0;

  // ---- The turn's water, blur and background events ------------------------
  // Sudden death raises the water one step (WaterMan::RaiseWater).
  // Unregistered: nothing.
  virtual void RaiseWater() = 0;
  // The blend colour of a full-screen blur slot scaled (BlurMan::
  // MultiplyBlurEffect), and its stored colour put back (RestoreBlurEffect).
  // Unregistered: nothing, no blur is shown.
  virtual void MultiplyBlurEffect(uint32_t slot, float factor) = 0;
  virtual void RestoreBlurEffect(uint32_t slot) = 0;
  // Whether the background manager has a background. Unregistered: false.
  virtual bool HasBackground() = 0;
  // The background's special event brought up to date. Unregistered:
  // nothing.
  virtual void UpdateBackgroundSpecialEvent() = 0;
  // The background's special event (0 none) and its end. Unregistered: 0;
  // nothing.
  virtual uint32_t GetBackgroundEvent() = 0;
  virtual void FinishBackgroundEvent() = 0;
  // The background's sudden death with the update time, then its event 3.
  // Unregistered: nothing.
  virtual void StartBackgroundSuddenDeath(uint32_t time) = 0;

  // ---- The golf menus' backdrop, for the areas above it ---------------------
  // RuvaBackgroundMan's SetBackgroundMesh (another backdrop loaded when the
  // name differs), PlayTransitionAnim (a one-shot clip queued),
  // PlayFocusAnim (a looping clip once the queue is empty), ShowLogo and
  // HideLogo, and PositionBackgroundMesh (the backdrop placed for the
  // screen's shape), while a menu backdrop manager runs. Unregistered:
  // nothing, which the fallback says once in the log.
  virtual void SetMenuBackdrop(const XString& name) = 0;
  virtual void PlayMenuBackdropTransition(const XString& name) = 0;
  virtual void PlayMenuBackdropFocus(const XString& name) = 0;
  virtual void ShowMenuBackdropLogo() = 0;
  virtual void HideMenuBackdropLogo() = 0;
  virtual void PositionMenuBackdrop() = 0;

  // ---- The front end's splash logo, for the areas above it ------------------
  // FrontendBackground's ShowSplashScreen (the logo shown, its "In" clip
  // from the start), ShowLogo (the same while the logo is hidden), HideLogo
  // (a visible logo hidden and the dark overlay removed) and ShowBackground,
  // while the front end's background runs. Unregistered: nothing, which the
  // fallback says once in the log.
  virtual void ShowFrontendSplash() = 0;
  virtual void ShowFrontendLogo() = 0;
  virtual void HideFrontendLogo() = 0;
  virtual void ShowFrontendBackground() = 0;

  // ---- The blur service's overlays, for the areas above it ------------------
  // BlurMan's CreateBlurEffect (the white blur in a slot, in the scene's
  // layer), UpdateBlurEffect (an occupied slot's colours and separation
  // set), DestroyBlurEffect (the slot freed), and CreateDarkOverlay and
  // DestroyDarkOverlay (slot 1 in scene 39), while the blur service runs.
  // Unregistered: nothing, which the fallback says once in the log.
  virtual void CreateBlurEffect(uint32_t slot, uint32_t scene) = 0;
  virtual void UpdateBlurEffect(uint32_t slot, const XColor4ub& blend, const XColor4ub& feedback,
                                uint32_t separation) = 0;
  virtual void DestroyBlurEffect(uint32_t slot) = 0;
  virtual void CreateDarkOverlay() = 0;
  virtual void DestroyDarkOverlay() = 0;

  // ---- The battle background, for the areas above it ------------------------
  // Whether the point lies in the background's flak cloud
  // (BaseBackground::IsInsideFlakCloud); false without a background.
  // Unregistered: false, which the fallback says once in the log.
  virtual bool IsInsideBackgroundFlakCloud(float x, float y, float z) = 0;
  // The background's earthquake shaking of resting creatures with the
  // strength (BaseBackground::EarthquakeTurbulenceShakePlobs), drawn from
  // the logic stream; nothing without a background. Unregistered: nothing,
  // which the fallback says once in the log.
  virtual void ShakeBackgroundEarthquake(float strength) = 0;

 protected:
  ~IBackdrop() = default;
};

extern GameInterfaceSlot<IBackdrop> g_Backdrop;
