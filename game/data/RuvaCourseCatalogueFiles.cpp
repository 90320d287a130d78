// The course loader of RuvaCourseCatalogue: the course and hole text files
// into the course records.
#include <cstdio>
#include <cstring>
#include <memory>

#include "XBase/ZymBase.h"
#include "core/ParserMan.h"
#include "data/RuvaCourseCatalogue.h"

namespace {

// One row of the sound table: a name, matched by its exact text, and the sound id for each of the
// first two ball types. Ids in the table start above 0, which lets 0 stand for a name that was not
// found.
struct SoundEntry {
  const char* pName;
  uint32_t ball0, ball1;
};

// Collision sound names and their ids for ball types 0 and 1; the first
// match wins.
const SoundEntry kCollisionSounds[] = {
    {"Fairway1", 11, 12}, {"Fairway2", 12, 11},   {"Fairway3", 11, 12},   {"Rough1", 13, 13},     {"Rough2", 14, 14},
    {"Rough3", 15, 15},   {"Bunker1", 16, 16},    {"Bunker2", 17, 17},    {"Bunker3", 18, 18},    {"Stone1", 19, 19},
    {"Stone2", 20, 20},   {"Stone3", 21, 21},     {"Stone4", 22, 22},     {"Coins1", 23, 23},     {"Coins2", 24, 24},
    {"Coins3", 25, 25},   {"Dirt1", 26, 26},      {"Dirt2", 27, 27},      {"Dirt3", 28, 28},      {"Fence1", 29, 29},
    {"Fence2", 30, 30},   {"Fence3", 31, 31},     {"Gems1", 32, 32},      {"Gems2", 33, 33},      {"Gems3", 34, 34},
    {"Track1", 35, 35},   {"Track2", 36, 36},     {"Track3", 37, 37},     {"Tree1", 38, 38},      {"Tree2", 39, 39},
    {"Tree3", 40, 40},    {"Bone1", 41, 41},      {"Bone2", 42, 42},      {"Bone3", 43, 43},      {"Bone4", 44, 44},
    {"Tent1", 45, 45},    {"Tent2", 46, 46},      {"Tent3", 47, 47},      {"Rock1", 48, 48},      {"Rock2", 49, 49},
    {"Rock3", 50, 50},    {"Metal1", 51, 51},     {"Metal2", 52, 52},     {"Metal3", 53, 53},     {"Metal4", 54, 54},
    {"Metal5", 55, 55},   {"Bones1", 56, 56},     {"Bones2", 57, 57},     {"Bones3", 58, 58},     {"TrTop1", 38, 38},
    {"TrTop2", 39, 39},   {"TrTop3", 40, 40},     {"Cup1", 121, 121},     {"Cup2", 122, 122},     {"Cup3", 123, 123},
    {"Mug1", 124, 124},   {"Mug2", 125, 125},     {"Mug3", 126, 126},     {"Duck1", 127, 127},    {"Duck2", 128, 128},
    {"Duck3", 129, 129},  {"Custard1", 130, 130}, {"Custard2", 131, 131}, {"Custard3", 132, 132}, {"Icing1", 133, 133},
    {"Icing2", 134, 134}, {"Icing3", 135, 135},
};
// Pins the number of rows, so a row added or lost stops the build until the number is changed with
// it.
static_assert(sizeof(kCollisionSounds) / sizeof(kCollisionSounds[0]) == 67, "the collision sound table");

// A string value unless it is exactly "NONE".
void CopyUnlessNone(XString& field, const XString& value) {
  // The comparison is exact, so "none" in small letters would be stored as a name. For "NONE" the
  // field keeps what it had, which after Reset is an empty string.
  if (std::strcmp(value.c_str(), "NONE") != 0) field = value;
}

uint32_t Min(uint32_t a, uint32_t b) { return a < b ? a : b; }

}  // namespace

// Searches the table from the top and copies the ids of the first equal name. Some names share
// ids: "TrTop1" gives 38 and 38, as "Tree1" does. "Fairway2" gives 12 and 11, the reverse of
// "Fairway1", so the two ball types sound different on one surface.
void RuvaCourseCatalogue::GetCollisionSoundIds(const char* pName, uint32_t& ball0, uint32_t& ball1) {
  // Cleared first, so a null name and an unknown one both end with 0 and 0.
  ball0 = ball1 = 0;
  if (!pName) return;
  for (const SoundEntry& e : kCollisionSounds) {
    if (std::strcmp(e.pName, pName) == 0) {
      ball0 = e.ball0;
      ball1 = e.ball1;
      return;
    }
  }
}

uint32_t RuvaCourseCatalogue::GetHoleFileNumber(uint32_t course, uint32_t hole) const {
  ZYM_ASSERT(course < kNumCourses && hole < kNumHoleSlots);
  const uint32_t order = m_CourseInfo[course].m_HoleOrder[hole];
  // With order 0, hole 4 reads file 5; with order 9 it reads file 9. The result lies within 1 to
  // 23 only because ReadCourseFile has already put 0 in place of larger orders.
  return order != 0 ? order : hole + 1;
}

// First pass. It has to come before the second, which needs the file ids and the hole orders set
// here, and it resets each record, which would wipe hole data already read.
void RuvaCourseCatalogue::SetupCourseInfoP1() {
  // The courses get ids 120, 144, 168 and 192. The stride of 24 leaves room for the course file
  // and its 23 hole files: course 0 uses 120 to 143.
  for (uint32_t c = 0; c < kNumCourses; ++c) m_CourseFileIds[c] = kFirstCourseFileId + kCourseFileStride * int32_t(c);
  for (uint32_t c = 0; c < kNumCourses; ++c) {
    std::printf("CommonGameData::SetupCourseInfo course %d\n", int(c));
    // Reset also presets CourseIndex to c + 1, so a course file that gives no index leaves the
    // course at its own position.
    m_CourseInfo[c].Reset(c + 1);
    ReadCourseFile(c);
  }
}

// Reads one course file into a record that has just been reset. Single values and the hole order
// go straight into the record. Values per surface or object type go into local arrays first,
// because the parser fills plain arrays while the record keeps one struct per type. The counts are
// then cut to the tables before any loop uses them.
void RuvaCourseCatalogue::ReadCourseFile(uint32_t c) {
  CourseInfo& info = m_CourseInfo[c];
  constexpr uint32_t nt = kMaxCollisionTypes;
  XString names[nt], particles[nt];
  float minVel[nt], friction[nt], restitution[nt], power[nt];
  uint32_t defaultClub[nt], landscape[nt], typeValue[nt], numSounds[nt];
  XString sounds[kMaxCourseSounds];
  // These presets stand for values the file does not give. They reach only the types within the
  // count; the types after it keep the defaults of the record.
  for (uint32_t i = 0; i < nt; ++i) {
    minVel[i] = 0.0f;
    friction[i] = restitution[i] = power[i] = 1.0f;
    defaultClub[i] = 0;
    landscape[i] = typeValue[i] = 5;
    numSounds[i] = 0;
  }
  constexpr uint32_t no = kMaxObjectTypes;
  uint32_t objType[no] = {}, ejectDelay[no] = {}, ejectType[no], onGround[no];
  XString resource[no], particle[no], archive[no], activate[no], action[no], input[no], deactivate[no], collide[no];
  // These two start at 1, the same default as in InteractiveObjType, while the other numbers of an
  // object type start at 0.
  for (uint32_t j = 0; j < no; ++j) ejectType[j] = onGround[j] = 1;

  // Without a parser the code below still runs on the presets and ends with one unnamed surface
  // type and no object types.
  if (ParserMan* pParser = ParserMan::c_pTheInstance) {
    pParser->SetTokenUint("CourseIndex", &info.m_CourseIndex, 1);
    pParser->SetTokenString("CourseFolder", &info.m_CourseFolder, 1);
    pParser->SetTokenString("CourseName", &info.m_CourseName, 1);
    pParser->SetTokenString("CourseDescription", &info.m_CourseDescription, 1);
    pParser->SetTokenString("CourseGraphicResource", &info.m_CourseGraphicResource, 1);
    pParser->SetTokenString("CourseSingleHoleDesc", &info.m_CourseSingleHoleDesc, 1);
    pParser->SetTokenString("CourseRandomHoleDesc", &info.m_CourseRandomHoleDesc, 1);
    pParser->SetTokenString("CourseRangeHoleDesc", &info.m_CourseRangeHoleDesc, 1);
    pParser->SetTokenString("CourseEventTextName", &info.m_CourseEventTextName, 1);
    pParser->SetTokenUint("HoleOrder", info.m_HoleOrder, kNumHoleSlots);
    pParser->SetTokenUint("NumCollisionTypes", &info.m_NumCollisionTypes, 1);
    pParser->SetTokenUint("NumObjectTypes", &info.m_NumObjectTypes, 1);
    pParser->SetTokenString("CollisionName", names, nt);
    pParser->SetTokenString("CollisionParticle", particles, nt);
    pParser->SetTokenFloat("CollisionMinVel", minVel, nt);
    pParser->SetTokenFloat("CollisionFriction", friction, nt);
    pParser->SetTokenFloat("CollisionRestitution", restitution, nt);
    pParser->SetTokenUint("CollisionDefaultClub", defaultClub, nt);
    pParser->SetTokenFloat("ShotPowerAdjustment", power, nt);
    pParser->SetTokenUint("LandscapeType", landscape, nt);
    pParser->SetTokenUint("CollisionTypeValue", typeValue, nt);
    pParser->SetTokenUint("CollisionNumSounds", numSounds, nt);
    // The file gives the sounds of all its surface types as one flat list; the loop below shares
    // them out by each type's count.
    pParser->SetTokenString("CollisionSound", sounds, kMaxCourseSounds);
    pParser->SetTokenUint("ObjType", objType, no);
    pParser->SetTokenString("ObjResource", resource, no);
    pParser->SetTokenString("ObjParticle", particle, no);
    pParser->SetTokenString("ObjGameEventZym", archive, no);
    pParser->SetTokenString("ObjActivateSound", activate, no);
    pParser->SetTokenString("ObjActionSound", action, no);
    pParser->SetTokenString("ObjInputSound", input, no);
    pParser->SetTokenString("ObjDeactivateSound", deactivate, no);
    pParser->SetTokenUint("ObjEjectDelay", ejectDelay, no);
    pParser->SetTokenUint("ObjEjectType", ejectType, no);
    pParser->SetTokenUint("ObjOnGround", onGround, no);
    pParser->SetTokenString("ObjCollisionSound", collide, no);
    // The destinations handed over above are filled here, so the local arrays must not be read for
    // file values before this call.
    pParser->ParseFile(m_CourseFileIds[c]);
  }

  // The file counts the types after type 0. Counts beyond the tables are
  // cut to them.
  if (info.m_NumCollisionTypes >= nt) {
    // A file count of 15 means 16 types and fits. A count of 16 means 17, so it is cut to 16 while
    // the message still reports 17.
    std::printf("Course %d: %u collision types, %u used\n", int(c + 1), info.m_NumCollisionTypes + 1, nt);
    info.m_NumCollisionTypes = nt;
  } else {
    // Adds type 0, so a count of 0 in the file still gives the course one surface type.
    ++info.m_NumCollisionTypes;
  }
  // Object types are counted in full, with none left out, so a count of exactly 16 is allowed
  // here.
  if (info.m_NumObjectTypes > no) {
    std::printf("Course %d: %u object types, %u used\n", int(c + 1), info.m_NumObjectTypes, no);
    info.m_NumObjectTypes = no;
  }
  for (uint32_t i = 0; i < kNumHoleSlots; ++i) {
    // Hole files are numbered from 1, so 23 is still valid and 24 is not. The 0 put in its place
    // makes GetHoleFileNumber choose the slot's own file, so this must be done before that method
    // is first called for the course.
    if (info.m_HoleOrder[i] > kNumHoleSlots) {
      std::printf("Course %d hole %d: hole order %u names no hole file, its own file is used\n", int(c + 1), int(i + 1),
                  info.m_HoleOrder[i]);
      info.m_HoleOrder[i] = 0;
    }
  }

  // Position in the flat sound list, carried on from type to type: if type 0 has 3 sounds, it
  // takes entries 0 to 2 and type 1 starts at entry 3.
  uint32_t nextSound = 0;
  for (uint32_t i = 0; i < info.m_NumCollisionTypes; ++i) {
    CollisionTypes& type = info.m_CollisionTypes[i];
    type.m_CollisionName = names[i];
    CopyUnlessNone(type.m_Particle, particles[i]);
    type.m_CollisionMinVel = minVel[i];
    type.m_CollisionFriction = friction[i];
    type.m_CollisionRestitution = restitution[i];
    type.m_CollisionDefaultClub = defaultClub[i];
    type.m_ShotPowerAdjustment = power[i];
    // The cut keeps the loop below inside the 5 entries of the type's sound arrays. With 16 types
    // the list position can then reach 80 at most, the size of the local list.
    type.m_CollisionNumSounds = Min(numSounds[i], kMaxCollisionSounds);
    type.m_LandscapeType = landscape[i];
    type.m_CollisionTypeValue = typeValue[i];
    for (uint32_t s = 0; s < type.m_CollisionNumSounds; ++s) {
      // Sounds beyond the file's table have no name.
      const XString name = nextSound < kMaxCourseSounds ? sounds[nextSound] : XString();
      ++nextSound;
      type.m_CollisionSound[s] = name;
      // Only the rows of ball types 0 and 1 are written; those of types 2 and 3 keep the 0 that
      // Reset gave them.
      GetCollisionSoundIds(name.c_str(), type.m_SoundIds[0][s], type.m_SoundIds[1][s]);
      // Every sound of the table has an id above 0: a name it does not
      // hold bounces silently, which a wrong name in the data must not do
      // unseen.
      if (!name.IsEmpty() && type.m_SoundIds[0][s] == 0)
        std::printf("Course %d (%s): the collision sound could not be found : %s\n", int(c + 1),
                    info.m_CourseFolder.c_str(), name.c_str());
    }
  }

  for (uint32_t j = 0; j < info.m_NumObjectTypes; ++j) {
    InteractiveObjType& type = info.m_ObjectTypes[j];
    type.m_ObjType = objType[j];
    // A resource or sound given as "NONE" leaves the field empty, so readers can test for an empty
    // string and need not know the word.
    CopyUnlessNone(type.m_Resource, resource[j]);
    CopyUnlessNone(type.m_Particle, particle[j]);
    CopyUnlessNone(type.m_GameEventArchive, archive[j]);
    CopyUnlessNone(type.m_ActivateSound, activate[j]);
    CopyUnlessNone(type.m_ActionSound, action[j]);
    CopyUnlessNone(type.m_InputSound, input[j]);
    CopyUnlessNone(type.m_DeactivateSound, deactivate[j]);
    type.m_ObjEjectDelay = ejectDelay[j];
    type.m_ObjEjectType = ejectType[j];
    if (onGround[j] != 0) type.m_bOnGround = 1;
    CopyUnlessNone(type.m_CollisionSound, collide[j]);
  }

  // Compares each pair of slots once and only reports. Two holes may share a file, and both slots
  // are then filled from it.
  for (uint32_t i = 0; i + 1 < kNumHoleSlots; ++i)
    for (uint32_t j = i + 1; j < kNumHoleSlots; ++j)
      if (GetHoleFileNumber(c, i) == GetHoleFileNumber(c, j))
        std::printf("Course %d (%s) hole %d and %d both use file %d\n", int(c + 1), info.m_CourseFolder.c_str(),
                    int(i + 1), int(j + 1), int(GetHoleFileNumber(c, i)));
}

// Second pass, over records the first pass has reset and given their hole orders. Running it again
// without the first pass could double a tee or flag position twice, since a value missing from the
// file stays in the record and is doubled there.
void RuvaCourseCatalogue::SetupCourseInfoP2() {
  for (uint32_t c = 0; c < kNumCourses; ++c) {
    std::printf("CommonGameData::SetupCourseInfo course %d\n", int(c));
    for (uint32_t h = 0; h < kNumHoleSlots; ++h) ReadHoleFile(c, h);
  }
}

namespace {

// The local arrays of one hole file, at the token defaults.
struct HoleArrays {
  // Short names for the catalogue's limits. The arrays are sized with them and ReadHoleFile passes
  // the same names to the parser as capacities, so the two cannot drift apart.
  static constexpr uint32_t nh = RuvaCourseCatalogue::kMaxHazards;
  static constexpr uint32_t nw = RuvaCourseCatalogue::kMaxWaypoints;
  static constexpr uint32_t nc = RuvaCourseCatalogue::kMaxCheckpoints;
  static constexpr uint32_t na = RuvaCourseCatalogue::kMaxCollisionAreas;
  static constexpr uint32_t no = RuvaCourseCatalogue::kMaxObjects;
  static constexpr uint32_t ni = RuvaCourseCatalogue::kMaxIncidentals;
  static constexpr uint32_t nm = RuvaCourseCatalogue::kMaxMolePoints;
  static constexpr uint32_t np = RuvaCourseCatalogue::kMaxPowerSwitches;

  // Fills the arrays whose default is not 0; they have no initialiser below and would otherwise
  // hold undefined values. The waypoints need -1 because 0 is a valid waypoint index.
  HoleArrays() {
    for (uint32_t& t : hazardType) t = RuvaCourseCatalogue::kHazardUnused;
    for (uint32_t k = 0; k < no; ++k) startWaypoint[k] = endWaypoint[k] = initialWaypoint[k] = -1;
  }

  // The arrays run in parallel: entry k of each hazard array describes hazard k, and the same
  // holds for the other groups below.
  uint32_t hazardType[nh], hazardSubType[nh] = {}, hazardValue[nh] = {}, hazardX[nh] = {}, hazardY[nh] = {},
                           hazardAngle[nh] = {}, hazardTimer[nh] = {}, hazardTotalRange[nh] = {},
                           hazardScanRange[nh] = {}, hazardRound[nh] = {};
  float hazardStrength[nh] = {};
  uint32_t waypointX[nw] = {}, waypointY[nw] = {}, checkpointX[nc] = {}, checkpointY[nc] = {};
  uint32_t areaX[na] = {}, areaY[na] = {}, areaType[na] = {}, areaDiameter[na] = {}, areaValue[na] = {};
  uint32_t objectIndex[no] = {}, objectX[no] = {}, objectY[no] = {}, objectEndX[no] = {}, objectEndY[no] = {},
           objectFlipped[no] = {};
  int32_t startWaypoint[no], endWaypoint[no], initialWaypoint[no];
  float moveSpeed[no] = {}, moveAmplitude[no] = {}, enterRadius[no] = {}, ejectAngle[no] = {}, ejectSpeed[no] = {};
  uint32_t incidentalType[ni] = {}, incidentalX[ni] = {}, incidentalY[ni] = {};
  uint32_t moleX[nm] = {}, moleY[nm] = {}, switchX[np] = {}, switchY[np] = {};
};

// A count read from a hole file, cut to its table.
uint32_t& CutCount(uint32_t& count, uint32_t limit, uint32_t c, uint32_t h, const char* pName) {
  // The count is cut in place through the reference, so the record and the caller's loop agree: 50
  // hazards become 43 in both. The entries beyond the limit are dropped and the first ones kept.
  if (count > limit) {
    std::printf("Course %d Hole %d: %s %u cut to %u\n", int(c + 1), int(h + 1), pName, count, limit);
    count = limit;
  }
  return count;
}

}  // namespace

// Reads the file that supplies slot h and stores it in that slot. Single values go straight into
// the record; lists pass through HoleArrays, have their counts cut and are copied entry by entry.
// Level positions are doubled on the way, while angles, timers, ranges and diameters are copied as
// they are.
void RuvaCourseCatalogue::ReadHoleFile(uint32_t c, uint32_t h) {
  CourseInfo& info = m_CourseInfo[c];
  // About 4 KB, taken from the heap and built anew for each hole, so that no value of the hole
  // before can show through where this file gives none.
  auto pArrays = std::make_unique<HoleArrays>();
  HoleArrays& a = *pArrays;

  // With no parser the counts stay at the 0 that Reset gave them, and the copying below stores
  // nothing.
  if (ParserMan* pParser = ParserMan::c_pTheInstance) {
    pParser->SetTokenString("Level", &info.m_Level[h], 1);
    pParser->SetTokenString("InfoImage", &info.m_InfoImage[h], 1);
    pParser->SetTokenString("HoleEventTextName", &info.m_HoleEventTextName[h], 1);
    pParser->SetTokenUint("TeeOffClub", &info.m_TeeOffClub[h], 1);
    pParser->SetTokenUint("WindStrength", &info.m_WindStrength[h], 1);
    pParser->SetTokenUint("WindDirection", &info.m_WindDirection[h], 1);
    pParser->SetTokenUint("Par", &info.m_Par[h], 1);
    pParser->SetTokenUint("GolferX", &info.m_GolferX[h], 1);
    pParser->SetTokenUint("GolferY", &info.m_GolferY[h], 1);
    pParser->SetTokenUint("TargetX", &info.m_TargetX[h], 1);
    pParser->SetTokenUint("TargetY", &info.m_TargetY[h], 1);
    pParser->SetTokenUint("NumHazards", &info.m_NumHazards[h], 1);
    pParser->SetTokenUint("NumWaypoints", &info.m_NumWaypoints[h], 1);
    pParser->SetTokenUint("NumCheckpoints", &info.m_NumCheckpoints[h], 1);
    pParser->SetTokenUint("NumCollisionAreas", &info.m_NumCollisionAreas[h], 1);
    pParser->SetTokenUint("NumObjects", &info.m_NumObjects[h], 1);
    pParser->SetTokenUint("NumIncidentals", &info.m_NumIncidentals[h], 1);
    pParser->SetTokenUint("NumMolePoints", &info.m_NumMolePoints[h], 1);
    pParser->SetTokenUint("NumPowerSwitches", &info.m_NumPowerSwitches[h], 1);
    pParser->SetTokenUint("InitialPower", &info.m_InitialPower[h], 1);
    pParser->SetTokenUint("ScoreThreshold", &info.m_ScoreThreshold[h], 1);
    // The flag is one byte: read into a word and set from it afterwards.
    uint32_t facingLeft = 0xFFFFFFFF;
    pParser->SetTokenUint("TeeOffFacingLeft", &facingLeft, 1);
    pParser->SetTokenUint("HazardType", a.hazardType, a.nh);
    pParser->SetTokenUint("HazardSubType", a.hazardSubType, a.nh);
    pParser->SetTokenUint("HazardValue", a.hazardValue, a.nh);
    pParser->SetTokenUint("HazardX", a.hazardX, a.nh);
    pParser->SetTokenUint("HazardY", a.hazardY, a.nh);
    pParser->SetTokenUint("HazardAngle", a.hazardAngle, a.nh);
    pParser->SetTokenUint("HazardTimer", a.hazardTimer, a.nh);
    pParser->SetTokenUint("HazardTotalRange", a.hazardTotalRange, a.nh);
    pParser->SetTokenUint("HazardScanRange", a.hazardScanRange, a.nh);
    pParser->SetTokenFloat("HazardStrength", a.hazardStrength, a.nh);
    pParser->SetTokenUint("HazardSkillShotRound", a.hazardRound, a.nh);
    pParser->SetTokenUint("WaypointX", a.waypointX, a.nw);
    pParser->SetTokenUint("WaypointY", a.waypointY, a.nw);
    pParser->SetTokenUint("CheckpointX", a.checkpointX, a.nc);
    pParser->SetTokenUint("CheckpointY", a.checkpointY, a.nc);
    pParser->SetTokenUint("CollisionCenterX", a.areaX, a.na);
    pParser->SetTokenUint("CollisionCenterY", a.areaY, a.na);
    pParser->SetTokenUint("CollisionType", a.areaType, a.na);
    pParser->SetTokenUint("CollisionDiameter", a.areaDiameter, a.na);
    pParser->SetTokenUint("CollisionAreaValue", a.areaValue, a.na);
    pParser->SetTokenUint("ObjectIndex", a.objectIndex, a.no);
    pParser->SetTokenUint("ObjectPosX", a.objectX, a.no);
    pParser->SetTokenUint("ObjectPosY", a.objectY, a.no);
    pParser->SetTokenUint("ObjectEndPosX", a.objectEndX, a.no);
    pParser->SetTokenUint("ObjectEndPosY", a.objectEndY, a.no);
    pParser->SetTokenUint("ObjectFlipped", a.objectFlipped, a.no);
    pParser->SetTokenInt("ObjectStartWaypoint", a.startWaypoint, a.no);
    pParser->SetTokenInt("ObjectEndWaypoint", a.endWaypoint, a.no);
    pParser->SetTokenInt("ObjectInitialWaypoint", a.initialWaypoint, a.no);
    pParser->SetTokenFloat("ObjectMoveSpeed", a.moveSpeed, a.no);
    pParser->SetTokenFloat("ObjectMoveAmplitude", a.moveAmplitude, a.no);
    pParser->SetTokenFloat("ObjectEnterRadius", a.enterRadius, a.no);
    pParser->SetTokenFloat("ObjectEjectAngle", a.ejectAngle, a.no);
    pParser->SetTokenFloat("ObjectEjectSpeed", a.ejectSpeed, a.no);
    pParser->SetTokenUint("IncidentalType", a.incidentalType, a.ni);
    pParser->SetTokenUint("IncidentalX", a.incidentalX, a.ni);
    pParser->SetTokenUint("IncidentalY", a.incidentalY, a.ni);
    pParser->SetTokenUint("MoleX", a.moleX, a.nm);
    pParser->SetTokenUint("MoleY", a.moleY, a.nm);
    pParser->SetTokenUint("PowerSwitchX", a.switchX, a.np);
    pParser->SetTokenUint("PowerSwitchY", a.switchY, a.np);
    // The camera goes straight into the record, and the doubling below does not touch it.
    pParser->SetTokenIntroCamera("IntroCam", &info.m_IntroCam[h], 1);
    // The file number chooses the source and h the destination. If slot 0 of course 1 has order 3,
    // file 144 + 3 = 147 is read into slot 0.
    pParser->ParseFile(m_CourseFileIds[c] + int32_t(GetHoleFileNumber(c, h)));
    // An untouched preset means the file gave no value, and the slot keeps its 0 from Reset. Any
    // other word but 0 becomes 1.
    if (facingLeft != 0xFFFFFFFF) info.m_TeeOffFacingLeft[h] = facingLeft != 0 ? 1 : 0;
  }

  const uint32_t numHazards = CutCount(info.m_NumHazards[h], a.nh, c, h, "NumHazards");
  for (uint32_t k = 0; k < numHazards; ++k) {
    // Reports a counted hazard whose type was never given. It is still stored, with the unused
    // type, so the hazards after it keep their positions and readers have to expect such an entry.
    if (a.hazardType[k] == kHazardUnused)
      std::printf("Course %d Hole %d Hazard %d of %d not setup!\n", int(c + 1), int(h + 1), int(k + 1),
                  int(numHazards));
    HazardInfo& e = info.m_Hazards[h][k];
    e.m_HazardType = a.hazardType[k];
    e.m_HazardSubType = a.hazardSubType[k];
    e.m_HazardValue = a.hazardValue[k];
    // A file value of 300 is stored as 600. The ranges further down are not doubled, so they stay
    // in the units of the file.
    e.m_HazardX = a.hazardX[k] * 2;
    e.m_HazardY = a.hazardY[k] * 2;
    e.m_HazardAngle = a.hazardAngle[k];
    e.m_HazardTimer = a.hazardTimer[k];
    e.m_HazardTotalRange = a.hazardTotalRange[k];
    e.m_HazardScanRange = a.hazardScanRange[k];
    e.m_HazardStrength = a.hazardStrength[k];
    e.m_HazardSkillShotRound = a.hazardRound[k];
  }
  const uint32_t numWaypoints = CutCount(info.m_NumWaypoints[h], a.nw, c, h, "NumWaypoints");
  // Only the counted points are written; the rest of the table keeps the zeros of the reset
  // record.
  for (uint32_t k = 0; k < numWaypoints; ++k) info.m_Waypoints[h][k] = {a.waypointX[k] * 2, a.waypointY[k] * 2};
  const uint32_t numCheckpoints = CutCount(info.m_NumCheckpoints[h], a.nc, c, h, "NumCheckpoints");
  for (uint32_t k = 0; k < numCheckpoints; ++k) info.m_Checkpoints[h][k] = {a.checkpointX[k] * 2, a.checkpointY[k] * 2};

  // The file's areas take the last entries; a count beyond the table
  // stores none.
  const uint32_t numAreas = info.m_NumCollisionAreas[h];
  // Unlike the other lists, this one is not cut: 42 areas fill the table, while 43 set the count
  // to 0 and leave every entry free.
  if (numAreas > a.na) {
    std::printf("Course %d Hole %d: NumCollisionAreas %u above %u, no area stored\n", int(c + 1), int(h + 1), numAreas,
                a.na);
    info.m_NumCollisionAreas[h] = 0;
  } else {
    for (uint32_t k = 0; k < numAreas; ++k) {
      // Three areas go to entries 39, 40 and 41 in file order, and entries 0 to 38 stay free. The
      // count therefore does not give the position of the first stored area; readers starting at 0
      // must skip entries of type 0.
      CollisionArea& area = info.m_CollisionAreas[h][a.na - numAreas + k];
      // Shifted by one because 0 marks a free entry: surface type 0 of the file is stored as 1,
      // and a reader subtracts 1 to index the course's types.
      area.m_nType = a.areaType[k] + 1;
      area.m_fLevelX = float(a.areaX[k] * 2);
      area.m_fLevelY = float(a.areaY[k] * 2);
      area.m_nDiameter = a.areaDiameter[k];
      area.m_CollisionAreaValue = a.areaValue[k];
      area.m_bActive = 1;
    }
  }

  // The parser wrote these four straight into the record, so they are doubled in place. This must
  // happen after ParseFile and once for each load.
  info.m_GolferX[h] *= 2;
  info.m_GolferY[h] *= 2;
  info.m_TargetX[h] *= 2;
  info.m_TargetY[h] *= 2;

  const uint32_t numObjects = CutCount(info.m_NumObjects[h], a.no, c, h, "NumObjects");
  for (uint32_t k = 0; k < numObjects; ++k) {
    ObjectInfo& o = info.m_Objects[h][k];
    // Copied without a shift: object types count from 0 here, unlike the area types above.
    o.m_ObjectIndex = a.objectIndex[k];
    o.m_ObjectPosX = a.objectX[k] * 2;
    o.m_ObjectPosY = a.objectY[k] * 2;
    o.m_ObjectEndPosX = a.objectEndX[k] * 2;
    o.m_ObjectEndPosY = a.objectEndY[k] * 2;
    // Tested as a whole word before it becomes a byte; a plain cast would turn 256 into 0.
    o.m_ObjectFlipped = a.objectFlipped[k] != 0 ? 1 : 0;
    // Here -1 means that the file named no waypoint, so these three must be tested before they
    // index the hole's waypoints.
    o.m_ObjectStartWaypoint = a.startWaypoint[k];
    o.m_ObjectEndWaypoint = a.endWaypoint[k];
    o.m_ObjectInitialWaypoint = a.initialWaypoint[k];
    o.m_ObjectMoveSpeed = a.moveSpeed[k];
    o.m_ObjectMoveAmplitude = a.moveAmplitude[k];
    o.m_ObjectEnterRadius = a.enterRadius[k];
    o.m_ObjectEjectAngle = a.ejectAngle[k];
    o.m_ObjectEjectSpeed = a.ejectSpeed[k];
  }
  const uint32_t numIncidentals = CutCount(info.m_NumIncidentals[h], a.ni, c, h, "NumIncidentals");
  // The braces follow the order of the fields in IncidentalInfo, so moving a field there would mix
  // up type and position here. Only the position is doubled.
  for (uint32_t k = 0; k < numIncidentals; ++k)
    info.m_Incidentals[h][k] = {a.incidentalType[k], a.incidentalX[k] * 2, a.incidentalY[k] * 2};
  const uint32_t numMoles = CutCount(info.m_NumMolePoints[h], a.nm, c, h, "NumMolePoints");
  for (uint32_t k = 0; k < numMoles; ++k) info.m_MolePoints[h][k] = {a.moleX[k] * 2, a.moleY[k] * 2};
  const uint32_t numSwitches = CutCount(info.m_NumPowerSwitches[h], a.np, c, h, "NumPowerSwitches");
  for (uint32_t k = 0; k < numSwitches; ++k) info.m_PowerSwitches[h][k] = {a.switchX[k] * 2, a.switchY[k] * 2};
}

// Third pass: puts the course with index i + 1 at position i by swapping whole records. With
// indexes 3, 1, 2, 4 the first swap gives 1, 3, 2, 4 and the second 1, 2, 3, 4. The file ids are
// not moved with the records, so the hole files have to be read before this pass.
void RuvaCourseCatalogue::SetupCourseInfoP3() {
  for (uint32_t i = 0; i < kNumCourses; ++i) {
    // The course is already in place. A later course with the same index is reported and not moved
    // here.
    if (m_CourseInfo[i].m_CourseIndex == i + 1) {
      for (uint32_t j = i + 1; j < kNumCourses; ++j)
        if (m_CourseInfo[j].m_CourseIndex == i + 1)
          std::printf("Duplicate CourseIndex %d (%s and %s)\n", int(i + 1), m_CourseInfo[i].m_CourseFolder.c_str(),
                      m_CourseInfo[j].m_CourseFolder.c_str());
      continue;
    }
    for (uint32_t j = i + 1; j < kNumCourses; ++j) {
      // If no later course has the wanted index, the one at position i stays where it is, whatever
      // its own index.
      if (m_CourseInfo[j].m_CourseIndex != i + 1) continue;
      // The spare copy for the swap lies on the heap, since a course record is too large to put on
      // the stack lightly.
      auto pTemp = std::make_unique<CourseInfo>(m_CourseInfo[i]);
      m_CourseInfo[i] = m_CourseInfo[j];
      m_CourseInfo[j] = *pTemp;
    }
  }
  // Lists the order the game will see, after the swaps.
  for (uint32_t i = 0; i < kNumCourses; ++i)
    std::printf("Course %d %s\n", int(i + 1), m_CourseInfo[i].m_CourseFolder.c_str());
}
