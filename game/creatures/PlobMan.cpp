#include "creatures/PlobMan.h"

#include <cmath>
#include <cstring>

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "backdrop/api/IBackdrop.h"
#include "base/PlobsVAZUnit.h"
#include "battle/api/IBattleObjects.h"
#include "battle/api/INinjaRope.h"
#include "core/GameOptions.h"
#include "core/ParserMan.h"
#include "creatures/Plob.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "frontend/api/IFrontEnd.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "landscape/RandomLandscape.h"
#include "online/api/INetwork.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "profile/UserProfileMan.h"
#include "screens/api/ISetUpScreens.h"
#include "shell/api/IApplication.h"
#include "sound/SoundMan.h"
#include "tasks/ClassFactory.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "turns/api/ITurns.h"
#include "visuals/BaseMesh.h"
#include "visuals/EntityVisualsService.h"

ZYM_DEFINE_CLASS_FULL(PlobMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x5B17C2E4, 0x8A3D,
                      0x4F61, 0x9C20, 0x71E4A3B59D08);
ZYM_INTERFACE_MAP(PlobMan, ZYM_INTERFACE(IXSerializable));

// Set by the constructor and cleared by the destructor only if it still points at the dying
// object, so a newer manager is not unhooked by an older one.
PlobMan* PlobMan::c_pTheInstance = nullptr;

// Compares addresses only, first through the table and then with the phantom, so a body that is no
// creature gives null without a cast being tried.
Plob* PlobMan::FindPlob(const CollidableEntity* pBody) {
  PlobMan* pMan = c_pTheInstance;
  if (!pMan || !pBody) return nullptr;
  for (uint32_t i = 0; i < pMan->GetNumPlobs(); ++i)
    if (pMan->GetPlob(i) == pBody) return pMan->GetPlob(i);
  return pMan->GetPhantom() == pBody ? pMan->GetPhantom() : nullptr;
}

// The position in this list is the dance number that GetVictoryDanceAnimId takes, so reordering
// the names changes which dance a number plays.
const char* const PlobMan::kVictoryDanceNames[kNumVictoryDances] = {"Win",  "Win2", "Win3", "Win4",
                                                                    "Win5", "Win6", "Win7", "Win8"};

// Indexed by the skin number; red, green, blue, alpha. An index past the end gives null in
// GetPlobSkinColour rather than a default colour.
const XColor4ub PlobMan::kPlobSkinColours[kNumSkinColours] = {
    {254, 165, 133, 255}, {254, 165, 133, 255}, {254, 152, 55, 255},  {255, 214, 170, 255},
    {253, 150, 147, 255}, {252, 153, 61, 255},  {255, 181, 128, 255}, {254, 195, 53, 255},
    {254, 145, 134, 255}, {254, 148, 170, 255}, {214, 189, 182, 255}};
// Replaces the skin colour whatever the skin index is.
const XColor4ub PlobMan::kPoisonedColour = {121, 190, 69, 255};

namespace {

// The speech and number display's scene layers and sizes.
constexpr XColor4ub kWhite = {255, 255, 255, 255};
// Single-precision pi / 180, applied in double precision.
constexpr double kDegreesToRadians = (double)0.01745329238474369f;

// The game clock, 0 before the task manager exists.
uint32_t GameClock() { return TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0; }

}  // namespace

// The defaults are in place from here on, but the two slope limits are still in degrees and the
// jump vectors still zero until DeriveTweaks has run.
PlobMan::PlobMan() {
  m_Pad.Clear();
  SetDefaultTweaks();
  c_pTheInstance = this;
}

// Lets go of the meshes, the speech and the ropes. The creatures and the phantom are released in
// CleanUp, which therefore has to run first.
PlobMan::~PlobMan() {
  m_pDeathPlunger = nullptr;
  m_pThoughtBubble = nullptr;
  m_pSpeechBubble = nullptr;
  m_pGirderSprite = nullptr;
  m_pSpeech = nullptr;
  ReleaseRopes();
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

// The order matters: the tweaks come before the creatures, the creatures before their slots, and
// the slots before SetPlobAddons, which dresses each one by its team.
void PlobMan::Initialize() {
  BaseManager::Initialize();
  SetupCommonPlobTweaks();
  m_Pad.Clear();
  m_iCurrent = -1;
  m_bPlacementPending = 1;
  m_uReserved = 0;
  m_iPendingWeaponUtility = -1;
  m_uNumPlobs = 0;
  const uint32_t total = CommonGameData::c_pTheInstance ? CommonGameData::GetTotalPlobs() : 0;
  // The table has kMaxPlobs places, so a larger total is cut down instead of writing past its end.
  const uint32_t count = total < kMaxPlobs ? total : kMaxPlobs;
  for (uint32_t j = 0; j < count; ++j) {
    Plob* p = MakePlob(j);
    // Stopping at the first failure keeps the table free of holes, since MakePlob sets the count
    // to its index plus one.
    if (!p) break;
    p->SetPosition(XVector3{0.0f, 0.0f, 0.0f}, true);
    p->SetAtRest(true);
    // Provisional: a placement record whose hit point parameter is not -1 overwrites it.
    p->m_iHitPoints = 254;
    p->m_sName.PrintF("Plob %d", (int)j);
  }
  // Creature ids run consecutively per game slot in slot order.
  uint32_t id = 0;
  const uint32_t slots = CommonGameData::c_pTheInstance ? CommonGameData::GetGameSlotCount() : 0;
  for (uint32_t s = 0; s < slots; ++s) {
    TeamData* pTeam = CommonGameData::GetGameSlotTeam(s);
    // With teams of 2 and 3, creatures 0 and 1 get slot 0 and creatures 2 to 4 get slot 1. The
    // test on id stops the hand-out when fewer creatures were made than the teams ask for.
    for (uint32_t k = 0; pTeam && k < pTeam->GetNumPlobs() && id < m_uNumPlobs; ++k) m_Plobs[id++]->m_uTeam = s;
  }
  // Only hit points, names and exit points are taken from the records here. Their positions wait
  // for ApplyPlacementPositions on the first logic update, which overrides the spots drawn next.
  ApplyPlacementRecords();
  PlaceRandomly();
  MakePhantom();
  MakeRopes();
  SetupGirder();
  InitialiseNumberSprites();
  m_pSpeechBubble = MakeMesh("BubbleZUB2", true);
  m_pThoughtBubble = MakeMesh("ThoughtsZUB2", true);
  // Named but not created; PlaceDeathMesh creates the mesh when it is first to be shown.
  m_pDeathPlunger = MakeMesh("DeathPlunger", false);
  m_uLastSpeechTime = 0;
  SetPlobAddons();
  ReadVictoryDances();
  ResetStoredPlobPendingDamage();
}

// The final placement happens on the first step only. The flag is part of the snapshot, so a game
// restored after that step does not place its creatures a second time.
int32_t PlobMan::LogicUpdate(uint32_t) {
  if (m_bPlacementPending) {
    SetupPlacement();
    m_bPlacementPending = 0;
  }
  UpdateNumberSprites();
  return 16;
}

void PlobMan::ProcessInput(uint32_t a, uint32_t b, uint32_t c) {
  // The pad is refreshed even when there is no current creature, and before the creature handles
  // its input.
  m_Pad.GetVirtualInput(b, c, nullptr);
  if (Plob* p = GetCurrentPlob()) p->ProcessInput(a, b, c);
}

// Gives back the references taken in MakePhantom, MakeRopes and MakePlob and leaves the table
// empty with no current creature, the state in which Initialize can fill it again.
void PlobMan::CleanUp() {
  if (m_pPhantom) {
    m_pPhantom->Release();
    m_pPhantom = nullptr;
  }
  m_pPhantomBase = nullptr;
  ReleaseRopes();
  // Walks the whole table rather than the count, so an entry beyond the count is released too.
  for (Plob*& p : m_Plobs)
    if (p) {
      p->Release();
      p = nullptr;
    }
  m_uNumPlobs = 0;
  m_iCurrent = -1;
  if (m_pSpeech) m_pSpeech->Stop();
  m_pSpeech = nullptr;
}

// ---- Tweaks ---------------------------------------------------------------

void PlobMan::SetDefaultTweaks() {
  // The values are matched to the fields by position: 32 floats in the order of the keys in
  // RegisterTweakTokens, then the two vectors, which stay zero until DeriveTweaks fills them.
  m_Tweaks = Tweaks{1.5f,  10.0f, 30.0f, 80.0f,  -10.0f, 120.0f, 40.0f, 120.0f, 30.0f, 80.0f, 20.0f, 50.0f,
                    80.0f, 0.5f,  1.5f,  7.0f,   0.8f,   3.0f,   0.8f,  0.7f,   0.8f,  1.0f,  0.8f,  20.0f,
                    0.1f,  1.0f,  1.0f,  -16.0f, 0.0f,   0.25f,  5.0f,  0.5f,   {},    {}};
}

// The keys must stand in the order of the fields in Tweaks, because each is paired with its float
// by index alone.
void PlobMan::RegisterTweakTokens(ParserMan* pParser) {
  static const char* const kKeys[kNumTweaks] = {"Plob Scale",
                                                "Walk Speed",
                                                "JumpX",
                                                "JumpY",
                                                "BackflipX",
                                                "BackflipY",
                                                "MinFallDamageHeight",
                                                "MaxFallDamageHeight",
                                                "MaxFallDamageAmount",
                                                "MaxWalkableSlope",
                                                "SlideDeceleration",
                                                "UphillSlideDeceleration",
                                                "MaxSlideableSlope",
                                                "PlobRestitution",
                                                "PlobJumpingRestitution",
                                                "SlideBlastedRange",
                                                "SlideBlastedSpeedCoef",
                                                "SlideSlidingRange",
                                                "SlideSlidingSpeedCoef",
                                                "SlideFallingRange",
                                                "SlideFallingSpeedCoef",
                                                "SlideTarzanSpeedCoef",
                                                "SlideHitPlobCoef",
                                                "SlideVertAngleImmunity",
                                                "BackFlipHorizontalCoef",
                                                "FallingBounceCoef",
                                                "PlobCushionMineCoef",
                                                "FallTestX",
                                                "FallTestY",
                                                "BlastToSlideAngle",
                                                "GraveMass",
                                                "GraveRestitution"};
  // The tweaks are 32 consecutive floats of the record.
  float* pTweaks = &m_Tweaks.m_fPlobScale;
  // Stops the build when the last float is not 31 floats after the first, as when a field is added
  // without a key. Two fields swapped between them would not be noticed.
  static_assert(offsetof(Tweaks, m_fGraveRestitution) == (kNumTweaks - 1) * sizeof(float));
  // The parser is given the address of each float, so this has to come before ParseFile.
  for (uint32_t i = 0; i < kNumTweaks; ++i) pParser->SetTokenFloat(kKeys[i], pTweaks + i, 1);
}

// Turns the slope limits from degrees into tangents in place, so it may run only once on freshly
// loaded values. The default of 80 degrees becomes about 5.67; a second run would take that for an
// angle in degrees.
void PlobMan::DeriveTweaks() {
  m_Tweaks.m_vJump = XVector3{m_Tweaks.m_fJumpX, m_Tweaks.m_fJumpY, 0.0f};
  m_Tweaks.m_vBackflip = XVector3{m_Tweaks.m_fBackflipX, m_Tweaks.m_fBackflipY, 0.0f};
  m_Tweaks.m_fMaxWalkableSlope = (float)std::tan((double)m_Tweaks.m_fMaxWalkableSlope * kDegreesToRadians);
  m_Tweaks.m_fMaxSlideableSlope = (float)std::tan((double)m_Tweaks.m_fMaxSlideableSlope * kDegreesToRadians);
}

void PlobMan::SetupCommonPlobTweaks() {
  // Going back to the defaults first makes a repeated call harmless: the slope limits are degrees
  // again when DeriveTweaks converts them, and a key the file leaves out does not keep an old
  // value.
  SetDefaultTweaks();
  if (ParserMan* pParser = ParserMan::c_pTheInstance) {
    RegisterTweakTokens(pParser);
    if (!pParser->ParseFile(kTweakFileId))
      g_PlobsVAZ_LogContext.Warning().PrintF(
          "PlobMan: \"Plob.txt\" is not loaded; the creature tweaks keep their defaults\n");
  }
  DeriveTweaks();
}

// ---- Speech ---------------------------------------------------------------

void PlobMan::PlayPlobSpeech(uint32_t bank, uint32_t index, bool bForce) {
  uint32_t now = GameClock();
  // An unforced line is dropped until more than kSpeechSpacing has passed since the last one. A
  // last time of 0 is tested the same way, so unforced speech also waits that long from the start
  // of the clock.
  if (!bForce && now <= m_uLastSpeechTime + kSpeechSpacing) return;
  if (bank >= SoundMan::kNumBanks || index == (uint32_t)-1) return;
  // A refused bank or index leaves the last speech time alone, so it does not hold back the next
  // line.
  if (SoundMan::GetZymBankID((SoundMan::BankID)bank) == (uint32_t)-1) return;
  m_pSpeech = SoundMan::CreateSound((SoundMan::BankID)bank, index);
  if (m_pSpeech) m_pSpeech->Play(kAudioCategory_GameSfx);
  // Noted even when no sound object came back. The time is logic state and goes into the snapshot,
  // so it must not depend on whether this machine could play the sound.
  m_uLastSpeechTime = now;
  m_uLastSpeechBank = bank;
  m_uLastSpeechSound = index;
}

bool PlobMan::IsPlobSpeechPlaying() {
  // A last time of 0 is no speech (StopPlobSpeech clears it).
  return m_uLastSpeechTime != 0 && GameClock() - m_uLastSpeechTime < kSpeechLength;
}

void PlobMan::StopPlobSpeech() {
  // The logic's own account decides; the device only follows it.
  if (!IsPlobSpeechPlaying()) return;
  // The sound may have ended on its own before the logic's speech length has run out, so it is
  // stopped only while it plays.
  if (m_pSpeech && m_pSpeech->IsPlaying()) m_pSpeech->Stop();
  m_pSpeech = nullptr;
  m_uLastSpeechTime = 0;
}

// ---- Girder cursor --------------------------------------------------------

void PlobMan::SetupGirder() {
  // The landscape picture is loaded first and does not depend on the sprite, so a missing sprite
  // resource costs only the cursor's display.
  m_Girder.Load(LandscapeGirder::kPictureFile);
  m_pGirderSprite = nullptr;
  ZymPtr<IXResourceInstance> pInstance;
  const char* pName = "Girder";
  ZRESULT r = GRM::CreateInstance(pName, pInstance, 255, false);
  // The type is tested because the static_cast below checks nothing; another kind of resource
  // under this name would be used as a sprite set.
  if (ZYM_FAILED(r) || !pInstance || pInstance->GetResourceType() != kResourceDescriptorType_SpriteSet) {
    g_PlobsVAZ_LogContext.Error().PrintF("PlobMan: no sprite-set instance of \"Girder\"\n");
    return;
  }
  m_pGirderSprite = static_cast<XSpriteSetInstance*>(pInstance.Get());
  XSpriteSetInstance* p = m_pGirderSprite.Get();
  p->SetNumSprites(1);
  p->SetNumFrames(8);
  // The eight frames are strips of one picture, each an eighth of its height, counted from the far
  // end: frame 0 starts at 0.875, frame 1 at 0.75, frame 6 at 0.125 and frame 7 at 0.
  for (uint32_t k = 0; k < 8; ++k) {
    p->EditFramePositions()[k] = XCoord2f{0.0f, k < 7 ? 0.875f - 0.125f * (float)k : 0.0f};
    p->EditFrameSizes()[k] = XVector2f{1.0f, 0.125f};
  }
  // The cursor starts out hidden; setting it up does not show it.
  p->EditSpriteVisibilities()[0] = 0;
  p->EditSpriteFrames()[0] = 0;
  p->EditSpriteSizes()[0] = XVector2f{15.5f, 15.5f};
  p->EditSpriteColors()[0] = kWhite;
}

// ---- Skins and dances -----------------------------------------------------

const XColor4ub* PlobMan::GetPlobSkinColour(uint32_t index, bool bPoisoned) {
  // Poison is tested before the index, so a poisoned creature has a colour even with an index
  // outside the table. Otherwise such an index gives null, which the caller has to test.
  if (bPoisoned) return &kPoisonedColour;
  return index < kNumSkinColours ? &kPlobSkinColours[index] : nullptr;
}

// A number outside the list and a dance whose name was not found both give a negative id, so
// callers need only the one test.
int32_t PlobMan::GetVictoryDanceAnimId(uint32_t i) const { return i < kNumVictoryDances ? m_VictoryDances[i] : -1; }

void PlobMan::ReadVictoryDances() {
  // Cleared first, so that when no mesh can be made each dance counts as missing instead of
  // keeping an id from an earlier run.
  for (int32_t& id : m_VictoryDances) id = -1;
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  BaseMesh* pMesh = pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr;
  if (!pMesh) return;
  pMesh->Initialize();
  // A throwaway mesh serves to turn the names into ids. The creatures later play these ids on
  // their own meshes, so the numbering has to hold for those as well.
  pMesh->InitialiseMesh("flimzo");
  pMesh->CreateMesh(BaseMesh::kOwnScene);
  for (uint32_t i = 0; i < kNumVictoryDances; ++i) m_VictoryDances[i] = pMesh->GetAnimID(kVictoryDanceNames[i]);
  pMesh->DestroyMesh();
  pMesh->CleanUp();
}

// ---- The creatures --------------------------------------------------------

ZymPtr<BaseMesh> PlobMan::MakeMesh(const char* pName, bool bShow) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  ZymPtr<BaseMesh> pMesh(pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr);
  // Callers get a null pointer when the class cannot be created, and must test for it before use.
  if (!pMesh) return pMesh;
  pMesh->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, pMesh.Get());
  pMesh->InitialiseMesh(pName);
  // Without bShow the object only knows its mesh name, and m_pMesh is left for a later CreateMesh.
  if (bShow) {
    pMesh->CreateMesh(BaseMesh::kOwnScene);
    const int32_t base = pMesh->GetAnimID("Base");
    // A negative id means the mesh has no such clip; it must not reach the unsigned cast.
    if (base >= 0) pMesh->PlayAnim((uint32_t)base, 1.0f, false, false, 0.0f, false);
  }
  return pMesh;
}

void PlobMan::MakePhantom() {
  m_pPhantom = nullptr;
  m_pPhantomBase = nullptr;
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_Plob);
  Plob* p = pObject ? ZymFromPrimaryInterface<Plob>(pObject.Get()) : nullptr;
  if (!p) return;
  // m_pPhantom is a plain pointer and pObject drops its reference at the end of this method, so
  // the manager takes one of its own; CleanUp gives it back.
  p->AddRef();
  m_pPhantom = p;
  p->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, p);
  p->SetPhantomPlob(true);
  p->SetPosition(XVector3{0.0f, 0.0f, 0.0f}, true);
  p->SetAtRest(true);
  // The phantom neither bounces off other bodies nor makes bubbles.
  p->m_uPhysicsFlags &= ~(CollidableEntity::kTwoBodyBounce | CollidableEntity::kBubbles);
  p->SetActive(false);
  p->m_sName.Set("Phantom plob(AI)");
  // Suspended means not in use: GetCurrentPlob passes the phantom over until it is resumed.
  p->Suspend();
  p->GraphicUpdate(0);
}

void PlobMan::MakeRopes() {
  // Releasing first lets this run again without losing the references to the earlier ropes.
  ReleaseRopes();
  m_pRope = ClassFactory::CreateTask("NinjaRope");
  if (m_pRope) {
    m_pRope->Initialize();
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, m_pRope);
  }
  m_pPhantomRope = ClassFactory::CreateTask("NinjaRope");
  if (m_pPhantomRope) {
    // The mark is set before Initialize, so the rope is already known as the phantom's while it
    // sets itself up.
    g_NinjaRope->MarkPhantomRope(m_pPhantomRope);
    m_pPhantomRope->Initialize();
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, m_pPhantomRope);
    // As long as it sleeps, GetNinjaRope answers with the real rope.
    m_pPhantomRope->Suspend();
  }
}

void PlobMan::ReleaseRopes() {
  for (TaskObject** pp : {&m_pPhantomRope, &m_pRope})
    if (*pp) {
      (*pp)->Release();
      *pp = nullptr;
    }
}

// Whichever rope is in play: the phantom's whenever it is awake, otherwise the real one, which is
// null if it could not be made.
TaskObject* PlobMan::GetNinjaRope() const {
  return m_pPhantomRope && !m_pPhantomRope->IsSuspended() ? m_pPhantomRope : m_pRope;
}

// The phantom counts as current only while it is awake and was based on the creature that is
// current now. After a change of creature a phantom left over from the old one is ignored, and the
// real creature is returned.
Plob* PlobMan::GetCurrentPlob() const {
  Plob* pReal = GetRealPlob();
  if (m_pPhantom && !m_pPhantom->IsSuspended() && pReal && m_pPhantomBase == pReal) return m_pPhantom;
  return pReal;
}

// Ignores the phantom. An index of -1 or one past the count gives null, so callers have to test
// the result.
Plob* PlobMan::GetRealPlob() const {
  return m_iCurrent >= 0 && (uint32_t)m_iCurrent < m_uNumPlobs ? m_Plobs[m_iCurrent] : nullptr;
}

bool PlobMan::ApplyPendingWeaponUtility() {
  Plob* pPlob = GetCurrentPlob();
  if (!pPlob) return false;
  // The weapon is brought out before the pending choice is made on it. Without a current creature
  // nothing is chosen and the caller gets false.
  pPlob->GetWeaponOut();
  return pPlob->SelectWeaponUtility((uint32_t)m_iPendingWeaponUtility);
}

// While the phantom stands in, both it and the creature it stands in for count as current.
bool PlobMan::IsCurrentPlob(const Plob* pPlob) const {
  return pPlob && (pPlob == GetCurrentPlob() || pPlob == GetRealPlob());
}

// An index past the count leaves the present choice untouched.
void PlobMan::SetCurrentPlob(uint32_t index) {
  if (index >= m_uNumPlobs) return;
  // The old creature is switched off before the new one is switched on. When both are the same,
  // this order leaves it selected and in scene 9; the reverse would end with it deselected.
  if (Plob* pOld = GetRealPlob()) {
    pOld->SetAsCurrentPlob(false);
    pOld->SetSceneIndex(8);
  }
  m_iCurrent = (int32_t)index;
  if (Plob* pNew = m_Plobs[index]) {
    pNew->SetAsCurrentPlob(true);
    pNew->SetSceneIndex(9);
  }
}

// The phantom is not in the table and gives -1, as does null while the table has no holes within
// the count.
int32_t PlobMan::GetPlobIndex(const Plob* pPlob) const {
  for (uint32_t i = 0; i < m_uNumPlobs; ++i)
    if (m_Plobs[i] == pPlob) return (int32_t)i;
  return -1;
}

// The answer lives in the shared array m_InRange and is overwritten by the next call, so a caller
// must finish with it first. With nobody in range the result is null and count is 0.
Plob** PlobMan::GetPlobsInRange(const XVector3& point, float radius, uint32_t& count, const Plob* pExclude) {
  count = 0;
  for (Plob* p : m_Plobs) {
    if (!p || p == pExclude || !p->IsActive()) continue;
    const XVector3& v = p->GetPosition();
    const float dx = v.x - point.x, dy = v.y - point.y, dz = v.z - point.z;
    // Squares are compared to save the root. A creature at exactly the radius is in range, and
    // depth counts as well as the two screen axes.
    if (dx * dx + dy * dy + dz * dz <= radius * radius) m_InRange[count++] = p;
  }
  return count ? m_InRange : nullptr;
}

Plob* PlobMan::MakePlob(uint32_t index) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_Plob);
  Plob* p = pObject ? ZymFromPrimaryInterface<Plob>(pObject.Get()) : nullptr;
  if (!p) return nullptr;
  // The table holds the creature's reference; the task tree holds its own.
  p->AddRef();
  m_Plobs[index] = p;
  // The count follows the index, so creatures must be made in rising order without gaps; a low
  // index given later would shorten the table.
  m_uNumPlobs = index + 1;
  p->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, p);
  return p;
}

// Runs inside the first logic step. The later stages override the earlier ones: golf tees or sides
// first, the placement records last.
void PlobMan::SetupPlacement() {
  LandscapeService* pLandMan = LandscapeService::Running();
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pLandMan || !pData) {
    g_PlobsVAZ_LogContext.Warning().PrintF("PlobMan: no landscape or game data; the creatures stay where they are\n");
    return;
  }
  BaseLandscape& land = *pLandMan->GetLandscape();
  // The landscape's set-up classifies its edited chunks one per landscape
  // step, and the number of those steps before the game depends on timing
  // (a networked host runs its landscape before its members do). The ground
  // probes below and in the creatures' first steps must see the same chunk
  // states on every peer.
  land.ClassifyAllChunks();
  const SchemeData* pScheme = CommonGameData::GetScheme();
  const uint32_t gameType = pScheme ? CommonGameData::GetGameType() : 0;
  if (gameType == 5) {
    const uint32_t hole = CommonGameData::GetCurrentHole();
    const RuvaCourseCatalogue::CourseInfo* pCourse = pData->GetCourseInfo(CommonGameData::GetCurrentCourse());
    // A missing course record or hole ends the whole set-up, placement records included, and the
    // creatures stay at their first positions.
    if (!pCourse || hole >= RuvaCourseCatalogue::kNumHoleSlots) {
      g_PlobsVAZ_LogContext.Error().PrintF("PlobMan: no course record for hole %u\n", (unsigned)hole);
      return;
    }
    for (uint32_t j = 0; j < m_uNumPlobs; ++j) {
      Plob* p = m_Plobs[j];
      if (!p) continue;
      // Every golfer tees off from the hole's tee, the computer's as well.
      const int32_t x = (int32_t)pCourse->m_GolferX[hole];
      const int32_t y = (int32_t)pCourse->m_GolferY[hole];
      // The course holds picture coordinates, whose rows count downwards, while world heights
      // count upwards. With a picture 700 rows high and ground at row 500, the creature is put 200
      // rows above the bottom, scaled to world units.
      const int32_t ground = land.GetGroundLevel(x, y, 100);
      p->SetPosition((float)x * land.GetWorldUnitsPerPixelAcross(),
                     (float)(land.GetImageHeight() - ground) * land.GetWorldUnitsPerPixelDown(), true);
      // Facing 0 is left and 1 is right.
      p->SetFacing(pCourse->m_TeeOffFacingLeft[hole] ? 0 : 1, false);
      // The golfers all stand on the same tee, so they must not collide with one another.
      p->DisableCollisions(CollisionMan::kClassPlob);
    }
  }
  if (gameType == 1 || gameType == 4) PlaceOnSides();
  ApplyPlacementPositions();
}

// Pairs the creature records with the creatures in order: the third such record belongs to
// creature 2, however many records of other kinds lie between.
void PlobMan::ApplyPlacementRecords() {
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pData) return;
  const SchemeData* pScheme = CommonGameData::GetScheme();
  // Exit points count only in a single player mode or in game type 2; elsewhere their records are
  // passed over.
  const bool bExits = pData->GetSinglePlayerMode() != 0 || (pScheme && CommonGameData::GetGameType() == 2);
  const uint32_t records = CommonGameData::GetNumObjectPlacements();
  uint32_t k = 0;
  for (uint32_t i = 0; i < records && i < CommonGameData::kMaxObjectPlacements; ++i) {
    const CommonGameData::ObjectPlacement* pRecord = CommonGameData::GetObjectPlacement(i);
    if (pRecord->m_nKind == kPlacementPlob && k < m_uNumPlobs) {
      Plob* p = m_Plobs[k++];
      if (!p) continue;
      // -1 means the record says nothing about hit points.
      if (pRecord->m_nParam[kParamHitPoints] != -1) p->m_iHitPoints = pRecord->m_nParam[kParamHitPoints];
      // The name key need not be terminated inside its 16 bytes.
      uint32_t length = 0;
      while (length < CommonGameData::ObjectPlacement::kNameSize && pRecord->m_Name[length]) ++length;
      // An empty key keeps the present name. The counted copy ends the key properly before it is
      // looked up as text.
      if (length) {
        XString key(pRecord->m_Name, length);
        p->m_sPlobName = g_FrontEnd->GetText(key.c_str());
      }
    } else if (pRecord->m_nKind == kPlacementExitPoint && bExits) {
      XVector3 point;
      if (LandscapeMan::PlacementToWorld(pRecord->m_fX, pRecord->m_fY, point)) g_Turns->AddExitPoint(point);
    }
  }
}

// Gives each creature a first position and makes it active. In game types 1 and 4 it only
// activates them, since PlaceOnSides finds their spots on the first logic update.
void PlobMan::PlaceRandomly() {
  const bool bSides = CommonGameData::c_pTheInstance && CommonGameData::GetScheme() &&
                      (CommonGameData::GetGameType() == 1 || CommonGameData::GetGameType() == 4);
  LandscapeService* pLandMan = LandscapeService::Running();
  for (uint32_t j = 0; j < m_uNumPlobs; ++j) {
    Plob* p = m_Plobs[j];
    if (!p) continue;
    if (!bSides && pLandMan) {
      // Ten units of free space beyond the creature's own edge: with a collision radius of 5, a
      // mine must be more than 15 away.
      const float clearance = 10.0f + p->GetCollisionRadius();
      bool bPlaced = false;
      for (uint32_t attempt = 0; attempt < kRandomStartAttempts && !bPlaced; ++attempt) {
        XVector3 point = {0.0f, 0.0f, 0.0f};
        // A failed search and a spot too close to a mine each use up an attempt, so the loop ends
        // even on a crowded landscape.
        if (!pLandMan->GetRandomPlacement(4.0f, true, point, 0, 0, 1000)) continue;
        if (IsNearMineRecord(point, clearance)) continue;
        p->SetPosition(point, true);
        bPlaced = true;
      }
      // Unlike the search above, this ends with a position whatever the landscape is like.
      if (!bPlaced) ForcePlobPlacement(j);
    }
    p->SetActive(true);
  }
}

// Works from the placement records, not from mines in the game, so it can be asked during the
// initial placement.
bool PlobMan::IsNearMineRecord(const XVector3& point, float clearance) {
  if (!CommonGameData::c_pTheInstance) return false;
  const uint32_t records = CommonGameData::GetNumObjectPlacements();
  for (uint32_t i = 0; i < records && i < CommonGameData::kMaxObjectPlacements; ++i) {
    const CommonGameData::ObjectPlacement* pRecord = CommonGameData::GetObjectPlacement(i);
    XVector3 mine;
    if (pRecord->m_nKind != kPlacementMine || !LandscapeMan::PlacementToWorld(pRecord->m_fX, pRecord->m_fY, mine))
      continue;
    const float dx = mine.x - point.x, dy = mine.y - point.y;
    // The limit itself counts as near: with a clearance of 15, a mine 9 across and 12 up gives 81
    // + 144 = 225, equal to 15 squared, and the point is refused.
    if (dx * dx + dy * dy <= clearance * clearance) return true;
  }
  return false;
}

void PlobMan::PlaceOnSides() {
  LandscapeService* pLandMan = LandscapeService::Running();
  TeamData* pFirst = CommonGameData::GetGameSlotCount() ? CommonGameData::GetGameSlotTeam(0) : nullptr;
  if (!pLandMan || !pFirst) return;
  // The first slot's alliance is the measure; a creature is on the other side when its team's
  // group differs from it.
  const uint32_t g0 = pFirst->GetAlliedGroup();
  const bool bSwap = (RandomLandscape::GetRunningFlags() & RandomLandscape::kFlagFortsSwapped) != 0;
  const uint32_t slots = CommonGameData::GetGameSlotCount();
  for (uint32_t j = 0; j < m_uNumPlobs; ++j) {
    Plob* p = m_Plobs[j];
    if (!p) continue;
    TeamData* pTeam = p->m_uTeam < slots ? CommonGameData::GetGameSlotTeam(p->m_uTeam) : nullptr;
    const bool bOther = (pTeam ? pTeam->GetAlliedGroup() : 0u) != g0;
    XVector3 point = {0.0f, 0.0f, 0.0f};
    // Without a swap, the first slot's group compares false with false and takes the 128 to 1024
    // stretch, while the others take 1536 to 2432. With swapped forts both comparisons turn round.
    // The fallback below pays no heed to sides, as it draws over the whole width.
    const bool bFound = bOther == bSwap ? pLandMan->GetRandomPlacement(4.0f, true, point, 128, 1024, 1000)
                                        : pLandMan->GetRandomPlacement(4.0f, true, point, 1536, 2432, 1000);
    if (bFound)
      p->SetPosition(point, true);
    else
      ForcePlobPlacement(j);
  }
}

// Pairs records with creatures again, this time for positions. In the block layout each slot owns
// four records, of which only as many as the team has creatures are used.
void PlobMan::ApplyPlacementPositions() {
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pData) return;
  uint32_t perSlot[kNumSlots] = {};
  const uint32_t slots = CommonGameData::GetGameSlotCount();
  for (uint32_t s = 0; s < slots && s < kNumSlots; ++s)
    if (TeamData* pTeam = CommonGameData::GetGameSlotTeam(s)) perSlot[s] = pTeam->GetNumPlobs();
  // In these survival themes the records give hit points but do not move anybody.
  const bool bKeepDropSpots =
      CommonGameData::GetLogicType() == CommonGameData::kLogicType_Survival && pData->GetSurvivalTheme() > 4;
  const bool bCustom = g_SetUpScreens->IsUsingCustomLandscape();
  const bool bPlain = !g_Network->IsMatchActive() && pData->GetSinglePlayerMode() == 0;
  uint32_t records = CommonGameData::GetNumObjectPlacements();
  if (records > CommonGameData::kMaxObjectPlacements) records = CommonGameData::kMaxObjectPlacements;
  uint32_t k = 0, b = 0, s = 0;
  for (uint32_t i = 0; i < records;) {
    const CommonGameData::ObjectPlacement* pRecord = CommonGameData::GetObjectPlacement(i);
    if (pRecord->m_nKind != kPlacementPlob) {
      ++i;
      continue;
    }
    // Records past the last creature move nobody, but they still go through the block count below.
    if (k < m_uNumPlobs) {
      Plob* p = m_Plobs[k];
      // Skipping unused records can pair a record with another creature than the straight count in
      // ApplyPlacementRecords did, so the hit points are written again.
      if (p && pRecord->m_nParam[kParamHitPoints] != -1) p->m_iHitPoints = pRecord->m_nParam[kParamHitPoints];
      const int32_t drop = pRecord->m_nParam[kParamDrop];
      XVector3 point;
      // Only a drop value of 0 or -1 moves the creature to the record's point; with another value
      // it stays where it is.
      if (p && !bKeepDropSpots && (drop == 0 || drop == -1) &&
          LandscapeMan::PlacementToWorld(pRecord->m_fX, pRecord->m_fY, point))
        p->SetPosition(point, true);
      ++k;
    }
    // Chooses between the two layouts. In a custom landscape, or in a plain local game whose
    // record names a team, the blocks are followed; otherwise the records are read straight
    // through.
    if ((bPlain && pRecord->m_nParam[kParamTeam] != -1) || bCustom) {
      ++b;
      // A slot's block is done: the next slot's block starts at 4 s. The
      // slot counter stops at the last slot, so the walk always ends.
      if (s < kNumSlots && b == perSlot[s]) {
        // With teams of 2 and 3, records 0 and 1 go to creatures 0 and 1. The count then reaches
        // 2, the walk jumps to record 4, and records 4 to 6 go to creatures 2 to 4.
        ++s;
        b = 0;
        i = 4 * s;
        continue;
      }
    }
    ++i;
  }
}

// The last resort when the searches fail: draws spots until one is above water and free of
// collisions, then draws a circle into the landscape around it.
void PlobMan::ForcePlobPlacement(uint32_t index) {
  Plob* p = GetPlob(index);
  LandscapeService* pLandMan = LandscapeService::Running();
  if (!p || !pLandMan) return;
  BaseLandscape& land = *pLandMan->GetLandscape();
  const float pixelsAcross = 1.0f / land.GetWorldUnitsPerPixelAcross();
  const float pixelsDown = 1.0f / land.GetWorldUnitsPerPixelDown();
  // World sizes turned into pixels: at half a unit per pixel, 5 units are 10 pixels and 15 units
  // are 30.
  const float dyf = 5.0f * pixelsDown, rf = 15.0f * pixelsAcross;
  // A negative float must not be converted to an unsigned number, so it becomes 0 instead.
  const uint32_t dy = dyf > 0.0f ? (uint32_t)dyf : 0, r = rf > 0.0f ? (uint32_t)rf : 0;
  const float width = land.GetWorldWidth(), height = land.GetWorldHeight();
  float water = 0.0f;
  const bool bWater = g_Backdrop->GetWaterLevel(water);
  float x = 0.0f, y = 0.0f;
  // The same number of draws on every peer: at most kMaxForceAttempts,
  // then the last spot drawn is taken.
  for (uint32_t attempt = 0; attempt < kMaxForceAttempts; ++attempt) {
    // Both numbers are drawn before any test, so each attempt uses two draws whether or not the
    // spot is kept.
    const float u1 = XApp::SSRLogicalRandFloat();
    const float u2 = XApp::SSRLogicalRandFloat();
    // Keeps 15 units from either side: on a width of 1000, x runs from 15 to 985.
    x = 15.0f + (width - 30.0f) * u1;
    y = u2 * height;
    // A spot less than 15 units above the water, or exactly that, is refused; where there is no
    // water level the test is left out.
    if (bWater && !(y > water + 15.0f)) continue;
    uint32_t hits = 0;
    CollisionsService::Instance().SphereCheck(XVector3{x, y, 0.0f}, 15.0f, nullptr, hits, 0);
    if (hits == 0) break;
  }
  const int32_t px = (int32_t)std::floor(x * pixelsAcross + 0.5f);
  // The picture's rows count downwards, so taking dy off puts the centre of the circle above the
  // creature. For a height of 700, a spot 200 rows up and a dy of 10, the centre is at row 490.
  const int32_t py = land.GetImageHeight() - (int32_t)std::floor(y * pixelsDown + 0.5f) - (int32_t)dy;
  land.DrawCircle(px, py, (int32_t)r, (int32_t)r, 1, false);
  p->SetPosition(XVector3{x, y, 0.0f}, true);
  p->SetActive(true);
}

// Inactive creatures are left out, and null is returned when no active one exists. Of two at the
// same distance the lower index wins.
Plob* PlobMan::GetNearestPlob(const XVector3& point) const {
  Plob* pBest = nullptr;
  float best = 0.0f;
  for (uint32_t i = 0; i < m_uNumPlobs; ++i) {
    Plob* p = m_Plobs[i];
    if (!p || !p->IsActive()) continue;
    const XVector3& v = p->GetPosition();
    const float dx = v.x - point.x, dy = v.y - point.y, dz = v.z - point.z;
    const float d = dx * dx + dy * dy + dz * dz;
    if (!pBest || d < best) {
      pBest = p;
      best = d;
    }
  }
  return pBest;
}

void PlobMan::ProdNearbyPlobs(const XVector3& point, float radius, const Plob* pExclude, bool bSkipCurrent) {
  // While the phantom is running, it is the one skipped here, not the creature it stands in for.
  const Plob* pSkip = bSkipCurrent ? GetCurrentPlob() : nullptr;
  for (Plob* p : m_Plobs) {
    if (!p || p == pExclude || p == pSkip || !p->IsActive() || !p->IsAtRest()) continue;
    // The states are single bits, so one mask tests both. Creatures already falling or blasted are
    // left to their own movement.
    if (p->m_eState & (Plob::Falling | Plob::Blasted)) continue;
    const CollisionVolume* pVolume = p->FindPlobVolume();
    if (!pVolume) continue;
    const float dx = pVolume->m_vCentre.x - point.x, dy = pVolume->m_vCentre.y - point.y,
                dz = pVolume->m_vCentre.z - point.z;
    // Measured to the edge of the creature's volume: a radius of 10 and a volume of radius 5 reach
    // 15 between centres.
    const float reach = radius + pVolume->m_fRadius;
    // Taking it off its rest makes it subject to movement again, for instance when the ground
    // beside it has changed.
    if (dx * dx + dy * dy + dz * dz <= reach * reach) p->SetAtRest(false);
  }
}

// Finds the lowest creature that has no hit points left but has not begun to die or drown, so
// repeated calls move on as each one enters such a state. Gives -1 when there is none.
int32_t PlobMan::GetFirstNewlyKilledPlobIndex() const {
  for (uint32_t i = 0; i < m_uNumPlobs; ++i) {
    const Plob* p = m_Plobs[i];
    if (p && p->IsActive() && p->m_iHitPoints == 0 && p->m_eState != Plob::Dying && p->m_eState != Plob::Drowning)
      return (int32_t)i;
  }
  return -1;
}

// Builds a small bit set. The phantom gives 0 and a missing creature 1.
uint32_t PlobMan::GetPlobFeedback() const {
  const Plob* p = GetCurrentPlob();
  if (!p) return 1;
  const uint32_t f = p->m_uFlags;
  if (f & Plob::kFlagPhantom) return 0;
  uint32_t r = 0;
  // An active creature whose turn is not over adds nothing here; otherwise the value is 1, or 3
  // with flag 0x2000. The top flag bit adds 4 to either, so 7 is the largest result.
  if (!((f & Plob::kFlagActive) && !(f & Plob::kFlagTurnOver))) r = (f & 0x2000) ? 3 : 1;
  if (f & 0x80000000u) r |= 4;
  return r;
}

// Poison always leaves one hit point after the damage already pending. With 10 hit points and 4
// pending the room is 5, so poison of 8 is cut to 5; with 5 and 4 the room is 0 and nothing is
// taken.
int32_t PlobMan::PoisonAmount(int32_t hitPoints, int32_t pending, int32_t poison) {
  const int32_t room = hitPoints - pending - 1;
  if (room <= 0) return 0;
  return poison < room ? poison : room;
}

// A negative result is healing and a positive one damage.
int32_t PlobMan::TotemAmount(int32_t score, int32_t hitPoints, int32_t pending) {
  if (score < 0) {
    // Healing is at most 2 and stops at 250: 249 hit points give -1, and 250 or more give 0. A
    // creature at 0 is not brought back.
    const int32_t room = 250 - hitPoints;
    if (hitPoints == 0 || room <= 0) return 0;
    return -(room < 2 ? room : 2);
  }
  // Totem damage follows the poison rule and so cannot kill.
  if (score > 0) return PoisonAmount(hitPoints, pending, 2);
  return 0;
}

void PlobMan::ApplyPendingDamage() {
  for (uint32_t i = 0; i < m_uNumPlobs; ++i)
    if (Plob* p = m_Plobs[i]) p->ApplyPendingDamage();
}

void PlobMan::AppendPoisonDamage() {
  for (Plob* p : m_Plobs) {
    if (!p || !(p->m_uFlags2 & Plob::kFlag2Poisoned)) continue;
    // Pending damage is counted in, so poison queued after other damage still leaves its one hit
    // point.
    const int32_t amount = PoisonAmount(p->m_iHitPoints, p->m_iPendingDamage, (int32_t)GameOptions::GetPoisonDamage());
    if (amount > 0) p->AddPendingDamage(amount, false, false);
  }
}

void PlobMan::ActivateSuddenDeath() {
  const SchemeData* pScheme = CommonGameData::c_pTheInstance ? CommonGameData::GetScheme() : nullptr;
  // A scheme health of 255 exempts the whole game from sudden death.
  if (pScheme && pScheme->GetPlobHealth() == 255) return;
  for (uint32_t i = 0; i < m_uNumPlobs; ++i) {
    Plob* p = m_Plobs[i];
    // Creatures at 0 are left out; setting them to 1 would bring the dead back.
    if (p && p->IsActive() && p->m_iHitPoints != 0) p->m_iHitPoints = 1;
  }
}

// Each slot with an active totem lowers the score of the slots in the totem's group by one and
// raises that of the others. With two opposed groups and one totem each, the scores cancel to 0.
void PlobMan::GetTotemScores(int32_t score[kNumSlots]) {
  for (uint32_t j = 0; j < kNumSlots; ++j) score[j] = 0;
  const uint32_t slots = CommonGameData::c_pTheInstance ? CommonGameData::GetGameSlotCount() : 0;
  auto groupOf = [](uint32_t slot) -> uint32_t {
    TeamData* pTeam = CommonGameData::GetGameSlotTeam(slot);
    return pTeam ? pTeam->GetAlliedGroup() : 0u;
  };
  for (uint32_t s = 0; s < slots && s < kNumSlots; ++s) {
    uint32_t totemGroup = 0;
    if (!g_BattleObjects->GetActiveTotem(s, totemGroup)) continue;
    for (uint32_t j = 0; j < slots && j < kNumSlots; ++j) score[j] += groupOf(j) == totemGroup ? -1 : 1;
  }
}

void PlobMan::ApplyTotemEffects() {
  int32_t score[kNumSlots];
  GetTotemScores(score);
  for (Plob* p : m_Plobs) {
    // The team indexes the local score array, so one outside it has to be passed over.
    if (!p || p->m_uTeam >= kNumSlots) continue;
    const int32_t amount = TotemAmount(score[p->m_uTeam], p->m_iHitPoints, p->m_iPendingDamage);
    if (amount != 0) p->AddPendingDamage(amount, false, false);
  }
}

// Moves each mark on by one step per call: 1 becomes 2 and 3 becomes 0. The values 0 and 2 stay as
// they are, so whatever takes a mark from 2 to 3 lies outside this method.
void PlobMan::ProcessMarkedForDeath() {
  for (Plob* p : m_Plobs) {
    if (!p) continue;
    const uint32_t mark = p->GetMarkedForDeath();
    if (mark == 1)
      p->SetMarkedForDeath(2);
    else if (mark == 3)
      p->SetMarkedForDeath(0);
  }
}

void PlobMan::TriggerInvisibility(uint32_t team) {
  // Played once for the team, not once per creature.
  SoundMan::PlaySound((SoundMan::BankID)18, 13);
  for (Plob* p : m_Plobs)
    if (p && p->m_uTeam == team && p->IsActive() && p->m_iHitPoints != 0) p->TriggerInvisibility();
}

// Works in two passes. The first finds each creature a destination and stands it there, and the
// second puts them all back, so on return they are at home with the destination in m_vTargetPos.
void PlobMan::EmergencyTeleport(uint32_t team) {
  LandscapeService* pLandMan = LandscapeService::Running();
  if (!pLandMan) {
    g_PlobsVAZ_LogContext.Warning().PrintF("PlobMan: no landscape; the emergency teleport moves nobody\n");
    return;
  }
  XVector3 home[kMaxPlobs];
  bool bMoved[kMaxPlobs] = {};
  for (uint32_t i = 0; i < kMaxPlobs; ++i) {
    Plob* p = m_Plobs[i];
    if (!p || p->m_uTeam != team || !p->IsActive() || p->m_iHitPoints == 0) continue;
    XVector3 point = {0.0f, 0.0f, 0.0f};
    // Asks for a wide spot first and settles for a narrow one. A creature for which both searches
    // fail is not teleported.
    if (!pLandMan->GetRandomPlacement(10.0f, true, point, 0, 0, 1000) &&
        !pLandMan->GetRandomPlacement(4.0f, true, point, 0, 0, 1000))
      continue;
    home[i] = p->GetPosition();
    bMoved[i] = true;
    // Set before the teleport starts, so that the start already finds its destination.
    p->m_vTargetPos = point;
    p->StartEmergencyTeleport();
    // Standing on its spot keeps the later searches away from it.
    p->SetPosition(point, true);
  }
  // Only entries marked as moved have a home stored; the others in that array were never filled.
  for (uint32_t i = 0; i < kMaxPlobs; ++i)
    if (bMoved[i]) m_Plobs[i]->SetPosition(home[i], true);
}

// Mode 0 takes the skin from the team, mode 1 from its alliance, so allies look alike. An unknown
// slot, group or mode gives skin 0.
uint32_t PlobMan::GetSlotSkinIndex(uint32_t slot) {
  if (!CommonGameData::c_pTheInstance || slot >= CommonGameData::GetGameSlotCount()) return 0;
  // Without a profile the teams wear their own skins.
  switch (UserProfileMan::GetCurrent() ? UserProfileMan::GetSkinColourMode() : 0) {
    case 0: {
      TeamData* pTeam = CommonGameData::GetGameSlotTeam(slot);
      return pTeam ? pTeam->GetSkin() : 0u;
    }
    case 1: {
      const uint32_t group = CommonGameData::GetGameSlotAlliedGroup(slot);
      return group < kNumSlots ? kAlliedGroupSkins[group] : 0u;
    }
    default:
      return 0;
  }
}

uint32_t PlobMan::GetPlobSkinIndex(const Plob* pPlob) const { return pPlob ? GetSlotSkinIndex(pPlob->m_uTeam) : 0; }

void PlobMan::SetPlobAddons() {
  if (!CommonGameData::c_pTheInstance) return;
  // Counts creatures across the slots just as Initialize hands them out, so n is the table index
  // of the k-th creature of the slot.
  uint32_t n = 0;
  const uint32_t slots = CommonGameData::GetGameSlotCount();
  for (uint32_t s = 0; s < slots; ++s) {
    TeamData* pTeam = CommonGameData::GetGameSlotTeam(s);
    if (!pTeam || pTeam->GetNumPlobs() == 0) continue;
    const uint32_t skin = GetSlotSkinIndex(s);
    for (uint32_t k = 0; k < pTeam->GetNumPlobs() && n < kMaxPlobs; ++k, ++n) {
      Plob* p = m_Plobs[n];
      // The loop still advances both counters here, so a missing creature does not shift the ones
      // after it to the wrong team.
      if (!p) continue;
      EntityVisualsService::Instance().DressPlob(pTeam->GetHelmet(), (unsigned char)skin, n, p->GetMesh(), false,
                                                 false);
    }
  }
}

void PlobMan::ResetPlobAnims() { Plob::ResetStaticAnimIDs(); }

// Adds a creature at the end of the table, inactive and far off the landscape. Gives null when the
// table is full or the object cannot be made.
Plob* PlobMan::CreateDummyPlob() {
  if (m_uNumPlobs >= kMaxPlobs) return nullptr;
  Plob* p = MakePlob(m_uNumPlobs);
  if (!p) return nullptr;
  p->SetPosition(-9999.99f, -9999.99f, true);
  p->SetAtRest(true);
  p->m_iHitPoints = 255;
  p->m_uFlags |= Plob::kFlagDummy;
  p->SetActive(false);
  p->ResetRuvaUtilityStatus();
  return p;
}

// Keeps creature 0 and removes the rest by position alone; kFlagDummy is not looked at, so this
// suits only games in which the real creature is the first.
void PlobMan::RemoveDummyPlobs() {
  for (uint32_t i = 1; i < kMaxPlobs; ++i) {
    Plob* p = m_Plobs[i];
    if (!p) continue;
    p->SetActive(false);
    // Taken out of the task tree first; the table's own reference keeps the object alive until the
    // Release below.
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->KillChild(this, p);
    p->Release();
    m_Plobs[i] = nullptr;
  }
  if (m_uNumPlobs > 1) m_uNumPlobs = 1;
  // An index that pointed at a removed creature must not stay current.
  if (m_iCurrent >= (int32_t)m_uNumPlobs) m_iCurrent = -1;
}

void PlobMan::PlaceDeathMesh(Plob* pPlob, bool bShow) {
  BaseMesh* pMesh = m_pDeathPlunger.Get();
  if (!pMesh) return;
  // Hiding destroys the mesh but keeps the object, so that a later call can create it again.
  if (!bShow || !pPlob) {
    if (pMesh->m_pMesh) pMesh->DestroyMesh();
    return;
  }
  if (!pMesh->m_pMesh) pMesh->CreateMesh(BaseMesh::kOwnScene);
  // Creating the mesh can leave nothing behind, and then there is nothing to place.
  if (!pMesh->m_pMesh) return;
  const float scale = 1.5f * pPlob->m_fScale;
  pMesh->m_pMesh->SetPosition(pPlob->GetPosition(), true);
  pMesh->m_pMesh->SetOrientation(pPlob->GetOrientation(), true);
  pMesh->m_pMesh->SetScale(XVector3{scale, scale, scale}, true);
}

void PlobMan::ResetStoredPlobPendingDamage() {
  for (int32_t& d : m_StoredPendingDamage) d = 0;
}

// ---- Snapshot -------------------------------------------------------------

uint32_t PlobMan::GetDataSize() { return kRecordSize + TaskObject::GetDataSize(); }

// Writes the manager's own state, not the creatures behind the table. RestoreFrom reads the same
// fields in the same order and widths, so a change here needs its twin there.
uint32_t PlobMan::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutS32(m_iCurrent);
  n += out.PutU32(m_uNumPlobs);
  n += out.PutU8(m_bPlacementPending);
  n += out.PutU8(m_uReserved);
  n += out.PutU8(m_Number.IsShown() ? 1 : 0);
  // A filler byte that rounds the flags up to four; RestoreFrom reads it and ignores it.
  n += out.PutU8(0);
  n += out.PutU32(m_Number.GetValue());
  n += out.PutFloat(m_Number.GetPosition().x);
  n += out.PutFloat(m_Number.GetPosition().y);
  n += out.PutFloat(m_Number.GetPosition().z);
  n += out.PutS32(m_iPendingWeaponUtility);
  n += out.PutU32(m_uLastSpeechTime);
  // The order of these words is repeated in RestoreFrom, where the same list is made of pointers.
  const uint32_t padWords[11] = {m_Pad.m_uLast,     m_Pad.m_uHeld,      m_Pad.m_uReleased, m_Pad.m_uPressed,
                                 m_Pad.m_uLatched,  m_Pad.m_uLast2,     m_Pad.m_uHeld2,    m_Pad.m_uPressed2,
                                 m_Pad.m_uLatched2, m_Pad.m_uReleased2, m_Pad.m_uStamp};
  for (uint32_t w : padWords) n += out.PutU32(w);
  for (int8_t axis : m_Pad.m_Axes) n += out.PutU8((uint8_t)axis);
  n += out.PutS16(m_Pad.m_nMouseX);
  n += out.PutS16(m_Pad.m_nMouseY);
  n += out.PutU8((uint8_t)m_Pad.m_nMouseDX);
  n += out.PutU8((uint8_t)m_Pad.m_nMouseDY);
  for (int32_t d : m_StoredPendingDamage) n += out.PutS32(d);
  return n + TaskObject::SnapshotTo(out);
}

// Reads everything into locals before touching a member, so a refused snapshot, or a pass that
// does not apply, leaves this class's fields as they were.
uint32_t PlobMan::RestoreFrom(SnapshotReader& in) {
  uint32_t u32[5];
  uint8_t flags[4];
  float position[3];
  uint32_t pad[11];
  uint8_t axes[VPadStatus::kNumAxes];
  uint16_t mouse[2];
  uint8_t mouseDelta[2];
  int32_t damage[kMaxPlobs];
  uint32_t n = in.GetU32(u32[0]);
  n += in.GetU32(u32[1]);
  for (uint8_t& f : flags) n += in.GetU8(f);
  n += in.GetU32(u32[2]);
  for (float& f : position) n += in.GetFloat(f);
  n += in.GetU32(u32[3]);
  n += in.GetU32(u32[4]);
  for (uint32_t& w : pad) n += in.GetU32(w);
  for (uint8_t& a : axes) n += in.GetU8(a);
  for (uint16_t& m : mouse) n += in.GetU16(m);
  for (uint8_t& m : mouseDelta) n += in.GetU8(m);
  for (int32_t& d : damage) {
    uint32_t v = 0;
    n += in.GetU32(v);
    d = (int32_t)v;
  }
  int32_t current = (int32_t)u32[0];
  // The index must be -1 or below the count: with 4 creatures, 3 is accepted and 4 refused. Both
  // later index the table, so a bad pair must not get through.
  if (u32[1] > kMaxPlobs || current < -1 || (current >= 0 && (uint32_t)current >= u32[1])) {
    g_PlobsVAZ_LogContext.Error().PrintF("PlobMan: snapshot refused (count %u, current %d)\n", (unsigned)u32[1],
                                         (int)current);
    in.Fail();
  }
  // The base part is read even after a refusal, so the byte count returned still covers the whole
  // record.
  n += TaskObject::RestoreFrom(in);
  // From here on the members are written, and only when the reader is applying and nothing has
  // failed.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_iCurrent = current;
  m_uNumPlobs = u32[1];
  m_bPlacementPending = flags[0];
  m_uReserved = flags[1];
  m_Number.Restore(flags[2] != 0, u32[2], XVector3{position[0], position[1], position[2]});
  m_iPendingWeaponUtility = (int32_t)u32[3];
  m_uLastSpeechTime = u32[4];
  uint32_t* padWords[11] = {&m_Pad.m_uLast,     &m_Pad.m_uHeld,      &m_Pad.m_uReleased, &m_Pad.m_uPressed,
                            &m_Pad.m_uLatched,  &m_Pad.m_uLast2,     &m_Pad.m_uHeld2,    &m_Pad.m_uPressed2,
                            &m_Pad.m_uLatched2, &m_Pad.m_uReleased2, &m_Pad.m_uStamp};
  for (uint32_t i = 0; i < 11; ++i) *padWords[i] = pad[i];
  for (uint32_t i = 0; i < VPadStatus::kNumAxes; ++i) m_Pad.m_Axes[i] = (int8_t)axes[i];
  m_Pad.m_nMouseX = (int16_t)mouse[0];
  m_Pad.m_nMouseY = (int16_t)mouse[1];
  m_Pad.m_nMouseDX = (int8_t)mouseDelta[0];
  m_Pad.m_nMouseDY = (int8_t)mouseDelta[1];
  std::memcpy(m_StoredPendingDamage, damage, sizeof(damage));
  return n;
}

void PlobMan::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) { TaskObject::CompareSnaps(pFirst, pSecond); }

// Without a current creature the answer is 0, which is also the number of the first slot, so the
// two cases look the same to the caller.
uint32_t PlobMan::GetRunningCurrentTeam() {
  const Plob* p = GetRunningCurrentPlob();
  return p ? p->m_uTeam : 0;
}

// -1 stands for no current creature. While the phantom is running, the answer is the phantom's
// weapon.
int32_t PlobMan::GetCurrentWeaponUtilityID() const {
  const Plob* p = GetCurrentPlob();
  return p ? (int32_t)p->GetWeaponUtilityID() : -1;
}
