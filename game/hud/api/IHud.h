// IHud: what the areas below the HUD ask of it: the intro fly-over's
// sequence, which the event banners and the cameras ask; for golf play
// whether a HUD exists and the aiming reticle; for the creatures the HUD
// components they switch, the ball-control element held and clicked, the
// mouse the HUD takes and the weapons panel's order; for the turn logic the
// HUD's state, its pointer and input, the name tags, the club bag and the
// intro fly-over; and for the game flow and the application, the HUD
// manager to pause and its events. What the play shows on the HUD (the
// power bar, the ball panel, damage numbers, commentary, the bag's cards,
// the timer's pulse) is not asked here: the play raises it as an event
// (base/PlayEvents.h) and the HUD listens.
//
// Reached through g_Hud; each method says what a caller gets while nothing
// is registered.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class HudElementData;
class TaskObject;
class XSpriteSetInstance;

// The HUD's safe rectangle, in HUD coordinates.
struct HudSafeRect {
  float m_fLeft = 0.0f;
  float m_fBottom = 0.0f;
  float m_fRight = 0.0f;
  float m_fTop = 0.0f;
};

class IHud {
 public:
  // Whether a level-intro sequence is in progress, with the intro camera's
  // state (IntroCameraMan). Unregistered: false, no intro.
  virtual bool IsIntroSequenceInProgress(uint32_t& state) = 0;
  // Whether the HUD manager exists. Unregistered: false.
  virtual bool HasHudMan() = 0;

  // ---- The creatures' HUD: components, ball control, mouse, panel --------
  // HudMan2: switches a HUD component on or off (3 the aiming reticle).
  // Unregistered: nothing.
  virtual void EnableHudComponent(uint32_t component, bool bOn) = 0;
  // HudMan2: whether a HUD component is on. Unregistered: false.
  virtual bool IsHudComponentEnabled(uint32_t component) = 0;
  // The ball-control element (HUD component 12) is held down. Unregistered:
  // false, only the fire button presses.
  virtual bool IsBallControlHeld() = 0;
  // The HUD has taken the mouse. Unregistered: false.
  virtual bool IsHudMouseTaken() = 0;
  // PanelHud::GetIndexOfWeapon: the weapons panel's index of the weapon id,
  // -1 when it has none. Unregistered: -1, no panel.
  virtual int32_t GetPanelIndexOfWeapon(uint32_t id) = 0;
  // The weapon id of the panel's entry at the index and whether it can be
  // used on the jet pack (PanelHud::GetWeaponIdForIndex,
  // CanIndexBeUsedOnJetpack); false beyond the panel. Unregistered: false.
  virtual bool GetPanelEntry(uint32_t index, uint32_t& id, bool& bJetpack) = 0;
  // The ball-control element (HUD component 12) was clicked in this update
  // (HudMan2::IsComponentClicked(12, 1), which consumes the click); it
  // switches a golf utility in flight. Unregistered: false, only the fire
  // button switches the utility.
  virtual bool IsBallControlClicked() = 0;

  // ---- The turn's HUD ------------------------------------------------------
  // HudMan2: the component state pushed and popped, the whole HUD enabled.
  // Unregistered: nothing.
  virtual void PushHudState() = 0;
  virtual void PopHudState() = 0;
  virtual void EnableHud(bool bOn) = 0;
  // The HUD's pointer: with bPointer the HUD checks a click at the HUD point
  // with the button state, otherwise it hears there is no click
  // (HudMan2::CheckMouseClickOnHud). Unregistered: nothing.
  virtual void CheckHudMouseClick(bool bPointer, float x, float y, bool bButton) = 0;
  // Whether the last pointer check clicked the HUD component with the button
  // (1 or 2). Unregistered: false.
  virtual bool IsHudComponentClicked(uint32_t component, uint32_t button) = 0;
  // The HUD's input while the golf bag is open. Unregistered: nothing.
  virtual void HudProcessInput(uint32_t time, uint32_t mask, uint32_t player) = 0;
  // HUD components 5 and 6 (the name tags) enabled for a creature.
  // Unregistered: nothing.
  virtual void EnablePlobNameTags(uint32_t plob) = 0;
  // The club bag (HUD component 14) shown in a mode (0 clubs, 2 utilities)
  // or hidden. Unregistered: nothing.
  virtual void ShowClubBag(bool bShow, uint32_t mode) = 0;
  // The club bag's selection type: 0 a club, 1 a utility. Unregistered: 0.
  virtual uint32_t GetClubBagSelectionType() = 0;
  // The intro camera manager: 0 none or finished, 1 waiting to begin, 2
  // flying. Unregistered: 0.
  virtual uint32_t GetIntroCameraState() = 0;
  // Enables the HUD and begins the fly-over. Unregistered: nothing.
  virtual void BeginIntroFlyOver() = 0;
  // The intro camera glides to a show point (the course's hazards shown
  // one by one), whether it is still on its way there, and its end: the
  // camera's state set to finished. Unregistered, or without an intro
  // camera: nothing, not on its way.
  virtual void BeginIntroShowPoint(const XVector3& point) = 0;
  virtual bool IsIntroShowPointPending() = 0;
  virtual void FinishIntro() = 0;
  // BallControlHud::ShouldBeDisplayed: the ball-control element stays on
  // through retreat time. Unregistered: false, it goes with the others.
  virtual bool IsBallControlKeptOn() = 0;

  // The running HUD manager. Unregistered: null, none exists.
  virtual TaskObject* GetHudMan() = 0;
  // HudMan2::OnEvent. Unregistered: not sent.
  virtual void SendHudEvent(uint32_t event) = 0;

  // ---- The areas above: elements, scorecard, machinery, tutorials -------
  // The HUD's safe rectangle. Unregistered: all zero.
  virtual HudSafeRect GetHudSafeRect() = 0;
  // A new HUD sprite set of `count` sprites from the sheet of a type
  // (HudSpriteSets), in a scene; its index. Unregistered: 0xFFFFFFFF, no
  // set.
  virtual uint32_t AllocHudSprites(uint32_t count, uint32_t type, uint8_t scene, bool bVisible) = 0;
  // The HUD sprite set at an index. Unregistered: null.
  virtual XSpriteSetInstance* EditHudSprites(uint32_t index) = 0;
  // The mouse record of a HUD slot (0 to 18). Unregistered: null.
  virtual HudElementData* GetHudElementData(uint32_t slot) = 0;
  // Shows or hides one creature's part of a component; the masks are not
  // touched. Unregistered: nothing.
  virtual void EnableHudComponentFor(uint32_t component, bool bOn, uint32_t index) = 0;
  // Whether the commentary banner is out (HudCommentary::IsShowing).
  // Unregistered: false.
  virtual bool IsCommentaryShowing() = 0;

 protected:
  ~IHud() = default;
};

extern GameInterfaceSlot<IHud> g_Hud;
