/*
 * Reads the two text formats bundlemaker takes: resource descriptions in Parse and string tables
 * in ParseStrings. Both go line by line, cut everything from '#', skip blank lines and stop at the
 * first fault with its line number in *pError. Parse opens a resource at each "[Kind Name]" line
 * and hands every "Key = Value" line below it to SetValue, which checks what one line can show by
 * itself. Once the whole text is read, Parse checks what ties lines together, such as a curve's
 * clip or a cell's picture size, so lines within a resource may come in any order. After a false
 * return the stored resources or strings may be partly filled.
 */
#include "BundleSource.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

namespace {

// Strips '\r' as well as blanks, so a file with CRLF line ends reads the same as one with LF. A
// string of blanks alone comes back empty, which the callers take as a line to skip or a missing
// name.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The whole string must be a number: strtof stops at the first character it cannot use, so "1.5x"
// leaves pEnd on 'x' and is refused. strtof also reads "inf" and "nan", and isfinite turns those
// away, so the range checks in SetValue never meet a NaN. out is written only on success.
bool Number(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* pEnd = nullptr;
  const float v = std::strtof(s.c_str(), &pEnd);
  if (*pEnd != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Decimal digits only, so a sign, a blank or a "0x" is refused. At most nine digits are taken
// because 999999999 still fits 32 bits, so strtoul cannot overflow before the limit is compared.
// The limit itself is allowed.
bool Whole(const std::string& s, uint32_t limit, uint32_t& out) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  const unsigned long v = std::strtoul(s.c_str(), nullptr, 10);
  if (v > limit) return false;
  out = (uint32_t)v;
  return true;
}

// A typeface's file name: no folder, letters, digits and "_.-", not
// starting with a dot.
bool GoodFileName(const std::string& s) {
  // With '/' not allowed and no leading dot, the name cannot lead out of the folders it is looked
  // up in: "../a.svg" fails on its first character.
  if (s.empty() || s.size() > 255 || s[0] == '.') return false;
  for (char c : s)
    if (!std::isalnum((unsigned char)c) && c != '_' && c != '.' && c != '-') return false;
  return true;
}

// Exactly eight digits, which fill 32 bits, so "ff0000" without its alpha is refused rather than
// read as a smaller number. Either letter case is taken.
bool Hex(const std::string& s, uint32_t& out) {
  if (s.size() != 8) return false;
  for (char c : s)
    if (!std::isxdigit((unsigned char)c)) return false;
  out = (uint32_t)std::strtoul(s.c_str(), nullptr, 16);
  return true;
}

// Names enter the engine's resource name trie and archives: letters,
// digits and "_.-:/", at most 255 bytes.
bool GoodName(const std::string& s) {
  if (s.empty() || s.size() > 255) return false;
  // The cast matters: isalnum is undefined for a negative char, which a byte above 127 is where
  // char is signed.
  for (char c : s)
    if (!std::isalnum((unsigned char)c) && c != '_' && c != '.' && c != '-' && c != ':' && c != '/') return false;
  return true;
}

// One table serves both directions: Parse finds the kind by its name, KindName the name by its
// kind. A kind without an entry here cannot be written in a description and prints as "?". The
// match is case-sensitive.
struct KindEntry {
  const char* name;
  BundleSource::Kind kind;
};
const KindEntry kKinds[] = {
    {"Null", BundleSource::Kind::Null},           {"Custom", BundleSource::Kind::Custom},
    {"SpriteSet", BundleSource::Kind::SpriteSet}, {"Bitmap", BundleSource::Kind::Bitmap},
    {"Text", BundleSource::Kind::Text},           {"Mesh", BundleSource::Kind::Mesh},
    {"Paper", BundleSource::Kind::Paper},         {"Emitter", BundleSource::Kind::Emitter},
};

}  // namespace

const char* BundleSource::KindName(Kind kind) {
  for (const KindEntry& e : kKinds)
    if (e.kind == kind) return e.name;
  return "?";
}

// Applies one line to r, or returns false with the reason in *pWhy. The keys open to several kinds
// come first, then those tied to one kind by a condition on r.kind, then the emitter's own. A key
// used on the wrong kind matches no branch and ends at one of the "unknown key" returns. Several
// branches parse straight into r's fields, so a refused line can leave r partly changed; Parse
// gives up at once in that case.
bool BundleSource::SetValue(Resource& r, const std::string& key, const std::string& value, std::string* pWhy) {
  const std::vector<std::string> w = Words(value);
  // Returns false, so a branch can be written as "checks || fail(reason)": the reason is stored
  // only when a check did not hold.
  auto fail = [pWhy](const char* p) {
    *pWhy = p;
    return false;
  };
  // Only the form of the name is checked here. Whether the string tables hold it comes out when
  // BundleBuilder turns it into a position.
  if (key == "Scene" || key == "Init" || key == "Instance" || key == "Data") {
    if (w.size() != 1 || !GoodName(w[0])) return fail("one name expected");
    (key == "Scene" ? r.scene : key == "Init" ? r.init : key == "Instance" ? r.instance : r.data) = w[0];
    return true;
  }
  if (key == "Colour") return (w.size() == 1 && Hex(w[0], r.colour)) || fail("a colour RRGGBBAA expected");
  if (key == "Image") {
    // Sizes of images the renderer takes: powers of two up to 1024.
    auto power = [](uint32_t v) { return v >= 1 && v <= 1024 && (v & (v - 1)) == 0; };
    // The word count is tested first, as w[0] and w[1] exist only after that. In power, v & (v -
    // 1) clears the lowest set bit, so it is 0 only for a single bit: 64 & 63 is 0, while 96 & 95
    // is 64 and is refused.
    return (w.size() == 2 && Whole(w[0], 1024, r.width) && Whole(w[1], 1024, r.height) && power(r.width) &&
            power(r.height)) ||
           fail("width and height, powers of two up to 1024, expected");
  }
  if (key == "Frames") {
    // The last row may be partly filled: "4 2 7" passes, as 7 is at most 8, and "4 2 9" does not.
    // The limit of 256 each way keeps the product at 65536 or less, so it cannot overflow.
    return (w.size() == 3 && Whole(w[0], 256, r.across) && Whole(w[1], 256, r.up) && Whole(w[2], 65535, r.frames) &&
            r.across > 0 && r.up > 0 && r.frames > 0 && r.frames <= r.across * r.up) ||
           fail("frames across, up and in all (at most across x up) expected");
  }
  if (key == "Flags") {
    uint32_t v = 0;
    // Exactly four digits after a lower-case "0x". They are padded to the eight Hex wants, so
    // "0x00a1" becomes "000000a1", and the value always fits the 16 bits it is cast to.
    if (w.size() != 1 || w[0].size() != 6 || w[0].compare(0, 2, "0x") != 0 || !Hex("0000" + w[0].substr(2), v))
      return fail("flags 0xNNNN expected");
    r.flags = (uint16_t)v;
    return true;
  }
  // An emitter's "Size" must pass this branch by: it is the particle size, in the table at the
  // end, with its own range.
  if (key == "Size" && r.kind != Kind::Emitter)
    return (w.size() == 1 && Number(w[0], r.size) && r.size > 0.0f) || fail("a positive size expected");
  if (key == "FrameLength")
    return (w.size() == 1 && Number(w[0], r.frameLength) && r.frameLength > 0.0f) ||
           fail("a positive frame length expected");
  if (key == "Node") {
    Node n;
    if (w.empty() || !GoodName(w[0])) return fail("a node name expected");
    n.name = w[0];
    // One, four, five or six words are taken; a name with only x, or x and y, is refused. A depth
    // needs a colour before it, since it is always the sixth word. A colour of 00000000 is refused
    // when written out.
    if (w.size() != 1 && !((w.size() >= 4 && w.size() <= 6) && Number(w[1], n.x) && Number(w[2], n.y) &&
                           Number(w[3], n.size) && (w.size() == 4 || (Hex(w[4], n.colour) && n.colour != 0)) &&
                           (w.size() < 6 || (r.kind == Kind::Mesh && Number(w[5], n.z)))))
      return fail("a node name, optionally followed by x, y, half size, a colour RRGGBBAA and (a mesh's) depth z");
    for (const Node& other : r.nodes)
      if (other.name == n.name) return fail("node named twice");
    r.nodes.push_back(n);
    return true;
  }
  if (key == "Clip") {
    // The length is tested as !(seconds > 0), so zero and negative lengths both fail; 600 itself
    // is allowed. Clip names are unique within a resource, which lets curves and poses refer to
    // them by name.
    Clip c;
    if (w.size() != 2 || !GoodName(w[0]) || !Number(w[1], c.seconds) || !(c.seconds > 0.0f) || c.seconds > 600.0f)
      return fail("a clip name and its length in seconds (up to 600) expected");
    c.name = w[0];
    for (const Clip& other : r.clips)
      if (other.name == c.name) return fail("clip named twice");
    r.clips.push_back(c);
    return true;
  }
  if (key == "Key" && r.kind == Kind::Mesh) {
    // "Key = Clip Node Field.c t0 v0 t1 v1 ...": the clip and the node are
    // checked once the resource is read whole.
    Key k;
    // Three leading words and at least one pair of time and value make the count odd and 5 or
    // more. The field must have exactly one character after its first dot: "Translate.y" has its
    // dot at 9 and a length of 11, and gives component 1.
    const size_t dot = w.size() >= 3 ? w[2].find('.') : std::string::npos;
    if (w.size() < 5 || w.size() % 2 == 0 || !GoodName(w[0]) || !GoodName(w[1]) || dot == std::string::npos ||
        w[2].size() != dot + 2)
      return fail("a clip, a node, Field.x|y|z and pairs of time and value expected");
    k.clip = w[0];
    k.node = w[1];
    k.field = w[2].substr(0, dot);
    const char c = w[2][dot + 1];
    if (k.field != "Translate" && k.field != "Scale" && k.field != "Rotate")
      return fail("the field is Translate, Scale or Rotate");
    if (c < 'x' || c > 'z') return fail("the component is x, y or z");
    k.component = (uint8_t)(c - 'x');
    if ((w.size() - 3) / 2 > kMaxKeys) return fail("too many keys");
    for (size_t i = 3; i + 1 < w.size(); i += 2) {
      float t = 0.0f, v = 0.0f;
      // Keys are kept as half-precision numbers: values within its range.
      if (!Number(w[i], t) || !Number(w[i + 1], v) || t < 0.0f || std::fabs(v) > 60000.0f)
        return fail("times from 0 and values within +-60000 expected");
      // Times rise strictly, so the last key is the latest, and Parse need only compare that one
      // with the clip's length. The first key may start at any time from 0.
      if (!k.keys.empty() && !(t > k.keys.back().first)) return fail("key times must rise");
      // The lines' slopes are kept as half-precision numbers too.
      if (!k.keys.empty() && std::fabs(v - k.keys.back().second) > 60000.0f * (t - k.keys.back().first))
        return fail("a slope within +-60000 a second expected");
      k.keys.emplace_back(t, v);
    }
    // A curve is known by clip, node, field and component together, so Translate.x and Translate.y
    // of one node are two curves and each may be given once.
    for (const Key& other : r.curves)
      if (other.clip == k.clip && other.node == k.node && other.field == k.field && other.component == k.component)
        return fail("curve keyed twice");
    r.curves.push_back(k);
    return true;
  }
  if (key == "Texture" && r.kind == Kind::Mesh) {
    // "Texture = Name [Node HalfWidth HalfHeight]": the node is checked once
    // the resource is read whole.
    Texture t;
    if (!(w.size() == 1 || w.size() == 4) || !GoodName(w[0]) ||
        (w.size() == 4 &&
         (!GoodName(w[1]) || !Number(w[2], t.halfWidth) || !Number(w[3], t.halfHeight) || !(t.halfWidth > 0.0f) ||
          !(t.halfHeight > 0.0f) || t.halfWidth > 1000.0f || t.halfHeight > 1000.0f)))
      return fail("a texture name, optionally followed by a node and half extents above 0 and up to 1000, expected");
    t.name = w[0];
    // With the name alone the node stays empty, and Parse then skips the node check.
    if (w.size() == 4) t.node = w[1];
    for (const Texture& other : r.textures)
      if (other.name == t.name) return fail("texture named twice");
    r.textures.push_back(t);
    return true;
  }
  if (key == "Band" && r.kind == Kind::Mesh) {
    // The node is checked once the resource is read whole.
    Band b;
    auto power = [](uint32_t v) { return v >= 1 && v <= 1024 && (v & (v - 1)) == 0; };
    // The length test comes before the compare because size() - 4 would wrap for a shorter name; 5
    // also asks for at least one character before ".svg". All the numbers are parsed before any is
    // compared with its range.
    if (w.size() != 7 || !GoodName(w[0]) || !GoodFileName(w[1]) || w[1].size() < 5 ||
        w[1].compare(w[1].size() - 4, 4, ".svg") != 0 || !Whole(w[2], 1024, b.width) || !Whole(w[3], 1024, b.height) ||
        !power(b.width) || !power(b.height) || !Number(w[4], b.tile) || !Number(w[5], b.top) || !Number(w[6], b.tall) ||
        !(b.tile > 0.0f) || !(b.tall > 0.0f) || b.tile > kMaxBandUnits || b.tall > kMaxBandUnits ||
        std::fabs(b.top) > kMaxBandUnits)
      return fail(
          "a node, an SVG file, its width and height (powers of two up to 1024) and the band's tile, top and height "
          "(tile and height above 0, all within 60000) expected");
    b.node = w[0];
    b.picture = w[1];
    for (const Band& other : r.bands)
      if (other.node == b.node) return fail("node banded twice");
    if (r.bands.size() >= kMaxBands) return fail("too many bands");
    r.bands.push_back(b);
    return true;
  }
  if (key == "Region" && (r.kind == Kind::SpriteSet || r.kind == Kind::Bitmap)) {
    Region g;
    // Empty regions are refused here, but not ones that run over the edge: the Image line may
    // still follow, so Parse compares them with the picture at the end. Regions may overlap, as
    // nothing here compares them with each other.
    if (w.size() != 5 || !Whole(w[0], 1024, g.x) || !Whole(w[1], 1024, g.y) || !Whole(w[2], 1024, g.width) ||
        !Whole(w[3], 1024, g.height) || !Hex(w[4], g.colour) || g.width == 0 || g.height == 0)
      return fail("x, y, width, height and a colour RRGGBBAA expected");
    if (r.regions.size() >= kMaxRegions) return fail("too many regions");
    r.regions.push_back(g);
    return true;
  }
  if (key == "Picture" &&
      (r.kind == Kind::SpriteSet || r.kind == Kind::Bitmap || r.kind == Kind::Mesh || r.kind == Kind::Paper)) {
    if (w.size() != 1 || !GoodFileName(w[0]) || w[0].size() < 5 || w[0].compare(w[0].size() - 4, 4, ".svg") != 0)
      return fail("an SVG file's name (ending in .svg) expected");
    // A repeated Picture line replaces the earlier one, unlike the lists above, which refuse a
    // second entry of the same name.
    r.picture = w[0];
    return true;
  }
  if (key == "Cell" && r.kind == Kind::Paper) {
    // Checked against the picture's size once the resource is read whole.
    Cell c;
    if (w.size() != 4 || !Whole(w[0], 1024, c.x) || !Whole(w[1], 1024, c.y) || !Whole(w[2], 1024, c.width) ||
        !Whole(w[3], 1024, c.height) || c.width == 0 || c.height == 0)
      return fail("x, y, width and height in pixels expected");
    if (r.cells.size() >= kMaxCells) return fail("too many cells");
    r.cells.push_back(c);
    return true;
  }
  if (key == "Pose" && r.kind == Kind::Paper) {
    // "Pose = Clip Node Cell Lift Tilt": the clip, the node and the cell
    // are checked once the resource is read whole.
    Pose p;
    // 65535 is only an outer bound for the cell number; the figure's real count is known once all
    // its lines are read. Lift and tilt may be negative, down to -16 and -90.
    if (w.size() != 5 || !GoodName(w[0]) || !GoodName(w[1]) || !Whole(w[2], 65535, p.cell) || !Number(w[3], p.lift) ||
        !Number(w[4], p.tilt) || std::fabs(p.lift) > 16.0f || std::fabs(p.tilt) > 90.0f)
      return fail("a clip, a node, a cell, a lift within +-16 and a tilt within +-90 degrees expected");
    p.clip = w[0];
    p.node = w[1];
    for (const Pose& other : r.poses)
      if (other.clip == p.clip && other.node == p.node) return fail("node posed twice in one clip");
    if (r.poses.size() >= kMaxPoses) return fail("too many poses");
    r.poses.push_back(p);
    return true;
  }
  // Face, Pixels and Border are known to texts alone. Another key on a text falls through to the
  // next line and is refused there.
  if (r.kind == Kind::Text) {
    if (key == "Face") {
      if (w.size() != 1 || !GoodFileName(w[0])) return fail("a typeface's file name expected");
      r.face = w[0];
      return true;
    }
    if (key == "Pixels")
      return (w.size() == 1 && Whole(w[0], 128, r.pixels) && r.pixels >= 6) || fail("6 to 128 pixels expected");
    if (key == "Border") return (w.size() == 1 && Whole(w[0], 8, r.border)) || fail("0 to 8 pixels expected");
  }
  // From here on r is an emitter. Any other kind whose key matched nothing above stops here.
  if (r.kind != Kind::Emitter) return fail("unknown key");
  if (key == "Resource") {
    if (w.size() != 1 || !GoodName(w[0])) return fail("one name expected");
    r.resource = w[0];
    return true;
  }
  if (key == "Particles")
    return (w.size() == 1 && Whole(w[0], 4096, r.maxParticles) && r.maxParticles > 0) ||
           fail("1 to 4096 particles expected");
  struct Limited {
    const char* key;
    float* p;
    float lo, hi;
  };
  // Built anew in each call because its pointers lead into this r. Both bounds are allowed. The
  // number is stored before its range is compared, so a refused value stays in the field until
  // Parse returns with the error.
  const Limited limited[] = {{"Rate", &r.rate, 0.0f, 1000.0f},     {"LifeSpan", &r.lifeSpan, -1.0f, 600.0f},
                             {"Energy", &r.energy, 0.01f, 600.0f}, {"Size", &r.particleSize, 0.01f, 1000.0f},
                             {"Speed", &r.speed, 0.0f, 1000.0f},   {"Gravity", &r.gravity, -1000.0f, 1000.0f}};
  for (const Limited& l : limited)
    if (key == l.key)
      return (w.size() == 1 && Number(w[0], *l.p) && *l.p >= l.lo && *l.p <= l.hi) ||
             fail("a number in range expected");
  return fail("unknown key");
}

// Replaces the resources of an earlier call. Line numbers in messages count from 1 and include
// blank and comment lines. The checks after the reading loop run in a fixed order, so with several
// faults the one reported need not be the first in the text.
bool BundleSource::Parse(const std::string& text, std::string* pError) {
  m_Resources.clear();
  std::istringstream in(text);
  std::set<std::string> names;
  int number = 0;
  for (std::string raw; std::getline(in, raw);) {
    ++number;
    // A '#' starts a comment anywhere in a line, so no value can contain one.
    const size_t hash = raw.find('#');
    const std::string line = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
    if (line.empty()) continue;
    auto fail = [&](const std::string& why) {
      *pError = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    if (line.front() == '[') {
      // This test also catches a lone "[", so the line has at least two characters when size() - 2
      // is taken below. "[]" then gives no words and is refused.
      if (line.back() != ']') return fail("a resource line is \"[Kind Name]\"");
      const std::vector<std::string> w = Words(line.substr(1, line.size() - 2));
      if (w.size() != 2) return fail("a resource line is \"[Kind Name]\"");
      Resource r;
      bool bKnown = false;
      for (const KindEntry& e : kKinds)
        if (w[0] == e.name) {
          r.kind = e.kind;
          bKnown = true;
        }
      if (!bKnown) return fail("unknown resource kind " + w[0]);
      if (!GoodName(w[1])) return fail("bad resource name " + w[1]);
      // Names are unique across the whole text, whatever the kinds: a Mesh and a Bitmap cannot
      // share one.
      if (!names.insert(w[1]).second) return fail("resource " + w[1] + " named twice");
      r.name = w[1];
      r.line = number;
      m_Resources.push_back(r);
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return fail("\"Key = Value\" expected");
    if (m_Resources.empty()) return fail("a value before the first resource");
    std::string why;
    // The reference holds for this line only; the next resource line may move the vector's
    // elements.
    Resource& r = m_Resources.back();
    // SetValue does not know the line number, so the list sizes are noted before the call, and a
    // list that grew has its new last entry stamped with the number. A new list whose entries are
    // checked after the loop needs the same treatment, or its messages will lack the right line.
    const size_t regions = r.regions.size(), curves = r.curves.size(), poses = r.poses.size(), cells = r.cells.size(),
                 textures = r.textures.size(), bands = r.bands.size();
    if (!SetValue(r, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)), &why))
      return fail(Trim(line.substr(0, eq)) + ": " + why);
    if (r.regions.size() != regions) r.regions.back().line = number;
    if (r.curves.size() != curves) r.curves.back().line = number;
    if (r.poses.size() != poses) r.poses.back().line = number;
    if (r.cells.size() != cells) r.cells.back().line = number;
    if (r.textures.size() != textures) r.textures.back().line = number;
    if (r.bands.size() != bands) r.bands.back().line = number;
  }
  // A curve keys a clip and a node of its mesh (or its body, "Body", when
  // no node has that name), within the clip's length.
  for (const Resource& r : m_Resources)
    for (const Key& k : r.curves) {
      // The chain below tests for the missing clip before it reads clip->seconds. keys.back()
      // always exists, as SetValue refuses a curve without a pair.
      const auto clip = std::find_if(r.clips.begin(), r.clips.end(), [&](const Clip& c) { return c.name == k.clip; });
      const auto node = std::find_if(r.nodes.begin(), r.nodes.end(), [&](const Node& n) { return n.name == k.node; });
      std::string why;
      if (clip == r.clips.end())
        why = "no clip " + k.clip;
      else if (node == r.nodes.end() && k.node != kBodyNode)
        why = "no node " + k.node;
      else if (k.keys.back().first > clip->seconds)
        why = "a key after the end of " + k.clip;
      if (!why.empty()) {
        *pError = "line " + std::to_string(k.line) + ": Key: " + why;
        return false;
      }
    }
  // A texture placed on a node names a node of its mesh.
  for (const Resource& r : m_Resources)
    for (const Texture& t : r.textures)
      if (!t.node.empty() &&
          std::none_of(r.nodes.begin(), r.nodes.end(), [&](const Node& n) { return n.name == t.node; })) {
        *pError = "line " + std::to_string(t.line) + ": Texture: no node " + t.node;
        return false;
      }
  // A band names a node of its mesh and overlaps the node's square (it may
  // stand above it: a skyline rising over its layer's plain top).
  for (const Resource& r : m_Resources)
    for (const Band& b : r.bands) {
      // The band reaches from top - tall up to top and must overlap the node's -size to size;
      // merely touching is not enough. For a node of half size 10, a band with top 30 and height
      // 15 ends at 15 and misses; with height 25 it ends at 5 and passes.
      const auto node = std::find_if(r.nodes.begin(), r.nodes.end(), [&](const Node& n) { return n.name == b.node; });
      std::string why;
      if (node == r.nodes.end())
        why = "no node " + b.node;
      else if (!(b.top > -node->size) || !(b.top - b.tall < node->size))
        why = "the band misses the square of " + b.node;
      if (!why.empty()) {
        *pError = "line " + std::to_string(b.line) + ": Band: " + why;
        return false;
      }
    }
  // A pictured paper figure has a cell for every node, its cells lie within
  // its picture, and a pose names a clip, a node and a cell of its figure.
  for (const Resource& r : m_Resources) {
    // Both terms are at most 1024, so the sums cannot overflow. A cell that ends exactly at the
    // picture's edge passes: x 192 and width 64 fit a picture 256 wide.
    for (const Cell& c : r.cells)
      if (c.x + c.width > r.width || c.y + c.height > r.height) {
        *pError = "line " + std::to_string(c.line) + ": Cell: outside the " + std::to_string(r.width) + " x " +
                  std::to_string(r.height) + " picture";
        return false;
      }
    if (!r.cells.empty() && r.picture.empty()) {
      *pError = "line " + std::to_string(r.cells.front().line) + ": Cell: the figure has no picture";
      return false;
    }
    // Cell lines take the place of the Frames grid: when there are any, their number counts,
    // otherwise the frames given for the picture.
    const size_t frames = r.cells.empty() ? r.frames : r.cells.size();
    if (r.kind == Kind::Paper && !r.picture.empty() && frames < r.nodes.size()) {
      *pError = "line " + std::to_string(r.line) + ": " + r.name + ": a pictured paper figure has a cell per node";
      return false;
    }
    for (const Pose& p : r.poses) {
      std::string why;
      // The picture is asked for first, so a pose on an unpictured figure is refused even if its
      // clip and node exist. Cells count from 0: with four of them, 3 is the last a pose may name.
      if (r.picture.empty())
        why = "the figure has no picture";
      else if (std::none_of(r.clips.begin(), r.clips.end(), [&](const Clip& c) { return c.name == p.clip; }))
        why = "no clip " + p.clip;
      else if (std::none_of(r.nodes.begin(), r.nodes.end(), [&](const Node& n) { return n.name == p.node; }))
        why = "no node " + p.node;
      else if (p.cell >= frames)
        why = "no cell " + std::to_string(p.cell);
      if (!why.empty()) {
        *pError = "line " + std::to_string(p.line) + ": Pose: " + why;
        return false;
      }
    }
  }
  // Regions lie within their picture, whose size may be given after them.
  for (const Resource& r : m_Resources)
    for (const Region& g : r.regions)
      if (g.x + g.width > r.width || g.y + g.height > r.height) {
        *pError = "line " + std::to_string(g.line) + ": Region: outside the " + std::to_string(r.width) + " x " +
                  std::to_string(r.height) + " picture";
        return false;
      }
  // A text is drawn from its face onto square pages of at most 256 texels:
  // the sprite draw places texture coordinates in 1/256 steps, and a
  // character's width is its cell's aspect.
  for (const Resource& r : m_Resources)
    if (r.kind == Kind::Text) {
      std::string why;
      // SetValue takes no fewer than 6 pixels, so 0 here means the text has no Pixels line.
      if (r.face.empty() || r.pixels == 0)
        why = "a text names its Face and its Pixels";
      else if (r.width != r.height || r.width < 64 || r.width > 256)
        why = "a text's pages are square, 64 to 256 texels";
      if (!why.empty()) {
        *pError = "line " + std::to_string(r.line) + ": " + r.name + ": " + why;
        return false;
      }
    }
  if (m_Resources.empty()) {
    *pError = "no resources";
    return false;
  }
  return true;
}

// Fills the four name lists in the order of the text. That order matters: a name's position is
// what the built bundles carry, so a name moved or inserted in the middle shifts those after it,
// and bundles made with the old tables no longer agree.
bool BundleSource::ParseStrings(const std::string& text, std::string* pError) {
  m_Strings = Strings();
  std::istringstream in(text);
  int number = 0;
  for (std::string raw; std::getline(in, raw);) {
    ++number;
    const size_t hash = raw.find('#');
    const std::string line = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
    if (line.empty()) continue;
    const size_t eq = line.find('=');
    // A line without '=' leaves key and value empty, so it matches no list and gets the same
    // message as an unknown key.
    const std::string key = eq == std::string::npos ? std::string() : Trim(line.substr(0, eq));
    const std::string value = eq == std::string::npos ? std::string() : Trim(line.substr(eq + 1));
    std::vector<std::string>* pList = key == "Bundle"     ? &m_Strings.bundles
                                      : key == "Scene"    ? &m_Strings.scenes
                                      : key == "Callback" ? &m_Strings.callbacks
                                      : key == "Data"     ? &m_Strings.data
                                                          : nullptr;
    if (!pList || !GoodName(value)) {
      *pError = "line " + std::to_string(number) + ": \"Bundle|Scene|Callback|Data = name\" expected";
      return false;
    }
    // Only the list the name goes into is searched, so a scene and a callback may share a name.
    for (const std::string& s : *pList)
      if (s == value) {
        *pError = "line " + std::to_string(number) + ": " + value + " listed twice";
        return false;
      }
    pList->push_back(value);
  }
  // Scenes are stored in descriptors as one byte.
  if (m_Strings.scenes.empty() || m_Strings.scenes.size() > 255) {
    *pError = "between 1 and 255 scenes expected";
    return false;
  }
  return true;
}
