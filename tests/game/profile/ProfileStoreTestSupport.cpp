/*
 * Builds the surroundings the profile tests run in and hands out ready-made records. StoreFixture
 * starts the engine, maps common: onto a temporary folder whose Scripts entry links to the
 * project's scripts, then creates the parser and the script reader. InitedStoreFixture starts the
 * profile store on top of that and kills it before the base fixture tears down, so the store ends
 * while its helpers still exist.
 */
#include "ProfileStoreTestSupport.h"

#include <filesystem>

#include "TestDataPaths.h"
#include "XApp/XAppUnit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XIPhoneStorage.h"
#include "XBase/XMultiStorage.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XCtr/XCtrUnit.h"
#include "XNet/XNetUnit.h"
#include "base/PlobsVAZUnit.h"
#include "core/CoreClasses.h"
#include "data/DataClasses.h"
#include "engine/XBase/LogTestSupport.h"
#include "profile/ProfileClasses.h"
#include "tasks/TasksClasses.h"

namespace profiletest {

void StartEngine() {
  static bool s_started = false;
  // The static flag stops a second start by this function, the global one a start after other code
  // has brought the engine up. The static flag is set before the work, so a failed start is not
  // tried again.
  if (s_started || g_bPlobsVAZInit) return;
  s_started = true;
  XBaseStartup();
  XCtrStartup();
  XNetStartup();
  XAppStartup();
  RegisterCoreClasses();
  RegisterTasksClasses();
  RegisterDataClasses();
  RegisterProfileClasses();
  StdoutCapture quiet;
  ASSERT_EQ(ZymInitialize(0), ZYM_OK);
  ZymClassManager::InitAllClasses();
}

std::string BuildPacked(const std::map<uint32_t, std::string>& texts) {
  auto put = [](std::string& out, uint32_t v) {
    // Lowest byte first: 0x0102 becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i)));
  };
  std::string header, data;
  put(header, kNumTxtFiles);
  // Every id gets an entry, and offsets count from the start of the texts, not of the buffer.
  // Texts for ids 1 (ab) and 3 (c) give the offset/length pairs 0/0, 0/2, 2/0 and 2/1 for ids 0 to
  // 3. Texts with ids from kNumTxtFiles on are dropped.
  for (uint32_t id = 0; id < kNumTxtFiles; ++id) {
    auto it = texts.find(id);
    std::string text = it == texts.end() ? std::string() : it->second;
    put(header, uint32_t(data.size()));
    put(header, uint32_t(text.size()));
    data += text;
  }
  return header + data;
}

void StoreFixture::SetUp() {
  StartEngine();
  std::filesystem::create_directory_symlink(ZYM_SCRIPT_DATA_DIR, m_dir.Path("Scripts"));
  ZymPtr<XMultiStorage> pMulti(ZymCreate<XMultiStorage>());
  ZymPtr<IXStorage> pRoot(ZymCreate<XIPhoneStorage>());
  pMulti->AddStorage(pRoot);
  pMulti->InsertMappedPath("common", m_dir.Path().c_str(), nullptr);
  ZymSetDefaultStorage(pMulti);
  m_pParser = ZymCreate<ParserMan>();
  m_pScripts = ZymCreate<ScriptMan>();
}

void StoreFixture::TearDown() {
  m_pScripts = nullptr;
  m_pParser = nullptr;
  ZymSetDefaultStorage(nullptr);
}

void StoreFixture::LoadTexts(const std::map<uint32_t, std::string>& texts) {
  std::string packed = BuildPacked(texts);
  ASSERT_EQ(ZYM_OK,
            m_pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size())));
}

void InitedStoreFixture::SetUp() {
  StoreFixture::SetUp();
  UserProfileMan::Init();
  ASSERT_NE(UserProfileMan::GetCurrent(), nullptr);
}

void InitedStoreFixture::TearDown() {
  UserProfileMan::Kill();
  StoreFixture::TearDown();
}

ZymPtr<UserProfileData> NewProfile(const char* pTitle) {
  ZymPtr<UserProfileData> pProfile = UserProfileMan::CreateProfile();
  pProfile->GetTitle()->SetName(pTitle);
  return pProfile;
}

namespace {

ZymPtr<StringName> Title(const char* pTitle) {
  ZymPtr<StringName> p(ZymCreate<StringName>());
  p->SetName(pTitle);
  return p;
}

}  // namespace

ZymPtr<TeamData> NewTeam(const char* pTitle, uint32_t ident) {
  ZymPtr<TeamData> p(ZymCreate<TeamData>());
  p->SetTitle(Title(pTitle));
  p->SetIdent(ident);
  p->SetDataSource(kDataSource_Profile);
  return p;
}

ZymPtr<SchemeData> NewScheme(const char* pTitle, uint32_t ident) {
  ZymPtr<SchemeData> p(ZymCreate<SchemeData>());
  p->SetTitle(Title(pTitle));
  p->SetIdent(ident);
  p->SetDataSource(kDataSource_Profile);
  return p;
}

}  // namespace profiletest
