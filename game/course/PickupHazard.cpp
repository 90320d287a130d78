/*
 * Runs a collectable that sits at its home until the golf ball comes within range, then plays its
 * closing clip and vanishes. SetPickupData has to come before Initialize, which chooses the mesh
 * from the kind and builds none for an absent pickup. LogicUpdate tests the distance and calls
 * OnPickedUp, which raises the statistics, sounds and notifications; later steps wait for the clip
 * to end and then clear the present flag. The present, collected and new flags carry this progress
 * and are what the snapshot adds to the hazard's record.
 */
#include "course/PickupHazard.h"

#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "golf/Round.h"
#include "golf/WeaponsService.h"
#include "profile/UserProfileMan.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/StatsService.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"
#include "visuals/BaseMesh.h"

ZYM_DEFINE_CLASS_FULL(PickupHazard, XEntityClass, Hazard, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3F7B225D, 0xE523,
                      0x469A, 0x914B, 0x0FC30AADB81C);
ZYM_INTERFACE_MAP(PickupHazard, ZYM_INTERFACE(IXSerializable));

namespace {

struct KindLook {
  const char* pMesh;
  float scale;
};

// By kind 1 to 4: coin, star, gift, ghost coin.
constexpr KindLook kLooks[4] = {{"Coin", 1.45f}, {"Star", 1.9f}, {"Gift", 2.0f}, {"GhostCoin", 1.45f}};

}  // namespace

PickupHazard::PickupHazard() = default;

PickupHazard::~PickupHazard() = default;

// Turns kind and availability into the starting flags. A star is present whatever bAvailable says,
// an unavailable coin becomes a ghost coin, and other kinds are present only when available. An
// unknown kind counts as absent and collected, and returns false.
bool PickupHazard::SetPickupData(uint32_t kind, bool bAvailable, uint32_t profileId, uint32_t value) {
  m_uValue = value;
  m_uKind = kind;
  m_uProfileId = profileId;
  m_bNew = 0;
  if (!IsValidKind(kind)) {
    m_bPresent = 0;
    m_bCollected = 1;
    return false;
  }
  if (kind == kStar) {
    m_bPresent = 1;
  } else if (kind == kCoin && !bAvailable) {
    m_uKind = kGhostCoin;
    m_bPresent = 1;
  } else {
    m_bPresent = bAvailable ? 1 : 0;
  }
  // Keeps the rule that a pickup is present, collected or both, never neither; RestoreFrom refuses
  // a record that breaks it.
  m_bCollected = m_bPresent ? 0 : 1;
  return true;
}

// A ghost coin or an unknown kind gives three zeros, even if m_uValue is set: a coin worth 50 that
// was unavailable yields no cash.
void PickupHazard::GetGoodies(int32_t& cash, int32_t& shopItem, int32_t& scoreMod) const {
  cash = shopItem = scoreMod = 0;
  switch (m_uKind) {
    case kCoin:
      cash = (int32_t)m_uValue;
      break;
    case kGift:
      shopItem = (int32_t)m_uValue;
      break;
    case kStar:
      scoreMod = (int32_t)m_uValue;
      break;
    default:
      break;
  }
}

void PickupHazard::Initialize() {
  Hazard::Initialize();
  // An absent pickup stops here, after the hazard's own start, with no mesh or clip set up.
  if (!m_bPresent || !IsValidKind(m_uKind)) return;
  const KindLook& look = kLooks[m_uKind - kCoin];
  if (BaseMesh* pMesh = m_pMesh.Get()) {
    pMesh->InitialiseMesh(look.pMesh);
    pMesh->CreateMesh(kMeshScene);
  }
  m_fScale = look.scale;
  m_bPickedUp = 0;
  PostInitializeAnims(false);
}

void PickupHazard::PostInitializeAnims(bool bRestore) {
  // Both numbers are drawn before the early returns, so this call uses up two draws whether or not
  // the mesh or clip exists.
  const float r1 = XApp::SSRLogicalRandFloat();
  const float r2 = XApp::SSRLogicalRandFloat();
  BaseMesh* pMesh = m_pMesh.Get();
  if (!pMesh) return;
  const int32_t clip = pMesh->GetAnimID("Loop");
  m_uAnimHandle = clip >= 0 ? (uint32_t)clip : kNoClip;
  if (clip < 0) return;
  // A random start and a slightly varied speed keep neighbouring pickups from moving in step. With
  // r1 = 0.25 and a clip length of 2000 the loop starts at 500; r2 = 0.5 gives speed 1.0.
  const float start = bRestore && m_bPickedUp ? 0.0f : r1 * pMesh->GetAnimLength((uint32_t)clip);
  pMesh->PlayAnim((uint32_t)clip, 0.95f + 0.1f * r2, true, false, start, false);
}

// A missing mesh or clip counts as done, so a collected pickup with nothing to play still
// disappears.
bool PickupHazard::IsHandleAnimDone() const {
  const BaseMesh* pMesh = m_pMesh.Get();
  if (!pMesh || !pMesh->m_pMesh || m_uAnimHandle == kNoClip) return true;
  return pMesh->GetCurrentAnim() != (int32_t)m_uAnimHandle;
}

int32_t PickupHazard::LogicUpdate(uint32_t) {
  if (!m_bPresent) return 16;
  // Checked before the ball, so a pickup is collected only once however long the ball stays in
  // range. It remains present until its clip is over.
  if (m_bCollected) {
    if (IsHandleAnimDone()) {
      if (m_pMesh && m_pMesh->m_pMesh) m_pMesh->m_pMesh->SetVisibility(false);
      m_bPresent = 0;
    }
    return 16;
  }
  ProcessDebugSprites();
  TurnsService* pTurns = TurnsService::Running();
  WeaponsService* pWeapons = WeaponsService::Running();
  if (!pTurns || pTurns->GetTurnState() == TurnLogic::HotSeat || !pWeapons) return 16;
  const Round* pBall = pWeapons->GetRuvaRound();
  if (!pBall || pBall->IsSimulation()) return 16;
  const XVector3& ball = pBall->GetPosition();
  const float dx = ball.x - m_vHome.x, dy = ball.y - m_vHome.y, dz = ball.z - m_vHome.z;
  // A ball exactly at the total range collects it, matching IsRoundSafeHere, which calls only
  // points beyond that range safe.
  if (std::sqrt(dx * dx + dy * dy + dz * dz) <= m_fTotalRange) OnPickedUp();
  return 16;
}

int32_t PickupHazard::GraphicUpdate(uint32_t time) {
  if (m_bPresent) Hazard::GraphicUpdate(time);
  return 0;
}

void PickupHazard::OnPickedUp() {
  if (BaseMesh* pMesh = m_pMesh.Get()) {
    const int32_t clip = pMesh->GetAnimID("Activate");
    // LogicUpdate waits on this handle; without the clip it is kNoClip and the pickup vanishes on
    // the next step.
    m_uAnimHandle = clip >= 0 ? (uint32_t)clip : kNoClip;
    if (clip >= 0) pMesh->PlayAnim((uint32_t)clip, 1.0f, false, false, 0.0f, false);
  }
  const XVector3 at = GetPosition();
  StatsService* pScoring = StatsService::Scoring();
  switch (m_uKind) {
    case kCoin:
    case kGhostCoin:
      if (StatsService* pStats = StatsService::Running()) {
        pStats->AddTurnStat(kStatCoins, 1);
        // The count is read after this coin is added, so the coin that takes it past kMinorCoins
        // is the first major event. Ghost coins count as well.
        pStats->AddTurnStat(pStats->GetTurnStat(kStatCoins) > kMinorCoins ? kStatMajorEvents : kStatMinorEvents, 1);
      }
      SoundMan::PlaySound(SoundMan::kBank_RuvaGame, kSoundCoin);
      if (pScoring)
        pScoring->PushScoreNotification(
            m_uKind == kCoin ? RuvaScoringMan::kCollectedCoin : RuvaScoringMan::kCollectedCoinGhost, &at);
      break;
    case kStar:
      // Without a profile (no one signed in) there is nothing to raise.
      if (UserProfileMan::GetCurrent()) UserProfileMan::IncrementScoreMods();
      SoundMan::PlaySound(SoundMan::kBank_RuvaGame, kSoundStar);
      if (pScoring) pScoring->PushScoreNotification(RuvaScoringMan::kCollectedCoin, &at);
      break;
    case kGift:
      SoundMan::PlaySound(SoundMan::kBank_RuvaGame, kSoundGift);
      if (Plob* pGolfer = PlobMan::GetRunningCurrentPlob())
        pGolfer->PlaySound(kGolferGiftSound, Plob::kNoSpeechBank, false);
      break;
    default:
      break;
  }
  // Set together, since a new pickup that is not collected would be refused by RestoreFrom. The
  // value itself is not paid out here; GetGoodies reports it.
  m_bCollected = 1;
  m_bNew = 1;
  m_bPickedUp = 1;
  HazardTriggered(false);
}

bool PickupHazard::IsRoundSafeHere(XVector3 point, bool) {
  // Once absent or collected it no longer makes any point unsafe. The walk test gets no exception
  // here.
  if (!m_bPresent || m_bCollected) return true;
  const float dx = point.x - m_vHome.x, dy = point.y - m_vHome.y, dz = point.z - m_vHome.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz) > m_fTotalRange;
}

uint32_t PickupHazard::SnapshotTo(SnapshotWriter& out) {
  // Only the three flags are written ahead of the hazard's record; kind and value are not, so
  // SetPickupData has to supply them.
  uint32_t n = out.PutU8(m_bPresent);
  n += out.PutU8(m_bCollected);
  n += out.PutU8(m_bNew);
  return n + Hazard::SnapshotTo(out);
}

uint32_t PickupHazard::RestoreFrom(SnapshotReader& in) {
  uint8_t present = 0, collected = 0, isNew = 0;
  uint32_t n = in.GetU8(present);
  n += in.GetU8(collected);
  n += in.GetU8(isNew);
  // Accepted are waiting (1, 0, 0), collected with its clip running (1, 1, 0 or 1) and gone (0, 1,
  // 0 or 1).
  if (!in.IsFailed() &&
      (present > 1 || collected > 1 || isNew > 1 || (!present && !collected) || (isNew && !collected))) {
    g_PlobsVAZ_LogContext.Error().PrintF("PickupHazard: snapshot refused (present %u, collected %u, new %u)\n",
                                         (unsigned)present, (unsigned)collected, (unsigned)isNew);
    in.Fail();
  }
  if (in.IsApplying() && !in.IsFailed()) {
    m_bPresent = present;
    m_bCollected = collected;
    m_bNew = isNew;
  }
  return n + Hazard::RestoreFrom(in);
}

void PickupHazard::PostRestoreSnapshot() {
  Hazard::PostRestoreSnapshot();
  BaseMesh* pMesh = m_pMesh.Get();
  if (!pMesh) return;
  pMesh->PostRestoreSnapshot();
  if (!pMesh->m_pMesh) return;
  // Visibility follows the restored flag, so a pickup that vanished after the snapshot shows again
  // and one already gone stays hidden.
  pMesh->m_pMesh->SetVisibility(m_bPresent != 0);
  // The clip the restored mesh plays is the one a collected pickup waits
  // on.
  if (m_bPresent && m_bCollected) {
    // If the mesh comes back without a clip, the handle becomes kNoClip and the next LogicUpdate
    // finishes the pickup.
    const int32_t clip = pMesh->GetCurrentAnim();
    m_uAnimHandle = clip >= 0 ? (uint32_t)clip : kNoClip;
  }
}
