// levelmaker: draws a level from its text description and writes it as a
// level file (a binary object archive whose root is the level container).
// Usage: levelmaker <description> <text folder> <output .qap>
// An output named <level>.qap.zip gets the level deflated as the one entry
// of a zip archive (for zippack to pack with the others), not loose.
//
// levelmaker --each <text folder> <description> <output> [<description>
// <output>...] makes every level given, as the same number of single runs
// would, in one process: the engine starts once for all of them. A level
// refused or not written is said and the others are still made; the status
// is then 1.
//
// Before anything is written the hole file the description names (read
// from the text folder) is checked: its "Level" must be the output's base
// name, and its tee, flag, collision areas, waypoints and incidentals must
// each find the drawn ground within the reach the game searches; a hole
// the challenge catalogue (RuvaChallenges.txt beside the hole files) plays
// a challenge on must also fit that challenge's rules (ChallengeRules). A
// description that fails is refused with the reason and status 1. A level
// that is no golf hole (the set-up screen's unlockable landscapes and the
// rope-race masks) names the hole file "None" and has nothing to check.
//
// levelmaker --describe <hole file> <seed> writes the description of a
// level designed for the hole (its course data read from beside it) to
// standard output; the same hole and seed give the same text.
//
// The front end's pictures of the holes and the courses are drawn from the
// same descriptions by levelpicture, which needs no engine.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "ChallengeRules.h"
#include "HoleLevelDesigner.h"
#include "HolePositions.h"
#include "LevelDescription.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "ZipWriter.h"
#include "landscape/PCLandscape.h"
#include "shell/PlobsVAZMain.h"

namespace {

// The hole file of a level that is no golf hole.
const std::string kNoHole = "None";
// The golf challenges' catalogue among the text data.
const char* const kChallengeCatalogue = "RuvaChallenges.txt";

bool ReadWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// An output of this ending is a zip archive of the level.
const std::string kZipEnding = ".zip";

bool IsZipped(const std::string& path) {
  return path.size() > kZipEnding.size() &&
         path.compare(path.size() - kZipEnding.size(), std::string::npos, kZipEnding) == 0;
}

// The file name, without ".zip" for a zipped level.
std::string FileName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (IsZipped(name)) name.resize(name.size() - kZipEnding.size());
  return name;
}

std::string BaseName(const std::string& path) {
  std::string name = FileName(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The level drawn into a blank landscape and archived; empty on failure.
std::string DrawAndArchive(const LevelDescription& level) {
  auto land = std::make_unique<PCLandscape>();
  land->SetBaseWorldUnitsPerPixel(0.24f);
  if (!land->CreateBlankLandscape(level.GetWidth(), level.GetHeight(), false, XColor4ub{0, 0, 0, 0})) return {};
  for (uint32_t row = 0; row < level.GetHeight(); ++row)
    for (uint32_t x = 0; x < level.GetWidth(); ++x) {
      const LevelDescription::Colour c = level.PixelColour(x, row);
      if (c.a != 0) land->SetImagePixel((int32_t)x, (int32_t)row, XColor4ub{c.r, c.g, c.b, c.a});
    }
  return ArchiveBytes::Write(land->GetLevelContainer());
}

// The challenge played on a hole, from the catalogue beside the hole files
// (a test's text folder may have none: no challenge); false, said, when the
// catalogue is malformed.
bool ChallengeOf(const std::string& textFolder, const std::string& holeFile, ChallengeRules::Type* pType) {
  std::string catalogue, error;
  ChallengeRules challenges;
  *pType = ChallengeRules::kNone;
  if (!ReadWhole(textFolder + "/" + kChallengeCatalogue, catalogue)) return true;
  if (!challenges.Parse(catalogue, &error)) {
    std::fprintf(stderr, "levelmaker: %s/%s: %s\n", textFolder.c_str(), kChallengeCatalogue, error.c_str());
    return false;
  }
  *pType = challenges.TypeOf(holeFile);
  return true;
}

// The hole file's level name and positions against the drawn ground.
bool CheckHole(const LevelDescription& level, const std::string& descriptionPath, const std::string& textFolder,
               const std::string& outputPath) {
  std::string text, courseData, error;
  const std::string holePath = textFolder + "/" + level.GetHoleFile();
  const std::string courseName = HolePositions::CourseDataName(level.GetHoleFile());
  // A hole file of no course (a test's) has no course data: its objects,
  // if any, are refused for want of their types.
  if (!courseName.empty() && !ReadWhole(textFolder + "/" + courseName, courseData)) {
    std::fprintf(stderr, "levelmaker: %s/%s cannot be read\n", textFolder.c_str(), courseName.c_str());
    return false;
  }
  HolePositions hole;
  if (!ReadWhole(holePath, text) || !hole.Parse(text, courseData, &error)) {
    std::fprintf(stderr, "levelmaker: %s: %s\n", holePath.c_str(), error.empty() ? "cannot be read" : error.c_str());
    return false;
  }
  if (hole.GetLevel() != BaseName(outputPath)) {
    std::fprintf(stderr, "levelmaker: %s names the level \"%s\", not \"%s\"\n", holePath.c_str(),
                 hole.GetLevel().c_str(), BaseName(outputPath).c_str());
    return false;
  }
  ChallengeRules::Type challenge = ChallengeRules::kNone;
  if (!ChallengeOf(textFolder, level.GetHoleFile(), &challenge)) return false;
  if (ChallengeRules::StandsAtWaypoints(challenge)) hole.StandAtWaypoints();
  bool bAllStand = true;
  for (const std::string& rule : ChallengeRules::Check(challenge, text, courseData, hole, level)) {
    std::fprintf(stderr, "levelmaker: %s: %s\n", descriptionPath.c_str(), rule.c_str());
    bAllStand = false;
  }
  for (const HolePositions::Position& p : hole.GetPositions())
    if (!HolePositions::Stands(p, level)) {
      if (p.place == HolePositions::kInAir)
        std::fprintf(stderr, "levelmaker: %s: the %s at (%lld, %lld) lies inside the land\n", descriptionPath.c_str(),
                     p.what.c_str(), (long long)p.x, (long long)p.row);
      else
        std::fprintf(stderr, "levelmaker: %s: the %s at (%lld, %lld) finds no ground within %u rows\n",
                     descriptionPath.c_str(), p.what.c_str(), (long long)p.x, (long long)p.row, p.limit);
      bAllStand = false;
    }
  return bAllStand;
}

// The level read from its description and checked against its hole file;
// false, said, when it is refused.
bool ReadChecked(const std::string& descriptionPath, const std::string& textFolder, const std::string& outputPath,
                 LevelDescription* pLevel) {
  std::string text, error;
  if (!ReadWhole(descriptionPath, text)) {
    std::fprintf(stderr, "levelmaker: cannot read %s\n", descriptionPath.c_str());
    return false;
  }
  if (!pLevel->Parse(text, &error)) {
    std::fprintf(stderr, "levelmaker: %s: %s\n", descriptionPath.c_str(), error.c_str());
    return false;
  }
  return pLevel->GetHoleFile() == kNoHole || CheckHole(*pLevel, descriptionPath, textFolder, outputPath);
}

// The level drawn and written to its output (the engine started); false,
// said, when it is not.
bool Write(const LevelDescription& level, const std::string& descriptionPath, const std::string& outputPath) {
  const std::string bytes = DrawAndArchive(level);
  if (bytes.empty()) {
    std::fprintf(stderr, "levelmaker: %s could not be drawn and archived\n", descriptionPath.c_str());
    return false;
  }
  if (IsZipped(outputPath)) {
    ZipWriter zip;
    if (!zip.Open(outputPath) || !zip.AddDeflated(FileName(outputPath), bytes.data(), bytes.size()) || !zip.Finish()) {
      std::fprintf(stderr, "levelmaker: %s\n", zip.GetError().c_str());
      return false;
    }
    return true;
  }
  std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), (std::streamsize)bytes.size());
  out.close();
  if (!out) {
    std::fprintf(stderr, "levelmaker: cannot write %s\n", outputPath.c_str());
    std::remove(outputPath.c_str());
    return false;
  }
  return true;
}

// A level's description and its output.
struct Level {
  std::string description;
  std::string output;
};

int Make(const std::string& textFolder, const std::vector<Level>& levels) {
  int status = 0;
  bool bStarted = false;
  for (const Level& made : levels) {
    LevelDescription level;
    if (!ReadChecked(made.description, textFolder, made.output, &level)) {
      status = 1;
      continue;
    }
    // Only a level that passed its checks needs the engine: its classes
    // (the level container, its shaders and images and the archive
    // writer) come from its units, whose start-up costs more than all the
    // checks, so it starts once, for the first such level.
    if (!bStarted) {
      ZymStartup();
      if (ZymInitialize(0) != ZYM_OK) {
        std::fprintf(stderr, "levelmaker: the engine did not start\n");
        ZymCleanup();
        return 1;
      }
      ZymClassManager::InitAllClasses();
      bStarted = true;
    }
    if (!Write(level, made.description, made.output)) status = 1;
  }
  if (bStarted) ZymCleanup();
  return status;
}

int Describe(const std::string& holePath, const std::string& seedText) {
  char* pEnd = nullptr;
  const unsigned long seed = std::strtoul(seedText.c_str(), &pEnd, 10);
  if (seedText.empty() || *pEnd != '\0' || seedText[0] == '-' || seed > 0xFFFFFFFFul) {
    std::fprintf(stderr, "levelmaker: the seed \"%s\" is not a number\n", seedText.c_str());
    return 2;
  }
  const size_t slash = holePath.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : holePath.substr(0, slash);
  const std::string holeName = slash == std::string::npos ? holePath : holePath.substr(slash + 1);
  const std::string courseName = HolePositions::CourseDataName(holeName);
  std::string hole, course, text, error;
  if (!ReadWhole(holePath, hole) || courseName.empty() || !ReadWhole(folder + "/" + courseName, course)) {
    std::fprintf(stderr, "levelmaker: %s or its course data cannot be read\n", holePath.c_str());
    return 1;
  }
  // The golfer stands at the waypoints of a chip-in or targets challenge.
  ChallengeRules::Type challenge = ChallengeRules::kNone;
  if (!ChallengeOf(folder, holeName, &challenge)) return 1;
  if (!HoleLevelDesigner().Design(holeName, hole, course, (uint32_t)seed, &text, &error,
                                  ChallengeRules::StandsAtWaypoints(challenge))) {
    std::fprintf(stderr, "levelmaker: %s: %s\n", holePath.c_str(), error.c_str());
    return 1;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--describe") return Describe(argv[2], argv[3]);
  if (argc >= 5 && argc % 2 == 1 && std::string(argv[1]) == "--each") {
    std::vector<Level> levels;
    for (int i = 3; i < argc; i += 2) levels.push_back({argv[i], argv[i + 1]});
    return Make(argv[2], levels);
  }
  if (argc != 4 || std::string(argv[1]).rfind("--", 0) == 0) {
    std::fprintf(stderr,
                 "usage: levelmaker <description> <text folder> <output .qap or .qap.zip>\n"
                 "       levelmaker --each <text folder> <description> <output> [<description> <output>...]\n"
                 "       levelmaker --describe <hole file> <seed>\n");
    return 2;
  }
  return Make(argv[2], {{argv[1], argv[3]}});
}
