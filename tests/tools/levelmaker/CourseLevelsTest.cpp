// The courses' drawn levels: each loads through the level loader from the
// installed course folder, packed in the levels' archive and mounted as the
// game mounts it, its land mask and image are the description's,
// and the hole's tee and flag find ground within the game's searches. The
// level maker refuses descriptions whose hole positions miss the ground or
// lie in it and malformed descriptions, and draws the same bytes every
// time, alone or with others in one run. Every hole of every course names a
// level that is installed, and a course with levels of its own names one
// per hole. The hole level
// designer makes the checked-in descriptions again (the waypoints the
// golfer is moved to in a challenge standing on the ground), and its levels
// hold every position of their holes. Every level runs on past its flag.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "ChallengeRules.h"
#include "HoleLevelDesigner.h"
#include "HolePositions.h"
#include "LevelDescription.h"
#include "TestDataPaths.h"
#include "XBase/Vezed.h"
#include "XBase/XMultiStorage.h"
#include "XBase/ZymDefaultStorage.h"
#include "XZip/XZipArchive.h"
#include "XZip/XZipManager.h"
#include "XZip/XZipMount.h"
#include "game/landscape/LandscapeTestSupport.h"

namespace fs = std::filesystem;

namespace {

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> Descriptions(const char* pFolder = "England") {
  std::vector<fs::path> out;
  if (!fs::is_directory(fs::path(ZYM_LEVEL_DESCRIPTION_DIR) / pFolder)) return out;
  for (const auto& e : fs::directory_iterator(fs::path(ZYM_LEVEL_DESCRIPTION_DIR) / pFolder))
    if (e.path().extension() == ".txt") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// While it lives, files open as in the game: the host's files first, then
// the installed levels' archive in place of its folder.
class PackedLevels {
 public:
  PackedLevels() {
    m_pPrevious = ZymGetDefaultStorage();
    ZymPtr<XMultiStorage> search(ZymCreate<XMultiStorage>());
    EXPECT_EQ(ZYM_OK, search->AddStorage(m_pPrevious));
    IXStorage* p = nullptr;
    EXPECT_EQ(ZYM_OK, XZipMount::Mount(ZYM_LEVEL_ARCHIVE, &p));
    ZymPtr<IXStorage> mount;
    mount.Attach(p);
    if (mount) {
      EXPECT_EQ(ZYM_OK, search->AddStorage(mount));
    }
    ZymSetDefaultStorage(search);
  }
  ~PackedLevels() { ZymSetDefaultStorage(m_pPrevious); }
  PackedLevels(const PackedLevels&) = delete;
  PackedLevels& operator=(const PackedLevels&) = delete;

 private:
  ZymPtr<IXStorage> m_pPrevious;
};

// Runs the level maker; its exit status (-1 when it did not end normally)
// and what it wrote to standard error.
int RunLevelMaker(const std::string& description, const std::string& textFolder, const std::string& output,
                  std::string* pErrors) {
  const std::string errors = output + ".err";
  const std::string command = std::string(ZYM_LEVELMAKER_TOOL) + " '" + description + "' '" + textFolder + "' '" +
                              output + "' >/dev/null 2>'" + errors + "'";
  const int status = std::system(command.c_str());
  *pErrors = ReadWhole(errors);
  std::remove(errors.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class CourseLevels : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zymcourse.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    m_Temp = pattern;
  }
  void TearDown() override { fs::remove_all(m_Temp); }
  fs::path m_Temp;
};

TEST_F(CourseLevels, EnglandHasFourDrawnHolesAtLeast) { EXPECT_GE(Descriptions().size(), 4u); }

TEST_F(CourseLevels, EachLevelLoadsWithTheDescribedMaskAndImage) {
  // England's written levels and the first of the fair's (a designed
  // one): the pixels of every level cost more than the test may.
  std::vector<fs::path> descriptions;
  for (const fs::path& path : Descriptions())
    if (ReadWhole(path).find("made by levelmaker --describe") == std::string::npos) descriptions.push_back(path);
  ASSERT_GE(descriptions.size(), 4u);
  const std::vector<fs::path> fair = Descriptions("Funfair");
  ASSERT_FALSE(fair.empty());
  descriptions.push_back(fair.front());
  for (const fs::path& path : descriptions) {
    SCOPED_TRACE(path.string());
    LevelDescription level;
    std::string error;
    ASSERT_TRUE(level.Parse(ReadWhole(path), &error)) << error;
    // Loaded as the game loads it: by "folder/level" under the level path.
    PackedLevels packed;
    auto land = landtest::MakeLandscape(128, 128);
    land->SetPaths((std::string(ZYM_INSTALLED_COMMON_DIR) + "/Levels/PC").c_str(), "", "");
    bool bLoaded = false;
    const std::string name = path.parent_path().filename().string() + "/" + path.stem().string();
    landtest::Logged([&] { bLoaded = land->CreateLevel(name.c_str(), "NewLandscape", nullptr); });
    ASSERT_TRUE(bLoaded);
    ASSERT_EQ((int32_t)level.GetWidth(), land->GetImageWidth());
    ASSERT_EQ((int32_t)level.GetHeight(), land->GetImageHeight());
    landtest::Settle(*land);
    // Millions of pixels: compared plainly, the first that differs reported.
    for (uint32_t row = 0; row < level.GetHeight(); ++row)
      for (uint32_t x = 0; x < level.GetWidth(); ++x) {
        const LevelDescription::Colour want = level.PixelColour(x, row);
        const XColor4ub got = land->GetImagePixel((int32_t)x, (int32_t)row);
        const bool bLand = land->GetLandAt((int32_t)x, (int32_t)row) != 0;
        if (bLand != level.IsLand(x, row) || got.a != want.a ||
            (want.a != 0 && (got.r != want.r || got.g != want.g || got.b != want.b)))
          FAIL() << "at " << x << "," << row << ": land " << bLand << ", colour " << (int)got.r << " " << (int)got.g
                 << " " << (int)got.b << " " << (int)got.a << "; described land " << level.IsLand(x, row) << ", colour "
                 << (int)want.r << " " << (int)want.g << " " << (int)want.b << " " << (int)want.a;
      }

    // The tee and the flag find ground as the creatures and the flag look
    // for it, and the ground found is the drawn surface.
    HolePositions hole;
    const std::string course = HolePositions::CourseDataName(level.GetHoleFile());
    ASSERT_TRUE(hole.Parse(ReadWhole(fs::path(ZYM_TEXT_DATA_DIR) / level.GetHoleFile()),
                           ReadWhole(fs::path(ZYM_TEXT_DATA_DIR) / course), &error))
        << error;
    ASSERT_GE(hole.GetPositions().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      const HolePositions::Position& p = hole.GetPositions()[i];
      SCOPED_TRACE(p.what);
      const int32_t ground = land->GetGroundLevel((int32_t)p.x, (int32_t)p.row, p.limit);
      ASSERT_NE(-1, ground);
      const uint32_t surface = level.SurfaceRow((uint32_t)p.x);
      EXPECT_TRUE(ground == (int32_t)surface || ground == (int32_t)surface - 1) << ground << " vs " << surface;
    }
    EXPECT_EQ(0u, (uint32_t)HolePositions::kTeeSearch - hole.GetPositions()[0].limit);
    EXPECT_EQ(0u, (uint32_t)HolePositions::kFlagSearch - hole.GetPositions()[1].limit);
  }
}

TEST_F(CourseLevels, TheMakerDrawsTheSameBytesEveryTime) {
  const std::vector<fs::path> descriptions = Descriptions();
  ASSERT_FALSE(descriptions.empty());
  const fs::path& path = descriptions.front();
  // As the build makes it, the level deflated in an archive of its own.
  const std::string output = (m_Temp / (path.stem().string() + ".qap.zip")).string();
  std::string errors;
  ASSERT_EQ(0, RunLevelMaker(path.string(), ZYM_TEXT_DATA_DIR, output, &errors)) << errors;
  const std::string again = ReadWhole(output);
  EXPECT_FALSE(again.empty());
  EXPECT_EQ(ReadWhole(fs::path(ZYM_LEVEL_DIR) / "England" / (path.stem().string() + ".qap.zip")), again);
  // Loose, the same level as the archive's entry.
  const std::string loose = (m_Temp / (path.stem().string() + ".qap")).string();
  ASSERT_EQ(0, RunLevelMaker(path.string(), ZYM_TEXT_DATA_DIR, loose, &errors)) << errors;
  ZymPtr<IXStorage> archive;
  {
    IXStorage* p = nullptr;
    landtest::Logged([&] { ASSERT_EQ(ZYM_OK, ZymGetSingleton<XZipManager>()->OpenArchive(output.c_str(), &p)); });
    archive.Attach(p);
  }
  ASSERT_NE(nullptr, archive.Get());
  ZymPtr<IXStream> entry;
  ASSERT_EQ(ZYM_OK, archive->OpenStream((path.stem().string() + ".qap").c_str(), kXStreamRead, &entry));
  const std::string level = ReadWhole(loose);
  std::string unpacked(level.size() + 1, '\0');
  uint32_t done = 0, total = 0;
  while (total < unpacked.size() &&
         entry->Read(unpacked.data() + total, (uint32_t)(unpacked.size() - total), &done) >= 0 && done > 0)
    total += done;
  unpacked.resize(total);
  EXPECT_TRUE(unpacked == level) << unpacked.size() << " bytes unpacked, " << level.size() << " loose";
}

// The build draws a folder's levels in one run (--each): each level comes
// out as a run of its own draws it, a level refused on the way is said and
// not written, and the levels after it are still made.
TEST_F(CourseLevels, OneRunDrawsEachLevelAsARunOfItsOwn) {
  const std::vector<fs::path> descriptions = Descriptions();
  ASSERT_GE(descriptions.size(), 2u);
  const fs::path broken = m_Temp / "broken.txt";
  { std::ofstream(broken) << "Width = 1000\nHeight = 512\n"; }
  struct Made {
    fs::path description;
    fs::path output;
  };
  const Made made[] = {
      {descriptions[0], m_Temp / (descriptions[0].stem().string() + ".qap.zip")},
      {broken, m_Temp / "broken.qap.zip"},
      {descriptions[1], m_Temp / (descriptions[1].stem().string() + ".qap.zip")},
  };
  std::string command = std::string(ZYM_LEVELMAKER_TOOL) + " --each '" + ZYM_TEXT_DATA_DIR + "'";
  for (const Made& m : made) command += " '" + m.description.string() + "' '" + m.output.string() + "'";
  const fs::path errors = m_Temp / "each.err";
  command += " >/dev/null 2>'" + errors.string() + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(1, WEXITSTATUS(status));
  EXPECT_NE(std::string::npos, ReadWhole(errors).find(broken.string() + ": ")) << ReadWhole(errors);
  EXPECT_FALSE(fs::exists(made[1].output));
  fs::create_directory(m_Temp / "alone");
  for (const Made& m : {made[0], made[2]}) {
    SCOPED_TRACE(m.description.string());
    const fs::path alone = m_Temp / "alone" / m.output.filename();
    std::string said;
    ASSERT_EQ(0, RunLevelMaker(m.description.string(), ZYM_TEXT_DATA_DIR, alone.string(), &said)) << said;
    const std::string bytes = ReadWhole(m.output);
    EXPECT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == ReadWhole(alone)) << m.output;
    EXPECT_TRUE(bytes == ReadWhole(fs::path(ZYM_LEVEL_DIR) / "England" / m.output.filename())) << m.output;
  }
}

TEST_F(CourseLevels, TheMakerRefusesPositionsOffTheGround) {
  // A flat level with its surface at row 600, and a hole file whose
  // positions are moved one by one off the ground.
  const std::string description =
      "Width = 1024\r\nHeight = 1024\r\nHoleFile = Hole.txt\r\nGround = 0 600\r\nGround = 1023 600\r\n"
      "Band = 4 1 2 3\r\n";
  std::ofstream(m_Temp / "flat.txt", std::ios::binary) << description;
  struct Case {
    const char* name;
    const char* hole;  // half-pixel values, as the hole files give them
    const char* complaint;
  };
  const Case cases[] = {
      // Everything where it belongs (the one case drawn, which costs the
      // most): a waypoint may float (a cable car's way); coins, targets and
      // magnets float; sheep and mines stand on the ground.
      {"AllWhereTheyBelong",
       "Level = flat\r\nGolferX = 50\r\nGolferY = 260\r\nTargetX = 400\r\nTargetY = 210\r\n"
       "NumCollisionAreas = 1\r\nCollisionCenterX = 300\r\nCollisionCenterY = 300\r\n"
       "NumIncidentals = 1\r\nIncidentalX = 100\r\nIncidentalY = 330\r\n"
       "NumWaypoints = 2\r\nWaypointX = 30\r\nWaypointY = 300\r\nWaypointX = 60\r\nWaypointY = 10\r\n"
       "NumHazards = 5\r\nHazardType = 4\r\nHazardX = 100\r\nHazardY = 200\r\nHazardTotalRange = 0\r\n"
       "HazardType = 6\r\nHazardX = 120\r\nHazardY = 100\r\nHazardTotalRange = 10\r\nHazardType = 2\r\n"
       "HazardX = 140\r\nHazardY = 20\r\nHazardTotalRange = 0\r\nHazardType = 1\r\nHazardX = 160\r\n"
       "HazardY = 290\r\nHazardTotalRange = 0\r\nHazardType = 3\r\nHazardX = 180\r\nHazardY = 310\r\n"
       "HazardTotalRange = 0\r\n",
       nullptr},
      {"TeeTooHigh", "Level = flat\r\nGolferX = 50\r\nGolferY = 240\r\nTargetX = 400\r\nTargetY = 300\r\n", "tee"},
      {"TeeDeepInLand", "Level = flat\r\nGolferX = 50\r\nGolferY = 360\r\nTargetX = 400\r\nTargetY = 300\r\n", "tee"},
      {"FlagTooHigh", "Level = flat\r\nGolferX = 50\r\nGolferY = 300\r\nTargetX = 400\r\nTargetY = 190\r\n", "flag"},
      {"FlagPastTheEdge", "Level = flat\r\nGolferX = 50\r\nGolferY = 300\r\nTargetX = 512\r\nTargetY = 300\r\n",
       "flag"},
      {"AreaInTheSky",
       "Level = flat\r\nGolferX = 50\r\nGolferY = 300\r\nTargetX = 400\r\nTargetY = 300\r\n"
       "NumCollisionAreas = 1\r\nCollisionCenterX = 300\r\nCollisionCenterY = 100\r\n",
       "collision area 1"},
      // A waypoint must not lie deep in the land.
      {"WaypointDeepInLand",
       "Level = flat\r\nGolferX = 50\r\nGolferY = 300\r\nTargetX = 400\r\nTargetY = 300\r\n"
       "NumWaypoints = 2\r\nWaypointX = 30\r\nWaypointY = 300\r\nWaypointX = 60\r\nWaypointY = 500\r\n",
       "waypoint 2"},
      {"CoinInTheEarth",
       "Level = flat\r\nGolferX = 50\r\nGolferY = 300\r\nTargetX = 400\r\nTargetY = 300\r\n"
       "NumHazards = 2\r\nHazardType = 4\r\nHazardX = 100\r\nHazardY = 200\r\nHazardType = 4\r\n"
       "HazardX = 120\r\nHazardY = 301\r\n",
       "hazard 2"},
      {"TargetInTheEarth",
       "Level = flat\r\nGolferX = 50\r\nGolferY = 300\r\nTargetX = 400\r\nTargetY = 300\r\n"
       "NumHazards = 1\r\nHazardType = 6\r\nHazardX = 100\r\nHazardY = 400\r\n",
       "hazard 1"},
      {"SheepInTheSky",
       "Level = flat\r\nGolferX = 50\r\nGolferY = 300\r\nTargetX = 400\r\nTargetY = 300\r\n"
       "NumHazards = 1\r\nHazardType = 1\r\nHazardX = 100\r\nHazardY = 200\r\n",
       "hazard 1"},
      {"SwitchInTheEarth",
       "Level = flat\r\nGolferX = 50\r\nGolferY = 300\r\nTargetX = 400\r\nTargetY = 300\r\n"
       "NumPowerSwitches = 1\r\nPowerSwitchX = 100\r\nPowerSwitchY = 320\r\n",
       "power switch 1"},
      {"CheckpointInTheEarth",
       "Level = flat\r\nGolferX = 50\r\nGolferY = 300\r\nTargetX = 400\r\nTargetY = 300\r\n"
       "NumCheckpoints = 1\r\nCheckpointX = 100\r\nCheckpointY = 320\r\n",
       "checkpoint 1"},
      // Whether an object stands on the ground the course data says; a
      // hole file of no course has none to say it.
      {"ObjectOfNoCourse",
       "Level = flat\r\nGolferX = 50\r\nGolferY = 300\r\nTargetX = 400\r\nTargetY = 300\r\n"
       "NumObjects = 1\r\nObjectIndex = 0\r\nObjectPosX = 100\r\nObjectPosY = 300\r\n",
       "object 1"},
      {"IncidentalDeepInLand",
       "Level = flat\r\nGolferX = 50\r\nGolferY = 300\r\nTargetX = 400\r\nTargetY = 300\r\n"
       "NumIncidentals = 1\r\nIncidentalX = 100\r\nIncidentalY = 500\r\n",
       "incidental 1"},
      {"CountWithoutEntries",
       "Level = flat\r\nGolferX = 50\r\nGolferY = 300\r\nTargetX = 400\r\nTargetY = 300\r\nNumIncidentals = 2\r\n",
       "NumIncidentals"},
      {"OtherLevelNamed", "Level = hole01\r\nGolferX = 50\r\nGolferY = 300\r\nTargetX = 400\r\nTargetY = 300\r\n",
       "hole01"},
      {"NoTee", "Level = flat\r\nTargetX = 400\r\nTargetY = 300\r\n", "GolferX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(m_Temp / "Hole.txt", std::ios::binary | std::ios::trunc) << c.hole;
    const std::string output = (m_Temp / "flat.qap").string();
    fs::remove(output);
    std::string errors;
    const int status = RunLevelMaker((m_Temp / "flat.txt").string(), m_Temp.string(), output, &errors);
    if (!c.complaint) {
      EXPECT_EQ(0, status) << errors;
      EXPECT_TRUE(fs::exists(output));
    } else {
      EXPECT_EQ(1, status);
      EXPECT_NE(std::string::npos, errors.find(c.complaint)) << errors;
      EXPECT_FALSE(fs::exists(output));
    }
  }
}

// A hole the challenge catalogue beside the hole files plays a challenge
// on is refused when it breaks the challenge's rules: a chip-in with no
// waypoint to move the golfer to, its target without a hit radius (which
// no hole may have), each reason given.
TEST_F(CourseLevels, TheMakerRefusesChallengeHolesThatBreakTheirRules) {
  std::ofstream(m_Temp / "flat.txt", std::ios::binary)
      << "Width = 1024\nHeight = 1024\nHoleFile = Course_9_Hole_1.txt\nGround = 0 600\nGround = 1023 600\n"
         "Band = 4 1 2 3\n";
  std::ofstream(m_Temp / "Course_9_Data.txt", std::ios::binary)
      << "LandscapeType = 0\nLandscapeType = 1\nCollisionName = Fairway\nCollisionName = Green\n";
  std::ofstream(m_Temp / "Course_9_Hole_1.txt", std::ios::binary)
      << "Level = flat\nGolferX = 50\nGolferY = 290\nTargetX = 400\nTargetY = 290\nNumCollisionAreas = 1\n"
         "CollisionCenterX = 400\nCollisionCenterY = 300\nCollisionType = 0\nCollisionDiameter = 120\n"
         "NumHazards = 1\nHazardType = 6\nHazardX = 200\nHazardY = 100\nHazardTotalRange = 0\n";
  std::ofstream(m_Temp / "RuvaChallenges.txt", std::ios::binary)
      << "ChallengeType = 3\nChallengeCourse = 9\nChallengeHole = 1\n";
  const std::string output = (m_Temp / "flat.qap").string();
  std::string errors;
  EXPECT_EQ(1, RunLevelMaker((m_Temp / "flat.txt").string(), m_Temp.string(), output, &errors));
  EXPECT_NE(std::string::npos, errors.find("the chip-in has no waypoint")) << errors;
  EXPECT_NE(std::string::npos, errors.find("hazard 1 (a target) has no hit radius")) << errors;
  EXPECT_FALSE(fs::exists(output));
}

TEST_F(CourseLevels, MalformedDescriptionsAreRefused) {
  const std::string ground = "HoleFile = H.txt\nGround = 0 600\nGround = 1023 600\nBand = 4 1 2 3\n";
  struct Case {
    const char* name;
    std::string text;
    const char* complaint;
  };
  const Case cases[] = {
      {"Fine", "Width = 1024\nHeight = 1024\n" + ground, nullptr},
      {"WidthNotTiles", "Width = 1000\nHeight = 512\n" + ground, "multiple of 128"},
      {"ZeroHeight", "Width = 1024\nHeight = 0\n" + ground, "multiple of 128"},
      {"NegativeWidth", "Width = -1024\nHeight = 512\n" + ground, "multiple of 128"},
      {"TooManyTiles",
       "Width = 31744\nHeight = 256\nHoleFile = H.txt\nGround = 0 6\nGround = 31743 6\nBand = 4 1 2 3\n", "481 tiles"},
      {"GroundShort", "Width = 2048\nHeight = 512\n" + ground, "last column"},
      {"GroundBackwards",
       "Width = 1024\nHeight = 512\nHoleFile = H.txt\nGround = 0 6\nGround = 500 6\nGround = 400 6\nBand = 4 1 2 3\n",
       "left to right"},
      {"GroundBelow",
       "Width = 1024\nHeight = 512\nHoleFile = H.txt\nGround = 0 600\nGround = 1023 600\nBand = 4 1 2 3\n",
       "below the level"},
      {"NoBand", "Width = 1024\nHeight = 1024\nHoleFile = H.txt\nGround = 0 600\nGround = 1023 600\n", "Band"},
      {"BandColourTooBig", "Width = 1024\nHeight = 1024\n" + ground + "Band = 4 1 256 3\n", "0 to 255"},
      {"PatchPastEdge", "Width = 1024\nHeight = 1024\n" + ground + "Patch = 1000 1030 4 1 2 3\n", "past the level"},
      {"BlockFine", "Width = 1024\nHeight = 1024\n" + ground + "Block = 10 20 30 40 1 2 3\n", nullptr},
      {"BlockShort", "Width = 1024\nHeight = 1024\n" + ground + "Block = 10 20 30 40 1 2\n", "Block takes"},
      {"BlockNoWidth", "Width = 1024\nHeight = 1024\n" + ground + "Block = 10 20 10 40 1 2 3\n", "Block takes"},
      {"BlockUpsideDown", "Width = 1024\nHeight = 1024\n" + ground + "Block = 10 40 30 20 1 2 3\n", "Block takes"},
      {"BlockColourTooBig", "Width = 1024\nHeight = 1024\n" + ground + "Block = 10 20 30 40 1 2 300\n", "Block takes"},
      {"BlockPastEdge", "Width = 1024\nHeight = 1024\n" + ground + "Block = 1000 20 1025 40 1 2 3\n", "past the level"},
      {"BlockBelowBottom", "Width = 1024\nHeight = 1024\n" + ground + "Block = 10 1000 30 1025 1 2 3\n",
       "past the level"},
      {"FlagFine", "Width = 1024\nHeight = 1024\n" + ground + "Flag = 300 200 40 40\n", nullptr},
      {"FlagShort", "Width = 1024\nHeight = 1024\n" + ground + "Flag = 300 200 40\n", "Flag takes"},
      {"FlagColourTooBig", "Width = 1024\nHeight = 1024\n" + ground + "Flag = 300 200 40 256\n", "Flag takes"},
      {"FlagAtTheLeftEdge", "Width = 1024\nHeight = 1024\n" + ground + "Flag = 0 200 40 40\n", "past the level"},
      {"FlagClothPastEdge", "Width = 1024\nHeight = 1024\n" + ground + "Flag = 1000 200 40 40\n", "past the level"},
      {"FlagPoleOverTheTop",
       "Width = 1024\nHeight = 512\nHoleFile = H.txt\nGround = 0 30\nGround = 1023 30\nBand = 4 1 2 3\nFlag = 300 1 2 "
       "3\n",
       "past the level"},
      {"UnknownKey", "Width = 1024\nHeight = 1024\n" + ground + "Colour = 3\n", "unknown key"},
      {"NotAKeyLine", "Width = 1024\nHeight = 1024\n" + ground + "Ground 5 5\n", "key = value"},
      {"NoHoleFile", "Width = 1024\nHeight = 1024\nGround = 0 600\nGround = 1023 600\nBand = 4 1 2 3\n", "HoleFile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelDescription level;
    std::string error;
    const bool bParsed = level.Parse(c.text, &error);
    if (!c.complaint) {
      EXPECT_TRUE(bParsed) << error;
    } else {
      EXPECT_FALSE(bParsed);
      EXPECT_NE(std::string::npos, error.find(c.complaint)) << error;
    }
  }
}

TEST_F(CourseLevels, TheSurfaceFollowsTheOutlineAndTheBandsTheDepth) {
  LevelDescription level;
  std::string error;
  ASSERT_TRUE(
      level.Parse("Width = 256\nHeight = 128\nHoleFile = H.txt\nGround = 0 100\nGround = 100 0\n"
                  "Ground = 255 128\nBand = 2 10 20 30\nBand = 1 40 50 60\nPatch = 0 10 1 7 8 9\n",
                  &error))
      << error;
  // Straight lines between the points, rounded to the nearest row.
  EXPECT_EQ(100u, level.SurfaceRow(0));
  EXPECT_EQ(50u, level.SurfaceRow(50));
  EXPECT_EQ(0u, level.SurfaceRow(100));
  EXPECT_EQ(64u, level.SurfaceRow(178));  // 128 * 78 / 155 = 64.4
  EXPECT_EQ(128u, level.SurfaceRow(255));
  EXPECT_FALSE(level.IsLand(50, 49));
  EXPECT_TRUE(level.IsLand(50, 50));
  // The patch over the top row of its stretch, then the bands, the last to
  // the bottom.
  EXPECT_EQ(95u, level.SurfaceRow(5));
  EXPECT_EQ(7, level.PixelColour(5, 95).r);
  EXPECT_EQ(10, level.PixelColour(5, 96).r);
  EXPECT_EQ(10, level.PixelColour(50, 51).r);
  EXPECT_EQ(40, level.PixelColour(50, 52).r);
  EXPECT_EQ(40, level.PixelColour(50, 127).r);
  EXPECT_EQ(0, level.PixelColour(50, 10).a);
  EXPECT_EQ(255, level.PixelColour(50, 60).a);
  // Ground within reach: from the air down, from the land up to the free
  // row above; a column without land or a point outside never.
  EXPECT_TRUE(level.FindsGround(50, 40, 10));
  EXPECT_FALSE(level.FindsGround(50, 39, 10));
  EXPECT_TRUE(level.FindsGround(50, 59, 10));
  EXPECT_FALSE(level.FindsGround(50, 60, 10));
  EXPECT_FALSE(level.FindsGround(100, 5, 10));  // surface at row 0: no free row above
  EXPECT_FALSE(level.FindsGround(255, 100, 1000));
  EXPECT_FALSE(level.FindsGround(-1, 50, 10));
  EXPECT_FALSE(level.FindsGround(50, 128, 10));
}

// A cave's roof is land as a block is, drawn as rock: blotches of lighter
// and darker shades of its colour and darker points along its lower edge,
// not one flat colour.
TEST_F(CourseLevels, ARoofIsDrawnAsRockOverTheSameLand) {
  LevelDescription roof, block;
  std::string error;
  const std::string ground =
      "Width = 512\nHeight = 256\nHoleFile = H.txt\nGround = 0 200\nGround = 511 200\nBand = 2 10 20 30\n";
  ASSERT_TRUE(roof.Parse(ground + "Roof = 0 0 512 60 100 100 100\n", &error)) << error;
  ASSERT_TRUE(block.Parse(ground + "Block = 0 0 512 60 100 100 100\n", &error)) << error;
  std::set<uint32_t> shades;
  uint32_t edgeDarker = 0;
  for (uint32_t x = 0; x < 512; ++x) {
    for (uint32_t row = 0; row < 80; ++row) {
      ASSERT_EQ(block.IsLand(x, row), roof.IsLand(x, row)) << x << "," << row;
      if (row < 60) {
        EXPECT_EQ(100, block.PixelColour(x, row).r);
      }
      if (row < 60) shades.insert(roof.PixelColour(x, row).r);
    }
    if (roof.PixelColour(x, 59).r < roof.PixelColour(x, 20).r) ++edgeDarker;
  }
  EXPECT_GT(shades.size(), 10u);
  EXPECT_EQ(512u, edgeDarker) << "the lower edge is darker all along";
  EXPECT_FALSE(roof.Parse(ground + "Roof = 0 0 512 60 1 2\n", &error));
  EXPECT_NE(std::string::npos, error.find("Roof takes")) << error;
}

TEST_F(CourseLevels, BlocksStandInTheAirAsLedgesAndRoofs) {
  LevelDescription level;
  std::string error;
  // Flat ground at row 100; a ledge over columns 40 to 59, rows 60 to 69,
  // and a roof over columns 100 to 199, rows 10 to 19.
  ASSERT_TRUE(
      level.Parse("Width = 256\nHeight = 128\nHoleFile = H.txt\nGround = 0 100\nGround = 255 100\n"
                  "Band = 2 10 20 30\nBlock = 40 60 60 70 5 6 7\nBlock = 100 10 200 20 8 9 10\n",
                  &error))
      << error;
  // The outline is the ground's alone.
  EXPECT_EQ(100u, level.SurfaceRow(50));
  struct Cell {
    int64_t x, row;
    bool bLand;
    uint8_t r;
  };
  const Cell cells[] = {
      {40, 60, true, 5},  {59, 69, true, 5},   {60, 60, false, 0}, {39, 60, false, 0}, {50, 59, false, 0},
      {50, 70, false, 0}, {50, 100, true, 10}, {100, 10, true, 8}, {199, 19, true, 8}, {150, 20, false, 0},
  };
  for (const Cell& c : cells) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.row));
    EXPECT_EQ(c.bLand, level.IsLand(c.x, c.row));
    const LevelDescription::Colour colour = level.PixelColour((uint32_t)c.x, (uint32_t)c.row);
    EXPECT_EQ(c.bLand ? 255 : 0, colour.a);
    EXPECT_EQ(c.r, colour.r);
  }
  // A ledge's top is the first land below a point over it, the ground the
  // first below it.
  EXPECT_EQ(60u, level.LandRowBelow(50, 0));
  EXPECT_EQ(100u, level.LandRowBelow(50, 70));
  EXPECT_EQ(100u, level.LandRowBelow(30, 0));
  EXPECT_EQ(10u, level.LandRowBelow(150, 0));
  EXPECT_EQ(100u, level.LandRowBelow(150, 20));
  // Ground is found on a ledge from above, and from inside it upwards; a
  // point under a roof finds the ground below, not the roof.
  EXPECT_TRUE(level.FindsGround(50, 55, 5));
  EXPECT_FALSE(level.FindsGround(50, 54, 5));
  EXPECT_TRUE(level.FindsGround(50, 62, 3));
  EXPECT_TRUE(level.FindsGround(150, 90, 10));
  EXPECT_FALSE(level.FindsGround(150, 25, 10));
}

// A marker flag stands on the ground of its column as scenery: drawn, but
// not land, so that creatures walk through it.
TEST_F(CourseLevels, AFlagStandsOnTheGroundAsSceneryNotLand) {
  LevelDescription level;
  std::string error;
  // Flat ground at row 100 but for a step up to row 90 from column 60 on;
  // a flag at column 40 and one at column 70, on the step.
  ASSERT_TRUE(
      level.Parse("Width = 256\nHeight = 128\nHoleFile = H.txt\nGround = 0 100\nGround = 59 100\n"
                  "Ground = 60 90\nGround = 255 90\nBand = 2 10 20 30\nFlag = 40 200 30 20\nFlag = 70 1 2 3\n",
                  &error))
      << error;
  const uint32_t pole = LevelDescription::kFlagPoleRows, cloth = LevelDescription::kFlagClothWidth;
  const uint8_t scenery = LevelDescription::kSceneryAlpha;
  struct Cell {
    uint32_t x, row;
    uint8_t alpha, r;
  };
  const Cell cells[] = {
      // The pole from the surface up, three columns wide; nothing over it.
      {40, 99, scenery, 70},
      {39, 100 - pole, scenery, 70},
      {41, 100 - pole, scenery, 70},
      {40, 99 - pole, 0, 0},
      {38, 99, 0, 0},
      // The cloth right of the pole's top, its edge darker.
      {50, 100 - pole + 5, scenery, 200},
      {50, 100 - pole, scenery, 110},
      {41 + cloth, 100 - pole + 5, scenery, 110},
      {42 + cloth, 100 - pole + 5, 0, 0},
      {50, 100 - pole + LevelDescription::kFlagClothRows, 0, 0},
      // The ground under the pole is land as before.
      {40, 100, 255, 10},
      // The second flag stands on the step.
      {70, 89, scenery, 70},
      {70, 90 - pole, scenery, 70},
      {70, 89 - pole, 0, 0},
  };
  for (const Cell& c : cells) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.row));
    const LevelDescription::Colour colour = level.PixelColour(c.x, c.row);
    EXPECT_EQ(c.alpha, colour.a);
    EXPECT_EQ(c.r, colour.r);
    EXPECT_EQ(c.alpha == 255, level.IsLand(c.x, c.row));
  }
  // Scenery, not land: the landscape counts a pixel as land from alpha 254.
  EXPECT_LT(scenery, 254);
  EXPECT_EQ(100u, level.LandRowBelow(40, 0));
}

TEST_F(CourseLevels, EveryHoleOfEveryCourseNamesAnInstalledLevel) {
  ZymPtr<IXStorage> archive;
  {
    IXStorage* p = nullptr;
    landtest::Logged([&] { ASSERT_EQ(ZYM_OK, ZymGetSingleton<XZipManager>()->OpenArchive(ZYM_LEVEL_ARCHIVE, &p)); });
    archive.Attach(p);
  }
  ASSERT_NE(nullptr, archive.Get());
  const XZipArchive* pLevels = static_cast<XZipArchive*>(archive.Get());
  for (int course = 1; course <= 4; ++course) {
    const std::string data =
        ReadWhole(fs::path(ZYM_TEXT_DATA_DIR) / ("Course_" + std::to_string(course) + "_Data.txt"));
    const size_t at = data.find("CourseFolder = ");
    ASSERT_NE(std::string::npos, at);
    const std::string folder = data.substr(at + 15, data.find_first_of("\r\n", at) - at - 15);
    for (int h = 1; h <= 23; ++h) {
      const std::string file = "Course_" + std::to_string(course) + "_Hole_" + std::to_string(h) + ".txt";
      SCOPED_TRACE(file);
      const std::string text = ReadWhole(fs::path(ZYM_TEXT_DATA_DIR) / file);
      const size_t l = text.find("\nLevel = ");
      ASSERT_NE(std::string::npos, l);
      const std::string level = text.substr(l + 9, text.find_first_of("\r\n", l + 1) - l - 9);
      EXPECT_NE(nullptr, pLevels->FindFileEntry(("Levels/PC/" + folder + "/" + level + ".qap").c_str()))
          << folder << "/" << level;
    }
  }
}

// A course whose folder has level descriptions names in each hole file a
// level of its own, described there for that hole: the fair, the graveyard
// and the pirates' cave.
TEST_F(CourseLevels, ACourseWithItsOwnLevelsHasOnePerHole) {
  const std::pair<int, const char*> courses[] = {{2, "Funfair"}, {3, "Graveyard"}, {4, "PirateCave"}};
  for (const auto& [course, pFolder] : courses) {
    ASSERT_EQ(23u, Descriptions(pFolder).size()) << pFolder;
    const std::string data = "Course_" + std::to_string(course) + "_Data.txt";
    for (int h = 1; h <= 23; ++h) {
      const std::string file = "Course_" + std::to_string(course) + "_Hole_" + std::to_string(h) + ".txt";
      SCOPED_TRACE(file);
      HolePositions hole;
      std::string error;
      ASSERT_TRUE(hole.Parse(ReadWhole(fs::path(ZYM_TEXT_DATA_DIR) / file),
                             ReadWhole(fs::path(ZYM_TEXT_DATA_DIR) / data), &error))
          << error;
      char name[16];
      std::snprintf(name, sizeof name, "hole%02d", h);
      EXPECT_EQ(name, hole.GetLevel());
      LevelDescription level;
      ASSERT_TRUE(
          level.Parse(ReadWhole(fs::path(ZYM_LEVEL_DESCRIPTION_DIR) / pFolder / (hole.GetLevel() + ".txt")), &error))
          << error;
      EXPECT_EQ(file, level.GetHoleFile());
    }
  }
}

// The designer makes each checked-in designed description again from the
// hole file and the seed its first line names, and every position of the
// hole stands where it belongs on it: the tee and the flag over the ground
// within their searches, the coins and targets in the air, the creatures,
// the incidentals and the waypoints a challenge moves the golfer to on the
// ground.
TEST_F(CourseLevels, TheDesignerMakesTheCheckedInDescriptions) {
  // The golfer stands at the waypoints of the chip-in and targets
  // challenges, which the designer gives ground as it does the tee.
  ChallengeRules challenges;
  std::string catalogueError;
  ASSERT_TRUE(challenges.Parse(ReadWhole(fs::path(ZYM_TEXT_DATA_DIR) / "RuvaChallenges.txt"), &catalogueError))
      << catalogueError;
  for (const char* pFolder : {"England", "Funfair", "Graveyard", "PirateCave"})
    for (const fs::path& path : Descriptions(pFolder)) {
      const std::string text = ReadWhole(path);
      const std::string marker = ": made by levelmaker --describe with seed ";
      const size_t at = text.find(marker);
      if (at == std::string::npos || at > text.find('\n')) continue;
      SCOPED_TRACE(path.string());
      LevelDescription level;
      std::string error, designed;
      ASSERT_TRUE(level.Parse(text, &error)) << error;
      const uint32_t seed = (uint32_t)std::strtoul(text.c_str() + at + marker.size(), nullptr, 10);
      const std::string hole = ReadWhole(fs::path(ZYM_TEXT_DATA_DIR) / level.GetHoleFile());
      const std::string course =
          ReadWhole(fs::path(ZYM_TEXT_DATA_DIR) / HolePositions::CourseDataName(level.GetHoleFile()));
      const bool bStandAtWaypoints = ChallengeRules::StandsAtWaypoints(challenges.TypeOf(level.GetHoleFile()));
      ASSERT_TRUE(
          HoleLevelDesigner().Design(level.GetHoleFile(), hole, course, seed, &designed, &error, bStandAtWaypoints))
          << error;
      EXPECT_EQ(text, designed);
      HolePositions positions;
      ASSERT_TRUE(positions.Parse(hole, course, &error)) << error;
      if (bStandAtWaypoints) positions.StandAtWaypoints();
      for (const HolePositions::Position& p : positions.GetPositions()) {
        EXPECT_TRUE(HolePositions::Stands(p, level)) << p.what << " at " << p.x << ", " << p.row;
        // What floats has ground below it somewhere: nothing hangs over a
        // hole in the level.
        if (p.place == HolePositions::kInAir) {
          EXPECT_LT(level.SurfaceRow((uint32_t)p.x), level.GetHeight());
        }
      }
    }
}

// Every hole's level runs on past its flag, when the flag lies beyond the
// tee, for the designer's run-off, with ground in every column of it (a
// stroke that flies the green comes down on the course, not in the water
// beyond the level) and higher ground at the level's end than at the flag
// (what rolls on is stopped): the written levels as the designed ones.
TEST_F(CourseLevels, EveryHoleRunsOnPastItsFlag) {
  uint32_t holes = 0;
  for (const char* pFolder : {"England", "Funfair", "Graveyard", "PirateCave"})
    for (const fs::path& path : Descriptions(pFolder)) {
      SCOPED_TRACE(path.string());
      LevelDescription level;
      std::string error;
      ASSERT_TRUE(level.Parse(ReadWhole(path), &error)) << error;
      HolePositions hole;
      const std::string course =
          ReadWhole(fs::path(ZYM_TEXT_DATA_DIR) / HolePositions::CourseDataName(level.GetHoleFile()));
      ASSERT_TRUE(hole.Parse(ReadWhole(fs::path(ZYM_TEXT_DATA_DIR) / level.GetHoleFile()), course, &error)) << error;
      int64_t tee = -1, flag = -1;
      for (const HolePositions::Position& p : hole.GetPositions()) {
        if (p.role == HolePositions::kTee) tee = p.x;
        if (p.role == HolePositions::kFlag) flag = p.x;
      }
      ASSERT_GE(tee, 0);
      ASSERT_GE(flag, 0);
      if (flag <= tee) continue;
      ++holes;
      EXPECT_GE((int64_t)level.GetWidth() - flag, HoleLevelDesigner::kRunOff);
      uint32_t missing = 0;
      for (uint32_t x = (uint32_t)flag; x < level.GetWidth(); ++x)
        if (level.SurfaceRow(x) >= level.GetHeight()) ++missing;
      EXPECT_EQ(0u, missing) << "columns past the flag without ground";
      EXPECT_LT(level.SurfaceRow(level.GetWidth() - 1), level.SurfaceRow((uint32_t)flag));
    }
  EXPECT_EQ(92u, holes);
}

// The designer on a small course of its own: the same hole and seed give
// the same text and another seed other hills; the tee and flag get flat
// ground just under them, what floats keeps clear of the ground, the
// collision areas are painted in their surfaces' colours; positions that
// cannot share the ground are refused, and so is a course without a look.
TEST_F(CourseLevels, TheDesignerFitsTheGroundToTheHole) {
  const std::string course =
      "CourseFolder = Funfair\nNumCollisionTypes = 2\nCollisionName = Fairway\nCollisionName = Green\n"
      "CollisionName = Sand\nObjOnGround = 0\nObjOnGround = 1\n";
  const std::string hole =
      "Level = hole01\nPar = 5\nGolferX = 100\nGolferY = 300\nTargetX = 1500\nTargetY = 320\n"
      "NumHazards = 3\nHazardType = 4\nHazardX = 500\nHazardY = 250\nHazardType = 1\nHazardX = 900\n"
      "HazardY = 310\nHazardType = 6\nHazardX = 1100\nHazardY = 240\n"
      "NumCollisionAreas = 2\nCollisionType = 0\nCollisionCenterX = 1500\nCollisionCenterY = 320\n"
      "CollisionDiameter = 120\nCollisionType = 1\nCollisionCenterX = 1200\nCollisionCenterY = 330\n"
      "CollisionDiameter = 60\n"
      "NumObjects = 2\nObjectIndex = 0\nObjectPosX = 700\nObjectPosY = 150\nObjectEndPosX = 800\n"
      "ObjectEndPosY = 150\nObjectIndex = 1\nObjectPosX = 1300\nObjectPosY = 325\n";
  const HoleLevelDesigner designer;
  std::string text, again, other, error;
  ASSERT_TRUE(designer.Design("Course_9_Hole_1.txt", hole, course, 1, &text, &error)) << error;
  ASSERT_TRUE(designer.Design("Course_9_Hole_1.txt", hole, course, 1, &again, &error)) << error;
  ASSERT_TRUE(designer.Design("Course_9_Hole_1.txt", hole, course, 2, &other, &error)) << error;
  EXPECT_EQ(text, again);
  EXPECT_NE(text, other);
  for (const std::string* pText : {&text, &other}) {
    LevelDescription level;
    ASSERT_TRUE(level.Parse(*pText, &error)) << error;
    EXPECT_EQ("Course_9_Hole_1.txt", level.GetHoleFile());
    EXPECT_EQ(0u, level.GetWidth() % 128);
    EXPECT_GT(level.GetWidth(), 3000u);
    // Flat under the tee (200, 600) and the flag (3000, 640), a little
    // below each.
    for (uint32_t x : {160u, 200u, 240u}) EXPECT_EQ(616u, level.SurfaceRow(x)) << x;
    for (uint32_t x : {2900u, 3000u, 3100u}) EXPECT_EQ(656u, level.SurfaceRow(x)) << x;
    // The coin (1000, 500), the target (2200, 480) and the cable car
    // (1400 to 1600, row 300) float clear of the ground; the cannon
    // (2600, 650) and the sheep (1800, 620) find it.
    EXPECT_GE(level.SurfaceRow(1000), 528u);
    EXPECT_GE(level.SurfaceRow(2200), 508u);
    EXPECT_FALSE(level.IsLand(1400, 300));
    EXPECT_FALSE(level.IsLand(1600, 300));
    EXPECT_TRUE(level.FindsGround(2600, 650, 100));
    EXPECT_TRUE(level.FindsGround(1800, 620, 100));
    // Past the flag the level runs on: flat under the green, then a bank
    // higher and at the end a wall up to its row.
    EXPECT_GE(level.GetWidth(), 3000u + HoleLevelDesigner::kRunOff);
    const uint32_t bank = 3000 + 176 + HoleLevelDesigner::kApron + HoleLevelDesigner::kBankRun;
    EXPECT_EQ(656u, level.SurfaceRow(3000 + 176 + HoleLevelDesigner::kApron));
    EXPECT_EQ(656u - HoleLevelDesigner::kBankRows, level.SurfaceRow(bank + 8));
    EXPECT_EQ((uint32_t)HoleLevelDesigner::kWallRow, level.SurfaceRow(level.GetWidth() - 1));
    // The green and the sand in their colours, at the surface.
    const LevelDescription::Colour green = level.PixelColour(3000, level.SurfaceRow(3000));
    const LevelDescription::Colour sand = level.PixelColour(2400, level.SurfaceRow(2400) + 2);
    EXPECT_TRUE(green.g > green.r && green.g > green.b) << (int)green.r << " " << (int)green.g << " " << (int)green.b;
    EXPECT_TRUE(sand.r > 200 && sand.g > 180 && sand.b < 160)
        << (int)sand.r << " " << (int)sand.g << " " << (int)sand.b;
  }
  // The hills rise and fall somewhere between the tee and the flag.
  LevelDescription level;
  ASSERT_TRUE(level.Parse(text, &error)) << error;
  uint32_t highest = level.GetHeight(), lowest = 0;
  for (uint32_t x = 300; x < 2800; ++x) {
    highest = std::min(highest, level.SurfaceRow(x));
    lowest = std::max(lowest, level.SurfaceRow(x));
  }
  EXPECT_GT(lowest - highest, 40u);

  struct Case {
    const char* name;
    std::string hole, course;
    const char* complaint;
  };
  const Case cases[] = {
      {"SheepUnderTheTee",
       "Level = hole01\nGolferX = 100\nGolferY = 300\nTargetX = 1500\nTargetY = 320\nNumHazards = 1\n"
       "HazardType = 1\nHazardX = 100\nHazardY = 450\n",
       course, "hazard 1"},
      // A coin below the tee would need the tee's ground further down
      // than the golfer looks for it.
      {"CoinUnderTheTee",
       "Level = hole01\nGolferX = 100\nGolferY = 300\nTargetX = 1500\nTargetY = 320\nNumHazards = 1\n"
       "HazardType = 4\nHazardX = 100\nHazardY = 340\n",
       course, "tee"},
      {"NoLook", hole, "CourseFolder = Moon\nObjOnGround = 0\nObjOnGround = 1\n", "look"},
      {"UnknownObjectType", hole, "CourseFolder = Funfair\nObjOnGround = 0\n", "object 2"},
      {"NoTee", "Level = hole01\nTargetX = 1500\nTargetY = 320\n", course, "GolferX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    text.clear();
    EXPECT_FALSE(designer.Design("Course_9_Hole_1.txt", c.hole, c.course, 1, &text, &error));
    EXPECT_NE(std::string::npos, error.find(c.complaint)) << error;
    EXPECT_TRUE(text.empty());
  }
}

// Objects stand where the course data says: a cable car floats, a cannon
// stands on the ground; each end of a travelling object is checked too.
TEST_F(CourseLevels, ObjectsStandWhereTheCourseDataSays) {
  LevelDescription level;
  std::string error;
  ASSERT_TRUE(
      level.Parse("Width = 1024\nHeight = 1024\nHoleFile = H.txt\nGround = 0 600\nGround = 1023 600\n"
                  "Band = 4 1 2 3\n",
                  &error))
      << error;
  const std::string course = "ObjOnGround = 0\nObjOnGround = 1\n";
  const std::string head = "Level = flat\nGolferX = 50\nGolferY = 300\nTargetX = 400\nTargetY = 300\n";
  struct Case {
    const char* name;
    const char* objects;
    const char* missed;  // the position that does not stand; none when all do
  };
  const Case cases[] = {
      {"CableCarFloatsCannonStands",
       "NumObjects = 2\nObjectIndex = 0\nObjectPosX = 100\nObjectPosY = 100\nObjectEndPosX = 300\n"
       "ObjectEndPosY = 100\nObjectIndex = 1\nObjectPosX = 200\nObjectPosY = 295\nObjectEndPosX = 0\n"
       "ObjectEndPosY = 0\n",
       nullptr},
      {"CableCarEndInTheEarth",
       "NumObjects = 1\nObjectIndex = 0\nObjectPosX = 100\nObjectPosY = 100\nObjectEndPosX = 300\n"
       "ObjectEndPosY = 320\n",
       "object 1 end"},
      {"CannonInTheSky", "NumObjects = 1\nObjectIndex = 1\nObjectPosX = 200\nObjectPosY = 100\n", "object 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HolePositions hole;
    ASSERT_TRUE(hole.Parse(head + c.objects, course, &error)) << error;
    std::string missed;
    for (const HolePositions::Position& p : hole.GetPositions())
      if (!HolePositions::Stands(p, level)) missed += p.what;
    EXPECT_EQ(c.missed ? c.missed : "", missed);
  }
}

}  // namespace

namespace landscapelevels {

namespace fs = std::filesystem;

// The landscapes that are no golf hole: the set-up screen's six unlockable
// landscapes and the ten rope-race masks each load by name from the level
// folder with their described size, and the level maker draws a description
// whose hole file is "None" without any hole check, while a description
// naming a hole file that is missing is still refused.
TEST(SetUpLandscapes, TheUnlockableLandscapesAndRaceMasksLoadByName) {
  std::vector<std::string> names;
  for (int i = 1; i <= 6; ++i) names.push_back("Unlock" + std::to_string(i));
  for (int i = 1; i <= 10; ++i) names.push_back("RaceMask" + std::to_string(i));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    LevelDescription level;
    std::string error;
    std::ifstream in(fs::path(ZYM_LEVEL_DESCRIPTION_DIR) / "Landscapes" / (name + ".txt"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(level.Parse(text, &error)) << error;
    EXPECT_EQ(level.GetHoleFile(), "None");
    PackedLevels packed;
    auto land = landtest::MakeLandscape(128, 128);
    land->SetPaths((std::string(ZYM_INSTALLED_COMMON_DIR) + "/Levels/PC").c_str(), "", "");
    bool bLoaded = false;
    landtest::Logged([&] { bLoaded = land->CreateLevel(name.c_str(), "NewLandscape", nullptr); });
    ASSERT_TRUE(bLoaded);
    EXPECT_EQ((int32_t)level.GetWidth(), land->GetImageWidth());
    EXPECT_EQ((int32_t)level.GetHeight(), land->GetImageHeight());
  }
}

TEST(SetUpLandscapes, OnlyTheHoleFileNoneSkipsTheHoleChecks) {
  char pattern[] = "/tmp/zymlandscape.XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(pattern));
  const fs::path temp(pattern);
  const std::string body = "Width = 256\nHeight = 128\nGround = 0 100\nGround = 255 100\nBand = 1 90 80 70\n";
  for (const char* pHole : {"None", "NoSuchHole.txt"}) {
    SCOPED_TRACE(pHole);
    const fs::path description = temp / "Plain.txt";
    std::ofstream(description) << "HoleFile = " << pHole << "\n" << body;
    const std::string output = (temp / "Plain.qap").string();
    const std::string command = std::string(ZYM_LEVELMAKER_TOOL) + " '" + description.string() + "' '" +
                                ZYM_TEXT_DATA_DIR + "' '" + output + "' >/dev/null 2>/dev/null";
    const int status = std::system(command.c_str());
    const bool bNone = std::string(pHole) == "None";
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, bNone ? 0 : 1);
    EXPECT_EQ(fs::exists(output), bNone);
    fs::remove(output);
  }
  fs::remove_all(temp);
}

}  // namespace landscapelevels
