// levelmaker: draws a level from its text description and writes it as a
// level file (a binary object archive whose root is the level container).
// Usage: levelmaker <description> <text folder> <output .qap>
//
// Before anything is written the hole file the description names (read
// from the text folder) is checked: its "Level" must be the output's base
// name, and its tee, flag, collision areas, waypoints and incidentals must
// each find the drawn ground within the reach the game searches. A
// description that fails is refused with the reason and status 1. A level
// that is no golf hole (the set-up screen's unlockable landscapes and the
// rope-race masks) names the hole file "None" and has nothing to check.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ArchiveBytes.h"
#include "HolePositions.h"
#include "LevelDescription.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "landscape/PCLandscape.h"
#include "shell/PlobsVAZMain.h"

namespace {

// The hole file of a level that is no golf hole.
const std::string kNoHole = "None";

bool ReadWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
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

// The hole file's level name and positions against the drawn ground.
bool CheckHole(const LevelDescription& level, const std::string& descriptionPath, const std::string& textFolder,
               const std::string& outputPath) {
  std::string text, error;
  const std::string holePath = textFolder + "/" + level.GetHoleFile();
  HolePositions hole;
  if (!ReadWhole(holePath, text) || !hole.Parse(text, &error)) {
    std::fprintf(stderr, "levelmaker: %s: %s\n", holePath.c_str(), error.empty() ? "cannot be read" : error.c_str());
    return false;
  }
  if (hole.GetLevel() != BaseName(outputPath)) {
    std::fprintf(stderr, "levelmaker: %s names the level \"%s\", not \"%s\"\n", holePath.c_str(),
                 hole.GetLevel().c_str(), BaseName(outputPath).c_str());
    return false;
  }
  bool bAllOnGround = true;
  for (const HolePositions::Position& p : hole.GetPositions())
    if (!level.FindsGround(p.x, p.row, p.limit)) {
      std::fprintf(stderr, "levelmaker: %s: the %s at (%lld, %lld) finds no ground within %u rows\n",
                   descriptionPath.c_str(), p.what.c_str(), (long long)p.x, (long long)p.row, p.limit);
      bAllOnGround = false;
    }
  return bAllOnGround;
}

int Make(const std::string& descriptionPath, const std::string& textFolder, const std::string& outputPath) {
  std::string text, error;
  if (!ReadWhole(descriptionPath, text)) {
    std::fprintf(stderr, "levelmaker: cannot read %s\n", descriptionPath.c_str());
    return 1;
  }
  LevelDescription level;
  if (!level.Parse(text, &error)) {
    std::fprintf(stderr, "levelmaker: %s: %s\n", descriptionPath.c_str(), error.c_str());
    return 1;
  }
  if (level.GetHoleFile() != kNoHole && !CheckHole(level, descriptionPath, textFolder, outputPath)) return 1;

  // Only a level that passed its checks needs the engine: its classes (the
  // level container, its shaders and images and the archive writer) come
  // from its units, whose start-up costs more than all the checks.
  ZymStartup();
  if (ZymInitialize(0) != ZYM_OK) {
    std::fprintf(stderr, "levelmaker: the engine did not start\n");
    ZymCleanup();
    return 1;
  }
  ZymClassManager::InitAllClasses();
  const std::string bytes = DrawAndArchive(level);
  ZymCleanup();
  if (bytes.empty()) {
    std::fprintf(stderr, "levelmaker: %s could not be drawn and archived\n", descriptionPath.c_str());
    return 1;
  }
  std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), (std::streamsize)bytes.size());
  out.close();
  if (!out) {
    std::fprintf(stderr, "levelmaker: cannot write %s\n", outputPath.c_str());
    std::remove(outputPath.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: levelmaker <description> <text folder> <output .qap>\n");
    return 2;
  }
  return Make(argv[1], argv[2], argv[3]);
}
