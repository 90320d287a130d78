// LocationBox: the framed box where a player sets their place in the world
// by moving a pin over a map, or sees another gamer's. It holds the map
// sprite "LocationMap", a pin from the sprite set "icons03" and, for the
// player's own profile, a two-entry menu: "FEText.SetLocation" starts
// moving the pin, "FEText.Accept" saves the position to the profile (and,
// for an online gamer, to the gamer's public profile, which is uploaded)
// and leaves the screen. While the pin moves (editing) the front-end
// manager hands the box all pad input: the stick moves the pin 1.5 units an
// update split between the axes, a newly pressed direction moves it 1 unit
// and a direction held past 500 ms 1.5 units an update; releasing Cross
// ends the editing. Positions are map units: x the longitude within
// -128..128, y the latitude within 20 - 64 .. 20 + 64.
//
// Layout files make it (the "LocationBox" block); the screen showing it
// calls Init with the gamer (0 for none) and the profile to show.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "Xrm/XSpriteSetInstance.h"
#include "input/GamePad.h"
#include "widgets/WindowBox.h"

class BaseScreen;
class ScrolledMenu;
class UserProfileData;

ZYM_DECLARE_CLASS(LocationBox);

class LocationBox : public WindowBox {
  ZYM_CLASS_EX(LocationBox, XEntityClass);

 public:
  static constexpr XVector2f kMapSize = {64.0f, 128.0f};
  // Half extents of the pin's range about the map's centre.
  static constexpr XVector2f kMapDimensions = {128.0f, 64.0f};
  static constexpr XVector2f kvPinSize = {12.0f, 12.0f};
  // The map centre's y in the box; the latitude range is centred on it.
  static constexpr float kMapCentreY = 20.0f;
  static constexpr float kMapOrientation = -1.5865f;
  // How far view mode lowers the map and the pin.
  static constexpr float kViewDrop = 25.0f;
  static constexpr XVector2f kViewSize = {260.0f, 135.0f};
  // Pin frames of "icons03": resting and being moved.
  static constexpr uint8_t kPinFrameRest = 104;
  static constexpr uint8_t kPinFrameMoving = 105;
  // The steps of the pin: the stick's and a held direction's per update,
  // and a newly pressed direction's; the hold before a held direction
  // moves on (ms).
  static constexpr float kStickStep = 1.5f;
  static constexpr float kTapStep = 1.0f;
  static constexpr float kHoldStep = 1.5f;
  static constexpr uint32_t kHoldDelay = 500;
  static constexpr const char* kMapName = "LocationMap";
  static constexpr const char* kPinName = "icons03";

  // The live box, or null.
  static LocationBox* c_pTheInstance;

  // The millisecond clock of the direction presses (the engine clock unless
  // a test replaces it); returns the previous one. Null restores the engine
  // clock.
  typedef uint32_t (*ClockFn)();
  static ClockFn SetClock(ClockFn pClock);

  LocationBox();
  ~LocationBox() override;

  // A new box placed relative to the parent, titled, named, on the
  // screen's first layer (0 without a screen) and added to the parent,
  // which initialises it. Null, with a log line, without a parent or when
  // the class makes no box.
  static ZymPtr<LocationBox> Create(const char* pIdentifier, const XVector3& position, const char* pTitleKey,
                                    BaseWindow* pParent, BaseScreen* pScreen);

  // ---- Task and window operations ----------------------------------------
  // An upload of the gamer's profile that has ended leaves the screen; the
  // pin follows the location. 16.
  int32_t LogicUpdate(uint32_t time) override;
  // While editing: reads the physical pad and moves the pin.
  void ProcessInput(uint32_t time, uint32_t mask, uint32_t flags) override;
  // The box, Circle leaving the screen, the map, the pin and the menu.
  void Initialize() override;
  void CleanUp() override;
  void OnCursorOut() override;
  void Deactivate() override;
  BaseWindow* ChildWindow() const override;

  // Shows the gamer's location (0: the profile's, or none), and for the
  // local player (or no gamer) offers the two entries; for another gamer
  // only shows it, map and pin lowered.
  void Init(uint64_t gamer, UserProfileData* pProfile);
  // The entries' callbacks: start moving the pin; save and leave.
  void EditLocation();
  void Save();

  // One update of editing from the box's pad: Cross released ends it,
  // otherwise the pin takes the step and stays in its range.
  void ProcessPad();
  // The step the pad asks for this update.
  XVector3 ProcessInputDirection();

  // ---- State -------------------------------------------------------------
  bool IsEditing() const { return m_bEditing; }
  const XVector3& GetLocation() const { return m_vLocation; }
  void SetLocation(const XVector3& location) { m_vLocation = location; }
  GamePad& GetPad() { return m_Pad; }
  ScrolledMenu* GetMenu() const { return m_pMenu.Get(); }
  XSpriteSetInstance* GetMap() const { return m_pMap.Get(); }
  XSpriteSetInstance* GetPin() const { return m_pPin.Get(); }
  bool IsUploadPending() const { return m_bUploadPending; }

 private:
  void InitMap();
  void ShowPinFrame(uint8_t frame);
  static uint32_t Now();

  static ClockFn c_pClock;

  XVector3 m_vLocation = {0.0f, 0.0f, 0.0f};
  bool m_bEditing = false;
  uint64_t m_uGamer = 0;
  UserProfileData* m_pProfile = nullptr;
  bool m_bUploadPending = false;
  ZymPtr<ScrolledMenu> m_pMenu;
  ZymPtr<XSpriteSetInstance> m_pMap;
  ZymPtr<XSpriteSetInstance> m_pPin;
  GamePad m_Pad;
  uint32_t m_uLastPress = 0;
};
