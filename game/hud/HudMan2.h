// HudMan2: the in-game HUD. A singleton manager task, created last under the
// game logic when a game starts and killed with the game. It owns every HUD
// element in 19 numbered slots and decides once per 16 ms logic step which
// of them are shown: one bit per slot in the component mask, which the turn
// logic, the creature, the weapons and the tutorials switch, and which the
// turn logic can save and bring back on a stack of four masks. It forwards
// events, pad and mouse input to the elements, keeps each slot's mouse
// record, gives the game a few entry points into particular elements, keeps
// the HUD's safe rectangle, writes the creature tracker's HUD positions each
// step, formats scores and owns the aiming path dots.
//
// Snapshot record (little-endian, 389 bytes): the activity handle (i32),
// the tracker's block (PlobTracker, 132 bytes), the state index (u32), the
// previous logic time (u32), the mask stack (4 x u32), the 19 slots' mouse
// records (release pending u8, three fill bytes 0xCD, pressed area u32,
// clicked area u32), then the task object's byte. Neither the elements'
// own state nor the enabled and mouse-swallowed flags travel. A record
// whose state index is above 3, whose tracker count is above 16 or whose
// release-pending byte is neither 0 nor 1 is refused (logged, reader
// failed).
#pragma once

#include <cstdint>
#include <memory>

#include "XApp/XEntityClass.h"
#include "XBase/XString.h"
#include "XMath/XVector3.h"
#include "base/PlayEventListener.h"
#include "hud/BaseHud.h"
#include "hud/HudDefs2.h"
#include "hud/HudElementData.h"
#include "hud/HudSpriteSets.h"
#include "hud/PlobTracker.h"
#include "hud/api/IHud.h"
#include "tasks/BaseManager.h"

class PathDots;
class IRuvaHudElement;

ZYM_DECLARE_CLASS(HudMan2);

class HudMan2 : public BaseManager, public PlayEventListener {
  ZYM_CLASS_EX(HudMan2, XEntityClass);

 public:
  // The element slots; a component's bit in the mask is 1 << its number.
  enum Component : uint32_t {
    kComponent_Timer = 0,
    kComponent_Wind = 1,
    kComponent_TrackerArrows = 2,
    kComponent_Reticle = 3,
    kComponent_WeaponIcon = 4,
    // Slots 5 to 7 never hold an element; their bits are kept like the
    // others. Slot 6 is the creature-name slot.
    kComponent_Unused5 = 5,
    kComponent_PlobName = 6,
    kComponent_Unused7 = 7,
    kComponent_Commentary = 8,
    kComponent_Replay = 9,
    kComponent_DamageNumbers = 10,
    kComponent_Power = 11,
    kComponent_BallControl = 12,
    kComponent_HoleInfo = 13,
    kComponent_Bag = 14,
    kComponent_Score = 15,
    kComponent_HelpInfo = 16,
    kComponent_HotSeat = 17,
    kComponent_ReplayRequest = 18,
  };

  static constexpr uint32_t kNumComponents = 19;
  // Depth of the mask stack.
  static constexpr uint32_t kNumStates = 4;
  // The slots whose elements are golf HUD elements.
  static constexpr uint32_t kGolfElementMask = 0x7F803u;
  // While the replay component is on, only these components can show.
  static constexpr uint32_t kReplayVisibleMask = 0x224u;
  // The first mask of a new game: only the commentary.
  static constexpr uint32_t kInitialMask = 0x100u;
  // Milliseconds between logic steps.
  static constexpr int32_t kLogicInterval = 16;
  // The level of the activity held while an element is busy.
  static constexpr uint32_t kActivityLevel = 4;
  // The token parser's HUD tweak file.
  static constexpr int32_t kTweakFileId = 10;
  // The game type in which no commentary element is made.
  static constexpr uint32_t kNoCommentaryGameType = 5;
  // Bytes of the manager's own record, before the task object's byte.
  static constexpr uint32_t kElementDataRecordSize = 12;
  static constexpr uint32_t kRecordSize =
      4 + PlobTracker::kRecordSize + 4 + 4 + kNumStates * 4 + kNumComponents * kElementDataRecordSize;
  // The meta-sprite batcher's room: sets and meta sprites.
  static constexpr int kMetaSpriteSets = 12;
  static constexpr int kMetaSprites = 650;
  // The scene of the HUD's meta sprites, drawn unsorted.
  static constexpr uint32_t kMetaSpriteScene = 18;

  // The safe rectangle, HUD coordinates.
  using SafeRect = HudSafeRect;

  static HudMan2* c_pTheInstance;

  HudMan2();
  ~HudMan2() override;

  // ---- Task operations --------------------------------------------------
  // Builds the HUD of a new game: flags, masks, safe rectangle, the
  // elements, the tracker, and the elements' set-up and tweaks.
  void Initialize() override;
  // The show and hide rule, the tracker's positions and the element steps;
  // returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Every element's frame in slot order, then the path dots.
  int32_t GraphicUpdate(uint32_t time) override;
  // Hands the two input words after the first to every element.
  void ProcessInput(uint32_t time, uint32_t a, uint32_t b) override;
  // Logic updates only.
  int32_t GetUpdateType() override { return 2; }
  // Every element cleaned up and deleted in slot order.
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  uint32_t GetDataSize() override;
  // Every element's OnSnapshotRestore in slot order.
  void PostRestoreSnapshot() override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  void CustomSnapshot() override;
  void CustomRestore() override;

  // ---- Components and states --------------------------------------------
  // False hides the whole HUD at the next step; the masks are kept.
  void Enable(bool bEnabled);
  bool IsHudEnabled() const { return m_bEnabled != 0; }
  // Bit c of the current mask; false above 18.
  bool IsEnabled(Component c) const;
  // Sets or clears bit c of the current mask. Switching the replay
  // component to a new value first hides every element at once. Ignored
  // above 18.
  void EnableComponent(Component c, bool bOn);
  // Shows or hides the part of slot c's element that belongs to one
  // creature; the masks are not touched.
  void EnableComponent(Component c, bool bOn, unsigned index);
  // Golf element slots only: switches the component on when it is off and
  // hands the element its active look.
  void SetComponentActive(Component c, bool bActive, unsigned arg);
  // Saves the current mask one level up; refused with a log line when the
  // fourth level is current.
  void PushState();
  // Back to the mask one level down; refused with a log line at the first.
  void PopState();
  uint32_t GetStateIndex() const { return m_uStateIndex; }
  uint32_t GetCurrentMask() const { return m_uMasks[m_uStateIndex]; }
  // The mask the next logic step applies: 0 while the HUD is disabled, and
  // only the replay-visible components while the replay component is on.
  uint32_t GetEffectiveMask() const;

  // ---- Mouse ------------------------------------------------------------
  // Offers the mouse (HUD coordinates) to every element in slot order;
  // true when any took it.
  bool CheckMouseClickOnHud(float x, float y, bool bDown, bool bCancel);
  bool IsMouseSwallowedByHUD() const { return m_bMouseSwallowed != 0; }
  // The slot's mouse record; null above 18.
  HudElementData* GetElementData(unsigned slot);
  // The golf element's click (consumed) and press queries for a hit area;
  // false for an empty slot, a slot above 18 or one without a golf element.
  bool IsComponentClicked(Component c, unsigned area);
  bool IsComponentDown(Component c, unsigned area);

  // ---- Entry points into particular elements (nothing when the slot is
  // empty) ---------------------------------------------------------------
  void ApplyCommentary(unsigned id, bool bFlush, bool bInstant);
  void ApplyCommentary(XString text, bool bFlush, bool bInstant);
  void SpawnDamageNumber(const XVector3& position, int amount, bool bOption1, bool bOption2);
  // Switches the help panel on and sets up its contents.
  void DisplayInfoText(const char* pText, const char* pText2, unsigned value);
  // Switches the help panel off.
  void HideInfoText();
  void PlobNameChanged(unsigned index);
  // What the open bag chooses: 0 not open for choosing, 1 clubs, 2 golf
  // utilities.
  uint32_t GetBagSelectionType();
  // Whether the ball-control element stays on through retreat time.
  bool ShouldBallControlStay();

  // ---- What the play tells the HUD (PlayEvents; heard from construction
  // to destruction) --------------------------------------------------------
  // A new turn: every element hears the HUD's new-turn event.
  void OnTurnBegan() override;
  // Charging begins: the ball-control element goes active; the release
  // deactivates it and resets its mouse record.
  void OnStrokeCharging(bool bCharging) override;
  void OnBallPanel(BallPanel what) override;
  void OnDamage(const XVector3& position, int32_t amount, bool bOption1, bool bOption2) override;
  void OnPlobRenamed(uint32_t index) override;
  void OnCommentary(const XString& text, bool bFlush, bool bInstant) override;
  void OnCommentaryNumber(uint32_t number) override;

  // ---- Others -----------------------------------------------------------
  // Recomputes the safe rectangle for event 3, then hands the event to
  // every element in slot order.
  void OnEvent(HudDefs2::Event event);
  // The value in decimal with the locale's thousands separator (",", when
  // it gives none); valid until the next call.
  static const char* FormatScore(unsigned value);
  // The separator FormatScore uses for a locale's thousands separator: its
  // first character, or "," when it gives none, an empty one or a digit.
  static char ThousandsSeparator(const char* pLocaleSeparator);
  // FormatScore with a given separator, into the same buffer.
  static const char* FormatScoreWith(unsigned value, char separator);

  // The HUD sprite-set registry: a new set of the type's sheet (its
  // registry index), the set at an index, and the pause bars placed.
  uint32_t AllocHUDSprites(uint32_t count, HudSpriteSets::HUDSpriteSetType type, uint8_t scene, bool bVisible) {
    return m_SpriteSets.AllocHUDSprites(count, type, scene, bVisible);
  }
  XSpriteSetInstance* EditHUDSprites(uint32_t index) const { return m_SpriteSets.EditHUDSprites(index); }
  void UpdatePauseMenuGraphics() { m_SpriteSets.UpdatePauseMenuGraphics(); }
  const HudSpriteSets& GetSpriteSets() const { return m_SpriteSets; }

  const SafeRect& GetSafeRect() const { return m_SafeRect; }
  PlobTracker& GetTracker() { return m_Tracker; }
  const PlobTracker& GetTracker() const { return m_Tracker; }
  // The element in a slot; null when empty or above 18.
  BaseHud* GetElement(unsigned slot) const { return slot < kNumComponents ? m_pElements[slot] : nullptr; }
  PathDots* GetPathDots() const { return m_pPathDots.get(); }
  int32_t GetActivityHandle() const { return m_iActivityHandle; }
  uint32_t GetPreviousLogicTime() const { return m_uPreviousLogicTime; }

 protected:
  // ---- Element wiring (HudMan2Elements.cpp) -----------------------------
  // The one place where elements are made into slots: the element for
  // slot c, or null for a slot left empty.
  virtual BaseHud* CreateElement(Component c);
  // The calls into particular element classes; each does nothing while its
  // slot is empty.
  virtual void ShowCommentary(unsigned id, bool bFlush, bool bInstant);
  virtual void ShowCommentary(const XString& text, bool bFlush, bool bInstant);
  virtual void SpawnDamage(const XVector3& position, int amount, bool bOption1, bool bOption2);
  virtual void SetUpHelpInfo(const char* pText, const char* pText2, unsigned value);
  virtual void ShowOnBallPanel(BallPanel display);
  virtual void ForwardPlobNameChanged(unsigned index);

 private:
  // The golf element in slot c, or null.
  IRuvaHudElement* GetGolfElement(Component c) const;
  // The element of every non-empty slot hidden at once, 18 down to 0.
  void HideAllNow();
  // The safe rectangle from the HUD projection.
  void ComputeSafeRect();
  // Writes the creatures' HUD positions and the HUD scale.
  void TrackPlobs();
  // Registers the meta-sprite resources of the list with the batcher.
  static void RegisterMetaResources(const int* pResources, uint32_t count);
  // Holds or releases the manager's activity.
  void UpdateActivity(bool bBusy);

  int32_t m_iActivityHandle = -1;
  PlobTracker m_Tracker;
  uint32_t m_uStateIndex = 0;
  uint32_t m_uPreviousLogicTime = 0;
  uint32_t m_uMasks[kNumStates] = {};
  HudElementData m_ElementData[kNumComponents];
  uint8_t m_bEnabled = 0;
  uint8_t m_bMouseSwallowed = 0;
  BaseHud* m_pElements[kNumComponents] = {};
  std::unique_ptr<PathDots> m_pPathDots;
  HudSpriteSets m_SpriteSets;
  SafeRect m_SafeRect;
};
