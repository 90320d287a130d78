// RuvaBagHud2: the golf bag (HUD slot 14). At rest two cards in the lower
// left corner: the club card (the club in hand, its head and name) and,
// tucked behind it, the utility card (the golf utility chosen for the next
// shot). Opened by the turn logic it becomes a chooser: a row of item
// icons in the middle of the screen, the four clubs or the golf utilities
// of game slot 0's team, with a highlight ring on the choice. Left and
// right (held keys repeat), the pointer or a click move the choice; the
// select button or a click on an icon confirms it. The bag then hands the
// club to the weapon manager, or the utility to the creature, and asks the
// turn logic to close it.
//
// The button has two zones: the club card (zone 1) and the utility card
// (zone 2). Activation does not grow the element: the item animation
// drives it instead.
//
// The bag hears the play's club and utility changes (PlayEvents) while it
// exists: its cards follow them.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "Xrm/IXResourceInstance.h"
#include "base/PlayEventListener.h"
#include "golfhud/BaseRuvaHudElement.h"
#include "input/GamePad.h"

class Plob;

class RuvaBagHud2 : public BaseRuvaHudElement, public PlayEventListener {
 public:
  // Selection types.
  static constexpr uint32_t kSelectClubs = 1;
  static constexpr uint32_t kSelectUtilities = 2;
  // SetActive's mode bit that opens the bag on the utilities.
  static constexpr uint32_t kModeUtilities = 0x2;
  // The chooser has room for six items; the clubs use four.
  static constexpr uint32_t kMaxItems = 6;
  static constexpr uint8_t kNumClubItems = 4;
  // The creature's and the team record's value for no utility.
  static constexpr uint8_t kEmptyUtility = 7;
  // The item modes.
  enum ItemMode : uint8_t { kWaiting = 0, kGrowing = 1, kSettling = 2, kDone = 3 };
  // Held directions move again after the first delay, then every repeat.
  static constexpr uint32_t kFirstRepeatMs = 400;
  static constexpr uint32_t kRepeatMs = 100;
  // Steps between a confirmation and the choice being applied.
  static constexpr uint32_t kChosenDelay = 5;
  // Pad bits: select and pointer click (pressed word), right and left
  // (held word).
  static constexpr uint32_t kPadSelect = 0x800;
  static constexpr uint32_t kPadPointerClick = 0x10000;
  static constexpr uint32_t kPadRight = 0x10;
  static constexpr uint32_t kPadLeft = 0x40;
  // An icon takes the pointer within this many units on both axes.
  static constexpr float kPointerReach = 27.5f;
  // Chooser cells.
  static constexpr float kCellWidth = 55.0f;
  static constexpr float kCellHeight = 65.0f;
  // The widest the club's name under the club card may be (HUD units at
  // the element's scale): a longer name shrinks to it.
  static constexpr float kCardTextWidth = 36.0f;

  static constexpr XColor4ub kcWhite{255, 255, 255, 255};
  static constexpr XColor4ub kcGrey{128, 128, 128, 255};
  static constexpr XColor4ub kcDkGrey{96, 96, 96, 255};
  static constexpr XColor4ub kcBlack{0, 0, 0, 255};

  struct Item {
    ZymPtr<IXResourceInstance> m_pIcon;
    XString m_IconPath;
    float m_fScale = 0.0f;
    float m_fTarget = 0.0f;
    float m_fSpeed = 0.0f;
    uint8_t m_uMode = kDone;
    uint32_t m_uDelay = 0;
    ZymPtr<IXResourceInstance> m_pLabel;
    ZymPtr<IXResourceInstance> m_pValueText;
    uint8_t m_uUtility = kEmptyUtility;
    // Whether the icon is shown; kept without an icon instance too, so the
    // chooser moves the same in a game without the icon art.
    bool m_bIconVisible = false;
  };

  RuvaBagHud2();
  ~RuvaBagHud2() override;

  void LogicUpdate() override;
  void Initialize() override;
  void CleanUp() override;
  // Reads the pad for the creature; in Active and while no animation runs
  // the chooser then takes it (ProcessPad).
  void ProcessInput(unsigned mask, unsigned player) override;
  void SetupSprites() override;
  void InitTweaks(ParserMan*) override {}
  void DoneTweaks() override {}
  void OnTransitionComplete() override;
  void OnTransitionBegin() override;
  // Opens the chooser on the clubs, or with mode bit 1 on the utilities.
  void SetActive(bool bActive, uint32_t mode) override;
  void BuildBackingPanelSprites() override;
  void SetSpritesVisibility(bool bVisible) override;

  // 1 clubs or 2 utilities while active, otherwise 0.
  uint32_t GetSelectionType() const;
  void BuildHighlightSprites(bool bVisible);
  // Places and resets the item icons and texts for the state.
  void SetIconVisibility();
  // Names, values, colours and pictures of the items and the cards.
  void LoadIconResources();
  // The utility card follows the creature's current utility.
  void ForceUtilityIconUpdate();
  // The club card shows the club.
  void OnClubChanged(uint32_t club) override;
  void OnUtilityChanged() override { ForceUtilityIconUpdate(); }
  // Applies the confirmed choice and asks the turn logic to close the bag.
  void SelectCurrentIcon();

  // The chooser's input from the pad already read, at engine time now (ms).
  void ProcessPad(uint32_t now);

  uint32_t GetSelection() const { return m_uSelection; }
  uint8_t GetItemCount() const { return m_uItemCount; }
  bool IsAnimating() const { return m_bAnimating; }
  uint32_t GetRepeatTime() const { return m_uRepeatTime; }
  const Item& GetItem(uint32_t i) const { return m_Items[i]; }
  IXResourceInstance* GetClubCard() const { return m_pClubCard.Get(); }
  // The HUD position of item i in the chooser grid.
  XVector2f GridPosition(uint32_t i) const;
  // The utility of chooser slot i: byte i of game slot 0's team's list, at
  // most six of them; 7 for an empty or unknown one.
  static uint8_t TeamUtility(uint32_t i);
  // The number of utilities game slot 0's team carries, at most six.
  static uint8_t TeamUtilityCount();
  // "%02u:%02u" of seconds and hundredths of a time in ms.
  static XString FormatUtilityTime(uint32_t ms);

 protected:
  // The engine scheduler's time in ms.
  virtual uint32_t GetEngineTime() const;
  // The pad of the last ProcessInput.
  GamePad m_Pad;

 private:
  // The selection's item whose icon is visible after (or before) the
  // current one, wrapping; the current one when none is.
  uint32_t NextVisible(bool bForward) const;
  bool IsIconVisible(uint32_t i) const;
  // Whether the creature has time left for the utility.
  static bool HasTimeLeft(const Plob* pPlob, uint32_t utility);
  // The item whose icon lies within reach of the point; -1 for none.
  int32_t ItemAt(float x, float y) const;
  void SetText(IXResourceInstance* pText, const char* pUtf8, XColor4ub colour);
  void RefreshClubName();
  // Writes the club's name under the club card, fitted to its width.
  void SetClubName(uint32_t club);
  void LoadCardImage(IXResourceInstance* pCard, const XString& path, float y, float scale);
  // The club card and name, and the utility card and text when the
  // creature holds a utility.
  void ShowCards();
  void MoveSelection(uint32_t selection);

  uint32_t m_uSelectionType = kSelectClubs;
  ZymPtr<IXResourceInstance> m_pClubCard;
  XString m_ClubCardPath;
  ZymPtr<IXResourceInstance> m_pClubName;
  ZymPtr<IXResourceInstance> m_pUtilityCard;
  XString m_UtilityCardPath;
  ZymPtr<IXResourceInstance> m_pUtilityText;
  Item m_Items[kMaxItems];
  uint32_t m_uSelection = 0;
  uint32_t m_uGridSprites = kNone;
  uint32_t m_uHighlightSprites = kNone;
  uint32_t m_uUtilityCardSprites = kNone;
  bool m_bAnimating = false;
  uint32_t m_uRepeatTime = 0;
  ZymPtr<IXResourceInstance> m_pUtilityNode;
  uint8_t m_uItemCount = kNumClubItems;
  uint8_t m_uColumns = kNumClubItems;
  uint8_t m_uRows = 1;
  // The path of the selected item, remembered by LoadIconResources for the
  // cards.
  XString m_SelectedPath;
};
