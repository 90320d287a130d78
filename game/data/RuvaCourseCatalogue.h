// RuvaCourseCatalogue: the static description of every golf hole, part of
// the common game data. Four course records, each with its names and texts,
// its surface (collision) types and interactive object types, and for each
// of 23 hole slots the level to load, par, wind, tee and flag positions and
// the placements of hazards, pickups, objects, meshes, checkpoints,
// collision areas, power switches and the intro camera. The course loader
// (SetupCourseInfoP1 to P3, reading the course and hole text files) fills
// it at start; afterwards only the collision manager writes the
// world-space fields and play-time areas of the hole in play. Positions are
// in level pixel units (the loader has doubled the file values).
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "core/IntroCamInfo.h"

class RuvaCourseCatalogue {
 public:
  static constexpr uint32_t kNumCourses = 4;
  static constexpr uint32_t kNumHoleSlots = 23;
  static constexpr uint32_t kMaxHazards = 43;
  static constexpr uint32_t kMaxWaypoints = 16;
  static constexpr uint32_t kMaxCheckpoints = 16;
  static constexpr uint32_t kMaxCollisionAreas = 42;
  static constexpr uint32_t kMaxObjects = 10;
  static constexpr uint32_t kMaxIncidentals = 21;
  static constexpr uint32_t kMaxMolePoints = 10;
  static constexpr uint32_t kMaxPowerSwitches = 10;
  static constexpr uint32_t kMaxCollisionTypes = 16;
  static constexpr uint32_t kMaxObjectTypes = 16;
  static constexpr uint32_t kMaxCollisionSounds = 5;
  static constexpr uint32_t kNumBallTypes = 4;
  // A hazard entry the hole file did not fill.
  static constexpr uint32_t kHazardUnused = 0xFFFFFFFF;
  // Hazard types the catalogue's own readers look for.
  static constexpr uint32_t kHazardType_Pickup = 4;
  static constexpr uint32_t kPickupSubType_Coin = 1;
  static constexpr uint32_t kPickupSubType_Gift = 3;
  // The skill score objective nobody reaches.
  static constexpr uint32_t kUnreachableScore = 0xFFFFFFFF;

  // One hazard, pickup or target placed on a hole.
  struct HazardInfo {
    // 0 spectator, 1 sheep, 2 magnet, 3 mine, 4 pickup, 5 old woman,
    // 6 skill-shot target, 7 destructible, 8 mole transporter.
    uint32_t m_HazardType = kHazardUnused;
    // Kind within the type (pickups: 1 coin, 3 gift).
    uint32_t m_HazardSubType = 0;
    uint32_t m_HazardValue = 0;
    uint32_t m_HazardX = 0;
    uint32_t m_HazardY = 0;
    uint32_t m_HazardAngle = 0;
    uint32_t m_HazardTimer = 0;
    uint32_t m_HazardTotalRange = 0;
    uint32_t m_HazardScanRange = 0;
    // For magnets the sign chooses pull or push.
    float m_HazardStrength = 0.0f;
    uint32_t m_HazardSkillShotRound = 0;
  };

  // A circle of a hole inside which another course surface type applies.
  struct CollisionArea {
    // Index + 1 of the course collision type; 0 marks a free entry.
    uint32_t m_nType = 0;
    // Filled by the collision manager when the hole starts.
    float m_fWorldX = 0.0f;
    float m_fWorldY = 0.0f;
    float m_fWorldZ = 0.0f;
    // The centre in level units.
    float m_fLevelX = 0.0f;
    float m_fLevelY = 0.0f;
    uint32_t m_nWorldDiameter = 0;
    // In level units, not doubled by the loader.
    uint32_t m_nDiameter = 0;
    uint32_t m_CollisionAreaValue = 0;
    uint8_t m_bActive = 0;
  };

  // An interactive object placed on a hole.
  struct ObjectInfo {
    // Index into the course's object types.
    uint32_t m_ObjectIndex = 0;
    uint32_t m_ObjectPosX = 0;
    uint32_t m_ObjectPosY = 0;
    uint32_t m_ObjectEndPosX = 0;
    uint32_t m_ObjectEndPosY = 0;
    uint8_t m_ObjectFlipped = 0;
    // Indexes into the hole's waypoints, -1 for none.
    int32_t m_ObjectStartWaypoint = -1;
    int32_t m_ObjectEndWaypoint = -1;
    int32_t m_ObjectInitialWaypoint = -1;
    float m_ObjectMoveSpeed = 0.0f;
    float m_ObjectMoveAmplitude = 0.0f;
    float m_ObjectEnterRadius = 0.0f;
    float m_ObjectEjectAngle = 0.0f;
    float m_ObjectEjectSpeed = 0.0f;
  };

  // One surface type of a course.
  struct CollisionTypes {
    XString m_CollisionName;
    uint32_t m_nIndex = 0;
    XString m_Particle;
    float m_CollisionMinVel = 0.0f;
    float m_CollisionFriction = 1.0f;
    float m_CollisionRestitution = 1.0f;
    // Club in hand when a turn starts on the surface.
    uint32_t m_CollisionDefaultClub = 1;
    float m_ShotPowerAdjustment = 1.0f;
    // At most kMaxCollisionSounds.
    uint32_t m_CollisionNumSounds = 0;
    // One set of sound ids per ball type.
    uint32_t m_SoundIds[kNumBallTypes][kMaxCollisionSounds] = {};
    XString m_CollisionSound[kMaxCollisionSounds];
    // 0 fairway, 1 green, 2 rough, 3 sand, 4 stone.
    uint32_t m_LandscapeType = 5;
    uint32_t m_CollisionTypeValue = 5;
  };

  // One interactive object type of a course.
  struct InteractiveObjType {
    // 0 general, 1 transport, 2 teleport, 3 warp, 4 cannon.
    uint32_t m_ObjType = 0;
    XString m_Resource;
    XString m_Particle;
    XString m_GameEventArchive;
    XString m_ActivateSound;
    XString m_ActionSound;
    XString m_InputSound;
    XString m_DeactivateSound;
    uint32_t m_ObjEjectDelay = 0;
    uint32_t m_ObjEjectType = 1;
    uint8_t m_bOnGround = 1;
    XString m_CollisionSound;
  };

  struct HolePoint {
    uint32_t m_nX = 0;
    uint32_t m_nY = 0;
  };

  struct IncidentalInfo {
    // Selects the mesh family.
    uint32_t m_nType = 0;
    uint32_t m_nX = 0;
    uint32_t m_nY = 0;
  };

  using IntroCamInfo = ::IntroCamInfo;

  // One course; every per-hole field is an array over the 23 hole slots.
  // Value semantics: copies share the strings.
  struct CourseInfo {
    CourseInfo();
    // The defaults the course loader sets before it reads the files.
    void Reset(uint32_t courseIndex);

    uint32_t m_CourseIndex = 0;
    // Per slot, the hole file (1 to 23) that supplies it; 0: its own file.
    uint32_t m_HoleOrder[kNumHoleSlots] = {};
    XString m_CourseFolder;
    XString m_CourseName;
    XString m_CourseDescription;
    XString m_CourseSingleHoleDesc;
    XString m_CourseRandomHoleDesc;
    XString m_CourseRangeHoleDesc;
    XString m_CourseGraphicResource;
    XString m_CourseEventTextName;
    uint32_t m_NumCollisionTypes = 0;
    CollisionTypes m_CollisionTypes[kMaxCollisionTypes];
    uint32_t m_NumObjectTypes = 0;
    InteractiveObjType m_ObjectTypes[kMaxObjectTypes];

    XString m_Level[kNumHoleSlots];
    XString m_InfoImage[kNumHoleSlots];
    XString m_HoleEventTextName[kNumHoleSlots];
    uint32_t m_TeeOffClub[kNumHoleSlots] = {};
    uint8_t m_TeeOffFacingLeft[kNumHoleSlots] = {};
    uint32_t m_WindStrength[kNumHoleSlots] = {};
    uint32_t m_WindDirection[kNumHoleSlots] = {};
    uint32_t m_Par[kNumHoleSlots] = {};
    uint32_t m_GolferX[kNumHoleSlots] = {};
    uint32_t m_GolferY[kNumHoleSlots] = {};
    uint32_t m_TargetX[kNumHoleSlots] = {};
    uint32_t m_TargetY[kNumHoleSlots] = {};
    uint32_t m_NumHazards[kNumHoleSlots] = {};
    uint32_t m_NumWaypoints[kNumHoleSlots] = {};
    uint32_t m_NumCheckpoints[kNumHoleSlots] = {};
    uint32_t m_NumCollisionAreas[kNumHoleSlots] = {};
    uint32_t m_NumObjects[kNumHoleSlots] = {};
    uint32_t m_NumIncidentals[kNumHoleSlots] = {};
    uint32_t m_NumMolePoints[kNumHoleSlots] = {};
    uint32_t m_NumPowerSwitches[kNumHoleSlots] = {};
    uint32_t m_InitialPower[kNumHoleSlots] = {};
    uint32_t m_ScoreThreshold[kNumHoleSlots] = {};

    HazardInfo m_Hazards[kNumHoleSlots][kMaxHazards];
    HolePoint m_Waypoints[kNumHoleSlots][kMaxWaypoints];
    HolePoint m_Checkpoints[kNumHoleSlots][kMaxCheckpoints];
    CollisionArea m_CollisionAreas[kNumHoleSlots][kMaxCollisionAreas];
    ObjectInfo m_Objects[kNumHoleSlots][kMaxObjects];
    IncidentalInfo m_Incidentals[kNumHoleSlots][kMaxIncidentals];
    HolePoint m_MolePoints[kNumHoleSlots][kMaxMolePoints];
    HolePoint m_PowerSwitches[kNumHoleSlots][kMaxPowerSwitches];
    IntroCamInfo m_IntroCam[kNumHoleSlots];

    // Number of hazards in use, never above kMaxHazards.
    uint32_t GetHazardCount(uint32_t hole) const;
  };

  // Text file id of the first course file; course c's file is
  // kFirstCourseFileId + kCourseFileStride × c, its hole files follow it.
  static constexpr int32_t kFirstCourseFileId = 120;
  static constexpr int32_t kCourseFileStride = 24;
  // Collision sounds a course file may give in all.
  static constexpr uint32_t kMaxCourseSounds = 80;

  RuvaCourseCatalogue();

  // The course loader, called in this order at start. Pass 1 resets the
  // courses and reads the four course files (names, hole order, surface and
  // object types); pass 2 reads the 23 hole files of every course, doubling
  // the positions; pass 3 orders the courses by CourseIndex. Problems are
  // reported on standard output and never stop the loading; counts beyond
  // the tables are cut to them.
  void SetupCourseInfoP1();
  void SetupCourseInfoP2();
  void SetupCourseInfoP3();
  // The hole file (1 to 23) that supplies a slot after the hole order.
  uint32_t GetHoleFileNumber(uint32_t course, uint32_t hole) const;
  // The two sound ids (ball types 0 and 1) of a collision sound name; 0 and
  // 0 for a name the sound table does not hold.
  static void GetCollisionSoundIds(const char* pName, uint32_t& ball0, uint32_t& ball1);

  // Sets every course to the loader's defaults, course c with
  // CourseIndex c + 1.
  void ResetCourseInfo();

  // Course and hole are 0-based; out-of-range indexes are invariant
  // violations.
  CourseInfo* GetCourseInfo(uint32_t course);
  const CourseInfo* GetCourseInfo(uint32_t course) const;
  uint32_t GetHolePar(uint32_t course, uint32_t hole) const;
  void GetHoleWind(uint32_t course, uint32_t hole, uint32_t& strength, uint32_t& direction) const;

 protected:
  CourseInfo m_CourseInfo[kNumCourses];
  int32_t m_CourseFileIds[kNumCourses] = {};

 private:
  void ReadCourseFile(uint32_t course);
  void ReadHoleFile(uint32_t course, uint32_t hole);
};
