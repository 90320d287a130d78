// Shared by the tests of the element base, the power bar and the bag: the
// small creature game of the HUD element tests, with the golf sheets as
// plain white sprite sets, a "Null" anchor resource, a HUD projection of
// 480 x 272 (front end and HUD points the same), and a running HUD manager
// whose golf slots are made through g_GolfHud (empty while nothing is
// registered) and whose other slots stay empty.
#pragma once

#include <memory>

#include "XBase/ZymPtr.h"
#include "Xrm/XNullDescriptor.h"
#include "Xrm/XSpriteSetInstance.h"
#include "game/base/ScopedGameInterface.h"
#include "game/hud/HudElementTestSupport.h"
#include "game/hud/HudSheetsTestSupport.h"
#include "hud/HudMan2.h"
#include "shell/api/ApplicationFallback.h"

namespace golfhudsheets {

class SheetsHudApp : public ApplicationFallback {
 public:
  SheetsHudApp() {
    m_Frustum.Left = 0.0f;
    m_Frustum.Right = 480.0f;
    m_Frustum.Top = 0.0f;
    m_Frustum.Bottom = 272.0f;
  }
  const XFrustum* GetHUDFrustum() override { return &m_Frustum; }
  void FEToHUD(XVector2f*, int) override {}

  XFrustum m_Frustum = XFrustum::Default;
};

// The HUD manager with only its golf slots filled, through g_GolfHud.
class GolfSlotsHudMan : public HudMan2 {
 protected:
  BaseHud* CreateElement(Component c) override {
    return (kGolfElementMask & (1u << c)) ? HudMan2::CreateElement(c) : nullptr;
  }
};

class GolfHudSheetsFixture : public hudtest::HudFixture<hudtest::SheetsFixture<vistest::VisualsFixture>> {
 protected:
  using Base = hudtest::HudFixture<hudtest::SheetsFixture<vistest::VisualsFixture>>;

  void SetUp() override {
    Base::SetUp();
    if (HasFatalFailure()) return;
    m_pUseApp = std::make_unique<ScopedGameInterface<IApplication>>(g_App, &m_App);
    hudtest::LoadSheets(*this, {"RuvaHud1", "RuvaPowerBar2"});
    // Room for the elements' anchor nodes.
    ASSERT_EQ(ZYM_OK, XNullDescriptor::SetMaxInstances(16));
    ZymPtr<XNullDescriptor> pNull(ZymCreate<XNullDescriptor>());
    pNull->SetResourceId("Null");
    LoadBundle("bundles:/Anchors.bdl", {{"Null", pNull.Get()}});
  }
  void TearDown() override {
    StopHud();
    m_pUseApp.reset();
    Base::TearDown();
  }

  // A running HUD manager (its golf slots from g_GolfHud).
  void StartHud() {
    m_pHud = ZymCreate<GolfSlotsHudMan>();
    vistest::Logged([&] { m_pHud->Initialize(); });
  }
  void StopHud() {
    if (m_pHud) m_pHud->CleanUp();
    m_pHud = nullptr;
  }
  XSpriteSetInstance* Set(uint32_t index) const { return m_pHud ? m_pHud->EditHUDSprites(index) : nullptr; }

  SheetsHudApp m_App;
  std::unique_ptr<ScopedGameInterface<IApplication>> m_pUseApp;
  ZymPtr<GolfSlotsHudMan> m_pHud;
};

}  // namespace golfhudsheets
