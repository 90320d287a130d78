// levelpicture: draws the small pictures of the holes and the courses that
// the front end shows, from the levels' text descriptions. It reads and
// draws text and images only and links no engine unit, so each run starts
// at once (it runs for every hole at build time).
// Usage: levelpicture <description> <text folder> <bundle folder>
//        <screens folder>
// draws the hole's picture (HolePicture) from the level and the hole file
// it names, under the sky of the hole's course, and writes it into the
// screens folder under the name the hole file's "InfoImage" gives.
//        levelpicture --course <course number> <text folder> <level folder>
//        <bundle folder> <screens folder>
// draws the course's career holes into the picture its
// "CourseGraphicResource" names. The course's sky is read from the bundle
// description of the course folder's name (any case).
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "HolePicture.h"
#include "HolePositions.h"
#include "ImageList.h"
#include "LevelDescription.h"
#include "TgaImage.h"

namespace {

bool ReadWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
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
      std::fprintf(stderr, "levelpicture: %s: %s\n", e.path().string().c_str(),
                   error.empty() ? "unreadable" : error.c_str());
      return false;
    }
    return true;
  }
  std::fprintf(stderr, "levelpicture: %s has no bundle description of the course \"%s\"\n", bundleFolder.c_str(),
               folder.c_str());
  return false;
}

// Writes the image under the screens folder at the relative name, making
// its folders.
bool WritePicture(const TgaImage& image, const std::string& screensFolder, const std::string& name) {
  namespace fs = std::filesystem;
  if (!ImageList::IsSafeRelativePath(name) || name.size() < 5 || name.compare(name.size() - 4, 4, ".tga") != 0) {
    std::fprintf(stderr, "levelpicture: the picture name \"%s\" is not a plain relative .tga path\n", name.c_str());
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
    std::fprintf(stderr, "levelpicture: cannot write %s\n", file.string().c_str());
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
    std::fprintf(stderr, "levelpicture: %s: %s\n", descriptionPath.c_str(),
                 error.empty() ? "unreadable" : error.c_str());
    return false;
  }
  const std::string holeFile = pOut->level.GetHoleFile();
  const std::string courseName = HolePositions::CourseDataName(holeFile);
  if (courseName.empty() || !ReadWhole(textFolder + "/" + holeFile, pOut->holeText) ||
      !ReadWhole(textFolder + "/" + courseName, pOut->courseData) ||
      !pOut->hole.Parse(pOut->holeText, pOut->courseData, &error)) {
    std::fprintf(stderr, "levelpicture: %s: the hole file \"%s\" or its course data: %s\n", descriptionPath.c_str(),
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
    std::fprintf(stderr, "levelpicture: the course \"%s\" is not 1 to 4\n", courseText.c_str());
    return 2;
  }
  const std::string prefix = textFolder + "/Course_" + std::to_string(course);
  std::string courseData;
  if (!ReadWhole(prefix + "_Data.txt", courseData)) {
    std::fprintf(stderr, "levelpicture: %s_Data.txt cannot be read\n", prefix.c_str());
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
      std::fprintf(stderr, "levelpicture: %s names no level\n", holeFile.c_str());
      return 1;
    }
    HoleLevel h;
    if (!ReadHoleLevel(levelFolder + "/" + folder + "/" + level + ".txt", textFolder, &h)) return 1;
    const uint32_t x0 = left + (n % HolePicture::kCourseColumns) * (cellWidth + 1);
    const uint32_t y0 = top + (n / HolePicture::kCourseColumns) * (cellHeight + 1);
    if (!HolePicture::Draw(h.level, h.marks, sky, image, x0, y0, cellWidth, cellHeight)) {
      std::fprintf(stderr, "levelpicture: %s could not be drawn\n", holeFile.c_str());
      return 1;
    }
  }
  return WritePicture(image, screensFolder, OneValue(courseData, "CourseGraphicResource")) ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc == 5) return HolePictureOf(argv[1], argv[2], argv[3], argv[4]);
  if (argc == 7 && std::string(argv[1]) == "--course")
    return CoursePictureOf(argv[2], argv[3], argv[4], argv[5], argv[6]);
  std::fprintf(stderr,
               "usage: levelpicture <description> <text folder> <bundle folder> <screens folder>\n"
               "       levelpicture --course <course 1-4> <text folder> <level folder> <bundle folder> "
               "<screens folder>\n");
  return 2;
}
