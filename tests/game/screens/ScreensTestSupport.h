// Shared by the golf screens' tests: the grid fixture with the pictures and
// sprite sets the screens make (the back button, the title grass, the hole
// icons, the ticks, the place holders), the screens', menus' and alert
// screen's services registered, a profile and the common game data, a game logic whose holes
// are finished, pending or at par as a test says (the hole unlock rules
// read them), and a table of the screens' own hooks that notes each call.
#pragma once

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XTexFont.h"
#include "Xrm/XBitmapDescriptor.h"
#include "data/CommonGameData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/widgets/GridTestSupport.h"
#include "online/api/OnlineScreensFallback.h"
#include "profile/UserProfileMan.h"
#include "screens/ScreensService.h"
#include "screens/intro/IntroWizard.h"
#include "turns/api/GameLogicFallback.h"
#include "turns/api/IGameLogic.h"
#include "widgets/AlertsService.h"
#include "widgets/MenusService.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

namespace screentest {

// The holes' state the unlock rules read: finished (and still pending,
// until acknowledged) and with par met.
class HoleLogic : public GameLogicFallback {
 public:
  struct Hole {
    bool m_bFinished = false;
    bool m_bPending = false;
    bool m_bPar = false;
  };
  // Opens hole index `hole + 1` of the course: the hole before it is
  // finished at par, pending while `bNew`.
  void Finish(uint32_t course, uint32_t hole, bool bNew) { m_Holes[{course, hole}] = Hole{true, bNew, true}; }
  bool IsHoleFinished(uint32_t course, uint32_t hole) override { return Find(course, hole).m_bFinished; }
  bool IsHoleFinishedPending(uint32_t course, uint32_t hole, bool bAcknowledge, bool& bPending) override {
    Hole& h = m_Holes[{course, hole}];
    bPending = h.m_bPending;
    if (bAcknowledge) h.m_bPending = false;
    return h.m_bFinished;
  }
  bool IsUnlocked(uint32_t type, uint32_t course, uint32_t hole) override {
    return type == 0 && Find(course, hole).m_bPar;
  }

 private:
  Hole Find(uint32_t course, uint32_t hole) {
    auto it = m_Holes.find({course, hole});
    return it == m_Holes.end() ? Hole{} : it->second;
  }
  std::map<std::pair<uint32_t, uint32_t>, Hole> m_Holes;
};

// The online front end's screens, noting each push it is asked for.
class NotingOnlineScreens : public OnlineScreensFallback {
 public:
  void PushLeaderboardsScreen() override { m_Calls.push_back("leaderboards"); }
  void PushPCMultiPlayerScreen() override { m_Calls.push_back("multiplayer menu"); }
  std::vector<std::string> m_Calls;
};

// A picture resource of the name over a side x side image (white unless
// the test paints it).
inline ZymPtr<XBitmapDescriptor> Picture(const char* pName, uint16_t side = 8) {
  ZymPtr<XImage> pImage(ZymCreate<XImage>());
  pImage->SetFormat(kImageFormat_A8R8G8B8);
  pImage->SetWidth(side);
  pImage->SetHeight(side);
  pImage->Initialize();
  ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
  ZymPtr<XOglTextureMap> pMap(ZymCreate<XOglTextureMap>());
  pMap->SetEnable(true);
  pMap->SetTexture(pImage.Get());
  pFont->GetTextureStages().Append(pMap.Get());
  ZymPtr<XBitmapDescriptor> p(ZymCreate<XBitmapDescriptor>());
  p->SetResourceId(pName);
  p->SetSectionId(1);
  p->SetStoredSceneIndex(24);
  p->SetSpriteShader(pFont.Get());
  p->SetImageSize(side, side);
  p->SetFrameGrid(1, 1, side, side, 1);
  return p;
}

class ScreensFixture : public gridtest::GridFixture {
 protected:
  void SetUp() override {
    m_pPoolSettings = kScreensPools;
    gridtest::GridFixture::SetUp();
    if (HasFatalFailure()) return;
    ZymPtr<XSpriteSetDescriptor> pBack = itemtest::Sheet("BackIcon", 64, 32);
    ZymPtr<XSpriteSetDescriptor> pGrass = itemtest::Sheet("TitleGrass", 64, 32);
    ZymPtr<XSpriteSetDescriptor> pIcons = itemtest::Sheet("HoleIcons", 128, 16);
    std::vector<std::pair<std::string, IXSerializable*>> items = {
        {"BackIcon", pBack.Get()}, {"TitleGrass", pGrass.Get()}, {"HoleIcons", pIcons.Get()}};
    for (const char* pName :
         {"CustomisationPlaceHolder1", "IconPlaceHolder", "InfoPlaceHolder", "PreviewFrame", "Tick"}) {
      m_Pictures.push_back(Picture(pName));
      items.push_back({pName, m_Pictures.back().Get()});
    }
    LoadBundle("bundles:/Screens.bdl", items);
    m_pManager->InGame();
    m_UseScreensService.emplace(g_Screens, &ScreensService::Instance());
    m_UseMenus.emplace(g_Menus, &MenusService::Instance());
    m_UseAlerts.emplace(g_Alerts, &AlertsService::Instance());
    m_UseOnlineScreens.emplace(g_OnlineScreens, &m_Screens);
    m_UseLogic.emplace(g_InGame, &m_Logic);
    UserProfileMan::Init();
    m_pData = std::make_unique<CommonGameData>();
  }
  void TearDown() override {
    gridtest::GridFixture::TearDown();
    m_UseLogic.reset();
    m_UseOnlineScreens.reset();
    IntroWizard::ResetClassState();
    m_UseAlerts.reset();
    m_UseMenus.reset();
    m_UseScreensService.reset();
    m_pData.reset();
    if (UserProfileMan::GetCurrent()) UserProfileMan::Kill();
  }

  // The names of the screen descriptors on the stack, bottom first.
  std::vector<std::string> Stack() const {
    std::vector<std::string> names;
    for (int32_t i = 0; i < m_pManager->GetStackSize(); ++i) names.push_back(m_pManager->GetStackEntry(i)->GetName());
    return names;
  }
  // Logic updates of the active screen, then of its grid and the grid's
  // cells, at 16 ms steps; then the callbacks queued run.
  void Run(uint32_t steps = 1) {
    for (uint32_t k = 0; k < steps; ++k) {
      m_uTime += 16;
      m_pTaskMan->m_uStepClock = m_uTime;
      BaseScreen* pScreen = m_pManager->GetActiveScreen();
      if (pScreen) pScreen->LogicUpdate(m_uTime);
      if (auto* pGolf = dynamic_cast<RuvaBaseScreen*>(m_pManager->GetActiveScreen())) {
        if (GridList* pGrid = pGolf->GetGridList()) {
          pGrid->LogicUpdate(m_uTime);
          for (uint32_t i = 0; i < pGrid->GetItemCount(); ++i) pGrid->GetItem(i)->LogicUpdate(m_uTime);
        }
      }
      Drain();
    }
  }

  static constexpr ZymConfigVar kScreensPools[] = {{"GRM.MaxMeshes", "16"},  {"GRM.MaxSpriteSets", "64"},
                                                   {"GRM.MaxText", "600"},   {"GRM.MaxNulls", "900"},
                                                   {"GRM.MaxBitmaps", "64"}, {nullptr, nullptr}};

  HoleLogic m_Logic;
  NotingOnlineScreens m_Screens;
  std::vector<ZymPtr<XBitmapDescriptor>> m_Pictures;
  std::optional<ScopedGameInterface<IScreens>> m_UseScreensService;
  std::optional<ScopedGameInterface<IMenus>> m_UseMenus;
  std::optional<ScopedGameInterface<IAlerts>> m_UseAlerts;
  std::optional<ScopedGameInterface<IOnlineScreens>> m_UseOnlineScreens;
  std::optional<ScopedGameInterface<IGameLogic>> m_UseLogic;
  std::unique_ptr<CommonGameData> m_pData;
};

}  // namespace screentest
