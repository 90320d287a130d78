// Turns bundle descriptions into the engine's own objects and archives
// them with the engine's binary archive writer: a bundle is a graph set of
// resource descriptors, the string tables a graph set holding one
// XBundleStringTables. Scene, callback and custom data names of a
// description become their positions in the string tables. Every picture
// is a placeholder drawn here in the description's colour; the names,
// sizes, nodes and clip lengths are the description's. Text fonts are
// drawn from their typefaces (GlyphAtlas) with the characters given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BundleSource.h"

class BundleBuilder {
 public:
  // Where text fonts come from: the folders a face's file is looked up in,
  // in order, and the characters (ascending, each once, '?' among them)
  // every font holds.
  struct Typefaces {
    std::vector<std::string> folders;
    std::vector<uint16_t> characters;
  };
  // The folders a picture's SVG file is looked up in, in order.
  using PictureFolders = std::vector<std::string>;

  explicit BundleBuilder(const BundleSource::Strings& strings, const Typefaces& faces = {},
                         const PictureFolders& pictures = {})
      : m_Strings(strings), m_Faces(faces), m_Pictures(pictures) {}

  // The archive of the bundle; empty with the reason in *pError when a
  // resource names a scene, callback or data value the tables lack or the
  // engine refuses what was made.
  std::string BuildBundle(const BundleSource& source, std::string* pError) const;
  // The archive of the particle data: a data bank of the description's
  // emitter definitions, each under its name.
  std::string BuildParticleData(const BundleSource& source, std::string* pError) const;
  // The archive of the string tables.
  std::string BuildStringTables(std::string* pError) const;

 private:
  BundleSource::Strings m_Strings;
  Typefaces m_Faces;
  PictureFolders m_Pictures;
};
