// The saved landscape file: a blob saved and read back whole, exit points
// counted inside the blob only, a saved landscape loaded by the manager's
// pending load once the storage is idle, no saved file leaving the
// landscape as it was, and the description lines of a save. The named
// landscape files: names that are file names and the ones refused (paths,
// characters files cannot hold, devices, dots, too long); a composed blob
// of the present landscape saved under a name and loaded back into another
// manager the same; nothing saved while the generator is still making the
// landscape; a damaged, missing or path-named file leaving the
// landscape as it was with its result and a log line.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "LandscapeTestSupport.h"
#include "XApp/TaskManager.h"
#include "ZymHelp/ZymUserDocPath.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "frontend/api/FrontEndFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeUtils.h"
#include "landscape/RandomLandscape.h"
#include "landscape/ThemeMan.h"

using landtest::Fill;
using landtest::kRock;
using landtest::Logged;
using landtest::Settle;

namespace {

using Bytes = std::vector<uint8_t>;

// Writes v in little-endian order over four bytes that must already exist; b is never grown. For
// example 0x0100 at offset 32 becomes 00 01 00 00.
void Put(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
}

// A mask blob of a 256 x 128 landscape with placements of the kinds.
Bytes MaskBlob(const std::vector<uint32_t>& kinds) {
  // The lower half, rows 64 to 127, is rock, so the snapshot holds both empty and solid ground.
  auto source = landtest::MakeLandscape(256, 128);
  Fill(*source, 0, 64, 256, 128, kRock);
  Settle(*source);
  // GetMaskSize gives the room to offer; the value Snapshot returns then becomes the real length,
  // so no unused tail ends up in the blob.
  Bytes land(source->GetMaskSize());
  land.resize(source->Snapshot(land.data(), (uint32_t)land.size(), 0));
  ZymPtr<LandRefData> pRecord(ZymCreate<LandRefData>());
  pRecord->SetCavernLandscape(2);
  const std::string record = landtest::Archive(pRecord.Get());
  // Offsets are filled in as the parts are appended: 48 header bytes, the record, the placement
  // table, then the land data. Each offset must be taken from b.size() before its part is
  // inserted.
  Bytes b(48, 0);
  Put(b, 0, LandscapeMan::kBlobMagic);
  Put(b, 12, 48);
  Put(b, 16, (uint32_t)record.size());
  b.insert(b.end(), record.begin(), record.end());
  // Byte 20 is the theme; the pending load test later expects 15 from it. Byte 21 is the placement
  // count, a single byte, so kinds may hold at most 255 entries.
  b[20] = 15;
  b[21] = (uint8_t)kinds.size();
  Put(b, 24, (uint32_t)b.size());
  for (uint32_t kind : kinds) {
    // One placement takes 44 bytes with its kind in the first word; the rest stays zero because
    // the tests using this blob look at the kind alone.
    Bytes r(44, 0);
    Put(r, 0, kind);
    b.insert(b.end(), r.begin(), r.end());
  }
  Put(b, 32, 256);
  Put(b, 36, 128);
  // The land data starts right behind the table. With four kinds that is 48 + record size + 4 *
  // 44.
  Put(b, 40, (uint32_t)b.size());
  Put(b, 44, (uint32_t)land.size());
  b.insert(b.end(), land.begin(), land.end());
  return b;
}

// Points the global user document path at a fresh temporary folder for each test, so saved files
// of one test are not found by another and the real path comes back afterwards.
class SavedLandscapeTest : public testing::Test {
 protected:
  void SetUp() override {
    landtest::StartEngine();
    // Copied before anything can fail: gtest runs TearDown even after a fatal failure in SetUp,
    // and TearDown writes this copy back.
    std::memcpy(m_savedPath, g_UserDocPath, sizeof(m_savedPath));
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/zymland0.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    m_Folder = pattern;
    // The path ends in a slash; the tests add one themselves when they build names from m_Folder,
    // which has none.
    std::snprintf(g_UserDocPath, sizeof(g_UserDocPath), "%s/", pattern);
  }
  void TearDown() override {
    // The overload with an error code keeps a failed removal from throwing, so the path below is
    // restored in any case.
    std::error_code error;
    std::filesystem::remove_all(m_Folder, error);
    std::memcpy(g_UserDocPath, m_savedPath, sizeof(m_savedPath));
  }
  char m_savedPath[kUserDocPathSize];
  std::string m_Folder;
  // Built and destroyed with each test's fixture; the tests themselves reach the game data through
  // static calls.
  CommonGameData m_data;
};

TEST_F(SavedLandscapeTest, SavedBlobReadsBackWhole) {
  const Bytes blob = MaskBlob({0, 9, 9, 1});
  Logged([&] { LandscapeUtils::Save(blob.data(), (uint32_t)blob.size(), nullptr, 0, "title", "theme"); });
  EXPECT_EQ(blob.size(), LandscapeUtils::GetSize());
  FILE* f = std::fopen((m_Folder + "/LAND1_LAND0.DAT").c_str(), "rb");
  ASSERT_NE(nullptr, f) << "the storage's name of slot 0 and LAND0.DAT";
  std::fclose(f);
  // Larger than the blob and filled with a byte other than zero, so matching contents must come
  // from the file.
  Bytes buffer(307200, 0xEE);
  Logged([&] { LandscapeUtils::Load(buffer.data(), (uint32_t)buffer.size()); });
  // After a load GetSize is the number of bytes read. When nothing is read it stays at the
  // capacity, here 307200, so this check also shows that the load took place.
  ASSERT_EQ(blob.size(), LandscapeUtils::GetSize());
  EXPECT_TRUE(std::equal(blob.begin(), blob.end(), buffer.begin()));
}

TEST_F(SavedLandscapeTest, ExitPointsAreCountedInsideTheBlob) {
  Bytes blob = MaskBlob({0, 9, 9, 1});
  // Kind 9 is the exit point, so the kinds 0, 9, 9, 1 give two.
  EXPECT_EQ(2, LandscapeUtils::GetNumExitPoints(blob.data(), (uint32_t)blob.size()));
  const Bytes none = MaskBlob({});
  EXPECT_EQ(0, LandscapeUtils::GetNumExitPoints(none.data(), (uint32_t)none.size()));
  // The table ends past the bytes given: only whole records inside count.
  const uint32_t table = blob[24] | blob[25] << 8;
  // Leaves the records 0 and 9 whole and 43 of the 44 bytes of the second 9. That last one must
  // not count although its kind is readable, so the result is 1.
  EXPECT_EQ(1, LandscapeUtils::GetNumExitPoints(blob.data(), table + 2 * 44 + 43));
  // The header now claims 200 records, 8800 bytes, where four were written, 176 bytes. The answer
  // must still be the two real exit points.
  blob[21] = 200;
  EXPECT_EQ(2, LandscapeUtils::GetNumExitPoints(blob.data(), (uint32_t)blob.size()));
  // With 20 bytes the header ends just before the theme and count bytes at 20 and 21, so there is
  // no table to look at.
  EXPECT_EQ(0, LandscapeUtils::GetNumExitPoints(blob.data(), 20));
}

TEST_F(SavedLandscapeTest, PendingLoadBuildsTheSavedLandscapeOnceTheStorageIsIdle) {
  ZymPtr<LandscapeMan> pMan(ZymCreate<LandscapeMan>());
  Logged([&] { pMan->Initialize(); });
  // Nothing saved: the landscape stays and the status is 0.
  pMan->SetLoadStatus(LandscapeMan::kNoExitPoint);
  Logged([&] { pMan->LoadLandscapeCurrentFile(true, LandscapeMan::kRequireExitPoint, XString(""), nullptr, nullptr); });
  EXPECT_EQ(LandscapeMan::kLoaded, pMan->GetLoadStatus());
  EXPECT_TRUE(pMan->IsLoadPending());
  // The request alone changes nothing in the landscape; the manager carries it out in its logic
  // update. The pending flag is cleared even when there was no file to load.
  Logged([&] { pMan->LogicUpdate(16); });
  EXPECT_FALSE(pMan->IsLoadPending());
  EXPECT_EQ(LandscapeMan::kLoaded, pMan->GetLoadStatus());
  // 2560 is the width of the blank landscape made by Initialize.
  EXPECT_EQ(2560, pMan->GetLandscape().GetImageWidth());

  const Bytes blob = MaskBlob({9});
  Logged([&] { LandscapeUtils::Save(blob.data(), (uint32_t)blob.size(), nullptr, 0, nullptr, nullptr); });
  void* pCopy = nullptr;
  uint32_t size = 0;
  // The copy is handed out by the call itself, ahead of the update that builds the landscape. Its
  // size is the whole file buffer, not the length of the blob.
  Logged([&] { pMan->LoadLandscapeCurrentFile(false, 0, XString(""), &pCopy, &size); });
  ASSERT_NE(nullptr, pCopy);
  EXPECT_EQ(LandscapeMan::kFileBufferSize, size);
  EXPECT_EQ(0, std::memcmp(pCopy, blob.data(), blob.size()));
  EXPECT_EQ(0, static_cast<uint8_t*>(pCopy)[blob.size()]) << "the buffer is cleared past the file";
  // The caller owns the copy and frees it as a byte array. The update below still builds the
  // landscape, so the manager does not depend on the copy.
  delete[] static_cast<uint8_t*>(pCopy);
  Logged([&] { pMan->LogicUpdate(16); });
  // Width and theme are those MaskBlob wrote, 256 at offset 32 and 15 in byte 20.
  EXPECT_EQ(256, pMan->GetLandscape().GetImageWidth());
  EXPECT_EQ(15u, CommonGameData::GetTheme());
  Logged([&] { pMan->CleanUp(); });
}

TEST_F(SavedLandscapeTest, LandscapeFileNamesAreFileNamesNeverPaths) {
  // The limit counts bytes, not characters: exactly kMaxNameBytes is accepted and one more is
  // refused.
  const std::string longest(LandscapeUtils::kMaxNameBytes, 'x');
  // Near misses stand on both sides of each rule. Dots alone are refused but "..hidden" is a name;
  // COM0 and CONSOLE pass while com9.lds and con.txt are refused, as device names match in either
  // case and with an extension, but only as the whole stem.
  const struct {
    std::string name;
    bool bAccepted;
  } cases[] = {
      {"Hill", true},      {"my land 2", true}, {"Caf\xC3\xA9", true}, {"a.b", true},        {"..hidden", true},
      {"CONSOLE", true},   {"COM0", true},      {longest, true},       {"", false},          {longest + "x", false},
      {"../Hill", false},  {"..\\Hill", false}, {"sub/Hill", false},   {"/tmp/Hill", false}, {"C:Hill", false},
      {".", false},        {"..", false},       {"...", false},        {"a*b", false},       {"a?b", false},
      {"a\"b", false},     {"a<b", false},      {"a>b", false},        {"a|b", false},       {"tab\there", false},
      {"del\x7F", false},  {"CON", false},      {"con.txt", false},    {"Nul", false},       {"LPT1", false},
      {"com9.lds", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.bAccepted, LandscapeUtils::IsSaveName(c.name.c_str())) << c.name;
  EXPECT_FALSE(LandscapeUtils::IsSaveName(nullptr));
}

TEST_F(SavedLandscapeTest, NamedFilesSaveBesideTheReceivedOneAndRefusedNamesTouchNothing) {
  // The two blobs differ in their placements, so each load below shows which of the two files was
  // read.
  const Bytes received = MaskBlob({9});
  const Bytes named = MaskBlob({0, 9, 1});
  Logged([&] { LandscapeUtils::Save(received.data(), (uint32_t)received.size(), nullptr, 0, nullptr, nullptr); });
  bool bSaved = false;
  Logged([&] { bSaved = LandscapeUtils::SavePC("Hill", named.data(), (uint32_t)named.size()); });
  EXPECT_TRUE(bSaved);
  // The file holds the blob byte for byte (read without the storage).
  std::ifstream in(m_Folder + "/Hill.lds", std::ios::binary);
  const Bytes onDisc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(named, onDisc);

  Bytes buffer(LandscapeMan::kFileBufferSize, 0);
  Logged([&] { LandscapeUtils::LoadPC(buffer.data(), (uint32_t)buffer.size(), "Hill"); });
  // IsOkay reports on the last storage operation, so it has to be asked before the next load or
  // save.
  ASSERT_TRUE(MemStickUtil::IsOkay());
  ASSERT_EQ(named.size(), LandscapeUtils::GetSize());
  EXPECT_TRUE(std::equal(named.begin(), named.end(), buffer.begin()));
  // No name: still the received landscape.
  Logged([&] { LandscapeUtils::LoadPC(buffer.data(), (uint32_t)buffer.size(), ""); });
  ASSERT_EQ(received.size(), LandscapeUtils::GetSize());
  EXPECT_TRUE(std::equal(received.begin(), received.end(), buffer.begin()));

  // A name that is a path: nothing written anywhere, nothing read, logged.
  const std::filesystem::path inner = std::filesystem::path(m_Folder) / "inner";
  std::filesystem::create_directory(inner);
  std::snprintf(g_UserDocPath, sizeof(g_UserDocPath), "%s/", inner.c_str());
  for (const char* pName : {"../Hill", "../Escaped", "x/../../Escaped", "CON"}) {
    SCOPED_TRACE(pName);
    const std::string log =
        Logged([&] { bSaved = LandscapeUtils::SavePC(pName, named.data(), (uint32_t)named.size()); });
    EXPECT_FALSE(bSaved);
    EXPECT_NE(std::string::npos, log.find("refused the landscape file name"));
    // The buffer still holds the received landscape from the load above. Cleared, its first 16
    // bytes, which include the magic, show whether anything was read.
    std::fill(buffer.begin(), buffer.end(), 0);
    const std::string loadLog = Logged([&] { LandscapeUtils::LoadPC(buffer.data(), (uint32_t)buffer.size(), pName); });
    EXPECT_NE(std::string::npos, loadLog.find("refused the landscape file name"));
    EXPECT_FALSE(MemStickUtil::IsOkay());
    EXPECT_EQ(buffer.size(), LandscapeUtils::GetSize()) << "nothing read: the capacity stays";
    EXPECT_EQ(Bytes(16, 0), Bytes(buffer.begin(), buffer.begin() + 16));
  }
  EXPECT_TRUE(std::filesystem::is_empty(inner));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_Folder) / "Escaped.lds"));
}

// A manager whose landscape is the blank 2560 x 1280 one with a hill and a
// ledge, theme 8, a record of its own and two placements.
void MakeHill(LandscapeMan& man) {
  Logged([&] { man.Initialize(); });
  PCLandscape& land = man.GetLandscape();
  // Ground from row 1000 down, a hill on it with its top at row 600, and a separate ledge at row
  // 400.
  Fill(land, 0, 1000, 2560, 1280, kRock);
  Fill(land, 700, 600, 1100, 1000, kRock);
  Fill(land, 1800, 400, 2000, 430, kRock);
  Settle(land);
  ZymPtr<LandRefData> pRecord(ZymCreate<LandRefData>());
  pRecord->SetLandscapeType(kLandRefType_ElectRand);
  pRecord->SetLandscapeSeed(999999992u);
  pRecord->SetCavernLandscape(2);
  pRecord->SetNumPlacedObjects(5);
  // Deliberately not the 40 later passed to ComposeBlob, so a test can tell which of the two water
  // levels was saved.
  pRecord->SetWaterLevel(25);
  CommonGameData::SetLandRefData(pRecord.Get());
  CommonGameData::SetTheme(8);
  CommonGameData::ObjectPlacement mine;
  mine.m_nKind = 3;
  // Ten units above the hill's top. 812.5 and 590 are exact as floats, so the tests may compare
  // them with plain equality after a save and load.
  mine.m_fX = 812.5f;
  mine.m_fY = 590.0f;
  mine.m_nParam[0] = 1;
  CommonGameData::ObjectPlacement exit;
  exit.m_nKind = 9;
  exit.m_fX = 1900.0f;
  exit.m_fY = 399.0f;
  std::strcpy(exit.m_Name, "Out");
  CommonGameData::SetNumObjectPlacements(2);
  CommonGameData::SetObjectPlacement(0, &mine);
  CommonGameData::SetObjectPlacement(1, &exit);
}

TEST_F(SavedLandscapeTest, AComposedLandscapeSavedUnderANameLoadsBackTheSame) {
  ZymPtr<LandscapeMan> pSource(ZymCreate<LandscapeMan>());
  MakeHill(*pSource);
  // Taken before CleanUp, as the source landscape is gone by the time the loaded one is compared.
  const std::vector<uint32_t> mask = landtest::MaskWords(pSource->GetLandscape());
  Bytes blob;
  bool bComposed = false;
  Logged([&] { bComposed = pSource->ComposeBlob(40, blob); });
  ASSERT_TRUE(bComposed);
  // The header as the loader reads it.
  auto word = [&](size_t at) {
    return (uint32_t)blob[at] | blob[at + 1] << 8 | blob[at + 2] << 16 | (uint32_t)blob[at + 3] << 24;
  };
  EXPECT_EQ(LandscapeMan::kBlobMagic, word(0));
  EXPECT_EQ(8u, blob[20]);
  EXPECT_EQ(2u, blob[21]);
  EXPECT_EQ(2560u, word(32));
  EXPECT_EQ(1280u, word(36));
  EXPECT_EQ(1, LandscapeUtils::GetNumExitPoints(blob.data(), (uint32_t)blob.size()));
  EXPECT_EQ(blob.size(), (size_t)word(40) + word(44)) << "the land data ends the blob";
  // The manager loads through a buffer of this fixed size, so a composed blob has to fit into it.
  EXPECT_LT(blob.size(), (size_t)LandscapeMan::kFileBufferSize);
  bool bSaved = false;
  Logged([&] { bSaved = LandscapeUtils::SavePC("Hill", blob.data(), (uint32_t)blob.size()); });
  ASSERT_TRUE(bSaved);
  Logged([&] { pSource->CleanUp(); });

  // Another game state: a different record, theme and no placements.
  ZymPtr<LandRefData> pOther(ZymCreate<LandRefData>());
  pOther->SetLandscapeSeed(7);
  CommonGameData::SetLandRefData(pOther.Get());
  CommonGameData::SetTheme(2);
  CommonGameData::SetNumObjectPlacements(0);
  ZymPtr<LandscapeMan> pMan(ZymCreate<LandscapeMan>());
  Logged([&] { pMan->Initialize(); });
  // The new manager starts with a blank landscape, so the equal mask further down can only come
  // from the file.
  EXPECT_NE(mask, landtest::MaskWords(pMan->GetLandscape()));
  Logged([&] { pMan->LoadLandscapeCurrentFile(true, 0, XString("Hill"), nullptr, nullptr); });
  EXPECT_EQ(LandscapeMan::kFileLoadPending, pMan->GetFileLoadResult());
  Logged([&] { pMan->LogicUpdate(16); });
  EXPECT_EQ(LandscapeMan::kFileLoaded, pMan->GetFileLoadResult());
  EXPECT_EQ(mask, landtest::MaskWords(pMan->GetLandscape()));
  const LandRefData* pLoaded = CommonGameData::GetLandRefData();
  ASSERT_NE(nullptr, pLoaded);
  EXPECT_EQ(999999992u, pLoaded->GetLandscapeSeed());
  EXPECT_EQ(kLandRefType_ElectRand, pLoaded->GetLandscapeType());
  EXPECT_EQ(5u, pLoaded->GetNumPlacedObjects());
  EXPECT_EQ(40, pLoaded->GetWaterLevel()) << "the water given, not the record's";
  EXPECT_EQ(8u, CommonGameData::GetTheme());
  ASSERT_EQ(2u, CommonGameData::GetNumObjectPlacements());
  const CommonGameData::ObjectPlacement* pMine = CommonGameData::GetObjectPlacement(0);
  const CommonGameData::ObjectPlacement* pExit = CommonGameData::GetObjectPlacement(1);
  EXPECT_EQ(3u, pMine->m_nKind);
  EXPECT_EQ(812.5f, pMine->m_fX);
  EXPECT_EQ(590.0f, pMine->m_fY);
  EXPECT_EQ(1, pMine->m_nParam[0]);
  // MakeHill sets only parameter 0; the untouched one must come back as -1 and not as zero.
  EXPECT_EQ(-1, pMine->m_nParam[1]);
  EXPECT_EQ(9u, pExit->m_nKind);
  EXPECT_STREQ("Out", pExit->m_Name);
  Logged([&] { pMan->CleanUp(); });
}

TEST_F(SavedLandscapeTest, LevelFileLandscapesHaveNoBlobToSave) {
  ZymPtr<LandscapeMan> pMan(ZymCreate<LandscapeMan>());
  MakeHill(*pMan);
  // These two types are refused even though the manager holds a usable landscape; the record's
  // type alone decides.
  for (LandRefType type : {kLandRefType_ImageFull, kLandRefType_ZippedQap}) {
    CommonGameData::GetLandRefData()->SetLandscapeType(type);
    // Starts with three bytes and a true result, so the checks prove that a refusal empties the
    // caller's blob and returns false.
    Bytes blob(3, 1);
    bool bComposed = true;
    const std::string log = Logged([&] { bComposed = pMan->ComposeBlob(25, blob); });
    EXPECT_FALSE(bComposed) << int(type);
    EXPECT_TRUE(blob.empty());
    EXPECT_NE(std::string::npos, log.find("no landscape blob composed"));
  }
  Logged([&] { pMan->CleanUp(); });
  // No landscape at all.
  ZymPtr<LandscapeMan> pEmpty(ZymCreate<LandscapeMan>());
  // Back to a type that can be composed, so the refusal below comes from the manager never having
  // been initialized.
  CommonGameData::GetLandRefData()->SetLandscapeType(kLandRefType_ElectRand);
  Bytes blob;
  EXPECT_FALSE(Logged([&] { pEmpty->ComposeBlob(25, blob); }).empty());
  EXPECT_TRUE(blob.empty());
}

TEST_F(SavedLandscapeTest, ALandscapeIsSavedOnlyOnceTheGeneratorHasMadeIt) {
  // The generator's tile table draws from the logic stream, as in a logic
  // update.
  const uint32_t phase = TaskManager::g_TaskManagerUpdateTypeShadow;
  // The phase is a global shared by all tests in the process, so the old value is put back as the
  // last step.
  TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
  ZymPtr<LandscapeMan> pMan(ZymCreate<LandscapeMan>());
  ZymPtr<LandRefData> pRecord(ZymCreate<LandRefData>());
  CommonGameData::SetLandRefData(pRecord.Get());
  Logged([&] { pMan->Initialize(); });
  ZymPtr<RandomLandscape> pGenerator(ZymCreate<RandomLandscape>());
  pGenerator->Initialize();
  Logged([&] { pGenerator->GenerateLandscape(4242, true, false); });
  // Guards the point of the test: the generator has to be partway through when ComposeBlob is
  // asked. The manager is not handed the generator; it finds out by itself.
  ASSERT_NE(RandomLandscape::kStageFinished, pGenerator->GetStage());
  Bytes blob;
  bool bComposed = true;
  const std::string log = Logged([&] { bComposed = pMan->ComposeBlob(25, blob); });
  EXPECT_FALSE(bComposed);
  EXPECT_TRUE(blob.empty());
  EXPECT_NE(std::string::npos, log.find("still being made"));
  Logged([&] {
    // Each update advances the generator a step. The bound of 100000 turns a generator that never
    // finishes into a failed check instead of a hang.
    for (uint32_t i = 0; i < 100000 && pGenerator->GetStage() != RandomLandscape::kStageFinished; ++i)
      pGenerator->LogicUpdate(0);
  });
  ASSERT_EQ(RandomLandscape::kStageFinished, pGenerator->GetStage());
  Logged([&] { bComposed = pMan->ComposeBlob(25, blob); });
  EXPECT_TRUE(bComposed);
  EXPECT_FALSE(blob.empty());
  pGenerator->CleanUp();
  pGenerator = nullptr;
  Logged([&] { pMan->CleanUp(); });
  TaskManager::g_TaskManagerUpdateTypeShadow = phase;
}

TEST_F(SavedLandscapeTest, ADamagedMissingOrPathNamedFileLeavesTheLandscapeWithItsResultAndALogLine) {
  ZymPtr<LandscapeMan> pMan(ZymCreate<LandscapeMan>());
  MakeHill(*pMan);
  const std::vector<uint32_t> mask = landtest::MaskWords(pMan->GetLandscape());
  Bytes good;
  Logged([&] { pMan->ComposeBlob(25, good); });
  // Damaged copies: cut short, a wrong magic, land data pointing past the
  // end, and bytes that are no blob.
  Bytes wrongMagic = good;
  // Flipping every bit of one byte is sure to change the magic, whatever its value.
  wrongMagic[0] ^= 0xFF;
  Bytes landPastEnd = good;
  // Sets the three low bytes of the land data size at offset 44, which makes it at least 16777215
  // while the offset at 40 stays right.
  landPastEnd[44] = 0xFF;
  landPastEnd[45] = 0xFF;
  landPastEnd[46] = 0xFF;
  const struct {
    const char* name;
    Bytes bytes;
  } damaged[] = {{"Short", Bytes(good.begin(), good.begin() + good.size() / 2)},
                 {"Magic", wrongMagic},
                 {"PastEnd", landPastEnd},
                 {"Noise", Bytes(5000, 0xA5)},
                 {"Empty", Bytes()}};
  for (const auto& d : damaged) {
    std::ofstream(m_Folder + "/" + d.name + ".lds", std::ios::binary)
        .write(reinterpret_cast<const char*>(d.bytes.data()), (std::streamsize)d.bytes.size());
  }
  // An undamaged blob one level above the later document folder. If "../Outside" were followed,
  // the result would be kFileLoaded and not kFileUnreadable.
  std::ofstream(m_Folder + "/Outside.lds", std::ios::binary)
      .write(reinterpret_cast<const char*>(good.data()), (std::streamsize)good.size());
  const std::filesystem::path inner = std::filesystem::path(m_Folder) / "inner";
  std::filesystem::create_directory(inner);
  std::snprintf(g_UserDocPath, sizeof(g_UserDocPath), "%s/", inner.c_str());
  for (const auto& d : damaged)
    std::filesystem::rename(std::filesystem::path(m_Folder) / (std::string(d.name) + ".lds"),
                            inner / (std::string(d.name) + ".lds"));

  // kFileRefused means bytes were read but are no valid blob; kFileUnreadable means nothing was
  // read, be it an empty file, a missing one or a refused name.
  const struct {
    const char* name;
    int32_t result;
    const char* line;
  } cases[] = {
      {"Short", LandscapeMan::kFileRefused, "landscape blob refused"},
      {"Magic", LandscapeMan::kFileRefused, "wrong magic"},
      {"PastEnd", LandscapeMan::kFileRefused, "land data outside the blob"},
      {"Noise", LandscapeMan::kFileRefused, "wrong magic"},
      // The storage reads nothing of an empty file.
      {"Empty", LandscapeMan::kFileUnreadable, "could not be read"},
      {"Missing", LandscapeMan::kFileUnreadable, "could not be read"},
      {"../Outside", LandscapeMan::kFileUnreadable, "refused the landscape file name"},
  };
  // All cases run on the same manager, one after another, so a change made by one bad file would
  // also show in the cases after it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Request and update are captured together, since the log line may come from either step.
    const std::string log = Logged([&] {
      pMan->LoadLandscapeCurrentFile(true, 0, XString(c.name), nullptr, nullptr);
      pMan->LogicUpdate(16);
    });
    EXPECT_EQ(c.result, pMan->GetFileLoadResult());
    EXPECT_NE(std::string::npos, log.find(c.line)) << log;
    EXPECT_EQ(mask, landtest::MaskWords(pMan->GetLandscape()));
    // Seed and theme live outside the landscape, in the game data; a refused file must not have
    // replaced them halfway.
    EXPECT_EQ(999999992u, CommonGameData::GetLandRefData()->GetLandscapeSeed());
    EXPECT_EQ(8u, CommonGameData::GetTheme());
  }
  Logged([&] { pMan->CleanUp(); });
}

// Returns the key itself in angle brackets, so the expected strings show which texts were looked
// up, without any text table.
class TextFrontEnd : public FrontEndFallback {
 public:
  XString GetText(const char* pKey) override { return XString("<") + pKey + ">"; }
};

TEST_F(SavedLandscapeTest, SaveDescriptionNamesTheTypeAndTheTheme) {
  TextFrontEnd texts;
  // Installs the stub as the front end for this scope. texts is declared first and so outlives it.
  ScopedGameInterface<IFrontEnd> use(g_FrontEnd, &texts);
  // Not initialized on purpose of the check: the description is made from the record's type and
  // the theme in CommonGameData, with no landscape needed.
  ZymPtr<LandscapeMan> pMan(ZymCreate<LandscapeMan>());
  ZymPtr<LandRefData> pRecord(ZymCreate<LandRefData>());
  struct Case {
    LandRefType type;
    uint32_t theme;
    const char* title;
    const char* text;
  };
  // Each row pairs a type with a theme, for example theme 16 with PirateCave, and gives the title
  // line and the text line expected for them.
  const Case cases[] = {
      {kLandRefType_FixedRand, 5, "<Text.Type>: <Text.Generated>", "<Text.Theme>: <Text.Warzone>"},
      {kLandRefType_ImageFull, 0, "<Text.Type>: <Text.Downloaded>", "<Text.Theme>: <Text.Manhattan>"},
      {kLandRefType_ElectRand, 16, "<Text.Type>: <Text.Custom>", "<Text.Theme>: <Text.PirateCave>"},
  };
  for (const Case& c : cases) {
    pRecord->SetLandscapeType(c.type);
    CommonGameData::SetLandRefData(pRecord.Get());
    CommonGameData::SetTheme(c.theme);
    XString title, text;
    pMan->GenerateSaveFileInfo(&title, &text);
    EXPECT_STREQ(c.title, title.c_str());
    EXPECT_STREQ(c.text, text.c_str());
  }
}

}  // namespace
