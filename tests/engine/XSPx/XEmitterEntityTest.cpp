// Emitter entities driven through the particle service: binding to the
// definition clone and the drawing instance, life span and expiry, waiting
// while inactive, pauses, the caller's controls, missile trails, snow that
// follows the camera, secondary and death emitters, and running out of
// drawing instances for them.
#include <cmath>
#include <gtest/gtest.h>

#include "ParticleServiceTestSupport.h"
#include "XS/XGroup.h"
#include "XS/XShape.h"
#include "XS/XTransform.h"
#include "XSPx/BasicEmitterState.h"
#include "XSPx/MissileTrailEmitterState.h"
#include "XSPx/SnowEmitterState.h"
#include "XSPx/XRainEmitter.h"
#include "Xrm/XCustomDescriptor.h"
#include "Xrm/XCustomInstance.h"

namespace {

using pxtest::BasicDefinition;
using pxtest::StateOf;

XShape* ShapeOf(XEmitterEntity* pEntity) {
  XGroup* pGroup = static_cast<XGroup*>(static_cast<XCustomInstance*>(pEntity->GetInstance())->GetGraph());
  return static_cast<XShape*>(pGroup->GetChildren()[0]);
}

XCoord4f Particle(XEmitterEntity* pEntity, uint32_t slot) {
  return pEntity->GetEmitter()->GetParticleSet()->GetPositionSize()[slot];
}

class EntityTest : public pxtest::ServiceFixture {};

TEST_F(EntityTest, InitializeBindsTheCloneTheParticleSetAndTheDrawingShape) {
  ZymPtr<XBasicEmitter> pDefinition = BasicDefinition(8, 16, -1);
  pDefinition->SetBoundsSphereRadius(25.0f);
  ZymPtr<XEmitterEntity> pEntity = Create(pDefinition.Get());
  ASSERT_NE(nullptr, pEntity.Get());
  EXPECT_TRUE(pEntity->IsInitialised());
  EXPECT_EQ(0, pEntity->GetIdentifier());
  EXPECT_EQ(XEmitterEntity::kKindBasic, pEntity->GetKind());
  // The caller and the service's list hold it.
  EXPECT_EQ(2u, pEntity->GetRefCount());
  void* pv = &pv;
  EXPECT_EQ(ZYM_E_FAIL, pEntity->QueryInterface(IID_IUnknown, &pv));
  EXPECT_EQ(nullptr, pv);

  // Its own clone, started, with a new particle set drawn by the shape.
  XParticleEmitter* pEmitter = pEntity->GetEmitter();
  ASSERT_NE(nullptr, pEmitter);
  EXPECT_NE(static_cast<XParticleEmitter*>(pDefinition.Get()), pEmitter);
  EXPECT_EQ(nullptr, pDefinition->GetParticleSet());
  EXPECT_EQ(nullptr, GetEmitterState(pDefinition.Get()));
  ASSERT_NE(nullptr, StateOf(pEntity));
  ASSERT_NE(nullptr, pEmitter->GetParticleSet());
  EXPECT_EQ(pEmitter->GetParticleSet(), ShapeOf(pEntity)->GetGeometry());
  EXPECT_EQ(kResourceDescriptorType_Custom, pEntity->GetInstance()->GetResourceType());
  EXPECT_EQ(pxtest::kFxScene, pEntity->GetInstance()->GetSceneIndex());
  // The shape's sphere: the group's centre, the emitter's radius.
  const XBoundSphere& bounds = ShapeOf(pEntity)->GetBounds();
  EXPECT_EQ(1.0f, bounds.x);
  EXPECT_EQ(2.0f, bounds.y);
  EXPECT_EQ(3.0f, bounds.z);
  EXPECT_EQ(25.0f, bounds.Radius);

  // Identifiers count up.
  ZymPtr<XEmitterEntity> pSecond = Create(pDefinition.Get());
  EXPECT_EQ(1, pSecond->GetIdentifier());
}

TEST_F(EntityTest, TheKindsAndTheBirthSizeLimit) {
  struct Case {
    const char* pLabel;
    ZymPtr<XParticleEmitter> pDefinition;
    int32_t kind;
  };
  ZymPtr<XBasicEmitter> pBasic = BasicDefinition(8, 4, -1);
  ZymPtr<XMissileTrailEmitter> pTrail = pxtest::TrailDefinition(1, 4);
  ZymPtr<XSnowEmitter> pSnow = pxtest::SnowDefinition(4);
  const Case cases[] = {{"basic", pBasic.Get(), XEmitterEntity::kKindBasic},
                        {"trail", pTrail.Get(), XEmitterEntity::kKindMissileTrail},
                        {"snow", pSnow.Get(), XEmitterEntity::kKindSnow}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pLabel);
    ZymPtr<XEmitterEntity> p = Create(c.pDefinition.Get());
    ASSERT_NE(nullptr, p.Get());
    EXPECT_EQ(c.kind, p->GetKind());
  }

  // InitialSize - InitialSizeDeviation is kept at 0.01 or more: through the
  // deviation, or through the size where the single-stage size update runs
  // (which takes no deviation).
  ZymPtr<XBasicEmitter> pSmall = BasicDefinition(8, 4, -1);
  pSmall->SetInitialSize(0.5f);
  pSmall->SetInitialSizeDeviation(0.6f);
  ZymPtr<XEmitterEntity> pEntity = Create(pSmall.Get());
  ASSERT_NE(nullptr, pEntity.Get());
  EXPECT_FLOAT_EQ(0.49f, pEntity->GetEmitter()->GetInitialSizeDeviation());
  EXPECT_EQ(0.5f, pEntity->GetEmitter()->GetInitialSize());

  ZymPtr<XBasicEmitter> pTiny = BasicDefinition(8, 4, -1);
  pTiny->SetSizeChange(kSizeChangeSingleStage);
  pTiny->SetInitialSize(0.001f);
  pEntity = Create(pTiny.Get());
  ASSERT_NE(nullptr, pEntity.Get());
  EXPECT_EQ(0.0f, pEntity->GetEmitter()->GetInitialSizeDeviation());
  EXPECT_EQ(0.01f, pEntity->GetEmitter()->GetInitialSize());
  pEntity->SetActive(true);
  for (int i = 0; i < 4; ++i) Step(125);
  ASSERT_GT(StateOf(pEntity)->m_nLiveCount, 0);
  EXPECT_GE(Particle(pEntity, 0).w, 0.0001f);
}

TEST_F(EntityTest, DefinitionsThatCannotRunAreRefused) {
  // No particle life: the updates would divide by it.
  ZymPtr<XBasicEmitter> pDead = BasicDefinition(8, 4, -1);
  pDead->SetInitialEnergy(0.0f);
  pDead->SetSizeChange(kSizeChangeSingleStage);
  const int before = m_pService->GetEntryCount();
  ZymPtr<XEmitterEntity> p;
  std::string log = pxtest::Logged([&] { p = m_pService->CreateEmitter(pDead.Get(), nullptr, nullptr, 255); });
  EXPECT_EQ(nullptr, p.Get());
  EXPECT_NE(std::string::npos, log.find("Test sparks")) << log;
  EXPECT_EQ(before, m_pService->GetEntryCount());

  // What the particle files can name wrongly: a kind no entity runs, a
  // follower on an emitter that keeps its particles in its own frame, and a
  // resource that is not a particle resource.
  ZymPtr<XRainEmitter> pRain(ZymCreate<XRainEmitter>());
  pRain->SetGraphicalResource(XString("Sparks"));
  ZymPtr<XBasicEmitter> pLocal = BasicDefinition(8, 4, -1);
  pLocal->SetEmitterUsesWorldSpace(false);
  ZymPtr<XBasicEmitter> pFollower = BasicDefinition(8, 4, -1);
  ZymPtr<XBasicEmitter> pBitmap = BasicDefinition(8, 4, -1);
  pBitmap->SetGraphicalResource(XString("SparkSheet"));
  struct Case {
    const char* pLabel;
    XParticleEmitter* pDefinition;
    XContainer* pSecondary;
    XContainer* pDeath;
    const char* pMessage;
  };
  const Case cases[] = {
      {"rain", pRain.Get(), nullptr, nullptr, "is of a kind that cannot run"},
      {"local with secondary", pLocal.Get(), pFollower.Get(), nullptr, "needs world space"},
      {"local with death", pLocal.Get(), nullptr, pFollower.Get(), "needs world space"},
      {"bitmap", pBitmap.Get(), nullptr, nullptr, "'SparkSheet' is not a particle resource"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pLabel);
    log = pxtest::Logged([&] { p = m_pService->CreateEmitter(c.pDefinition, c.pSecondary, c.pDeath, 255); });
    EXPECT_EQ(nullptr, p.Get());
    EXPECT_NE(std::string::npos, log.find(c.pMessage)) << log;
    EXPECT_EQ(before, m_pService->GetEntryCount());
  }
  // The same emitter in world space takes its follower.
  pLocal->SetEmitterUsesWorldSpace(true);
  p = m_pService->CreateEmitter(pLocal.Get(), pFollower.Get(), nullptr, 255);
  EXPECT_NE(nullptr, p.Get());
}

TEST_F(EntityTest, AnEndlessLifeSpanEmitsForEverAndNeverExpires) {
  ZymPtr<XEmitterEntity> pEntity = Create(BasicDefinition(8, 100, -1).Get());
  pEntity->SetActive(true);
  // 8 per second, each living 1 s: 8 alive once the first have died.
  for (int i = 0; i < 400; ++i) Step(125);
  EXPECT_EQ(8, pEntity->GetNumActiveParticles());
  EXPECT_TRUE(pEntity->IsEmitterActive());
  EXPECT_FALSE(pEntity->m_bExpired);
  EXPECT_FALSE(StateOf(pEntity)->m_bExpired);
  EXPECT_EQ(1, m_pService->GetEntryCount());
}

TEST_F(EntityTest, ALifeSpanEndsEmissionAndTheEntityExpiresAfterItsLastParticle) {
  for (bool bStaysAlive : {false, true}) {
    SCOPED_TRACE(bStaysAlive ? "stays alive" : "expires");
    ZymPtr<XBasicEmitter> pDefinition = BasicDefinition(8, 100, 2);
    pDefinition->SetEmitterStaysAliveWhenExpired(bStaysAlive);
    const uint32_t start = m_pService->GetTime();
    ZymPtr<XEmitterEntity> pEntity = Create(pDefinition.Get());
    pEntity->SetActive(true);
    BaseEmitterState* pState = StateOf(pEntity);
    // Updates every 1/8 s. The first emits two (the start puts the last
    // emission one interval back), the others one each, up to 2 s; each
    // particle is removed in the update 1 s after its birth.
    auto runTo = [&](uint32_t ms) {
      while (m_pService->GetTime() - start < ms) Step(125);
    };
    runTo(125);
    EXPECT_EQ(2, pState->m_nLiveCount);
    runTo(2000);
    EXPECT_EQ(8, pState->m_nLiveCount);
    EXPECT_TRUE(pEntity->IsEmitterActive());
    runTo(2125);
    EXPECT_EQ(7, pState->m_nLiveCount);
    EXPECT_FALSE(pEntity->IsEmitterActive());
    runTo(3000);
    EXPECT_EQ(0, pState->m_nLiveCount);
    EXPECT_FALSE(pState->m_bExpired);
    // The expiry looks at the count before the update's removal.
    runTo(3125);
    EXPECT_EQ(!bStaysAlive, pState->m_bExpired);
    EXPECT_FALSE(pEntity->m_bExpired);
    runTo(3250);
    EXPECT_EQ(!bStaysAlive, pEntity->m_bExpired);
    // The service let go of the expired entity; its record goes next time.
    if (!bStaysAlive) {
      EXPECT_EQ(1u, pEntity->GetRefCount());
      EXPECT_EQ(0, pEntity->GetNumActiveParticles());
    }
    runTo(10000);
    EXPECT_EQ(!bStaysAlive, pEntity->m_bExpired);
    EXPECT_EQ(bStaysAlive ? 2u : 1u, pEntity->GetRefCount());
    pEntity->m_bKill = true;
    Step(125);
    Step(125);
    EXPECT_EQ(0, m_pService->GetEntryCount());
  }
}

TEST_F(EntityTest, WaitingInactiveKeepsTheRestOfTheLifeAndARunOutLifeStartsAfresh) {
  ZymPtr<XEmitterEntity> pEntity = Create(BasicDefinition(8, 100, 2).Get());
  pEntity->GetEmitter()->SetEmitterStaysAliveWhenExpired(true);
  BaseEmitterState* pState = StateOf(pEntity);
  pEntity->SetActive(true);
  for (int i = 0; i < 8; ++i) Step(125);  // 1 s of life used
  pEntity->SetActive(false);
  for (int i = 0; i < 40; ++i) Step(125);  // 5 s of waiting
  EXPECT_EQ(0, pState->m_nLiveCount);
  EXPECT_FLOAT_EQ(7.0f, pState->m_fExpiryTime);
  pEntity->SetActive(true);
  EXPECT_FLOAT_EQ(7.0f, pState->m_fExpiryTime);
  for (int i = 0; i < 8; ++i) Step(125);  // the second second of life
  EXPECT_TRUE(pEntity->IsEmitterActive());
  EXPECT_EQ(9, pState->m_nLiveCount);
  Step(125);
  EXPECT_FALSE(pEntity->IsEmitterActive());

  // Switched on after its life ran out: a new life of 2 s.
  for (int i = 0; i < 3; ++i) Step(125);
  EXPECT_FLOAT_EQ(7.5f, pState->m_fCurrentTime);
  pEntity->SetActive(true);
  EXPECT_FLOAT_EQ(9.5f, pState->m_fExpiryTime);
  Step(125);
  EXPECT_TRUE(pEntity->IsEmitterActive());
  EXPECT_EQ(7.625f, pState->m_fLastEmissionTime);
}

TEST_F(EntityTest, PausesFreezeParticlesAndEmissionResumesWithoutABurst) {
  for (bool bService : {true, false}) {
    SCOPED_TRACE(bService ? "service paused" : "entity paused");
    ZymPtr<XBasicEmitter> pDefinition = BasicDefinition(8, 100, 4);
    pDefinition->SetInitialSpeed(2.0f);
    ZymPtr<XEmitterEntity> pEntity = Create(pDefinition.Get());
    pEntity->SetActive(true);
    BaseEmitterState* pState = StateOf(pEntity);
    for (int i = 0; i < 4; ++i) Step(125);
    const int live = pState->m_nLiveCount;
    const float expiry = pState->m_fExpiryTime;
    const XCoord4f first = Particle(pEntity, 0);
    const float energy = pState->m_energies[0];
    ASSERT_GT(first.y, 0.0f);

    if (bService)
      m_pService->m_bPaused = true;
    else
      pEntity->m_bPaused = true;
    for (int i = 0; i < 16; ++i) Step(125);
    EXPECT_EQ(live, pState->m_nLiveCount);
    EXPECT_EQ(first.y, Particle(pEntity, 0).y);
    EXPECT_EQ(energy, pState->m_energies[0]);
    EXPECT_FLOAT_EQ(expiry + 2.0f, pState->m_fExpiryTime);

    m_pService->m_bPaused = false;
    pEntity->m_bPaused = false;
    Step(125);
    // The pause kept the last emission one interval back, as a start does:
    // two particles, not the 17 of the time that passed.
    EXPECT_EQ(live + 2, pState->m_nLiveCount);
    EXPECT_FLOAT_EQ(energy - 0.125f, pState->m_energies[0]);
    pEntity->m_bKill = true;
    Step(125);
  }
}

TEST_F(EntityTest, ControlsPlaceTheInstanceOrTheWorldSpaceTransform) {
  ZymPtr<XEmitterEntity> pLocal = Create(BasicDefinition(8, 4, -1).Get());
  pLocal->SetPosition(XVector3{1, 2, 3});
  pLocal->SetOrientation(XVector3{0.5f, 0, 0});
  const XVector3& position = pLocal->GetInstance()->GetPosition();
  EXPECT_EQ(2.0f, position.y);
  EXPECT_EQ(0.5f, pLocal->GetInstance()->GetOrientation().x);
  EXPECT_EQ(0.5f, pLocal->GetOrientation().x);
  // The emitter's transform is not touched in the instance's frame.
  EXPECT_EQ(0.0f, pLocal->GetEmitter()->GetEmitterXForm().m42);

  ZymPtr<XBasicEmitter> pDefinition = BasicDefinition(8, 4, -1);
  pDefinition->SetEmitterUsesWorldSpace(true);
  ZymPtr<XEmitterEntity> pWorld = Create(pDefinition.Get());
  pWorld->SetPosition(XVector3{4, 5, 6});
  const XVector3 angles = {0.25f, -0.5f, 1.0f};
  pWorld->SetOrientation(angles);
  XMatrix3 rotation;
  ZymBuildRotationMatrix(&angles, kRotateOrderXYZ, rotation);
  const XMatrix43& m = pWorld->GetEmitter()->GetEmitterXForm();
  EXPECT_EQ(rotation.m11, m.m11);
  EXPECT_EQ(rotation.m23, m.m23);
  EXPECT_EQ(rotation.m32, m.m32);
  EXPECT_EQ(4.0f, m.m41);
  EXPECT_EQ(5.0f, m.m42);
  EXPECT_EQ(6.0f, m.m43);
  EXPECT_EQ(0.0f, pWorld->GetInstance()->GetPosition().x);
  pWorld->SetWindVector(XVector3{0, 0, 9});
  EXPECT_EQ(9.0f, pWorld->GetEmitter()->GetWindVector().z);
  XMatrix43 placed = XMatrix43::Identity;
  placed.m41 = -7;
  pWorld->SetWorldSpaceEmitterTransform(placed);
  EXPECT_EQ(-7.0f, pWorld->GetEmitter()->GetEmitterXForm().m41);
  // The drawing shape's sphere follows the transform at each update.
  Step(125);
  EXPECT_EQ(-7.0f, ShapeOf(pWorld)->GetBounds().x);
  EXPECT_EQ(10000000.0f, ShapeOf(pWorld)->GetBounds().Radius);
}

TEST_F(EntityTest, AnExpiredEntityIgnoresEveryControl) {
  ZymPtr<XBasicEmitter> pDefinition = BasicDefinition(8, 4, 10);
  pDefinition->SetEmitterUsesWorldSpace(true);
  ZymPtr<XEmitterEntity> pEntity = Create(pDefinition.Get());
  pEntity->SetActive(true);
  Step(125);
  ASSERT_GT(pEntity->GetNumActiveParticles(), 0);
  // Emission ends now; the particles die within 1 s.
  pEntity->ForceEmitterToExpire(0.0f);
  EXPECT_EQ(0.0f, pEntity->GetEmitter()->GetLifeSpan());
  EXPECT_FLOAT_EQ(0.125f, StateOf(pEntity)->m_fExpiryTime);
  for (int i = 0; i < 12 && !pEntity->m_bExpired; ++i) Step(125);
  ASSERT_TRUE(pEntity->m_bExpired);

  pEntity->SetActive(true);
  pEntity->SetPosition(XVector3{50, 0, 0});
  pEntity->SetWindVector(XVector3{1, 0, 0});
  pEntity->ForceEmitterToExpire(30.0f);
  EXPECT_FALSE(pEntity->GetEmitter()->GetActive());
  EXPECT_EQ(0.0f, pEntity->GetEmitter()->GetEmitterXForm().m41);
  EXPECT_EQ(0.0f, pEntity->GetEmitter()->GetWindVector().x);
  EXPECT_EQ(0.0f, pEntity->GetEmitter()->GetLifeSpan());
  EXPECT_FALSE(pEntity->IsEmitterActive());
  EXPECT_EQ(0, pEntity->GetNumActiveParticles());
}

TEST_F(EntityTest, ATrailMovedWhileInactiveLaysNothingAcrossTheGap) {
  ZymPtr<XEmitterEntity> pEntity = Create(pxtest::TrailDefinition(1.0f, 200).Get());
  MissileTrailEmitterState* pState = static_cast<MissileTrailEmitterState*>(StateOf(pEntity));
  pEntity->SetPosition(XVector3{1, 0, 0});
  pEntity->SetActive(true);
  EXPECT_EQ(1.0f, pState->m_LastTrailPosition.x);
  pEntity->SetPosition(XVector3{4, 0, 0});
  Step(125);
  // Three particles one unit apart from the old position.
  ASSERT_EQ(3, pState->m_nLiveCount);
  EXPECT_EQ(1.0f, Particle(pEntity, 0).x);
  EXPECT_EQ(2.0f, Particle(pEntity, 1).x);
  EXPECT_EQ(3.0f, Particle(pEntity, 2).x);

  pEntity->SetActive(false);
  pEntity->SetPosition(XVector3{54, 0, 0});
  Step(125);
  EXPECT_EQ(54.0f, pState->m_LastTrailPosition.x);
  pEntity->SetActive(true);
  pEntity->SetPosition(XVector3{56, 0, 0});
  Step(125);
  ASSERT_EQ(5, pState->m_nLiveCount);
  for (int i = 0; i < 5; ++i) {
    const float x = Particle(pEntity, (uint32_t)i).x;
    EXPECT_TRUE(x <= 3.0f || x >= 54.0f) << x;
  }
  // Trail particles stay where they were born.
  Step(125);
  EXPECT_EQ(1.0f, Particle(pEntity, 0).x);
}

TEST_F(EntityTest, SnowFollowsTheCameraAndCarriesItsFlakesAcrossAJump) {
  ZymPtr<XEmitterEntity> pEntity = Create(pxtest::SnowDefinition(64).Get());
  XSnowEmitter* pSnow = static_cast<XSnowEmitter*>(pEntity->GetEmitter());
  SnowEmitterState* pState = static_cast<SnowEmitterState*>(StateOf(pEntity));
  pEntity->SetActive(true);
  for (int i = 0; i < 8; ++i) Step(125);
  // The emitter hangs above the camera (identity: at the origin).
  EXPECT_EQ(20.0f, pSnow->GetEmitterXForm().m42);
  ASSERT_GE(pState->m_nLiveCount, 4);
  const int live = pState->m_nLiveCount;
  std::vector<XCoord4f> before;
  for (int i = 0; i < live; ++i) before.push_back(Particle(pEntity, (uint32_t)i));

  // The camera jumps 700 units and looks straight down (its z axis is -y).
  XMatrix43 camera = XMatrix43::Identity;
  camera.m22 = 0;
  camera.m23 = 1;
  camera.m32 = -1;
  camera.m33 = 0;
  camera.m41 = 700;
  pSnow->SetCameraMatrix(&camera);
  Step(125);
  EXPECT_EQ(700.0f, pSnow->GetEmitterXForm().m41);
  EXPECT_EQ(700.0f, pState->m_LastCameraPosition.x);
  ASSERT_GE(pState->m_nLiveCount, live);
  // The flakes alive before moved with the camera and kept their places.
  for (int i = 0; i < live; ++i) {
    EXPECT_FLOAT_EQ(before[i].x + 700.0f, Particle(pEntity, (uint32_t)i).x) << i;
    EXPECT_FLOAT_EQ(before[i].z, Particle(pEntity, (uint32_t)i).z) << i;
  }
  EXPECT_EQ(0.0f, pSnow->GetMinEmitterRadius());
  EXPECT_EQ(50.0f, pSnow->GetMaxEmitterRadius());

  // A small camera move moves nobody but the emitter.
  camera.m41 = 710;
  pSnow->SetCameraMatrix(&camera);
  const float x = Particle(pEntity, 0).x;
  Step(125);
  EXPECT_EQ(x, Particle(pEntity, 0).x);
  EXPECT_EQ(710.0f, pSnow->GetEmitterXForm().m41);
}

TEST_F(EntityTest, SecondaryAndDeathEmittersFollowTheParticles) {
  ZymPtr<XBasicEmitter> pParent = BasicDefinition(8, 3, 1);
  pParent->SetEmitterUsesWorldSpace(true);
  pParent->SetInitialSpeed(4.0f);
  ZymPtr<XBasicEmitter> pSecondary = BasicDefinition(8, 4, -1);
  pSecondary->SetName(XString("Follower"));
  pSecondary->SetEmitterUsesWorldSpace(true);
  ZymPtr<XBasicEmitter> pDeath = BasicDefinition(8, 2, -1);
  pDeath->SetName(XString("Puff"));
  pDeath->SetEmitterUsesWorldSpace(true);
  ZymPtr<XEmitterEntity> pEntity = Create(pParent.Get(), pSecondary.Get(), pDeath.Get());
  ASSERT_NE(nullptr, pEntity.Get());
  // The definitions were cloned for the entity.
  EXPECT_NE(static_cast<IUnknown*>(static_cast<IXSerializable*>(pSecondary.Get())),
            pEntity->GetEmitter()->GetSecondaryEmitter());
  ASSERT_NE(nullptr, pEntity->GetEmitter()->GetDeathEmitter());
  BaseEmitterState* pState = StateOf(pEntity);
  ASSERT_EQ(3u, pState->m_secondaryEntities.size());
  EXPECT_EQ(nullptr, pState->m_secondaryEntities[0]);
  EXPECT_EQ(1, m_pService->GetEntryCount());

  // The first update makes one of each per slot, inactive and kept alive.
  pEntity->SetActive(true);
  Step(125);
  EXPECT_EQ(7, m_pService->GetEntryCount());
  for (size_t i = 0; i < 3; ++i) {
    XEmitterEntity* pFollower = pState->m_secondaryEntities[i];
    XEmitterEntity* pPuff = pState->m_deathEntities[i];
    ASSERT_NE(nullptr, pFollower);
    ASSERT_NE(nullptr, pPuff);
    EXPECT_STREQ("Follower", pFollower->GetEmitter()->GetName().c_str());
    EXPECT_STREQ("Puff", pPuff->GetEmitter()->GetName().c_str());
    EXPECT_TRUE(pFollower->GetEmitter()->GetEmitterStaysAliveWhenExpired());
    EXPECT_TRUE(pPuff->GetEmitter()->GetEmitterStaysAliveWhenExpired());
    EXPECT_FALSE(pPuff->IsEmitterActive());
    // Slots 0 and 1 were born in this update; their followers run.
    EXPECT_EQ(i < 2, pFollower->IsEmitterActive()) << i;
  }
  XEmitterEntity* pFollower = pState->m_secondaryEntities[0];
  XEmitterEntity* pPuff = pState->m_deathEntities[0];
  for (int i = 0; i < 4; ++i) Step(125);
  // A follower stays on its particle.
  const XCoord4f particle = Particle(pEntity, 0);
  EXPECT_GT(particle.y, 1.0f);
  EXPECT_EQ(particle.y, pFollower->GetEmitter()->GetEmitterXForm().m42);
  EXPECT_EQ(particle.x, pFollower->GetEmitter()->GetEmitterXForm().m41);

  // Particle 0 dies 1 s after its birth: its follower stops (with its peak
  // on the log) and its death emitter starts where it died.
  for (int i = 0; i < 3; ++i) Step(125);
  const std::string log = pxtest::Logged([&] { Step(125); });
  EXPECT_FALSE(pFollower->IsEmitterActive());
  EXPECT_NE(std::string::npos, log.find("Emitter : Follower peak number of particles was 4 out of 4 available.\r\n"))
      << log;
  EXPECT_TRUE(pPuff->IsEmitterActive());
  const XCoord4f died = Particle(pEntity, 0);
  EXPECT_EQ(0.0f, died.w);
  EXPECT_EQ(died.y, pPuff->GetEmitter()->GetEmitterXForm().m42);

  // The parent's life was 1 s: it expires with its last particle, and its
  // followers and death emitters then finish with their own particles.
  pxtest::Logged([&] {
    for (int i = 0; i < 4 && !pEntity->m_bExpired; ++i) Step(125);
  });
  ASSERT_TRUE(pEntity->m_bExpired);
  for (size_t i = 0; i < 3; ++i) {
    for (XEmitterEntity* p : {pState->m_secondaryEntities[i], pState->m_deathEntities[i]}) {
      EXPECT_FALSE(p->GetEmitter()->GetEmitterStaysAliveWhenExpired());
      EXPECT_EQ(0.0f, p->GetEmitter()->GetLifeSpan());
    }
  }
  for (int i = 0; i < 24; ++i) Step(125);
  EXPECT_EQ(0, m_pService->GetEntryCount());
  EXPECT_EQ(0, m_pService->GetActiveParticleCount());
}

TEST_F(EntityTest, KillingEverythingLetsTheFollowersGoWithTheirParent) {
  ZymPtr<XBasicEmitter> pParent = BasicDefinition(8, 4, -1);
  pParent->SetEmitterUsesWorldSpace(true);
  pParent->SetInitialSpeed(1.0f);
  ZymPtr<XBasicEmitter> pSecondary = BasicDefinition(8, 4, -1);
  pSecondary->SetEmitterUsesWorldSpace(true);
  ZymPtr<XEmitterEntity> pEntity = Create(pParent.Get(), pSecondary.Get());
  pEntity->SetActive(true);
  for (int i = 0; i < 4; ++i) Step(125);
  ASSERT_EQ(5, m_pService->GetEntryCount());
  const uint32_t instances = XCustomDescriptor::GetNumAllocatedInstances();
  XEmitterEntity* pFollower = StateOf(pEntity)->m_secondaryEntities[0];
  // The followers are updated before their parent in the walk, and are let
  // go first; the parent's update still reaches them.
  m_pService->KillAllEmitters();
  Step(125);
  EXPECT_EQ(1u, pFollower->GetRefCount());
  EXPECT_EQ(0, m_pService->GetActiveParticleCount());
  Step(125);
  EXPECT_EQ(0, m_pService->GetEntryCount());
  EXPECT_EQ(instances, XCustomDescriptor::GetNumAllocatedInstances());
  // The parent takes its followers with it.
  pEntity = nullptr;
  EXPECT_EQ(0u, XCustomDescriptor::GetNumAllocatedInstances());
}

class SmallPoolTest : public pxtest::ServiceFixture {
 protected:
  SmallPoolTest() : ServiceFixture("4") {}
};

TEST_F(SmallPoolTest, RunningOutOfFollowersStopsEmissionInsteadOfStopping) {
  ZymPtr<XBasicEmitter> pParent = BasicDefinition(80, 10, -1);
  pParent->SetEmitterUsesWorldSpace(true);
  ZymPtr<XBasicEmitter> pSecondary = BasicDefinition(8, 4, -1);
  pSecondary->SetEmitterUsesWorldSpace(true);
  ZymPtr<XEmitterEntity> pEntity = Create(pParent.Get(), pSecondary.Get());
  ASSERT_NE(nullptr, pEntity.Get());
  pEntity->SetActive(true);
  // One instance for the parent leaves three for its ten followers.
  const std::string log = pxtest::Logged([&] { Step(125); });
  EXPECT_NE(std::string::npos, log.find("Out of custom instances")) << log;
  EXPECT_NE(std::string::npos, log.find("Test sparks keeps 3 of 10 particles")) << log;
  BaseEmitterState* pState = StateOf(pEntity);
  EXPECT_EQ(3, pState->m_nUsableSlots);
  EXPECT_EQ(4, m_pService->GetEntryCount());
  pxtest::Logged([&] {
    for (int i = 0; i < 16; ++i) Step(125);
  });
  EXPECT_EQ(3, pState->m_nLiveCount);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(pState->m_secondaryEntities[i]->IsEmitterActive()) << i;
  for (size_t i = 3; i < 10; ++i) EXPECT_EQ(nullptr, pState->m_secondaryEntities[i]) << i;
  // No second attempt is made.
  EXPECT_EQ(4, m_pService->GetEntryCount());

  // Without instances, a new entity is not made.
  ZymPtr<XEmitterEntity> pNone = Create(BasicDefinition(8, 4, -1).Get());
  EXPECT_EQ(nullptr, pNone.Get());
  EXPECT_EQ(4, m_pService->GetEntryCount());
}

class EightInstancesTest : public pxtest::ServiceFixture {
 protected:
  EightInstancesTest() : ServiceFixture("8") {}
};

TEST_F(EightInstancesTest, FollowersAndDeathEmittersAreMadeSlotBySlot) {
  ZymPtr<XBasicEmitter> pParent = BasicDefinition(80, 10, -1);
  pParent->SetEmitterUsesWorldSpace(true);
  ZymPtr<XBasicEmitter> pLinked = BasicDefinition(8, 4, -1);
  pLinked->SetEmitterUsesWorldSpace(true);
  ZymPtr<XEmitterEntity> pEntity = Create(pParent.Get(), pLinked.Get(), pLinked.Get());
  ASSERT_NE(nullptr, pEntity.Get());
  pEntity->SetActive(true);
  // Seven instances left: three slots with both, a fourth follower alone.
  const std::string log = pxtest::Logged([&] {
    for (int i = 0; i < 8; ++i) Step(125);
  });
  EXPECT_NE(std::string::npos, log.find("Test sparks keeps 3 of 10 particles")) << log;
  BaseEmitterState* pState = StateOf(pEntity);
  EXPECT_EQ(3, pState->m_nUsableSlots);
  EXPECT_EQ(3, pState->m_nLiveCount);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NE(nullptr, pState->m_secondaryEntities[i]) << i;
    EXPECT_NE(nullptr, pState->m_deathEntities[i]) << i;
  }
  EXPECT_EQ(nullptr, pState->m_deathEntities[3]);
  EXPECT_EQ(8, m_pService->GetEntryCount());
}

}  // namespace
