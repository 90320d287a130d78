// The profile storage task over a temporary user folder: the first open of
// a fresh folder, saves (file sizes, version, seal, key bindings, screens
// popped), loads (the set and the key bindings read back), profile files
// that are refused (kept aside, store untouched), saves that cannot reach
// the file, the guest, a save asked for while a load runs, and requests
// made before the storage is opened.
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ProfileStorageTestSupport.h"
#include "ProfileStoreTestSupport.h"
#include "frontend/api/FrontEndFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "profile/ControlMappingItem.h"
#include "profile/MemStickUtil.h"
#include "profile/ProfileSaveBlob.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "screens/api/ScreensFallback.h"
#include "widgets/api/AlertsFallback.h"

namespace {

typedef ControlMappingItem CMI;
using storagetest::Exists;
using storagetest::ReadFile;
using storagetest::WriteFile;

constexpr size_t kFileSize = 675840;
const char kProfileFile[] = "Profile_PROFILES.DAT";

// The front end, its alert screen and its screens, recording what the
// storage task asks of them.
class RecordingFrontEnd : public FrontEndFallback, public AlertsFallback, public ScreensFallback {
 public:
  explicit RecordingFrontEnd(std::vector<std::string>& calls) : m_Calls(calls) {}
  bool HasFrontendMan() override { return true; }
  void EnsureAlertScreen() override { m_bAlerts = true; }
  bool AlertScreenExists() override { return m_bAlerts; }
  void ReturnFromGame() override { m_Calls.push_back("return"); }
  void PushProfileSelectScreen() override { m_Calls.push_back("choice"); }
  void ScreenStackPop(int32_t count) override { m_Calls.push_back("pop" + std::to_string(count)); }
  std::vector<std::string>& m_Calls;
  bool m_bAlerts = false;
};

class UserProfileWizTest : public profiletest::InitedStoreFixture {
 protected:
  void SetUp() override {
    profiletest::InitedStoreFixture::SetUp();
    m_pFolder = std::make_unique<storagetest::UserFolder>();
    MemStickUtil::Reset();
    UserProfileWiz::ResetClassState();
    CMI::InitializeControlMap();
    CMI::PrepareControlMappingDummy();
    m_pWiz = ZymCreate<UserProfileWiz>();
    ASSERT_EQ(UserProfileWiz::g_instance, m_pWiz.Get());
  }
  void TearDown() override {
    m_pWiz = nullptr;
    EXPECT_EQ(UserProfileWiz::g_instance, nullptr);
    m_pFolder.reset();
    profiletest::InitedStoreFixture::TearDown();
  }

  // Steps the task until it is idle again; the number of steps.
  int RunUntilIdle() {
    int steps = 0;
    while (UserProfileWiz::IsBusy() && steps < 100) {
      EXPECT_EQ(m_pWiz->LogicUpdate(0), 16);
      ++steps;
    }
    EXPECT_FALSE(UserProfileWiz::IsBusy());
    return steps;
  }
  void OpenStorage() {
    UserProfileWiz::Open();
    RunUntilIdle();
    m_calls.clear();
  }
  std::string File(const char* pName) const { return m_pFolder->File(pName); }

  std::unique_ptr<storagetest::UserFolder> m_pFolder;
  ZymPtr<UserProfileWiz> m_pWiz;
  std::vector<std::string> m_calls;
  RecordingFrontEnd m_FrontEnd{m_calls};
  ScopedGameInterface<IFrontEnd> m_UseFrontEnd{g_FrontEnd, &m_FrontEnd};
  ScopedGameInterface<IAlerts> m_UseAlerts{g_Alerts, &m_FrontEnd};
  ScopedGameInterface<IScreens> m_UseScreens{g_Screens, &m_FrontEnd};
};

uint32_t U32At(const std::string& b, size_t offset) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | (uint8_t)b[offset + i];
  return v;
}

std::string KeyMapBytes(const CMI::KeyMap& map) {
  std::string out(CMI::kKeyMapSize, '\0');
  CMI::KeyMapToBytes(map, reinterpret_cast<uint8_t*>(out.data()));
  return out;
}

std::string StoreBlob() {
  std::string buffer(ProfileSaveBlob::kBufferSize, '\0');
  uint32_t size = UserProfileMan::GetRaw(reinterpret_cast<uint8_t*>(buffer.data()), (uint32_t)buffer.size());
  buffer.resize(size);
  return buffer;
}

TEST_F(UserProfileWizTest, FirstOpenOfAFreshFolderThenSave) {
  EXPECT_FALSE(UserProfileWiz::IsOpened());
  EXPECT_EQ(m_pWiz->GetUpdateType(), 2u);
  UserProfileDataSet* pSet = UserProfileMan::GetList();
  UserProfileWiz::Open();
  EXPECT_TRUE(UserProfileWiz::IsBusy());
  RunUntilIdle();
  EXPECT_TRUE(UserProfileWiz::IsOpened());
  // No profile file: nothing was read, the store keeps its set, and the
  // profile choice is shown.
  EXPECT_FALSE(UserProfileWiz::IsOkay());
  EXPECT_EQ(UserProfileMan::GetList(), pSet);
  EXPECT_EQ(m_calls, (std::vector<std::string>{"return", "choice"}));
  EXPECT_FALSE(Exists(File(kProfileFile)));
  EXPECT_FALSE(Exists(File("Profile_PROFILES.DAT.bad")));
  EXPECT_EQ(m_pWiz->GetDepth(), 0);
  m_calls.clear();

  UserProfileMan::GetCurrent()->SetCreditsAvailable(77);
  UserProfileMan::SetProfileModified(true);
  UserProfileWiz::Save(2, 1);
  EXPECT_TRUE(UserProfileWiz::IsBusy());
  EXPECT_FALSE(UserProfileWiz::IsOkay());
  RunUntilIdle();
  EXPECT_TRUE(UserProfileWiz::IsOkay());
  EXPECT_FALSE(UserProfileMan::IsProfileModified());
  EXPECT_EQ(m_calls, (std::vector<std::string>{"pop2"}));

  const std::string file = ReadFile(File(kProfileFile));
  ASSERT_EQ(file.size(), kFileSize);
  const uint8_t version[4] = {0x94, 0x00, 0x01, 0x00};
  EXPECT_EQ(0, std::memcmp(file.data() + 4, version, 4));
  // The file holds the profile as it was when saved, flag included.
  UserProfileMan::SetProfileModified(true);
  const std::string blob = StoreBlob();
  UserProfileMan::SetProfileModified(false);
  EXPECT_EQ(U32At(file, 0), blob.size());
  EXPECT_TRUE(file.substr(0, blob.size()) == blob);
  EXPECT_EQ(file.find_first_not_of('\0', blob.size()), std::string::npos);

  CMI::KeyMap defaults;
  CMI::SetMappingInfoDefaults(defaults);
  const std::string keyboard = ReadFile(File("keyboard.dat"));
  EXPECT_EQ(keyboard.size(), 1080u);
  EXPECT_TRUE(keyboard == KeyMapBytes(defaults));
  // Space, the default of the game set's first action, in its record.
  EXPECT_EQ((uint8_t)keyboard[8], 49);
  EXPECT_FALSE(Exists(File("Profile_PROFILES.DAT.tmp")));
  EXPECT_FALSE(Exists(File("keyboard.dat.tmp")));

  // A later open only rebuilds the front end.
  UserProfileWiz::Open();
  RunUntilIdle();
  EXPECT_EQ(m_calls, (std::vector<std::string>{"pop2", "return"}));
}

// A first run has no profile file yet: opening the storage finds nothing to
// read and logs no failure to open it. A file that is there and cannot be
// opened (a link that leads to itself) is still logged as a failure, with
// its path; one that is not there is not.
TEST_F(UserProfileWizTest, AProfileFileNotMadeYetIsNoFailureToOpenOne) {
  testing::internal::CaptureStdout();
  UserProfileWiz::Open();
  RunUntilIdle();
  std::string log = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(UserProfileWiz::IsOpened());
  EXPECT_FALSE(UserProfileWiz::IsOkay());
  EXPECT_EQ(std::string::npos, log.find("Unable to open file")) << log;

  struct Case {
    const char* pName;
    bool bLoop;
    bool bLogged;
  } cases[] = {{"no file", false, false}, {"a link to itself", true, true}};
  for (const Case& c : cases) {
    const std::string path = File("Looked.dat");
    std::filesystem::remove(path);
    if (c.bLoop) std::filesystem::create_symlink("Looked.dat", path);
    uint8_t bytes[16];
    uint32_t read = 7;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(MemStickUtil::ReadWholeFile(path.c_str(), bytes, sizeof(bytes), &read)) << c.pName;
    log = testing::internal::GetCapturedStdout();
    const bool bLogged = log.find("Unable to open file") != std::string::npos && log.find(path) != std::string::npos;
    EXPECT_EQ(bLogged, c.bLogged) << c.pName << ": " << log;
    std::filesystem::remove(path);
  }
}

TEST_F(UserProfileWizTest, LoadReadsTheProfileAndTheKeyBindingsBack) {
  OpenStorage();
  UserProfileMan::GetCurrent()->SetCreditsAvailable(500);
  UserProfileMan::SetProfileModified(false);
  CMI::s_ControlMappingInfo[0][CMI::Pause] = {0, 0, 12, 0, 0, 0};
  UserProfileWiz::Save(0, 0);
  RunUntilIdle();
  ASSERT_TRUE(UserProfileWiz::IsOkay());
  EXPECT_EQ(m_calls, (std::vector<std::string>{"pop0"}));
  m_calls.clear();

  UserProfileMan::GetCurrent()->SetCreditsAvailable(1);
  CMI::InitializeControlMap();
  UserProfileDataSet* pSet = UserProfileMan::GetList();
  UserProfileWiz::Load();
  RunUntilIdle();
  EXPECT_TRUE(UserProfileWiz::IsOkay());
  EXPECT_NE(UserProfileMan::GetList(), pSet);
  EXPECT_EQ(UserProfileMan::GetCurrent()->GetCreditsAvailable(), 500u);
  EXPECT_FALSE(UserProfileMan::IsProfileModified());
  EXPECT_EQ(CMI::s_ControlMappingInfo[0][CMI::Pause], (CMI::SControlMappingInfo{0, 0, 12, 0, 0, 0}));
  EXPECT_EQ(0, std::memcmp(CMI::c_DummyControlChanges, CMI::s_ControlMappingInfo, sizeof(CMI::KeyMap)));
  // A load while idle does not show the profile choice.
  EXPECT_TRUE(m_calls.empty());

  // The file saved again from the loaded set is the same file.
  const std::string before = ReadFile(File(kProfileFile));
  UserProfileWiz::Save(0, 0);
  RunUntilIdle();
  EXPECT_TRUE(ReadFile(File(kProfileFile)) == before);
}

TEST_F(UserProfileWizTest, ARefusedProfileFileIsKeptAsideAndChangesNothing) {
  OpenStorage();
  // Saved as every later save finds it: not modified.
  UserProfileMan::SetProfileModified(false);
  UserProfileWiz::Save(0, 0);
  RunUntilIdle();
  const std::string good = ReadFile(File(kProfileFile));
  ASSERT_EQ(good.size(), kFileSize);

  struct Case {
    const char* pName;
    size_t offset;
    uint8_t flip;
  };
  const Case cases[] = {
      {"version 95 00 01 00", 4, 0x01},
      {"check value changed", 8, 0x40},
      {"size beyond the file", 3, 0x10},
  };
  for (const Case& c : cases) {
    std::string bad = good;
    bad[c.offset] ^= c.flip;
    WriteFile(File(kProfileFile), bad);
    std::filesystem::remove(File("Profile_PROFILES.DAT.bad"));
    // The key bindings file differs from the live map: a refused profile
    // must not bring it in either way.
    CMI::InitializeControlMap();
    UserProfileDataSet* pSet = UserProfileMan::GetList();
    UserProfileData* pProfile = UserProfileMan::GetCurrent();
    CMI::KeyMap pc;
    std::memcpy(pc, CMI::s_ControlMappingInfoPC, sizeof(pc));
    CMI::s_ControlMappingInfoPC[2][0] = {2, 0, 9, 0, 0, 0};

    UserProfileWiz::Load();
    RunUntilIdle();
    EXPECT_FALSE(UserProfileWiz::IsOkay()) << c.pName;
    EXPECT_EQ(UserProfileMan::GetList(), pSet) << c.pName;
    EXPECT_EQ(UserProfileMan::GetCurrent(), pProfile) << c.pName;
    EXPECT_EQ(CMI::s_ControlMappingInfoPC[2][0], (CMI::SControlMappingInfo{2, 0, 9, 0, 0, 0})) << c.pName;
    std::memcpy(CMI::s_ControlMappingInfoPC, pc, sizeof(pc));
    // The file went aside whole; a later save writes a new one beside it.
    EXPECT_FALSE(Exists(File(kProfileFile))) << c.pName;
    EXPECT_TRUE(ReadFile(File("Profile_PROFILES.DAT.bad")) == bad) << c.pName;
    UserProfileWiz::Save(0, 0);
    RunUntilIdle();
    EXPECT_TRUE(UserProfileWiz::IsOkay()) << c.pName;
    EXPECT_TRUE(ReadFile(File("Profile_PROFILES.DAT.bad")) == bad) << c.pName;
    EXPECT_TRUE(ReadFile(File(kProfileFile)) == good) << c.pName;
  }
}

TEST_F(UserProfileWizTest, ShortAndEmptyProfileFiles) {
  OpenStorage();
  // A file holding just the blob is read with its real length.
  UserProfileMan::GetCurrent()->SetCreditsAvailable(31);
  const std::string blob = StoreBlob();
  UserProfileMan::GetCurrent()->SetCreditsAvailable(0);
  WriteFile(File(kProfileFile), blob);
  UserProfileWiz::Load();
  RunUntilIdle();
  EXPECT_TRUE(UserProfileWiz::IsOkay());
  EXPECT_EQ(UserProfileMan::GetCurrent()->GetCreditsAvailable(), 31u);

  // An empty file is not handed on.
  WriteFile(File(kProfileFile), "");
  UserProfileDataSet* pSet = UserProfileMan::GetList();
  UserProfileWiz::Load();
  RunUntilIdle();
  EXPECT_FALSE(UserProfileWiz::IsOkay());
  EXPECT_EQ(UserProfileMan::GetList(), pSet);
}

TEST_F(UserProfileWizTest, KeyBindingsFileShorterThanAKeyMapIsIgnored) {
  OpenStorage();
  UserProfileWiz::Save(0, 0);
  RunUntilIdle();
  CMI::KeyMap custom;
  CMI::SetMappingInfoDefaults(custom);
  custom[1][3] = {0, 0, 2, 0, 0, 0};
  WriteFile(File("keyboard.dat"), KeyMapBytes(custom).substr(0, 1079));
  UserProfileWiz::Load();
  RunUntilIdle();
  CMI::KeyMap defaults;
  CMI::SetMappingInfoDefaults(defaults);
  EXPECT_EQ(0, std::memcmp(CMI::s_ControlMappingInfo, defaults, sizeof(defaults)));
  EXPECT_EQ(0, std::memcmp(CMI::c_DummyControlChanges, defaults, sizeof(defaults)));

  WriteFile(File("keyboard.dat"), KeyMapBytes(custom));
  UserProfileWiz::Load();
  RunUntilIdle();
  EXPECT_EQ(CMI::s_ControlMappingInfo[1][3], (CMI::SControlMappingInfo{0, 0, 2, 0, 0, 0}));
}

TEST_F(UserProfileWizTest, KeyBindingsFileWithAKeyOutsideTheKeyNameTableIsRefused) {
  OpenStorage();
  UserProfileWiz::Save(0, 0);
  RunUntilIdle();
  CMI::KeyMap defaults;
  CMI::SetMappingInfoDefaults(defaults);
  // Keyboard indices are keys of the 127-entry key-name table; a joystick
  // record's index is a button or axis number and is not checked here.
  const struct {
    CMI::SControlMappingInfo record;
    bool bAccepted;
  } cases[] = {
      {{0, 0, 126, 0, 0, 0}, true},        {{0, 0, 0, 0, 0, 0}, true},     {{2, 0, 200, 0, 0, 0}, true},
      {{0, 0, 127, 0, 0, 0}, false},       {{0, 0, -1, 0, 0, 0}, false},   {{0, 0, INT32_MAX, 0, 0, 0}, false},
      {{0, 0, INT32_MIN, 0, 0, 0}, false}, {{0, 1, 1000, 0, 0, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record.m_nIndex);
    CMI::InitializeControlMap();
    CMI::KeyMap custom;
    CMI::SetMappingInfoDefaults(custom);
    custom[0][1] = {0, 0, 2, 0, 0, 0};  // a good binding in the same file
    custom[2][14] = c.record;
    WriteFile(File("keyboard.dat"), KeyMapBytes(custom));
    UserProfileWiz::Load();
    RunUntilIdle();
    if (c.bAccepted) {
      EXPECT_EQ(0, std::memcmp(CMI::s_ControlMappingInfo, custom, sizeof(custom)));
    } else {
      EXPECT_EQ(0, std::memcmp(CMI::s_ControlMappingInfo, defaults, sizeof(defaults)));
      EXPECT_EQ(0, std::memcmp(CMI::c_DummyControlChanges, defaults, sizeof(defaults)));
    }
  }
}

TEST_F(UserProfileWizTest, ASaveThatCannotReachTheFileFails) {
  OpenStorage();
  UserProfileWiz::Save(0, 0);
  RunUntilIdle();
  const std::string good = ReadFile(File(kProfileFile));
  UserProfileMan::GetCurrent()->SetCreditsAvailable(9);

  // The temporary file cannot be made: the old file stays.
  std::filesystem::create_directory(File("Profile_PROFILES.DAT.tmp"));
  UserProfileMan::SetProfileModified(true);
  UserProfileWiz::Save(2, 1);
  RunUntilIdle();
  EXPECT_FALSE(UserProfileWiz::IsOkay());
  EXPECT_TRUE(UserProfileMan::IsProfileModified());
  EXPECT_EQ(m_calls, (std::vector<std::string>{"pop0", "pop1"}));
  EXPECT_TRUE(ReadFile(File(kProfileFile)) == good);
  std::filesystem::remove(File("Profile_PROFILES.DAT.tmp"));

  // The target cannot be replaced (it is a folder): nothing is left behind.
  std::filesystem::remove(File(kProfileFile));
  std::filesystem::create_directory(File(kProfileFile));
  m_calls.clear();
  UserProfileWiz::Save(2, 1);
  RunUntilIdle();
  EXPECT_FALSE(UserProfileWiz::IsOkay());
  EXPECT_EQ(m_calls, (std::vector<std::string>{"pop1"}));
  EXPECT_FALSE(Exists(File("Profile_PROFILES.DAT.tmp")));
  EXPECT_TRUE(std::filesystem::is_directory(File(kProfileFile)));
}

TEST_F(UserProfileWizTest, AGuestSaveWritesNothingAndSucceeds) {
  OpenStorage();
  UserProfileMan::GetCurrent()->SetIsGuest(true);
  UserProfileMan::SetProfileModified(true);
  UserProfileWiz::Save(2, 1);
  RunUntilIdle();
  EXPECT_TRUE(UserProfileWiz::IsOkay());
  EXPECT_FALSE(UserProfileMan::IsProfileModified());
  EXPECT_EQ(m_calls, (std::vector<std::string>{"pop2"}));
  EXPECT_FALSE(Exists(File(kProfileFile)));
  EXPECT_FALSE(Exists(File("keyboard.dat")));
}

TEST_F(UserProfileWizTest, ASaveAskedForDuringALoadFollowsIt) {
  OpenStorage();
  UserProfileWiz::Save(0, 0);
  RunUntilIdle();
  std::filesystem::remove(File(kProfileFile));
  std::filesystem::remove(File("keyboard.dat"));
  m_calls.clear();

  UserProfileWiz::Load();
  m_pWiz->LogicUpdate(0);
  ASSERT_GT(m_pWiz->GetDepth(), 0);
  UserProfileWiz::Save(1, 0);
  int steps = RunUntilIdle();
  EXPECT_GT(steps, 3);
  EXPECT_TRUE(UserProfileWiz::IsOkay());
  EXPECT_EQ(m_calls, (std::vector<std::string>{"pop1"}));
  EXPECT_EQ(ReadFile(File(kProfileFile)).size(), kFileSize);
  EXPECT_EQ(ReadFile(File("keyboard.dat")).size(), 1080u);
}

TEST_F(UserProfileWizTest, ASaveAskedForWithTheFirstOpenFollowsIt) {
  UserProfileWiz::Open();
  UserProfileWiz::Save(1, 0);
  RunUntilIdle();
  EXPECT_TRUE(UserProfileWiz::IsOpened());
  EXPECT_TRUE(UserProfileWiz::IsOkay());
  EXPECT_EQ(m_calls, (std::vector<std::string>{"return", "choice", "pop1"}));
  EXPECT_EQ(ReadFile(File(kProfileFile)).size(), kFileSize);
}

TEST_F(UserProfileWizTest, ARequestBeforeTheStorageIsOpenedFailsAtOnce) {
  struct Case {
    const char* m_pWhat;
    bool m_bSave, m_bSecondSave;
    std::vector<std::string> m_Calls;
  } cases[] = {
      {"a save", true, false, {"pop1"}},
      {"a load", false, false, {}},
      // The second save waits behind the first and fails with it.
      {"a save", true, true, {"pop1", "pop3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pWhat);
    m_calls.clear();
    UserProfileMan::SetProfileModified(true);
    if (c.m_bSave)
      UserProfileWiz::Save(2, 1);
    else
      UserProfileWiz::Load();
    if (c.m_bSecondSave) UserProfileWiz::Save(4, 3);
    EXPECT_TRUE(UserProfileWiz::IsBusy());
    testing::internal::CaptureStdout();
    const int steps = RunUntilIdle();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(steps, 1);
    EXPECT_NE(
        log.find(std::string("UserProfileWiz: ") + c.m_pWhat + " asked for before the profile storage was opened"),
        std::string::npos)
        << log;
    EXPECT_FALSE(UserProfileWiz::IsOkay());
    EXPECT_FALSE(UserProfileWiz::IsOpened());
    EXPECT_TRUE(UserProfileMan::IsProfileModified());
    EXPECT_EQ(m_calls, c.m_Calls);
    EXPECT_FALSE(Exists(File(kProfileFile)));
    EXPECT_FALSE(Exists(File("keyboard.dat")));
  }
  // The storage still opens, and saves, afterwards.
  m_calls.clear();
  UserProfileWiz::Open();
  UserProfileWiz::Save(1, 0);
  RunUntilIdle();
  EXPECT_TRUE(UserProfileWiz::IsOkay());
  EXPECT_EQ(m_calls, (std::vector<std::string>{"return", "choice", "pop1"}));
  EXPECT_EQ(ReadFile(File(kProfileFile)).size(), kFileSize);
}

}  // namespace
