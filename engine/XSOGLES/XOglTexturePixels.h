// What the draw code knows of each texture's pixels, by OpenGL texture
// name: whether every texel of every level uploaded is fully opaque
// (alpha 255), and whether every texel is the same colour. Both are taken
// when an image is uploaded into the bound texture, from the bytes sent.
//
// An opaque texture drawn in a colour of full alpha gives fragments of
// full alpha, so that blending them by their source alpha writes what
// drawing them unblended writes (XOglOpaqueDraw). Every texel the same
// colour, a linear filter returns that colour wherever it samples, as the
// nearest filter does, at the nearest filter's lower cost.
//
// Names the table has not seen, and names past its limit, are neither.
#pragma once

#include <cstdint>
#include <vector>

class XImage;

class XOglTexturePixels {
 public:
  // The highest name the table keeps (the names a context hands out count
  // up from 1; the game holds some thousands of textures).
  static constexpr uint32_t kMaxName = 1u << 20;

  // Looks at the image's pixels as they are uploaded into texture `name`
  // (every level with data) and keeps what they are. A format the upload
  // does not know, or a level outside the image's data, is neither.
  static void Note(uint32_t name, const XImage* pImage);
  // Forgets the name (the texture is deleted).
  static void Forget(uint32_t name);
  static bool IsOpaque(uint32_t name) { return Traits(name) & kOpaque; }
  static bool IsUniform(uint32_t name) { return Traits(name) & kUniform; }

  // The same for raw pixels, four bytes each, alpha last: whether every
  // alpha is 255 and whether every pixel's bytes are equal. An empty run is
  // neither.
  static void LookAtRgba(const uint8_t* pPixels, uint32_t count, bool& bOpaque, bool& bUniform);

 private:
  enum : uint8_t { kOpaque = 1, kUniform = 2 };
  static uint8_t Traits(uint32_t name) { return name < c_Traits.size() ? c_Traits[name] : 0; }
  static std::vector<uint8_t> c_Traits;
};
