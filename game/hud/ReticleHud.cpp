/*
 * Draws the aiming reticle of the current creature, either as one meta sprite or as the "Dots"
 * mesh. Show and Hide only set a level and its target; LogicUpdate moves the level, decides which
 * of the two forms is visible and places both. Initialize has to run before DoneTweaks, which
 * fills in the sprite it allocated. Sprite and mesh may each be missing, so they are tested
 * separately.
 */
#include "hud/ReticleHud.h"

#include <cmath>

#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "core/ParserMan.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "data/CommonGameData.h"
#include "hud/MetaSpriteMan.h"
#include "hud/PlobTracker.h"
#include "profile/UserProfileMan.h"
#include "turns/TeamLogic.h"
#include "turns/TurnsService.h"

// The flag alone does not hide the reticle: a creature that has it but is still visible keeps its
// reticle.
bool ReticleHud::IsHiddenByInvisibility(const Plob* pPlob) {
  return (pPlob->m_uFlags2 & Plob::kFlag2Invisible) != 0 && pPlob->m_bVisible == 0;
}

bool ReticleHud::MeshAllowedByScheme() {
  const SchemeData* pScheme = CommonGameData::c_pTheInstance ? CommonGameData::GetScheme() : nullptr;
  return UserProfileMan::GetPatchTweak(pScheme, kMeshPatchTweak, false) != 0;
}

ReticleHud::ReticleHud(PlobTracker* pTracker) : m_pTracker(pTracker) {}

ReticleHud::~ReticleHud() = default;

void ReticleHud::Initialize() {
  m_pSprites = MetaSpriteMan::Alloc(1);
  m_pMesh = nullptr;
  ZymPtr<IXResourceInstance> pInstance;
  const ZRESULT r = ZymGetGrm() ? GRM::CreateInstance("Dots", pInstance, 255, false) : ZYM_E_FAIL;
  // The type is tested because the cast to XMeshInstance below is only valid for a mesh.
  if (ZYM_FAILED(r) || !pInstance || pInstance->GetResourceType() != kResourceDescriptorType_Mesh) {
    g_PlobsVAZ_LogContext.Error().PrintF("ReticleHud: no mesh instance of \"Dots\"\n");
  } else {
    m_pMesh = pInstance;
    unsigned int id = 0;
    static_cast<XMeshInstance*>(m_pMesh.Get())->PlayAnim("Default", id, 1.0f, 0.0f, 0.0f, true, false);
    m_pMesh->SetVisibility(false);
    m_pMesh->SetScale(XVector3{kMeshScale, kMeshScale, kMeshScale}, false);
  }
  m_uSteps = kSteps;
  m_uTargetLevel = 0;
  m_uLevel = 0;
}

void ReticleHud::InitTweaks(ParserMan* pParser) {
  if (!pParser) return;
  pParser->SetTokenFloat("ReticleLength", &m_fLength, 1);
  pParser->SetTokenVector2("ReticleSize", &m_vSize, 1);
}

// Runs once the tweaks are read, since it copies the tweaked size. The sprite's own flag stays on
// from here, and the set's flag alone switches drawing.
void ReticleHud::DoneTweaks() {
  if (!m_pSprites) return;
  m_pSprites->m_bVisible = 0;
  MetaSprite& sprite = *m_pSprites->m_pFirst;
  sprite.m_uResource = kResource;
  sprite.m_uFrame = kFrame;
  sprite.m_bVisible = 1;
  sprite.m_fWidth = m_vSize.x;
  sprite.m_fHeight = m_vSize.y;
  sprite.m_Colour = kOpaqueWhite;
  MetaSpriteMan::SignalRebuild();
}

void ReticleHud::Show(TransitionMethodEnum method) {
  m_uTargetLevel = m_uSteps;
  if (method == kTransition_Immediate) m_uLevel = m_uSteps;
}

// Both values drop to 0, so there is no shrinking phase; sprite and mesh disappear at the next
// LogicUpdate.
void ReticleHud::Hide(TransitionMethodEnum) {
  m_uTargetLevel = 0;
  m_uLevel = 0;
}

void ReticleHud::SetShown(bool bSprite, bool bMesh) {
  if (m_pSprites) m_pSprites->m_bVisible = bSprite ? 1 : 0;
  if (m_pMesh) m_pMesh->SetVisibility(bMesh);
}

// The team number itself serves as the colour index when there is no turns service; otherwise the
// team's allied group replaces it, so allied teams share a colour.
void ReticleHud::ApplyTeamColour(const Plob* pPlob, MetaSpriteSet* pSet) {
  uint32_t colour = pPlob->m_uTeam;
  if (TurnsService* pTeams = TurnsService::Teams()) {
    // A team number beyond the teams has no colour index: the colour stays.
    if (!pTeams->GetTeamAlliedGroup(pPlob->m_uTeam, colour)) return;
  }
  // Guards the table access below; an index out of range leaves the sprite's colour alone.
  if (colour >= CommonGameData::kNumGameSlots) return;
  const uint8_t* p = CommonGameData::GetTeamColours()[colour];
  pSet->m_pFirst->m_Colour = XColor4ub{p[0], p[1], p[2], p[3]};
}

// Scales the aiming distance to HUD units and keeps the horizontal radius at least one sprite
// width. Length 10 with scale (2, 1.5) gives (20, 15); for a sprite 40 wide both axes are doubled
// to (40, 30), which keeps the ellipse's shape. A zero radius is left alone, as it would be
// divided by.
XVector2f ReticleHud::CircleRadius(float length, const XVector2f& hudScale, const XVector2f& size) {
  XVector2f r{length * hudScale.x, length * hudScale.y};
  const float across = std::fabs(r.x);
  if (across > 0.0f && across < size.x) {
    const float grow = size.x / across;
    r.x *= grow;
    r.y *= grow;
  }
  return r;
}

void ReticleHud::LogicUpdate() {
  // One step per logic update, taken before the visibility test, so the first update after a Show
  // already draws at level 1.
  if (m_uLevel < m_uTargetLevel)
    ++m_uLevel;
  else if (m_uLevel > m_uTargetLevel)
    --m_uLevel;

  CreaturesService* pPlobs = CreaturesService::Running();
  const Plob* pPlob = pPlobs ? pPlobs->GetCurrentPlobOrPhantom() : nullptr;
  // With no creature to aim (between holes, while a hole starts again) the
  // reticle must not stay where the last creature left it.
  if (!pPlob || m_uLevel == 0 || IsHiddenByInvisibility(pPlob)) {
    SetShown(false, false);
    return;
  }
  // The mesh takes over only at the full level; until then even its weapon shows the sprite, which
  // plays the zoom-in.
  const bool bMesh = m_uLevel == m_uSteps && pPlob->GetWeaponUtilityID() == kMeshWeapon && MeshAllowedByScheme();
  SetShown(!bMesh, bMesh);

  // The tracker holds HUD positions for the table's creatures only.
  const int32_t index = pPlobs->GetCurrentPlobIndex();
  if (index < 0 || (uint32_t)index >= PlobTracker::kMaxTracked) return;
  const XVector2f& P = PlobTracker::m_positions[index];
  const XVector2f& S = PlobTracker::m_hud_scale;
  XVector3 origin;
  pPlob->GetAimOrigin(origin);
  const XVector3& position = pPlob->GetPosition();
  const float ox = origin.x - position.x;
  const float oy = origin.y - position.y;
  const float a = pPlob->m_fAimAngle * kDegreesToRadians;
  // Falls from near 1 to 0 as the level rises, and both enlarges and turns the sprite. With 10
  // steps, level 1 gives 0.9: 1.9 times the size and 0.9 radians of extra turn. The level is not 0
  // here, as that case returned above.
  const float t = 1.0f - (float)m_uLevel / (float)m_uSteps;
  const XVector2f R = CircleRadius(m_fLength, S, m_vSize);

  XVector3 meshOrientation{0.0f, 0.0f, 0.0f};
  if (m_pSprites) {
    MetaSprite& sprite = *m_pSprites->m_pFirst;
    // Facing 1 aims towards positive x and any other value mirrors it, negating the turn as well.
    // At angle 0 the sprite sits R.x to the side; at 90 degrees it sits R.y above on either
    // facing.
    if (pPlob->m_eFacing == 1) {
      sprite.m_fX = P.x + ox + std::cos(a) * R.x;
      sprite.m_fOrientation = a + t;
    } else {
      sprite.m_fX = P.x + ox - std::cos(a) * R.x;
      sprite.m_fOrientation = -a - t;
    }
    sprite.m_fY = P.y + oy + std::sin(a) * R.y;
    sprite.m_fWidth = m_vSize.x * (1.0f + t);
    sprite.m_fHeight = m_vSize.y * (1.0f + t);
    ApplyTeamColour(pPlob, m_pSprites);
  }
  // At angle 0 the mesh is turned by pi for facing 1 and by 0 otherwise. Unlike the sprite it gets
  // no zoom term, since it is shown only at the full level.
  meshOrientation.z = pPlob->m_eFacing == 1 ? a + kPi : -a;
  if (m_pMesh) {
    m_pMesh->SetOrientation(meshOrientation, false);
    m_pMesh->SetPosition(origin, false);
  }
}
