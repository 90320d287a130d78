// The small pictures of a hole and of a course that the front end shows: a
// hole's level drawn from its description into a few texels, its land in
// the level's own colours under the course's sky, with a ball where the
// golfer tees off and the flag where the hole is; a course's picture holds
// its career holes so, side by side. The sky is the course backdrop's, read
// from the backdrop's bundle description.
#pragma once

#include <cstdint>
#include <string>

#include "LevelDescription.h"

class TgaImage;

class HolePicture {
 public:
  // The hole picture's and the course picture's sizes, which the screens'
  // picture frames are laid out for.
  static constexpr uint32_t kHoleWidth = 64;
  static constexpr uint32_t kHoleHeight = 32;
  static constexpr uint32_t kCourseSide = 64;
  // The course picture's grid of career holes.
  static constexpr uint32_t kCourseColumns = 3;
  static constexpr uint32_t kCourseRows = 6;
  static constexpr uint32_t kCourseHoles = kCourseColumns * kCourseRows;
  // Level pixels looked at per picture texel, along each side.
  static constexpr uint32_t kSamples = 4;
  // The marks' colours: the ball white, the flag's pole pale and its cloth
  // red, apart from every course's sky and land.
  static constexpr uint32_t kBallColour = 0xFFFFFF;
  static constexpr uint32_t kPoleColour = 0xF0F0E8;
  static constexpr uint32_t kClothColour = 0xE02828;
  // The pale frame between the holes of a course's picture.
  static constexpr uint32_t kFrameColour = 0xE8E4D8;

  // Where the hole's tee and flag are, in level pixels (the hole file's
  // half-pixel values doubled).
  struct Marks {
    int64_t teeX = 0, teeRow = 0;
    int64_t flagX = 0, flagRow = 0;
  };
  // The rows of the level a picture of the height shows, from the top, and
  // how many level rows and columns one texel covers.
  struct View {
    double top = 0;
    double rowsPerTexel = 1;
    double columnsPerTexel = 1;
  };

  // The view of a level in a picture of the size: the whole width, and the
  // rows from a little above the highest ground (or tee or flag) to a
  // little below the lowest, stretched up to 2.5 times where the ground is
  // flat, never past the level's bottom.
  static View ViewOf(const LevelDescription& level, const Marks& marks, uint32_t width, uint32_t height);

  // Draws the level into the image's rectangle at (x0, y0) of the size:
  // each texel the mean of kSamples x kSamples level pixels, air and rows
  // above the level in the sky colour (0xRRGGBB), the land under the
  // surface in the surface's colour in the texel the surface crosses and
  // the one below it; then the marks. The rectangle must lie inside the
  // image.
  static bool Draw(const LevelDescription& level, const Marks& marks, uint32_t sky, TgaImage& image, uint32_t x0,
                   uint32_t y0, uint32_t width, uint32_t height);

  // The sky of the course whose folder is named: the colour of the "Sky"
  // node of the backdrop mesh of that name in a bundle description.
  // False with the reason when the text has none or it is malformed.
  static bool SkyOf(const std::string& bundleText, const std::string& folder, uint32_t* pSky, std::string* pError);
};
