// The positions of a hole file checked against the level's ground, in
// level pixels (the file gives half-pixel values, which the course
// catalogue doubles): what stands on the ground (the tee, the flag, the
// collision areas, the incidentals, the hazards that walk or lie there and
// the course objects the course data puts on the ground) must find it
// within the reach the game searches; what floats (coins and gifts,
// skill-shot targets, magnets, power switches, checkpoints and the objects
// the course data keeps off the ground) must not lie inside the land; a
// waypoint may do either but must not be buried. The par and the collision
// areas' surface types and sizes are kept for the hole's level designer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LevelDescription.h"

class HolePositions {
 public:
  // Where a position belongs.
  enum Place : uint32_t {
    kOnGround = 0,  // finds ground within its limit
    kInAir = 1,     // not inside the land
    kNotBuried = 2  // in the air or finding ground within its limit
  };
  enum Role : uint32_t {
    kTee = 0,
    kFlag,
    kCollisionArea,
    kWaypoint,
    kIncidental,
    kHazard,
    kObject,
    kPowerSwitch,
    kCheckpoint
  };
  struct Position {
    std::string what;  // e.g. "tee", "incidental 3"
    int64_t x, row;
    uint32_t limit;  // rows the game searches for ground from it
    Place place;
    Role role;
  };
  // A collision area: its course surface type (0 is the first type after
  // the fairway) and its diameter as the hole file gives it.
  struct Area {
    uint32_t type;
    int64_t x, row;
    uint32_t diameter;
  };
  // How far the game looks for ground: the creatures from the tee, the
  // flag from its position; the same reach as the tee for the rest.
  static constexpr uint32_t kTeeSearch = 100;
  static constexpr uint32_t kFlagSearch = 200;
  // Hazard types that float: magnets, pickups and skill-shot targets.
  static constexpr uint32_t kHazardMagnet = 2;
  static constexpr uint32_t kHazardPickup = 4;
  static constexpr uint32_t kHazardTarget = 6;
  static constexpr uint32_t kMaxEntries = 64;

  // Reads the hole file's text; false with the reason when a position is
  // missing, malformed or a count does not match its entries. The course
  // data's text says which object types stand on the ground
  // ("ObjOnGround", in type order); a hole with objects whose type it does
  // not give is refused.
  bool Parse(const std::string& text, const std::string& courseData, std::string* pError);
  const std::vector<Position>& GetPositions() const { return m_Positions; }
  // The golfer is moved to the waypoints (in the chip-in and targets
  // challenges): they stand on the ground within the tee's search.
  void StandAtWaypoints() {
    for (Position& p : m_Positions)
      if (p.role == kWaypoint) p.place = kOnGround;
  }
  const std::vector<Area>& GetAreas() const { return m_Areas; }
  const std::string& GetLevel() const { return m_Level; }
  uint32_t GetPar() const { return m_Par; }

  // Whether the position stands where it belongs on the level.
  static bool Stands(const Position& p, const LevelDescription& level);

  // The course data file beside a hole file: "Course_<c>_Hole_<h>.txt"
  // has "Course_<c>_Data.txt"; empty for any other name.
  static std::string CourseDataName(const std::string& holeFile);

 private:
  std::vector<Position> m_Positions;
  std::vector<Area> m_Areas;
  std::string m_Level;
  uint32_t m_Par = 0;
};
