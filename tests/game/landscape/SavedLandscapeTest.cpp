// The saved landscape file: a blob saved and read back whole, exit points
// counted inside the blob only, a saved landscape loaded by the manager's
// pending load once the storage is idle, no saved file leaving the
// landscape as it was, and the description lines of a save.
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "LandscapeTestSupport.h"
#include "ZymHelp/ZymUserDocPath.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "game/base/ScopedGameInterface.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeUtils.h"
#include "landscape/ThemeMan.h"
#include "tasks/FrontEndFallback.h"

using landtest::Fill;
using landtest::kRock;
using landtest::Logged;
using landtest::Settle;

namespace {

using Bytes = std::vector<uint8_t>;

void Put(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
}

// A mask blob of a 256 x 128 landscape with placements of the kinds.
Bytes MaskBlob(const std::vector<uint32_t>& kinds) {
  auto source = landtest::MakeLandscape(256, 128);
  Fill(*source, 0, 64, 256, 128, kRock);
  Settle(*source);
  Bytes land(source->GetMaskSize());
  land.resize(source->Snapshot(land.data(), (uint32_t)land.size(), 0));
  ZymPtr<LandRefData> pRecord(ZymCreate<LandRefData>());
  pRecord->SetCavernLandscape(2);
  const std::string record = landtest::Archive(pRecord.Get());
  Bytes b(48, 0);
  Put(b, 0, LandscapeMan::kBlobMagic);
  Put(b, 12, 48);
  Put(b, 16, (uint32_t)record.size());
  b.insert(b.end(), record.begin(), record.end());
  b[20] = 15;
  b[21] = (uint8_t)kinds.size();
  Put(b, 24, (uint32_t)b.size());
  for (uint32_t kind : kinds) {
    Bytes r(44, 0);
    Put(r, 0, kind);
    b.insert(b.end(), r.begin(), r.end());
  }
  Put(b, 32, 256);
  Put(b, 36, 128);
  Put(b, 40, (uint32_t)b.size());
  Put(b, 44, (uint32_t)land.size());
  b.insert(b.end(), land.begin(), land.end());
  return b;
}

class SavedLandscapeTest : public testing::Test {
 protected:
  void SetUp() override {
    landtest::StartEngine();
    std::memcpy(m_savedPath, g_UserDocPath, sizeof(m_savedPath));
    char pattern[] = "/tmp/zymland0.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    m_Folder = pattern;
    std::snprintf(g_UserDocPath, sizeof(g_UserDocPath), "%s/", pattern);
  }
  void TearDown() override {
    std::remove((m_Folder + "/LAND1_LAND0.DAT").c_str());
    rmdir(m_Folder.c_str());
    std::memcpy(g_UserDocPath, m_savedPath, sizeof(m_savedPath));
  }
  char m_savedPath[kUserDocPathSize];
  std::string m_Folder;
  CommonGameData m_data;
};

TEST_F(SavedLandscapeTest, SavedBlobReadsBackWhole) {
  const Bytes blob = MaskBlob({0, 9, 9, 1});
  Logged([&] { LandscapeUtils::Save(blob.data(), (uint32_t)blob.size(), nullptr, 0, "title", "theme"); });
  EXPECT_EQ(blob.size(), LandscapeUtils::GetSize());
  FILE* f = std::fopen((m_Folder + "/LAND1_LAND0.DAT").c_str(), "rb");
  ASSERT_NE(nullptr, f) << "the storage's name of slot 0 and LAND0.DAT";
  std::fclose(f);
  Bytes buffer(307200, 0xEE);
  Logged([&] { LandscapeUtils::Load(buffer.data(), (uint32_t)buffer.size()); });
  ASSERT_EQ(blob.size(), LandscapeUtils::GetSize());
  EXPECT_TRUE(std::equal(blob.begin(), blob.end(), buffer.begin()));
}

TEST_F(SavedLandscapeTest, ExitPointsAreCountedInsideTheBlob) {
  Bytes blob = MaskBlob({0, 9, 9, 1});
  EXPECT_EQ(2, LandscapeUtils::GetNumExitPoints(blob.data(), (uint32_t)blob.size()));
  const Bytes none = MaskBlob({});
  EXPECT_EQ(0, LandscapeUtils::GetNumExitPoints(none.data(), (uint32_t)none.size()));
  // The table ends past the bytes given: only whole records inside count.
  const uint32_t table = blob[24] | blob[25] << 8;
  EXPECT_EQ(1, LandscapeUtils::GetNumExitPoints(blob.data(), table + 2 * 44 + 43));
  blob[21] = 200;
  EXPECT_EQ(2, LandscapeUtils::GetNumExitPoints(blob.data(), (uint32_t)blob.size()));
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
  Logged([&] { pMan->LogicUpdate(16); });
  EXPECT_FALSE(pMan->IsLoadPending());
  EXPECT_EQ(LandscapeMan::kLoaded, pMan->GetLoadStatus());
  EXPECT_EQ(2560, pMan->GetLandscape().GetImageWidth());

  const Bytes blob = MaskBlob({9});
  Logged([&] { LandscapeUtils::Save(blob.data(), (uint32_t)blob.size(), nullptr, 0, nullptr, nullptr); });
  void* pCopy = nullptr;
  uint32_t size = 0;
  Logged([&] { pMan->LoadLandscapeCurrentFile(false, 0, XString(""), &pCopy, &size); });
  ASSERT_NE(nullptr, pCopy);
  EXPECT_EQ(LandscapeMan::kFileBufferSize, size);
  EXPECT_EQ(0, std::memcmp(pCopy, blob.data(), blob.size()));
  EXPECT_EQ(0, static_cast<uint8_t*>(pCopy)[blob.size()]) << "the buffer is cleared past the file";
  delete[] static_cast<uint8_t*>(pCopy);
  Logged([&] { pMan->LogicUpdate(16); });
  EXPECT_EQ(256, pMan->GetLandscape().GetImageWidth());
  EXPECT_EQ(15u, CommonGameData::GetTheme());
  Logged([&] { pMan->CleanUp(); });
}

class TextFrontEnd : public FrontEndFallback {
 public:
  XString GetText(const char* pKey) override { return XString("<") + pKey + ">"; }
};

TEST_F(SavedLandscapeTest, SaveDescriptionNamesTheTypeAndTheTheme) {
  TextFrontEnd texts;
  ScopedGameInterface<IFrontEnd> use(g_FrontEnd, &texts);
  ZymPtr<LandscapeMan> pMan(ZymCreate<LandscapeMan>());
  ZymPtr<LandRefData> pRecord(ZymCreate<LandRefData>());
  struct Case {
    LandRefType type;
    uint32_t theme;
    const char* title;
    const char* text;
  };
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
