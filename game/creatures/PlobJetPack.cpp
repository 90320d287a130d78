// The creature on the jet pack: starting it with the scheme's fuel, the
// thrust its buttons ramp up (the fuel it spends, the push it gives a
// player's creature), turning, stepping to the next weapon usable in
// flight, the fuel display, the sounds and the on-screen wobble, and
// stopping it.
#include <algorithm>
#include <cmath>

#include "XBase/XTextStream.h"
#include "ai/api/IComputerPlayer.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "golf/WeaponsService.h"
#include "hud/api/IHud.h"
#include "physics/CollisionMan.h"
#include "sound/BaseSound.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/api/ITurns.h"
#include "visuals/BaseMesh.h"

namespace {

// The creature's jet-pack sounds: start, stop and the thrust loop.
constexpr uint32_t kSoundJetStart = 0;
constexpr uint32_t kSoundJetStop = 1;
constexpr uint32_t kSoundJetBurn = 2;
// The index of "Fall3", "FireJetpack" and "TurnJetpack" in the other clips.
constexpr uint32_t kJetFall3Clip = 6;
constexpr uint32_t kJetFireJetpackClip = 17;
constexpr uint32_t kJetTurnJetpackClip = 18;
// The held jet pack's scene layer.
constexpr unsigned char kJetpackLayer = 7;
// The classes a computer team's creature does not meet on the jet pack.
constexpr uint32_t kAIJetpackNoCollide = 0x3FF9FFF;
// Turning steps (m_uStateStep): flying, turning left, turning right.
constexpr uint32_t kJetStepFlying = 1;
constexpr uint32_t kJetStepTurnLeft = 2;
constexpr uint32_t kJetStepTurnRight = 3;
constexpr uint32_t kJetFlagActed = 0x300;
// The computer player's flight: its speed on each axis, and how near a
// chunk's centre counts as there.
constexpr float kAIJetpackSpeed = 30.0f;
constexpr float kAIJetpackReach = 0.48f;
// The fuel display sits this far above the creature.
constexpr float kFuelDisplayHeight = 25.0f;

// A null mesh or a negative clip index plays nothing, so callers can pass a missing held item or
// an unfound clip.
void PlayJetPackClip(BaseMesh* pMesh, int32_t anim, bool bLoop) {
  if (pMesh && anim >= 0) pMesh->PlayAnim((uint32_t)anim, 1.0f, bLoop, false, 0.0f, false);
}

}  // namespace

// A scheme fuel of zero, or no scheme, means unlimited. The result is therefore never 0, and an
// m_iJetFuel of 0 can stand for a tank that has been used up.
int32_t Plob::SchemeJetFuel() {
  const SchemeData* pScheme = CommonGameData::GetScheme();
  const int32_t fuel = pScheme ? pScheme->GetJetPackFuel() : 0;
  return fuel == 0 ? kJetFuelUnlimited : fuel;
}

bool Plob::StartUsingJetPack() {
  // Refusing before ReduceAmmo means that a failed start costs nothing.
  if (m_iJetFuel == 0) return false;
  if (WeaponsService* pWeapons = WeaponsService::Running()) pWeapons->ReduceAmmo(kUtilityJetPack);
  m_iJetFuel = SchemeJetFuel();
  m_fGravityFactor = kJetGravity;
  m_fRestitution = kJetRestitution;
  HideWeapon();
  BaseMesh* pHeld = m_pHeldMesh.Get();
  if (pHeld) pHeld->CreateMesh(kJetpackLayer);
  PlayJetPackClip(m_pMesh.Get(), m_OtherAnimIdx[kJetFireJetpackClip], false);
  PlayJetPackClip(pHeld, m_uUtilityDrawAnimIdx, false);
  m_fJetThrustX = m_fJetThrustY = 0.0f;
  ChangePlobState(OnJetPack);
  if (IsAI()) {
    m_fJetWobble = 0.0f;
    // The computer flies a planned path, so these classes are switched off for it;
    // StopUsingJetPack switches collisions on again.
    DisableCollisions(kAIJetpackNoCollide);
  }
  if (m_pSounds[kSoundJetStart]) m_pSounds[kSoundJetStart]->Play(false);
  return true;
}

// Turns buttons into thrust and fuel use. The fire button goes first, and if it handles the input,
// nothing else here runs, so thrust and fuel stay as they were.
void Plob::HandleInput_OnJetPack() {
  if (HandleInput_FireButton()) return;
  const uint32_t held = m_Pad.m_uHeld;
  auto spendFuel = [this] {
    // Unlimited fuel is never counted down, and the count stops at 0, which the next
    // UpdateState_OnJetPack takes as the signal to stop.
    if (m_iJetFuel != kJetFuelUnlimited && m_iJetFuel > 0) --m_iJetFuel;
  };
  const bool bTurning = m_uStateStep == kJetStepTurnLeft || m_uStateStep == kJetStepTurnRight;
  if (held & (kPadLeft | kPadRight)) {
    m_uFlags |= kJetFlagActed;
    const bool bLeft = (held & kPadLeft) != 0;
    // Facing 1 is right and 0 is left, so a turn starts only when the press is against the facing
    // and no turn is running. The facing itself changes in UpdateState_OnJetPack once m_uTimer is
    // reached.
    if (m_eFacing == (bLeft ? 1u : 0u) && !bTurning) {
      PlayJetPackClip(m_pMesh.Get(), m_OtherAnimIdx[kJetTurnJetpackClip], false);
      PlayJetPackClip(m_pHeldMesh.Get(), m_uUtilityTurnJetpackAnimIdx, false);
      m_uTimer = m_uTime + m_uJetPackTurnTime;
      m_uStateStep = bLeft ? kJetStepTurnLeft : kJetStepTurnRight;
    }
    // Left wins if both are held. Sideways thrust costs fuel only at its limit: with a step of
    // 0.25 and a limit of 1, the first three updates are free and the fourth is the first to
    // spend. Letting go starts the ramp again from zero.
    if (bLeft) {
      m_fJetThrustX -= kJetThrustStepX;
      if (m_fJetThrustX <= -kJetThrustMaxX) {
        m_fJetThrustX = -kJetThrustMaxX;
        spendFuel();
      }
    } else {
      m_fJetThrustX += kJetThrustStepX;
      if (m_fJetThrustX >= kJetThrustMaxX) {
        m_fJetThrustX = kJetThrustMaxX;
        spendFuel();
      }
    }
  } else {
    m_fJetThrustX = 0.0f;
  }
  if (held & kPadUp) {
    m_uFlags |= kJetFlagActed;
    // Upward thrust jumps straight to its start value and then climbs to the maximum. It spends
    // fuel in every update, so holding up together with full sideways thrust costs two units an
    // update.
    if (m_fJetThrustY < kJetThrustMinY) {
      m_fJetThrustY = kJetThrustStartY;
    } else {
      m_fJetThrustY += kJetThrustStepY;
      if (m_fJetThrustY > kJetThrustMaxY) m_fJetThrustY = kJetThrustMaxY;
    }
    spendFuel();
  } else {
    m_fJetThrustY = 0.0f;
  }
  // A computer creature gets its velocity from UpdateAIJetpack instead, which the thrust would
  // disturb.
  if (!IsAI()) ApplyJetThrust();
  if (m_Pad.m_uPressed & kPadNextWeapon) SelectNextJetpackWeapon();
  bool bDown = false;
  if (!JumpButtonChanged(bDown)) return;
  if (m_uSelected == kUtilityDrill) {
    // The jet pack is stopped before the next utility starts, because stopping resets gravity, the
    // held mesh and the state, and would undo what the new utility had set up.
    StopUsingJetPack();
    StartDrillFromMovementUtility();
  } else if (m_uSelected == kUtilityParachute) {
    StopUsingJetPack();
    // Stopping may have chosen another weapon if no jet packs are left, so the parachute is
    // selected again and opens only if that works.
    if (SelectWeaponUtility(kUtilityParachute)) StartUsingParachute();
  } else {
    FireFromMovementUtility(kUtilityJetPack, bDown);
  }
}

void Plob::ApplyJetThrust() {
  if (m_fJetThrustX == 0.0f && m_fJetThrustY == 0.0f) return;
  // Each axis gains the thrust's push for a step, but not beyond the top
  // speed in the thrust's direction; a faster motion is left as it is.
  auto push = [](float v, float thrust) {
    // Only the speed in the thrust's direction is capped. With a top speed of 20 and a gain of 1,
    // 19.5 becomes 20, 25 stays 25, and -5 becomes -4, so thrust against the motion slows it.
    if (thrust > 0.0f && v < kJetTopSpeed) return std::min(v + thrust * kJetThrustAcceleration * kStep, kJetTopSpeed);
    if (thrust < 0.0f && v > -kJetTopSpeed) return std::max(v + thrust * kJetThrustAcceleration * kStep, -kJetTopSpeed);
    return v;
  };
  const XVector3& v = GetVelocity();
  SetVelocity(XVector3{push(v.x, m_fJetThrustX), push(v.y, m_fJetThrustY), v.z}, false);
}

void Plob::SelectNextJetpackWeapon() {
  PlobMan* pMan = PlobMan::c_pTheInstance;
  WeaponsService* pWeapons = WeaponsService::Running();
  if (!pMan || !pWeapons) return;
  const uint32_t from = m_uWeapon != kNone ? m_uWeapon : m_uSelected;
  const int32_t start = g_Hud->GetPanelIndexOfWeapon(from);
  if (start < 0) return;
  // Starting at 1 and wrapping visits each other panel entry once and never the current one. With
  // 5 entries and start 3, the order is 4, 0, 1, 2. If nothing fits, the selection stays as it is.
  for (uint32_t step = 1; step < kPanelEntries; ++step) {
    const uint32_t index = ((uint32_t)start + step) % kPanelEntries;
    uint32_t id = kNone;
    bool bJetpack = false;
    if (!g_Hud->GetPanelEntry(index, id, bJetpack)) return;
    if (id == kNone || id == kUtilityJetPack || id == kUtilityParachute || !bJetpack) continue;
    if (g_Turns->GetTeamAmmo(PlobMan::GetRunningCurrentTeam(), id) == 0) continue;
    // The search ends at the first match even if the change is not applied; the old target is
    // dropped only when it is.
    pMan->SetPendingWeaponUtility((int32_t)id);
    if (pMan->ApplyPendingWeaponUtility()) pWeapons->InvalidateTarget();
    return;
  }
}

void Plob::UpdateState_OnJetPack() {
  EnableCollisions(CollisionMan::kClassLandscape);
  SetAtRest(false);
  m_uFlags &= ~kFlagOnGround;
  // Empty fuel is handled before the rest, so no sound, clip or fuel number is started again after
  // the stop.
  if (m_iJetFuel == 0) {
    StopUsingJetPack();
    return;
  }
  BaseMesh* pHeld = m_pHeldMesh.Get();
  if (IsAI()) UpdateAIJetpack();
  // The turn ends here, not when the button was pressed, which gives the turning clip its time to
  // play before the creature faces the other way.
  if (m_uTime >= m_uTimer && (m_uStateStep == kJetStepTurnLeft || m_uStateStep == kJetStepTurnRight)) {
    SetFacing(m_uStateStep == kJetStepTurnLeft ? 0 : 1, true);
    PlayJetPackClip(pHeld, m_uUtilityJetpackBurnerAnimIdx, true);
    m_uStateStep = kJetStepFlying;
  }
  if (PlobMan* pMan = PlobMan::c_pTheInstance) {
    // The number appears only once the fuel is down to kJetFuelShown, and is hidden again with an
    // invisible creature.
    if (m_iJetFuel <= kJetFuelShown && m_bVisible) {
      pMan->SetNumberSpritesValue((uint32_t)m_iJetFuel);
      const XVector3& p = GetPosition();
      pMan->SetNumberSpritesPosition(XVector3{p.x, p.y + kFuelDisplayHeight, p.z});
      pMan->ShowNumberSprites();
    } else {
      pMan->HideNumberSprites();
    }
  }
  BaseSound* pBurn = m_pSounds[kSoundJetBurn].Get();
  if (m_fJetThrustX != 0.0f || m_fJetThrustY != 0.0f) {
    if (pBurn && !pBurn->IsPlaying()) pBurn->Play(false);
    const int32_t current = pHeld ? pHeld->GetCurrentAnim() : -1;
    // The turning clip is left alone as well, so thrusting during a turn does not cut it short. A
    // burner clip already playing is not restarted.
    if (current < 0 || (current != m_uUtilityJetpackBurnerAnimIdx && current != m_uUtilityTurnJetpackAnimIdx))
      PlayJetPackClip(pHeld, m_uUtilityJetpackBurnerAnimIdx, true);
  } else {
    if (pBurn) pBurn->Stop();
    if (!(m_uFlags & kFlagOnGround) && pHeld && m_uUtilityJetpackBurnerAnimIdx >= 0 &&
        pHeld->GetCurrentAnim() == m_uUtilityJetpackBurnerAnimIdx)
      pHeld->StopAnim(false);
  }
}

// Steers a computer creature along its path of chunks, setting the velocity directly. Chunks
// already reached are removed in the same update, so it never stops for one. PopAIPathChunk has to
// shorten the path, or the loop would not end.
void Plob::UpdateAIJetpack() {
  BaseMesh* pHeld = m_pHeldMesh.Get();
  for (uint32_t count = g_ComputerPlayer->GetAIPathChunkCount(); count > 0;
       count = g_ComputerPlayer->GetAIPathChunkCount()) {
    // On the way, collisions are off so that the creature does not get caught; they return for the
    // last chunk. Crates are switched on after either choice and so can be met along the whole
    // path.
    if (count > 1)
      DisableCollisions(kMask);
    else
      EnableCollisions(kMask);
    EnableCollisions(CollisionMan::kClassCrate);
    const XVector3 target = g_ComputerPlayer->GetAIPathTopChunkCentre();
    const XVector3& p = GetPosition();
    const float dx = target.x - p.x, dy = target.y - p.y;
    // Each axis runs at full speed until it is within reach of the centre. With dx = 10 and dy =
    // 0.3, vx is 30 and vy is 0, as 0.3 is below 0.48. The dead zone keeps the creature from
    // swinging around the centre.
    const float vx = std::fabs(dx) <= kAIJetpackReach ? 0.0f : (dx > 0.0f ? kAIJetpackSpeed : -kAIJetpackSpeed);
    const float vy = std::fabs(dy) <= kAIJetpackReach ? 0.0f : (dy > 0.0f ? kAIJetpackSpeed : -kAIJetpackSpeed);
    if (vx == 0.0f && vy == 0.0f) {
      // Reached: the next chunk in the same update.
      g_ComputerPlayer->PopAIPathChunk();
      continue;
    }
    SetVelocity(XVector3{vx, vy, 0.0f}, false);
    if (vx < 0.0f)
      SetFacing(0, true);
    else if (vx > 0.0f)
      SetFacing(1, true);
    const int32_t current = pHeld ? pHeld->GetCurrentAnim() : -1;
    if (current < 0 || current != m_uUtilityJetpackBurnerAnimIdx)
      PlayJetPackClip(pHeld, m_uUtilityJetpackBurnerAnimIdx, true);
    // Without this, gravity would pull the creature off the velocity just set.
    m_fGravityFactor = 0.0f;
    // The wobble is full while more than two chunks remain, then fades by a fifth per update: 1,
    // 0.8, 0.64, 0.512.
    m_fJetWobble = count > 2 ? 1.0f : m_fJetWobble * 0.8f;
    return;
  }
  // The path is finished: gravity and collisions come back so that the creature drops and lands
  // normally, though still in the jet pack state.
  m_fGravityFactor = 1.0f;
  EnableCollisions(kMask);
  CheckForPlobContention();
  if (pHeld && m_uUtilityJetpackBurnerAnimIdx >= 0 && pHeld->GetCurrentAnim() == m_uUtilityJetpackBurnerAnimIdx)
    pHeld->StopAnim(false);
}

// Undoes what StartUsingJetPack and the flight changed and leaves the creature falling. It runs
// both when the fuel is gone and when another utility takes over.
void Plob::StopUsingJetPack() {
  PlobMan* pMan = PlobMan::c_pTheInstance;
  m_fGravityFactor = 1.0f;
  m_fRestitution = pMan ? pMan->GetTweaks().m_fPlobRestitution : 0.5f;
  DestroyHeldMesh();
  LeaveFallAnim();
  g_Hud->EnableHudComponent(kHudUtility, false);
  if (pMan) pMan->HideNumberSprites();
  PlayJetPackClip(m_pMesh.Get(), m_OtherAnimIdx[kJetFall3Clip], true);
  // The flag records that the fall clip is playing, so that a later state can settle and stop it,
  // as UpdateState_InShot does.
  m_uFlags |= kFlagFallAnim;
  if (m_pSounds[kSoundJetBurn]) m_pSounds[kSoundJetBurn]->Stop();
  if (m_pSounds[kSoundJetStart]) m_pSounds[kSoundJetStart]->Stop();
  if (m_pSounds[kSoundJetStop]) m_pSounds[kSoundJetStop]->Play(false);
  // Refilling here matters: a tank left at 0 would make StartUsingJetPack refuse the next jet
  // pack.
  m_iJetFuel = SchemeJetFuel();
  m_fJetThrustX = m_fJetThrustY = 0.0f;
  ChangePlobState(Falling);
  ForceStationaryCounterReset();
  if (g_Turns->GetTeamAmmo(PlobMan::GetRunningCurrentTeam(), kUtilityJetPack) == 0) {
    // Out of jet packs: the weapon chosen on it (or the best other) is
    // taken up, the creature falls with it put away but wanted out.
    SetUtility(kNone);
    SelectBestAlternativeWeapon();
    // Taking up the other weapon can change the state, but the creature is still in the air and
    // must go on falling.
    if (m_eState != Falling) ChangePlobState(Falling);
    HideWeapon();
    GetWeaponOut();
  }
  if (IsAI()) EnableCollisions(kMask);
}

// Brings the held item's mesh in line with the state: stopped and hidden on the rope, otherwise
// created if it is missing. An existing mesh is left alone.
void Plob::RestoreFlightHeldMesh() {
  BaseMesh* pHeld = m_pHeldMesh.Get();
  if (!pHeld) return;
  if (m_eState == OnNinjaRope) {
    if (pHeld->m_pMesh) {
      pHeld->StopAnim(false);
      pHeld->m_pMesh->SetVisibility(false);
    }
    return;
  }
  if (pHeld->m_pMesh) return;
  // Naming the item again finds its clips; it puts the item away, which
  // the restored flags must not see.
  const uint32_t weaponOut = m_uFlags & kFlagWeaponOut;
  SetUtility(m_uUtility);
  m_uFlags = (m_uFlags & ~kFlagWeaponOut) | weaponOut;
  pHeld->CreateMesh(m_eState == OnJetPack ? kJetpackLayer : (unsigned char)255);
  ColourHands(pHeld->m_pMesh.Get());
}

// ---- Wobble -----------------------------------------------------------------

float Plob::WobbleNoise(float u) {
  const float a = std::fabs(u);
  const int32_t i = (int32_t)a;
  const float f = a - (float)i;
  auto valueAt = [](int32_t n) {
    // Unsigned arithmetic is used because the products overflow, and only unsigned overflow wraps
    // in a defined way.
    const uint32_t m = ((uint32_t)n << 13) ^ (uint32_t)n;
    const uint32_t h = (m * (m * m * 15731u + 789221u) + 1376312589u) & 0x7FFFFFFFu;
    return 1.0f - (float)h / 1073741824.0f;
  };
  const float pi = 3.14159265f;
  float c;
  if (f < 0.5f) {
    // The polynomial approximates the cosine of f * pi near zero; the other half mirrors it with
    // the sign turned, where the approximation would drift.
    const float g = (f * pi) * (f * pi);
    c = 1.0f - 0.4967f * g + 0.03705f * g * g;
  } else {
    const float h = ((1.0f - f) * pi) * ((1.0f - f) * pi);
    c = -(1.0f - 0.4967f * h + 0.03705f * h * h);
  }
  // The cosine gives an even start and end to the blend: for u = 7.25, c is about 0.708 and w
  // about 0.146, so the value of 7 counts for 85 percent and that of 8 for 15.
  const float w = (1.0f - c) / 2.0f;
  return valueAt(i) * (1.0f - w) + valueAt(i + 1) * w;
}

void Plob::JetpackWobbleAt(float t, float a, float& x, float& y) {
  // A second layer at twice the speed and half the size adds finer shaking, so x stays within 4.5
  // * a and y within 6 * a. The shift by 10 keeps y from simply following x.
  x = 3.0f * a * WobbleNoise(t) + 1.5f * a * WobbleNoise(2.0f * t);
  y = 4.0f * a * WobbleNoise(t + 10.0f) + 2.0f * a * WobbleNoise(2.0f * (t + 10.0f));
}

// The wobble follows from the time and m_fJetWobble alone, so restoring those two restores the
// same motion.
void Plob::GetJetpackWobble(float& x, float& y) const { JetpackWobbleAt((float)m_uTime / 1000.0f, m_fJetWobble, x, y); }

// ---- Snapshot ---------------------------------------------------------------

uint32_t Plob::SnapshotFlight(SnapshotWriter& out) {
  uint32_t n = out.PutS32(m_iRopeShotsLeft);
  n += out.PutFloat(m_fJetThrustX);
  n += out.PutFloat(m_fJetThrustY);
  n += out.PutS32(m_iJetFuel);
  n += out.PutFloat(m_fJetWobble);
  return n;
}

uint32_t Plob::ReadFlight(SnapshotReader& in, FlightFields& f) {
  uint32_t n = in.GetS32(f.m_iRopeShotsLeft);
  n += in.GetFloat(f.m_fJetThrustX);
  n += in.GetFloat(f.m_fJetThrustY);
  n += in.GetS32(f.m_iJetFuel);
  n += in.GetFloat(f.m_fJetWobble);
  // The comparisons are written so that a NaN fails them.
  const bool bShotsOk = f.m_iRopeShotsLeft >= 0 && f.m_iRopeShotsLeft <= kRopeShotsUnlimited;
  const bool bFuelOk = f.m_iJetFuel >= 0 && f.m_iJetFuel <= kJetFuelUnlimited;
  // These limits match what HandleInput_OnJetPack can produce: sideways thrust has both signs,
  // upward thrust is never negative.
  const bool bThrustOk = f.m_fJetThrustX >= -kJetThrustMaxX && f.m_fJetThrustX <= kJetThrustMaxX &&
                         f.m_fJetThrustY >= 0.0f && f.m_fJetThrustY <= kJetThrustMaxY;
  const bool bWobbleOk = f.m_fJetWobble >= 0.0f && f.m_fJetWobble <= 1.0f;
  if (!bShotsOk || !bFuelOk || !bThrustOk || !bWobbleOk) {
    g_PlobsVAZ_LogContext.Error().PrintF(
        "Plob: snapshot refused (rope shots %d, jet fuel %d, thrust %g %g, wobble %g)\n", (int)f.m_iRopeShotsLeft,
        (int)f.m_iJetFuel, (double)f.m_fJetThrustX, (double)f.m_fJetThrustY, (double)f.m_fJetWobble);
    // The refused values are only in f, so the creature keeps its state as long as ApplyFlight is
    // not called after a failure.
    in.Fail();
  }
  return n;
}

void Plob::ApplyFlight(const FlightFields& f) {
  m_iRopeShotsLeft = f.m_iRopeShotsLeft;
  m_fJetThrustX = f.m_fJetThrustX;
  m_fJetThrustY = f.m_fJetThrustY;
  m_iJetFuel = f.m_iJetFuel;
  m_fJetWobble = f.m_fJetWobble;
}
