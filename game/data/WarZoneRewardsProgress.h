// WarZoneRewardsProgress: the war-zone reward tables. Reads the versus-play
// and weapon reward scripts once, resolves each prize to its shop item id
// and each weapon requirement to its weapon id, and answers the rewards
// screen with names and progress. Class-wide state, game thread only.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "core/RewardRequirement.h"

class WarZoneRewardsProgress {
 public:
  static constexpr uint32_t kMaxRewards = 32;
  static constexpr uint32_t kNumPrizeNames = 68;
  static constexpr uint32_t kNumWeaponNames = 48;
  // Identifier of the reward alert on the modal alert stack.
  static constexpr const char* kPopUpId = "wzrp";

  // The modal alert stack as the front end provides it: the answer of the
  // alert with the identifier, and the removal of that alert.
  using AlertAnswerFn = int32_t (*)(const char* pId);
  using AlertHideFn = void (*)(const char* pId);

  // Reads both tables the first time; later calls do nothing.
  static void Initialise();
  // Copies of the names of record i; empty for an index outside the table.
  static XString GetPvpRewardName(uint32_t i);
  static XString GetWeaponRewardName(uint32_t i);
  // The progress of record i; 0 for an index outside the table.
  static float GetPvpRewardProgress(uint32_t i);
  static float GetWeaponRewardProgress(uint32_t i);
  static void CheckForRewardsCompleted() {}
  static bool IsRewardPopUpDisplayed() { return m_bRewardPopUpOnScreen; }
  // Removes the reward alert once it has been answered (1 or 2).
  static void HandlePopUp();

  static void SetAlertStack(AlertAnswerFn pfnAnswer, AlertHideFn pfnHide);

  // The shop item id of a prize text, or -1.
  static int32_t FindPrizeId(const XString& name);
  // The weapon id of a weapon requirement's subset, or -1.
  static int32_t FindWeaponId(const XString& name);
  // Fills the ids and requirement counts of a table read from a script.
  static void ResolveTable(REWARD_REQUIREMENT* pTable);
  // Empties a table: no names, prizes or requirements, prize ids -1.
  static void ResetTable(REWARD_REQUIREMENT* pTable);

  static const REWARD_REQUIREMENT* GetPvpRewards() { return m_PvpReward; }
  static const REWARD_REQUIREMENT* GetWeaponRewards() { return m_WeaponReward; }
  static bool IsInitialised() { return m_bInitialised; }
  // Forgets the tables and the pop-up so the next Initialise reads again
  // (test harnesses).
  static void ResetForTests();

 private:
  static REWARD_REQUIREMENT m_PvpReward[kMaxRewards];
  static REWARD_REQUIREMENT m_WeaponReward[kMaxRewards];
  static bool m_bRewardPopUpOnScreen;
  static bool m_bInitialised;
  static AlertAnswerFn m_pfnAlertAnswer;
  static AlertHideFn m_pfnAlertHide;

  friend struct WarZoneRewardsProgressTestAccess;
};
