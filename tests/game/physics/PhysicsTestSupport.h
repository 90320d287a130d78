// Shared by the physics tests: a body whose step can be scripted and that
// records its collision events, fakes of what the physics asks of the
// areas above it (which bodies are creatures and battle mines, the rubber
// ball, the turn logic's live number of areas), and a fixture with a fresh collision manager,
// landscapes of 512 x 256 pixels with solid ground, bodies with volumes and
// the manager's snapshot bytes.
#pragma once

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "course/api/HazardsFallback.h"
#include "creatures/api/CreaturesFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "game/landscape/LandscapeTestSupport.h"
#include "golf/api/WeaponsFallback.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollidableEntity.h"
#include "physics/CollisionMan.h"
#include "scoring/api/StatsFallback.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/api/GameLogicFallback.h"
#include "turns/api/TurnsFallback.h"

namespace physicstest {

// A body whose integration is replaced by a fixed move per step, and which
// records its collision events.
class ProbeBody : public CollidableEntity {
 public:
  float m_fMoveX = 0.0f;
  bool m_bScripted = false;
  std::vector<XVector3> m_Normals;
  std::vector<CollidableEntity*> m_Others;
  std::vector<const RuvaCourseCatalogue::CollisionTypes*> m_Surfaces;

  void UpdatePhysics(uint32_t t) override {
    if (!m_bScripted) return CollidableEntity::UpdatePhysics(t);
    SetPosition(m_vPosition.x + m_fMoveX, m_vPosition.y, true);
  }
  void CollisionEvent(CollidableEntity* pOther, const XVector3& v, const XVector3& n,
                      const RuvaCourseCatalogue::CollisionTypes* pSurface) override {
    CollidableEntity::CollisionEvent(pOther, v, n, pSurface);
    m_Normals.push_back(n);
    m_Others.push_back(pOther);
    m_Surfaces.push_back(pSurface);
  }
};

// What the physics asks of the areas above it, as a running game would
// answer: the wind (IGameLogic), the turn's statistics (IStats), the
// current creature's utilities, which bodies are creatures (blasted or not)
// and the cushion tweak (ICreatures), the magnets and the battle mines
// (IWeapons), the turn logic's live number of areas (ITurns), and a
// transcript of the prods, whichever interface is asked (ICreatures,
// IHazards, IWeapons). One PhysicsWorld holds the answers; a fake per
// interface answers from it, and FakeNeighbours registers them all for its
// lifetime.
struct PhysicsWorld {
  float m_fWind = 0.0f;
  uint32_t m_uStat18 = 0, m_uStat26 = 0;
  uint32_t m_uActiveUtility = 7, m_uChosenUtility = 7;
  XVector3 m_Magnet = {0.0f, 0.0f, 0.0f};
  CollidableEntity* m_pPlob = nullptr;
  CollidableEntity* m_pOtherPlob = nullptr;
  CollidableEntity* m_pMineRound = nullptr;
  bool m_bBlasted = false;
  float m_fCushion = 1.0f;
  bool m_bRubber = false;
  bool m_bTurnLogic = true;
  uint32_t m_uAreas = 0;
  std::string m_Prods;
};

class WindFake : public GameLogicFallback {
 public:
  explicit WindFake(PhysicsWorld& world) : m_World(world) {}
  float GetWindSpeed() override { return m_World.m_fWind; }

 private:
  PhysicsWorld& m_World;
};

class TurnStatsFake : public StatsFallback {
 public:
  explicit TurnStatsFake(PhysicsWorld& world) : m_World(world) {}
  uint32_t GetTurnStat(uint32_t counter) override {
    return counter == 18 ? m_World.m_uStat18 : counter == 26 ? m_World.m_uStat26 : 0;
  }

 private:
  PhysicsWorld& m_World;
};

class BodyCreaturesFake : public CreaturesFallback {
 public:
  explicit BodyCreaturesFake(PhysicsWorld& world) : m_World(world) {}
  uint32_t GetCurrentActiveRuvaUtility() override { return m_World.m_uActiveUtility; }
  uint32_t GetCurrentRuvaUtility() override { return m_World.m_uChosenUtility; }
  bool IsRuvaUtilityActive(uint32_t u) override { return m_World.m_bRubber && u == 5; }
  bool IsPlob(CollidableEntity* p) override { return p && (p == m_World.m_pPlob || p == m_World.m_pOtherPlob); }
  bool IsBlasted(CollidableEntity* p) override { return m_World.m_bBlasted && IsPlob(p); }
  float GetPlobCushionMineCoef() override { return m_World.m_fCushion; }
  void ProdNearbyPlobs(const XVector3&, float, CollidableEntity*, bool) override { m_World.m_Prods += "plobs "; }

 private:
  PhysicsWorld& m_World;
};

class MagnetWeaponsFake : public WeaponsFallback {
 public:
  explicit MagnetWeaponsFake(PhysicsWorld& world) : m_World(world) {}
  XVector3 GetElectromagneticForce(const XVector3&) override { return m_World.m_Magnet; }
  bool IsMineRound(CollidableEntity* p) override { return p && p == m_World.m_pMineRound; }
  void ProdNearbyMines(const XVector3&, float) override { m_World.m_Prods += "mines "; }
  void ProdNearbyTotems(const XVector3&, float) override { m_World.m_Prods += "totems "; }
  void ProdNearbyElectromagnets(const XVector3&, float) override { m_World.m_Prods += "magnets "; }
  void ProdNearbySentryGuns(const XVector3&, float) override { m_World.m_Prods += "guns "; }
  void ProdNearbyWeaponTargets(const XVector3&, float) override { m_World.m_Prods += "targets "; }

 private:
  PhysicsWorld& m_World;
};

class ProdHazardsFake : public HazardsFallback {
 public:
  explicit ProdHazardsFake(PhysicsWorld& world) : m_World(world) {}
  void ProdNearbyGravestones(const XVector3&, float) override { m_World.m_Prods += "graves "; }
  void ProdNearbyCrates(const XVector3&, float) override { m_World.m_Prods += "crates "; }

 private:
  PhysicsWorld& m_World;
};

class AreaTurnsFake : public TurnsFallback {
 public:
  explicit AreaTurnsFake(PhysicsWorld& world) : m_World(world) {}
  bool GetLiveCollisionAreaCount(uint32_t& n) override {
    n = m_World.m_uAreas;
    return m_World.m_bTurnLogic;
  }
  void SetLiveCollisionAreaCount(uint32_t n) override { m_World.m_uAreas = n; }

 private:
  PhysicsWorld& m_World;
};

// The six fakes over one world, registered for the fake's lifetime.
class FakeNeighbours : public PhysicsWorld {
 private:
  WindFake m_Wind{*this};
  TurnStatsFake m_Stats{*this};
  BodyCreaturesFake m_Creatures{*this};
  MagnetWeaponsFake m_Weapons{*this};
  ProdHazardsFake m_Hazards{*this};
  AreaTurnsFake m_Turns{*this};
  ScopedGameInterface<IGameLogic> m_UseWind{g_InGame, &m_Wind};
  ScopedGameInterface<IStats> m_UseStats{g_Stats, &m_Stats};
  ScopedGameInterface<ICreatures> m_UseCreatures{g_Creatures, &m_Creatures};
  ScopedGameInterface<IWeapons> m_UseWeapons{g_Weapons, &m_Weapons};
  ScopedGameInterface<IHazards> m_UseHazards{g_Hazards, &m_Hazards};
  ScopedGameInterface<ITurns> m_UseTurns{g_Turns, &m_Turns};
};

class PhysicsTest : public testing::Test {
 protected:
  void SetUp() override {
    landtest::StartEngine();
    Trackable::ResetIDs();
    m_pMan = ZymCreate<CollisionMan>();
    m_pMan->Initialize();
  }
  void TearDown() override {
    m_Bodies.clear();
    m_pLand = nullptr;
    m_pMan = nullptr;
    EXPECT_EQ(CollisionMan::c_pTheInstance, nullptr);
  }
  // A landscape of 512 x 256 pixels at 0.24 units per pixel, solid from
  // the row given down.
  BaseLandscape& MakeLand(int32_t groundRow) {
    m_pLand = ZymCreate<LandscapeMan>();
    BaseLandscape& land = m_pLand->GetLandscape();
    land.SetBaseWorldUnitsPerPixel(0.24f);
    landtest::Logged([&] { EXPECT_TRUE(land.CreateBlankLandscape(512, 256, false, XColor4ub{0, 0, 0, 0})); });
    landtest::Fill(land, 0, groundRow, 512, 256, landtest::kRock);
    landtest::Settle(land);
    return land;
  }
  ProbeBody* Body(float x, float y, float w, float h, uint32_t cls, uint32_t mask, bool bVolume = true) {
    ZymPtr<ProbeBody> p(ZymCreate<ProbeBody>());
    p->Initialize();
    p->SetPosition(x, y, false);
    p->SetAtRest(true);
    if (bVolume) {
      CollisionVolume v;
      v.m_fHalfWidth = w;
      v.m_fHalfHeight = h;
      v.m_vCentre = XVector3{x, y, 0.0f};
      p->AddCollisionVolume(v);
      p->SetCollisionClass(cls);
      p->EnableCollisions(mask);
    }
    m_Bodies.push_back(p);
    return p.Get();
  }
  std::vector<uint8_t> Snapshot() {
    std::vector<uint8_t> bytes(m_pMan->GetDataSize());
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    EXPECT_EQ(m_pMan->SnapshotTo(out), bytes.size());
    return bytes;
  }

  ZymPtr<CollisionMan> m_pMan;
  ZymPtr<LandscapeMan> m_pLand;
  std::vector<ZymPtr<ProbeBody>> m_Bodies;
};

inline uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}
inline float FloatAt(const std::vector<uint8_t>& b, size_t at) {
  const uint32_t u = U32At(b, at);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

}  // namespace physicstest
