// The bundle descriptions' reader: what a description says arrives in its
// resources, and malformed descriptions are refused with the line at fault.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "BundleSource.h"

namespace {

// One description with three resources exercises the basic grammar: a header in brackets gives
// kind and name, each "Key = value" line after it belongs to that resource until the next header,
// and a # starts a comment either on its own line or after other text. The values are then checked
// through the list that Parse fills, in the order of the headers.
TEST(BundleSource, ReadsResourcesWithTheirValues) {
  BundleSource source;
  std::string error;
  // ASSERT rather than EXPECT, because the checks below index into the parsed list. If Parse fails
  // the test stops here and prints the reader's own message.
  ASSERT_TRUE(
      source.Parse("# a comment\n"
                   "[Paper Body]   # trailing comment\n"
                   "Scene = kScenePlobs\n"
                   "FrameLength = 0.1\n"
                   "Node = Hat1 0 5.5 1\n"
                   "Node = Tail\n"
                   "Clip = Swing 0.8\n"
                   "\n"
                   "[SpriteSet Dots]\n"
                   "Image = 64 32\n"
                   "Frames = 4 2 7\n"
                   "Colour = 10203040\n"
                   "Flags = 0x0010\n"
                   "[Custom Land]\n"
                   "Init = Make\n"
                   "Instance = Show\n"
                   "Data = 12\n",
                   &error))
      << error;
  const auto& r = source.GetResources();
  // Guards r[0] to r[2] below, since indexing a shorter vector would be undefined behaviour.
  ASSERT_EQ(3u, r.size());
  EXPECT_EQ(BundleSource::Kind::Paper, r[0].kind);
  EXPECT_EQ("Body", r[0].name);
  EXPECT_EQ("kScenePlobs", r[0].scene);
  // An exact comparison. 0.1 has no exact binary form, so this holds only if the reader lands on
  // the same float as the literal; a value kept as a double would compare unequal.
  EXPECT_EQ(0.1f, r[0].frameLength);
  ASSERT_EQ(2u, r[0].nodes.size());
  EXPECT_EQ("Hat1", r[0].nodes[0].name);
  // The numbers after a node's name are x, y and size, so "Hat1 0 5.5 1" gives y 5.5 and size 1.
  EXPECT_EQ(5.5f, r[0].nodes[0].y);
  EXPECT_EQ(1.0f, r[0].nodes[0].size);
  // A node may be a name alone. What is refused is a partial set of numbers, as "Hand 1 2" shows
  // in the table of malformed descriptions.
  EXPECT_EQ("Tail", r[0].nodes[1].name);
  ASSERT_EQ(1u, r[0].clips.size());
  EXPECT_EQ("Swing", r[0].clips[0].name);
  EXPECT_EQ(0.8f, r[0].clips[0].seconds);
  EXPECT_EQ(BundleSource::Kind::SpriteSet, r[1].kind);
  EXPECT_EQ(64u, r[1].width);
  EXPECT_EQ(32u, r[1].height);
  EXPECT_EQ(4u, r[1].across);
  EXPECT_EQ(2u, r[1].up);
  // Frames gives columns, rows and the count in use: 4 by 2 makes 8 cells, of which 7 are frames.
  // The count may fall short of the grid but not exceed it, so "2 2 5" is refused below.
  EXPECT_EQ(7u, r[1].frames);
  // Colours are eight hexadecimal digits without a prefix, so 10203040 is read as 0x10203040 and
  // not as a decimal number. A short form such as FFF is refused.
  EXPECT_EQ(0x10203040u, r[1].colour);
  // Flags, unlike Colour, carries its 0x in the text; the bare "16" is refused below.
  EXPECT_EQ(0x0010, r[1].flags);
  EXPECT_EQ("Make", r[2].init);
  EXPECT_EQ("Show", r[2].instance);
  // Data stays text even when it looks like a number, hence the comparison with a string.
  EXPECT_EQ("12", r[2].data);
}

// The two texts give their keys in different orders, and the second leaves Border out, so neither
// the order of keys nor the presence of a border may be required.
TEST(BundleSource, ATextNamesItsFaceItsPixelsAndItsBorder) {
  BundleSource source;
  std::string error;
  ASSERT_TRUE(
      source.Parse("[Text Font]\nImage = 128 128\nFace = DejaVuSans-Bold.ttf\nPixels = 24\nBorder = 2\n"
                   "[Text Plain]\nFace = Serif_1.otf\nPixels = 6\nImage = 64 64\n",
                   &error))
      << error;
  ASSERT_EQ(2u, source.GetResources().size());
  const BundleSource::Resource& r = source.GetResources()[0];
  EXPECT_EQ(BundleSource::Kind::Text, r.kind);
  EXPECT_EQ("DejaVuSans-Bold.ttf", r.face);
  EXPECT_EQ(24u, r.pixels);
  EXPECT_EQ(2u, r.border);
  EXPECT_EQ(128u, r.width);
  EXPECT_EQ("Serif_1.otf", source.GetResources()[1].face);
  // A border that isn't given reads as 0, the same as an explicit absence of one, and is no error.
  EXPECT_EQ(0u, source.GetResources()[1].border);
}

TEST(BundleSource, AMeshNamesItsTexturesInOrder) {
  BundleSource source;
  std::string error;
  // A texture may be placed on a node given after it, with its half
  // extents.
  ASSERT_TRUE(
      source.Parse("[Mesh Banner]\nTexture = maya:Fairway_file17\nTexture = maya:file19 Strip 12 3.5\n"
                   "Node = Strip\n",
                   &error))
      << error;
  ASSERT_EQ(1u, source.GetResources().size());
  const std::vector<BundleSource::Texture>& textures = source.GetResources()[0].textures;
  ASSERT_EQ(2u, textures.size());
  EXPECT_EQ("maya:Fairway_file17", textures[0].name);
  // An empty node name marks a texture that isn't placed on a node; code that uses the list has to
  // tell the two forms apart by it.
  EXPECT_EQ("", textures[0].node);
  EXPECT_EQ(2, textures[0].line);
  EXPECT_EQ("maya:file19", textures[1].name);
  EXPECT_EQ("Strip", textures[1].node);
  // Half extents, so 12 and 3.5 describe a rectangle 24 wide and 7 high.
  EXPECT_EQ(12.0f, textures[1].halfWidth);
  EXPECT_EQ(3.5f, textures[1].halfHeight);
  EXPECT_EQ(3, textures[1].line);
}

TEST(BundleSource, AMeshLaysPictureBandsAlongItsNodes) {
  BundleSource source;
  std::string error;
  // A band may name a node given after it; it reaches from its top down
  // its height, over the node's square or rising above it.
  ASSERT_TRUE(
      source.Parse("[Mesh Backdrop]\nBand = Hills Hills.svg 512 128 1600 20040 300.5\n"
                   "Node = Hills 0 -19800 20000 5A8F46FF -500\nNode = Sky 0 0 1000\n"
                   "Band = Sky Sky.svg 256 256 2000 1000 2000\n",
                   &error))
      << error;
  const std::vector<BundleSource::Band>& bands = source.GetResources()[0].bands;
  ASSERT_EQ(2u, bands.size());
  // The fields of a band are node, picture, pixel width and height, tile, top and tall. The top is
  // measured from the node's centre, and the node's size is half its square's side. Hills has size
  // 20000, so its square runs from -20000 to 20000 about that centre; the band runs from 20040
  // down to 19739.5, overlapping the square and rising 40 above it. Measured without regard to the
  // node's y of -19800, it is accepted.
  EXPECT_EQ("Hills", bands[0].node);
  EXPECT_EQ("Hills.svg", bands[0].picture);
  EXPECT_EQ(512u, bands[0].width);
  EXPECT_EQ(128u, bands[0].height);
  EXPECT_EQ(1600.0f, bands[0].tile);
  EXPECT_EQ(20040.0f, bands[0].top);
  EXPECT_EQ(300.5f, bands[0].tall);
  EXPECT_EQ(2, bands[0].line);
  EXPECT_EQ("Sky", bands[1].node);
  EXPECT_EQ(5, bands[1].line);
}

TEST(BundleSource, AMeshKeysItsNodesOverItsClips) {
  BundleSource source;
  std::string error;
  // Keys may name a clip and a node given after them.
  ASSERT_TRUE(
      source.Parse("[Mesh Bar]\nKey = Go Fill Scale.x 0 0 1 1\nKey = Go Fill Translate.z 0.5 -2\n"
                   "Node = Fill -1 0 1 40C040FF\nNode = Back 0 2 3 102030FF -500\nClip = Go 1\n",
                   &error))
      << error;
  const BundleSource::Resource& r = source.GetResources()[0];
  ASSERT_EQ(2u, r.nodes.size());
  EXPECT_EQ(0x40C040FFu, r.nodes[0].colour);
  // Fill gives a colour but no depth, and its z is then 0.
  EXPECT_EQ(0.0f, r.nodes[0].z);
  // A node may lie at a depth of its own.
  EXPECT_EQ(0x102030FFu, r.nodes[1].colour);
  EXPECT_EQ(2.0f, r.nodes[1].y);
  EXPECT_EQ(-500.0f, r.nodes[1].z);
  ASSERT_EQ(2u, r.curves.size());
  EXPECT_EQ("Go", r.curves[0].clip);
  EXPECT_EQ("Fill", r.curves[0].node);
  // "Scale.x" is split at the dot into the field and a component index: x gives 0 here, and the z
  // of "Translate.z" gives 2 below.
  EXPECT_EQ("Scale", r.curves[0].field);
  EXPECT_EQ(0, r.curves[0].component);
  // The numbers after the field are pairs of time and value, so "0 0 1 1" is two keys: 0 at time 0
  // and 1 at time 1. The extra parentheses keep the commas in the type and the braces from being
  // taken as separators of macro arguments.
  EXPECT_EQ((std::vector<std::pair<float, float>>{{0.0f, 0.0f}, {1.0f, 1.0f}}), r.curves[0].keys);
  EXPECT_EQ("Translate", r.curves[1].field);
  EXPECT_EQ(2, r.curves[1].component);
  EXPECT_EQ((std::vector<std::pair<float, float>>{{0.5f, -2.0f}}), r.curves[1].keys);
  EXPECT_EQ(2, r.curves[0].line);

  // A curve holds at most kMaxKeys keys.
  std::string keys;
  // The loop's <= makes kMaxKeys + 1 keys, one over the limit. Times rise by one and values stay
  // 0, so the order and slope rules have nothing to refuse and the count is what fails.
  for (size_t i = 0; i <= BundleSource::kMaxKeys; ++i) keys += " " + std::to_string(i) + " 0";
  EXPECT_FALSE(source.Parse("[Mesh Bar]\nNode = Fill\nClip = Go 600\nKey = Go Fill Scale.x" + keys + "\n", &error));
  EXPECT_NE(std::string::npos, error.find("line 4: Key: too many keys")) << error;
}

// Box gives its regions before its Image, so their fit can be judged only once the whole resource
// has been read. The region of Pic starts at 7, 7 in an 8 by 8 picture and is one pixel each way:
// 7 + 1 = 8 just fits.
TEST(BundleSource, APictureTakesPaintedRegionsInOrder) {
  BundleSource source;
  std::string error;
  ASSERT_TRUE(
      source.Parse("[SpriteSet Box]\nRegion = 1 2 30 20 10203040\nRegion = 0 0 64 32 FFFFFFFF\n"
                   "Image = 64 32\n[Bitmap Pic]\nImage = 8 8\nRegion = 7 7 1 1 000000FF\n",
                   &error))
      << error;
  ASSERT_EQ(2u, source.GetResources().size());
  const auto& regions = source.GetResources()[0].regions;
  ASSERT_EQ(2u, regions.size());
  EXPECT_EQ(1u, regions[0].x);
  EXPECT_EQ(2u, regions[0].y);
  EXPECT_EQ(30u, regions[0].width);
  EXPECT_EQ(20u, regions[0].height);
  EXPECT_EQ(0x10203040u, regions[0].colour);
  // The second region covers the full 64 by 32 picture, edges included, and stays second:
  // overlapping regions are accepted and keep their order.
  EXPECT_EQ(64u, regions[1].width);
  EXPECT_EQ(1u, source.GetResources()[1].regions.size());
}

// A picture names its SVG file; a pictured paper figure's poses name a
// clip, a node and a cell of its grid, with a lift and a tilt, and its
// cells are rectangles of its picture, in the order given.
TEST(BundleSource, APictureNamesItsFileAndAFigureItsPoses) {
  BundleSource source;
  std::string error;
  ASSERT_TRUE(
      source.Parse("[Bitmap Card]\nPicture = Card-1.svg\n[Paper Plob]\nImage = 64 64\nNode = Body 0 1 1\n"
                   "Node = Tail -1 0 0.5\nClip = Walk 1\nClip = Sleep 2\nPicture = Plob.svg\n"
                   "Pose = Walk Body 0 0.25 -4\nPose = Sleep Body 2 0 3\nPose = Walk Tail 1 0 0\n"
                   "Frames = 2 2 3\n[Paper Cap]\nImage = 64 32\nPicture = Cap.svg\nNode = Hat 0 0 1\n"
                   "Cell = 48 0 16 32\nCell = 0 8 8 8\n",
                   &error))
      << error;
  ASSERT_EQ(3u, source.GetResources().size());
  EXPECT_EQ("Card-1.svg", source.GetResources()[0].picture);
  // Plob's poses come before its Frames line, so cell numbers too are checked late. "2 2 3" gives
  // cells 0 to 2, which makes the pose on cell 2 valid. Three cells for two nodes is also fine: a
  // figure may have more cells than nodes, not fewer.
  const BundleSource::Resource& plob = source.GetResources()[1];
  EXPECT_EQ("Plob.svg", plob.picture);
  ASSERT_EQ(3u, plob.poses.size());
  EXPECT_EQ("Walk", plob.poses[0].clip);
  EXPECT_EQ("Body", plob.poses[0].node);
  EXPECT_EQ(0u, plob.poses[0].cell);
  // Lift comes before tilt on the line, and both are bounded: the table below refuses a lift of 17
  // and a tilt of -91.
  EXPECT_FLOAT_EQ(0.25f, plob.poses[0].lift);
  EXPECT_FLOAT_EQ(-4.0f, plob.poses[0].tilt);
  EXPECT_EQ(2u, plob.poses[1].cell);
  EXPECT_EQ("Tail", plob.poses[2].node);
  // Cap has no Frames line; its cells come from the Cell lines instead. The first reaches exactly
  // the right and bottom edges of the 64 by 32 picture, as 48 + 16 = 64 and 0 + 32 = 32.
  const auto& cells = source.GetResources()[2].cells;
  ASSERT_EQ(2u, cells.size());
  EXPECT_EQ(48u, cells[0].x);
  EXPECT_EQ(0u, cells[0].y);
  EXPECT_EQ(16u, cells[0].width);
  EXPECT_EQ(32u, cells[0].height);
  EXPECT_EQ(8u, cells[1].y);
}

TEST(BundleSource, RefusesMalformedDescriptionsNamingTheLine) {
  struct Case {
    // Several texts sit just past a limit. A region at 8 that is 9 wide ends at 17 in a picture of
    // 16; one at 30 that is 3 high ends at 33 of 32. With x at 4294967295, adding a width of 2 in
    // 32 bits would wrap to 1 and seem to fit, so the sum must not be trusted to that width. Keys
    // at 0 and 0.0001 with values 0 and 50000 make a slope of 500 million, though each number is
    // finite.
    const char* text;
    const char* reason;
  };
  // Bands that merely touch the square count as missing it. Blue has size 100, so its square spans
  // -100 to 100: a band from 150 down to 100 meets only the upper edge, and one from -100 down to
  // -160 only the lower. For a text's pages, being square isn't enough, as 512 by 512 is refused
  // where 128 by 128 passes, and leaving Image out is refused with the same message.
  const Case cases[] = {
      {"", "no resources"},
      {"Scene = kScene3D\n", "line 1: a value before the first resource"},
      {"[Mesh]\n", "line 1"},
      {"[Mesh Ball\n", "line 1"},
      {"[Sphere Ball]\n", "line 1: unknown resource kind Sphere"},
      {"[Mesh Ba ll]\n", "line 1"},
      {"[Mesh Ball!]\n", "line 1: bad resource name"},
      {"[Mesh Ball]\n[Null Ball]\n", "line 2: resource Ball named twice"},
      {"[Mesh Ball]\nColour = FFF\n", "line 2: Colour"},
      {"[Mesh Ball]\nSpin = 3\n", "line 2: Spin: unknown key"},
      {"[Mesh Ball]\nClip = Roll\n", "line 2: Clip"},
      {"[Mesh Ball]\nClip = Roll 0\n", "line 2: Clip"},
      {"[Mesh Ball]\nClip = Roll 1\nClip = Roll 2\n", "line 3: Clip: clip named twice"},
      {"[Mesh Ball]\nNode = Hand 1 2\n", "line 2: Node"},
      {"[Mesh Ball]\nNode = Hand\nNode = Hand\n", "line 3: Node: node named twice"},
      {"[Mesh Ball]\nTexture = maya file\n", "line 2: Texture"},
      {"[Mesh Ball]\nTexture = maya:file19\nTexture = maya:file19\n", "line 3: Texture: texture named twice"},
      {"[Mesh Ball]\nNode = Strip\nTexture = maya:file19 Strip 1\n", "line 3: Texture"},
      {"[Mesh Ball]\nNode = Strip\nTexture = maya:file19 Strip 0 1\n", "line 3: Texture"},
      {"[Mesh Ball]\nNode = Strip\nTexture = maya:file19 Strip 1 1001\n", "line 3: Texture"},
      {"[Mesh Ball]\nNode = Strip\nTexture = maya:file19 Str!p 1 1\n", "line 3: Texture"},
      {"[Mesh Ball]\nNode = Strip\nTexture = maya:file19 Strip 1 1\nTexture = maya:file19 Strip 2 2\n",
       "line 4: Texture: texture named twice"},
      {"[Mesh Ball]\nTexture = maya:file19 Strap 1 1\nNode = Strip\n", "line 2: Texture: no node Strap"},
      {"[Paper Body]\nTexture = maya:file19\n", "line 2: Texture: unknown key"},
      {"[Mesh Sky]\nNode = Blue 0 0 100\nBand = Blue Sky.svg 64 64 100 50\n", "line 3: Band"},
      {"[Mesh Sky]\nNode = Blue 0 0 100\nBand = Blue Sky.png 64 64 100 50 20\n", "line 3: Band"},
      {"[Mesh Sky]\nNode = Blue 0 0 100\nBand = Blue Sky.svg 48 64 100 50 20\n", "line 3: Band"},
      {"[Mesh Sky]\nNode = Blue 0 0 100\nBand = Blue Sky.svg 64 2048 100 50 20\n", "line 3: Band"},
      {"[Mesh Sky]\nNode = Blue 0 0 100\nBand = Blue Sky.svg 64 64 0 50 20\n", "line 3: Band"},
      {"[Mesh Sky]\nNode = Blue 0 0 100\nBand = Blue Sky.svg 64 64 100 50 -20\n", "line 3: Band"},
      {"[Mesh Sky]\nNode = Blue 0 0 100\nBand = Blue Sky.svg 64 64 inf 50 20\n", "line 3: Band"},
      {"[Mesh Sky]\nNode = Blue 0 0 100\nBand = Blue Sky.svg 64 64 100 70000 20\n", "line 3: Band"},
      {"[Mesh Sky]\nNode = Blue 0 0 100\nBand = Blue Sky.svg 64 64 100 50 20\nBand = Blue Sky.svg 64 64 9 9 9\n",
       "line 4: Band: node banded twice"},
      {"[Mesh Sky]\nBand = Grey Sky.svg 64 64 100 50 20\nNode = Blue 0 0 100\n", "line 2: Band: no node Grey"},
      {"[Mesh Sky]\nNode = Blue 0 0 100\nBand = Blue Sky.svg 64 64 100 150 50\n",
       "line 3: Band: the band misses the square of Blue"},
      {"[Mesh Sky]\nNode = Blue 0 0 100\nBand = Blue Sky.svg 64 64 100 -100 60\n",
       "line 3: Band: the band misses the square of Blue"},
      {"[SpriteSet Dots]\nBand = Blue Sky.svg 64 64 100 50 20\n", "line 2: Band: unknown key"},
      {"[SpriteSet Dots]\nTexture = maya:file19\n", "line 2: Texture: unknown key"},
      {"[SpriteSet Dots]\nImage = 48 32\n", "line 2: Image"},
      {"[SpriteSet Dots]\nImage = 2048 32\n", "line 2: Image"},
      {"[SpriteSet Dots]\nFrames = 2 2 5\n", "line 2: Frames"},
      {"[SpriteSet Dots]\nFlags = 16\n", "line 2: Flags"},
      {"[SpriteSet Dots]\nRegion = 1 2 3 4\n", "line 2: Region"},
      {"[SpriteSet Dots]\nRegion = 1 2 0 4 FFFFFFFF\n", "line 2: Region"},
      {"[SpriteSet Dots]\nRegion = 1 2 3 -4 FFFFFFFF\n", "line 2: Region"},
      {"[SpriteSet Dots]\nImage = 16 16\nRegion = 8 0 9 1 FFFFFFFF\n", "line 3: Region: outside"},
      {"[SpriteSet Dots]\nRegion = 0 30 1 3 FFFFFFFF\nImage = 64 32\n", "line 2: Region: outside"},
      {"[SpriteSet Dots]\nRegion = 4294967295 0 2 2 FFFFFFFF\n", "line 2: Region"},
      {"[Mesh Ball]\nRegion = 0 0 1 1 FFFFFFFF\n", "line 2: Region: unknown key"},
      {"[Paper Body]\nFrameLength = -1\n", "line 2: FrameLength"},
      {"[Mesh Ball]\nSize = nan\n", "line 2: Size"},
      {"[Mesh Ball]\nScene = two words\n", "line 2: Scene"},
      {"Ball\n", "line 1"},
      {"[Mesh Ball]\nRate = 3\n", "line 2: Rate: unknown key"},
      {"[Emitter Smoke]\nParticles = 0\n", "line 2: Particles"},
      {"[Emitter Smoke]\nEnergy = 0\n", "line 2: Energy"},
      {"[Emitter Smoke]\nRate = 5000\n", "line 2: Rate"},
      {"[Mesh Ball]\nNode = Hand 1 2 3 00000000\n", "line 2: Node"},
      {"[Mesh Ball]\nNode = Hand 1 2 3 red\n", "line 2: Node"},
      {"[Mesh Ball]\nNode = Hand 1 2 3 FFFFFFFF deep\n", "line 2: Node"},
      {"[Mesh Ball]\nNode = Hand 1 2 3 FFFFFFFF -5 6\n", "line 2: Node"},
      {"[Paper Body]\nNode = Hand 1 2 3 FFFFFFFF -5\n", "line 2: Node"},
      // Keyed curves: their shape, their field, their keys' order and
      // range, and the clip and node they key.
      {"[Mesh Ball]\nKey = Go Fill Scale.x 0\n", "line 2: Key"},
      {"[Mesh Ball]\nKey = Go Fill Scale.x 0 1 2\n", "line 2: Key"},
      {"[Mesh Ball]\nKey = Go Fill Scale 0 1\n", "line 2: Key"},
      {"[Mesh Ball]\nKey = Go Fill Scale.w 0 1\n", "line 2: Key: the component"},
      {"[Mesh Ball]\nKey = Go Fill Colour.x 0 1\n", "line 2: Key: the field"},
      {"[Mesh Ball]\nKey = Go Fill Scale.x 1 1 1 2\n", "line 2: Key: key times must rise"},
      {"[Mesh Ball]\nKey = Go Fill Scale.x -1 1\n", "line 2: Key: times from 0"},
      {"[Mesh Ball]\nKey = Go Fill Scale.x 0 70000\n", "line 2: Key: times from 0"},
      {"[Mesh Ball]\nKey = Go Fill Scale.x 0 nan\n", "line 2: Key"},
      {"[Mesh Ball]\nKey = Go Fill Scale.x 0 0 0.0001 50000\n", "line 2: Key: a slope"},
      {"[Mesh Ball]\nKey = Go Fill Scale.x 0 1\nKey = Go Fill Scale.x 0 2\n", "line 3: Key: curve keyed twice"},
      {"[Mesh Ball]\nNode = Fill\nKey = Go Fill Scale.x 0 1\n", "line 3: Key: no clip Go"},
      {"[Mesh Ball]\nClip = Go 1\nKey = Go Fill Scale.x 0 1\n", "line 3: Key: no node Fill"},
      {"[Mesh Ball]\nClip = Go 1\nNode = Fill\nKey = Go Fill Scale.x 0 1 1.5 2\n", "line 4: Key: a key after"},
      {"[Paper Body]\nKey = Go Fill Scale.x 0 1\n", "line 2: Key: unknown key"},
      // Texts: a face file (no folder), its pixels and border, square
      // pages; the keys belong to texts alone.
      {"[Text Font]\nFace = ../etc/Bold.ttf\n", "line 2: Face"},
      {"[Text Font]\nFace = .hidden\n", "line 2: Face"},
      {"[Text Font]\nFace = Two words.ttf\n", "line 2: Face"},
      {"[Text Font]\nPixels = 5\n", "line 2: Pixels"},
      {"[Text Font]\nPixels = 129\n", "line 2: Pixels"},
      {"[Text Font]\nBorder = 9\n", "line 2: Border"},
      {"[Mesh Ball]\nFace = Bold.ttf\n", "line 2: Face: unknown key"},
      {"[SpriteSet Dots]\nPixels = 12\n", "line 2: Pixels: unknown key"},
      {"[Text Font]\nImage = 256 256\nPixels = 20\n", "line 1: Font: a text names its Face"},
      {"[Text Font]\nImage = 256 256\nFace = Bold.ttf\n", "line 1: Font: a text names its Face and its Pixels"},
      {"[Text Font]\nImage = 256 128\nFace = Bold.ttf\nPixels = 20\n", "line 1: Font: a text's pages are square"},
      {"[Text Font]\nImage = 512 512\nFace = Bold.ttf\nPixels = 20\n", "line 1: Font: a text's pages are square"},
      {"[Text Font]\nFace = Bold.ttf\nPixels = 20\n", "line 1: Font: a text's pages are square"},
      // Pictures: an SVG file's name (no folder) on a kind that has a
      // picture; a pictured figure has a cell per node, and its poses name
      // what it has, within their limits.
      {"[Mesh Ball]\nPicture = Ball.png\n", "line 2: Picture"},
      {"[Mesh Ball]\nPicture = ../Ball.svg\n", "line 2: Picture"},
      {"[Mesh Ball]\nPicture = .svg\n", "line 2: Picture"},
      {"[Mesh Ball]\nPicture = A.svg B.svg\n", "line 2: Picture"},
      {"[Text Font]\nPicture = Font.svg\n", "line 2: Picture: unknown key"},
      {"[Paper Plob]\nNode = A 0 0 1\nNode = B 0 0 1\nPicture = P.svg\n", "line 1: Plob: a pictured paper figure"},
      {"[Paper Plob]\nNode = A 0 0 1\nClip = Go 1\nPose = Go A 0 0 0\n", "line 4: Pose: the figure has no picture"},
      {"[Paper Plob]\nNode = A 0 0 1\nPicture = P.svg\nPose = Go A 0 0 0\n", "line 4: Pose: no clip Go"},
      {"[Paper Plob]\nClip = Go 1\nNode = A 0 0 1\nPicture = P.svg\nPose = Go B 0 0 0\n", "line 5: Pose: no node B"},
      {"[Paper Plob]\nClip = Go 1\nNode = A 0 0 1\nPicture = P.svg\nPose = Go A 1 0 0\n", "line 5: Pose: no cell 1"},
      {"[Paper Plob]\nPose = Go A 0 17 0\n", "line 2: Pose: a clip, a node, a cell, a lift"},
      {"[Paper Plob]\nPose = Go A 0 0 -91\n", "line 2: Pose"},
      {"[Paper Plob]\nPose = Go A 0 0\n", "line 2: Pose"},
      {"[Paper Plob]\nPose = Go A 0 0 0\nPose = Go A 1 0 0\n", "line 3: Pose: node posed twice"},
      {"[Mesh Ball]\nPose = Go A 0 0 0\n", "line 2: Pose: unknown key"},
      {"[Paper Plob]\nImage = 64 64\nPicture = P.svg\nNode = A 0 0 1\nCell = 0 0 65 1\n", "line 5: Cell: outside"},
      {"[Paper Plob]\nNode = A 0 0 1\nCell = 0 0 8 8\n", "line 3: Cell: the figure has no picture"},
      {"[Paper Plob]\nCell = 0 0 0 8\n", "line 2: Cell: x, y, width and height"},
      {"[Paper Plob]\nImage = 64 64\nPicture = P.svg\nNode = A 0 0 1\nNode = B 0 0 1\nCell = 0 0 8 8\n",
       "line 1: Plob: a pictured paper figure has a cell per node"},
      {"[Mesh Ball]\nCell = 0 0 8 8\n", "line 2: Cell: unknown key"},
  };
  for (const Case& c : cases) {
    // Adds the description to any failure in this pass of the loop, since every case fails on the
    // same two lines of code.
    SCOPED_TRACE(c.text);
    // A new source and error for each case, so that no resource or message left by an earlier one
    // can decide the result.
    BundleSource source;
    std::string error;
    EXPECT_FALSE(source.Parse(c.text, &error));
    // find gives npos when the reason isn't in the message. EXPECT lets the loop go on, so one run
    // shows every case that went wrong.
    EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
  }
}

// A string table has no headers: its lines are keys and values, and a repeated key adds to that
// key's list. Repeating a key with a new value is therefore normal, while repeating the same value
// is refused.
TEST(BundleSource, StringTablesKeepTheirOrderAndRefuseRepeats) {
  BundleSource source;
  std::string error;
  ASSERT_TRUE(
      source.ParseStrings("Bundle = Startup\nScene = kSceneA\nScene = kSceneB\nCallback = Make\nData = 12\n", &error))
      << error;
  // s refers to the source's own tables, so it is read in full before the loop below parses into
  // the same source again.
  const BundleSource::Strings& s = source.GetStrings();
  EXPECT_EQ((std::vector<std::string>{"Startup"}), s.bundles);
  EXPECT_EQ((std::vector<std::string>{"kSceneA", "kSceneB"}), s.scenes);
  EXPECT_EQ((std::vector<std::string>{"Make"}), s.callbacks);
  EXPECT_EQ((std::vector<std::string>{"12"}), s.data);

  // In turn: the same scene twice, a callback with nothing else, a line without its equals sign,
  // and a key the table doesn't know, which is refused even though a good Scene line follows.
  const char* const bad[] = {"Scene = kSceneA\nScene = kSceneA\n", "Callback = Make\n", "Scene kSceneA\n",
                             "Actor = Bob\nScene = kSceneA\n"};
  for (const char* p : bad) {
    SCOPED_TRACE(p);
    // Only the refusal is checked here, not the message. The source is reused from the good table
    // and from each refused one, so every text must fail by itself whatever was parsed before.
    EXPECT_FALSE(source.ParseStrings(p, &error));
  }
}

}  // namespace
