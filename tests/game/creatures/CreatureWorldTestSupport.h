// A small world for creature tests: the game data with a scheme, the
// collision and creature managers, and a blank 512 x 256 landscape of
// 0.24 units a pixel, with flat earth from row 200 down when asked for.
// Creatures are the manager's dummies, standing on that ground.
#pragma once

#include <memory>
#include <vector>

#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "game/visuals/VisualsTestSupport.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"

namespace creaturetest {

class CreatureWorldFixture : public vistest::VisualsFixture {
 public:
  static constexpr int32_t kGroundRow = 200;
  static constexpr float kUnit = 0.24f;

 protected:
  // The creature mesh with the clips, the managers and the landscape.
  void SetUpWorld(const std::vector<vistest::Clip>& clips, bool bGround) {
    VisualsFixture::SetUp();
    LoadMesh("flimzo", clips);
    m_pData = std::make_unique<CommonGameData>();
    m_pScheme = ZymCreate<SchemeData>();
    CommonGameData::SetScheme(m_pScheme.Get());
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
    m_pLand = ZymCreate<LandscapeMan>();
    BaseLandscape& land = m_pLand->GetLandscape();
    land.SetBaseWorldUnitsPerPixel(kUnit);
    vistest::Logged([&] { ASSERT_TRUE(land.CreateBlankLandscape(512, 256, false, XColor4ub{0, 0, 0, 0})); });
    if (bGround) {
      const XColor4ub earth = {90, 60, 30, 255};
      for (int32_t row = kGroundRow; row < 256; ++row)
        for (int32_t x = 0; x < 512; ++x) land.SetPixel(x, row, earth);
      for (uint32_t i = 0; i < 9; ++i) land.UpdateCollisionMap();
    }
    m_fGroundY = land.PixelToWorldY(kGroundRow);
    m_pPlobs = ZymCreate<PlobMan>();
    m_pPlobs->Initialize();
  }
  void TearDown() override {
    m_pPlobs->CleanUp();
    m_pPlobs = nullptr;
    m_pLand = nullptr;
    m_pCollisions = nullptr;
    m_pScheme = nullptr;
    m_pData.reset();
    VisualsFixture::TearDown();
  }
  // An active creature of the manager's table, standing on the ground at x.
  Plob* Standing(float x, uint32_t state) {
    Plob* p = m_pPlobs->CreateDummyPlob();
    if (!p) return nullptr;
    p->SetActive(true);
    p->SetPosition(x, StandingY(), true);
    p->ChangePlobState(state);
    return p;
  }
  float StandingY() const { return m_fGroundY + 1.001f * kUnit; }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<SchemeData> m_pScheme;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<LandscapeMan> m_pLand;
  ZymPtr<PlobMan> m_pPlobs;
  float m_fGroundY = 0.0f;
};

}  // namespace creaturetest
