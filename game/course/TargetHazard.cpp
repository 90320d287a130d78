/*
 * Runs three kinds of golf-course target: a balloon, a bat and a TNT barrel, told apart by a
 * sub-type fixed before Initialize. Idle targets bob about their home each step, except a TNT of
 * value 1. The balloon polls its distance to the ball, while bat and TNT enable collisions with
 * the round. Either way DoExplosion starts sound, effects and scoring and sets kHit, and the next
 * LogicUpdate steps finish the job: hide the target, take a bat's life, or let it fall into the
 * water. Random draws come from the shared logic stream, so their number and order matter as much
 * as their values.
 */
#include "course/TargetHazard.h"

#include <cmath>
#include <cstdio>

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "XMath/XColor4f.h"
#include "Xrm/XMeshInstance.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "golf/Round.h"
#include "golf/WeaponsService.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/StatsService.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(TargetHazard, XEntityClass, Hazard, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3E2F76D6, 0x0650,
                      0x4978, 0x9ABB, 0x769339E7DDCE);
ZYM_INTERFACE_MAP(TargetHazard, ZYM_INTERFACE(IXSerializable));

namespace {

// The balloons' colours (red, green, blue, alpha).
const XColor4f g_BalloonColors[TargetHazard::kNumBalloonColours] = {
    {1.0f, 1.0f, 1.0f, 1.0f},
    {1.0f, 103.0f / 255.0f, 0.0f, 1.0f},
    {1.0f, 1.0f, 0.0f, 1.0f},
    {0.0f, 103.0f / 255.0f, 1.0f, 1.0f},
    {152.0f / 255.0f, 77.0f / 255.0f, 213.0f / 255.0f, 1.0f},
    {24.0f / 255.0f, 191.0f / 255.0f, 62.0f / 255.0f, 1.0f},
    {1.0f, 0.0f, 40.0f / 255.0f, 1.0f},
};

// How one sub-type looks: its mesh, its scale and the mesh shown as text when it is hit.
struct TargetLook {
  const char* pMesh;
  float scale;
  const char* pHitText;
};

// Indexed directly by sub-type, so the rows must keep the order of the sub-type values. Initialize
// forces an out-of-range sub-type to kBalloon before the first lookup.
constexpr TargetLook kTargetLooks[TargetHazard::kSubType_Last + 1] = {
    {"BalloonHazard", TargetHazard::kBalloonScale, "Pop"},
    {"BatHazard", TargetHazard::kBatScale, "BatGuano"},
    {"TNTHazard", TargetHazard::kTNTScale, "MineBoom"},
};

// A particle effect made as a child task of the owner, named.
ZymPtr<BaseParticleEffect> MakeTargetEffect(TaskObject* pOwner, const char* pName) {
  // Returns an empty pointer if the instance can't be made; RestartTargetEffect accepts that, so
  // the target works on without the effect.
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseParticleEffect);
  ZymPtr<BaseParticleEffect> pEffect(pObject ? ZymFromPrimaryInterface<BaseParticleEffect>(pObject.Get()) : nullptr);
  if (!pEffect) return pEffect;
  pEffect->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(pOwner, pEffect.Get());
  pEffect->InitialiseEffect(pName);
  return pEffect;
}

// One effect object serves every hit. Emitters still alive from an earlier start are destroyed
// first, then the effect is moved and started afresh, so two quick hits don't pile up emitters at
// two places.
void RestartTargetEffect(BaseParticleEffect* pEffect, const XVector3& at) {
  if (!pEffect) return;
  if (pEffect->AnyEmittersActive()) pEffect->DestroyEmitters(true, true);
  pEffect->SetPosition(at);
  pEffect->CreateEmitters(true, false);
}

// RestoreFrom needs this beside its range tests: a NaN radius makes "radius < 0" false and would
// otherwise pass.
bool TargetFinite(float v) { return std::isfinite(v); }

}  // namespace

TargetHazard::TargetHazard() {
  m_bTracksPathDots = true;
  m_pHitEffect = nullptr;
  m_pSpawnInEffect = nullptr;
  m_pHitTextMesh = nullptr;
}

TargetHazard::~TargetHazard() {
  m_pHitTextMesh = nullptr;
  m_pSpawnInEffect = nullptr;
  m_pHitEffect = nullptr;
}

// Only stores the values, so it must run before Initialize, which builds the volume, look and
// lives from them. The value means different things: for a bat it is the number of lives, for a
// TNT 1 means it stands still, and a balloon's behaviour doesn't depend on it.
void TargetHazard::SetupTargetHazard(uint32_t subType, float hitRadius, uint32_t value) {
  m_uSubType = subType;
  m_fHitRadius = hitRadius;
  m_uValue = value;
}

// ---- Life cycle -------------------------------------------------------------

void TargetHazard::Initialize() {
  Hazard::Initialize();
  m_pHitEffect = nullptr;
  // A sub-type no target has is taken as a balloon.
  if (m_uSubType > kSubType_Last) {
    g_PlobsVAZ_LogContext.Warning().PrintF("TargetHazard: sub-type %u is no target; a balloon stands in\n",
                                           (unsigned)m_uSubType);
    m_uSubType = kBalloon;
  }

  // The volume is a square box of the hit radius on each side. Only bat and TNT call
  // EnableCollisions below; a balloon relies on the distance test in CheckForCollision.
  CollisionVolume volume;
  volume.m_fHalfWidth = m_fHitRadius;
  volume.m_fHalfHeight = m_fHitRadius;
  volume.m_uClass = kCollisionClass;
  TakeCollisionVolume(volume, kMaskOff, 0);
  // Wind and gravity are off so that Bob alone sets the position. A bat losing its last life gets
  // gravity back in CollisionEvent.
  m_fWindFactor = 0.0f;
  m_fGravityFactor = 0.0f;

  const TargetLook& look = kTargetLooks[m_uSubType];
  if (BaseMesh* pMesh = m_pMesh.Get()) {
    pMesh->InitialiseMesh(look.pMesh);
    pMesh->CreateMesh(BaseMesh::kOwnScene);
  }
  m_fScale = look.scale;
  switch (m_uSubType) {
    case kBat:
      EnableCollisions(kRoundClass);
      // Value 0 gives the default lives. Values that don't fit a signed integer are capped, since
      // 0x80000000 would otherwise turn negative and count as dead at the first hit; it becomes
      // 0x7FFFFFFF.
      m_iLives = m_uValue == 0 ? kDefaultBatLives : (int32_t)(m_uValue > 0x7FFFFFFFu ? 0x7FFFFFFF : m_uValue);
      m_pHitEffect = MakeTargetEffect(this, "HitBatEffect");
      SetLivesUpdate(m_iLives);
      break;
    case kTNT:
      EnableCollisions(kRoundClass);
      m_iLives = 1;
      // The TNT reuses the hazard's own effect for its blast, where the bat has a separate hit
      // effect.
      if (m_pEffect) m_pEffect->InitialiseEffect("Explosion");
      if (m_uValue != 1) PostInitializeAnims();
      break;
    default:
      m_iLives = 1;
      TakeRandomColour();
      PostInitializeAnims();
      break;
  }
  if (m_pMesh && m_pMesh->m_pMesh) m_pMesh->m_pMesh->SetVisibility(true);
  // A random start phase keeps targets placed together from bobbing in step. It comes after the
  // sub-type's own draws, and moving it would change what every later draw returns.
  m_fPhase = XApp::SSRLogicalRandFloat() * 3.0f;
  m_uState = kIdle;
  m_bRecentlyHit = 0;
  m_uReArmTime = 0;
  m_bHit = 0;
  CreateHitTextMesh();
  m_pSpawnInEffect = MakeTargetEffect(this, "SheepStruck");
}

// Needs a valid sub-type, as it indexes kTargetLooks. The text mesh is built once, as a child
// task, and stays hidden until ShowHitTextMesh places it.
void TargetHazard::CreateHitTextMesh() {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  m_pHitTextMesh = ZymPtr<BaseMesh>(pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr);
  if (m_pHitTextMesh) {
    m_pHitTextMesh->Initialize();
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, m_pHitTextMesh.Get());
    m_pHitTextMesh->InitialiseMesh(kTargetLooks[m_uSubType].pHitText);
    m_pHitTextMesh->CreateMesh(BaseMesh::kOwnScene);
    if (m_pHitTextMesh->m_pMesh) m_pHitTextMesh->m_pMesh->SetVisibility(false);
  }
  m_bHitTextShowing = 0;
}

void TargetHazard::TakeRandomColour() {
  // Drawn whether or not there is a mesh to tint, so that every run draws
  // the same numbers.
  const uint32_t colour = XApp::SSRLogicalRandUInt(kNumBalloonColours);
  // Only a mesh made to take a colour has a colour set to tint.
  XMeshInstance* pInstance = m_pMesh ? m_pMesh->m_pMesh.Get() : nullptr;
  // The remainder keeps the index inside the colour table whatever the draw returns.
  if (pInstance && pInstance->GetColorSet()) pInstance->SetColor(&g_BalloonColors[colour % kNumBalloonColours]);
}

// Takes fresh draws at every activation: one for a balloon's colour, then two for the clip. Bat
// and TNT take just the two.
void TargetHazard::Activate() {
  Hazard::Activate();
  if (m_uSubType == kBalloon) TakeRandomColour();
  PostInitializeAnims();
}

// ---- Clips --------------------------------------------------------------------

void TargetHazard::LoopClipName(uint32_t subType, int32_t lives, char (&name)[16]) {
  // A bat at its default number of lives plays plain "Loop"; at another count the number is
  // appended, so 2 lives give "Loop2" if 2 is not the default.
  if (subType != kBat || lives == kDefaultBatLives)
    std::snprintf(name, sizeof(name), "Loop");
  else
    std::snprintf(name, sizeof(name), "Loop%d", (int)lives);
}

// A clip the mesh doesn't have is skipped, leaving whatever was playing.
void TargetHazard::PlayClip(const char* pName, float speed, bool bLoop, float start) {
  BaseMesh* pMesh = m_pMesh.Get();
  if (!pMesh) return;
  const int32_t clip = pMesh->GetAnimID(pName);
  if (clip >= 0) pMesh->PlayAnim((uint32_t)clip, speed, bLoop, false, start, false);
}

void TargetHazard::PostInitializeAnims() {
  // Both draws are taken with or without a mesh instance, so that showing
  // the target never changes the logic stream.
  const float r1 = XApp::SSRLogicalRandFloat();
  // r1 picks the starting point in the loop and r2 the speed, from 0.95 to 1.05. With r1 = 0.25,
  // r2 = 0.5 and a length of 4, the clip starts at 1.0 and runs at speed 1.0.
  const float r2 = XApp::SSRLogicalRandFloat();
  char name[16];
  LoopClipName(m_uSubType, m_iLives, name);
  BaseMesh* pMesh = m_pMesh.Get();
  if (!pMesh) return;
  if (pMesh->m_pMesh) {
    // The start is scaled by the length of "Loop", even when the clip played is a numbered one.
    const int32_t loop = pMesh->GetAnimID("Loop");
    const float length = loop >= 0 ? pMesh->GetAnimLength((uint32_t)loop) : 0.0f;
    PlayClip(name, 0.95f + 0.1f * r2, true, r1 * length);
  } else {
    PlayClip(name, 1.0f, true, 0.0f);
  }
}

// Sets the lives and restarts the matching loop at a random point. The draw comes before the early
// returns, so one number is used up whether or not a clip can play.
void TargetHazard::SetLivesUpdate(int32_t lives) {
  m_iLives = lives;
  const float r = XApp::SSRLogicalRandFloat();
  if (m_uSubType > kSubType_Last) return;
  char name[16];
  LoopClipName(m_uSubType, m_iLives, name);
  BaseMesh* pMesh = m_pMesh.Get();
  if (!pMesh) return;
  const int32_t loop = pMesh->GetAnimID("Loop");
  const float length = loop >= 0 ? pMesh->GetAnimLength((uint32_t)loop) : 0.0f;
  PlayClip(name, 1.0f, true, r * length);
}

void TargetHazard::HideMesh() {
  if (m_pMesh && m_pMesh->m_pMesh) m_pMesh->m_pMesh->SetVisibility(false);
}

// ---- Steps ------------------------------------------------------------------

void TargetHazard::Bob() {
  const float p = m_fPhase;
  const XVector3& home = m_vHome;
  XVector3 at = GetPosition();
  if (m_uSubType == kTNT) {
    at.x = home.x;
    at.y = home.y + 2.0f * std::sin(p);
    m_fPhase = p + 0.016f * kAnimSpeed;
    // Goes back to 1, not 0, so the stretch of phase below 1 is passed at most once, after a
    // random start there.
    if (m_fPhase >= kTNTPhaseEnd) m_fPhase = 1.0f;
  } else {
    // The distance from home is 2r, with r between 1 and 3, so the path stays 2 to 6 units out. At
    // phase 0, r is 3 and the target is 6 to the right of home.
    const float r = std::cos(2.0f * p) + 2.0f;
    at.x = home.x + 2.0f * r * std::cos(3.0f * p);
    at.y = home.y + 2.0f * r * std::sin(3.0f * p);
    m_fPhase = p + 0.016f * kAnimSpeed;
    // Both curves repeat after a full turn, so going back to 0 causes no visible jump.
    if (m_fPhase >= kTwoPi) m_fPhase = 0.0f;
  }
  // The box stays where the target was placed.
  SetPosition(at, false);
}

// The balloon's own hit test, polled only while idle. DoExplosion leaves kIdle, so one ball can't
// pop it twice. Simulated balls are ignored, or a predicted shot would pop real balloons.
void TargetHazard::CheckForCollision() {
  TurnsService* pTurns = TurnsService::Running();
  WeaponsService* pWeapons = WeaponsService::Running();
  if (!pTurns || pTurns->GetTurnState() == TurnLogic::HotSeat || !pWeapons) return;
  const Round* pBall = pWeapons->GetRuvaRound();
  if (!pBall || pBall->IsSimulation()) return;
  const XVector3& ball = pBall->GetPosition();
  const XVector3& at = GetPosition();
  const float dx = ball.x - at.x, dy = ball.y - at.y, dz = ball.z - at.z;
  // A ball exactly at the hit radius counts as a hit.
  if (std::sqrt(dx * dx + dy * dy + dz * dz) <= m_fHitRadius) DoExplosion();
}

int32_t TargetHazard::LogicUpdate(uint32_t time) {
  Hazard::LogicUpdate(time);
  // Kept because CollisionEvent gets no time of its own and sets the re-arm time from this.
  m_uCurrentTime = time;
  if (m_bRecentlyHit && time >= m_uReArmTime) m_bRecentlyHit = 0;
  switch (m_uSubType) {
    case kBalloon:
      if (m_uState == kIdle) {
        Bob();
        CheckForCollision();
      } else if (m_uState == kHit) {
        const BaseMesh* pMesh = m_pMesh.Get();
        // Waits for the "Explode" clip to end before hiding. With no mesh or no clip there is
        // nothing to wait for, so the balloon goes at once.
        if (!pMesh || pMesh->GetCurrentAnim() == BaseMesh::kNoAnim || pMesh->GetAnimTimeLeft() <= 0.0f) {
          HideMesh();
          m_uState = kDisabled;
        }
      }
      break;
    case kBat:
      if (m_uState == kIdle)
        Bob();
      else if (m_uState == kHit)
        UpdateState_ExplodedBat();
      else if (m_uState == kDead)
        UpdateState_DeadBat();
      break;
    case kTNT:
      if (m_uState == kIdle) {
        // A TNT of value 1 never bobs.
        if (m_uValue != 1) Bob();
      } else if (m_uState == kHit) {
        // The barrel vanishes on the step after the blast, and its collisions end with it so that
        // an unseen barrel can't be hit.
        HideMesh();
        m_uState = kDisabled;
        DisableCollisions(kMaskOff);
      }
      break;
    default:
      break;
  }
  // The text is hidden once its clip has run out.
  if (m_bHitTextShowing && m_pHitTextMesh && m_pHitTextMesh->GetCurrentAnim() == BaseMesh::kNoAnim) {
    if (m_pHitTextMesh->m_pMesh) m_pHitTextMesh->m_pMesh->SetVisibility(false);
    m_bHitTextShowing = 0;
  }
  return 16;
}

// Takes the life for the hit, one step after DoExplosion set kHit. With 2 lives, the first hit
// leaves 1 and plays "Loop1", and the second leaves 0 and starts "Dead". In multiplayer golf the
// count stops at 1, so the bat returns to idle each time.
void TargetHazard::UpdateState_ExplodedBat() {
  --m_iLives;
  const bool bMultiplayer = CommonGameData::IsMultiplayerRuvaGame();
  if (bMultiplayer && m_iLives < 1) m_iLives = 1;
  if (!bMultiplayer && m_iLives <= 0) {
    PlayClip("Dead", 1.0f, false, 0.0f);
    m_uState = kDead;
    return;
  }
  char name[16];
  std::snprintf(name, sizeof(name), "Loop%d", (int)m_iLives);
  PlayClip(name, 1.0f, true, 0.0f);
  m_uState = kIdle;
}

void TargetHazard::UpdateState_DeadBat() {
  // Without a water manager the water lies at the bottom of the world.
  BackdropService& backdrop = BackdropService::Instance();
  float level = 0.0f;
  backdrop.GetWaterLevel(level);
  const XVector3 at = GetPosition();
  // The bat is gone once the water stands above a point kDrownDepth below it. At water level 10
  // that is when its height drops under 10 + kDrownDepth; until then it keeps falling.
  if (!(level > at.y - kDrownDepth)) return;
  HideMesh();
  m_uState = kDisabled;
  m_fGravityFactor = 0.0f;
  backdrop.AddWaterSplash(XVector3{at.x, at.y - kDrownDepth, at.z});
}

// ---- Hits -----------------------------------------------------------------------

void TargetHazard::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                                  const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  Hazard::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
  if (!pOther) return;
  // A simulated round must not change the real target. The class test comes first because the cast
  // is only valid for a Round.
  if (pOther->GetClass()->IsA(&Round::c_class) && static_cast<Round*>(pOther)->IsSimulation()) return;
  // Contacts before the re-arm time are part of the same hit. Without this a ball touching over
  // several steps would score and cost lives repeatedly.
  if (!m_bRecentlyHit) {
    m_bRecentlyHit = 1;
    m_uReArmTime = m_uCurrentTime + kReArmDelay;
    if (m_uSubType == kBat) {
      // The life is taken only on the next step, so 1 here means this hit is the last one.
      if (m_iLives <= 1) {
        if (CommonGameData::IsMultiplayerRuvaGame()) {
          // The bat can't die in multiplayer golf, so it gets a fixed sideways push instead of a
          // fall.
          ApplyImpulse(XVector3{kMultiplayerNudge, 0.0f, 0.0f});
        } else {
          const XVector3& v = pOther->GetVelocity();
          // The push is the other body's velocity reversed: (3, -5, 0) gives (-3, 5, 0). Gravity
          // then pulls the bat down, and with its collisions off nothing more can hit it while
          // UpdateState_DeadBat waits for the water.
          ApplyImpulse(XVector3{-v.x, -v.y, -v.z});
          m_fGravityFactor = 1.0f;
          m_fMass = 1.0f;
          SetAtRest(false);
          DisableCollisions(kMaskOff);
        }
      }
      m_bHit = 1;
      SoundMan::PlaySound(SoundMan::kBank_RuvaGame, kSoundBatSqueak + XApp::SSRLogicalRandUInt(3));
    } else if (m_uSubType == kTNT) {
      m_bHit = 1;
    }
    DoExplosion();
  }
  // Done for contacts within the re-arm delay too, not only for counted hits.
  pOther->ForceStationaryCounterReset();
}

// Shared by CheckForCollision and CollisionEvent. It starts the hit and scores it; lives and
// hiding are left to LogicUpdate, which acts on kHit.
void TargetHazard::DoExplosion() {
  const XVector3 at = GetPosition();
  switch (m_uSubType) {
    case kBalloon:
      PlayClip("Explode", 1.0f, false, 0.0f);
      m_uState = kHit;
      SoundMan::PlaySound(SoundMan::kBank_RuvaGame, kSoundBalloonPop);
      ShowHitTextMesh();
      break;
    case kBat:
      m_uState = kHit;
      SoundMan::PlaySound(SoundMan::kBank_Misc, kSoundBatHit);
      m_fScale = kBatScale;
      // Lives are still those from before this hit, so the text shows only for the one that kills.
      if (m_iLives <= 1 && !CommonGameData::IsMultiplayerRuvaGame()) ShowHitTextMesh();
      RestartTargetEffect(m_pHitEffect.Get(), at);
      break;
    case kTNT: {
      Explode(true, kExplosionStrong);
      m_uState = kHit;
      BackdropService::Instance().AddWaterSplash(at);
      const bool bFirst = XApp::SSRLogicalRandFloat() < 0.5f;
      // The two barrel sounds have neighbouring numbers and are equally likely.
      SoundMan::PlaySound(SoundMan::kBank_RuvaGame, bFirst ? kSoundBarrelExplode : kSoundBarrelExplode + 1);
      ShowHitTextMesh();
      break;
    }
    default:
      break;
  }
  uint32_t n = 1;
  if (StatsService* pStats = StatsService::Running()) {
    pStats->AddTurnStat(kStatTargetHits, 1);
    // Read after adding, so this hit is included: the first and second of a turn are minor events
    // scored bronze and silver, the third and later are major and gold. With no stats service
    // running, n stays 1 and the hit counts as bronze.
    n = pStats->GetTurnStat(kStatTargetHits);
    pStats->AddTurnStat(n <= 2 ? kStatMinorEvents : kStatMajorEvents, 1);
  }
  const uint32_t kind = n == 1   ? RuvaScoringMan::kEventSheepBatBronze
                        : n == 2 ? RuvaScoringMan::kEventSheepBatSilver
                                 : RuvaScoringMan::kEventSheepBatGold;
  StatsService::Instance().PushScoreNotification(kind, &at);
}

void TargetHazard::ShowHitTextMesh() {
  // Drawn whether or not the text can be shown.
  const bool bTurned = (XApp::SSRLogicalRand() & 1) != 0;
  if (!m_pHitTextMesh || !m_pHitTextMesh->m_pMesh) return;
  XMeshInstance* pText = m_pHitTextMesh->m_pMesh.Get();
  const XVector3& at = GetPosition();
  const float height = m_uSubType == kTNT ? kTNTTextHeight : 0.0f;
  pText->SetPosition(XVector3{at.x, at.y + height, at.z}, true);
  pText->SetOrientation(XVector3{0.0f, 0.0f, bTurned ? kTextTurn : 0.0f}, true);
  pText->SetScale(XVector3{kTextScale, kTextScale, kTextScale}, true);
  pText->SetVisibility(true);
  const int32_t clip = m_pHitTextMesh->GetAnimID("Go");
  if (clip >= 0) m_pHitTextMesh->PlayAnim((uint32_t)clip, 1.0f, false, false, 0.0f, false);
  // Set last, after the clip is started, because LogicUpdate takes a showing text without a clip
  // as finished.
  m_bHitTextShowing = 1;
}

void TargetHazard::DoSpawnInEffect() {
  RestartTargetEffect(m_pSpawnInEffect.Get(), GetPosition());
  SoundMan::PlaySound(SoundMan::kBank_RuvaGame, kSoundAppear);
}

// Measured from the home, not from the bobbing position, so the answer doesn't change from step to
// step. The limit itself is unsafe: a point 3 across and 4 up is 5 away and fails for a range of
// 5. Walking gets the same test as a ball.
bool TargetHazard::IsRoundSafeHere(XVector3 point, bool) {
  const float dx = point.x - m_vHome.x, dy = point.y - m_vHome.y, dz = point.z - m_vHome.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz) > m_fTotalRange;
}

// ---- Snapshots ------------------------------------------------------------------

uint32_t TargetHazard::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutFloat(m_fPhase);
  n += out.PutFloat(m_fHitRadius);
  n += out.PutS32(m_iLives);
  n += out.PutU32(m_uState);
  n += out.PutU32(m_uSubType);
  n += out.PutU32(m_bHit);
  n += out.PutU32(m_uValue);
  n += out.PutU32(m_uCurrentTime);
  n += out.PutU32(m_bRecentlyHit);
  n += out.PutU32(m_uReArmTime);
  n += out.PutU32(m_bHitTextShowing);
  return n + Hazard::SnapshotTo(out);
}

// Reads everything into locals, checks it, and only then writes the fields, so a refused record or
// a reader that isn't applying leaves them untouched. The hazard's part is read in either case.
uint32_t TargetHazard::RestoreFrom(SnapshotReader& in) {
  float phase = 0.0f, radius = 0.0f;
  int32_t lives = 0;
  uint32_t state = 0, subType = 0, hit = 0, value = 0, now = 0, recent = 0, reArm = 0, showing = 0;
  uint32_t n = in.GetFloat(phase);
  n += in.GetFloat(radius);
  n += in.GetS32(lives);
  n += in.GetU32(state);
  n += in.GetU32(subType);
  n += in.GetU32(hit);
  n += in.GetU32(value);
  n += in.GetU32(now);
  n += in.GetU32(recent);
  n += in.GetU32(reArm);
  n += in.GetU32(showing);
  if (!in.IsFailed()) {
    // Balloons and barrels have their one life; a bat has at least one
    // until it falls (or always, in multiplayer golf), and none once dead.
    const bool bLives = subType == kBat ? (state == kDead || state == kDisabled ? lives >= 0 : lives >= 1) : lives == 1;
    // The sub-type is the record's, fixed when the hole was built.
    const bool bSubType = subType <= kSubType_Last && subType == m_uSubType;
    // The flags are checked at full width, since narrowing to a byte would turn 256 into a
    // harmless-looking 0.
    if (!TargetFinite(phase) || !TargetFinite(radius) || radius < 0.0f || !bSubType || state > kState_Last || hit > 1 ||
        recent > 1 || showing > 1 || !bLives) {
      g_PlobsVAZ_LogContext.Error().PrintF(
          "TargetHazard: snapshot refused (sub-type %u, state %u, lives %d, flags %u %u %u%s)\n", (unsigned)subType,
          (unsigned)state, (int)lives, (unsigned)hit, (unsigned)recent, (unsigned)showing,
          TargetFinite(phase) && TargetFinite(radius) && radius >= 0.0f ? "" : ", a bad phase or radius");
      in.Fail();
    }
  }
  if (in.IsApplying() && !in.IsFailed()) {
    m_fPhase = phase;
    m_fHitRadius = radius;
    m_iLives = lives;
    m_uState = state;
    m_uSubType = subType;
    m_bHit = (uint8_t)hit;
    m_uValue = value;
    m_uCurrentTime = now;
    m_bRecentlyHit = (uint8_t)recent;
    m_uReArmTime = reArm;
    m_bHitTextShowing = (uint8_t)showing;
  }
  return n + Hazard::RestoreFrom(in);
}

void TargetHazard::PostRestoreSnapshot() {
  Hazard::PostRestoreSnapshot();
  // The phase and the clips come back from the records: a restore draws
  // nothing from the logic stream, so that the game plays on as it was.
  if (BaseMesh* pMesh = m_pMesh.Get()) {
    pMesh->PostRestoreSnapshot();
    // Only an idle target is made visible here.
    if (pMesh->m_pMesh && m_uState == kIdle) pMesh->m_pMesh->SetVisibility(true);
  }
  if (BaseMesh* pText = m_pHitTextMesh.Get()) {
    pText->PostRestoreSnapshot();
    // The text is hidden even if the record says it was showing; LogicUpdate clears that flag once
    // no clip is playing.
    if (pText->m_pMesh) pText->m_pMesh->SetVisibility(false);
  }
}
