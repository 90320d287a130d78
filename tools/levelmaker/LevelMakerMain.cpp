// levelmaker: draws a level from its text description and writes it as a
// level file (a binary object archive whose root is the level container).
// Usage: levelmaker <description> <text folder> <output .qap>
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
// levelmaker --picture <description> <text folder> <bundle folder>
// <screens folder> draws the hole's picture (HolePicture) from the level
// and the hole file it names, under the sky of the hole's course, and
// writes it into the screens folder under the name the hole file's
// "InfoImage" gives. levelmaker --course-picture <course number> <text
// folder> <level folder> <bundle folder> <screens folder> draws the
// course's career holes into the picture its "CourseGraphicResource"
// names. The course's sky is read from the bundle description of the
// course folder's name (any case).
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "ChallengeRules.h"
#include "HoleLevelDesigner.h"
#include "HolePicture.h"
#include "HolePositions.h"
#include "ImageList.h"
#include "LevelDescription.h"
#include "TgaImage.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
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

// The single value of "key = value" in a text data file; empty when the
// key is missing or repeated.
std::string OneValue(const std::string& text, const std::string& key) {
  std::string found, line;
  uint32_t count = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line.compare(first, key.size(), key) != 0) continue;
    const size_t eq = line.find_first_not_of(" \t", first + key.size());
    if (eq == std::string::npos || line[eq] != '=') continue;
    const size_t v = line.find_first_not_of(" \t", eq + 1);
    found = v == std::string::npos ? std::string() : line.substr(v, line.find_last_not_of(" \t") - v + 1);
    ++count;
  }
  return count == 1 ? found : std::string();
}

// The sky of the course folder: from the bundle description whose name is
// the folder's in any case.
bool CourseSky(const std::string& bundleFolder, const std::string& folder, uint32_t* pSky) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string lower = folder;
  for (char& c : lower) c = (char)std::tolower((unsigned char)c);
  for (const fs::directory_entry& e : fs::directory_iterator(bundleFolder, ec)) {
    std::string name = e.path().filename().string();
    for (char& c : name) c = (char)std::tolower((unsigned char)c);
    if (name != lower + ".txt") continue;
    std::string text, error;
    if (!ReadWhole(e.path().string(), text) || !HolePicture::SkyOf(text, folder, pSky, &error)) {
      std::fprintf(stderr, "levelmaker: %s: %s\n", e.path().string().c_str(),
                   error.empty() ? "unreadable" : error.c_str());
      return false;
    }
    return true;
  }
  std::fprintf(stderr, "levelmaker: %s has no bundle description of the course \"%s\"\n", bundleFolder.c_str(),
               folder.c_str());
  return false;
}

// Writes the image under the screens folder at the relative name, making
// its folders.
bool WritePicture(const TgaImage& image, const std::string& screensFolder, const std::string& name) {
  namespace fs = std::filesystem;
  if (!ImageList::IsSafeRelativePath(name) || name.size() < 5 || name.compare(name.size() - 4, 4, ".tga") != 0) {
    std::fprintf(stderr, "levelmaker: the picture name \"%s\" is not a plain relative .tga path\n", name.c_str());
    return false;
  }
  const fs::path file = fs::path(screensFolder) / name;
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const std::string bytes = image.Encode();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), (std::streamsize)bytes.size());
  out.close();
  if (!out) {
    std::fprintf(stderr, "levelmaker: cannot write %s\n", file.string().c_str());
    return false;
  }
  return true;
}

// A hole's level with its hole file's text and positions and its course
// data, read and parsed; the tee and the flag as the picture's marks.
struct HoleLevel {
  LevelDescription level;
  HolePositions hole;
  std::string holeText, courseData;
  HolePicture::Marks marks;
};

bool ReadHoleLevel(const std::string& descriptionPath, const std::string& textFolder, HoleLevel* pOut) {
  std::string text, error;
  if (!ReadWhole(descriptionPath, text) || !pOut->level.Parse(text, &error)) {
    std::fprintf(stderr, "levelmaker: %s: %s\n", descriptionPath.c_str(), error.empty() ? "unreadable" : error.c_str());
    return false;
  }
  const std::string holeFile = pOut->level.GetHoleFile();
  const std::string courseName = HolePositions::CourseDataName(holeFile);
  if (courseName.empty() || !ReadWhole(textFolder + "/" + holeFile, pOut->holeText) ||
      !ReadWhole(textFolder + "/" + courseName, pOut->courseData) ||
      !pOut->hole.Parse(pOut->holeText, pOut->courseData, &error)) {
    std::fprintf(stderr, "levelmaker: %s: the hole file \"%s\" or its course data: %s\n", descriptionPath.c_str(),
                 holeFile.c_str(), error.empty() ? "cannot be read" : error.c_str());
    return false;
  }
  // The tee and the flag are the first two positions.
  const std::vector<HolePositions::Position>& p = pOut->hole.GetPositions();
  pOut->marks = HolePicture::Marks{p[0].x, p[0].row, p[1].x, p[1].row};
  return true;
}

int HolePictureOf(const std::string& descriptionPath, const std::string& textFolder, const std::string& bundleFolder,
                  const std::string& screensFolder) {
  HoleLevel h;
  if (!ReadHoleLevel(descriptionPath, textFolder, &h)) return 1;
  uint32_t sky = 0;
  TgaImage image;
  if (!CourseSky(bundleFolder, OneValue(h.courseData, "CourseFolder"), &sky) ||
      !image.MakePlain(HolePicture::kHoleWidth, HolePicture::kHoleHeight, sky << 8 | 0xFF) ||
      !HolePicture::Draw(h.level, h.marks, sky, image, 0, 0, image.GetWidth(), image.GetHeight()) ||
      !WritePicture(image, screensFolder, OneValue(h.holeText, "InfoImage")))
    return 1;
  return 0;
}

int CoursePictureOf(const std::string& courseText, const std::string& textFolder, const std::string& levelFolder,
                    const std::string& bundleFolder, const std::string& screensFolder) {
  char* pEnd = nullptr;
  const unsigned long course = std::strtoul(courseText.c_str(), &pEnd, 10);
  if (courseText.empty() || *pEnd != '\0' || course < 1 || course > 4) {
    std::fprintf(stderr, "levelmaker: the course \"%s\" is not 1 to 4\n", courseText.c_str());
    return 2;
  }
  const std::string prefix = textFolder + "/Course_" + std::to_string(course);
  std::string courseData;
  if (!ReadWhole(prefix + "_Data.txt", courseData)) {
    std::fprintf(stderr, "levelmaker: %s_Data.txt cannot be read\n", prefix.c_str());
    return 1;
  }
  const std::string folder = OneValue(courseData, "CourseFolder");
  uint32_t sky = 0;
  if (!CourseSky(bundleFolder, folder, &sky)) return 1;
  // The holes in a grid, a pale texel between them and round them.
  const uint32_t side = HolePicture::kCourseSide;
  const uint32_t cellWidth = (side - (HolePicture::kCourseColumns + 1)) / HolePicture::kCourseColumns;
  const uint32_t cellHeight = (side - (HolePicture::kCourseRows + 1)) / HolePicture::kCourseRows;
  const uint32_t left = (side - HolePicture::kCourseColumns * (cellWidth + 1) + 1) / 2;
  const uint32_t top = (side - HolePicture::kCourseRows * (cellHeight + 1) + 1) / 2;
  TgaImage image;
  image.MakePlain(side, side, HolePicture::kFrameColour << 8 | 0xFF);
  for (uint32_t n = 0; n < HolePicture::kCourseHoles; ++n) {
    const std::string holeFile = prefix + "_Hole_" + std::to_string(n + 1) + ".txt";
    std::string holeText;
    const std::string level = ReadWhole(holeFile, holeText) ? OneValue(holeText, "Level") : std::string();
    if (level.empty() || !ImageList::IsSafeRelativePath(level)) {
      std::fprintf(stderr, "levelmaker: %s names no level\n", holeFile.c_str());
      return 1;
    }
    HoleLevel h;
    if (!ReadHoleLevel(levelFolder + "/" + folder + "/" + level + ".txt", textFolder, &h)) return 1;
    const uint32_t x0 = left + (n % HolePicture::kCourseColumns) * (cellWidth + 1);
    const uint32_t y0 = top + (n / HolePicture::kCourseColumns) * (cellHeight + 1);
    if (!HolePicture::Draw(h.level, h.marks, sky, image, x0, y0, cellWidth, cellHeight)) {
      std::fprintf(stderr, "levelmaker: %s could not be drawn\n", holeFile.c_str());
      return 1;
    }
  }
  return WritePicture(image, screensFolder, OneValue(courseData, "CourseGraphicResource")) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--describe") return Describe(argv[2], argv[3]);
  if (argc == 6 && std::string(argv[1]) == "--picture") return HolePictureOf(argv[2], argv[3], argv[4], argv[5]);
  if (argc == 7 && std::string(argv[1]) == "--course-picture")
    return CoursePictureOf(argv[2], argv[3], argv[4], argv[5], argv[6]);
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: levelmaker <description> <text folder> <output .qap>\n"
                 "       levelmaker --describe <hole file> <seed>\n"
                 "       levelmaker --picture <description> <text folder> <bundle folder> <screens folder>\n"
                 "       levelmaker --course-picture <course 1-4> <text folder> <level folder> <bundle folder> "
                 "<screens folder>\n");
    return 2;
  }
  return Make(argv[1], argv[2], argv[3]);
}
