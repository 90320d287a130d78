// RuvaTrophyMan: the ten golf trophies of the player's profile. At the end
// of a hole it checks the career, super cup and challenge conditions from
// the hole progress, writes newly won trophies into the profile and keeps
// the set won since the last reset for the scorecard screen; the trophy
// room reads the awarded set through it.
//
// A plain object: one instance for the process, reached through
// c_pTheInstance.
#pragma once

#include <cstdint>

class RuvaTrophyMan {
 public:
  enum eTrophy : uint32_t {
    kTrophy_Britannia = 0,
    kTrophy_Carnival = 1,
    kTrophy_Graveyard = 2,
    kTrophy_Cavern = 3,
    kTrophy_SkillShot = 4,
    kTrophy_TimeAttack = 5,
    kTrophy_Survivor = 6,
    kTrophy_Targets = 7,
    kTrophy_KeepUps = 8,
    kTrophy_SuperCup = 9,
  };
  static constexpr uint32_t kNumTrophies = 10;
  // The courses a career trophy and the super cup look at.
  static constexpr uint32_t kNumCourseHoles = 18;
  static constexpr uint32_t kNumSuperCupCourses = 3;
  // The challenge holes of a course.
  static constexpr uint32_t kFirstChallengeHole = 18;
  static constexpr uint32_t kLastChallengeHole = 22;

  // Images (under "common:/RuvaScreens/%s.tga") and title text keys.
  static const char* const ms_pTrophyImages[kNumTrophies];
  static const char* const ms_pTrophyTitles[kNumTrophies];

  static RuvaTrophyMan* c_pTheInstance;

  RuvaTrophyMan();
  ~RuvaTrophyMan();

  void ResetRecentlyAwarded() { m_uRecentlyAwarded = 0; }
  bool HasBeenRecentlyAwarded(uint32_t trophy) const;
  uint32_t GetNumRecentlyAwarded() const;
  // The profile's "RuvaTrophiesAwarded".
  bool HasBeenAwarded(uint32_t trophy) const;
  uint32_t GetNumAwarded() const;

  // Every hole 0 to 17 of the course finished within par wins the trophy
  // of the course's folder.
  void CheckCareerTrophy(uint32_t course);
  // Courses 0, 1 and 2 each complete.
  void CheckSuperCup();
  // The skill-score objective met on the hole of each of the first three
  // courses that offers the challenge of this golf game type.
  void CheckChallengeTrophy(uint32_t ruvaGameType);

  // Writes the trophy into the profile and the recent set unless the
  // profile has it already.
  void AwardTrophy(uint32_t trophy);

 private:
  uint32_t m_uRecentlyAwarded = 0;
};
