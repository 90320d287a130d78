// The landscape manager's blob loader: blobs composed here field by field
// (header, archived reference record, placements, land data) load a packed
// mask landscape, a zipped level forced open with water 10, and refuse
// (status 1) level files when asked; a blob without an exit point leaves
// status 2 and changes nothing; damaged blobs are refused with the status
// unchanged; a level that cannot be built reports status 3; and the cavern
// mode follows the reference record.
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "LandscapeTestSupport.h"
#include "backdrop/api/BackdropFallback.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "game/base/ScopedGameInterface.h"
#include "landscape/LandscapeMan.h"
#include "landscape/MaskCodec.h"
#include "landscape/ThemeMan.h"

using landtest::Fill;
using landtest::kRock;
using landtest::Logged;
using landtest::MaskWords;
using landtest::Settle;

namespace {

using Bytes = std::vector<uint8_t>;

// Writes v lowest byte first whatever the host's byte order, over four bytes that must already
// exist. Blob uses it to fill header fields once the sizes and offsets they hold are known.
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
}
// Same byte order as Put32, but grows the buffer, so the order of the calls is the layout of the
// record.
void Append32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(v >> (8 * i)));
}
void Append16(Bytes& b, uint16_t v) {
  b.push_back((uint8_t)v);
  b.push_back((uint8_t)(v >> 8));
}

// Test-side form of one object placement. PlacementBytes turns it into 44 bytes: 4 for the type, 8
// for the position, 16 for the parameters and 16 for the name.
struct Placement {
  uint32_t type;
  float x, y;
  int32_t params[4];
  const char* name;
};

Bytes PlacementBytes(const Placement& p) {
  Bytes b;
  Append32(b, p.type);
  uint32_t bits;
  // The float travels as its bit pattern. Copying through memcpy avoids both a numeric conversion
  // and an aliasing violation.
  std::memcpy(&bits, &p.x, 4);
  Append32(b, bits);
  std::memcpy(&bits, &p.y, 4);
  Append32(b, bits);
  for (int32_t v : p.params) Append32(b, (uint32_t)v);
  char name[16] = {};
  // At most 15 characters are copied into a zeroed array, so the 16-byte field ends in a zero even
  // for a longer name.
  std::strncpy(name, p.name, 15);
  b.insert(b.end(), name, name + 16);
  return b;
}

// A blob: header, then the record, the placements and the land data.
Bytes Blob(const std::string& record, uint8_t theme, const std::vector<Placement>& placements, uint32_t width,
           uint32_t height, const Bytes& land) {
  // The 48 header bytes start as zero and are patched as the parts are appended; fields that no
  // line below sets stay zero. The record follows directly, which is why its offset at byte 12 is
  // the constant 48.
  Bytes b(48, 0);
  Put32(b, 0, LandscapeMan::kBlobMagic);
  Put32(b, 12, 48);
  Put32(b, 16, (uint32_t)record.size());
  b.insert(b.end(), record.begin(), record.end());
  b[20] = theme;
  // The count is a single byte, so a list of more than 255 placements would wrap here.
  b[21] = (uint8_t)placements.size();
  // The placement offset is the buffer's size at this moment, so it has to be taken after the
  // record is appended and before the first placement is. The land offset at byte 40 works the
  // same way.
  Put32(b, 24, (uint32_t)b.size());
  for (const Placement& p : placements) {
    const Bytes r = PlacementBytes(p);
    b.insert(b.end(), r.begin(), r.end());
  }
  Put32(b, 32, width);
  Put32(b, 36, height);
  Put32(b, 40, (uint32_t)b.size());
  Put32(b, 44, (uint32_t)land.size());
  // The land data comes last, so a test can find its start by counting back from the end of the
  // blob.
  b.insert(b.end(), land.begin(), land.end());
  return b;
}

// Builds the archived reference record through the real class, so it follows that class's own
// format. The seed is fixed at 4242, which the mask test reads back after loading.
std::string Record(LandRefType type, uint8_t cavern, int16_t water, const char* file = "") {
  ZymPtr<LandRefData> p(ZymCreate<LandRefData>());
  p->SetLandscapeType(type);
  p->SetLandscapeSeed(4242);
  p->SetCavernLandscape(cavern);
  p->SetWaterLevel(water);
  p->SetLandscapeFile(XString(file));
  return landtest::Archive(p.Get());
}

// A zip archive holding one stored entry.
Bytes StoredZip(const std::string& name, const std::string& data) {
  const uint32_t crc = (uint32_t)crc32(0, reinterpret_cast<const Bytef*>(data.data()), (uInt)data.size());
  Bytes z;
  // Local file header, at offset 0 of the archive. Method 0 means stored, so the compressed and
  // uncompressed sizes below are both the plain data size.
  Append32(z, 0x04034b50);
  Append16(z, 20);
  Append16(z, 0);
  Append16(z, 0);
  Append32(z, 0);
  Append32(z, crc);
  Append32(z, (uint32_t)data.size());
  Append32(z, (uint32_t)data.size());
  Append16(z, (uint16_t)name.size());
  Append16(z, 0);
  z.insert(z.end(), name.begin(), name.end());
  z.insert(z.end(), data.begin(), data.end());
  const uint32_t directory = (uint32_t)z.size();
  // Central directory entry. It repeats the checksum, sizes and name of the local header and ends
  // its fixed part with that header's offset, 0 here.
  Append32(z, 0x02014b50);
  Append16(z, 20);
  Append16(z, 20);
  Append16(z, 0);
  Append16(z, 0);
  Append32(z, 0);
  Append32(z, crc);
  Append32(z, (uint32_t)data.size());
  Append32(z, (uint32_t)data.size());
  Append16(z, (uint16_t)name.size());
  for (int i = 0; i < 4; ++i) Append16(z, 0);
  Append32(z, 0);
  Append32(z, 0);
  z.insert(z.end(), name.begin(), name.end());
  // Measured before the end record is appended, because the size must cover the directory entry
  // alone.
  const uint32_t directorySize = (uint32_t)z.size() - directory;
  // End record: one entry on this disk and one in total, then the directory's size and offset, by
  // which a reader finds the entry from the end of the archive.
  Append32(z, 0x06054b50);
  Append16(z, 0);
  Append16(z, 0);
  Append16(z, 1);
  Append16(z, 1);
  Append32(z, directorySize);
  Append32(z, directory);
  Append16(z, 0);
  return z;
}

// Gives each test a freshly initialized manager. Tests pass blobs through Load and then look at
// the status, the landscape, the static CommonGameData accessors and the captured log.
class LandscapeManTest : public testing::Test {
 protected:
  void SetUp() override {
    landtest::StartEngine();
    m_pMan = ZymCreate<LandscapeMan>();
    Logged([&] { m_pMan->Initialize(); });
  }
  void TearDown() override {
    // CleanUp needs a live manager, so it runs before the reference is dropped.
    Logged([&] { m_pMan->CleanUp(); });
    m_pMan = nullptr;
  }
  // Logged runs the call and returns its log text, so the result leaves through the captured b.
  // m_log is replaced on each call and therefore describes the latest load only.
  bool Load(const Bytes& blob, bool bForce = false) {
    bool b = false;
    m_log = Logged([&] { b = m_pMan->LoadLandscape(blob.data(), (uint32_t)blob.size(), bForce); });
    return b;
  }

  // Declared before the manager, so it is constructed first and destroyed last.
  CommonGameData m_data;
  ZymPtr<LandscapeMan> m_pMan;
  std::string m_log;
};

TEST_F(LandscapeManTest, StartsWithABlankLevelForTheGenerator) {
  EXPECT_EQ(LandscapeMan::c_pTheInstance, m_pMan.Get());
  EXPECT_EQ(2560, m_pMan->GetLandscape().GetImageWidth());
  EXPECT_EQ(1280, m_pMan->GetLandscape().GetImageHeight());
  EXPECT_FLOAT_EQ(0.24f, m_pMan->GetLandscape().GetBaseWorldUnitsPerPixel());
  EXPECT_STREQ("common:/Levels/PC", m_pMan->GetLandscape().GetLevelFolder().c_str());
}

TEST_F(LandscapeManTest, MaskBlobBuildsTheLandscapeFromItsPackedMask) {
  auto source = landtest::MakeLandscape(2560, 1280);
  Fill(*source, 0, 700, 2560, 1280, kRock);
  Fill(*source, 300, 800, 700, 1000, XColor4ub{0, 0, 0, 0});
  Settle(*source);
  Bytes packed(source->GetMaskSize());
  // The buffer starts at the size of the whole mask and is then cut to the length Snapshot
  // returns, so the blob carries just the packed bytes.
  packed.resize(source->Snapshot(packed.data(), (uint32_t)packed.size(), 0));
  // Together these two kinds satisfy the exit point requirement set below; kind 3 alone does not,
  // as the status 2 test shows.
  const std::vector<Placement> placements = {{0, 100.5f, 200.0f, {100, 1, -1, -1}, "Bob"},
                                             {9, 2000.0f, 650.0f, {-1, -1, -1, -1}, ""}};
  m_pMan->SetLoadFlags(LandscapeMan::kRequireExitPoint);
  ASSERT_TRUE(Load(Blob(Record(kLandRefType_ElectRand, 1, 33), 8, placements, 2560, 1280, packed))) << m_log;
  EXPECT_EQ(LandscapeMan::kLoaded, m_pMan->GetLoadStatus());
  PCLandscape& land = m_pMan->GetLandscape();
  EXPECT_EQ(MaskWords(*source), MaskWords(land));
  // The samples straddle the edges of the fills: row 699 is free and row 700 is land across the
  // width, while in row 900 column 500 lies in the hole and columns 0 and 2559 are land. Land must
  // show as alpha 255 in the rebuilt image, free pixels as 0.
  for (int32_t row : {0, 699, 700, 900, 1279})
    for (int32_t x : {0, 500, 2559}) {
      EXPECT_EQ(source->GetLandAt(x, row) ? 255 : 0, land.GetImagePixel(x, row).a) << x << "," << row;
    }
  EXPECT_EQ(8u, CommonGameData::GetTheme());
  ASSERT_EQ(2u, CommonGameData::GetNumObjectPlacements());
  const CommonGameData::ObjectPlacement* p = CommonGameData::GetObjectPlacement(0);
  EXPECT_EQ(0u, p->m_nKind);
  EXPECT_FLOAT_EQ(100.5f, p->m_fX);
  EXPECT_EQ(100, p->m_nParam[0]);
  EXPECT_EQ(-1, p->m_nParam[3]);
  EXPECT_STREQ("Bob", p->m_Name);
  EXPECT_EQ(9u, CommonGameData::GetObjectPlacement(1)->m_nKind);
  EXPECT_EQ(4242u, CommonGameData::GetLandRefData()->GetLandscapeSeed());
  EXPECT_TRUE(land.IsCavern());
}

TEST_F(LandscapeManTest, ZippedLevelIsForcedOpenWithWater10) {
  auto source = landtest::MakeLandscape(256, 256);
  Fill(*source, 0, 100, 256, 256, kRock);
  const std::string level = landtest::Archive(source->GetLevelContainer());
  const Bytes zip = StoredZip("Zipped.qap", level);
  // Cavern mode is switched on first, so finding it off at the end shows that the load cleared it.
  m_pMan->SetCavern(true);
  // The record asks for cavern 1 and water 99, so the 2 and 10 read back later can only have been
  // put there by the load.
  const Bytes blob = Blob(Record(kLandRefType_ZippedQap, 1, 99, "Zipped.qap"), 3, {}, 0, 0, zip);
  // Level files refused unless forced.
  m_pMan->SetLoadFlags(LandscapeMan::kRefuseLevelFiles);
  EXPECT_FALSE(Load(blob));
  EXPECT_EQ(LandscapeMan::kLevelFileRefused, m_pMan->GetLoadStatus());
  EXPECT_EQ(2560, m_pMan->GetLandscape().GetImageWidth());
  // The same blob with the same flag still set: forcing overrides the refusal.
  ASSERT_TRUE(Load(blob, true)) << m_log;
  EXPECT_EQ(LandscapeMan::kLoaded, m_pMan->GetLoadStatus());
  EXPECT_EQ(2u, CommonGameData::GetLandRefData()->GetCavernLandscape());
  EXPECT_EQ(10, CommonGameData::GetLandRefData()->GetWaterLevel());
  EXPECT_FALSE(m_pMan->GetLandscape().IsCavern());
  EXPECT_EQ(landtest::ImageBytes(*source), landtest::ImageBytes(m_pMan->GetLandscape()));
  // An entry that is not in the archive and no such level file: status 3.
  const Bytes missing = Blob(Record(kLandRefType_ZippedQap, 2, 0, "Other.qap"), 3, {}, 0, 0, zip);
  EXPECT_FALSE(Load(missing, true));
  EXPECT_EQ(LandscapeMan::kLevelFileFailed, m_pMan->GetLoadStatus());
}

TEST_F(LandscapeManTest, NoExitPointLeavesStatus2AndChangesNothing) {
  m_pMan->SetLoadFlags(LandscapeMan::kRequireExitPoint);
  // Differs from the blob's theme 9, so a theme written before the exit point check would be
  // noticed.
  CommonGameData::SetTheme(4);
  const std::vector<uint32_t> mask = MaskWords(m_pMan->GetLandscape());
  auto source = landtest::MakeLandscape(256, 128);
  Bytes packed(source->GetMaskSize());
  packed.resize(source->Snapshot(packed.data(), (uint32_t)packed.size(), 0));
  const std::vector<Placement> noExit = {{3, 1.0f, 1.0f, {0, -1, -1, -1}, ""}};
  const std::vector<Placement> none;
  // Covers both ways to lack an exit point: a list holding only another kind, and an empty list.
  for (const std::vector<Placement>* pPlacements : {&noExit, &none}) {
    // Reset on each pass, so the second cannot succeed on the status left by the first.
    m_pMan->SetLoadStatus(LandscapeMan::kLoaded);
    EXPECT_FALSE(Load(Blob(Record(kLandRefType_ElectRand, 2, 0), 9, *pPlacements, 256, 128, packed)));
    EXPECT_EQ(LandscapeMan::kNoExitPoint, m_pMan->GetLoadStatus());
  }
  EXPECT_EQ(4u, CommonGameData::GetTheme());
  EXPECT_EQ(2560, m_pMan->GetLandscape().GetImageWidth());
  EXPECT_EQ(mask, MaskWords(m_pMan->GetLandscape()));
}

TEST_F(LandscapeManTest, DamagedBlobsAreRefusedWithTheStatusUnchanged) {
  auto source = landtest::MakeLandscape(256, 128);
  Fill(*source, 0, 64, 256, 128, kRock);
  // The ground starts at row 64, a chunk boundary, so chunks would be wholly full or wholly empty
  // without this square. It covers columns and rows 10 to 19 and leaves the two chunks it touches
  // partly land.
  Fill(*source, 10, 10, 20, 20, kRock);
  Settle(*source);
  Bytes packed(source->GetMaskSize());
  packed.resize(source->Snapshot(packed.data(), (uint32_t)packed.size(), 0));
  const Bytes good = Blob(Record(kLandRefType_ElectRand, 2, 0), 9, {}, 256, 128, packed);
  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
  };
  // Each entry breaks one thing in a copy of the good blob, at the offsets Blob writes: 16 record
  // size, 21 placement count, 32 width, 44 land size, and 48 the record's first byte. The last
  // entry captures packed to find the land data from the blob's end.
  const Case cases[] = {
      {"short", [](Bytes& b) { b.resize(40); }},
      {"magic", [](Bytes& b) { b[0] ^= 1; }},
      {"53 placements", [](Bytes& b) { b[21] = 53; }},
      {"placements outside", [](Bytes& b) { b[21] = 40; }},
      {"record outside", [](Bytes& b) { Put32(b, 16, (uint32_t)b.size()); }},
      {"record garbage", [](Bytes& b) { std::memset(b.data() + 48, 0x5A, 8); }},
      {"land outside", [](Bytes& b) { Put32(b, 44, 0xFFFFFFF0u); }},
      {"mask of another size", [](Bytes& b) { Put32(b, 32, 512); }},
      {"odd width", [](Bytes& b) { Put32(b, 32, 200); }},
      {"too many tiles", [](Bytes& b) { Put32(b, 32, 128 * 482); }},
      // One symbol left in the table: the codes name ranks past it.
      {"damaged stream", [&](Bytes& b) { b[b.size() - packed.size() + 5] = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes blob = good;
    c.damage(blob);
    // An arbitrary marker: reading 7 back shows that a refusal writes no status at all.
    m_pMan->SetLoadStatus(7);
    EXPECT_FALSE(Load(blob));
    EXPECT_EQ(7, m_pMan->GetLoadStatus());
    EXPECT_NE(std::string::npos, m_log.find("landscape blob refused")) << m_log;
    EXPECT_EQ(2560, m_pMan->GetLandscape().GetImageWidth());
  }
  // The undamaged blob must load, or the refusals above would prove nothing. It also shows that
  // the manager still works after them.
  ASSERT_TRUE(Load(good));
  EXPECT_EQ(256, m_pMan->GetLandscape().GetImageWidth());
}

// Unlike a damaged blob or one without an exit point, this one passes the checks, so its theme and
// record are already stored when the level file fails to open, and they stay.
TEST_F(LandscapeManTest, MissingLevelFileReportsStatus3AfterTakingTheRecord) {
  EXPECT_FALSE(Load(Blob(Record(kLandRefType_ImageFull, 2, 0, "NoSuchLevel"), 6, {}, 0, 0, {})));
  EXPECT_EQ(LandscapeMan::kLevelFileFailed, m_pMan->GetLoadStatus());
  EXPECT_EQ(6u, CommonGameData::GetTheme());
  EXPECT_STREQ("NoSuchLevel", CommonGameData::GetLandRefData()->GetLandscapeFile().c_str());
  EXPECT_NE(std::string::npos, m_log.find("common:/Levels/PC/NoSuchLevel.qap")) << m_log;
}

TEST_F(LandscapeManTest, CavernModeFollowsTheRecord) {
  ZymPtr<LandRefData> p(ZymCreate<LandRefData>());
  // 2 comes after values that turn the mode on, so it has to switch the mode off, not merely leave
  // it alone.
  for (uint8_t cavern : {1, 0, 2, 7}) {
    p->SetCavernLandscape(cavern);
    CommonGameData::SetLandRefData(p.Get());
    m_pMan->SetCavernFromLandRef();
    EXPECT_EQ(cavern == 1 || cavern == 0, m_pMan->GetLandscape().IsCavern()) << (int)cavern;
  }
}

TEST(LevelBorder, FramesTheLeftTopAndRightEdges) {
  // The expected numbers fit sprites given by centre and half size. The first top sprite, centred
  // at 128 with half width 128, spans pixels 0 to 256, so ten span 2560; the left column, centred
  // at -64 with half width 64, spans -128 to 0. The total is 5 + 1 + 10 + 1 + 5 = 22.
  const float s = 0.24f, top = 1280 * 0.24f;
  LandscapeMan::BorderSprite sprites[64];
  ASSERT_EQ(22u, LandscapeMan::LayoutBorder(2560, 1280, s, s, top, sprites, 64));
  struct Expect {
    uint32_t index;
    uint8_t frame;
    float x, y, w, h;
  };
  const Expect expected[] = {
      {0, 1, -64 * s, top - 128 * s, 64 * s, 128 * s},        // left column, top sprite
      {4, 1, -64 * s, top - 9 * 128 * s, 64 * s, 128 * s},    // left column, fifth
      {5, 3, -64 * s, top + 64 * s, 64 * s, 64 * s},          // top-left corner
      {6, 0, 128 * s, top + 64 * s, 128 * s, 64 * s},         // top row, first
      {15, 0, 19 * 128 * s, top + 64 * s, 128 * s, 64 * s},   // top row, tenth
      {16, 4, 2624 * s, top + 64 * s, 64 * s, 64 * s},        // top-right corner
      {17, 2, 2624 * s, top - 128 * s, 64 * s, 128 * s},      // right column, top sprite
      {21, 2, 2624 * s, top - 9 * 128 * s, 64 * s, 128 * s},  // right column, fifth
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.index);
    const LandscapeMan::BorderSprite& b = sprites[e.index];
    EXPECT_EQ(e.frame, b.frame);
    EXPECT_FLOAT_EQ(e.x, b.position.x);
    EXPECT_FLOAT_EQ(e.y, b.position.y);
    EXPECT_EQ(0.0f, b.position.z);
    EXPECT_FLOAT_EQ(e.w, b.size.x);
    EXPECT_FLOAT_EQ(e.h, b.size.y);
  }
  // A width of 2600 pixels rounds up to 2688 for the top row: 10 sprites;
  // 1344 pixels of height give 5 sprites a side. A small level has corners
  // only.
  EXPECT_EQ(5u + 10u + 5u + 2u, LandscapeMan::LayoutBorder(2600, 1344 - 65, s, s, top, sprites, 64));
  EXPECT_EQ(2u, LandscapeMan::LayoutBorder(128, 128, s, s, 30.72f, sprites, 64));
  // The result is the number of sprites the border needs, not the number that fit, so a caller has
  // to compare it with its room before looping over the array.
  EXPECT_EQ(22u, LandscapeMan::LayoutBorder(2560, 1280, s, s, top, sprites, 3)) << "counts past the room";
}

// Stands in for the backdrop and keeps every level it is sent, so a test can check how often the
// water was set as well as the value.
class WaterBackdrop : public BackdropFallback {
 public:
  void SetWaterLevel(float level) override { m_levels.push_back(level); }
  std::vector<float> m_levels;
};

TEST_F(LandscapeManTest, LevelNamesStayInsideTheLevelFolderAndArmageddonRaisesTheWater) {
  // mkdtemp replaces the X characters in place, so this must be a writable array and not a pointer
  // to a literal.
  char pattern[] = "/tmp/zymlevelroot.XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(pattern));
  const std::string root = pattern;
  const std::string levels = root + "/Levels";
  ASSERT_EQ(0, mkdir(levels.c_str(), 0700));
  auto source = landtest::MakeLandscape(256, 128);
  const std::string bytes = landtest::Archive(source->GetLevelContainer());
  // Escape.qap is a complete level just outside the level folder. Following a name such as
  // ../Escape would therefore find a loadable file, and a failure has to come from the name being
  // refused.
  for (const std::string& path : {root + "/Escape.qap", levels + "/Unlock1.qap"}) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  m_pMan->GetLandscape().SetPaths(levels.c_str(), "", "");
  WaterBackdrop water;
  // Declared after water, so it is destroyed first, while the backdrop it refers to still exists.
  ScopedGameInterface<IBackdrop> use(g_Backdrop, &water);
  // Names from a blob that would leave the level folder are refused, even
  // where the folder is not a mapped path whose storage refuses them.
  for (const char* name : {"../Escape", "x/../../Escape", "..\\Escape", "/tmp/Escape", "common:/Escape"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Load(Blob(Record(kLandRefType_ImageFull, 2, 0, name), 6, {}, 0, 0, {})));
    EXPECT_EQ(LandscapeMan::kLevelFileFailed, m_pMan->GetLoadStatus());
    EXPECT_EQ(nullptr, m_pMan->GetLandscape().GetLevelContainer());
    EXPECT_NE(std::string::npos, m_log.find("leaves the level folder")) << m_log;
  }
  // The set-up screen's fixed level on Armageddon: water at 15 afterwards.
  ZymPtr<LandRefData> pRecord(ZymCreate<LandRefData>());
  pRecord->SetLandscapeType(kLandRefType_ImageFull);
  pRecord->SetLandscapeFile(XString("Unlock1"));
  pRecord->SetCavernLandscape(2);
  // The record is stored directly and LoadLevel works from it, without a blob.
  CommonGameData::SetLandRefData(pRecord.Get());
  CommonGameData::SetTheme(kThemeArmageddon);
  water.m_levels.clear();
  Logged([&] { m_pMan->LoadLevel(); });
  EXPECT_EQ(256, m_pMan->GetLandscape().GetImageWidth());
  // A list of one float: exactly one call, with level 15.
  EXPECT_EQ(std::vector<float>{15.0f}, water.m_levels);
  // The same record under another theme must send no water level, which ties the raise to the
  // theme and not to the level.
  CommonGameData::SetTheme(kThemeArctic);
  water.m_levels.clear();
  Logged([&] { m_pMan->LoadLevel(); });
  EXPECT_TRUE(water.m_levels.empty());
  // rmdir removes only empty directories, so the files go first, then the inner folder, then the
  // root.
  std::remove((root + "/Escape.qap").c_str());
  std::remove((levels + "/Unlock1.qap").c_str());
  rmdir(levels.c_str());
  rmdir(root.c_str());
}

}  // namespace
