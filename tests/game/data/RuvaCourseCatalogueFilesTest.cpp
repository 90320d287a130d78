/*
 * Runs course and hole texts through the parser and the catalogue's three set-up passes, then
 * checks the records and the warnings printed on the way. Most tests pack small texts under the
 * file ids of the courses, one data file followed by its hole files, and leave the other files
 * empty. They cover list limits, defaults, the doubling of positions, the choice of hole file and
 * the sorting of courses. The last test applies the same passes to the project's files and checks
 * courses and shop items against each other.
 */
#include <memory>
#include <string>

#include "RuvaCatalogueTestSupport.h"
#include "data/RuvaScores.h"

namespace {

using Catalogue = RuvaCourseCatalogue;
using ruvatest::Str;

// File id of the first course's data file. Its holes follow at 121 to 143 and the next course
// starts 24 further on, at 144.
constexpr uint32_t kCourse1 = 120;

class RuvaCourseCatalogueFilesTest : public ruvatest::RuvaTest {
 protected:
  // Runs the three passes over the texts; returns what they printed.
  std::string LoadCourses(const std::map<uint32_t, std::string>& texts) {
    // The parser must hold the texts before the first pass, and the passes run in the order P1,
    // P2, P3. Their output is captured because several tests check the warnings, or that there are
    // none.
    Load(texts);
    testing::internal::CaptureStdout();
    m_pCatalogue->SetupCourseInfoP1();
    m_pCatalogue->SetupCourseInfoP2();
    m_pCatalogue->SetupCourseInfoP3();
    return testing::internal::GetCapturedStdout();
  }
  // Counts from zero and refers to the place after sorting, which need not be the file the course
  // was read from.
  const Catalogue::CourseInfo& Course(uint32_t c) const { return *m_pCatalogue->GetCourseInfo(c); }

  std::unique_ptr<Catalogue> m_pCatalogue = std::make_unique<Catalogue>();
};

TEST_F(RuvaCourseCatalogueFilesTest, FileIdsNameTheCourseFiles) {
  for (uint32_t c = 0; c < 4; ++c) {
    // Hole n of a course is n ids after its data file, so adding 23 reaches the last hole file.
    const uint32_t id = Catalogue::kFirstCourseFileId + Catalogue::kCourseFileStride * c;
    EXPECT_EQ(std::string(kTxtFilenames[id]), "Course_" + std::to_string(c + 1) + "_Data.txt");
    EXPECT_EQ(std::string(kTxtFilenames[id + 23]), "Course_" + std::to_string(c + 1) + "_Hole_23.txt");
  }
}

TEST_F(RuvaCourseCatalogueFilesTest, CollisionTypesAndTheirSounds) {
  // Repeated lines fill the types in turn: the first CollisionName belongs to type 0, the second
  // to type 1. The sound names form one long list that the types share out by their
  // CollisionNumSounds.
  const std::string course =
      "CourseIndex = 1\r\nCourseFolder = England\r\nCourseName = N\r\nNumCollisionTypes = 3\r\n"
      "CollisionName = A\r\nCollisionName = B\r\nCollisionName = C\r\nCollisionName = D\r\nCollisionName = E\r\n"
      "CollisionParticle = NONE\r\nCollisionParticle = Dust\r\n"
      "CollisionFriction = 0.5\r\nCollisionRestitution = 0.25\r\nCollisionMinVel = 7\r\n"
      "CollisionDefaultClub = 3\r\nShotPowerAdjustment = 0.75\r\nLandscapeType = 1\r\nCollisionTypeValue = 2\r\n"
      "CollisionNumSounds = 2\r\nCollisionNumSounds = 3\r\nCollisionNumSounds = 0\r\nCollisionNumSounds = 9\r\n"
      "CollisionSound = Fairway2\r\nCollisionSound = TrTop1\r\nCollisionSound = Cup3\r\nCollisionSound = fairway1\r\n"
      "CollisionSound = Icing3\r\nCollisionSound = Rock1\r\n";
  const std::string out = LoadCourses({{kCourse1, course}});
  // The one name the table does not hold is said; the sounds beyond the
  // file's lines are no names at all.
  const std::string missed = "Course 1 (England): the collision sound could not be found : ";
  EXPECT_NE(out.find(missed + "fairway1\n"), std::string::npos) << out;
  // Searches again from just after the first hit, so the warning must appear exactly once.
  EXPECT_EQ(out.find(missed, out.find(missed) + 1), std::string::npos) << out;
  const Catalogue::CourseInfo& c = Course(0);
  // The text declares 3 and the record holds 4, types 0 to 3. The fifth name, E, therefore has no
  // place.
  EXPECT_EQ(c.m_NumCollisionTypes, 4u);
  EXPECT_EQ(Str(c.m_CollisionTypes[3].m_CollisionName), "D");
  // Type 4 is beyond the count: the record defaults.
  EXPECT_TRUE(c.m_CollisionTypes[4].m_CollisionName.IsEmpty());
  EXPECT_EQ(c.m_CollisionTypes[4].m_CollisionDefaultClub, 1u);
  // The word NONE in a text stands for an empty string and is not kept as a name.
  EXPECT_TRUE(c.m_CollisionTypes[0].m_Particle.IsEmpty());
  EXPECT_EQ(Str(c.m_CollisionTypes[1].m_Particle), "Dust");
  EXPECT_FLOAT_EQ(c.m_CollisionTypes[0].m_CollisionFriction, 0.5f);
  // Only one friction line was given and it went to type 0, so type 1 shows the default.
  EXPECT_FLOAT_EQ(c.m_CollisionTypes[1].m_CollisionFriction, 1.0f);
  EXPECT_FLOAT_EQ(c.m_CollisionTypes[0].m_CollisionRestitution, 0.25f);
  EXPECT_FLOAT_EQ(c.m_CollisionTypes[0].m_CollisionMinVel, 7.0f);
  EXPECT_FLOAT_EQ(c.m_CollisionTypes[0].m_ShotPowerAdjustment, 0.75f);
  EXPECT_EQ(c.m_CollisionTypes[0].m_CollisionDefaultClub, 3u);
  // A filled type without a club line takes the token's default 0.
  EXPECT_EQ(c.m_CollisionTypes[1].m_CollisionDefaultClub, 0u);
  EXPECT_EQ(c.m_CollisionTypes[0].m_LandscapeType, 1u);
  EXPECT_EQ(c.m_CollisionTypes[1].m_LandscapeType, 5u);
  EXPECT_EQ(c.m_CollisionTypes[0].m_CollisionTypeValue, 2u);
  EXPECT_EQ(c.m_CollisionTypes[2].m_nIndex, 2u);

  // Type 0 takes the first two sounds, type 1 the next three, type 3 (nine
  // declared) at most five from the rest.
  const Catalogue::CollisionTypes& t0 = c.m_CollisionTypes[0];
  ASSERT_EQ(t0.m_CollisionNumSounds, 2u);
  EXPECT_EQ(Str(t0.m_CollisionSound[0]), "Fairway2");
  // The first index of m_SoundIds picks the row and the second the sound. Fairway2 puts 12 in row
  // 0 and 11 in row 1, while rows 2 and 3 stay 0.
  EXPECT_EQ(t0.m_SoundIds[0][0], 12u);
  EXPECT_EQ(t0.m_SoundIds[1][0], 11u);
  EXPECT_EQ(t0.m_SoundIds[2][0], 0u);
  EXPECT_EQ(t0.m_SoundIds[3][0], 0u);
  EXPECT_EQ(t0.m_SoundIds[0][1], 38u);  // TrTop1 reuses Tree1's id
  const Catalogue::CollisionTypes& t1 = c.m_CollisionTypes[1];
  ASSERT_EQ(t1.m_CollisionNumSounds, 3u);
  EXPECT_EQ(Str(t1.m_CollisionSound[0]), "Cup3");
  EXPECT_EQ(t1.m_SoundIds[0][0], 123u);
  // The table is matched exactly, letter case included.
  EXPECT_EQ(Str(t1.m_CollisionSound[1]), "fairway1");
  // The unmatched name is kept as text, but its ids are 0. It also keeps its place in the list, so
  // Icing3 after it is still the third sound.
  EXPECT_EQ(t1.m_SoundIds[0][1], 0u);
  EXPECT_EQ(t1.m_SoundIds[1][1], 0u);
  EXPECT_EQ(t1.m_SoundIds[1][2], 135u);
  EXPECT_EQ(c.m_CollisionTypes[2].m_CollisionNumSounds, 0u);
  const Catalogue::CollisionTypes& t3 = c.m_CollisionTypes[3];
  // Nine declared sounds are cut to five. Types 0 and 1 have used the first five names, so only
  // Rock1 is left and the other four entries are empty with id 0.
  ASSERT_EQ(t3.m_CollisionNumSounds, 5u);
  EXPECT_EQ(Str(t3.m_CollisionSound[0]), "Rock1");
  EXPECT_EQ(t3.m_SoundIds[0][0], 48u);
  EXPECT_TRUE(t3.m_CollisionSound[1].IsEmpty());
  EXPECT_EQ(t3.m_SoundIds[0][1], 0u);
}

TEST_F(RuvaCourseCatalogueFilesTest, SoundTableLookUps) {
  struct {
    const char* name;
    uint32_t ball0, ball1;
  } cases[] = {{"Fairway1", 11, 12}, {"Fairway2", 12, 11}, {"Rough3", 15, 15}, {"Stone4", 22, 22},
               {"TrTop3", 40, 40},   {"Bones2", 57, 57},   {"Bone2", 42, 42},  {"Mug1", 124, 124},
               {"Icing3", 135, 135}, {"Icing4", 0, 0},     {"", 0, 0}};
  for (const auto& c : cases) {
    // Both start at 9, so the zeros expected for unknown and empty names prove that the function
    // writes its results even when it finds nothing.
    uint32_t b0 = 9, b1 = 9;
    Catalogue::GetCollisionSoundIds(c.name, b0, b1);
    EXPECT_EQ(b0, c.ball0) << c.name;
    EXPECT_EQ(b1, c.ball1) << c.name;
  }
}

TEST_F(RuvaCourseCatalogueFilesTest, CountsBeyondTheTablesAreCut) {
  std::string course = "NumCollisionTypes = 40\r\nNumObjectTypes = 17\r\n";
  // Ninety lines against sixteen types: 16 times 5 uses 80 sound names, and the remaining ten must
  // not be written past the table.
  for (int i = 0; i < 90; ++i) course += "CollisionNumSounds = 5\r\nCollisionSound = Rock2\r\n";
  // Each count is above its table's limit. 4000000000 would be negative as a signed 32-bit number,
  // so it also shows that the limit is applied to the unsigned value.
  std::string hole =
      "NumHazards = 50\r\nNumWaypoints = 17\r\nNumObjects = 11\r\nNumIncidentals = 4000000000\r\n"
      "NumMolePoints = 11\r\nNumPowerSwitches = 99\r\nNumCheckpoints = 20\r\nNumCollisionAreas = 43\r\n";
  for (int i = 0; i < 60; ++i) hole += "HazardType = 4\r\nCollisionType = 2\r\n";
  LoadCourses({{kCourse1, course}, {kCourse1 + 1, hole}});
  const Catalogue::CourseInfo& c = Course(0);
  EXPECT_EQ(c.m_NumCollisionTypes, 16u);
  EXPECT_EQ(c.m_NumObjectTypes, 16u);
  // 80 sound names in all: type 15 takes the last five.
  EXPECT_EQ(c.m_CollisionTypes[15].m_CollisionNumSounds, 5u);
  EXPECT_EQ(Str(c.m_CollisionTypes[15].m_CollisionSound[4]), "Rock2");
  EXPECT_EQ(c.m_NumHazards[0], 43u);
  // Entry 42 is the last one allowed by the limit of 43, and it must have been filled.
  EXPECT_EQ(c.m_Hazards[0][42].m_HazardType, 4u);
  EXPECT_EQ(c.m_NumWaypoints[0], 16u);
  EXPECT_EQ(c.m_NumCheckpoints[0], 16u);
  EXPECT_EQ(c.m_NumObjects[0], 10u);
  EXPECT_EQ(c.m_NumIncidentals[0], 21u);
  EXPECT_EQ(c.m_NumMolePoints[0], 10u);
  EXPECT_EQ(c.m_NumPowerSwitches[0], 10u);
  // Above 42 areas no area is stored.
  EXPECT_EQ(c.m_NumCollisionAreas[0], 0u);
  for (uint32_t k = 0; k < Catalogue::kMaxCollisionAreas; ++k) EXPECT_EQ(c.m_CollisionAreas[0][k].m_bActive, 0);
}

TEST_F(RuvaCourseCatalogueFilesTest, ObjectTypesWithNoneStrings) {
  // Single lines go to object type 0, and type 1 gets a value only where a line is repeated. What
  // type 1 lacks shows the defaults, such as eject type 1.
  LoadCourses({{kCourse1,
                "NumObjectTypes = 2\r\nObjType = 2\r\nObjType = 4\r\nObjResource = Tele\r\nObjResource = NONE\r\n"
                "ObjParticle = NONE\r\nObjGameEventZym = Ev\r\nObjActivateSound = On\r\nObjActionSound = NONE\r\n"
                "ObjInputSound = In\r\nObjDeactivateSound = Off\r\nObjEjectDelay = 250\r\nObjEjectType = 3\r\n"
                "ObjOnGround = 0\r\nObjCollisionSound = Clang\r\nObjCollisionSound = NONE\r\n"}});
  const Catalogue::InteractiveObjType& o0 = Course(0).m_ObjectTypes[0];
  const Catalogue::InteractiveObjType& o1 = Course(0).m_ObjectTypes[1];
  EXPECT_EQ(o0.m_ObjType, 2u);
  EXPECT_EQ(o1.m_ObjType, 4u);
  EXPECT_EQ(Str(o0.m_Resource), "Tele");
  EXPECT_TRUE(o1.m_Resource.IsEmpty());
  EXPECT_TRUE(o0.m_Particle.IsEmpty());
  EXPECT_EQ(Str(o0.m_GameEventArchive), "Ev");
  EXPECT_EQ(Str(o0.m_ActivateSound), "On");
  EXPECT_TRUE(o0.m_ActionSound.IsEmpty());
  EXPECT_EQ(Str(o0.m_InputSound), "In");
  EXPECT_EQ(Str(o0.m_DeactivateSound), "Off");
  EXPECT_EQ(o0.m_ObjEjectDelay, 250u);
  EXPECT_EQ(o0.m_ObjEjectType, 3u);
  EXPECT_EQ(o1.m_ObjEjectType, 1u);
  // A 0 leaves the reset flag set.
  EXPECT_EQ(o0.m_bOnGround, 1);
  EXPECT_EQ(Str(o0.m_CollisionSound), "Clang");
  EXPECT_TRUE(o1.m_CollisionSound.IsEmpty());
}

TEST_F(RuvaCourseCatalogueFilesTest, HoleOrderChoosesTheHoleFile) {
  // The n-th HoleOrder line names the file used by hole slot n, and 0 means the slot's own file.
  // Slots 0 and 4 both ask for file 5, while slot 5 asks for file 30, beyond the 23 hole files.
  const std::string order =
      "CourseFolder = England\r\nHoleOrder = 5\r\nHoleOrder = 0\r\nHoleOrder = 0\r\n"
      "HoleOrder = 0\r\nHoleOrder = 5\r\nHoleOrder = 30\r\n";
  const std::string out = LoadCourses({{kCourse1, order},
                                       {kCourse1 + 5, "Par = 5\r\n"},
                                       {kCourse1 + 2, "Par = 2\r\n"},
                                       {kCourse1 + 6, "Par = 6\r\n"},
                                       {kCourse1 + 1, "Par = 1\r\n"}});
  EXPECT_EQ(m_pCatalogue->GetHolePar(0, 0), 5u);
  // Slot 1 has order 0 and reads file 2: slots count from zero, hole files from one.
  EXPECT_EQ(m_pCatalogue->GetHolePar(0, 1), 2u);
  EXPECT_EQ(m_pCatalogue->GetHolePar(0, 4), 5u);
  // An order naming no hole file falls back to the slot's own file.
  EXPECT_EQ(m_pCatalogue->GetHoleFileNumber(0, 5), 6u);
  EXPECT_EQ(m_pCatalogue->GetHolePar(0, 5), 6u);
  // The message counts holes from one, so slots 0 and 4 appear as 1 and 5. Slot 5 falling back to
  // file 6 shares it with no other slot and must cause no warning.
  EXPECT_NE(out.find("Course 1 (England) hole 1 and 5 both use file 5\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("both use file 6"), std::string::npos) << out;
}

TEST_F(RuvaCourseCatalogueFilesTest, HoleFieldsArePlacedAndDoubled) {
  // As in the course file, a repeated line belongs to the next entry of its list, so the second
  // HazardX goes to hazard 1 although hazard 0 has more lines after it.
  const std::string hole =
      "Level = hole02.lev\r\nInfoImage = info.tga\r\nPar = 4\r\nWindStrength = 7\r\nWindDirection = 180\r\n"
      "TeeOffClub = 2\r\nTeeOffFacingLeft = 5\r\nGolferX = 100\r\nGolferY = 50\r\nTargetX = 900\r\nTargetY = 60\r\n"
      "ScoreThreshold = 3000\r\nInitialPower = 1\r\n"
      "NumHazards = 3\r\nHazardType = 4\r\nHazardType = 2\r\nHazardSubType = 3\r\nHazardX = 11\r\nHazardY = 12\r\n"
      "HazardX = 21\r\nHazardTotalRange = 300\r\nHazardScanRange = 40\r\nHazardStrength = -2.5\r\n"
      "HazardSkillShotRound = 2\r\nHazardValue = 8\r\nHazardAngle = 90\r\nHazardTimer = 1000\r\n"
      "NumCollisionAreas = 3\r\nCollisionCenterX = 10\r\nCollisionCenterY = 15\r\nCollisionType = 0\r\n"
      "CollisionDiameter = 40\r\nCollisionAreaValue = 6\r\nCollisionCenterX = 30\r\nCollisionType = 3\r\n"
      "CollisionCenterX = 50\r\nCollisionType = 1\r\n"
      "NumWaypoints = 2\r\nWaypointX = 5\r\nWaypointY = 6\r\nWaypointX = 7\r\nWaypointY = 8\r\n"
      "NumCheckpoints = 1\r\nCheckpointX = 3\r\nCheckpointY = 4\r\n"
      "NumObjects = 2\r\nObjectIndex = 1\r\nObjectIndex = 1\r\nObjectPosX = 10\r\nObjectPosY = 20\r\n"
      "ObjectEndPosX = 30\r\nObjectEndPosY = 40\r\nObjectFlipped = 7\r\nObjectStartWaypoint = 0\r\n"
      "ObjectEndWaypoint = 1\r\nObjectMoveSpeed = 1.5\r\nObjectEjectSpeed = 600\r\nObjectEnterRadius = 24\r\n"
      "NumIncidentals = 1\r\nIncidentalType = 2\r\nIncidentalX = 9\r\nIncidentalY = 10\r\n"
      "NumMolePoints = 1\r\nMoleX = 1\r\nMoleY = 2\r\nNumPowerSwitches = 1\r\nPowerSwitchX = 3\r\nPowerSwitchY = 4\r\n"
      "IntroCam 1\r\n{\r\n\tNumInfoText = 1\r\n\tInfoText = Intro.One\r\n\tTGA = one.tga\r\n}\r\n";
  // Id 122 is hole slot 1 and id 123 slot 2. Slot 0 gets no file, so an off-by-one in placing the
  // holes would show in the checks below.
  const std::string out = LoadCourses({{kCourse1 + 2, hole}, {kCourse1 + 3, "TeeOffFacingLeft = 0\r\n"}});
  const Catalogue::CourseInfo& c = Course(0);
  const uint32_t h = 1;
  EXPECT_EQ(Str(c.m_Level[h]), "hole02.lev");
  EXPECT_EQ(Str(c.m_InfoImage[h]), "info.tga");
  EXPECT_EQ(c.m_Par[h], 4u);
  uint32_t strength = 0, direction = 0;
  m_pCatalogue->GetHoleWind(0, h, strength, direction);
  EXPECT_EQ(strength, 7u);
  EXPECT_EQ(direction, 180u);
  EXPECT_EQ(c.m_TeeOffClub[h], 2u);
  // The flag is brought to 0 or 1: the text's 5 becomes 1. Slot 2 shows a written 0, slot 0 the
  // default.
  EXPECT_EQ(c.m_TeeOffFacingLeft[h], 1);
  EXPECT_EQ(c.m_TeeOffFacingLeft[h + 1], 0);
  EXPECT_EQ(c.m_TeeOffFacingLeft[0], 0);
  // Positions are stored at twice the text's value, 100 becoming 200; the same holds for the
  // target and the list entries below.
  EXPECT_EQ(c.m_GolferX[h], 200u);
  EXPECT_EQ(c.m_GolferY[h], 100u);
  EXPECT_EQ(c.m_TargetX[h], 1800u);
  EXPECT_EQ(c.m_TargetY[h], 120u);
  EXPECT_EQ(c.m_ScoreThreshold[h], 3000u);
  EXPECT_EQ(c.m_InitialPower[h], 1u);

  const Catalogue::HazardInfo& z0 = c.m_Hazards[h][0];
  EXPECT_EQ(z0.m_HazardType, 4u);
  EXPECT_EQ(z0.m_HazardSubType, 3u);
  EXPECT_EQ(z0.m_HazardX, 22u);
  EXPECT_EQ(z0.m_HazardY, 24u);
  EXPECT_EQ(z0.m_HazardTotalRange, 300u);  // ranges are not doubled
  EXPECT_EQ(z0.m_HazardScanRange, 40u);
  EXPECT_FLOAT_EQ(z0.m_HazardStrength, -2.5f);
  EXPECT_EQ(z0.m_HazardSkillShotRound, 2u);
  EXPECT_EQ(z0.m_HazardValue, 8u);
  EXPECT_EQ(z0.m_HazardAngle, 90u);
  EXPECT_EQ(z0.m_HazardTimer, 1000u);
  EXPECT_EQ(c.m_Hazards[h][1].m_HazardX, 42u);
  // The third hazard has no type line.
  EXPECT_EQ(c.m_Hazards[h][2].m_HazardType, Catalogue::kHazardUnused);
  EXPECT_NE(out.find("Course 1 Hole 2 Hazard 3 of 3 not setup!\n"), std::string::npos) << out;

  // Three areas go to the last three entries.
  for (uint32_t k = 0; k < 39; ++k) EXPECT_EQ(c.m_CollisionAreas[h][k].m_bActive, 0) << k;
  // With 42 entries and three areas, the first lands at 42 - 3 = 39 and the others follow in file
  // order. Code that goes through the areas has to start there, or test m_bActive.
  const Catalogue::CollisionArea& a = c.m_CollisionAreas[h][39];
  EXPECT_EQ(a.m_bActive, 1);
  // The type is stored one higher than written: 0, 3 and 1 become 1, 4 and 2.
  EXPECT_EQ(a.m_nType, 1u);
  EXPECT_FLOAT_EQ(a.m_fLevelX, 20.0f);
  EXPECT_FLOAT_EQ(a.m_fLevelY, 30.0f);
  // Only the centre is doubled; the diameter keeps the text's value.
  EXPECT_EQ(a.m_nDiameter, 40u);
  EXPECT_EQ(a.m_CollisionAreaValue, 6u);
  // The world position is not taken from the text and is still 0 after the three passes.
  EXPECT_FLOAT_EQ(a.m_fWorldX, 0.0f);
  EXPECT_EQ(c.m_CollisionAreas[h][40].m_nType, 4u);
  EXPECT_FLOAT_EQ(c.m_CollisionAreas[h][40].m_fLevelX, 60.0f);
  EXPECT_EQ(c.m_CollisionAreas[h][41].m_nType, 2u);
  EXPECT_EQ(c.m_CollisionAreas[h][41].m_bActive, 1);

  EXPECT_EQ(c.m_Waypoints[h][1].m_nX, 14u);
  EXPECT_EQ(c.m_Waypoints[h][1].m_nY, 16u);
  EXPECT_EQ(c.m_Checkpoints[h][0].m_nX, 6u);
  const Catalogue::ObjectInfo& o = c.m_Objects[h][0];
  EXPECT_EQ(o.m_ObjectIndex, 1u);
  EXPECT_EQ(o.m_ObjectPosX, 20u);
  EXPECT_EQ(o.m_ObjectPosY, 40u);
  EXPECT_EQ(o.m_ObjectEndPosX, 60u);
  EXPECT_EQ(o.m_ObjectEndPosY, 80u);
  EXPECT_EQ(o.m_ObjectFlipped, 1);
  // Waypoint 0 is a real one, so a waypoint that is not given is -1, as the initial waypoint below
  // shows.
  EXPECT_EQ(o.m_ObjectStartWaypoint, 0);
  EXPECT_EQ(o.m_ObjectEndWaypoint, 1);
  EXPECT_EQ(o.m_ObjectInitialWaypoint, -1);
  EXPECT_FLOAT_EQ(o.m_ObjectMoveSpeed, 1.5f);
  EXPECT_FLOAT_EQ(o.m_ObjectEjectSpeed, 600.0f);
  EXPECT_FLOAT_EQ(o.m_ObjectEnterRadius, 24.0f);
  EXPECT_EQ(c.m_Objects[h][1].m_ObjectIndex, 1u);
  // The second object has only its index line, so its waypoint must be the default and not a copy
  // of the first object's.
  EXPECT_EQ(c.m_Objects[h][1].m_ObjectStartWaypoint, -1);
  EXPECT_EQ(c.m_Incidentals[h][0].m_nType, 2u);
  EXPECT_EQ(c.m_Incidentals[h][0].m_nX, 18u);
  EXPECT_EQ(c.m_MolePoints[h][0].m_nY, 4u);
  EXPECT_EQ(c.m_PowerSwitches[h][0].m_nX, 6u);
  EXPECT_EQ(c.m_IntroCam[h].m_nNumInfoText, 1u);
  EXPECT_EQ(Str(c.m_IntroCam[h].m_InfoText[0]), "Intro.One");
  EXPECT_EQ(Str(c.m_IntroCam[h].m_TGA[0]), "one.tga");

  // A hole without a file keeps every default.
  EXPECT_EQ(c.m_Par[5], 0u);
  // An absent threshold is the largest 32-bit number and not 0; the project test looks for this
  // value to find holes without an objective.
  EXPECT_EQ(c.m_ScoreThreshold[5], 0xFFFFFFFFu);
  EXPECT_TRUE(c.m_Level[5].IsEmpty());
  EXPECT_EQ(c.m_Hazards[5][0].m_HazardType, Catalogue::kHazardUnused);
}

TEST_F(RuvaCourseCatalogueFilesTest, CoursesAreOrderedByTheirIndex) {
  auto file = [](uint32_t index, const char* folder) {
    return "CourseIndex = " + std::to_string(index) + "\r\nCourseFolder = " + folder + "\r\n";
  };
  // The first file declares index 2 and the second index 1, so the two courses must change places.
  std::string out = LoadCourses({{kCourse1, file(2, "B")},
                                 {kCourse1 + 24, file(1, "A") + "HoleOrder = 0\r\n"},
                                 {kCourse1 + 24 + 1, "Par = 3\r\n"},
                                 {kCourse1 + 48, file(3, "C")},
                                 {kCourse1 + 72, file(4, "D")}});
  EXPECT_EQ(Str(Course(0).m_CourseFolder), "A");
  EXPECT_EQ(Course(0).m_CourseIndex, 1u);
  // The hole records travel with their course.
  EXPECT_EQ(m_pCatalogue->GetHolePar(0, 0), 3u);
  EXPECT_EQ(Str(Course(1).m_CourseFolder), "B");
  EXPECT_EQ(m_pCatalogue->GetHolePar(1, 0), 0u);
  EXPECT_NE(out.find("Course 1 A\nCourse 2 B\nCourse 3 C\nCourse 4 D\n"), std::string::npos) << out;

  // Two files claim index 1. The clash is reported with both folders, and the two courses keep the
  // order of their files. The load goes into the same catalogue, so it also has to replace the
  // earlier courses.
  out = LoadCourses({{kCourse1, file(1, "A")},
                     {kCourse1 + 24, file(1, "B")},
                     {kCourse1 + 48, file(3, "C")},
                     {kCourse1 + 72, file(4, "D")}});
  EXPECT_NE(out.find("Duplicate CourseIndex 1 (A and B)\n"), std::string::npos) << out;
  EXPECT_EQ(Str(Course(0).m_CourseFolder), "A");
  EXPECT_EQ(Str(Course(1).m_CourseFolder), "B");

  // Without files every course keeps its own number.
  LoadCourses({});
  for (uint32_t c = 0; c < 4; ++c) EXPECT_EQ(Course(c).m_CourseIndex, c + 1);
}

// The project's course files: CR LF lines, every course and hole filled and
// consistent with itself (a skill-score threshold on every hole), and every
// shop gift on its hole.
TEST_F(RuvaCourseCatalogueFilesTest, ProjectCourseFilesAreConsistent) {
  std::map<uint32_t, std::string> texts;
  // Four courses of 24 files each, one for the course and 23 for its holes. Checking the line ends
  // also catches a file that could not be read, since an empty text fails it.
  for (uint32_t id = kCourse1; id < kCourse1 + 4 * 24; ++id) {
    texts[id] = ruvatest::ReadText(kTxtFilenames[id]);
    ASSERT_TRUE(ruvatest::AllLinesCrLf(texts[id])) << kTxtFilenames[id];
  }
  // The shop items go into the same set of texts because courses and shop are set up from a single
  // load.
  texts[RuvaShopCatalogue::kShopItemsFileId] = ruvatest::ReadText("ShopItems.txt");
  // RuvaScores is used in place of the fixture's catalogue because it offers both the course and
  // the shop set-up, which the gift check at the end needs together.
  auto pRules = std::make_unique<RuvaScores>();
  Load(texts);
  testing::internal::CaptureStdout();
  pRules->SetupCourseInfoP1();
  pRules->SetupCourseInfoP2();
  pRules->SetupCourseInfoP3();
  pRules->SetupShopInfo();
  const std::string out = testing::internal::GetCapturedStdout();
  // Searches for pieces of the warnings, so one hit for any course or hole is enough to fail.
  EXPECT_EQ(out.find("not setup"), std::string::npos);
  EXPECT_EQ(out.find("both use"), std::string::npos);
  EXPECT_EQ(out.find("Duplicate"), std::string::npos);
  EXPECT_EQ(out.find("cut to"), std::string::npos);
  // Every bounce sound the courses' surfaces name is in the table.
  EXPECT_EQ(out.find("could not be found"), std::string::npos) << out;

  for (uint32_t c = 0; c < 4; ++c) {
    SCOPED_TRACE(c);
    const Catalogue::CourseInfo& info = *pRules->GetCourseInfo(c);
    EXPECT_EQ(info.m_CourseIndex, c + 1);
    EXPECT_FALSE(info.m_CourseFolder.IsEmpty() || info.m_CourseName.IsEmpty());
    EXPECT_GE(info.m_NumCollisionTypes, 5u);
    for (uint32_t t = 0; t < info.m_NumCollisionTypes; ++t) {
      const Catalogue::CollisionTypes& type = info.m_CollisionTypes[t];
      EXPECT_FALSE(type.m_CollisionName.IsEmpty()) << t;
      EXPECT_GT(type.m_CollisionNumSounds, 0u) << t;
      // An id of 0 is what an unknown sound name gets, so each named sound must have a real one in
      // the first row.
      for (uint32_t s = 0; s < type.m_CollisionNumSounds; ++s) EXPECT_NE(type.m_SoundIds[0][s], 0u) << t;
    }
    for (uint32_t h = 0; h < Catalogue::kNumHoleSlots; ++h) {
      SCOPED_TRACE(h);
      EXPECT_FALSE(info.m_Level[h].IsEmpty());
      EXPECT_GE(info.m_Par[h], 3u);
      EXPECT_LE(info.m_Par[h], 5u);
      EXPECT_GT(info.m_TargetX[h], info.m_GolferX[h]);
      EXPECT_GT(info.m_IntroCam[h].m_nNumInfoText, 0u);
      // Every hole's skill-score objective can be met: the hole choice
      // shows the score against it.
      EXPECT_NE(info.m_ScoreThreshold[h], 0xFFFFFFFFu);
      EXPECT_GT(info.m_ScoreThreshold[h], 0u);
      for (uint32_t k = 0; k < info.m_NumHazards[h]; ++k) EXPECT_NE(info.m_Hazards[h][k].m_HazardType, 0xFFFFFFFFu);
      for (uint32_t k = 0; k < info.m_NumObjects[h]; ++k) {
        const Catalogue::ObjectInfo& o = info.m_Objects[h][k];
        EXPECT_LT(o.m_ObjectIndex, info.m_NumObjectTypes);
        // The cast keeps the comparison signed. Without it, the -1 of an object with no waypoint
        // would turn into 4294967295 and fail.
        EXPECT_LT(o.m_ObjectStartWaypoint, int32_t(info.m_NumWaypoints[h]));
        EXPECT_LT(o.m_ObjectEndWaypoint, int32_t(info.m_NumWaypoints[h]));
      }
      const uint32_t n = info.m_NumCollisionAreas[h];
      // The areas sit at the end of the table, so the loop covers its last n entries. With n = 0
      // it starts at the limit and checks nothing.
      for (uint32_t k = Catalogue::kMaxCollisionAreas - n; k < Catalogue::kMaxCollisionAreas; ++k) {
        EXPECT_EQ(info.m_CollisionAreas[h][k].m_bActive, 1);
        // Stored types are one higher than in the text, so a type equal to the count is still the
        // last valid one.
        EXPECT_LE(info.m_CollisionAreas[h][k].m_nType, info.m_NumCollisionTypes);
      }
    }
  }
  // Every item opened by a gift finds its gift: the K-th gift of the hole.
  for (uint32_t k = 0; k < RuvaShopCatalogue::kNumShopItems; ++k) {
    // The number packs course, hole and gift as decimal digits. For example, 20503 gives course
    // 20503 / 10000 - 1 = 1, hole 503 / 100 - 1 = 4 and gift 3.
    const uint32_t p = pRules->GetShopItemInfo(k)->m_UnlockPrerequisite;
    // Numbers up to 10000 and those ending in 00 name no gift on a hole. Skipping the small ones
    // also keeps the course index below from wrapping under zero.
    if (p <= 10000 || p % 100 == 0) continue;
    const Catalogue::CourseInfo& info = *pRules->GetCourseInfo(p / 10000 - 1);
    const uint32_t h = (p % 10000) / 100 - 1;
    uint32_t gifts = 0;
    // Gifts are the hazards of type 4 with sub-type 3. The K-th one exists exactly when the hole
    // has at least K of them, so counting is enough.
    for (uint32_t e = 0; e < info.m_NumHazards[h]; ++e)
      if (info.m_Hazards[h][e].m_HazardType == 4 && info.m_Hazards[h][e].m_HazardSubType == 3) ++gifts;
    EXPECT_GE(gifts, p % 100) << p;
  }
}

}  // namespace
