// A 32-bit image drawn from a text description and written as an
// uncompressed true-colour TGA file (origin at the top left, alpha in the
// eight attribute bits), the form the engine's image reader takes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TgaImage {
 public:
  static constexpr uint32_t kMaxSide = 4096;

  // Reads the description: "Width = n", "Height = n" (1 to 4096), then in
  // order "Fill = r g b a" (the whole image) and "Disc = x y radius r g b a"
  // (pixels whose centre lies within the radius of (x, y)); '/' starts a
  // comment line. False with the reason on anything malformed.
  bool Parse(const std::string& text, std::string* pError);

  // A plain image of one colour (0xRRGGBBAA); false, leaving the image
  // empty, when a side is not 1 to 4096.
  bool MakePlain(uint32_t width, uint32_t height, uint32_t rgba);

  uint32_t GetWidth() const { return m_Width; }
  uint32_t GetHeight() const { return m_Height; }
  // The pixel as red, green, blue, alpha.
  uint32_t GetPixel(uint32_t x, uint32_t y) const { return m_Pixels[(size_t)y * m_Width + x]; }
  // Lays a colour (0xRRGGBB) over the pixel with the cover given (0 to 255)
  // as its opacity; a point outside the image is left alone.
  void Blend(int32_t x, int32_t y, uint32_t rgb, uint8_t cover);
  // Lays a picture of the image's size over it: its pixels are R, G, B, A
  // bytes with straight alpha, top row first, each laid over what lies
  // beneath as its alpha says (a clear image takes the picture's colours
  // as they are). False, leaving the image alone, when the sizes differ.
  bool DrawOver(const std::vector<uint8_t>& rgba);
  // The same for a picture of width x height laid over the rectangle whose
  // top left is at (x, y); false, leaving the image alone, when the picture
  // is not of that size or the rectangle does not lie inside the image.
  bool DrawOver(const std::vector<uint8_t>& rgba, uint32_t x, uint32_t y, uint32_t width, uint32_t height);

  // The TGA file's bytes.
  std::string Encode() const;

 private:
  uint32_t m_Width = 0;
  uint32_t m_Height = 0;
  std::vector<uint32_t> m_Pixels;  // 0xRRGGBBAA, rows from the top
};
