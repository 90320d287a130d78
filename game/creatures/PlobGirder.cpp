// The girder and the bridge kit: the creature stands still while the player
// moves and turns a girder cursor, tests where the girder may go and places
// it (one girder, or the five pieces of a bridge kit) into the land.
#include <cmath>

#include "XBase/XTextStream.h"
#include "Xrm/XSpriteSetInstance.h"
#include "base/PlobsVAZUnit.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "golf/WeaponsService.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "scoring/StatsService.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/api/ITurns.h"

namespace plobgirder {

constexpr uint32_t kCameraFollowMode = 15;
// The match statistics a placed girder piece adds: strategic moves and idle.
constexpr uint32_t kStatStrategicMoves = 5;
constexpr uint32_t kStatIdle = 6;
constexpr uint32_t kGirderStrategicMoves = 10;
constexpr uint32_t kGirderIdle = 3;

// Gives null while no PlobMan exists; the two helpers below treat that as nothing to draw, so
// their callers need no check.
XSpriteSetInstance* GirderSprite() {
  PlobMan* pMan = PlobMan::c_pTheInstance;
  return pMan ? pMan->GetGirderSprite() : nullptr;
}

// Sprite 0 of the girder sprite set at the point, on the frame, in the
// colour.
void ShowGirderSprite(const XVector3& at, uint32_t frame, XColor4ub colour) {
  XSpriteSetInstance* p = GirderSprite();
  if (!p) return;
  p->EditSpritePositions()[0] = at;
  p->EditSpriteFrames()[0] = (uint8_t)frame;
  p->EditSpriteColors()[0] = colour;
  p->EditSpriteVisibilities()[0] = 1;
  p->SetVisibility(true);
}

void HideGirderSprite() {
  if (XSpriteSetInstance* p = GirderSprite()) p->SetVisibility(false);
}

// v held inside [lo, hi]; NaN goes to lo.
float Inside(float v, float lo, float hi) { return v >= lo ? (v <= hi ? v : hi) : lo; }

}  // namespace plobgirder

namespace pg = plobgirder;

// Switches the creature's gravity off so that it hangs where it is until UpdateState_UsingGirder
// has placed the last piece and sets the factor back to 1. The pieces argument is the number of
// placements before that happens.
void Plob::StartPlacingGirder(uint32_t pieces) {
  m_fGravityFactor = 0.0f;
  SetAtRest(true);
  ChangePlobState(UsingGirder);
  const XVector3& p = GetPosition();
  m_vGirderPos = XVector3{p.x, p.y + kGirderCursorRise, 0.0f};
  m_uGirderRotation = 0;
  m_uGirderPieces = pieces;
  // Clearing the latch lets the first jump press turn the girder even if an earlier use left it
  // set.
  m_uFlags &= ~kFlagGirderRotateLatch;
  pg::ShowGirderSprite(p, 0, XColor4ub{255, 255, 255, 255});
}

void Plob::HandleInput_UsingGirder() {
  if (g_Turns->IsWeaponsPanelOpen()) return;
  const uint32_t held = m_Pad.m_uHeld;
  // Each move counts as the player acting.
  const struct {
    uint32_t bit;
    float dx, dy;
  } moves[] = {{kPadLeft, -kGirderCursorStep, 0.0f},
               {kPadRight, kGirderCursorStep, 0.0f},
               {kPadUp, 0.0f, kGirderCursorStep},
               {kPadDown, 0.0f, -kGirderCursorStep}};
  // Each held direction is added on its own in every update: two together give a diagonal step,
  // and opposite ones cancel.
  for (const auto& m : moves)
    if (held & m.bit) {
      m_vGirderPos.x += m.dx;
      m_vGirderPos.y += m.dy;
      m_uFlags |= kFlagFirePressed;
    }
  // The jump button turns the girder once per press.
  if (held & kPadJump) {
    // The latch is cleared only once the button is up, so holding jump for many updates turns the
    // girder once. The modulo leads from the last rotation back to 0.
    if (!(m_uFlags & kFlagGirderRotateLatch)) m_uGirderRotation = (m_uGirderRotation + 1) % kNumGirderRotations;
    m_uFlags |= kFlagGirderRotateLatch;
  } else {
    m_uFlags &= ~kFlagGirderRotateLatch;
  }
  // Testing after the move and the turn keeps the answer for the old spot from standing for the
  // new one.
  TestGirderPlacement();
}

void Plob::UpdateState_UsingGirder() {
  EnableCollisions(CollisionMan::kClassLandscape);
  SetAtRest(true);
  PlayUtilityHoldAnims();
  // c feeds green and blue: 255 gives a white cursor for a free spot, 0 a red one for a blocked
  // spot. The flag still holds the previous test's answer here.
  const uint8_t c = (m_uFlags & kFlagGirderPlaceable) ? 255 : 0;
  // Only the sprite is shifted by kGirderSpriteOffset; the test and the placing use the unshifted
  // cursor.
  pg::ShowGirderSprite(
      XVector3{m_vGirderPos.x + kGirderSpriteOffset, m_vGirderPos.y + kGirderSpriteOffset, m_vGirderPos.z},
      m_uGirderRotation, XColor4ub{255, c, c, 255});
  // Without this second test, a spot filled since the last input would still count as free.
  TestGirderPlacement();
  if (!(m_uFlags & kFlagFireHeld) || !(m_uFlags & kFlagGirderPlaceable)) return;

  // A phantom's trial never changes the land of the game.
  if (!IsPhantom()) {
    PlaceGirderTexture(m_vGirderPos.x, m_vGirderPos.y, m_uGirderRotation);
    SoundMan::PlaySound(SoundMan::kBank_Misc, kGirderPlaceSound);
    if (StatsService* pStats = StatsService::Running()) {
      pStats->AddTurnStat(pg::kStatStrategicMoves, pg::kGirderStrategicMoves);
      pStats->AddTurnStat(pg::kStatIdle, pg::kGirderIdle);
    }
  }
  // A bridge kit is paid for with its first piece.
  if (WeaponsService* pWeapons = WeaponsService::Running()) {
    // The charge must come before the count goes down, since a full count is what marks the first
    // piece. A kit of five sees 5, 4, 3, 2 and 1 here, and only the 5 costs ammunition.
    if (m_uUtility != kUtilityBridgeKit)
      pWeapons->ReduceAmmo(kUtilityGirder);
    else if (m_uGirderPieces == kBridgeKitPieces)
      pWeapons->ReduceAmmo(kUtilityBridgeKit);
  }
  // The guard keeps a count of zero from wrapping to a huge unsigned value.
  if (m_uGirderPieces > 0) --m_uGirderPieces;
  // The new piece is land now: the cursor shows it blocked.
  m_uFlags &= ~kFlagGirderPlaceable;
  // While pieces remain, the state, the missing gravity and the cursor all stay for the next
  // placement.
  if (m_uGirderPieces != 0) return;
  if (!IsPhantom()) m_uFlags |= kFlagEndTurnRequest;
  m_fGravityFactor = 1.0f;
  ChangePlobState(Idle);
  LeaveFallAnim();
  pg::HideGirderSprite();
  DestroyHeldMesh();
  if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) pCamera->SetCameraMode(pg::kCameraFollowMode);
}

// Tests a girder centred at x, y. For kGirderMoved, outX and outY hold the nearest point inside
// the landscape and neither land nor objects have been tested; otherwise they repeat the input. A
// missing service or an empty image counts as blocked, so nothing can be placed then.
uint32_t Plob::CanPlaceGirder(float x, float y, uint32_t rotation, float& outX, float& outY) const {
  outX = x;
  outY = y;
  LandscapeService* pLandMan = LandscapeService::Running();
  PlobMan* pMan = PlobMan::c_pTheInstance;
  if (!pLandMan || !pMan) return kGirderLand;
  const BaseLandscape& land = *pLandMan->GetLandscape();
  if (land.GetImageWidth() <= 0 || land.GetImageHeight() <= 0) return kGirderLand;
  // The girder's centre stays inside the landscape.
  const float inX = pg::Inside(x, 0.0f, land.GetWorldWidth());
  const float inY = pg::Inside(y, 0.0f, land.GetWorldHeight());
  // On land 100 units wide, x = 104 gives kGirderMoved with outX = 100. A NaN ends here too,
  // because Inside turns it into 0, which differs from NaN.
  if (inX != x || inY != y) {
    outX = inX;
    outY = inY;
    return kGirderMoved;
  }
  const LandscapeGirder& girder = pMan->GetGirder();
  if (girder.OverlapsLand(land, x, y, rotation)) return kGirderLand;
  CollisionsService* pCollisions = CollisionsService::Running();
  if (!pCollisions) return kGirderFree;
  for (uint32_t i = 0; i < pCollisions->GetNumVolumes(); ++i) {
    const CollisionVolume* v = pCollisions->GetCollisionVolume(i);
    // The phantom's trial copy is no obstacle.
    if (!v || v->m_iOwner < 0 || !v->IsLive() || v->m_uClass == CollisionMan::kClassPhantomPlob) continue;
    // The volume's box is converted to pixels to compare it with the girder's own; row0 comes from
    // its upper edge, row1 from its lower one.
    const int32_t px0 = land.WorldToPixelX(v->m_vCentre.x - v->m_fHalfWidth);
    const int32_t px1 = land.WorldToPixelX(v->m_vCentre.x + v->m_fHalfWidth);
    const int32_t row0 = land.WorldToPixelRow(v->m_vCentre.y + v->m_fHalfHeight);
    const int32_t row1 = land.WorldToPixelRow(v->m_vCentre.y - v->m_fHalfHeight);
    if (girder.CoversPixels(land, x, y, rotation, px0, row0, px1, row1)) return kGirderObject;
  }
  return kGirderFree;
}

// Makes no test of its own, so the caller must already have found the spot free.
void Plob::PlaceGirderTexture(float x, float y, uint32_t rotation) {
  LandscapeService* pLandMan = LandscapeService::Running();
  PlobMan* pMan = PlobMan::c_pTheInstance;
  if (pLandMan && pMan) pMan->GetGirder().Place(*pLandMan->GetLandscape(), x, y, rotation);
}

void Plob::TestGirderPlacement() {
  float x = 0.0f, y = 0.0f;
  uint32_t answer = CanPlaceGirder(m_vGirderPos.x, m_vGirderPos.y, m_uGirderRotation, x, y);
  if (answer == kGirderMoved) {
    m_vGirderPos.x = x;
    m_vGirderPos.y = y;
    // The second call is needed because a moved answer says nothing about land or objects. Reusing
    // x and y for the results works because the inputs are passed by value.
    answer = CanPlaceGirder(x, y, m_uGirderRotation, x, y);
  }
  if (answer == kGirderFree)
    m_uFlags |= kFlagGirderPlaceable;
  else
    m_uFlags &= ~kFlagGirderPlaceable;
}

// ---- Snapshot -----------------------------------------------------------------

uint32_t Plob::SnapshotGirder(SnapshotWriter& out) {
  uint32_t n = out.PutFloat(m_vGirderPos.x) + out.PutFloat(m_vGirderPos.y) + out.PutFloat(m_vGirderPos.z);
  n += out.PutU32(m_uGirderRotation);
  n += out.PutU32(m_uGirderPieces);
  // The drill counter and the torch ramp travel in this block too, so ReadGirder and ApplyGirder
  // must handle them as well.
  n += out.PutU32(m_uDrillCounter);
  n += out.PutFloat(m_fTorchRamp);
  return n;
}

uint32_t Plob::ReadGirder(SnapshotReader& in, GirderFields& f) {
  uint32_t n = in.GetFloat(f.m_vGirderPos.x) + in.GetFloat(f.m_vGirderPos.y) + in.GetFloat(f.m_vGirderPos.z);
  n += in.GetU32(f.m_uGirderRotation);
  n += in.GetU32(f.m_uGirderPieces);
  n += in.GetU32(f.m_uDrillCounter);
  n += in.GetFloat(f.m_fTorchRamp);
  // A NaN ramp fails these comparisons and is refused like a value outside 0 to 1.
  const bool bRampOk = f.m_fTorchRamp >= 0.0f && f.m_fTorchRamp <= 1.0f;
  const bool bCursorOk =
      std::isfinite(f.m_vGirderPos.x) && std::isfinite(f.m_vGirderPos.y) && std::isfinite(f.m_vGirderPos.z);
  if (f.m_uGirderRotation >= kNumGirderRotations || f.m_uGirderPieces > kBridgeKitPieces || !bRampOk || !bCursorOk) {
    g_PlobsVAZ_LogContext.Error().PrintF("Plob: snapshot refused (girder rotation %u, pieces %u, torch ramp %g)\n",
                                         (unsigned)f.m_uGirderRotation, (unsigned)f.m_uGirderPieces,
                                         (double)f.m_fTorchRamp);
    in.Fail();
  }
  return n;
}

// Copies without checking, so f must come from a ReadGirder call that did not fail.
void Plob::ApplyGirder(const GirderFields& f) {
  m_vGirderPos = f.m_vGirderPos;
  m_uGirderRotation = f.m_uGirderRotation;
  m_uGirderPieces = f.m_uGirderPieces;
  m_uDrillCounter = f.m_uDrillCounter;
  m_fTorchRamp = f.m_fTorchRamp;
}
