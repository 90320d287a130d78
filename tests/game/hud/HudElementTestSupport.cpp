/*
 * Builds and takes down the small game world that the HUD element tests run in, and writes its
 * pose and tracker values. The objects stay with the caller, who passes the same references to the
 * start and to the stop. The meta sprites and the tracker's tables are class-wide, so a stop has
 * to come before the next start.
 */
#include "HudElementTestSupport.h"

#include "hud/HudSpriteSets.h"
#include "hud/MetaSpriteMan.h"

namespace hudtest {

void StartGame(std::unique_ptr<CommonGameData>& data, ZymPtr<CollisionMan>& collisions, ZymPtr<PlobMan>& plobs,
               Plob*& pPlob) {
  if (!data) data = std::make_unique<CommonGameData>();
  collisions = ZymCreate<CollisionMan>();
  collisions->Initialize();
  plobs = ZymCreate<PlobMan>();
  // The creatures ask for meshes the test's bundles do not hold.
  Plob* pFirst = nullptr;
  vistest::Logged([&] {
    plobs->Initialize();
    pFirst = plobs->CreateDummyPlob();
    pPlob = plobs->CreateDummyPlob();
  });
  ASSERT_NE(nullptr, pFirst);
  ASSERT_NE(nullptr, pPlob);
  // Indices follow the order of creation, so 1 is the second creature; the check below fails if
  // that changes.
  plobs->SetCurrentPlob(1);
  ASSERT_EQ(pPlob, plobs->GetCurrentPlob());
  pPlob->SetActive(true);
  pPlob->ChangePlobState(Plob::Idle);
  pPlob->m_bVisible = 1;

  MetaSpriteMan::Init(12, 650);
  vistest::Logged([] { HudSpriteSets::RegisterMetaResource(13); });
  ASSERT_NE(nullptr, MetaSpriteMan::GetResource(13));
}

void StopGame(std::unique_ptr<CommonGameData>& data, ZymPtr<CollisionMan>& collisions, ZymPtr<PlobMan>& plobs,
              Plob*& pPlob) {
  MetaSpriteMan::Done();
  pPlob = nullptr;
  if (plobs) {
    plobs->CleanUp();
    plobs = nullptr;
  }
  collisions = nullptr;
  data.reset();
  // These statics outlive the objects released above, so their values would reach the next test.
  for (XVector2f& p : PlobTracker::m_positions) p = XVector2f{0.0f, 0.0f};
  PlobTracker::m_hud_scale = XVector2f{0.0f, 0.0f};
}

void Pose(Plob* pPlob, const XVector3& position, uint32_t facing, float aimDegrees, uint32_t weapon) {
  pPlob->SetPosition(position, false);
  pPlob->m_eFacing = facing;
  pPlob->m_fAimAngle = aimDegrees;
  pPlob->m_uUtility = Plob::kNone;
  pPlob->m_uWeapon = weapon;
}

void Track(uint32_t index, const XVector2f& hud, const XVector2f& scale) {
  for (XVector2f& p : PlobTracker::m_positions) p = XVector2f{-5000.0f, -5000.0f};
  PlobTracker::m_positions[index] = hud;
  PlobTracker::m_hud_scale = scale;
}

}  // namespace hudtest
