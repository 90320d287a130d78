// The holes' and courses' pictures drawn at build time from the holes'
// levels, read back from the installed screens folder with a reader of
// their own: each hole's picture has the size the screens take, its sky is
// its course backdrop's (read here from the bundle description), its land
// rises and falls where the level's ground does, its flag stands where the
// hole's flag is, and no two holes of a course look the same; each course's
// picture holds its career holes. The challenge holes fit the rules of the
// challenges played on them, and the rules catch holes that do not.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ChallengeRules.h"
#include "HolePicture.h"
#include "HolePositions.h"
#include "LevelDescription.h"
#include "TestDataPaths.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An uncompressed 32-bit TGA read as the game's files are written: rows
// from the top (descriptor bit 5) or from the bottom, blue, green, red,
// alpha. Pixels as 0xRRGGBB; empty when the file is anything else.
struct Picture {
  uint32_t width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t At(uint32_t x, uint32_t y) const { return rgb[(size_t)y * width + x]; }
};

Picture ReadTga(const fs::path& path) {
  const std::string b = ReadBytes(path);
  Picture p;
  if (b.size() < 18 || b[1] != 0 || b[2] != 2 || (uint8_t)b[16] != 32) return p;
  const uint32_t idLength = (uint8_t)b[0];
  const uint32_t w = (uint8_t)b[12] | (uint32_t)(uint8_t)b[13] << 8, h = (uint8_t)b[14] | (uint32_t)(uint8_t)b[15] << 8;
  const bool bTopDown = ((uint8_t)b[17] & 0x20) != 0;
  if (b.size() < 18 + idLength + (size_t)w * h * 4) return p;
  p.width = w;
  p.height = h;
  p.rgb.resize((size_t)w * h);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      const uint8_t* q = (const uint8_t*)b.data() + 18 + idLength + ((size_t)y * w + x) * 4;
      p.rgb[(size_t)(bTopDown ? y : h - 1 - y) * w + x] = (uint32_t)q[2] << 16 | (uint32_t)q[1] << 8 | q[0];
    }
  return p;
}

// The single value of a "key = value" line.
std::string Value(const std::string& text, const std::string& key) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, key.size(), key) != 0) continue;
    const size_t eq = line.find('=', key.size());
    if (eq == std::string::npos || line.find_first_not_of(" \t", key.size()) != eq) continue;
    const size_t v = line.find_first_not_of(" \t", eq + 1);
    return v == std::string::npos ? std::string() : line.substr(v);
  }
  return {};
}

// The sky of a course: the sixth word after "Node =" of the "Sky" node in
// the section "[Mesh <folder>]" of any bundle description.
uint32_t SkyFromBundles(const std::string& folder) {
  for (const auto& e : fs::directory_iterator(ZYM_BUNDLE_DESCRIPTION_DIR)) {
    std::istringstream lines(ReadBytes(e.path()));
    std::string line;
    bool bInside = false;
    while (std::getline(lines, line)) {
      if (!line.empty() && line[0] == '[') bInside = line == "[Mesh " + folder + "]";
      std::istringstream words(line);
      std::string w[7];
      for (std::string& word : w) words >> word;
      if (bInside && w[0] == "Node" && w[2] == "Sky") return (uint32_t)(std::stoul(w[6], nullptr, 16) >> 8);
    }
  }
  return 0xFFFFFFFFu;
}

double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
  const double n = (double)a.size();
  double ma = 0, mb = 0;
  for (size_t i = 0; i < a.size(); ++i) ma += a[i] / n, mb += b[i] / n;
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    ab += (a[i] - ma) * (b[i] - mb);
    aa += (a[i] - ma) * (a[i] - ma);
    bb += (b[i] - mb) * (b[i] - mb);
  }
  return aa == 0 || bb == 0 ? 0 : ab / std::sqrt(aa * bb);
}

const char* const kFolders[] = {"England", "Funfair", "Graveyard", "PirateCave"};
const fs::path kScreens = fs::path(ZYM_INSTALLED_COMMON_DIR) / "RuvaScreens";

}  // namespace

// Every hole of every course: the picture its hole file names is 64 by 32,
// the course's sky fills part of it, its land's top edge follows the level's
// ground (the columns where the ground is high show land higher), the
// flag's red cloth is beside the flag's column, and the course's 23
// pictures all differ.
TEST(HolePictures, EachHoleShowsItsOwnGroundUnderItsCoursesSky) {
  for (uint32_t c = 0; c < 4; ++c) {
    SCOPED_TRACE(kFolders[c]);
    const uint32_t sky = SkyFromBundles(kFolders[c]);
    ASSERT_NE(0xFFFFFFFFu, sky);
    std::set<std::vector<uint32_t>> seen;
    uint32_t shaped = 0, flat = 0;
    for (uint32_t h = 1; h <= 23; ++h) {
      const std::string holeFile = "Course_" + std::to_string(c + 1) + "_Hole_" + std::to_string(h) + ".txt";
      SCOPED_TRACE(holeFile);
      const std::string holeText = ReadBytes(fs::path(ZYM_TEXT_DATA_DIR) / holeFile);
      const Picture p = ReadTga(kScreens / Value(holeText, "InfoImage"));
      ASSERT_EQ(64u, p.width);
      ASSERT_EQ(32u, p.height);
      EXPECT_TRUE(seen.insert(p.rgb).second) << "the same picture as another hole's";
      // The sky takes an eighth of the picture at least (under a cave's
      // roof too).
      EXPECT_GE(8 * std::count(p.rgb.begin(), p.rgb.end(), sky), (long)p.rgb.size());

      LevelDescription level;
      std::string error;
      ASSERT_TRUE(level.Parse(
          ReadBytes(fs::path(ZYM_LEVEL_DESCRIPTION_DIR) / kFolders[c] / (Value(holeText, "Level") + ".txt")), &error))
          << error;
      // The land's top edge per column against the ground's row under the
      // column's middle; the marks' columns are left out.
      const int64_t flagX = 2 * std::stoll(Value(holeText, "TargetX"));
      const int64_t teeX = 2 * std::stoll(Value(holeText, "GolferX"));
      const double across = (double)level.GetWidth() / p.width;
      std::vector<double> picture, ground;
      for (uint32_t x = 0; x < p.width; ++x) {
        const int64_t middle = (int64_t)((x + 0.5) * across);
        if (std::llabs(middle - flagX) < 6 * across || std::llabs(middle - teeX) < 3 * across) continue;
        // The land's top: below the lowest sky texel (a cave's roof hangs
        // above the sky).
        uint32_t y = p.height;
        while (y > 0 && p.At(x, y - 1) != sky) --y;
        picture.push_back(y);
        ground.push_back(level.SurfaceRow((uint32_t)middle));
      }
      const auto [lo, hi] = std::minmax_element(ground.begin(), ground.end());
      // Ground that rises and falls by a few texels' rows (the picture
      // stretches flat ground up to 2.5 times) shows it.
      if (*hi - *lo > across / 2) {
        EXPECT_GT(Correlation(picture, ground), 0.8);
      }
      ++(*hi - *lo > across / 2 ? shaped : flat);
      // The cloth flies right of the pole, within a texel or two of it.
      bool bCloth = false;
      const int64_t flagColumn = (int64_t)(flagX / across);
      for (uint32_t y = 0; y < p.height; ++y)
        for (int64_t x = flagColumn; x <= flagColumn + 5 && x < (int64_t)p.width; ++x)
          bCloth = bCloth || p.At((uint32_t)x, y) == HolePicture::kClothColour;
      EXPECT_TRUE(bCloth) << "no flag near column " << flagColumn;
    }
    // Most holes have ground whose shape the picture is held to.
    EXPECT_GT(shaped, flat);
  }
}

// Each course's picture is 64 by 64 and holds its 18 career holes: the
// course's sky in each of them and a flag (its pole, or its cloth where the
// pole stands at the cell's edge) in each.
TEST(HolePictures, EachCoursePictureHoldsItsCareerHoles) {
  for (uint32_t c = 0; c < 4; ++c) {
    SCOPED_TRACE(kFolders[c]);
    const std::string data = ReadBytes(fs::path(ZYM_TEXT_DATA_DIR) / ("Course_" + std::to_string(c + 1) + "_Data.txt"));
    const Picture p = ReadTga(kScreens / Value(data, "CourseGraphicResource"));
    ASSERT_EQ(64u, p.width);
    ASSERT_EQ(64u, p.height);
    const uint32_t sky = SkyFromBundles(kFolders[c]);
    // The grid's cells, each 20 by 9 with a texel between.
    uint32_t cells = 0;
    for (uint32_t row = 0; row < 6; ++row)
      for (uint32_t column = 0; column < 3; ++column) {
        bool bSky = false, bFlag = false;
        for (uint32_t y = 2 + row * 10; y < 2 + row * 10 + 9; ++y)
          for (uint32_t x = 1 + column * 21; x < 1 + column * 21 + 20; ++x) {
            bSky = bSky || p.At(x, y) == sky;
            bFlag = bFlag || p.At(x, y) == HolePicture::kPoleColour || p.At(x, y) == HolePicture::kClothColour;
          }
        cells += bSky && bFlag;
      }
    EXPECT_EQ(18u, cells);
  }
}

// Every challenge hole of every course fits the rules of its challenge.
TEST(ChallengeHoles, EachFitsItsChallengesRules) {
  ChallengeRules rules;
  std::string error;
  ASSERT_TRUE(rules.Parse(ReadBytes(fs::path(ZYM_TEXT_DATA_DIR) / "RuvaChallenges.txt"), &error)) << error;
  uint32_t challenges = 0;
  for (uint32_t c = 0; c < 4; ++c)
    for (uint32_t h = 1; h <= 23; ++h) {
      const std::string holeFile = "Course_" + std::to_string(c + 1) + "_Hole_" + std::to_string(h) + ".txt";
      const ChallengeRules::Type type = rules.TypeOf(holeFile);
      if (type == ChallengeRules::kNone) continue;
      ++challenges;
      SCOPED_TRACE(holeFile);
      const std::string holeText = ReadBytes(fs::path(ZYM_TEXT_DATA_DIR) / holeFile);
      const std::string course = ReadBytes(fs::path(ZYM_TEXT_DATA_DIR) / HolePositions::CourseDataName(holeFile));
      HolePositions hole;
      ASSERT_TRUE(hole.Parse(holeText, course, &error)) << error;
      if (ChallengeRules::StandsAtWaypoints(type)) hole.StandAtWaypoints();
      LevelDescription level;
      ASSERT_TRUE(level.Parse(
          ReadBytes(fs::path(ZYM_LEVEL_DESCRIPTION_DIR) / kFolders[c] / (Value(holeText, "Level") + ".txt")), &error))
          << error;
      for (const std::string& broken : ChallengeRules::Check(type, holeText, course, hole, level))
        ADD_FAILURE() << broken;
    }
  EXPECT_EQ(20u, challenges);
}

// The rules on a flat level of their own (ground at row 600, and a box of
// land on it walling in the air over columns 1720 to 1879): each case a
// hole that breaks one rule, or none.
TEST(ChallengeHoles, TheRulesCatchHolesThatDoNotFit) {
  LevelDescription level;
  std::string error;
  ASSERT_TRUE(
      level.Parse("Width = 2048\nHeight = 1024\nHoleFile = Course_9_Hole_1.txt\nGround = 0 600\n"
                  "Ground = 2047 600\nBand = 4 1 2 3\nBlock = 1700 300 1900 320 1 2 3\n"
                  "Block = 1700 300 1720 600 1 2 3\nBlock = 1880 300 1900 600 1 2 3\n",
                  &error))
      << error;
  // Type 0 is "Green" (the surface kind 1), type 1 "Sand".
  const std::string course =
      "LandscapeType = 0\nLandscapeType = 1\nLandscapeType = 3\nCollisionName = Fairway\nCollisionName = Green\n"
      "CollisionName = Sand\n";
  const std::string tee = "Level = x\nGolferX = 50\nGolferY = 290\nTargetX = 800\nTargetY = 290\n";
  auto target = [](uint32_t x, uint32_t y, uint32_t round, uint32_t radius) {
    return "HazardType = 6\nHazardX = " + std::to_string(x) + "\nHazardY = " + std::to_string(y) +
           "\nHazardTotalRange = " + std::to_string(radius) + "\nHazardSkillShotRound = " + std::to_string(round) +
           "\n";
  };
  const std::string green =
      "NumCollisionAreas = 1\nCollisionCenterX = 800\nCollisionCenterY = 300\n"
      "CollisionType = 0\nCollisionDiameter = 120\n";
  const std::string waypoints = "NumWaypoints = 1\nWaypointX = 500\nWaypointY = 290\n";
  struct Case {
    const char* name;
    ChallengeRules::Type type;
    std::string hole;
    const char* complaint;  // nullptr: fits
  };
  const Case cases[] = {
      {"SkillShotTwoGroups", ChallengeRules::kSkillShot,
       tee + "NumHazards = 3\n" + target(300, 200, 1, 10) + target(400, 200, 2, 10) + target(500, 200, 0, 10), nullptr},
      {"TargetWithoutRadius", ChallengeRules::kKeepUps, tee + "NumHazards = 1\n" + target(300, 200, 0, 0),
       "no hit radius"},
      {"TargetWalledIn", ChallengeRules::kTimeAttack, tee + "NumHazards = 1\n" + target(900, 225, 0, 10),
       "not in the air the tee's air reaches"},
      {"SkillShotOnlyGroupZero", ChallengeRules::kSkillShot, tee + "NumHazards = 1\n" + target(300, 200, 0, 10),
       "no sheep or target in group 1"},
      {"SkillShotGroupMissing", ChallengeRules::kSkillShot,
       tee + "NumHazards = 2\n" + target(300, 200, 1, 10) + target(400, 200, 3, 10), "a skill-shot group is missing"},
      {"SkillShotGroupTooBig", ChallengeRules::kSkillShot,
       tee + "NumHazards = 6\n" + target(100, 200, 1, 10) + target(200, 200, 1, 10) + target(300, 200, 1, 10) +
           target(400, 200, 1, 10) + target(500, 200, 1, 10) + target(600, 200, 1, 10),
       "more than the 5 shown"},
      {"TimeAttackWithNothingToHit", ChallengeRules::kTimeAttack, tee, "won before the first stroke"},
      {"ChipInFits", ChallengeRules::kChipIn, tee + green + waypoints, nullptr},
      {"ChipInWithoutWaypoints", ChallengeRules::kChipIn, tee + green, "no waypoint"},
      {"ChipInWithTheFlagOffTheGreen", ChallengeRules::kChipIn,
       tee + waypoints +
           "NumCollisionAreas = 1\nCollisionCenterX = 800\nCollisionCenterY = 300\nCollisionType = 1\n"
           "CollisionDiameter = 120\n",
       "on no green"},
      {"TargetsWithAFloatingWaypoint", ChallengeRules::kTargets,
       tee + "NumWaypoints = 1\nWaypointX = 500\nWaypointY = 100\n", "waypoint 1"},
      {"TargetsFits", ChallengeRules::kTargets, tee + waypoints, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HolePositions hole;
    ASSERT_TRUE(hole.Parse(c.hole, course, &error)) << error;
    if (ChallengeRules::StandsAtWaypoints(c.type)) hole.StandAtWaypoints();
    const std::vector<std::string> broken = ChallengeRules::Check(c.type, c.hole, course, hole, level);
    if (!c.complaint) {
      EXPECT_TRUE(broken.empty()) << broken.front();
    } else {
      ASSERT_EQ(1u, broken.size()) << (broken.empty() ? std::string("nothing") : broken.back());
      EXPECT_NE(std::string::npos, broken[0].find(c.complaint)) << broken[0];
    }
  }
}

// The catalogue gives each challenge's hole its type; a hole it does not
// name, or a file name that is no hole's, has none; a catalogue whose
// blocks do not pair up is refused.
TEST(ChallengeHoles, TheCatalogueNamesTheChallengeOfEachHole) {
  ChallengeRules rules;
  std::string error;
  ASSERT_TRUE(
      rules.Parse("ChallengeType = 3\nChallengeCourse = 2\nChallengeHole = 21\n"
                  "ChallengeType = 5\r\nChallengeCourse = 4\r\nChallengeHole = 23\r\n",
                  &error))
      << error;
  EXPECT_EQ(ChallengeRules::kChipIn, rules.TypeOf("Course_2_Hole_21.txt"));
  EXPECT_EQ(ChallengeRules::kKeepUps, rules.TypeOf("Course_4_Hole_23.txt"));
  EXPECT_EQ(ChallengeRules::kNone, rules.TypeOf("Course_2_Hole_22.txt"));
  EXPECT_EQ(ChallengeRules::kNone, rules.TypeOf("Course_2_Hole_21.txt.bak"));
  EXPECT_EQ(ChallengeRules::kNone, rules.TypeOf("Hole.txt"));
  EXPECT_TRUE(ChallengeRules::StandsAtWaypoints(ChallengeRules::kTargets));
  EXPECT_FALSE(ChallengeRules::StandsAtWaypoints(ChallengeRules::kTimeAttack));
  EXPECT_FALSE(rules.Parse("ChallengeType = 3\nChallengeCourse = 2\n", &error));
  EXPECT_FALSE(rules.Parse("ChallengeType = 9\nChallengeCourse = 2\nChallengeHole = 1\n", &error));
  EXPECT_FALSE(rules.Parse("ChallengeType = x\nChallengeCourse = 2\nChallengeHole = 1\n", &error));
}
