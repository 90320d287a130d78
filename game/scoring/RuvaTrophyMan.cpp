/*
 * Works out which golf trophies the player has won and records them in bit masks, where trophy n
 * is bit n. The three checks read the hole progress, return at the first unmet condition and pass
 * a win to AwardTrophy. That method sets the bit in the profile's mask and in m_uRecentlyAwarded,
 * which this class keeps only in memory. The queries each read one of these two masks.
 */
#include "scoring/RuvaTrophyMan.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "data/CommonGameData.h"
#include "profile/UserProfileMan.h"
#include "scoring/HoleProgressHelper.h"

const char* const RuvaTrophyMan::ms_pTrophyImages[kNumTrophies] = {
    "Trophies/Britannia",  "Trophies/Carnival", "Trophies/Graveyard",       "Trophies/Cavern",  "Trophies/SkillShot",
    "Trophies/TimeAttack", "Trophies/Survivor", "Trophies/TargetChallenge", "Trophies/KeepUps", "Trophies/SuperCup",
};

const char* const RuvaTrophyMan::ms_pTrophyTitles[kNumTrophies] = {
    "FEText.BritanniaTrophy", "FEText.CarnivalTrophy",   "FEText.GraveyardTrophy", "FEText.CavernTrophy",
    "FEText.SkillShotTrophy", "FEText.TimeAttackTrophy", "FEText.SurvivorTrophy",  "FEText.TargetsTrophy",
    "FEText.KeepUpsTrophy",   "FEText.SuperTrophy",
};

namespace {

// Its constructor sets c_pTheInstance, although that pointer is defined further down. This works
// because the pointer's nullptr is a constant initialiser, applied before any constructor of a
// global runs.
RuvaTrophyMan m_RuvaTrophyMan;

// Ten trophies give (1 << 10) - 1 = 1023, so the counts ignore any higher bits in a mask.
constexpr uint32_t kTrophyBits = (1u << RuvaTrophyMan::kNumTrophies) - 1u;

// Course folders and the trophy each wins, in the order they are compared.
struct FolderTrophy {
  const char* pFolder;
  uint32_t trophy;
};
constexpr FolderTrophy kFolderTrophies[] = {
    {"England", RuvaTrophyMan::kTrophy_Britannia},
    {"Graveyard", RuvaTrophyMan::kTrophy_Graveyard},
    {"PirateCave", RuvaTrophyMan::kTrophy_Cavern},
    {"Funfair", RuvaTrophyMan::kTrophy_Carnival},
};

}  // namespace

RuvaTrophyMan* RuvaTrophyMan::c_pTheInstance = nullptr;

RuvaTrophyMan::RuvaTrophyMan() {
  // The first instance keeps the pointer; a second one neither takes it over nor clears it when
  // destroyed.
  if (!c_pTheInstance) c_pTheInstance = this;
}

RuvaTrophyMan::~RuvaTrophyMan() {
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

bool RuvaTrophyMan::HasBeenRecentlyAwarded(uint32_t trophy) const {
  // The range test comes first because shifting a 32-bit value by 32 or more is undefined.
  return trophy < kNumTrophies && (m_uRecentlyAwarded >> trophy) & 1u;
}

uint32_t RuvaTrophyMan::GetNumRecentlyAwarded() const {
  return uint32_t(std::popcount(m_uRecentlyAwarded & kTrophyBits));
}

bool RuvaTrophyMan::HasBeenAwarded(uint32_t trophy) const {
  return trophy < kNumTrophies && (UserProfileMan::GetRuvaTrophiesAwarded() >> trophy) & 1u;
}

uint32_t RuvaTrophyMan::GetNumAwarded() const {
  return uint32_t(std::popcount(UserProfileMan::GetRuvaTrophiesAwarded() & kTrophyBits));
}

void RuvaTrophyMan::AwardTrophy(uint32_t trophy) {
  if (trophy >= kNumTrophies) return;
  const uint32_t awarded = UserProfileMan::GetRuvaTrophiesAwarded();
  const uint32_t bit = 1u << trophy;
  // A trophy the profile already has leaves here, so it does not enter the recent set again.
  if (awarded & bit) return;
  std::printf("\n\n\n ********** Awarded trophy: %d ********** \n\n\n", int(trophy));
  UserProfileMan::SetRuvaTrophiesAwarded(awarded | bit, trophy);
  m_uRecentlyAwarded |= bit;
}

void RuvaTrophyMan::CheckCareerTrophy(uint32_t course) {
  HoleProgressHelper* pProgress = HoleProgressHelper::c_pTheInstance;
  CommonGameData* pGame = CommonGameData::c_pTheInstance;
  // Without the progress service or the course data no course can be
  // shown complete.
  if (!pProgress || !pGame) return;
  const RuvaCourseCatalogue::CourseInfo* pCourse = pGame->GetCourseInfo(course);
  if (!pCourse) return;
  // One hole that misses par or is unfinished ends the check, so the folder is compared only for a
  // course complete in both respects.
  for (uint32_t hole = 0; hole < kNumCourseHoles; ++hole) {
    if (!pProgress->IsUnlocked(HoleProgressHelper::kTypeProgress_Par, course, hole)) return;
    if (!pProgress->IsHoleFinished(course, hole)) return;
  }
  const char* pFolder = pCourse->m_CourseFolder.c_str();
  if (!pFolder) return;
  for (const FolderTrophy& entry : kFolderTrophies) {
    // The comparison is exact and case-sensitive; a course in any other folder wins nothing.
    if (std::strcmp(pFolder, entry.pFolder) == 0) {
      AwardTrophy(entry.trophy);
      return;
    }
  }
}

void RuvaTrophyMan::CheckSuperCup() {
  HoleProgressHelper* pProgress = HoleProgressHelper::c_pTheInstance;
  if (!pProgress) return;
  for (uint32_t course = 0; course < kNumSuperCupCourses; ++course)
    if (pProgress->GetCourseCompletionPercentage(course) < 100) return;
  AwardTrophy(kTrophy_SuperCup);
}

void RuvaTrophyMan::CheckChallengeTrophy(uint32_t ruvaGameType) {
  HoleProgressHelper* pProgress = HoleProgressHelper::c_pTheInstance;
  CommonGameData* pGame = CommonGameData::c_pTheInstance;
  if (!pProgress || !pGame) return;
  // The hole of the challenge carries over to the next course when that
  // course does not offer it; a course before any offer has hole 0, which
  // is no challenge hole and passes.
  uint32_t hole = 0;
  // If course 0 offers the challenge on hole 19, course 1 nowhere and course 2 on hole 21, the
  // pairs tested are (0, 19), (1, 19) and (2, 21).
  for (uint32_t course = 0; course < kNumSuperCupCourses; ++course) {
    for (uint32_t n = kFirstChallengeHole; n <= kLastChallengeHole; ++n) {
      uint32_t prerequisiteCourse = 0;
      uint32_t prerequisiteHole = 0;
      if (pGame->GetChallengePrerequisite(course, n, prerequisiteCourse, prerequisiteHole) == ruvaGameType) hole = n;
    }
    if (!pProgress->IsUnlocked(HoleProgressHelper::kTypeProgress_SkillScore, course, hole) &&
        hole >= kFirstChallengeHole)
      return;
  }
  // Adding one ties two enums together: kTrophy_SkillShot is 4, so it is reached from a game type
  // of 3. Renumbering either enum breaks the match.
  if (ruvaGameType >= CommonGameData::kRuvaGameType_SkillShot &&
      ruvaGameType <= CommonGameData::kRuvaGameType_KeepieUppies)
    AwardTrophy(ruvaGameType + 1);
}
