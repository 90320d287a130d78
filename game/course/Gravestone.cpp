/*
 * Simulates a grave marker that is either parked or standing. Initialize builds the mesh, the box
 * and the sound but leaves collision off. SetGraveType has to run before CreateGravestone, which
 * creates the mesh instance only once the mesh has a name, and RemoveGravestone parks the marker
 * again. While it stands, the logic step looks for a fall into water, contacts may sound the
 * knock, and the graphic step copies the position to the mesh. ProdNearby wakes standing markers
 * that have come to rest.
 */
#include "course/Gravestone.h"

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "Xrm/XMeshInstance.h"
#include "backdrop/BackdropService.h"
#include "creatures/CreaturesService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"

ZYM_DEFINE_CLASS_FULL(Gravestone, XEntityClass, CollidableEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6E0B4A51,
                      0x93C2, 0x4F7D, 0xA1E8, 0x2C5D7B90F364);
ZYM_INTERFACE_MAP(Gravestone, ZYM_INTERFACE(IXSerializable));

Gravestone::Gravestone() = default;

Gravestone::~Gravestone() {
  m_pImpactSound = nullptr;
  m_pMesh = nullptr;
}

void Gravestone::Initialize() {
  CollidableEntity::Initialize();

  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  // A failed creation leaves the pointer null, and the methods that use the mesh test for that.
  m_pMesh = ZymPtr<BaseMesh>(pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr);
  if (m_pMesh) {
    m_pMesh->Initialize();
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, m_pMesh.Get());
  }

  CollisionVolume volume;
  // Lifting the centre by the half-size puts the box between y and y + 4, so the position is the
  // foot of the stone.
  volume.m_vOffset = XVector3{0.0f, kHalfSize, 0.0f};
  volume.m_fHalfWidth = kHalfSize;
  volume.m_fHalfHeight = kHalfSize;
  volume.m_fRadius = 0.0f;
  volume.m_uClass = kCollisionClass;
  TakeCollisionVolume(volume, 0, kMaskOn);
  SetOwnVolumeActive(false);

  // The defaults go in first and are replaced together, only if the creature service reports that
  // it has values.
  m_fMass = kDefaultMass;
  m_fRestitution = kDefaultRestitution;
  float mass = 0.0f, restitution = 0.0f;
  if (CreaturesService::Instance().GetGraveTweaks(mass, restitution)) {
    m_fMass = mass;
    m_fRestitution = restitution;
  }

  m_pImpactSound = BaseSound::Create(kImpactSound, SoundMan::kBank_Misc, false, this);
  if (m_pImpactSound) m_pImpactSound->m_uTrackedObject = m_Trackable.GetID();
  m_iNumber = -1;
}

void Gravestone::CleanUp() { CollidableEntity::CleanUp(); }

CollisionVolume* Gravestone::FindOwnVolume() {
  CollisionsService* pCollisions = CollisionsService::Running();
  const int32_t id = GetCollisionVolumeId();
  // The index is checked against the table before the volume is fetched.
  if (!pCollisions || id < 0 || (uint32_t)id >= pCollisions->GetNumVolumes()) return nullptr;
  return GetCollisionVolume();
}

void Gravestone::SetOwnVolumeActive(bool bActive) {
  if (FindOwnVolume()) SetCollisionVolumeActive(bActive);
}

int32_t Gravestone::LogicUpdate(uint32_t time) {
  // Read before the base step, which moves the body; the splash test needs the height from both
  // sides of that move.
  const float yBefore = GetPosition().y;
  CollidableEntity::LogicUpdate(time);
  BackdropService& backdrop = BackdropService::Instance();
  float level = 0.0f;
  if (!backdrop.GetWaterLevel(level)) return 16;
  const XVector3& position = GetPosition();
  // Holds only in the step that crosses the surface. With water at 50, a fall from 52 to 48
  // splashes once, and the next step from 48 to 45 does not.
  if (level > position.y && yBefore >= level) {
    const bool bSplish = XApp::SSRLogicalRand() & 1;
    SoundMan::PlaySound(SoundMan::kBank_Misc, bSplish ? kSoundSplish : kSoundSplash);
    backdrop.AddWaterSplash(position);
  }
  return 16;
}

int32_t Gravestone::GraphicUpdate(uint32_t time) {
  CollidableEntity::GraphicUpdate(time);
  // Also guards the two pointers followed on the next line.
  if (!IsCreated()) return 0;
  XMeshInstance* pInstance = m_pMesh->m_pMesh.Get();
  const XVector3& position = GetPosition();
  // Depth comes from the number, not from the body: number 3 is drawn at z -0.3, so stones sharing
  // a spot lie at different depths.
  pInstance->SetPosition(XVector3{position.x, position.y, kDepthPerNumber * (float)m_iNumber}, true);
  pInstance->SetOrientation(XVector3{0.0f, 0.0f, 0.0f}, true);
  pInstance->SetScale(XVector3{kScale, kScale, kScale}, true);
  pInstance->SetVisibility(true);
  return 0;
}

void Gravestone::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                                const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  CollidableEntity::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
  // Speed along the contact normal, negative when moving into the surface. A fall at -150 onto
  // level ground with an upward normal gives -150, below -100, so it knocks; a fall at -80 stays
  // quiet.
  const float along = velocityBefore.x * normal.x + velocityBefore.y * normal.y + velocityBefore.z * normal.z;
  if (along < kHardLanding && m_pImpactSound && !m_pImpactSound->IsPlaying()) m_pImpactSound->Play(false);
}

void Gravestone::SetGraveType(uint32_t) {
  if (m_pMesh && !(m_pMesh->GetMeshState() & BaseMesh::kMeshNamed)) m_pMesh->InitialiseMesh("G5");
}

void Gravestone::CreateGravestone() {
  if (m_pMesh && (m_pMesh->GetMeshState() & BaseMesh::kMeshNamed)) {
    m_pMesh->CreateMesh(kScene);
    const int32_t clip = m_pMesh->GetAnimID("GraveBob");
    if (clip >= 0) m_pMesh->PlayAnim((uint32_t)clip, 1.0f, true, false, 0.0f, false);
  }
  // Runs even when no mesh was created, so an unnamed gravestone still collides.
  SetOwnVolumeActive(true);
}

void Gravestone::RemoveGravestone() {
  // From here IsCreated is false, so GraphicUpdate and ProdNearby pass this gravestone over.
  if (m_pMesh) m_pMesh->DestroyMesh();
  SetPosition(kParkedXY, kParkedXY, false);
  SetOwnVolumeActive(false);
}

Gravestone* Gravestone::FindChildOf(const TaskObject* pOwner) {
  // Looks at direct children only and returns the first match.
  for (TaskObject* p = pOwner ? pOwner->GetFirstChild() : nullptr; p; p = p->GetNextSibling())
    if (p->GetClass()->IsA(&Gravestone::c_class)) return static_cast<Gravestone*>(p);
  return nullptr;
}

void Gravestone::ProdNearby(const XVector3& point, float radius) {
  CreaturesService* pPlobs = CreaturesService::Running();
  CollisionsService* pCollisions = CollisionsService::Running();
  if (!pPlobs || !pCollisions) return;
  for (uint32_t i = 0; i < pPlobs->GetNumPlobs(); ++i) {
    Gravestone* pGrave = FindChildOf(pPlobs->GetPlob(i));
    if (!pGrave || !pGrave->IsCreated() || !pGrave->IsAtRest()) continue;
    const int32_t id = pGrave->GetCollisionVolumeId();
    if (id < 0 || (uint32_t)id >= pCollisions->GetNumVolumes()) continue;
    const CollisionVolume* pVolume = pGrave->GetCollisionVolume();
    const float dx = pVolume->m_vCentre.x - point.x;
    const float dy = pVolume->m_vCentre.y - point.y;
    const float dz = pVolume->m_vCentre.z - point.z;
    // Treats the blast and the volume as two spheres and compares squares to save a root. With
    // radius 20 and a volume radius of 3, a centre 23 away still counts.
    const float reach = radius + pVolume->m_fRadius;
    if (dx * dx + dy * dy + dz * dz <= reach * reach) pGrave->SetAtRest(false);
  }
}

bool Gravestone::IsCreated() const { return m_pMesh && m_pMesh->m_pMesh; }
