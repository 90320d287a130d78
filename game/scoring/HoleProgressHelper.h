// HoleProgressHelper: the service that keeps the four objectives of every
// golf hole in the current profile (par, gifts, coins, skill score), says
// which are met, computes a course's completion, marks holes finished, pays
// the credits for newly met objectives and finished courses and awards the
// progress achievements. Alive as long as the application; reached through
// c_pTheInstance.
#pragma once

#include <cstdint>

#include "XApp/Service.h"

class RuvaCourseProgressionDataContainer;

ZYM_DECLARE_CLASS(HoleProgressHelper);

class HoleProgressHelper : public Service {
  ZYM_CLASS_EX(HoleProgressHelper, XServiceClass);

 public:
  enum TypeProgress_t : uint32_t {
    kTypeProgress_Par = 0,
    kTypeProgress_Gifts = 1,
    kTypeProgress_Coins = 2,
    kTypeProgress_SkillScore = 3,
  };
  static constexpr uint32_t kNumCourses = 4;
  static constexpr uint32_t kNumHoleSlots = 23;
  static constexpr uint32_t kNumCourseHoles = 18;
  static constexpr uint32_t kLastCourseHole = 17;
  // Pickup sub types counted as objectives.
  static constexpr uint32_t kPickupCoin = 1;
  static constexpr uint32_t kPickupGift = 3;
  // Credits.
  static constexpr uint32_t kObjectiveCredits = 50;
  static constexpr uint32_t kAllObjectivesCredits = 50;
  static constexpr uint32_t kChallengeCredits = 250;
  static constexpr uint32_t kCourseCredits[kNumCourses] = {5000, 7500, 10000, 1000};
  // The achievements awarded here.
  static constexpr uint32_t kAchShowMeTheMoney = 6;
  static constexpr uint32_t kAchLetsSeeTheGoods = 7;
  static constexpr uint32_t kAchYouShootYouScore = 14;
  static constexpr uint32_t kAchNoTaskToGreat = 15;
  static constexpr uint32_t kAchRuleBritannia = 17;
  static constexpr uint32_t kAchDeadGood = 18;
  static constexpr uint32_t kAchTheJollyRoger = 19;
  static constexpr uint32_t kAchBeTheBest = 28;
  static constexpr uint32_t kAchTrueChampion = 29;

  static HoleProgressHelper* c_pTheInstance;

  HoleProgressHelper();
  ~HoleProgressHelper() override;

  int32_t LogicUpdate(uint32_t time) override;

  // Whether an objective of a hole is met. A course or hole out of range,
  // or no profile, meets nothing.
  bool IsUnlocked(uint32_t kind, uint32_t course, uint32_t hole) const;
  bool IsUnlockedPar(uint32_t course, uint32_t hole) const;
  bool IsUnlockedGifts(uint32_t course, uint32_t hole) const;
  bool IsUnlockedCoins(uint32_t course, uint32_t hole) const;
  bool IsUnlockedScore(uint32_t course, uint32_t hole) const;
  // The stored value of a kind; 0 when there is none.
  uint32_t GetProgressScore(uint32_t kind, uint32_t course, uint32_t hole) const;
  // The pickups of a sub type placed on the hole.
  static uint32_t GetTotalObjectivesForHole(uint32_t subType, uint32_t course, uint32_t hole);
  // Stores a result of one kind; results only ever improve.
  void UpdateProgress(uint32_t value, uint32_t kind, uint32_t course, uint32_t hole);
  // "bHolePlayed"; the second form also hands out "bHolePlayedDirty" and
  // clears it when asked.
  bool IsHoleFinished(uint32_t course, uint32_t hole) const;
  bool IsHoleFinished(uint32_t course, uint32_t hole, bool bClear, bool& bDirty);
  // floor(met objectives of holes 0 to 17 / 72 × 100).
  uint32_t GetCourseCompletionPercentage(uint32_t course) const;
  // The end-of-hole update of a career hole or a challenge.
  void UpdateProgressTotal(uint32_t course, uint32_t hole);
  // Credits for the hole just played (current course and hole).
  void AwardHoleCompleteCredits();
  void AwardChallengeCompleteCredits();
  void AchievementCheckAllObjectives();

  // The working state of the last UpdateProgressTotal.
  bool IsNewPar() const { return m_bNewPar; }
  bool IsNewCoins() const { return m_bNewCoins; }
  bool IsNewGifts() const { return m_bNewGifts; }
  bool IsNewScore() const { return m_bNewScore; }
  uint32_t GetCoinsGained() const { return m_uCoinsGained; }

 private:
  // The profile's record of the course; null without a profile or for a
  // course out of range.
  static RuvaCourseProgressionDataContainer* GetCourse(uint32_t course);
  // A target of the course data: the par, the skill score threshold.
  static uint32_t GetHolePar(uint32_t course, uint32_t hole);
  static uint32_t GetScoreThreshold(uint32_t course, uint32_t hole);
  // Writes one stored value (growing a short array to its 23 holes).
  static void SetValue(uint32_t course, uint32_t hole, uint32_t kind, uint32_t value);
  static void SetFinished(uint32_t course, uint32_t hole, bool bPlayed, bool bDirty);
  void CheckAchievements();

  bool m_bNewPar = false;
  bool m_bNewCoins = false;
  bool m_bNewGifts = false;
  bool m_bNewScore = false;
  uint32_t m_uCoinsGained = 0;
};
