// IApplication: what game areas ask of the game's application object (the
// shell's PlobsVAZApp) beyond the engine's application base, which they
// reach directly: the coordinate transforms between world, HUD and front
// end, the HUD and front-end cameras and frustums, the display's shape, the
// volumes, the clear colour and the performance brackets.
//
// Reached through g_App; each method says what a caller gets while no
// application is registered.
#pragma once

#include <cstdint>

#include "XMath/XColor4ub.h"
#include "XMath/XFrustum.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class IXCamera;

class IApplication {
 public:
  // ---- Transforms -----------------------------------------------------
  // The HUD point of a world point, z 0 (the flag is ignored). Unregistered:
  // the world point itself.
  virtual void WorldToHUD(const XVector3& world, XVector3& hud, bool bUnused) = 0;
  // The same for points in place. Unregistered: unchanged.
  virtual void WorldToHUD(XVector2f* pPoints, int count, bool bUnused) = 0;
  virtual void WorldToHUD(XVector3* pPoints, int count, bool bUnused) = 0;
  // HUD points to world points, front-end points to HUD points and back, in
  // place. Unregistered: unchanged.
  virtual void HUDToWorld(XVector2f* pPoints, int count) = 0;
  virtual void FEToHUD(XVector2f* pPoints, int count) = 0;
  virtual void HUDToFE(XVector2f* pPoints, int count) = 0;
  // Whether the projected world point lies inside the HUD frustum, edges
  // included. Unregistered: true.
  virtual bool IsOnScreen(const XVector3& world, bool bUnused) = 0;

  // ---- Views ----------------------------------------------------------
  // Centres of the HUD and front-end frustums, z 0. Unregistered: the
  // centres of the 480 x 272 HUD and 480 x 320 front-end design areas.
  virtual XVector3 GetHudCentre() = 0;
  virtual XVector3 GetFrontendCentre() = 0;
  // The HUD and front-end frustums. Unregistered: null.
  virtual const XFrustum* GetHUDFrustum() = 0;
  virtual const XFrustum* GetFrontendFrustum() = 0;
  // The HUD and front-end cameras. Unregistered: null.
  virtual IXCamera* GetHudCamera() = 0;
  virtual IXCamera* GetFrontendCamera() = 0;
  // Moves the HUD camera off the HUD design area (true) or back (false).
  // Unregistered: nothing.
  virtual void HideHudCam(bool bHide) = 0;
  // Whether the display's aspect ratio lies nearer to 16/9 than to 4/3.
  // Unregistered: false.
  virtual bool IsWideScreen() = 0;
  // The fraction of the HUD bounds kept clear at each edge (the safe zone).
  // Unregistered: 0, the value at start-up.
  virtual float GetSafeZonePc() = 0;
  // Sets the safe zone (a screen that wants its own margin while it
  // exists). Unregistered: nothing.
  virtual void SetSafeZonePc(float fraction) = 0;

  // ---- Sound and drawing ----------------------------------------------
  // The music and effect volumes, handed to the audio manager.
  // Unregistered: not handed on.
  virtual void SetZymVolumes(float music, float effects) = 0;
  // Puts the clear colour of the render manager back to the game's.
  // Unregistered: nothing.
  virtual void ResetClearColour() = 0;
  // Sets the HUD and front-end cameras up again for the display's size.
  // Unregistered: nothing.
  virtual void SetupCameras() = 0;
  // Sets the cameras up twice, first with the debug-menu camera switch
  // inverted, then with it restored, so that the switch and the cameras end
  // as the switch says (a screen that has built its windows refreshes the
  // cameras so). Unregistered: nothing.
  virtual void RefreshCameras() = 0;
  // Opens and closes a named bracket of the performance overlay; they only
  // measure. Unregistered: nothing.
  virtual void StartPerfBracket(const XColor4ub& colour, const char* pName) = 0;
  virtual void EndPerfBracket() = 0;

 protected:
  ~IApplication() = default;
};

extern GameInterfaceSlot<IApplication> g_App;
