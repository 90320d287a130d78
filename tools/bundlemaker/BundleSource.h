// The text description of one bundle, or of the bundle string tables, as
// the bundle maker reads it from data/bundles/. A description is a list of
// resources, each opened by a line "[Kind Name]" and followed by
// "Key = Value" lines; "#" starts a comment. The string tables' description
// holds only "Bundle", "Scene", "Callback" and "Data" lines, each naming
// one entry, in the order the entries take in the tables. The particle
// data's description lists "[Emitter Name]" definitions only.
//
// A text resource is a font drawn from a typeface: "Face" names the face's
// file (looked up in the bundle maker's face folders), "Pixels" its em in
// pixels, "Border" an optional black outline's width in pixels, and
// "Image" the size of its square pages.
//
// A sprite set, bitmap, mesh or paper figure may name a "Picture": an SVG
// file (looked up in the bundle maker's picture folders) drawn over the
// whole image in place of the plain colour, its "currentColor" the
// resource's colour. A pictured paper figure takes
// its nodes' pictures from the image's cells, node by node in the order
// given: the rectangles of its "Cell" lines, or else its grid of "Frames";
// it draws them last to first so that the first node lies on top, and
// "Pose" lines give a node of one clip another cell and a small motion
// over the clip's frames.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class BundleSource {
 public:
  enum class Kind { Null, Custom, SpriteSet, Bitmap, Text, Mesh, Paper, Emitter };

  // A named child node of a mesh, or a node of a paper figure: a square of
  // the given half size around (x, y) in the model's plane, or (a mesh's
  // node) at depth z before or behind it: a backdrop's layers lie behind
  // one another.
  struct Node {
    std::string name;
    float x = 0.0f, y = 0.0f, size = 0.5f, z = 0.0f;
    // The square's colour RRGGBBAA; 0: the resource's colour.
    uint32_t colour = 0;
  };
  struct Clip {
    std::string name;
    float seconds = 0.0f;
  };
  // A mesh's named texture: its name, and the node it is placed on with its
  // half extents (no node: a square over the body).
  struct Texture {
    std::string name, node;
    float halfWidth = 0.0f, halfHeight = 0.0f;
    int line = 0;
  };
  // A picture laid along a mesh's node as a band: "Band = Node File Width
  // Height Tile Top Tall" draws the SVG file at Width x Height pixels in
  // the node's colour, repeats it across the node's whole width every Tile
  // units and stretches it over Tall units downwards from Top (both in the
  // node's own units, from its middle), over the node's square or rising
  // above it; the rest of the square keeps its plain colour. A backdrop's sky and hills take their
  // pictures so: the squares are far wider than any picture could cover.
  struct Band {
    std::string node, picture;
    uint32_t width = 0, height = 0;
    float tile = 0.0f, top = 0.0f, tall = 0.0f;
    int line = 0;
  };
  // The most bands one mesh takes, and the largest tile, top and height.
  static constexpr size_t kMaxBands = 32;
  static constexpr float kMaxBandUnits = 60000.0f;
  // The name a mesh's curves key its body by: the body (and the textures
  // over it) moves as one node of that name, unless a node has the name.
  static constexpr const char* kBodyNode = "Body";
  // One keyed curve of a mesh's clip: a component of a node's transform
  // (field "Translate", "Scale" or "Rotate", component 0 to 2 for x, y
  // and z) driven from key to key in straight lines, held at the first and
  // the last key's value outside them.
  struct Key {
    std::string clip, node, field;
    uint8_t component = 0;
    std::vector<std::pair<float, float>> keys;  // (seconds, value), times rising
    int line = 0;
  };
  // The most keys one curve takes.
  static constexpr size_t kMaxKeys = 64;
  // A rectangle painted over a picture's placeholder, in texels with y
  // counted from the top of the texture as the game's frame tables count
  // it (the picture's last row): x, y, width, height and its colour.
  struct Region {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    uint32_t colour = 0;  // RRGGBBAA
    int line = 0;
  };
  // The most regions one picture takes.
  static constexpr size_t kMaxRegions = 64;
  // A paper figure's node in one clip: "Pose = Clip Node Cell Lift Tilt"
  // shows the grid's cell Cell on the node through the clip, lifts it by
  // up to Lift units (twice over the clip, as a hop or a step) and sways it
  // about the figure's origin by up to Tilt degrees either way (once over
  // the clip).
  struct Pose {
    std::string clip, node;
    uint32_t cell = 0;
    float lift = 0.0f, tilt = 0.0f;
    int line = 0;
  };
  // The most poses one paper figure takes.
  static constexpr size_t kMaxPoses = 1024;
  // A paper figure's cell: "Cell = x y width height" in pixels of its
  // picture, counted from its top-left corner.
  struct Cell {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    int line = 0;
  };
  // The most cells one paper figure takes.
  static constexpr size_t kMaxCells = 256;
  struct Resource {
    Kind kind = Kind::Null;
    std::string name;
    std::string scene;  // a scene name of the string tables; empty: the first
    std::string init;   // callback names (custom resources)
    std::string instance;
    std::string data;                // a custom data value of the string tables
    uint32_t colour = 0xFFFFFFFFu;   // RRGGBBAA
    uint32_t width = 8, height = 8;  // image pixels
    uint32_t across = 1, up = 1, frames = 1;
    uint16_t flags = 0;
    float size = 1.0f;          // half size of a mesh's body
    float frameLength = 0.05f;  // seconds per frame of a paper figure
    std::vector<Node> nodes;
    std::vector<Clip> clips;
    // A mesh's keyed curves, in the order given.
    std::vector<Key> curves;
    // A mesh's named textures, for the game to find and swap by name: each
    // a square over the body whose picture carries the name and the body's
    // colour, or, placed on a node ("Texture = Name Node HalfWidth
    // HalfHeight"), a rectangle of those half extents on that node, moving
    // with it, whose picture is empty (nothing shows) until the game puts
    // one in.
    std::vector<Texture> textures;
    // A mesh's node pictures, one node at most each.
    std::vector<Band> bands;
    // A sprite set's or bitmap's painted rectangles, in the order given
    // (a later one covers an earlier one).
    std::vector<Region> regions;
    // The SVG file the picture is drawn from; empty: the plain colour.
    std::string picture;
    // A pictured paper figure's poses and cells, in the order given.
    std::vector<Pose> poses;
    std::vector<Cell> cells;
    // A particle emitter: the resource its particles draw, particles a
    // second, the most alive at once, seconds it emits (negative: for
    // ever), each particle's life ("energy", seconds), birth size and
    // speed, and the gravity on it.
    std::string resource;
    float rate = 10.0f, lifeSpan = 1.0f, energy = 1.0f, particleSize = 1.0f, speed = 0.0f, gravity = 0.0f;
    uint32_t maxParticles = 16;
    // A text's typeface file, its em in pixels and its outline width.
    std::string face;
    uint32_t pixels = 0, border = 0;
    int line = 0;
  };
  struct Strings {
    std::vector<std::string> bundles, scenes, callbacks, data;
  };

  // Reads a bundle description; false with the reason (and its line) in
  // *pError.
  bool Parse(const std::string& text, std::string* pError);
  // Reads a string-table description.
  bool ParseStrings(const std::string& text, std::string* pError);

  const std::vector<Resource>& GetResources() const { return m_Resources; }
  const Strings& GetStrings() const { return m_Strings; }

  static const char* KindName(Kind kind);

 private:
  bool SetValue(Resource& r, const std::string& key, const std::string& value, std::string* pWhy);

  std::vector<Resource> m_Resources;
  Strings m_Strings;
};
