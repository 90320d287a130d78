// What a hole's hazards and waypoints must give for the golf challenge the
// challenge catalogue plays on it, checked against its level before the
// level is written:
//  - every skill-shot target (any hole) has a hit radius (its record's
//    total range: a target of radius 0 can never be hit) and floats in air
//    that the tee's air reaches;
//  - skill shot: its sheep and targets form the groups 1, 2, ... shown in
//    turn, with no group missing between and at most 5 in a group (the
//    show list's room); group 0 is never shown;
//  - time attack: at least one target or sheep to destroy (with none the
//    game is won before the first stroke);
//  - chip-in: the flag on a green (a collision area of the course's green
//    surface), and at least one waypoint, which the golfer is moved to
//    after each chip onto the green or into the hole;
//  - targets: at least one waypoint, which the golfer is moved to after
//    each shot;
//  - in chip-in and targets the waypoints are where the golfer stands, so
//    they stand on the ground within the tee's search.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "HolePositions.h"
#include "LevelDescription.h"

class ChallengeRules {
 public:
  // The catalogue's "ChallengeType" values; 0 for a hole no challenge
  // plays.
  enum Type : uint32_t { kNone = 0, kSkillShot = 1, kTimeAttack = 2, kChipIn = 3, kTargets = 4, kKeepUps = 5 };
  static constexpr uint32_t kMaxGroupSize = 5;
  // The hazard type of a sheep, which skill-shot groups hold with targets.
  static constexpr uint32_t kHazardSheep = 1;
  static constexpr uint32_t kMaxChallenges = 64;
  // The surface kind of a green ("LandscapeType" in the course data).
  static constexpr uint32_t kGreenKind = 1;
  // The side of the squares the air is searched in, in level pixels.
  static constexpr uint32_t kAirCell = 8;

  // Reads the challenge catalogue ("RuvaChallenges.txt"); false with the
  // reason when a block's course, hole or type is missing or malformed.
  bool Parse(const std::string& catalogue, std::string* pError);
  // The challenge played on a hole file "Course_<c>_Hole_<h>.txt".
  Type TypeOf(const std::string& holeFile) const;

  // Whether the golfer is moved to the hole's waypoints in the challenge.
  static bool StandsAtWaypoints(Type type) { return type == kChipIn || type == kTargets; }

  // The rules the hole breaks, one line each; empty when it fits them.
  static std::vector<std::string> Check(Type type, const std::string& holeText, const std::string& courseData,
                                        const HolePositions& hole, const LevelDescription& level);

  // Whether air links the two points of the level: a path of squares of
  // kAirCell pixels whose middles are air, from side to side.
  static bool AirLinks(const LevelDescription& level, int64_t x0, int64_t row0, int64_t x1, int64_t row1);

 private:
  struct Entry {
    uint32_t course, hole;
    Type type;
  };
  std::vector<Entry> m_Entries;
};
