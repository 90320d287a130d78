// PlayerGridItem: the grid cell that stands for one golfer team of the
// player's profile. A team placed in a game slot of the next game shows as
// the animated golfer ("flimzo") in its hat and its slot's colour, on a
// backdrop, acting out the mood its screen gives it (idle, cheer, celebrate,
// sulk); any other team shows as a flat picture of its hat, through one of
// sixteen placeholder pictures shared by the visible cells. Small cells make
// the golfer roster (with a new-golfer entry); large cells show the team
// slots of a match and the scorecard's standings.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "Xrm/XBitmapInstance.h"
#include "widgets/BaseGridItem.h"

class BaseMesh;
class LimitedSizeText;

ZYM_DECLARE_CLASS(PlayerGridItem);

class PlayerGridItem : public BaseGridItem {
  ZYM_CLASS_EX(PlayerGridItem, XEntityClass);

 public:
  static constexpr uint32_t kNumPlaceHolders = 16;
  static constexpr int32_t kNoSlot = -1;
  static constexpr int32_t kNoGroup = -1;
  // The team index of the new-golfer entry, and the one a blank entry is
  // made with.
  static constexpr int32_t kNewGolfer = -1;
  static constexpr int32_t kBlankEntry = 99;
  static constexpr int32_t kNoAnim = -1;
  // Moods, set by the screen that owns the cell.
  enum Mood : int32_t { kMood_Idle = 0, kMood_Cheer = 1, kMood_Celebrate = 2, kMood_Sad = 3 };
  // The golfer's clip lists, in index order.
  static constexpr uint32_t kNumCheer = 4;
  static constexpr uint32_t kNumCelebrate = 5;
  static constexpr uint32_t kNumSad = 5;
  static constexpr uint32_t kNumIdle = 11;
  static const char* const kCheer[kNumCheer];
  static const char* const kCelebrate[kNumCelebrate];
  static const char* const kSad[kNumSad];
  static const char* const kIdle[kNumIdle];

  // The placeholder pictures in use, one per "ItemPlaceHolder%d".
  static bool c_bPlaceHolderInUse[kNumPlaceHolders];

  PlayerGridItem();
  ~PlayerGridItem() override;

  // A cell made by class for the team index (kNewGolfer, kBlankEntry or an
  // index among the current profile's teams), large or small, added to the
  // grid as a child window (which initialises it). Null (logged) without a
  // parent or when the class cannot make one.
  static ZymPtr<PlayerGridItem> Create(const char* pIdentifier, int32_t teamIndex, bool bLarge, BaseWindow* pParent);

  // The base's step, the golfer's next clip by mood, a change of slot, and
  // a cheering large cell's pulsing name. 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Name and hat from the team, then the slot it is in.
  void Initialize() override;
  // Gives the placeholder back, then the base's.
  void CleanUp() override;
  void UpdateVisibility() override;
  void UpdateSize() override;
  void UpdateFocus() override;
  void UpdateScale() override;

  // Finds the game slot holding a team of the cell's name: its allied group
  // (and team colour), or kNoGroup; whether the group changed. Always false
  // for the new-golfer entry.
  bool HasInGameStatusChanged();
  // The golfer with its backdrop, for a team in a slot.
  void CreateActivePlob();
  // Back to the hat picture, for a team in no slot.
  void CreateUnusedPlob();
  // The hat picture in the lowest free placeholder.
  void CreateTheGraphic();
  void UpdateColours();

  void SetMood(int32_t mood) { m_iMood = mood; }
  int32_t GetMood() const { return m_iMood; }
  int32_t GetTeamIndex() const { return m_iTeamIndex; }
  const XString& GetName() const { return m_Name; }
  uint32_t GetHat() const { return m_uHat; }
  int32_t GetAlliedGroup() const { return m_iAlliedGroup; }
  bool IsLarge() const { return m_bLarge; }
  int32_t GetPlaceHolderSlot() const { return m_iSlot; }
  int32_t GetLastAnim() const { return m_iLastAnim; }
  XColor4ub GetTeamColour() const { return m_TeamColour; }
  XBitmapInstance* GetPlaceholder() const { return m_pPlaceholder.Get(); }
  XBitmapInstance* GetBackdrop() const { return m_pBackdrop.Get(); }
  BaseMesh* GetGolfer() const { return m_pGolfer.Get(); }
  LimitedSizeText* GetNameText() const { return m_pNameText.Get(); }

 private:
  // Lets the hat picture go and gives its slot back.
  void ReleasePlaceholder();
  void ReleaseGolfer();
  // The next clip's name by mood, drawn from the logic stream.
  const char* ChooseAnimation();
  // The index drawn, moved on by one (wrapping) when it repeats the last.
  uint32_t AvoidRepeat(uint32_t index, uint32_t count);
  float Smaller();
  float GolferScale();

  int32_t m_iTeamIndex = kNewGolfer;
  XString m_Name;
  uint32_t m_uHat = 0;
  int32_t m_iSlot = kNoSlot;
  XColor4ub m_TeamColour{255, 255, 255, 255};
  int32_t m_iAlliedGroup = kNoGroup;
  bool m_bLarge = false;
  bool m_bWaveNext = true;
  int32_t m_iMood = kMood_Idle;
  ZymPtr<XBitmapInstance> m_pPlaceholder;
  ZymPtr<XBitmapInstance> m_pBackdrop;
  ZymPtr<BaseMesh> m_pGolfer;
  ZymPtr<LimitedSizeText> m_pNameText;
  int32_t m_iLastAnim = kNoAnim;
};
