// Shared by the online set-ups' tests: the older front end's fixture (the
// layouts read from the data folder) with the network layer over a
// scripted lobby service standing in for the Steam lobby, a profile whose
// teams and schemes a test sets, and the set-ups' class-wide values put
// back after each test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The menu rows first: the older front end's helpers press them.
#include "widgets/BaseMenuItem.h"
// The older front end's fixture.
#include "data/SchemeData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "game/net/ScriptedLobby.h"
#include "game/screens/OlderFrontEndTestSupport.h"
#include "match/WiFiData.h"
#include "match/WiFiError.h"
#include "match/WiFiGameMachine.h"
#include "net/net.h"
#include "net/tasklist.h"
#include "online/WifiPlayerLobbyScreen.h"
#include "online/WifiRankedLobbyScreen.h"
#include "online/XboxLiveMatchSetUp.h"
#include "screens/foyer/AttractScreen.h"
#include "screens/landscape/LandscapeScreenWrapper.h"
#include "steamservice/NetSteam.h"
#include "widgets/basescreens/GenericScreen.h"

namespace setuptest {

// Gives each test a known starting point and takes the network layer apart afterwards. SetUp
// registers the scripted lobby, resets the class-wide values and empties the profile; a test then
// adds rows, pushes a screen and steps it, reading the results from the shared alert screen.
// TearDown runs in a fixed order: screens, alerts, session and finder, network layer, and last the
// lobby registration.
struct TeamRow {
  const char* m_pName;
  uint8_t m_nControl;
};
// The source matters as much as the name: in the Steam tests "FEText.Pro" from the default data
// gives scheme mode 3, from the profile 0.
struct SchemeRow {
  const char* m_pName;
  uint8_t m_nGameType;
  DataSource m_eSource;
};

class SetUpsFixture : public olderfronttest::OlderFrontEndFixture {
 protected:
  void SetUp() override {
    OlderFrontEndFixture::SetUp();
    // A fatal failure in the base SetUp returns from that function only, so it has to be checked
    // here.
    if (HasFatalFailure()) return;
    g_LobbyService.Register(&m_Lobby);
    GenericScreen::GetInstanceEx();
    ResetValues();
    ClearProfile();
  }
  void TearDown() override {
    while (m_pManager && m_pManager->GetStackSize() > 0) m_pManager->ScreenStackPop();
    Drain();
    XboxLiveMatchSetUp::HideSetUpAlerts();
    WiFiError::Reset();
    net::session.Kill();
    net::finder.Kill();
    // Kill finishes over later updates. Both tasks get up to 64 of them before Done and the
    // shutdown of the layer beneath.
    for (int i = 0; i < 64 && !(net::session.IsDead() && net::finder.IsDead()); ++i) net::Update();
    net::session.Done();
    net::finder.Done();
    net::Shutdown();
    for (int i = 0; i < 64 && !net::matron.IsDead(); ++i) net::Update();
    net::Update();
    // Comes after the last update, so the network layer is never pumped without its lobby service,
    // and before m_Lobby is destroyed with the fixture.
    g_LobbyService.Register(nullptr);
    ResetValues();
    OlderFrontEndFixture::TearDown();
  }
  // Runs before and after each test, so values left by other suites do not leak in and this one's
  // do not leak out.
  static void ResetValues() {
    g_eDistanceFilter = 3;
    g_uRopeRaceFannyLevel = 0;
    XboxLiveMatchSetUp::m_as_select = 0;
    WifiPlayerLobbyScreen::SetLocalTeam(XString(""));
    WifiRankedLobbyScreen::SetLocalTeam(XString(""));
    AttractScreen::g_skip = false;
    AttractScreen::g_leave = false;
  }
  // Gathers the pointers first and removes afterwards, so that no list changes while its iterator
  // is walking it.
  static void ClearProfile() {
    std::vector<TeamData*> teams;
    UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
    while (TeamData* p = it.Next()) teams.push_back(p);
    for (TeamData* p : teams) UserProfileMan::RemoveTeam(p);
    std::vector<SchemeData*> schemes;
    UserProfileMan::SchemeIter si(UserProfileMan::kDataAccess_Current);
    while (SchemeData* p = si.Next()) schemes.push_back(p);
    for (SchemeData* p : schemes) UserProfileMan::RemoveScheme(p);
  }
  static TeamData* AddTeam(const TeamRow& row) {
    ZymPtr<TeamData> pTeam = UserProfileMan::CreateTeam();
    ZymPtr<StringName> pTitle(ZymCreate<StringName>());
    pTitle->SetName(row.m_pName);
    pTeam->SetTitle(pTitle.Get());
    pTeam->SetControl(row.m_nControl);
    return UserProfileMan::InsertTeam(pTeam.Get());
  }
  static SchemeData* AddScheme(const SchemeRow& row) {
    ZymPtr<SchemeData> pScheme = UserProfileMan::CreateScheme();
    ZymPtr<StringName> pTitle(ZymCreate<StringName>());
    pTitle->SetName(row.m_pName);
    pScheme->SetTitle(pTitle.Get());
    pScheme->SetGameType(row.m_nGameType);
    pScheme->SetDataSource(row.m_eSource);
    // Hands back the inserted scheme, which tests compare by pointer with the entries the form
    // lists.
    return UserProfileMan::InsertScheme(pScheme.Get());
  }
  // Runs the screen's logic for the steps, pumping the network layer
  // before each.
  void NetStep(BaseScreen* pScreen, uint32_t count = 1) {
    for (uint32_t k = 0; k < count; ++k) {
      // Updating first lets the screen see this round's network results in the same step.
      net::Update();
      Step(pScreen);
    }
  }
  static std::string TopAlertText() {
    GenericScreen* p = GenericScreen::GetInstance();
    // Without an alert the text is empty, so a comparison fails instead of reading out of range: a
    // count of 0 less 1 would become 4294967295 as an unsigned index.
    if (!p || p->GetAlertCount() <= 0) return "";
    return p->GetAlert(uint32_t(p->GetAlertCount() - 1)).m_strText.c_str();
  }
  // Tells which alert is on top, where the text tells what it says; one identifier can carry
  // different texts.
  static std::string TopAlertId() {
    GenericScreen* p = GenericScreen::GetInstance();
    if (!p || p->GetAlertCount() <= 0) return "";
    return p->GetAlert(uint32_t(p->GetAlertCount() - 1)).m_strIdentifier.c_str();
  }
  static int32_t AlertCount() {
    GenericScreen* p = GenericScreen::GetInstance();
    return p ? p->GetAlertCount() : 0;
  }
  static std::vector<std::string> Names(const XboxLiveMatchSetUp* p, bool bSchemes) {
    std::vector<std::string> out;
    const uint32_t n = bSchemes ? p->GetSchemeCount() : p->GetTeamCount();
    for (uint32_t i = 0; i < n; ++i) out.push_back(bSchemes ? p->GetSchemeName(i) : p->GetTeamName(i));
    return out;
  }
  static std::vector<std::string> Players(const XboxLiveMatchSetUp* p) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < p->GetPlayersOptionCount(); ++i) out.push_back(p->GetPlayersOption(i));
    return out;
  }

  // Registered by address, so it must stay alive until TearDown has unregistered it.
  nettest::ScriptedLobby m_Lobby;
};

}  // namespace setuptest
