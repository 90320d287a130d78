/*
 * Lets the player pick a point in the world with a cursor and hands it to the weapons service.
 * StartTargeting puts the cursor on the current creature and creates the meshes;
 * ProcessTargetInput then moves it, judges the point, scrolls the camera and reports chosen,
 * cancelled or none; EndTargeting takes the meshes down. The cursor is kept in world units, while
 * its meshes are drawn in HUD units, so LogicUpdate converts and places them again on each step.
 * The snapshot holds the cursor, its speed and the flags, but no meshes.
 */
#include "battle/TargetMan.h"

#include <cmath>

#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "battle/FiringRange.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "golf/WeaponsService.h"
#include "input/GamePad.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "shell/api/IApplication.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(TargetMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x8DCBA996, 0x3440,
                      0x4A97, 0xBAF9, 0x1E6C85DF2852);
ZYM_INTERFACE_MAP(TargetMan, ZYM_INTERFACE(IXSerializable));

TargetMan* TargetMan::c_pTheInstance = nullptr;
// The clip ids are static and looked up once, on the first use of the strike icon; kNoAnim marks
// an id not yet looked up.
int32_t TargetMan::s_iBombLeftAnim = BaseMesh::kNoAnim;
int32_t TargetMan::s_iBombRightAnim = BaseMesh::kNoAnim;

namespace {

constexpr uint32_t kCrateClass = 0x8;
// A teleport needs a free box of these half-sizes and no body but crates
// within the radius.
constexpr float kTeleportHalfWidth = 2.0f;
constexpr float kTeleportHalfHeight = 3.0f;
constexpr float kTeleportReach = 3.0f;
constexpr float kTargetScale = 3.0f;
constexpr float kStrikeIconScale = 6.0f;

Plob* TargetCurrentPlob() { return CreaturesService::Instance().GetCurrentPlobOrPhantom(); }

// The current weapon or utility, or -1 without a current creature.
int64_t TargetCurrentWeapon() {
  const Plob* p = TargetCurrentPlob();
  return p ? (int64_t)p->GetWeaponUtilityID() : -1;
}

// Both conditions are needed: a creature with the invisible flag that is still being drawn does
// not count as hidden.
bool TargetHidden(const Plob* p) { return (p->m_uFlags2 & Plob::kFlag2Invisible) != 0 && p->m_bVisible == 0; }

float TargetClamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

bool TargetFinite(float v) { return std::isfinite(v); }

// The view follows the cursor: the part of the view's half-sizes kept clear
// between the cursor and the edge of the view the camera is heading for, and
// the camera's quickest smoothing, with which the view catches up.
constexpr float kFollowMargin = 0.2f;
constexpr float kFollowSmoothing = 0.4f;

// Once the cursor comes within the margin of an edge of the view the camera
// is heading for (its framed centre plus its scroll offset), the scroll
// offset moves by as much as the cursor lies past that line, and the camera
// catches up at its quickest. A cursor held in one direction thus carries
// the view along with it over the whole level instead of stopping at the
// edge of what the view showed when targeting began, however close the
// camera is; the camera keeps the view inside its bounds, so there the
// cursor stops at the edge of the level's view. Works on the goal rather
// than on where the view is drawn now, so the offset does not keep growing
// while the view catches up.
void TargetFollowCursor(Camera& camera, const XVector3& cursor, float halfWidth, float halfHeight) {
  // With a half-width of 10 the cursor may stray 8 units from the goal. For a goal at 50 and a
  // cursor at 59 the line lies at 58, so the offset grows by 1; the line then lies at 59, level
  // with the cursor, and the next call adds nothing unless the cursor moves on.
  const float reachX = halfWidth * (1.0f - kFollowMargin), reachY = halfHeight * (1.0f - kFollowMargin);
  const float goalX = camera.m_vDesired.x + camera.m_vOffset.x, goalY = camera.m_vDesired.y + camera.m_vOffset.y;
  float dx = 0.0f, dy = 0.0f;
  if (cursor.x > goalX + reachX)
    dx = cursor.x - (goalX + reachX);
  else if (cursor.x < goalX - reachX)
    dx = cursor.x - (goalX - reachX);
  if (cursor.y > goalY + reachY)
    dy = cursor.y - (goalY + reachY);
  else if (cursor.y < goalY - reachY)
    dy = cursor.y - (goalY - reachY);
  // Inside the margins neither the offset nor the smoothing is touched.
  if (dx == 0.0f && dy == 0.0f) return;
  const XVector3& offset = camera.m_vOffset;
  camera.SetOffset(XVector3{offset.x + dx, offset.y + dy, offset.z});
  camera.SetSmoothing(kFollowSmoothing);
}

}  // namespace

TargetMan::TargetMan() { c_pTheInstance = this; }

TargetMan::~TargetMan() {
  // The pointer is cleared only if it still names this object, so destroying an older manager does
  // not unhook a newer one.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
  m_pStrikeIconMesh = nullptr;
  m_pReticleMesh = nullptr;
  m_pTargetMesh = nullptr;
}

// Builds a mesh task as a child of this manager, ready for a later CreateMesh. The result is empty
// if the object cannot be created, which is why the users of the three meshes test the pointer
// first.
ZymPtr<BaseMesh> TargetMan::MakeTargetMesh(const char* pName, float scale) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  ZymPtr<BaseMesh> pMesh(pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr);
  if (!pMesh) return pMesh;
  pMesh->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, pMesh.Get());
  pMesh->InitialiseMesh(pName);
  pMesh->SetOverallScale(scale);
  return pMesh;
}

void TargetMan::Initialize() {
  m_pTargetMesh = MakeTargetMesh("Target", kTargetScale);
  m_pStrikeIconMesh = MakeTargetMesh("BombsDropping", kStrikeIconScale);
  m_pReticleMesh = MakeTargetMesh("Reticle", kTargetScale);
  // The reticle's clip id is read from an instance made for the purpose.
  if (BaseMesh* pReticle = m_pReticleMesh.Get(); pReticle && ZymGetGrm()) {
    pReticle->CreateMesh(BaseMesh::kOwnScene);
    m_iReticleAnim = pReticle->GetAnimID("RetTarget");
    pReticle->DestroyMesh();
  }
  // The speed must start at kMinSpeed, not 0: RestoreFrom refuses a snapshot whose speed lies
  // below that.
  m_fCursorSpeed = kMinSpeed;
  m_iLastResult = kResultNone;
  m_bMoved = 0;
}

void TargetMan::CleanUp() {}

// Destroys the drawn mesh instead of making it invisible, so showing it again takes a new
// CreateMesh. The BaseMesh object stays, and elsewhere a null m_pMesh means that nothing is on
// show.
void TargetMan::Hide(BaseMesh* pMesh) {
  if (pMesh && pMesh->m_pMesh) pMesh->DestroyMesh();
}

XVector3 TargetMan::CursorOnHud() const {
  XVector3 hud = {0.0f, 0.0f, 0.0f};
  g_App->WorldToHUD(m_vCursorPosition, hud, false);
  return hud;
}

// Keeps the cursor from giving away where a hidden creature is aiming. Without a current creature
// the meshes are shown.
bool TargetMan::IsShown() const {
  const Plob* p = TargetCurrentPlob();
  return !(p && TargetHidden(p));
}

// ---- Targeting -------------------------------------------------------------------

void TargetMan::StartTargeting(bool bPersistent) {
  // Without a current creature the cursor stays where it was last.
  if (const Plob* p = TargetCurrentPlob()) m_vCursorPosition = p->GetPosition();
  if (WeaponsService* pWeapons = WeaponsService::Running()) pWeapons->InvalidateTarget();
  const XVector3 hud = CursorOnHud();
  if (BaseMesh* pTarget = m_pTargetMesh.Get(); pTarget && ZymGetGrm()) {
    pTarget->CreateMesh(BaseMesh::kOwnScene);
    if (pTarget->m_pMesh) {
      pTarget->m_pMesh->SetPosition(hud, true);
      pTarget->m_pMesh->SetVisibility(true);
    }
  }
  const int64_t weapon = TargetCurrentWeapon();
  const bool bStrike =
      weapon == kAirStrike || weapon == kGasStrike || weapon == kNapalmStrike || weapon == kLightningStrike;
  if (BaseMesh* pIcon = m_pStrikeIconMesh.Get(); bStrike && pIcon && ZymGetGrm()) {
    pIcon->CreateMesh(BaseMesh::kOwnScene);
    if (pIcon->m_pMesh) {
      pIcon->m_pMesh->SetPosition(hud, true);
      pIcon->m_pMesh->SetVisibility(true);
    }
    // This has to follow CreateMesh, since AnimateAirstrikeIcon does nothing while the icon has no
    // mesh.
    AnimateAirstrikeIcon();
  }
  // The reticle of an earlier choice may still be standing, as it outlives the targeting that made
  // it.
  Hide(m_pReticleMesh.Get());
  if (Camera* pCamera = CameraMan::GetTheCamera()) pCamera->ResetOffset();
  m_fCursorSpeed = kMinSpeed;
  m_uFlags |= kFlagTargeting;
  if (bPersistent)
    m_uFlags |= kFlagPersistent;
  else
    m_uFlags &= ~kFlagPersistent;
}

// Also resets the last result, so a caller with a result to report must store it after this call,
// as ProcessTargetInput does. The persistent flag is left alone; the next StartTargeting sets or
// clears it.
void TargetMan::EndTargeting() {
  m_uFlags &= ~kFlagTargeting;
  Hide(m_pReticleMesh.Get());
  Hide(m_pTargetMesh.Get());
  Hide(m_pStrikeIconMesh.Get());
  m_iLastResult = kResultNone;
  if (Camera* pCamera = CameraMan::GetTheCamera()) pCamera->AllowScrollEverywhere();
}

void TargetMan::AnimateAirstrikeIcon() {
  BaseMesh* pIcon = m_pStrikeIconMesh.Get();
  if (!pIcon || !pIcon->m_pMesh) return;
  if (s_iBombLeftAnim == BaseMesh::kNoAnim) s_iBombLeftAnim = pIcon->GetAnimID("BombLeft");
  if (s_iBombRightAnim == BaseMesh::kNoAnim) s_iBombRightAnim = pIcon->GetAnimID("BombRight");
  WeaponsService* pWeapons = WeaponsService::Running();
  // A nonzero strike direction plays the left clip; zero, or no weapons service, plays the right
  // one. A negative id is not played.
  const int32_t anim = pWeapons && pWeapons->GetStrikeDirection() ? s_iBombLeftAnim : s_iBombRightAnim;
  if (anim >= 0) pIcon->PlayAnim((uint32_t)anim, 1.0f, false, false, 0.0f, false);
}

// Judges a point by the current weapon. Points are valid by default; a teleport needs free space,
// an active practice range can refuse, and the two weapons aimed at creatures need one close by.
bool TargetMan::IsPointValid(const XVector3& point) const {
  const int64_t weapon = TargetCurrentWeapon();
  bool bValid = true;
  if (weapon == kTeleport) {
    LandscapeService* pLand = LandscapeService::Running();
    // The creature's box must lie inside the level: a camera view need not
    // hold the cursor there, and outside the landscape's pixels the box
    // reads as empty.
    const BaseLandscape* pGround = pLand ? pLand->GetLandscape() : nullptr;
    // The box is 4 wide and 6 high, so a point at x = 1.5 fails because its left edge would be at
    // -0.5. The bounds are tested before IsBoxEmpty, and a missing landscape makes the point
    // invalid.
    bValid = pGround && point.x - kTeleportHalfWidth >= 0.0f &&
             point.x + kTeleportHalfWidth <= pGround->GetWorldWidth() && point.y - kTeleportHalfHeight >= 0.0f &&
             point.y + kTeleportHalfHeight <= pGround->GetWorldHeight() &&
             pGround->IsBoxEmpty(point.x, point.y, kTeleportHalfWidth, kTeleportHalfHeight, nullptr, nullptr);
    if (bValid) {
      uint32_t count = 0;
      if (CollisionsService* pColl = CollisionsService::Running()) {
        CollidableEntity** pp = pColl->SphereCheck(point, kTeleportReach, nullptr, count, kCrateClass);
        if (pp && count > 0) bValid = false;
      }
    }
  }
  // The practice range refuses points where its target or dummy would not
  // fit.
  if (const FiringRange* pRange = FiringRange::c_pTheInstance; pRange && pRange->InCollision()) bValid = false;
  if (weapon == kMarkForDeath || weapon == kSteal) {
    CreaturesService* pPlobs = CreaturesService::Running();
    const Plob* pCurrent = TargetCurrentPlob();
    // The verdict starts again from false here, so for these two weapons it rests on the creatures
    // alone. The loop stops at the first match.
    bValid = false;
    for (uint32_t i = 0; pPlobs && i < pPlobs->GetNumPlobs() && !bValid; ++i) {
      const Plob* p = pPlobs->GetPlob(i);
      if (!p || !p->IsActive() || TargetHidden(p)) continue;
      // Stealing needs a creature of another team, and without a current creature there is no team
      // to compare, so nothing matches. Marking for death takes a creature of any team, the
      // current one included.
      if (weapon == kSteal && (!pCurrent || p->m_uTeam == pCurrent->m_uTeam)) continue;
      // Distance is measured in the x-y plane only, and a creature exactly at kCreatureReach is
      // too far.
      const float dx = p->GetPosition().x - point.x, dy = p->GetPosition().y - point.y;
      if (std::sqrt(dx * dx + dy * dy) < kCreatureReach) bValid = true;
    }
  }
  return bValid;
}

int32_t TargetMan::ProcessTargetInput(const GamePad& pad) {
  const uint32_t held = pad.m_uHeld;
  const uint32_t pressed = pad.m_uPressed;
  Camera* pCamera = CameraMan::GetTheCamera();
  // A direction held while the cursor is off the screen drops the scroll offset first, so that the
  // player does not steer a cursor out of sight.
  if ((held & kPadDirections) && !g_App->IsOnScreen(m_vCursorPosition, false) && pCamera) pCamera->ResetOffset();

  m_bValid = IsPointValid(m_vCursorPosition);
  // Only a mesh with a colour set can be tinted.
  if (BaseMesh* pTarget = m_pTargetMesh.Get(); pTarget && pTarget->m_pMesh && pTarget->m_pMesh->GetColorSet()) {
    const XColor4f colour = m_bValid ? XColor4f{1.0f, 1.0f, 1.0f, 1.0f} : XColor4f{1.0f, 0.0f, 0.0f, 1.0f};
    pTarget->m_pMesh->SetColor(&colour);
  }

  // The four values are passed in to be filled: the centre of the view and its half-sizes. They
  // are used only when bView is true; without a view the cursor moves unclamped and the camera
  // does not follow.
  float cx = m_vCursorPosition.x, cy = m_vCursorPosition.y, hw = 0.0f, hh = 0.0f;
  const bool bView = pCamera && pCamera->GetViewRectangle(cx, cy, hw, hh);
  // The step uses the speed left by the previous call; the change of speed further down takes
  // effect on the next one.
  const float s = kBaseStep * m_fCursorSpeed;
  if (held & (kPadLeft | kPadRight)) {
    // Left wins over right when both are held, as up wins over down below.
    if (held & kPadLeft)
      m_vCursorPosition.x = m_vCursorPosition.x - s;
    else
      m_vCursorPosition.x = m_vCursorPosition.x + s;
    if (bView) m_vCursorPosition.x = TargetClamp(m_vCursorPosition.x, cx - hw, cx + hw);
    m_bMoved = 1;
  }
  if (held & (kPadUp | kPadDown)) {
    if (held & kPadUp)
      m_vCursorPosition.y = m_vCursorPosition.y + s;
    else
      m_vCursorPosition.y = m_vCursorPosition.y - s;
    if (bView) m_vCursorPosition.y = TargetClamp(m_vCursorPosition.y, cy - hh, cy + hh);
    m_bMoved = 1;
  }
  // Runs after the clamp, so the cursor is at most at the edge of the present view, and the scroll
  // offset grows by a bounded amount per call.
  if ((held & kPadDirections) && bView) TargetFollowCursor(*pCamera, m_vCursorPosition, hw, hh);
  // The cursor gathers speed while a direction is held and loses it step by step after release, so
  // a short pause does not put it back to the slowest pace. Both ends are capped, which keeps the
  // speed in the range RestoreFrom accepts.
  if (held & kPadDirections) {
    m_fCursorSpeed = m_fCursorSpeed + kSpeedUp;
    if (m_fCursorSpeed > kMaxSpeed) m_fCursorSpeed = kMaxSpeed;
  } else {
    m_fCursorSpeed = m_fCursorSpeed - kSlowDown;
    if (m_fCursorSpeed < kMinSpeed) m_fCursorSpeed = kMinSpeed;
  }

  int32_t result = kResultNone;
  // The cross button counts whenever this is called, the mouse button only while targeting is on.
  if (m_bValid && ((pressed & kPadCross) || ((pressed & kPadMousePrimary) && IsTargeting()))) {
    // Persistent targeting keeps its cursor and meshes after a choice, so further points can be
    // picked. Otherwise targeting ends, and the reticle is created after EndTargeting because that
    // call would destroy it.
    if (!IsPersistent()) {
      EndTargeting();
      if (BaseMesh* pReticle = m_pReticleMesh.Get(); pReticle && ZymGetGrm()) {
        pReticle->CreateMesh(BaseMesh::kOwnScene);
        if (pReticle->m_pMesh) pReticle->m_pMesh->SetPosition(CursorOnHud(), true);
        if (m_iReticleAnim >= 0) pReticle->PlayAnim((uint32_t)m_iReticleAnim, 1.0f, false, false, 0.0f, false);
      }
    }
    if (WeaponsService* pWeapons = WeaponsService::Running()) pWeapons->SetTargetPosition(m_vCursorPosition);
    result = kResultChosen;
  }
  // Tested after the choice, so cancelling wins when both are pressed in one update. Targeting is
  // not ended here; the caller learns of it from the result.
  if (pressed & (kPadCircle | kPadMouseSecondary)) result = kResultCancelled;
  // The direction is switched before the icon is animated, because AnimateAirstrikeIcon reads it
  // to pick the clip.
  if (pressed & kPadTriangle) {
    if (WeaponsService* pWeapons = WeaponsService::Running()) pWeapons->ToggleStrikeDirection();
    AnimateAirstrikeIcon();
  }
  m_iLastResult = result;
  return result;
}

int32_t TargetMan::LogicUpdate(uint32_t) {
  const bool bShown = IsShown();
  const bool bTargeting = IsTargeting();
  XVector3 hud = {0.0f, 0.0f, 0.0f};
  // The conversion to HUD units is made only when there is a mesh to place.
  const bool bAny = (bTargeting && ((m_pTargetMesh && m_pTargetMesh->m_pMesh) ||
                                    (m_pStrikeIconMesh && m_pStrikeIconMesh->m_pMesh))) ||
                    (m_pReticleMesh && m_pReticleMesh->m_pMesh);
  if (bAny) hud = CursorOnHud();
  if (bTargeting) {
    if (BaseMesh* pTarget = m_pTargetMesh.Get(); pTarget && pTarget->m_pMesh) {
      pTarget->m_pMesh->SetPosition(hud, true);
      pTarget->m_pMesh->SetVisibility(bShown);
    }
    if (BaseMesh* pIcon = m_pStrikeIconMesh.Get(); pIcon && pIcon->m_pMesh) {
      // The icon stands kStrikeIconOffset to the side of the target mark, so the two do not cover
      // each other's centre.
      pIcon->m_pMesh->SetPosition(XVector3{hud.x + kStrikeIconOffset, hud.y, hud.z}, true);
      pIcon->m_pMesh->SetVisibility(bShown);
    }
  }
  // Outside the targeting test, since the reticle appears once a choice has ended targeting and
  // must still follow its world point as the view moves.
  if (BaseMesh* pReticle = m_pReticleMesh.Get(); pReticle && pReticle->m_pMesh) {
    pReticle->m_pMesh->SetPosition(hud, true);
    pReticle->m_pMesh->SetVisibility(bShown);
  }
  return 16;
}

// ---- Snapshots --------------------------------------------------------------------

uint32_t TargetMan::GetDataSize() { return kRecordSize + BaseManager::GetDataSize(); }

void TargetMan::CustomSnapshot() {}
void TargetMan::CustomRestore() {}

uint32_t TargetMan::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutFloat(m_vCursorPosition.x);
  n += out.PutFloat(m_vCursorPosition.y);
  n += out.PutFloat(m_vCursorPosition.z);
  n += out.PutFloat(m_fCursorSpeed);
  // Three zero bytes pad the flag to four, and RestoreFrom must read them to stay in step.
  n += out.PutU8(m_bMoved) + out.PutU8(0) + out.PutU8(0) + out.PutU8(0);
  n += out.PutU32(m_uFlags);
  return n + BaseManager::SnapshotTo(out);
}

uint32_t TargetMan::RestoreFrom(SnapshotReader& in) {
  XVector3 position = {0.0f, 0.0f, 0.0f};
  float speed = 0.0f;
  uint8_t moved = 0, pad[3] = {0, 0, 0};
  uint32_t flags = 0;
  uint32_t n = in.GetFloat(position.x);
  n += in.GetFloat(position.y);
  n += in.GetFloat(position.z);
  n += in.GetFloat(speed);
  n += in.GetU8(moved) + in.GetU8(pad[0]) + in.GetU8(pad[1]) + in.GetU8(pad[2]);
  n += in.GetU32(flags);
  if (!in.IsFailed()) {
    const bool bPosition = TargetFinite(position.x) && TargetFinite(position.y) && TargetFinite(position.z);
    // Written as a range that must hold, so a speed that is not a number fails both comparisons
    // and is refused too.
    const bool bSpeed = speed >= kMinSpeed && speed <= kMaxSpeed;
    if (!bPosition || !bSpeed || moved > 1 || (flags & ~(kFlagTargeting | kFlagPersistent)) != 0) {
      g_PlobsVAZ_LogContext.Error().PrintF("TargetMan: snapshot refused (speed %g, moved %u, flags %u)\n",
                                           (double)speed, (unsigned)moved, (unsigned)flags);
      in.Fail();
    }
  }
  n += BaseManager::RestoreFrom(in);
  // The values sit in locals until the base has read its part as well, so a refused record, or a
  // pass that does not apply, changes none of this class's fields.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_vCursorPosition = position;
  m_fCursorSpeed = speed;
  m_bMoved = moved;
  m_uFlags = flags;
  return n;
}
