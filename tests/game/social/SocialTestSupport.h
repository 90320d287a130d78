// What the social operation and account service tests share: the front end
// with its alert screen and a language table of the keys they show, the
// network layer started in infrastructure mode over a scripted lobby on a
// clock the test moves, the local gamer signed in as "Rex", and helpers
// that run frames, answer the alert and read what it shows.
#pragma once

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "XBase/ZymClock.h"
#include "game/frontend/TextTestSupport.h"
#include "game/net/NetTestSupport.h"
#include "game/net/ScriptedLobby.h"
#include "game/widgets/WidgetsTestSupport.h"
#include "net/hAccount.h"
#include "net/hGamer.h"
#include "net/net.h"
#include "net/tMatron.h"
#include "net/tTask.h"
#include "net/tasklist.h"
#include "steamservice/api/ILobbyService.h"
#include "widgets/PopUp.h"
#include "widgets/basescreens/GenericScreen.h"

namespace socialtest {

inline uint32_t& TestNow() {
  static uint32_t s_now = 7000;
  return s_now;
}
inline uint32_t ReadTestNow() { return TestNow(); }

using nettest::Text;

class SocialFixture : public texttest::TextFixture {
 protected:
  void SetUp() override {
    texttest::TextFixture::SetUp();
    if (HasFatalFailure()) return;
    PopUp::m_CurrentLevel = 0;
    ZymPtr<XSpriteSetDescriptor> pSheet = widgettest::FrameSheet();
    LoadBundle("bundles:/Menus.bdl", {{"FE_menus", pSheet.Get()}});
    LoadMesh("MenuWipes", {{"Wipe", 0.5f}});
    LoadTexts(Texts());
    TestNow() += 100000;
    ZymSetClockSource(&ReadTestNow);
    g_LobbyService.Register(&m_lobby);
  }
  void TearDown() override {
    while (GenericScreen::GetInstance() && GenericScreen::GetInstance()->GetAlertCount() > 0)
      GenericScreen::HideAlertEx(GenericScreen::GetInstance()->GetAlert(0).m_strIdentifier);
    Drain();
    net::Shutdown();
    for (int i = 0; i < 256 && !net::matron.IsDead(); ++i) net::Update();
    net::matron.Done();
    net::Update();
    EXPECT_EQ(net::tasklist::GetCount(), 0u);
    g_LobbyService.Register(nullptr);
    ZymSetClockSource(nullptr);
    texttest::TextFixture::TearDown();
    PopUp::m_CurrentLevel = 0;
  }

  // The layer started and its root open.
  void StartLayer() {
    net::Startup(1);
    ASSERT_TRUE(PumpUntil([] { return net::matron.Get() && net::matron.Get()->IsInState(net::tTask::kState_Open); }));
  }
  // The layer started with the local gamer "Rex" signed in as net::gamer.
  void SignInLocal(const char* pName = "Rex") {
    StartLayer();
    net::hAccount account;
    account.Init(Text(pName), net::hString());
    account.SignIn();
    net::gamer.Init(account);
    ASSERT_TRUE(PumpUntil([] { return net::gamer.IsSignedIn(); }, 64, 100));
  }

  static bool PumpUntil(const std::function<bool()>& condition, int limit = 64, uint32_t step = 0) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      TestNow() += step;
      net::Update();
    }
    return condition();
  }

  // The texts of the top alert, and of every alert with the identifier.
  static std::string TopAlert() {
    GenericScreen* p = GenericScreen::GetInstance();
    if (!p || p->GetAlertCount() == 0) return "";
    return p->GetAlert((uint32_t)p->GetAlertCount() - 1).m_strText.c_str();
  }
  static std::string TopIdentifier() {
    GenericScreen* p = GenericScreen::GetInstance();
    if (!p || p->GetAlertCount() == 0) return "";
    return p->GetAlert((uint32_t)p->GetAlertCount() - 1).m_strIdentifier.c_str();
  }
  static int32_t AlertCount() {
    GenericScreen* p = GenericScreen::GetInstance();
    return p ? p->GetAlertCount() : 0;
  }
  // The player answers the top alert.
  static void Answer(int32_t option) { GenericScreen::SetOptionEx(option); }

  // Every language text the two services show, each telling its key.
  static std::vector<std::pair<std::string, std::string>> Texts() {
    return {{"FEText.Yes", "Yes"},
            {"FEText.No", "No"},
            {"Net.Req.GlProfile", "req view %GAMER%"},
            {"Net.Pen.GlProfile", "pen view %GAMER%"},
            {"Net.Err.GlProfile", "err view %GAMER%"},
            {"Net.Err.ConInfra", "err con"},
            {"Net.Err.AccIll", "err ill %ACCOUNT%"},
            {"Net.Err.AccVul", "err vul %ACCOUNT%"},
            {"Net.Err.AccDen", "err den %ACCOUNT%"},
            {"Net.Err.AccDup", "err dup %ACCOUNT%"},
            {"Net.Err.AccCreate", "err create %ACCOUNT%"},
            {"Net.Err.SignIn", "err signin %ACCOUNT%"},
            {"Net.Ack.DisInfra", "ack dis"},
            // As in the game's texts, the question names a profile.
            {"Net.Req.Select", "req select %PROFILE%"},
            {"Net.Pen.DisInfra", "pen dis %ACCOUNT%"},
            {"Net.Pen.AccRepass", "pen repass %ACCOUNT%"},
            {"Net.Ack.AccRepass", "ack repass %ACCOUNT%"},
            {"Net.Err.AccRepass", "err repass %ACCOUNT%"},
            {"Text.NIBlocked", "<B>"},
            {"Text.NIFriend", "<F>"},
            {"Text.NIOnline", "<O>"},
            {"Text.NetworkClanMember", "<C>"},
            {"Text.NIClanInviteSent", "<CS>"},
            {"Text.NIClanInviteRec", "<CR>"},
            {"Text.NIAlliedReqSent", "<FS>"},
            {"Text.NIAlliedReqRecieved", "<FR>"},
            {"Text.NIMatchInviteSent", "<MS>"},
            {"Text.NIMatchInviteRec", "<MR>"}};
  }

  nettest::ScriptedLobby m_lobby;
};

}  // namespace socialtest
