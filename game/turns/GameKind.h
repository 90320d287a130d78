// GameKind: the kind of the running game as the in-game root and the turn
// logic read it from the common game data (logic type, golf game type,
// single-player mode, the scheme and its game type, the current hole's
// course record), each with the answer it has when no game data exists.
#pragma once

#include <cstdint>

#include "data/RuvaCourseCatalogue.h"

class SchemeData;

class GameKind {
 public:
  enum : uint32_t { kLogicDefault = 0, kLogicTraining = 1, kLogicMissions = 2, kLogicSurvival = 3, kLogicGolf = 4 };
  enum : uint32_t {
    kCampaign = 0,
    kCareer = 1,
    kStandard = 2,
    kSkillShot = 3,
    kTimeAttack = 4,
    kChipIn = 5,
    kTargets = 6,
    kKeepieUppies = 7
  };
  // The scheme game type of every golf game.
  static constexpr uint32_t kGolfSchemeType = 5;

  // 0 without game data.
  static uint32_t LogicType();
  static uint32_t RuvaGameType();
  static uint32_t SinglePlayerMode();
  // Null without game data.
  static const SchemeData* Scheme();
  // 0 without a scheme.
  static uint32_t SchemeGameType();
  static uint32_t SchemeTurnTime();
  // Golf game types 3 to 7.
  static bool IsChallenge();
  // The current hole's course record and hole index; null without game
  // data or for a hole outside the course's slots.
  static const RuvaCourseCatalogue::CourseInfo* HoleCourse(uint32_t& hole);
};
