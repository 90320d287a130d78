// Shared by the rope's tests: the creature world (a 512 x 256 landscape of
// 0.24 units a pixel, empty until a test paints land), the rope class
// registered so that the creature manager makes its real and phantom rope,
// the rope's hook mesh and section sprites, the scheme with the rope's
// default tweak bytes, the rope service in g_NinjaRope, and a current
// creature.
#pragma once

#include <gtest/gtest.h>

#include "XBase/ZymClassManager.h"
#include "battle/NinjaRope.h"
#include "battle/NinjaRopeService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/creatures/CreatureWorldTestSupport.h"
#include "landscape/LandscapeMan.h"
#include "profile/UserProfileMan.h"

namespace ropetest {

class RopeWorld : public creaturetest::CreatureWorldFixture {
 protected:
  void SetUp() override {
    vistest::StartEngine();
    if (!ZymClassManager::FindClass("NinjaRope", true)) {
      ZymClass* pClass = NinjaRope_GetRegistrationClass();
      ZymClassManager::RegisterClass(pClass);
      ZymClassManager::InitClass(pClass);
    }
    g_bApplyRopeTweaks = true;
    SetUpWorld({}, false);
    m_pSheet = vistest::SpriteSheet("RopeSection", 3);
    LoadBundle("bundles:/RopeSection.bdl", {{"RopeSection", m_pSheet.Get()}});
    LoadMesh("NinjaropeHook", {}, NinjaRope::kHookScene);
    // The scheme the game reads is a copy.
    UserProfileMan::Entweakify(m_pScheme.Get());
    CommonGameData::SetScheme(m_pScheme.Get());
    m_pPlob = m_pPlobs->CreateDummyPlob();
    ASSERT_NE(m_pPlob, nullptr);
    m_pPlob->SetActive(true);
    m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(m_pPlob));
    m_pRope = ZymCreate<NinjaRope>();
    vistest::Logged([&] { m_pRope->Initialize(); });
  }
  void TearDown() override {
    m_pRope = nullptr;
    g_bApplyRopeTweaks = true;
    CreatureWorldFixture::TearDown();
    m_pSheet = nullptr;
  }

  // Land over the world rectangle (corners in either order).
  void Paint(float x0, float y0, float x1, float y1, bool bLand = true) {
    BaseLandscape& land = m_pLand->GetLandscape();
    const int32_t c0 = land.WorldToPixelX(x0 < x1 ? x0 : x1), c1 = land.WorldToPixelX(x0 < x1 ? x1 : x0);
    const int32_t r0 = land.WorldToPixelRow(y0 > y1 ? y0 : y1), r1 = land.WorldToPixelRow(y0 > y1 ? y1 : y0);
    for (int32_t row = r0; row <= r1; ++row)
      for (int32_t x = c0; x <= c1; ++x)
        land.SetPixel(x, row, bLand ? XColor4ub{90, 60, 30, 255} : XColor4ub{0, 0, 0, 0});
    for (uint32_t i = 0; i < 9; ++i) land.UpdateCollisionMap();
  }
  // The current creature using the rope (it has fired it) at a point.
  void Firing(float x, float y) {
    m_pPlob->SetPosition(x, y, true);
    m_pPlob->m_uFlags |= Plob::kFlagRopeFired;
  }
  // A hooked rope from the anchor to the end, with no kinks.
  void Hooked(float ax, float ay, float ex, float ey) {
    m_pRope->ResetRope(XVector3{ex, ey, 0.0f}, 0.0f);
    m_pRope->m_aNodes[NinjaRope::kAnchorIndex] = NinjaRope::Node{ax, ay};
    m_pRope->m_State = NinjaRope::kHooked;
    m_pRope->SetRopeEndPosition(XVector3{ex, ey, 0.0f}, false);
    const float dx = ex - ax, dy = ey - ay;
    m_pRope->m_SwingLength = m_pRope->m_RopeLength = std::sqrt(dx * dx + dy * dy);
    m_pPlob->m_uFlags &= ~Plob::kFlagRopeFired;
    m_pPlob->ChangePlobState(Plob::OnNinjaRope);
  }
  // Moves the end as a swing step would, then wraps or unwraps.
  void SwingTo(float x, float y) {
    const NinjaRope::Node old = m_pRope->m_aNodes[m_pRope->m_EndNode];
    m_pRope->m_aNodes[m_pRope->m_EndNode] = NinjaRope::Node{x, y};
    const NinjaRope::Node& pivot = m_pRope->m_aNodes[m_pRope->m_EndNode + 1];
    m_pRope->m_SwingAngle = std::atan2(y - pivot.y, x - pivot.x);
    m_pRope->m_EndMove = XVector3{x - old.x, y - old.y, 0.0f};
    m_pRope->CheckForLandscapeIntersection();
  }

  ZymPtr<XSpriteSetDescriptor> m_pSheet;
  ZymPtr<NinjaRope> m_pRope;
  Plob* m_pPlob = nullptr;
  ScopedGameInterface<INinjaRope> m_UseRope{g_NinjaRope, &NinjaRopeService::Instance()};
};

}  // namespace ropetest
