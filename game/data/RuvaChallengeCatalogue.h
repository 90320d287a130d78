// RuvaChallengeCatalogue: the single-player golf challenges, part of the
// common game data. Each challenge is a hole played under one of five
// rules (skill shot, time attack, chip-in, targets, keepie-uppies), offered
// once a prerequisite career hole has been played. Also holds the timing
// and scoring settings of the rules and the challenge the player accepted
// on the scorecard, handed to the front end across the return from the
// game. Read once at start from "RuvaChallenges.txt".
#pragma once

#include <cstdint>

#include "XBase/XString.h"

class RuvaChallengeCatalogue {
 public:
  static constexpr uint32_t kNumChallenges = 20;
  static constexpr int32_t kRuvaChallengesFileId = 245;
  // Marks an empty slot's course, hole and type.
  static constexpr uint16_t kNoChallenge = 0xFFFF;
  // Courses and hole slots a challenge may name.
  static constexpr uint32_t kChallengeCourses = 4;
  static constexpr uint32_t kChallengeHoleSlots = 23;

  enum eChallengeType : uint16_t {
    kChallenge_SkillShot = 1,
    kChallenge_TimeAttack = 2,
    kChallenge_ChipIn = 3,
    kChallenge_Targets = 4,
    kChallenge_KeepUps = 5,
  };

  // Courses and holes are 0-based. The golf game type of the challenge's
  // game is ChallengeType + 2.
  struct RuvaChallengeInfo {
    uint16_t m_PrerequisiteCourse = kNoChallenge;
    uint16_t m_PrerequisiteHole = kNoChallenge;
    XString m_DetailTextID;
    uint16_t m_ChallengeType = kNoChallenge;
    XString m_ChallengeNameID;
    uint16_t m_ChallengeCourse = kNoChallenge;
    uint16_t m_ChallengeHole = kNoChallenge;

    bool IsEmpty() const { return m_PrerequisiteCourse == kNoChallenge; }
  };

  // Reads the challenges and the settings. Slot i holds line i of each
  // challenge token; a slot whose values name no real course, hole or rule
  // is refused and stays empty.
  void SetupRuvaChallengeInfo();
  // index 0 to 19 (an invariant).
  RuvaChallengeInfo* GetRuvaChallengeInfo(uint8_t index);
  const RuvaChallengeInfo* GetRuvaChallengeInfo(uint8_t index) const;
  // The first filled challenge played on the hole, or null.
  const RuvaChallengeInfo* FindChallengeOnHole(uint32_t course, uint32_t hole) const;

  void SetNextChallenge(uint32_t index) { m_nNextChallenge = int32_t(index); }
  void ClearNextChallenge() { m_nNextChallenge = -1; }
  int32_t GetNextChallenge() const { return m_nNextChallenge; }

  // Settings of the rules (times in seconds for chip-in, in milliseconds
  // for the score time limits).
  uint32_t m_ChipIn_InitialTime = 20;
  uint32_t m_ChipIn_AdditionalGreenTime = 20;
  uint32_t m_ChipIn_AdditionalHoleTime = 60;
  float m_ChipIn_ScoreMultiplier = 0.001f;
  float m_SkillShot_ScoreMultiplier = 0.001f;
  uint32_t m_SkillShot_ScoreMaxTime = 600000;
  // Kept, but target and time-attack challenges score with the skill-shot
  // multiplier.
  float m_Target_ScoreMultiplier = 0.001f;
  uint32_t m_Target_ScoreMaxTime = 600000;
  float m_TimeAttack_ScoreMultiplier = 0.001f;
  uint32_t m_TimeAttack_ScoreMaxTime = 600000;
  float m_KeepUps_ScoreMultiplier = 0.001f;

 protected:
  RuvaChallengeInfo m_RuvaChallengeInfo[kNumChallenges];
  // -1: none.
  int32_t m_nNextChallenge = -1;
};
