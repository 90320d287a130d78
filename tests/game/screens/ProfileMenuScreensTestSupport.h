// Shared by the profile screens' tests: the older front end's fixture with
// the profiles of a test stored, and screen hooks whose online state (signed
// in, a sign-out running) the test sets and whose editor pushes are noted.
#pragma once

#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The menu rows first: the older front end's helpers press them.
#include "widgets/BaseMenuItem.h"
// The older front end's fixture.
#include "OlderFrontEndTestSupport.h"
#include "data/DataSource.h"
#include "data/StringName.h"
#include "data/UserProfileData.h"
#include "online/api/OnlineAccountFallback.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "social/api/GamerProfilesFallback.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

namespace profilemenutest {

// One stored profile of a test: its title, translatable or not, guest or
// not, and its data source.
struct StoredProfile {
  const char* title;
  DataSource source = kDataSource_Shared;
  bool guest = false;
  bool translatable = false;
};

inline ZymPtr<UserProfileData> MakeStoredProfile(const StoredProfile& s) {
  ZymPtr<UserProfileData> p = UserProfileMan::CreateProfile();
  ZymPtr<StringName> pTitle(ZymCreate<StringName>());
  pTitle->SetName(XString(s.title));
  pTitle->SetTranslatable(s.translatable);
  p->SetTitle(pTitle.Get());
  p->SetIsGuest(s.guest);
  p->SetDataSource(s.source);
  return p;
}

inline std::string ProfileTitle(const UserProfileData* p) {
  return p && p->GetTitle() ? p->GetTitle()->GetName().c_str() : std::string("<none>");
}

// The online state as the test sets it; a sign-out signs out after the
// number of busy polls unless it is told to fail.
class ProfileMenuHooks : public olderfronttest::OlderScreensHooks,
                         public OnlineAccountFallback,
                         public GamerProfilesFallback {
 public:
  bool IsLocalGamerSignedIn() override { return m_bSignedIn; }
  bool StartOnlineSignOut() override {
    ++m_nSignOuts;
    m_nBusyPolls = m_nSignOutPolls;
    if (m_nBusyPolls == 0 && !m_bSignOutFails) m_bSignedIn = false;
    return true;
  }
  bool IsOnlineSignOutBusy() override {
    if (m_nBusyPolls == 0) return false;
    if (--m_nBusyPolls == 0 && !m_bSignOutFails) m_bSignedIn = false;
    return true;
  }
  uint64_t GetLocalGamer() override { return m_uGamer; }
  // The signed-in gamer's view number; the boxes' questions about a gamer
  // are noted and only that view has a public profile, holding the medals
  // of the bits below and a location.
  uint64_t GetLocalGamerView() override { return m_uView; }
  bool IsLocalGamer(uint64_t gamer) override { return Asked(gamer); }
  bool GetOfflineMedal(uint64_t gamer, uint32_t index) override {
    return Asked(gamer) && ((m_uViewOfflineMedals >> index) & 1u) != 0;
  }
  bool GetNetworkMedal(uint64_t gamer, uint32_t index) override {
    return Asked(gamer) && ((m_uViewNetworkMedals >> index) & 1u) != 0;
  }
  double GetLatitude(uint64_t gamer) override { return Asked(gamer) ? kViewLatitude : 0.0; }
  double GetLongitude(uint64_t gamer) override { return Asked(gamer) ? kViewLongitude : 0.0; }
  void PushLandViewOf(uint64_t gamer) override { m_Opened.push_back("land " + std::to_string(gamer)); }
  void PushSchemeViewOf(uint64_t gamer) override { m_Opened.push_back("scheme " + std::to_string(gamer)); }
  bool UploadPublicMedals(uint64_t gamer, uint32_t offlineBits, uint32_t networkBits) override {
    m_MedalUploads.push_back({gamer, offlineBits, networkBits});
    m_nProfilePolls = 2;
    return true;
  }
  bool IsPublicProfileBusy(uint64_t) override { return m_nProfilePolls > 0 && m_nProfilePolls-- > 0; }
  bool StartFlagUpload(const uint8_t* pData, uint32_t size) override {
    m_Upload.assign(pData, pData + size);
    m_nUploadPolls = 2;
    return true;
  }
  bool IsFlagUploadBusy() override { return m_nUploadPolls > 0 && m_nUploadPolls-- > 0; }
  bool HasFlagUploadFailed() override { return m_bUploadFails; }
  bool m_bSignedIn = false;
  bool m_bSignOutFails = false;
  int m_nSignOutPolls = 0;
  int m_nBusyPolls = 0;
  int m_nSignOuts = 0;
  struct MedalUpload {
    uint64_t gamer;
    uint32_t offline;
    uint32_t network;
    bool operator==(const MedalUpload&) const = default;
  };
  std::vector<MedalUpload> m_MedalUploads;
  uint64_t m_uGamer = 0;
  static constexpr double kViewLatitude = 51.5;
  static constexpr double kViewLongitude = -0.125;
  // Whether the number is the signed-in gamer's view; it is noted.
  bool Asked(uint64_t gamer) {
    m_Asked.insert(gamer);
    return gamer != 0 && gamer == m_uView;
  }
  uint64_t m_uView = 0;
  uint32_t m_uViewOfflineMedals = 0;
  uint32_t m_uViewNetworkMedals = 0;
  std::set<uint64_t> m_Asked;
  std::vector<std::string> m_Opened;
  int m_nProfilePolls = 0;
  std::vector<uint8_t> m_Upload;
  int m_nUploadPolls = 0;
  bool m_bUploadFails = false;
};

class ProfileScreensFixture : public olderfronttest::OlderFrontEndFixture {
 protected:
  void SetUp() override {
    OlderFrontEndFixture::SetUp();
    if (HasFatalFailure()) return;
    m_UseProfileLobby.emplace(g_Lobby, &m_Profile);
    m_UseProfileScreens.emplace(g_OnlineScreens, &m_Profile);
    m_UseProfileAccount.emplace(g_OnlineAccount, &m_Profile);
    m_UseProfiles.emplace(g_GamerProfiles, &m_Profile);
  }
  void TearDown() override {
    for (const char* pAlert : {"upcsc", "upds", "upss", "upes"}) GenericScreen::HideAlertEx(pAlert);
    m_UseProfiles.reset();
    m_UseProfileAccount.reset();
    m_UseProfileScreens.reset();
    m_UseProfileLobby.reset();
    OlderFrontEndFixture::TearDown();
  }
  // Replaces the stored profiles with these, in this store order; the first
  // becomes current.
  void Store(const std::vector<StoredProfile>& rows) {
    std::vector<UserProfileData*> old;
    UserProfileMan::ProfileIter it;
    while (UserProfileData* p = it.Next()) old.push_back(p);
    for (UserProfileData* p : old) UserProfileMan::RemoveProfile(p);
    for (const StoredProfile& s : rows) {
      UserProfileData* pStored = UserProfileMan::InsertProfile(MakeStoredProfile(s).Get());
      ASSERT_NE(nullptr, pStored);
      // The store gives each new profile a data source of its own.
      pStored->SetDataSource(s.source);
    }
    UserProfileMan::ProfileIter first;
    if (UserProfileData* p = first.Next()) UserProfileMan::SelectProfile(p);
    // The choice marks the sources again; the test's own go back on.
    UserProfileMan::ProfileIter each;
    for (const StoredProfile& s : rows)
      if (UserProfileData* p = each.Next()) p->SetDataSource(s.source);
    UserProfileMan::SetProfileModified(false);
  }
  // The stored titles in store order.
  static std::vector<std::string> StoredTitles() {
    std::vector<std::string> titles;
    UserProfileMan::ProfileIter it;
    while (UserProfileData* p = it.Next()) titles.push_back(ProfileTitle(p));
    return titles;
  }
  // The rows' shown texts and whether each is enabled.
  static std::vector<std::string> Texts(ScrolledMenu* pMenu) {
    std::vector<std::string> texts;
    for (uint32_t i = 0; pMenu && i < pMenu->CountItems(); ++i) {
      auto* p = dynamic_cast<TextMenuItem*>(pMenu->GetItem(i));
      texts.push_back(p && p->GetText() ? p->GetText()->GetText().c_str() : "<not text>");
    }
    return texts;
  }
  static std::vector<bool> Enabled(ScrolledMenu* pMenu) {
    std::vector<bool> on;
    for (uint32_t i = 0; pMenu && i < pMenu->CountItems(); ++i) on.push_back(pMenu->GetItem(i)->IsEnabled());
    return on;
  }
  // The text of the top alert, empty without one.
  static std::string AlertText() {
    GenericScreen* p = GenericScreen::GetInstance();
    if (!p || p->GetAlertCount() <= 0) return "";
    return p->GetAlert(uint32_t(p->GetAlertCount() - 1)).m_strText.c_str();
  }
  static std::string AlertId() {
    GenericScreen* p = GenericScreen::GetInstance();
    if (!p || p->GetAlertCount() <= 0) return "";
    return p->GetAlert(uint32_t(p->GetAlertCount() - 1)).m_strIdentifier.c_str();
  }
  // Steps the profile storage task until it is idle.
  void RunStorage() {
    for (int i = 0; i < 100 && UserProfileWiz::IsBusy(); ++i) m_pWiz->LogicUpdate(0);
    EXPECT_FALSE(UserProfileWiz::IsBusy());
  }

  ProfileMenuHooks m_Profile;
  std::optional<ScopedGameInterface<ILobby>> m_UseProfileLobby;
  std::optional<ScopedGameInterface<IOnlineScreens>> m_UseProfileScreens;
  std::optional<ScopedGameInterface<IOnlineAccount>> m_UseProfileAccount;
  std::optional<ScopedGameInterface<IGamerProfiles>> m_UseProfiles;
};

}  // namespace profilemenutest
