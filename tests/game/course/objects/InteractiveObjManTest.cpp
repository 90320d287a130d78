// The interactive object manager: the objects of the hole built from the
// course's definitions and placements (at most 10; placements naming no
// definition or an unknown type skipped), their names, sounds, collision
// boxes, ground-snapped positions and waypoints, the questions golf play
// asks, a simulated step, the power-up club and the 5-byte record.
#include <string>

#include "ObjectsTestSupport.h"
#include "course/CourseObjectsService.h"
#include "course/HazardsService.h"
#include "course/InteractiveObjCannon.h"
#include "course/InteractiveObjMan.h"
#include "course/InteractiveObjTeleport.h"
#include "course/InteractiveObjTransport.h"
#include "course/api/CourseObjectsFallback.h"
#include "scoring/StatsMan.h"

namespace interactiveobjmantest {

using objtest::ObjectsFixture;
using Catalogue = RuvaCourseCatalogue;

// SetUp makes this course and hole the current ones, and Course, Define and Place write to the
// same pair. If the two sides differed, the manager would build from records no test has filled.
constexpr uint32_t kCourse = 1;
constexpr uint32_t kHole = 6;
constexpr uint32_t kNone = InteractiveObj::kNone;

// The fixture edits the course catalogue in memory and then lets a manager read it. The order
// matters: Define gives a definition index, Place uses that index and returns the record for
// further changes, and Build comes last, because what a test writes after Build is not in the
// objects already made.
class InteractiveObjManTest : public ObjectsFixture {
 protected:
  void SetUp() override {
    ObjectsFixture::SetUp();
    if (HasFatalFailure()) return;
    m_pData->GetGameData().m_nCurrentCourse = kCourse;
    m_pData->GetGameData().m_nCurrentHole = kHole;
    // The flipped names are listed as meshes of their own because a flipped placement looks up its
    // mesh under the definition's name with "Flipped" appended. A test that checks the mesh of a
    // new flipped object needs that name loaded here too.
    for (const char* pName : {"Rock", "Cannon", "Castle", "Coffin", "CannonFlipped", "CastleFlipped", "RockFlipped"})
      LoadObjectMesh(pName, {{"Activate", 0.5f}, {"Idle", 1.0f}});
    // Only the counts are cleared. The arrays behind them keep their old entries, which does no
    // harm because Define and Place reset a whole entry before filling it. With the counts at
    // zero, the first definition and the first placement of each test have index 0.
    Course().m_NumObjectTypes = 0;
    Course().m_NumObjects[kHole] = 0;
    Course().m_NumWaypoints[kHole] = 0;
  }
  void TearDown() override {
    // The pointer is null when a test never built a manager or has already dropped it. Otherwise
    // each object is cleaned up while the manager still holds it, and the manager is released
    // before the base fixture takes down what it set up.
    if (m_pMan) {
      for (uint32_t i = 0; i < m_pMan->GetObjectCount(); ++i)
        if (InteractiveObj* p = m_pMan->GetObject(i)) p->CleanUp();
      m_pMan = nullptr;
    }
    ObjectsFixture::TearDown();
  }
  // Returns the live catalogue entry, not a copy, so writes through it are what the next Build
  // reads. The pointer is dereferenced unchecked: kCourse must name a course that exists.
  Catalogue::CourseInfo& Course() { return *m_pData->GetCourseInfo(kCourse); }
  // A definition; its index.
  uint32_t Define(uint32_t type, const char* pResource, bool bOnGround = false, const char* pActivate = "") {
    Catalogue::CourseInfo& c = Course();
    // The index returned is the count before it is raised, so definitions are numbered 0, 1, 2 in
    // the order of the calls. There is no check against the size of the table.
    const uint32_t i = c.m_NumObjectTypes++;
    Catalogue::InteractiveObjType& d = c.m_ObjectTypes[i];
    d = Catalogue::InteractiveObjType();
    d.m_ObjType = type;
    d.m_Resource = pResource;
    d.m_GameEventArchive = "Events/Object";
    d.m_ActivateSound = pActivate;
    // The delay of 250 and the eject type 2 are read back by
    // PlacementSettingsAndTheKindsExitSpeed; change them in both places.
    d.m_ObjEjectDelay = 250;
    d.m_ObjEjectType = 2;
    d.m_bOnGround = bOnGround ? 1 : 0;
    return i;
  }
  // A placement of the definition at the pixel; its record.
  Catalogue::ObjectInfo& Place(uint32_t definition, uint32_t x, uint32_t y, bool bFlipped = false) {
    Catalogue::CourseInfo& c = Course();
    // The slot is the hole's current count, which is then raised. The array has ten slots and
    // nothing here stops an eleventh call, so a test that wants a larger count must set the count
    // itself.
    Catalogue::ObjectInfo& o = c.m_Objects[kHole][c.m_NumObjects[kHole]++];
    o = Catalogue::ObjectInfo();
    o.m_ObjectIndex = definition;
    o.m_ObjectPosX = x;
    o.m_ObjectPosY = y;
    // The end point starts out equal to the position; a test that needs them apart writes to the
    // returned record before Build.
    o.m_ObjectEndPosX = x;
    o.m_ObjectEndPosY = y;
    o.m_ObjectFlipped = bFlipped ? 1 : 0;
    return o;
  }
  // Builds the manager; the log of its set-up.
  std::string Build() {
    // The new manager replaces the one held before, and Build does not clean up the old one's
    // objects. A test that builds more than once with objects in place therefore calls CleanUp on
    // them and clears m_pMan first.
    m_pMan = ZymCreate<InteractiveObjMan>();
    return vistest::Logged([&] { m_pMan->Initialize(); });
  }
  // Turns a catalogue pixel into a world position. Rows count downwards from the top while world y
  // grows upwards, so the row is taken from kHeight before scaling: row 100 becomes (kHeight -
  // 100) * kUnit.
  static XVector3 World(float x, float row) { return XVector3{x * kUnit, ((float)kHeight - row) * kUnit, 0.0f}; }

  ZymPtr<InteractiveObjMan> m_pMan;
};

TEST_F(InteractiveObjManTest, TwelvePlacementsMakeTenObjects) {
  const uint32_t rock = Define(InteractiveObjMan::kObj_General, "Rock");
  // The catalogue holds ten placements a hole; the count says twelve.
  for (uint32_t i = 0; i < 10; ++i) Place(rock, 20 + 20 * i, 100);
  // The count is overwritten after the ten calls, since two more calls to Place would write past
  // the array. The manager has to cap the count itself or it would read the same way past the end.
  Course().m_NumObjects[kHole] = 12;
  const std::string log = Build();
  EXPECT_EQ(10u, m_pMan->GetObjectCount());
  for (uint32_t i = 0; i < 10; ++i) ASSERT_NE(nullptr, m_pMan->GetObject(i)) << i;
  EXPECT_EQ(nullptr, m_pMan->GetObject(10));
  EXPECT_NE(std::string::npos, log.find("places 12 objects")) << log;
  // In placement order, as children of the manager.
  EXPECT_EQ(World(20.0f, 100.0f).x, m_pMan->GetObject(0)->GetPosition().x);
  // The last placement is number 9, at x = 20 + 20 * 9 = 200.
  EXPECT_EQ(World(200.0f, 100.0f).x, m_pMan->GetObject(9)->GetPosition().x);
  uint32_t children = 0;
  // The counter is also the index of the object expected next, so it moves on only when the child
  // is that very object. Other children are passed over, and a sum of 10 means that all ten
  // objects are among the children and in placement order.
  for (TaskObject* p = m_pMan->GetFirstChild(); p; p = p->GetNextSibling())
    children += p == m_pMan->GetObject(children);
  EXPECT_EQ(10u, children);
}

// Three definitions exist, so only indexes 0 to 2 are valid. The values 0x80000000 and 0xFFFFFFFF
// are there because they turn negative if taken as signed, and a plain "less than the count" test
// would then let them through.
TEST_F(InteractiveObjManTest, PlacementsOfNoDefinitionOrAnUnknownTypeAreSkipped) {
  const uint32_t rock = Define(InteractiveObjMan::kObj_General, "Rock");
  const uint32_t odd = Define(5, "Rock");
  const uint32_t huge = Define(0xFFFFFFFFu, "Rock");
  Place(rock, 10, 100);
  Place(odd, 20, 100);
  Place(7, 30, 100);
  Place(huge, 40, 100);
  Place(0x80000000u, 50, 100);
  Place(rock, 60, 100);
  const std::string log = Build();
  ASSERT_EQ(2u, m_pMan->GetObjectCount());
  EXPECT_EQ(World(10.0f, 100.0f).x, m_pMan->GetObject(0)->GetPosition().x);
  // Skipped placements leave no gap: the sixth placement, at x = 60, becomes object 1. Object
  // indexes are therefore not placement indexes.
  EXPECT_EQ(World(60.0f, 100.0f).x, m_pMan->GetObject(1)->GetPosition().x);
  EXPECT_NE(std::string::npos, log.find("has type 5")) << log;
  EXPECT_NE(std::string::npos, log.find("names definition 7 of 3")) << log;
}

TEST_F(InteractiveObjManTest, NamesSoundsAndBoxesFollowTheDefinition) {
  struct Case {
    const char* pResource;
    bool bFlipped;
    const char* pActivate;
    const char* pName;
    float halfWidth, halfHeight, offsetX, offsetY;
    uint32_t bank, sound;
  };
  // Each row gets its own definition, so the row number is also the object's index. The sound
  // follows the activate name and not the resource: the second row is a Cannon with the sound of
  // "Castle", 23 and 19. The fifth row's "castle" finds nothing because case counts.
  const Case cases[] = {
      // The box table is searched with the definition's name, before
      // "Flipped" is appended; a flipped box mirrors its offset.
      {"Cannon", true, "CannonBlast", "CannonFlipped", 25.0f, 20.0f, -5.0f, 20.0f, 23, 15},
      {"Cannon", false, "Castle", "Cannon", 25.0f, 20.0f, 5.0f, 20.0f, 23, 19},
      {"Castle", false, "Teleport", "Castle", 18.0f, 30.0f, 11.0f, 30.0f, 23, 19},
      {"Coffin", false, "PirateCave_Teleport", "Coffin", 24.0f, 6.0f, 6.0f, 5.0f, 22, 23},
      // Anything else: the small default box; an unknown or empty sound
      // name: no sound.
      {"Rock", true, "castle", "RockFlipped", 2.0f, 2.0f, -0.0f, 1.0f, kNone, kNone},
      {"Rock", false, "", "Rock", 2.0f, 2.0f, 0.0f, 1.0f, kNone, kNone},
  };
  for (const Case& c : cases)
    Place(Define(InteractiveObjMan::kObj_General, c.pResource, false, c.pActivate), 40, 90, c.bFlipped);
  Build();
  ASSERT_EQ(std::size(cases), m_pMan->GetObjectCount());
  for (uint32_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.pName);
    const InteractiveObj& object = *m_pMan->GetObject(i);
    EXPECT_STREQ(c.pName, object.GetResourceName().c_str());
    EXPECT_STREQ("Events/Object", object.GetGameEventName().c_str());
    EXPECT_EQ(c.halfWidth, object.GetHalfWidth());
    EXPECT_EQ(c.halfHeight, object.GetHalfHeight());
    EXPECT_EQ(c.offsetX, object.GetCollisionOffset().x);
    EXPECT_EQ(c.offsetY, object.GetCollisionOffset().y);
    EXPECT_EQ(c.bank, object.GetSound(InteractiveObj::kSound_Activate).m_uBank);
    EXPECT_EQ(c.sound, object.GetSound(InteractiveObj::kSound_Activate).m_uSound);
    // Define leaves the collision sound's name at its default, so this slot must stay unset
    // whatever the activate sound is.
    EXPECT_FALSE(object.GetSound(InteractiveObj::kSound_Collision).IsSet());
    EXPECT_EQ(c.bFlipped, object.IsFlipped());
    // The mesh of the suffixed name was found.
    ASSERT_NE(nullptr, object.GetMesh());
    // Two levels are checked: the object has a mesh child, and that child has really got its mesh
    // data.
    EXPECT_TRUE(object.GetMesh()->m_pMesh);
  }
}

TEST_F(InteractiveObjManTest, SoundTableFindsExactNamesOnly) {
  struct Case {
    const char* pName;
    uint32_t bank, sound;
  };
  // The near misses matter most here: "Teleport " differs from a known name only by its trailing
  // space and must not match.
  for (const Case& c :
       {Case{"fuse", 16, 38}, Case{"Castle", 23, 19}, Case{"Teleport", 23, 19}, Case{"Graveyard_CannonReset", 25, 18},
        Case{"PirateCave_Teleport", 22, 23}, Case{"Impact_Stone", 19, 19}, Case{"Teleport ", kNone, kNone},
        Case{"NONE", kNone, kNone}, Case{"", kNone, kNone}}) {
    SCOPED_TRACE(c.pName);
    // Both start at 0, which is not kNone, so a lookup that fails without writing its results is
    // caught.
    uint32_t bank = 0, sound = 0;
    InteractiveObjMan::LookUpSound(XString(c.pName), bank, sound);
    EXPECT_EQ(c.bank, bank);
    EXPECT_EQ(c.sound, sound);
  }
  // A name the table does not hold is said once, so that a wrong name in a
  // course's data is seen; the empty name (no sound asked for) is not.
  testing::internal::CaptureStdout();
  // The first missing name comes twice, with the empty name between, to show that the report is
  // not repeated. LookUpSound is called without a manager, so its memory of reported names
  // outlives any one test's manager; a name looked up earlier in the same run could already have
  // used up its line.
  for (const char* pName : {"Funfair_CableCarStop", "", "Funfair_CableCarStop", "fuse", "Funfair_CannonReset"}) {
    uint32_t bank = 0, sound = 0;
    InteractiveObjMan::LookUpSound(XString(pName), bank, sound);
  }
  const std::string log = testing::internal::GetCapturedStdout();
  const std::string line = "InteractiveObjMan: the sound could not be found : ";
  const size_t first = log.find(line + "Funfair_CableCarStop\n");
  ASSERT_NE(std::string::npos, first) << log;
  // The search starts one character after the first hit, so it finds only a second report of the
  // same name.
  EXPECT_EQ(std::string::npos, log.find(line + "Funfair_CableCarStop\n", first + 1)) << log;
  EXPECT_NE(std::string::npos, log.find(line + "Funfair_CannonReset\n")) << log;
  // The prefix followed directly by a line end is what a report of the empty name would look like.
  EXPECT_EQ(std::string::npos, log.find(line + "\n")) << log;
  EXPECT_EQ(std::string::npos, log.find(line + "fuse")) << log;
}

TEST_F(InteractiveObjManTest, PositionsSnapToTheGroundOnlyWhenAskedAndNotAtTheOrigin) {
  struct Case {
    bool bOnGround;
    uint32_t x, y;
    float row;
    float gravity;
  };
  // The row column is where the object must end up. From row 150, above the surface, it drops to
  // 200; from row 230, inside the ground, it comes up to 199, one row above the surface. The
  // gravity factor follows the definition's flag alone: it is 1 even where no ground is found or
  // the placement is at the origin.
  const Case cases[] = {
      // Ground at row 200 under the left half.
      {true, 100, 150, 200.0f, 1.0f},
      {true, 100, 230, 199.0f, 1.0f},
      // No ground within reach under the right half: the row as given.
      {true, 400, 150, 150.0f, 1.0f},
      // The origin is never snapped.
      {true, 0, 0, 0.0f, 1.0f},
      {false, 100, 150, 150.0f, 0.0f},
  };
  for (const Case& c : cases) {
    Catalogue::ObjectInfo& o = Place(Define(InteractiveObjMan::kObj_General, "Rock", c.bOnGround), c.x, c.y);
    // The end point is set 2 pixels to the right so that it cannot be mistaken for the start point
    // in the checks below.
    o.m_ObjectEndPosX = c.x + 2;
    // The origin's end point lies 100 rows above the ground.
    o.m_ObjectEndPosY = c.x == 0 && c.y == 0 ? 100 : c.y;
  }
  Build();
  ASSERT_EQ(std::size(cases), m_pMan->GetObjectCount());
  for (uint32_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << c.bOnGround << " " << c.x << "," << c.y);
    const InteractiveObj& object = *m_pMan->GetObject(i);
    const XVector3 expected = World((float)c.x, c.row);
    EXPECT_EQ(expected.x, object.GetPosition().x);
    EXPECT_EQ(expected.y, object.GetPosition().y);
    EXPECT_EQ(expected.y, object.GetStartPosition().y);
    EXPECT_EQ(c.gravity, object.m_fGravityFactor);
    EXPECT_TRUE(object.IsAtRest());
    // The end position is snapped by the same rule.
    EXPECT_EQ(World((float)c.x + 2.0f, 0.0f).x, object.GetEndPosition().x);
  }
  // The end point (2, 100) of the placement at the origin is snapped like
  // any other.
  EXPECT_EQ(World(2.0f, 200.0f).y, m_pMan->GetObject(3)->GetEndPosition().y);
}

TEST_F(InteractiveObjManTest, PlacementSettingsAndTheKindsExitSpeed) {
  Catalogue::ObjectInfo& o = Place(Define(InteractiveObjMan::kObj_General, "Rock"), 40, 90, true);
  // These are written to the record Place returned, before Build reads it.
  o.m_ObjectMoveSpeed = 12.5f;
  o.m_ObjectMoveAmplitude = 3.0f;
  // Not used: the radius is always 16 and the exit comes from the kind.
  o.m_ObjectEnterRadius = 99.0f;
  o.m_ObjectEjectSpeed = 600.0f;
  o.m_ObjectEjectAngle = 45.0f;
  Build();
  ASSERT_EQ(1u, m_pMan->GetObjectCount());
  const InteractiveObj& object = *m_pMan->GetObject(0);
  EXPECT_EQ(16.0f, object.GetCaptureRadius());
  EXPECT_EQ(2u, object.GetEjectType());
  EXPECT_EQ(250u, object.GetEjectDelay());
  EXPECT_EQ(12.5f, object.GetMoveSpeed());
  EXPECT_EQ(3.0f, object.GetMoveAmplitude());
  // The record asks for speed 600 and angle 45, yet a general object gets 0 and 0.
  EXPECT_EQ(0.0f, object.GetExitSpeed());
  EXPECT_EQ(0.0f, object.GetExitAngle());
  EXPECT_TRUE(object.IsFlipped());
}

TEST_F(InteractiveObjManTest, WaypointsComeFromThePlacementsRange) {
  Catalogue::CourseInfo& c = Course();
  c.m_NumWaypoints[kHole] = 6;
  // Each waypoint has its own x and its own row, point k being at (10 + 10k, 50 + k), so a range
  // that is off by one shows up in both coordinates.
  for (uint32_t k = 0; k < 6; ++k) c.m_Waypoints[kHole][k] = Catalogue::HolePoint{10 + 10 * k, 50 + k};
  // The definition is an on-ground one on purpose: otherwise the unsnapped waypoints would prove
  // nothing.
  const uint32_t rock = Define(InteractiveObjMan::kObj_General, "Rock", true);
  struct Case {
    int32_t first, last, initial;
    uint32_t count, initialIndex;
  };
  // Both ends of a range count: 1 to 3 gives 3 waypoints, and the initial waypoint 2 becomes index
  // 2 - 1 = 1 within the object. With six waypoints the last valid number is 5, so 2 to 6 is
  // refused whole and not cut down to 2 to 5.
  const Case cases[] = {
      {1, 3, 2, 3, 1},
      // An initial waypoint outside the range leaves index 0.
      {0, 5, 9, 6, 0},
      {4, 4, 4, 1, 0},
      // No range, a reversed one, or one beyond the hole's waypoints: none.
      {-1, 3, 2, 0, 0},
      {3, 1, 2, 0, 0},
      {2, 6, 2, 0, 0},
      {-5, 2, 0, 0, 0},
  };
  for (const Case& k : cases) {
    Catalogue::ObjectInfo& o = Place(rock, 40, 90);
    o.m_ObjectStartWaypoint = k.first;
    o.m_ObjectEndWaypoint = k.last;
    o.m_ObjectInitialWaypoint = k.initial;
  }
  const std::string log = Build();
  ASSERT_EQ(std::size(cases), m_pMan->GetObjectCount());
  for (uint32_t i = 0; i < std::size(cases); ++i) {
    const Case& k = cases[i];
    SCOPED_TRACE(testing::Message() << k.first << ".." << k.last);
    const InteractiveObj& object = *m_pMan->GetObject(i);
    EXPECT_EQ(k.count, object.GetWaypointCount());
    EXPECT_EQ(k.initialIndex, object.GetInitialWaypointIndex());
    // For the refused ranges the count is 0 and the loop does not run, so k.first is never
    // negative in the sum below.
    for (uint32_t w = 0; w < k.count; ++w) {
      // Waypoints are never snapped to the ground.
      const XVector3 expected = World(10.0f + 10.0f * (float)(k.first + w), 50.0f + (float)(k.first + w));
      EXPECT_EQ(expected.x, object.GetWaypoint(w).x);
      EXPECT_EQ(expected.y, object.GetWaypoint(w).y);
    }
  }
  EXPECT_NE(std::string::npos, log.find("takes waypoints 2 to 6 of 6")) << log;
}

TEST_F(InteractiveObjManTest, AnswersWhetherAnObjectIsActiveAndSimulatesThem) {
  Build();
  // The type starts at a value that no object in this test can give. It must survive a false
  // answer unchanged, and a true answer must overwrite it.
  InteractiveObj::eInteractiveObjType type = InteractiveObj::kType_Transport;
  EXPECT_FALSE(m_pMan->IsAnObjectActive());
  EXPECT_FALSE(m_pMan->IsAnObjectActive(type));
  EXPECT_EQ(InteractiveObj::kType_Transport, type);
  EXPECT_FALSE(m_pMan->IsAnObjectPoweringUp());

  const uint32_t rock = Define(InteractiveObjMan::kObj_General, "Rock");
  Place(rock, 40, 100);
  Place(rock, 200, 100);
  // The manager replaced here was built for an empty hole, so it has no objects to clean up first.
  Build();
  ASSERT_EQ(2u, m_pMan->GetObjectCount());
  InteractiveObj& second = *m_pMan->GetObject(1);
  // A simulated ball at the second object's mouth ends its flight there and
  // leaves every object idle and not simulating.
  NoBall();
  golftest::Quiet([&] {
    for (uint32_t i = 0; i < 2; ++i) m_pMan->GetObject(i)->GraphicUpdate(16);
    m_pMan->SimulateObjects(16);
  });
  BallAt(EnterOf(second.GetPosition()));
  // The flag makes this a simulated ball, for which reaching the mouth means a shot result and the
  // end of the flight instead of an object that stays active.
  m_pBall->m_uRoundFlags |= Round::kSimulation;
  golftest::Quiet([&] { m_pMan->SimulateObjects(32); });
  EXPECT_FALSE(m_pBall->IsInFlight());
  EXPECT_EQ(Round::kResultCourseObject, m_pBall->m_eShotResult);
  EXPECT_FALSE(m_pMan->IsAnObjectActive());
  for (uint32_t i = 0; i < 2; ++i) EXPECT_FALSE(m_pMan->GetObject(i)->IsSimulating());

  // A real ball in the ending turn: the second object is the active one.
  second.SetEjectDelay(1000);
  BallAt(EnterOf(second.GetPosition()));
  golftest::Quiet([&] { second.LogicUpdate(48); });
  // Set back to the transport kind so that the plain kind expected below can only come from the
  // call.
  type = InteractiveObj::kType_Transport;
  EXPECT_TRUE(m_pMan->IsAnObjectActive());
  EXPECT_TRUE(m_pMan->IsAnObjectActive(type));
  EXPECT_EQ(InteractiveObj::kType_Plain, type);
  EXPECT_FALSE(m_pMan->IsAnObjectPoweringUp());
}

// No placement is needed: the club belongs to the manager itself and is ready once Initialize has
// run. The values are compared exactly, so they must be the same float constants and not results
// of a calculation.
TEST_F(InteractiveObjManTest, PowerUpClubIsTheCannonsMeter) {
  Build();
  const ClubRecord& club = m_pMan->GetPowerUpClub();
  EXPECT_EQ(0.3f, club.m_fMinPower);
  EXPECT_EQ(1.25f, club.m_fShotPowerScaler);
  EXPECT_EQ(0.0f, club.m_fMinAimAngle);
  EXPECT_EQ(90.0f, club.m_fMaxAimAngle);
  EXPECT_EQ(0.013f, club.m_Meter.GetPowerUpSpeed());
  EXPECT_EQ(32u, club.m_Meter.m_uNumElems);
  const float lies[] = {1.0f, 1.0f, 0.6f, 1.0f, 1.0f};
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(lies[i], club.m_Meter.m_fLieScalers[i]) << i;
  EXPECT_FALSE(m_pMan->IsActionHeld());
}

TEST_F(InteractiveObjManTest, RecordHoldsTheCountAndRefusesMoreThanTheHoleHas) {
  const uint32_t rock = Define(InteractiveObjMan::kObj_General, "Rock");
  Place(rock, 40, 100);
  Place(rock, 80, 100);
  Build();
  const std::vector<uint8_t> record = Record(*m_pMan);
  ASSERT_EQ(5u, record.size());
  // The count is the first four bytes, lowest byte first, which is also how the loop below writes
  // its bad counts.
  EXPECT_EQ(2u, WordAt(record, 0));
  EXPECT_TRUE(Restore(*m_pMan, record));
  // The hole has two objects, so 3 is the smallest count that is too large, 11 is also beyond the
  // limit of ten, and 0xFFFFFFFF would be -1 if read as signed.
  for (uint32_t count : {3u, 11u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(count);
    std::vector<uint8_t> bad = record;
    bad[0] = (uint8_t)count;
    bad[1] = (uint8_t)(count >> 8);
    bad[2] = (uint8_t)(count >> 16);
    bad[3] = (uint8_t)(count >> 24);
    EXPECT_FALSE(Restore(*m_pMan, bad));
    // A refused record must leave the manager as it was, with both objects still there.
    EXPECT_EQ(2u, m_pMan->GetObjectCount());
  }
}

TEST_F(InteractiveObjManTest, WithoutTheHoleThereAreNoObjects) {
  Place(Define(InteractiveObjMan::kObj_General, "Rock"), 40, 100);
  // One past the last hole slot. The placement just made stays in kHole's list, so a manager that
  // read any fixed or earlier hole would find it and fail the count of 0.
  m_pData->GetGameData().m_nCurrentHole = Catalogue::kNumHoleSlots;
  const std::string log = Build();
  EXPECT_EQ(0u, m_pMan->GetObjectCount());
  EXPECT_NE(std::string::npos, log.find("the hole has no objects")) << log;
}

}  // namespace interactiveobjmantest

namespace interactiveobjmantest {

TEST_F(InteractiveObjManTest, KindsAreMadeByTypeWithTheirExitSpeedAndAngle) {
  struct Case {
    uint32_t type;
    bool bFlipped;
    uint32_t kind;
    float speed, angle;
  };
  // The teleport's angle is mirrored when flipped, 180 - 135 = 45, while its speed stays 75. A
  // warp is made as a plain object with the same exit values as a general one.
  const Case cases[] = {
      {InteractiveObjMan::kObj_General, false, InteractiveObj::kType_Plain, 0.0f, 0.0f},
      {InteractiveObjMan::kObj_Transport, false, InteractiveObj::kType_Transport, 60.0f, 90.0f},
      {InteractiveObjMan::kObj_Teleport, false, InteractiveObj::kType_Teleport, 75.0f, 135.0f},
      {InteractiveObjMan::kObj_Teleport, true, InteractiveObj::kType_Teleport, 75.0f, 45.0f},
      {InteractiveObjMan::kObj_Warp, true, InteractiveObj::kType_Plain, 0.0f, 0.0f},
      {InteractiveObjMan::kObj_Cannon, true, InteractiveObj::kType_Cannon, 0.0f, 0.0f},
  };
  // Each kind of its own definition, so that no two teleports pair.
  for (const Case& c : cases) Place(Define(c.type, "Rock"), 40, 90, c.bFlipped);
  Build();
  ASSERT_EQ(std::size(cases), m_pMan->GetObjectCount());
  for (uint32_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    InteractiveObj& object = *m_pMan->GetObject(i);
    EXPECT_EQ(c.kind, object.GetType());
    EXPECT_EQ(c.speed, object.GetExitSpeed());
    EXPECT_EQ(c.angle, object.GetExitAngle());
    // The answer is -1 both for an object that is no teleport and for a teleport without a
    // partner.
    EXPECT_EQ(-1, m_pMan->GetTeleportPartnerIndex(i));
  }
}

TEST_F(InteractiveObjManTest, NeighbouringTeleportsOfOneDefinitionPair) {
  struct Case {
    const char* pLayout;
    // Per created object, its partner's index or -1.
    std::vector<int32_t> partners;
  };
  // T and U: teleports of two definitions; G: a general object; X: a
  // placement of an unknown type, skipped.
  const Case cases[] = {
      {"TT", {1, 0}},
      {"TGT", {-1, -1, -1}},
      {"TTT", {1, 0, -1}},
      {"TTTT", {1, 0, 3, 2}},
      {"TU", {-1, -1}},
      {"GTTG", {-1, 2, 1, -1}},
      // A skipped placement leaves the created neighbours paired.
      {"TXT", {1, 0}},
      {"XTTU", {1, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pLayout);
    // Every layout starts from empty lists, so the four definitions get the same indexes 0 to 3
    // each time and the placements start again at slot 0.
    Course().m_NumObjectTypes = 0;
    Course().m_NumObjects[kHole] = 0;
    const uint32_t t = Define(InteractiveObjMan::kObj_Teleport, "Castle");
    const uint32_t u = Define(InteractiveObjMan::kObj_Teleport, "Castle");
    const uint32_t g = Define(InteractiveObjMan::kObj_General, "Rock");
    const uint32_t x = Define(6, "Rock");
    uint32_t at = 20;
    for (const char* p = c.pLayout; *p; ++p, at += 30) Place(*p == 'T' ? t : *p == 'U' ? u : *p == 'G' ? g : x, at, 90);
    Build();
    ASSERT_EQ(c.partners.size(), m_pMan->GetObjectCount());
    for (uint32_t i = 0; i < c.partners.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(c.partners[i], m_pMan->GetTeleportPartnerIndex(i));
      // The cast gives null for the general objects, which have no partner to ask for; their index
      // answer of -1 has been checked just above.
      auto* pTeleport = dynamic_cast<InteractiveObjTeleport*>(m_pMan->GetObject(i));
      if (!pTeleport) continue;
      InteractiveObj* pExpected = c.partners[i] < 0 ? nullptr : m_pMan->GetObject((uint32_t)c.partners[i]);
      EXPECT_EQ(pExpected, pTeleport->GetPartner());
    }
    // Done by hand because TearDown sees only the last manager; each layout's objects must be
    // cleaned up before their manager goes.
    for (uint32_t i = 0; i < m_pMan->GetObjectCount(); ++i) m_pMan->GetObject(i)->CleanUp();
    m_pMan = nullptr;
  }
}

TEST_F(InteractiveObjManTest, TheFirstActiveObjectInCreationOrderGivesTheKind) {
  const uint32_t cannon = Define(InteractiveObjMan::kObj_Cannon, "Cannon");
  const uint32_t teleport = Define(InteractiveObjMan::kObj_Teleport, "Castle");
  Place(cannon, 20, 90);
  Place(teleport, 60, 90);
  Place(teleport, 100, 90);
  Build();
  ASSERT_EQ(3u, m_pMan->GetObjectCount());
  InteractiveObj& first = *m_pMan->GetObject(0);
  InteractiveObj& second = *m_pMan->GetObject(1);
  BallAt(EnterOf(second.GetPosition()));
  // The later object is activated first. If the manager went by the time of activation, it would
  // name the teleport and not the cannon.
  golftest::Quiet([&] {
    second.Activate(m_pBall.Get());
    first.Activate(m_pBall.Get());
  });
  ASSERT_TRUE(first.IsActive());
  ASSERT_TRUE(second.IsActive());
  InteractiveObj::eInteractiveObjType type = InteractiveObj::kType_Plain;
  EXPECT_TRUE(m_pMan->IsAnObjectActive(type));
  EXPECT_EQ(InteractiveObj::kType_Cannon, type);
  // With the cannon out of the way, the search goes on to the teleport, which has been active all
  // along.
  golftest::Quiet([&] { first.Deactivate(); });
  EXPECT_TRUE(m_pMan->IsAnObjectActive(type));
  EXPECT_EQ(InteractiveObj::kType_Teleport, type);
}

TEST_F(InteractiveObjManTest, ACableCarWithoutATravelIsReportedAtSetUp) {
  struct Case {
    float speed;
    int32_t first, last;
    bool bReported;
  };
  Catalogue::CourseInfo& c = Course();
  c.m_NumWaypoints[kHole] = 3;
  // Waypoints 0 and 1 are the same point and 2 is 50 pixels away. The range 0 to 1 thus has two
  // waypoints but no distance to cover, while 0 to 2 does lead somewhere in spite of its repeated
  // start.
  c.m_Waypoints[kHole][0] = Catalogue::HolePoint{10, 50};
  c.m_Waypoints[kHole][1] = Catalogue::HolePoint{10, 50};
  c.m_Waypoints[kHole][2] = Catalogue::HolePoint{60, 50};
  const uint32_t car = Define(InteractiveObjMan::kObj_Transport, "CableCar");
  // Only the first case can travel. The others fail for one reason each: no speed, waypoints all
  // at one point, a single waypoint, and no range at all.
  for (const Case k : {Case{20.0f, 0, 2, false}, Case{0.0f, 0, 2, true}, Case{20.0f, 0, 1, true},
                       Case{20.0f, 2, 2, true}, Case{20.0f, -1, -1, true}}) {
    SCOPED_TRACE(testing::Message() << k.speed << " " << k.first << ".." << k.last);
    c.m_NumObjects[kHole] = 0;
    Catalogue::ObjectInfo& o = Place(car, 10, 50);
    o.m_ObjectMoveSpeed = k.speed;
    o.m_ObjectStartWaypoint = k.first;
    o.m_ObjectEndWaypoint = k.last;
    const std::string log = Build();
    EXPECT_EQ(k.bReported, log.find("stays where it is placed") != std::string::npos) << log;
    m_pMan->GetObject(0)->CleanUp();
    m_pMan = nullptr;
  }
}

}  // namespace interactiveobjmantest

namespace interactiveobjmantest {

// What the turn logic, the creature and the golf ball's simulated flight
// get from the course's services.
TEST_F(InteractiveObjManTest, ServicesAnswerForTheRunningManager) {
  // The two HazardsService references are the same instance, named after the two users whose
  // questions are asked through them.
  HazardsService& turns = HazardsService::Instance();
  CourseObjectsService& plobs = CourseObjectsService::Instance();
  HazardsService& weapons = HazardsService::Instance();
  // No manager: nothing runs and nothing is stepped.
  EXPECT_FALSE(turns.IsInteractiveObjectRunning());
  EXPECT_FALSE(plobs.IsCourseObjectActive());
  weapons.SimulateInteractiveObjects(16);

  const uint32_t teleport = Define(InteractiveObjMan::kObj_Teleport, "Castle");
  const uint32_t cannon = Define(InteractiveObjMan::kObj_Cannon, "Cannon");
  const uint32_t car = Define(InteractiveObjMan::kObj_Transport, "CableCar");
  // The order fixes the indexes used below: 0 and 1 are the teleports, 2 the cannon and 3 the
  // cable car. The static casts further down rely on it, since they do not check the object's
  // type.
  Place(teleport, 20, 90);
  Place(teleport, 60, 90);
  Place(cannon, 100, 90);
  Place(car, 140, 90);
  Build();
  ASSERT_EQ(4u, m_pMan->GetObjectCount());
  EXPECT_FALSE(turns.IsInteractiveObjectRunning());
  EXPECT_FALSE(plobs.IsCourseObjectActive());

  // A teleport holding the ball: an object is active, but the keepie-uppies
  // count it as no object running.
  InteractiveObj& sender = *m_pMan->GetObject(0);
  BallAt(EnterOf(sender.GetPosition()));
  golftest::Quiet([&] { sender.Activate(m_pBall.Get()); });
  ASSERT_TRUE(sender.IsActive());
  EXPECT_FALSE(turns.IsInteractiveObjectRunning());
  EXPECT_TRUE(plobs.IsCourseObjectActive());
  // Each object is deactivated before the next is tried. The first active object in creation order
  // decides the kind, so a teleport left active at index 0 would hide the cannon behind it.
  golftest::Quiet([&] { sender.Deactivate(); });

  InteractiveObj& gun = *m_pMan->GetObject(2);
  // The outputs start at values unlike a ready cannon's readiness and power, so the later
  // comparisons show that the service has filled them in.
  bool bReady = false, bTapTap = true;
  float power = -1.0f;
  EXPECT_FALSE(plobs.GetWaitingCannon(bReady, power, bTapTap));
  golftest::Quiet([&] { gun.Activate(m_pBall.Get()); });
  EXPECT_TRUE(turns.IsInteractiveObjectRunning());
  EXPECT_TRUE(plobs.IsCourseObjectActive());
  // The computer player waits for the cannon that holds the ball: once its
  // activate clip has played it is ready, at no power.
  EXPECT_FALSE(plobs.GetWaitingCannon(bReady, power, bTapTap)) << "still taking the ball";
  const InteractiveObjCannon& held = static_cast<const InteractiveObjCannon&>(gun);
  // Each step runs the cannon and its mesh, whose clip ends the capture.
  for (uint32_t t = 16; t < 5000 && held.GetCannonState() != InteractiveObjCannon::kState_Ready; t += 16) {
    Step(gun, t);
    golftest::Quiet([&] {
      for (TaskObject* pChild = gun.GetFirstChild(); pChild; pChild = pChild->GetNextSibling()) pChild->LogicUpdate(t);
    });
  }
  ASSERT_EQ(held.GetCannonState(), (uint32_t)InteractiveObjCannon::kState_Ready);
  ASSERT_TRUE(plobs.GetWaitingCannon(bReady, power, bTapTap));
  EXPECT_TRUE(bReady);
  EXPECT_EQ(power, held.GetPower());
  EXPECT_EQ(bTapTap, held.IsTapTap());
  // The fallback is asked while a cannon really is ready, which shows that its answer does not
  // depend on the running manager.
  EXPECT_FALSE(CourseObjectsFallback().GetWaitingCannon(bReady, power, bTapTap));
  EXPECT_FALSE(plobs.IsBallCarried()) << "a cannon carries nothing";
  golftest::Quiet([&] { gun.Deactivate(); });

  // The computer player drops the ball a cable car carries: once its
  // activate clip has played the car carries it, until the action button.
  InteractiveObj& cable = *m_pMan->GetObject(3);
  const InteractiveObjTransport& held2 = static_cast<const InteractiveObjTransport&>(cable);
  EXPECT_FALSE(plobs.IsBallCarried());
  BallAt(EnterOf(cable.GetPosition()));
  golftest::Quiet([&] { cable.Activate(m_pBall.Get()); });
  EXPECT_FALSE(plobs.IsBallCarried()) << "still taking the ball";
  // The same pattern as for the cannon: the car's own step comes first, then its children, because
  // the capture ends when the mesh child has played the activate clip.
  for (uint32_t t = 16; t < 5000 && held2.GetCarState() != InteractiveObjTransport::kState_Carrying; t += 16) {
    Step(cable, t);
    golftest::Quiet([&] {
      for (TaskObject* pChild = cable.GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        pChild->LogicUpdate(t);
    });
  }
  ASSERT_EQ(held2.GetCarState(), (uint32_t)InteractiveObjTransport::kState_Carrying);
  EXPECT_TRUE(plobs.IsBallCarried());
  EXPECT_FALSE(CourseObjectsFallback().IsBallCarried());
  golftest::Quiet([&] { cable.Deactivate(); });

  // The simulated flight's step reaches the objects.
  NoBall();
  golftest::Quiet([&] {
    for (uint32_t i = 0; i < 4; ++i) m_pMan->GetObject(i)->GraphicUpdate(32);
    weapons.SimulateInteractiveObjects(32);
  });
  // The ball is placed at the cannon and marked as simulated before the step at 48. The shot
  // result can only be set if the service hands that step on to the manager's objects.
  BallAt(EnterOf(gun.GetPosition()));
  m_pBall->m_uRoundFlags |= Round::kSimulation;
  golftest::Quiet([&] { weapons.SimulateInteractiveObjects(48); });
  EXPECT_EQ(Round::kResultCourseObject, m_pBall->m_eShotResult);
}

}  // namespace interactiveobjmantest
