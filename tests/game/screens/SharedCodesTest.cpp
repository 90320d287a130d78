// The codes that name shared landscapes and schemes in a gamer's public
// storage: round trips through encoding and decoding, the slot rule, names
// cut short or off the tables, and the landscape fields read from a saved
// landscape blob built here field by field.
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "data/DataSource.h"
#include "data/LandRefData.h"
#include "data/SchemeData.h"
#include "game/visuals/VisualsTestSupport.h"
#include "screens/landscape/SharedLandCode.h"
#include "screens/setup/SharedSchemeCode.h"

namespace sharedcodestest {

// The records are made through the engine's classes.
class SharedCodes : public testing::Test {
 protected:
  // Runs before each TEST_F case. The plain TEST cases in this file work on strings and plain
  // structs alone, so they go without the engine.
  void SetUp() override { vistest::StartEngine(); }
};

// Copies just the first m_uColumns entries, so a column past the count never takes part in a
// comparison. The scheme overload below works the same way.
std::vector<std::string> Columns(const SharedLandCode::Row& row) {
  return std::vector<std::string>(row.m_Columns, row.m_Columns + row.m_uColumns);
}
std::vector<std::string> Columns(const SharedSchemeCode::Row& row) {
  return std::vector<std::string>(row.m_Columns, row.m_Columns + row.m_uColumns);
}

// ---- Landscapes -------------------------------------------------------------

TEST(SharedLandCode, FieldsRoundTripThroughTheNameAndItsColumns) {
  struct Case {
    SharedLandCode::Fields m_Fields;
    uint32_t m_uSlot;
    const char* m_pName;
    std::vector<std::string> m_Columns;
  };
  // The fields are kind, placement count, fringes off, cavern, water percent and tall. The count
  // becomes a letter from 'a': 3 gives 'd', 5 gives 'f', 0 gives 'a'. Water takes two digits, so 0
  // is written "00". The slot is the last digit of the extension, which gives "ddyi25w.sl3" for
  // the first case.
  const Case cases[] = {
      {{'d', 3, false, false, 25, false},
       3,
       "public:\\ddyi25w.sl3",
       {"WiFi.Opt.Deathmatch", "3", "WiFi.Opt.Yfringe", "WiFi.Opt.Island", "25%", "WiFi.Opt.Wide"}},
      {{'r', 5, true, true, 0, true},
       0,
       "public:\\rfnc00t.sl0",
       {"WiFi.Opt.RopeRace", "5", "WiFi.Opt.Nfringe", "WiFi.Opt.Cavern", "00%", "WiFi.Opt.Tall"}},
      {{'f', 0, false, true, 99, false},
       7,
       "public:\\fayc99w.sl7",
       {"WiFi.Opt.Fort", "0", "WiFi.Opt.Yfringe", "WiFi.Opt.Cavern", "99%", "WiFi.Opt.Wide"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    const std::string name = SharedLandCode::Encode(c.m_Fields, c.m_uSlot);
    EXPECT_EQ(c.m_pName, name);
    EXPECT_EQ(SharedLandCode::kNameLength, name.size());
    SharedLandCode::Row row;
    ASSERT_TRUE(SharedLandCode::Decode(name.c_str(), row));
    EXPECT_EQ(int32_t(c.m_uSlot), row.m_nSlot);
    EXPECT_EQ(c.m_Columns, Columns(row));
  }
  // Slots run from 0 to 7, so 8 gives an empty name rather than one that could not be decoded.
  EXPECT_EQ("", SharedLandCode::Encode({}, 8));
}

// Checks two results apart from each other: whether the name belongs to a slot, which rests on its
// start and its extension, and how many columns could be read before the first character that does
// not fit.
TEST(SharedLandCode, NamesDecodeAsFarAsTheirCharactersAllow) {
  struct Case {
    const char* m_pName;
    bool m_bSlotName;
    int32_t m_nSlot;
    uint32_t m_uColumns;
  };
  // Columns stop at the first bad character and the earlier ones stay. In "ddyi2xw" the kind,
  // count, fringe and cavern letters are good but the water needs both digits, so 4 columns are
  // left. '{' follows 'z', which makes it a count of 26. A refused name leaves slot -1 and no
  // columns.
  const Case cases[] = {
      {"public:\\ddyi25w.sl3", true, 3, 6},
      // The first "." decides, even when a later one would match.
      {"public:\\d.x.sl3", false, -1, 0},
      {"public:\\ddyi25w.sl8", false, -1, 0},
      {"public:\\ddyi25w.sl9", false, -1, 0},
      {"public:\\ddyi25w.ss3", false, -1, 0},
      {"public:\\ddyi25w.s", false, -1, 0},
      {"public:\\ddyi25w", false, -1, 0},
      // Stored for the slot, but nothing to show.
      {"public:\\xdyi25w.sl2", true, 2, 0},
      // More than 25 placements: only the game kind shows.
      {"public:\\d{yi25w.sl1", true, 1, 1},
      {"public:\\ddyi2xw.sl1", true, 1, 4},
      {"public:\\ddyi25q.sl1", true, 1, 5},
      // The name ends before its columns do.
      {"public:\\d.sl4", true, 4, 1},
      {"public:.sl4", true, 4, 0},
      {"pub.sl4", false, -1, 0},
      {".sl4", false, -1, 0},
      {"", false, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    SharedLandCode::Row row;
    EXPECT_EQ(c.m_bSlotName, SharedLandCode::Decode(c.m_pName, row));
    EXPECT_EQ(c.m_nSlot, row.m_nSlot);
    EXPECT_EQ(c.m_uColumns, row.m_uColumns);
  }
  SharedLandCode::Row row;
  EXPECT_FALSE(SharedLandCode::Decode(nullptr, row));
}

TEST(SharedLandCode, WaterIsAShareOfTheHeightFromZeroToNinetyNine) {
  struct Case {
    int32_t m_nLevel;
    uint32_t m_uHeight;
    uint32_t m_uPercent;
  };
  // The share is rounded down and held to 0..99 so that it fits the two digits of the name: 639 of
  // 640 is 99.8 and gives 99, 100 of 300 gives 33. A level at or above the height also gives 99,
  // and a negative one gives 0.
  const Case cases[] = {{-5, 640, 0},   {0, 640, 0},    {160, 640, 25}, {639, 640, 99},
                        {640, 640, 99}, {900, 640, 99}, {100, 300, 33}, {1, 3, 33}};
  for (const Case& c : cases)
    EXPECT_EQ(c.m_uPercent, SharedLandCode::WaterPercent(c.m_nLevel, c.m_uHeight)) << c.m_nLevel << "/" << c.m_uHeight;
}

// A saved landscape blob: the header's words, the archived reference record
// and the placement records, little-endian.
struct Blob {
  // The defaults describe a readable landscape that encodes as "dayi25w": no placements, fringes
  // on, water 160 of 640 for 25 percent, and wider than high. A cavern value of 2 reads as an
  // island ('i') and 1 as a cavern ('c').
  LandRefType m_eType = kLandRefType_ElectRand;
  uint8_t m_nFringes = 0;
  uint8_t m_nCavern = 2;
  int16_t m_nWater = 160;
  std::vector<uint32_t> m_Placements;
  uint32_t m_uWidth = 1280;
  uint32_t m_uHeight = 640;

  // Archives a real LandRefData through the engine's binary writer, so the reader under test meets
  // genuine archive bytes. Needs the engine started.
  std::string Record() const {
    ZymPtr<LandRefData> p(ZymCreate<LandRefData>());
    p->SetLandscapeType(m_eType);
    p->SetDisableFringes(m_nFringes);
    p->SetCavernLandscape(m_nCavern);
    p->SetWaterLevel(m_nWater);
    ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
    ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(
        ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
    pWriter->AttachStream(pMemory);
    EXPECT_EQ(ZYM_OK, pWriter->WriteObject(static_cast<XContainer*>(p.Get()), nullptr));
    uint32_t size = 0;
    // A seek by 0 from the current position moves nothing but reports the position, which after
    // the write is the number of bytes written. The bytes are copied out below while the stream
    // still holds them.
    pMemory->Seek(0, kXSeekCur, &size);
    XMemoryMappedFileData map;
    pMemory->GetMapData(&map);
    return std::string(static_cast<const char*>(map.m_pData), size);
  }
  // Writes the value lowest byte first over four bytes that must already exist; the string is not
  // grown. 0x80087322 is stored as 22 73 08 80.
  static void Put(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (8 * i));
  }
  // Lays out a 48-byte header, then 44 bytes for each placement, then the record. The header holds
  // the record's offset at 12 and its size at 16, the placement count in the single byte 21, the
  // placements' offset at 24, the width at 32 and the height at 36. With two placements the record
  // starts at 48 + 88 = 136. The refusal test patches these same offsets, so the two must change
  // together.
  std::string Bytes() const {
    const std::string record = Record();
    std::string bytes(48, '\0');
    Put(bytes, 0, 0x80087322u);
    const uint32_t placements = uint32_t(bytes.size());
    for (uint32_t type : m_Placements) {
      std::string one(44, '\0');
      Put(one, 0, type);
      bytes += one;
    }
    // Taken before the record is appended, while the size is still the record's offset.
    const uint32_t recordAt = uint32_t(bytes.size());
    bytes += record;
    Put(bytes, 12, recordAt);
    Put(bytes, 16, uint32_t(record.size()));
    bytes[21] = char(m_Placements.size());
    Put(bytes, 24, placements);
    Put(bytes, 32, m_uWidth);
    Put(bytes, 36, m_uHeight);
    return bytes;
  }
};

// Goes from blob to fields to name. "refused" can't be mistaken for a code, so a blob that fails
// to read shows up as a plain mismatch in the caller's comparison.
std::string CodeOf(const Blob& blob, uint32_t slot = 3) {
  const std::string bytes = blob.Bytes();
  SharedLandCode::Fields fields;
  if (!SharedLandCode::FieldsFromBlob(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), fields))
    return "refused";
  return SharedLandCode::Encode(fields, slot);
}

TEST_F(SharedCodes, TheLandBlobGivesTheKindPlacementsFringesCavernWaterAndShape) {
  struct Case {
    const char* m_pName;
    // Edits a default Blob, so each case states just what differs from "dayi25w".
    std::function<void(Blob&)> m_Change;
    const char* m_pCode;
  };
  // The kind letter comes from the record type and the placements. Exactly four of type 0 with one
  // of type 9 give 'r', wherever the 9 stands; without the 9, or with a fifth 0, it stays 'd'. A
  // fortified record gives 'f' even with the placements that would otherwise make 'r'. Five
  // placements are written as 'f' and six as 'g'. Equal width and height count as wide.
  const Case cases[] = {
      {"no placements", [](Blob&) {}, "public:\\dayi25w.sl3"},
      {"four creatures and an exit",
       [](Blob& b) {
         b.m_Placements = {0, 0, 9, 0, 0};
       },
       "public:\\rfyi25w.sl3"},
      {"four creatures, no exit",
       [](Blob& b) {
         b.m_Placements = {0, 0, 0, 0, 3};
       },
       "public:\\dfyi25w.sl3"},
      {"five creatures and an exit", [](Blob& b) { b.m_Placements = {0, 0, 0, 0, 0, 9}; }, "public:\\dgyi25w.sl3"},
      {"fortified",
       [](Blob& b) {
         b.m_eType = kLandRefType_Fortified;
         b.m_Placements = {0, 0, 9, 0, 0};
       },
       "public:\\ffyi25w.sl3"},
      {"fringes off, cavern",
       [](Blob& b) {
         b.m_nFringes = 1;
         b.m_nCavern = 1;
       },
       "public:\\danc25w.sl3"},
      {"negative water", [](Blob& b) { b.m_nWater = -3; }, "public:\\dayi00w.sl3"},
      {"water above the top", [](Blob& b) { b.m_nWater = 700; }, "public:\\dayi99w.sl3"},
      {"square", [](Blob& b) { b.m_uWidth = 640; }, "public:\\dayi25w.sl3"},
      {"tall", [](Blob& b) { b.m_uWidth = 320; }, "public:\\dayi25t.sl3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    Blob blob;
    c.m_Change(blob);
    EXPECT_EQ(c.m_pCode, CodeOf(blob));
  }
}

TEST_F(SharedCodes, LandBlobsThatCannotBeReadAreRefused) {
  Blob twoPlacements;
  twoPlacements.m_Placements = {0, 9};
  const std::string good = twoPlacements.Bytes();
  auto refused = [](std::string bytes) {
    SharedLandCode::Fields fields;
    return !SharedLandCode::FieldsFromBlob(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()),
                                           fields);
  };
  // The unchanged blob must be read first; otherwise the refusals below would prove nothing. Each
  // one starts again from this blob and spoils one thing.
  EXPECT_FALSE(refused(good));
  // The height occupies bytes 36 to 39, so 39 bytes cut off its last byte.
  EXPECT_TRUE(refused(good.substr(0, 39))) << "shorter than its header";
  std::string bytes = good;
  // The offset now equals the blob's size, so a record of any length runs past the end.
  Blob::Put(bytes, 12, uint32_t(good.size()));
  EXPECT_TRUE(refused(bytes)) << "record outside";
  bytes = good;
  // The record starts at 136, and 136 + 0xFFFFFFF0 wraps to 120 in 32 bits. That lies inside the
  // blob, so a bounds check on the wrapped sum would let it through.
  Blob::Put(bytes, 16, 0xFFFFFFF0u);
  EXPECT_TRUE(refused(bytes)) << "record size wraps";
  bytes = good;
  bytes[21] = char(53);
  EXPECT_TRUE(refused(bytes)) << "more placements than a landscape holds";
  bytes = good;
  // Leaves room for one 44-byte placement where the count says two, so the second lies past the
  // end.
  Blob::Put(bytes, 24, uint32_t(good.size()) - 44);
  EXPECT_TRUE(refused(bytes)) << "placements outside";
  bytes = good;
  // Water is a share of the height, which has no value for a height of 0.
  Blob::Put(bytes, 36, 0);
  EXPECT_TRUE(refused(bytes)) << "no height";
  bytes = good;
  // 48 + 88 is where the record starts after two placements. The header and placements stay
  // intact, so the refusal has to come from reading the archive.
  for (size_t i = 48 + 88; i < bytes.size(); ++i) bytes[i] = char(0x5A);
  EXPECT_TRUE(refused(bytes)) << "no readable reference record";
}

// ---- Schemes ----------------------------------------------------------------

TEST_F(SharedCodes, EverySchemeTableValueRoundTrips) {
  struct Case {
    SharedSchemeCode::Fields m_Fields;
    uint32_t m_uSlot;
    const char* m_pName;
    std::vector<std::string> m_Columns;
  };
  // The first four values become letters by their place in their tables: round time 30 is the
  // seventh entry and gives 'g', turn time 90 the sixth and gives 'f', health 255 the fifth and
  // gives 'e'. The last flag is shown the other way round, so false gives 'y' and the column
  // "FEText.Yes".
  const Case cases[] = {
      {{0, 0, 15, 50, false, false},
       0,
       "public:\\daaany.ss0",
       {"WiFi.Opt.Deathmatch", "0", "15", "50", "FEText.No", "FEText.Yes"}},
      {{1, 30, 90, 255, true, true},
       7,
       "public:\\fgfeyn.ss7",
       {"WiFi.Opt.Fort", "30", "90", "FEText.Infinite", "FEText.Yes", "FEText.No"}},
      {{2, 15, 45, 150, false, true},
       4,
       "public:\\rddcnn.ss4",
       {"WiFi.Opt.RopeRace", "15", "45", "150", "FEText.No", "FEText.No"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    const std::string name = SharedSchemeCode::Encode(c.m_Fields, c.m_uSlot);
    EXPECT_EQ(c.m_pName, name);
    EXPECT_EQ(SharedSchemeCode::kNameLength, name.size());
    SharedSchemeCode::Row row;
    ASSERT_TRUE(SharedSchemeCode::Decode(name.c_str(), row));
    EXPECT_EQ(int32_t(c.m_uSlot), row.m_nSlot);
    EXPECT_EQ(c.m_Columns, Columns(row));
  }
  // Every value of every table, through a scheme record.
  for (uint32_t type : {0u, 1u, 2u})
    for (uint32_t round : {0u, 5u, 10u, 15u, 20u, 25u, 30u})
      for (uint32_t turn : {15u, 20u, 30u, 45u, 60u, 90u})
        for (uint32_t health : {50u, 100u, 150u, 200u, 255u}) {
          ZymPtr<SchemeData> p(ZymCreate<SchemeData>());
          p->SetGameType(uint8_t(type));
          p->SetRoundTime(uint8_t(round));
          p->SetTurnTime(uint8_t(turn));
          p->SetPlobHealth(uint8_t(health));
          const std::string name = SharedSchemeCode::Encode(SharedSchemeCode::FieldsOf(*p), 2);
          SharedSchemeCode::Row row;
          // ASSERT rather than EXPECT, so the columns below are not compared after a failed
          // decode.
          ASSERT_TRUE(SharedSchemeCode::Decode(name.c_str(), row)) << name;
          ASSERT_EQ(6u, row.m_uColumns) << name;
          EXPECT_EQ(std::to_string(round), row.m_Columns[1]);
          EXPECT_EQ(std::to_string(turn), row.m_Columns[2]);
          EXPECT_EQ(health == 255 ? std::string("FEText.Infinite") : std::to_string(health), row.m_Columns[3]);
          // The key flag marks a column holding a text key instead of digits; in the health column
          // that is so just for 255, shown as infinite.
          EXPECT_EQ(health == 255, row.m_bKey[3]);
        }
}

TEST(SharedSchemeCode, ValuesOffTheTablesGiveNoName) {
  const SharedSchemeCode::Fields good{0, 0, 15, 50, false, false};
  EXPECT_FALSE(SharedSchemeCode::Encode(good, 0).empty());
  // Every case starts from the good fields again, so a single value is off its table each time.
  // Health 254 next to 255 shows that values are matched exactly and not rounded to a neighbour.
  SharedSchemeCode::Fields f = good;
  f.m_uGameType = 3;
  EXPECT_EQ("", SharedSchemeCode::Encode(f, 0));
  f = good;
  f.m_uRoundTime = 7;
  EXPECT_EQ("", SharedSchemeCode::Encode(f, 0));
  f = good;
  f.m_uTurnTime = 10;
  EXPECT_EQ("", SharedSchemeCode::Encode(f, 0));
  f = good;
  f.m_uPlobHealth = 254;
  EXPECT_EQ("", SharedSchemeCode::Encode(f, 0));
  EXPECT_EQ("", SharedSchemeCode::Encode(good, 8));
}

TEST(SharedSchemeCode, NamesDecodeAsFarAsTheirCharactersAllow) {
  struct Case {
    const char* m_pName;
    bool m_bSlotName;
    int32_t m_nSlot;
    uint32_t m_uColumns;
  };
  // Each table ends at its own letter: round times at 'g', turn times at 'f', health at 'e'. So
  // 'h', 'g' and 'f' in those places stop the columns at 1, 2 and 3. The last name has bytes above
  // 0x7F, which are negative where char is signed; they must count as unknown letters and not be
  // used as an index.
  const Case cases[] = {
      {"public:\\daaany.ss0", true, 0, 6},   {"public:\\d.x.ss0", false, -1, 0},  {"public:\\daaany.ss8", false, -1, 0},
      {"public:\\daaany.sl0", false, -1, 0}, {"public:\\xaaany.ss5", true, 5, 0}, {"public:\\dhaany.ss5", true, 5, 1},
      {"public:\\dagany.ss5", true, 5, 2},   {"public:\\daafny.ss5", true, 5, 3}, {"public:\\daaaxy.ss5", true, 5, 4},
      {"public:\\daaanx.ss5", true, 5, 5},   {"public:\\d.ss1", true, 1, 1},      {"pub.ss1", false, -1, 0},
      {"public:\\\xff\x80.ss1", true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    SharedSchemeCode::Row row;
    EXPECT_EQ(c.m_bSlotName, SharedSchemeCode::Decode(c.m_pName, row));
    EXPECT_EQ(c.m_nSlot, row.m_nSlot);
    EXPECT_EQ(c.m_uColumns, row.m_uColumns);
  }
}

}  // namespace sharedcodestest

namespace sharedcodestest {

// ---- Scheme archives --------------------------------------------------------

TEST_F(SharedCodes, ASchemeArchiveReadsBackWithEveryFieldAndTheLimitHolds) {
  ZymPtr<SchemeData> pScheme(ZymCreate<SchemeData>());
  pScheme->SetIdent(77);
  pScheme->SetGameType(0);
  pScheme->SetDataSource(kDataSource_Profile);
  pScheme->SetRoundTime(10);
  pScheme->SetTurnTime(45);
  pScheme->SetPlobHealth(255);
  pScheme->SetLandscapeIndestructible(1);
  pScheme->SetDisableSpecialEvents(1);
  uint8_t buffer[SharedSchemeCode::kMaxArchiveSize];
  const uint32_t size = SharedSchemeCode::WriteScheme(*pScheme, buffer, sizeof(buffer));
  ASSERT_GT(size, 0u);
  ZymPtr<SchemeData> pBack = SharedSchemeCode::ReadScheme(buffer, size);
  ASSERT_NE(pBack, nullptr);
  EXPECT_EQ(pBack->GetIdent(), 77u);
  EXPECT_EQ(pBack->GetDataSource(), kDataSource_Profile);
  // Compares the six encoded fields in one go; the ident and data source are not part of the name,
  // so they are checked on their own above.
  EXPECT_EQ(SharedSchemeCode::Encode(SharedSchemeCode::FieldsOf(*pBack), 2),
            SharedSchemeCode::Encode(SharedSchemeCode::FieldsOf(*pScheme), 2));
  // Fixes the name itself, since the comparison before it would also hold if both names were
  // empty. Round time 10 gives 'c', turn time 45 'd' and health 255 'e'.
  EXPECT_EQ(SharedSchemeCode::Encode(SharedSchemeCode::FieldsOf(*pBack), 2), "public:\\dcdeyn.ss2");

  // A buffer one byte short is left untouched.
  std::vector<uint8_t> small(size - 1, 0xEE);
  EXPECT_EQ(SharedSchemeCode::WriteScheme(*pScheme, small.data(), uint32_t(small.size())), 0u);
  EXPECT_EQ(small, std::vector<uint8_t>(size - 1, 0xEE));

  // Downloads over the limit are refused unread, even when they start with
  // a good archive.
  std::vector<uint8_t> large(SharedSchemeCode::kMaxArchiveSize + 1, 0);
  std::memcpy(large.data(), buffer, size);
  EXPECT_EQ(SharedSchemeCode::ReadScheme(large.data(), uint32_t(large.size())), nullptr);
  // The limit itself is allowed, and the zeros after the archive do not stop it from being read.
  EXPECT_NE(SharedSchemeCode::ReadScheme(large.data(), SharedSchemeCode::kMaxArchiveSize), nullptr);
}

TEST_F(SharedCodes, DownloadsThatHoldNoSchemeAreRefused) {
  uint8_t buffer[SharedSchemeCode::kMaxArchiveSize];
  ZymPtr<SchemeData> pScheme(ZymCreate<SchemeData>());
  const uint32_t size = SharedSchemeCode::WriteScheme(*pScheme, buffer, sizeof(buffer));
  // Keeps the "cut short" case meaningful: half of the archive is then at least four bytes, not an
  // empty download.
  ASSERT_GT(size, 8u);
  // An archive of another class: a landscape's reference record.
  const std::string record = Blob().Record();
  const std::string garbage(300, '\x7F');
  struct Case {
    const char* m_pWhat;
    // Points into buffer, garbage or record without owning the bytes, so those locals must outlive
    // the table.
    const uint8_t* m_pData;
    uint32_t m_uSize;
  };
  const Case cases[] = {
      {"nothing", nullptr, 0},
      {"empty", buffer, 0},
      {"cut short", buffer, size / 2},
      {"garbage", reinterpret_cast<const uint8_t*>(garbage.data()), uint32_t(garbage.size())},
      {"another class", reinterpret_cast<const uint8_t*>(record.data()), uint32_t(record.size())},
  };
  for (const Case& c : cases) EXPECT_EQ(SharedSchemeCode::ReadScheme(c.m_pData, c.m_uSize), nullptr) << c.m_pWhat;
}

}  // namespace sharedcodestest
