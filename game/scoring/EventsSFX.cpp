/*
 * Shows the golf event banners and plays the sounds, creature animations, fireworks, hole
 * introduction and letterbox bars that go with them. The turn flow calls in at the start, the
 * execution and the end of a shot; those checks read EventsManager's record for the team on turn
 * and pick a row of the event table. StartEvent launches that row and holds it as the current
 * record, and LogicUpdate lets it go once the banner clip is over. While a record is held, further
 * events are dropped, so the order of the checks decides which event wins. Meshes made here are
 * child tasks of this entity.
 */
#include "scoring/EventsSFX.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "XS/XGroup.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "base/PlayEvents.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/api/ICreatures.h"
#include "data/CommonGameData.h"
#include "frontend/api/IFrontEnd.h"
#include "golf/api/IWeapons.h"
#include "online/api/INetwork.h"
#include "physics/api/ICollisions.h"
#include "scoring/EventTexturesAction.h"
#include "scoring/EventsManager.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/StatsMan.h"
#include "shell/api/IApplication.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "turns/api/IGameLogic.h"
#include "turns/api/ITurns.h"
#include "visuals/BaseMesh.h"

ZYM_DEFINE_CLASS_FULL(EventsSFX, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6D41A9C3, 0x52E8,
                      0x4B07, 0x9F3A, 0x1C7E0B58D264);
ZYM_INTERFACE_MAP(EventsSFX, ZYM_INTERFACE(IXSerializable));

namespace {

// Short aliases that keep a table row on one line. A row holds the lookup name, up to three
// pictures, the banner clip, two sound ids, their two banks, the creature sound and the creature
// animation; N marks a slot that StartEvent skips.
constexpr int32_t N = EventsSFX::kNone;
constexpr int32_t B = EventsSFX::kRuvaGameBank;

// Creature animations by index.
constexpr int32_t kWin5 = 0;
// These indices select a string in g_cEventPlobAnims, so the two lists must keep the same order.
constexpr int32_t kThumbsUp = 1;
constexpr int32_t kTantrum2 = 2;

// Scenes and placement.
constexpr unsigned char kBannerScene = 255;
constexpr unsigned char kFireworksScene = 19;
constexpr unsigned char kGloomScene = 20;
constexpr float kBannerScale = 6.0f;
constexpr float kEventScale = 4.0f;
constexpr float kHoleIntroScale = 6.8f;
constexpr float kHoleIntroLateScale = 5.1f;
// Holes count from 0 here, so 17 is the eighteenth hole and still gets the large scale; hole 18
// and up get the smaller one.
constexpr uint32_t kLastLargeIntroHole = 17;
constexpr float kLetterboxWideScale = 3.5f;
constexpr float kLetterboxScale = 4.75f;
// Multiplied by the clip speed of 3 where it is used, which gives a start time of 51.
constexpr float kLetterboxSettleSeconds = 17.0f;
constexpr float kFireworksScale = 0.22f;
constexpr float kGloomScale = 0.6f;
const XVector3 kScreenCentre{240.0f, 160.0f, 0.0f};
const XVector3 kGloomPosition{240.0f, 144.0f, 0.0f};

// Turn logic main states the keepie-uppies end on.
constexpr uint32_t kTurnState_EndingTurn = 10;
constexpr uint32_t kTurnState_EndEvents = 25;

// Shot qualities, par results and surfaces of the shot events.
constexpr uint32_t kQuality_Overdrive = 1;
// The qualities, surfaces, par results and bits here repeat the numbers of EventsManager's enums
// and constants. Nothing ties the two sets together at compile time, so a change there has to be
// made here as well.
constexpr uint32_t kQuality_Mishit = 3;
constexpr uint32_t kSurface_Fairway = 0;
constexpr uint32_t kSurface_Green = 1;
constexpr uint32_t kSurface_Rough = 2;
constexpr uint32_t kSurface_Sand = 3;
constexpr uint32_t kSurface_Stone = 4;
constexpr uint32_t kSurface_None = 5;
constexpr uint32_t kPar_HoleInOne = 1;
constexpr uint32_t kPar_Eagle = 5;
constexpr uint32_t kPar_Birdie = 6;
constexpr uint32_t kPar_Par = 7;
constexpr uint32_t kPar_Bogey = 8;
constexpr uint32_t kPar_DoubleBogey = 9;
constexpr uint32_t kPar_TripleBogey = 10;
constexpr uint32_t kBit_Water = 4;
constexpr uint32_t kBit_BlewUpCivilian = 6;

// Achievements of a holed ball.
constexpr uint32_t kAch_TweetTweet = 9;
constexpr uint32_t kAch_WheresThePrey = 10;
constexpr uint32_t kAch_ThatsAWingSpan = 11;
constexpr uint32_t kAch_FlukeOrSkill = 12;
constexpr uint32_t kAch_GettingTheHangOfIt = 13;
constexpr uint32_t kAch_GentlyStrokes = 16;

// Turn counter of the match statistics counting green landings.
constexpr uint32_t kStat_GreenLandings = 28;
// The comparison is strict: a flight of exactly 300 does not count as long.
constexpr float kLongShotDistance = 300.0f;

// Crowd sounds.
constexpr EventsSFX::CrowdSounds kCrowdHoled{{116, 72, 71}};
constexpr EventsSFX::CrowdSounds kCrowdClose{{75, 161, 74}};
constexpr EventsSFX::CrowdSounds kCrowdMissed{{77, 78, 79}};
constexpr EventsSFX::CrowdSounds kCrowdVeryClose{{162, 163, 73}};
constexpr EventsSFX::CrowdSounds kCrowdNear{{76, 76, 76}};

// The team whose turn it is; team 0 without a turn logic.
uint32_t TurnTeam() {
  // A slot outside 0 to 3 also falls back to team 0, so the result can always index a team record.
  int32_t slot = 0;
  if (!g_InGame->GetTurnSlot(slot) || slot < 0 || slot > 3) return 0;
  return uint32_t(slot);
}

// Without game data the type is 0, which CheckForEndEvents treats as ordinary golf rather than as
// a challenge.
uint32_t GolfGameType() { return CommonGameData::c_pTheInstance ? CommonGameData::GetRuvaGameType() : 0; }

}  // namespace

// clang-format off
const EventsSFX::EventSFXData EventsSFX::g_EventSFXTable[kNumEvents] = {
    /* 0 */ {"", {"HoleIntro.tga", nullptr, nullptr}, "InR", {N, N}, {N, N}, N, N},
    /* 1 */ {"", {}, nullptr, {N, N}, {N, N}, N, N},
    /* 2 */ {"", {}, nullptr, {N, N}, {N, N}, N, N},
    /* 3 */ {"", {}, nullptr, {N, N}, {N, N}, N, N},
    /* 4 */ {"GE_Overdrive", {"Action/event_overdrive.tga", nullptr, nullptr}, "DropInDropOut", {71, N}, {B, N}, 50, N},
    /* 5 */ {"", {}, nullptr, {74, N}, {B, N}, N, N},
    /* 6 */ {"", {}, nullptr, {76, N}, {B, N}, N, N},
    /* 7 */ {"", {}, nullptr, {79, N}, {B, N}, N, N},
    /* 8 */ {"", {}, nullptr, {81, N}, {B, N}, 29, N},
    /* 9 */ {"GE_HoleInOne", {"EndShot/event_holeinone.tga", nullptr, nullptr}, "InLOutR2", {72, N}, {B, N}, 0, kWin5},
    /* 10 */ {"", {"EndShot/event_albatross.tga", nullptr, nullptr}, "InROutL2", {72, N}, {B, N}, 0, kWin5},
    /* 11 */ {"GE_Eagle", {"EndShot/event_eagle.tga", nullptr, nullptr}, "InLOutR2", {72, N}, {B, N}, 2, kWin5},
    /* 12 */ {"", {}, nullptr, {N, N}, {N, N}, 2, N},
    /* 13 */ {"", {"EndShot/event_eagle.tga", nullptr, nullptr}, "InLOutR2", {72, N}, {B, N}, 2, kWin5},
    /* 14 */ {"GE_Birdie", {"EndShot/event_birdie.tga", nullptr, nullptr}, "InROutL2", {72, N}, {B, N}, 10, kWin5},
    /* 15 */ {"GE_Par", {"EndShot/event_par.tga", nullptr, nullptr}, "InLOutR2", {72, N}, {B, N}, 27, kThumbsUp},
    /* 16 */ {"", {}, nullptr, {N, N}, {N, N}, 27, kWin5},
    /* 17 */ {"GE_Birdie", {"EndShot/event_birdie.tga", nullptr, nullptr}, "InROutL2", {72, N}, {B, N}, 10, kWin5},
    /* 18 */ {"GE_Green", {"green Left.tga", "green Right.tga", "shaddow.tga"}, "DropInDropOut", {N, N}, {N, N}, 10, N},
    /* 19 */ {"GE_Green", {"SurfaceType/event_green.tga", nullptr, nullptr}, "DropInDropOut", {N, N}, {N, N}, 10, N},
    /* 20 */ {"", {"EndShot/event_par.tga", nullptr, nullptr}, "InLOutR2", {72, N}, {B, N}, 27, kThumbsUp},
    /* 21 */ {"", {}, nullptr, {N, N}, {N, N}, 36, N},
    /* 22 */ {"", {"EndShot/event_bogey.tga", nullptr, nullptr}, "InLOutR2", {80, N}, {B, N}, 38, kTantrum2},
    /* 23 */ {"", {"EndShot/event_doublebogey.tga", nullptr, nullptr}, "InROutL2", {79, N}, {B, N}, 36, kTantrum2},
    /* 24 */ {"GE_Fairway", {"SurfaceType/event_fairway.tga", nullptr, nullptr}, "DropInDropOut", {76, N}, {B, N}, N, N},
    /* 25 */ {"GE_Bunker", {"SurfaceType/event_bunker.tga", nullptr, nullptr}, "DropInDropOut", {79, N}, {B, N}, 45, N},
    /* 26 */ {"GE_Rough", {"SurfaceType/event_rough.tga", nullptr, nullptr}, "DropInDropOut", {79, N}, {B, N}, N, N},
    /* 27 */ {"GE_Stone", {"SurfaceType/event_stone.tga", nullptr, nullptr}, "DropInDropOut", {76, N}, {B, N}, N, N},
    /* 28 */ {"", {}, nullptr, {N, N}, {N, N}, N, N},
    /* 29 */ {"", {}, nullptr, {N, N}, {N, N}, N, N},
    /* 30 */ {"", {}, nullptr, {N, N}, {N, N}, N, N},
    /* 31 */ {"", {"EndShot/event_triplebogey.tga", nullptr, nullptr}, "InLOutR2", {81, N}, {B, N}, 28, kTantrum2},
    /* 32 */ {"WaterHazard", {"EndShot/event_drink.tga", nullptr, nullptr}, "DropInDropOut", {N, N}, {N, N}, 45, N},
    /* 33 */ {"", {"EndShot/event_outofbounds.tga", nullptr, nullptr}, "DropInDropOut", {N, N}, {N, N}, 45, N},
    /* 34 */ {"", {}, nullptr, {N, N}, {N, N}, 26, N},
    /* 35 */ {"GE_Lambchops", {}, nullptr, {N, N}, {N, N}, N, N},
    /* 36 */ {"", {}, nullptr, {N, N}, {N, N}, N, N},
    /* 37 */ {"", {}, nullptr, {N, N}, {N, N}, N, N},
    /* 38 */ {"", {}, nullptr, {N, N}, {N, N}, N, N},
    /* 39 */ {"", {}, nullptr, {N, N}, {N, N}, N, N},
    /* 40 */ {"", {}, nullptr, {N, N}, {N, N}, N, N},
    /* 41 */ {"", {}, nullptr, {N, N}, {N, N}, N, N},
    /* 42 */ {"", {}, nullptr, {N, N}, {N, N}, N, N},
    /* 43 */ {"", {}, nullptr, {N, N}, {N, N}, N, N},
    /* 44 */ {"", {}, nullptr, {N, N}, {N, N}, N, N},
    /* 45 */ {"", {}, nullptr, {N, N}, {N, N}, N, N},
    /* 46 */ {"", {}, nullptr, {N, N}, {N, N}, N, N},
    /* 47 */ {"", {}, nullptr, {N, N}, {N, N}, N, N},
    /* 48 */ {"", {}, nullptr, {N, N}, {N, N}, N, N},
    /* 49 */ {"GE_Cannonball", {"Inter/event_cannonball.tga", nullptr, nullptr}, "DropInDropOut", {N, N}, {N, N}, N, N},
    /* 50 */ {"GE_Lift", {"Inter/event_allaboard.tga", nullptr, nullptr}, "DropInDropOut", {N, N}, {N, N}, N, N},
    /* 51 */ {"GE_Teleport", {"Inter/event_beamup.tga", nullptr, nullptr}, "DropInDropOut", {N, N}, {N, N}, N, N},
    /* 52 */ {"", {"Challenge/event_challengeover.tga", nullptr, nullptr}, "DropInDropOut", {73, N}, {B, N}, N, N},
    /* 53 */ {"", {"Challenge/event_challengeover.tga", nullptr, nullptr}, "DropInDropOut", {79, N}, {B, N}, N, N},
};
// clang-format on

const char* const EventsSFX::g_cEventPlobAnims[3] = {"Win5", "ThumbsUp", "Tantrum2"};

// PlayAnim uses entry 1 for the hole introduction and entry 0 for the other events.
const XVector3 EventsSFX::g_sEventMeshPosition[kNumEventPositions] = {
    {240.0f, 200.0f, 0.0f}, {240.0f, 137.0f, 0.0f}, {240.0f, 27.0f, 0.0f}};

EventsSFX* EventsSFX::c_pTheInstance = nullptr;

EventsSFX::EventsSFX() { c_pTheInstance = this; }

// The instance pointer is cleared only if it still points here, so destroying an older object does
// not cut off a newer one that has taken over.
EventsSFX::~EventsSFX() {
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
  m_pFireworksSound = nullptr;
  m_pFireworksMesh = nullptr;
  m_pHoleIntroOverlay = nullptr;
  m_pFadingOverlay = nullptr;
  m_pLetterboxMesh = nullptr;
  m_pBannerMesh = nullptr;
}

// ---- Meshes -----------------------------------------------------------------

ZymPtr<BaseMesh> EventsSFX::MakeMesh(const char* pName, unsigned char scene) {
  // Creates the mesh task, hangs it under this entity in the task tree and then loads the named
  // resource into the given scene. The result may be null, and the mesh instance inside it may be
  // missing too, so callers test both before touching m_pMesh. A mesh that has to go before this
  // entity does is taken out with KillChild, as ReleaseFadingOverlay does.
  ZymPtr<BaseMesh> pMesh(ZymCreate<BaseMesh>());
  if (!pMesh) return pMesh;
  pMesh->Initialize();
  if (TaskMan* pMan = TaskMan::c_pTheInstance) {
    pMan->AddChild(this, pMesh.Get());
    pMan->m_bTreeChanged = 1;
  }
  pMesh->InitialiseMesh(pName);
  pMesh->CreateMesh(scene);
  return pMesh;
}

void EventsSFX::HideMesh(BaseMesh* pMesh) {
  if (pMesh && pMesh->m_pMesh) pMesh->m_pMesh->SetVisibility(false);
}

void EventsSFX::ShowMesh(BaseMesh* pMesh) {
  if (pMesh && pMesh->m_pMesh) pMesh->m_pMesh->SetVisibility(true);
}

// Asks the mesh rather than the event state, because the two can differ: the hole introduction's
// banner stays on screen after its event record has been let go.
bool EventsSFX::IsShotBannerVisible() const {
  return m_pBannerMesh && m_pBannerMesh->m_pMesh && m_pBannerMesh->m_pMesh->GetVisibility();
}

bool EventsSFX::IsLetterboxVisible() const {
  return m_pLetterboxMesh && m_pLetterboxMesh->m_pMesh && m_pLetterboxMesh->m_pMesh->GetVisibility();
}

// ---- Task operations ----------------------------------------------------------

void EventsSFX::Initialize() {
  BaseEntity::Initialize();
  m_pBannerMesh = MakeMesh("EventTexts", kBannerScene);
  if (m_pBannerMesh && m_pBannerMesh->m_pMesh) {
    m_pBannerMesh->m_pMesh->SetPosition(kScreenCentre, false);
    m_pBannerMesh->SetOverallScale(kBannerScale);
  }

  // Clip ids are looked up once, which is why the banner mesh has to be made before this loop. A
  // row without a clip, or a missing banner mesh, gets kNone, and StartEvent then plays the row's
  // sounds without a banner.
  for (uint32_t e = 0; e < kNumEvents; ++e) {
    m_Events[e].pData = &g_EventSFXTable[e];
    const char* pAnim = g_EventSFXTable[e].pBannerAnim;
    m_Events[e].animId = pAnim && m_pBannerMesh ? m_pBannerMesh->GetAnimID(pAnim) : kNone;
  }

  m_pLetterboxMesh = MakeMesh("Borders", kBannerScene);
  if (m_pLetterboxMesh && m_pLetterboxMesh->m_pMesh) {
    m_pLetterboxMesh->m_pMesh->SetPosition(g_App->GetHudCentre(), false);
    m_pLetterboxMesh->SetOverallScale(g_App->IsWideScreen() ? kLetterboxWideScale : kLetterboxScale);
    const int32_t base = m_pLetterboxMesh->GetAnimID("Base");
    if (base >= 0) m_pLetterboxMesh->PlayAnim(uint32_t(base), 1.0f, false, false, 0.0f, false);
    const int32_t out = m_pLetterboxMesh->GetAnimID("Out");
    // The bars start fully out: the clip is played from 17 s in at three
    // times its speed, past any end it has.
    if (out >= 0) m_pLetterboxMesh->PlayAnim(uint32_t(out), 3.0f, false, false, kLetterboxSettleSeconds * 3.0f, false);
  }
  // The bars count as sliding out until LogicUpdate finds their clip finished; it then hides the
  // mesh and moves the state on to kLetterbox_Out.
  m_uLetterboxState = kLetterbox_SlidingOut;

  m_nCurrentEvent = kNoEvent;
  m_pCurrentRecord = nullptr;
  m_bBannerPlaying = false;
  // The banner mesh is not hidden here but in the first LogicUpdate.
  m_bHideBannerNextUpdate = true;
  m_bChipInFireworks = false;
  m_uGreenLandings = 0;
  m_uFireworksOn = 0;

  m_pFireworksMesh = MakeMesh("Fireworks", kFireworksScene);
  if (m_pFireworksMesh && m_pFireworksMesh->m_pMesh) {
    m_pFireworksMesh->m_pMesh->SetPosition(kScreenCentre, false);
    m_pFireworksMesh->m_pMesh->SetOrientation(XVector3{0.0f, 0.0f, 0.0f}, false);
    m_pFireworksMesh->SetOverallScale(kFireworksScale);
    HideMesh(m_pFireworksMesh.Get());
  }
  m_pFireworksSound = BaseSound::Create(kFireworksSound, uint32_t(kRuvaGameBank), true, this);
}

void EventsSFX::CleanUp() {}

int32_t EventsSFX::GraphicUpdate(uint32_t) { return 0; }

// Frees the slot for the next event but leaves the banner mesh as it is, so a caller that wants it
// gone hides it first. Fireworks are stopped here when a chip-in started them; those of a
// tournament hole do not set m_bChipInFireworks.
void EventsSFX::EndEvent() {
  m_pCurrentRecord = nullptr;
  m_bBannerPlaying = false;
  m_nCurrentEvent = kNoEvent;
  if (m_bChipInFireworks) StopFireworks();
}

// Runs in a fixed order: drop a faded overlay, finish the current event, start an event named by a
// course object, then settle the letterbox. The steps after a running banner wait for it, so a
// named event is kept in the record until the banner has gone, and the letterbox state does not
// settle in the meantime.
int32_t EventsSFX::LogicUpdate(uint32_t time) {
  BaseEntity::LogicUpdate(time);
  // HideHoleIntro leaves the overlay here to play its way out; having no current clip is the sign
  // that it has finished.
  if (m_pFadingOverlay && m_pFadingOverlay->GetCurrentAnim() == BaseMesh::kNoAnim) ReleaseFadingOverlay();
  if (m_bHideBannerNextUpdate) {
    HideMesh(m_pBannerMesh.Get());
    m_bHideBannerNextUpdate = false;
  }

  // The hole introduction's closing clip plays without an event record of
  // its own: it is hidden once over all the same (a banner left showing
  // would hold the pause menu back for the rest of the hole).
  if (m_pCurrentRecord || m_bBannerPlaying) {
    if (m_bBannerPlaying) {
      // Both tests must say the clip is running. Once it has stopped or has no time left, the
      // banner is hidden and the event ends in this same update.
      if (m_pBannerMesh && m_pBannerMesh->GetCurrentAnim() != BaseMesh::kNoAnim &&
          m_pBannerMesh->GetAnimTimeLeft() > 0.0f)
        return 16;
      HideMesh(m_pBannerMesh.Get());
    }
    // Also reached by an event that has no banner clip, so a row with nothing but sounds blocks
    // other events just until the next update.
    EndEvent();
  }

  // A course object the ball set off names its banner.
  EventsManager* pEvents = EventsManager::c_pTheInstance;
  const uint32_t team = TurnTeam();
  if (pEvents && pEvents->GetRecord(team).m_GameEventName[0]) {
    // One byte longer than the stored name and zeroed first, so the copy is terminated even if all
    // 32 bytes are in use.
    char name[EventsManager::kEventNameSize + 1] = {};
    std::memcpy(name, pEvents->GetRecord(team).m_GameEventName, EventsManager::kEventNameSize);
    const int32_t event = FindEventByName(name);
    if (event != kNoEvent) StartEvent(event);
    // Cleared whether or not the name was found; an unknown name left in the record would be
    // looked up again on every update and would keep the letterbox code below from running.
    pEvents->ClearGameEventName(team);
    return 16;
  }

  if (m_pLetterboxMesh) {
    // The two sliding states settle when no clip is playing. If a clip was missing and never
    // started, the state therefore still moves on at the next update that gets this far.
    const bool bIdle = m_pLetterboxMesh->GetCurrentAnim() == BaseMesh::kNoAnim;
    if (m_uLetterboxState == kLetterbox_SlidingIn && bIdle) {
      m_uLetterboxState = kLetterbox_In;
    } else if (m_uLetterboxState == kLetterbox_SlidingOut && bIdle) {
      m_uLetterboxState = kLetterbox_Out;
      HideMesh(m_pLetterboxMesh.Get());
    }
  }
  return 16;
}

// The two own words go first and the base class data after them; RestoreFrom reads in the same
// order. The running banner is not part of the data.
uint32_t EventsSFX::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = 0;
  n += out.PutU32(m_uGreenLandings);
  n += out.PutU32(m_uFireworksOn);
  return n + BaseEntity::SnapshotTo(out);
}

uint32_t EventsSFX::RestoreFrom(SnapshotReader& in) {
  uint32_t greenLandings = 0;
  uint32_t fireworksOn = 0;
  uint32_t n = 0;
  n += in.GetU32(greenLandings);
  n += in.GetU32(fireworksOn);
  // The fireworks are on or off; any other value was never written.
  if (!in.IsFailed() && fireworksOn > 1) {
    g_PlobsVAZ_LogContext.Error().PrintF("EventsSFX: snapshot refused (fireworks %u)\n", unsigned(fireworksOn));
    in.Fail();
  }
  // The words are read into locals and stored only when the reader is applying and nothing has
  // failed, so a refused snapshot leaves both members as they were.
  if (in.IsApplying() && !in.IsFailed()) {
    m_uGreenLandings = greenLandings;
    m_uFireworksOn = fireworksOn;
  }
  return n + BaseEntity::RestoreFrom(in);
}

// Brings the picture and the sound into line with the restored m_uFireworksOn, since RestoreFrom
// changes the flag alone. Both branches are needed: fireworks running before the restore must stop
// if the snapshot had none.
void EventsSFX::PostRestoreSnapshot() {
  if (m_pFireworksMesh) m_pFireworksMesh->PostRestoreSnapshot();
  if (m_uFireworksOn) {
    ShowMesh(m_pFireworksMesh.Get());
    if (m_pFireworksSound) m_pFireworksSound->Play(false);
  } else {
    HideMesh(m_pFireworksMesh.Get());
    if (m_pFireworksSound) m_pFireworksSound->Stop();
  }
}

void EventsSFX::CustomSnapshot() {}
void EventsSFX::CustomRestore() {}

uint32_t EventsSFX::GetDataSize() { return kOwnDataSize + BaseEntity::GetDataSize(); }

// ---- Events -------------------------------------------------------------------

int32_t EventsSFX::FindEventByName(const char* pName) {
  // Many rows have an empty name, so an empty search string would match one of them; it is turned
  // away first. Where two rows share a name the lower one is found: GE_Birdie gives 14, not 17,
  // and GE_Green gives 18, not 19.
  if (!pName || !pName[0]) return kNoEvent;
  for (uint32_t e = 0; e < kNumEvents; ++e)
    if (std::strcmp(g_EventSFXTable[e].pName, pName) == 0) return int32_t(e);
  return kNoEvent;
}

// Does nothing while another event holds the slot, so callers with several candidates must start
// the most important one first. Sounds and creature reactions are fired once here and are not
// stopped when the event ends; the held record mainly times the banner.
void EventsSFX::StartEvent(int32_t event) {
  if (m_pCurrentRecord) return;
  if (event < 0 || uint32_t(event) >= kNumEvents) return;
  const EventRecord& record = m_Events[event];
  const EventSFXData& data = g_EventSFXTable[event];
  // Stays false unless PlayAnim really starts a clip; LogicUpdate relies on this to end an event
  // without a banner instead of waiting for one.
  m_bBannerPlaying = false;

  if (m_pBannerMesh && record.animId != kNone && data.pImages[0]) {
    // The pictures are swapped before the clip starts and the mesh is shown, so the banner does
    // not appear with those of the previous event.
    SetEventGraphics(event, m_pBannerMesh->m_pMesh.Get());
    PlayAnim(event, record.animId);
    float scale = kEventScale;
    if (event == kEvent_HoleIntro) {
      const uint32_t hole = CommonGameData::c_pTheInstance ? CommonGameData::GetCurrentHole() : 0;
      scale = hole <= kLastLargeIntroHole ? kHoleIntroScale : kHoleIntroLateScale;
    }
    m_pBannerMesh->SetOverallScale(scale);
  }

  // A sound needs both its id and its bank. Row 4, for example, plays sound 71 from the game bank
  // and skips its second slot, where both are kNone.
  for (uint32_t s = 0; s < kNumSounds; ++s)
    if (data.soundIds[s] != kNone && data.bankIds[s] != kNone)
      SoundMan::PlaySound(SoundMan::BankID(data.bankIds[s]), uint32_t(data.soundIds[s]));

  if (data.plobSoundEvent != kNone) g_Creatures->PlayCurrentPlobSoundEvent(uint32_t(data.plobSoundEvent));
  if (data.plobAnim != kNone) PlayPlobAnim(data.plobAnim);

  m_nCurrentEvent = event;
  m_pCurrentRecord = &record;
}

// Besides playing the clip it places and shows the mesh and sets m_bBannerPlaying, which makes
// LogicUpdate hide the banner when the clip ends. A negative clip id leaves everything untouched.
// HideHoleIntro calls it directly, without an event record.
void EventsSFX::PlayAnim(int32_t event, int32_t anim) {
  if (!m_pBannerMesh || anim < 0) return;
  const XVector3& position = g_sEventMeshPosition[event == kEvent_HoleIntro ? 1 : 0];
  if (m_pBannerMesh->m_pMesh) m_pBannerMesh->m_pMesh->SetPosition(position, false);
  m_pBannerMesh->PlayAnim(uint32_t(anim), 1.0f, false, false, 0.0f, false);
  ShowMesh(m_pBannerMesh.Get());
  m_bBannerPlaying = true;
}

void EventsSFX::PlayPlobAnim(int32_t index) {
  if (index < 0 || index >= int32_t(sizeof(g_cEventPlobAnims) / sizeof(g_cEventPlobAnims[0]))) return;
  g_Creatures->PlayCurrentPlobAnim(g_cEventPlobAnims[index]);
}

// Loads the row's pictures into the bitmaps of the resources EventPlaceHolder1 to
// EventPlaceHolder3, then runs EventTexturesAction over the banner's tree so that its textures
// take them. A picture that fails is logged and skipped, and the others still load.
void EventsSFX::SetEventGraphics(int32_t event, IXResourceInstance* pMeshInstance) {
  if (event < 0 || uint32_t(event) >= kNumEvents) return;
  const XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance;
  if (!pGrm || !pGrm->IsInitialised()) return;
  const XString language = GetEventLanguage();
  uint32_t loaded = 0;
  for (uint32_t k = 0; k < kNumEventImages; ++k) {
    // For the hole introduction the table's file name just marks the slot as used; the real name
    // depends on the course and hole. The placeholder number follows the slot and not the count of
    // loaded pictures, so an empty slot leaves its number out.
    const char* pImage = g_EventSFXTable[event].pImages[k];
    if (!pImage) continue;
    XString image;
    if (event == kEvent_HoleIntro)
      image = GetHoleIntroResourceName();
    else
      image = pImage;
    char name[32];
    std::snprintf(name, sizeof(name), "EventPlaceHolder%u", unsigned(k + 1));
    ZymPtr<IXResourceInstance> pHolder;
    if (GRM::CreateInstance(name, pHolder, kBannerScene, false) < 0 || !pHolder) {
      g_PlobsVAZ_LogContext.Error().PrintF("EventsSFX: no resource \"%s\"\n", name);
      continue;
    }
    pHolder->SetVisibility(false);
    XBitmapDescriptor* pBitmap = dynamic_cast<XBitmapDescriptor*>(pHolder->GetDescriptor());
    if (!pBitmap) continue;
    XString path;
    // A French eagle banner, for instance, is loaded from common:/ET/Fr/EndShot/event_eagle.tga.
    path.PrintF("common:/ET/%s/%s", language.c_str(), image.c_str());
    if (pBitmap->LoadImage(path.c_str()) >= 0)
      ++loaded;
    else
      g_PlobsVAZ_LogContext.Warning().PrintF("EventsSFX: no banner image \"%s\"\n", path.c_str());
  }
  // The banner's textures take the pictures just loaded.
  XMeshInstance* pMesh = dynamic_cast<XMeshInstance*>(pMeshInstance);
  // With no picture loaded there is nothing to hand over, so the swap is left out.
  if (!loaded || !pMesh || !pMesh->GetRoot()) return;
  ZymPtr<EventTexturesAction> pSwap(ZymCreate<EventTexturesAction>());
  if (pSwap) pSwap->Apply(pMesh->GetRoot());
}

// Cuts the current event short. It acts only while a record is held, so it does not touch a hole
// introduction banner whose record has already been let go, nor that banner's closing clip.
void EventsSFX::EndCurrentEventNow() {
  if (!m_pCurrentRecord) return;
  HideMesh(m_pBannerMesh.Get());
  EndEvent();
}

// Without an instance the answer is true, so a caller waiting for the banners is not held up where
// none exist.
bool EventsSFX::AreBannersIdle() { return !c_pTheInstance || c_pTheInstance->GetCurrentEvent() == kNoEvent; }

// ---- The three moments --------------------------------------------------------

void EventsSFX::CheckForStartEvents() {
  EventsManager* pEvents = EventsManager::c_pTheInstance;
  if (!pEvents) return;
  const uint32_t team = TurnTeam();
  // The manager answers 5 when the surface is the one it last reported at a shot start. A second
  // putt in a row from the green therefore gives 5 and starts no event. Predicted results 5, 6 and
  // 7 select rows 1, 2 and 3, which have no banner or sound of their own.
  if (pEvents->GetNewLandShotStartedOn(team, true) == kSurface_Green) {
    switch (pEvents->GetPredictedPar()) {
      case kPar_Eagle:
        StartEvent(1);
        return;
      case kPar_Birdie:
        StartEvent(2);
        return;
      case kPar_Par:
        StartEvent(3);
        return;
      default:
        break;
    }
  }
  if (!m_pCurrentRecord) m_nCurrentEvent = kNoEvent;
}

void EventsSFX::CheckForShotExecution() {
  EventsManager* pEvents = EventsManager::c_pTheInstance;
  if (!pEvents) return;
  // A good shot (2) and an unrated one (0) start nothing. A swing of power 0.9, for example, is
  // above 0.75 but not above 1, is rated good and passes without an event.
  const uint32_t quality = pEvents->GetShotQuality(TurnTeam());
  if (quality == kQuality_Overdrive)
    StartEvent(kEvent_Overdrive);
  else if (quality == kQuality_Mishit)
    StartEvent(kEvent_Mishit);
}

void EventsSFX::CheckForEndEvents() {
  // The two handlers below use the instance without testing it again, so this check has to stay
  // ahead of them.
  if (!EventsManager::c_pTheInstance) return;
  const uint32_t type = GolfGameType();
  const uint32_t team = TurnTeam();
  if (type <= CommonGameData::kRuvaGameType_HotSeat)
    EndOfShotGolf(type, team);
  else
    EndOfShotChallenge(type, team);
}

void EventsSFX::EndOfShotGolf(uint32_t type, uint32_t team) {
  EventsManager* pEvents = EventsManager::c_pTheInstance;
  const uint32_t par = pEvents->GetParResult(team);
  // A par result other than 0 means the ball was holed, and the hazard and surface checks further
  // down are then skipped.
  if (par != 0) {
    bool bVariant = true;
    // The lie value did not go up between the start and the end of the shot. With 2 at the start
    // and 2 at the end the test holds: the achievement is given, whatever the par result, and the
    // plain row is used. With 1 and 2 it fails and eagle, birdie and par use their variant rows.
    if (pEvents->GetRecord(team).m_uStartLieValue >= pEvents->GetRecord(team).m_uLieValue) {
      g_Network->AwardAchievement(kAch_GentlyStrokes);
      bVariant = false;
    }
    switch (par) {
      case kPar_HoleInOne:
        StartEvent(kEvent_HoleInOne);
        g_Network->AwardAchievement(kAch_FlukeOrSkill);
        g_Network->AwardAchievement(kAch_GettingTheHangOfIt);
        break;
      // Five under, four under and albatross share one banner and the same achievements.
      case 2:
      case 3:
      case 4:
        StartEvent(kEvent_Albatross);
        g_Network->AwardAchievement(kAch_GettingTheHangOfIt);
        g_Network->AwardAchievement(kAch_ThatsAWingSpan);
        break;
      case kPar_Eagle:
        StartEvent(bVariant ? kEvent_EagleVariant : kEvent_Eagle);
        g_Network->AwardAchievement(kAch_GettingTheHangOfIt);
        g_Network->AwardAchievement(kAch_WheresThePrey);
        break;
      case kPar_Birdie:
        StartEvent(bVariant ? kEvent_BirdieVariant : kEvent_Birdie);
        g_Network->AwardAchievement(kAch_GettingTheHangOfIt);
        g_Network->AwardAchievement(kAch_TweetTweet);
        break;
      case kPar_Par:
        StartEvent(bVariant ? kEvent_ParVariant : kEvent_Par);
        break;
      case kPar_Bogey:
        StartEvent(kEvent_Bogey);
        break;
      case kPar_DoubleBogey:
        StartEvent(kEvent_DoubleBogey);
        break;
      case kPar_TripleBogey:
        StartEvent(kEvent_TripleBogey);
        break;
      // Four over par or worse has no row, so the ball drops without a banner.
      default:
        if (!m_pCurrentRecord) m_nCurrentEvent = kNoEvent;
        break;
    }
    // Lower numbers are better results, so this covers everything from a hole in one (1) to par
    // (7) and leaves out a bogey (8). Zero cannot get here because of the test above.
    if (type == CommonGameData::kRuvaGameType_Tournament && par <= kPar_Par) StartFireworks();
    return;
  }

  // The civilian comes before the water: a shot that did both shows just the civilian event.
  // Either one returns before the lay-of-the-land panel and the green landing count.
  if (pEvents->IsSet(team, kBit_BlewUpCivilian)) {
    StartEvent(kEvent_Civilian);
    return;
  }
  if (pEvents->IsSet(team, kBit_Water)) {
    StartEvent(kEvent_Water);
    return;
  }

  // Gives 5 when the ball lies on the surface last reported at a shot start. A shot from the
  // fairway that ends on the fairway thus shows the panel but no fairway banner.
  const uint32_t surface = pEvents->GetNewLandShotStartedOn(team, false);
  PlayEvents::BallPanel(PlayEventListener::kBallPanel_LayOfLand);
  switch (surface) {
    case kSurface_Fairway:
      StartEvent(kEvent_Fairway);
      break;
    case kSurface_Rough:
      StartEvent(kEvent_Rough);
      break;
    case kSurface_Sand:
      StartEvent(kEvent_Bunker);
      break;
    case kSurface_Stone:
      StartEvent(kEvent_Stone);
      break;
    case kSurface_Green: {
      StartEvent(kEvent_Green);
      ++m_uGreenLandings;
      // The notification goes out for the first green landing since the counter was reset, and
      // then only if the predicted result is par or better. The counter is part of the snapshot,
      // so a restore does not make a later landing count as the first.
      if (m_uGreenLandings == 1 && pEvents->GetPredictedPar() <= kPar_Par) {
        IWeapons::RoundState round;
        // Stays at the origin when there is no active round to take the position from.
        XVector3 position{0.0f, 0.0f, 0.0f};
        if (g_Weapons->GetShotRound(IWeapons::kShotRound_Active, round)) position = round.position;
        if (RuvaScoringMan* pScoring = RuvaScoringMan::c_pTheInstance)
          pScoring->PushNotification(RuvaScoringMan::kOutcomeGreen, &position);
      }
      if (StatsMan* pStats = StatsMan::c_pTheInstance) pStats->AddTurnStat(kStat_GreenLandings, 1);
      break;
    }
    default:
      // No new surface to announce. A rated shot that flew more than 300 adds to the same turn
      // counter as a landing on the green.
      if (pEvents->GetShotQuality(team) != 0 && pEvents->GetRecord(team).m_fFlightDistance > kLongShotDistance)
        if (StatsMan* pStats = StatsMan::c_pTheInstance) pStats->AddTurnStat(kStat_GreenLandings, 1);
      if (!m_pCurrentRecord) m_nCurrentEvent = kNoEvent;
      break;
  }
}

// Decides first whether the challenge is over, then handles the crowd for chip-in and targets. The
// end event is started first so that it takes the slot, and bOver keeps the crowd reactions quiet
// once the challenge has ended.
void EventsSFX::EndOfShotChallenge(uint32_t type, uint32_t team) {
  EventsManager* pEvents = EventsManager::c_pTheInstance;
  bool bOver = false;
  if (type == CommonGameData::kRuvaGameType_KeepieUppies) {
    // Keepie-uppies are judged by the turn state alone; the other challenges ask the win
    // condition.
    const uint32_t state = g_Turns->GetTurnState();
    if (state == kTurnState_EndingTurn || state == kTurnState_EndEvents) {
      g_Turns->StopCountdownTimerSounds();
      StartEvent(kEvent_ChallengeOver);
      bOver = true;
    }
  } else if (g_Turns->ProcessWinCondition(false)) {
    g_Turns->StopCountdownTimerSounds();
    // More than one second left counts as early, so exactly 1.0 picks the late event. Chip-in uses
    // the early one whatever the clock says.
    const bool bEarly = g_Turns->GetCountdownTimeLeft() > 1.0f || type == CommonGameData::kRuvaGameType_ChipIn;
    StartEvent(bEarly ? kEvent_ChallengeOver : kEvent_ChallengeOverLate);
    bOver = true;
  }

  if (type == CommonGameData::kRuvaGameType_ChipIn) {
    // Uses the last surface touched and not the new-land query, so a second ball on the green in a
    // row still gets its reaction.
    const uint32_t last = pEvents->GetRecord(team).m_uLastSurface;
    const bool bInHole = g_Weapons->IsFlagBallInHole();
    if (last == kSurface_Green) {
      // Has no effect when the challenge-over event was started just above, because that one
      // already holds the slot.
      StartEvent(kEvent_Green);
      if (!bOver) {
        if (bInHole) {
          PlayCrowdSound(kCrowdHoled);
          StartFireworks();
          // Lets EndEvent stop the fireworks when the green banner is over.
          m_bChipInFireworks = true;
        } else {
          PlayCrowdSound(kCrowdClose);
        }
      }
    } else if (!bOver) {
      // A ball holed from off the green gets the cheer but no fireworks. With no surface recorded
      // the crowd stays silent.
      if (bInHole)
        PlayCrowdSound(kCrowdHoled);
      else if (last != kSurface_None)
        PlayCrowdSound(kCrowdMissed);
    }
  } else if (type == CommonGameData::kRuvaGameType_Targets && !bOver) {
    XVector3 flag;
    if (!g_Weapons->GetFlagPosition(flag)) return;
    if (g_Weapons->IsFlagBallInHole()) {
      PlayCrowdSound(kCrowdHoled);
      return;
    }
    int32_t pixels = 0;
    if (GetFlagBallPixels(pixels)) PlayCrowdSound(GetTargetsCrowdSounds(pixels));
  }
}

// Measures the gap along x alone, in whole landscape pixels; height plays no part. Returns false,
// with pixels left unchanged, when there is no flag or no active round.
bool EventsSFX::GetFlagBallPixels(int32_t& pixels) {
  XVector3 flag;
  IWeapons::RoundState round;
  if (!g_Weapons->GetFlagPosition(flag)) return false;
  if (!g_Weapons->GetShotRound(IWeapons::kShotRound_Active, round)) return false;
  const float scale = g_Collisions->GetLandscapePixelScaleX();
  // Adding a half and taking the floor rounds to the nearest pixel, for negative positions too. A
  // scaled flag at 120.4 becomes 120 and a ball at 70.5 becomes 71, which makes 49 pixels and so
  // the very close reaction.
  const int32_t flagPixel = int32_t(std::floor(flag.x * scale + 0.5f));
  const int32_t ballPixel = int32_t(std::floor(round.position.x * scale + 0.5f));
  pixels = flagPixel > ballPixel ? flagPixel - ballPixel : ballPixel - flagPixel;
  return true;
}

// The limits belong to the farther band: 49 is very close, 50 is close, 200 is near and 500 is a
// miss.
EventsSFX::CrowdSounds EventsSFX::GetTargetsCrowdSounds(int32_t pixels) {
  if (pixels < 50) return kCrowdVeryClose;
  if (pixels < 200) return kCrowdClose;
  if (pixels < 500) return kCrowdNear;
  return kCrowdMissed;
}

// Plays one of the three sounds and returns its id. Each call draws one number, even for
// kCrowdNear with its three equal ids; skipping the draw there would shift the logic stream for
// whatever draws next.
uint32_t EventsSFX::PlayCrowdSound(const CrowdSounds& sounds) {
  // Drawn from the logic stream so that replays and peers play the same.
  const uint32_t pick = XApp::SSRLogicalRandUInt(3);
  const uint32_t sound = sounds.ids[pick < 3 ? pick : 2];
  SoundMan::PlaySound(SoundMan::BankID(kRuvaGameBank), sound);
  return sound;
}

// ---- Hole introduction, letterbox, fireworks -------------------------------------

void EventsSFX::ShowHoleIntro() {
  StartEvent(kEvent_HoleIntro);
  // With this off, the next LogicUpdate ends the event record without hiding the mesh. The
  // introduction's banner so stays up after its clip until HideHoleIntro plays the closing one.
  m_bBannerPlaying = false;
  // A second call while the introduction is up does not create another overlay.
  if (m_pHoleIntroOverlay) return;
  m_pHoleIntroOverlay = MakeMesh("Gloom", kGloomScene);
  BaseMesh* pGloom = m_pHoleIntroOverlay.Get();
  if (!pGloom || !pGloom->m_pMesh) {
    g_PlobsVAZ_LogContext.Error().PrintF("EventsSFX: no resource \"Gloom\"\n");
    return;
  }
  HideMesh(pGloom);
  pGloom->m_pMesh->SetPosition(kGloomPosition, false);
  pGloom->SetOverallScale(kGloomScale);
  ShowMesh(pGloom);
  // Hidden while it is placed and scaled, then shown just before its clip starts.
  const int32_t in = pGloom->GetAnimID("In");
  if (in >= 0) pGloom->PlayAnim(uint32_t(in), 1.0f, false, false, 0.0f, false);
}

void EventsSFX::HideHoleIntro() {
  if (!m_pHoleIntroOverlay) return;
  // This sets m_bBannerPlaying again, which is what gets the banner hidden at the end of the clip.
  if (m_pBannerMesh) PlayAnim(kEvent_HoleIntro, m_pBannerMesh->GetAnimID("OutL"));
  // The overlay is let go: it plays its way out and is removed when its
  // clip has ended.
  ReleaseFadingOverlay();
  m_pFadingOverlay = m_pHoleIntroOverlay;
  m_pHoleIntroOverlay = nullptr;
  const int32_t out = m_pFadingOverlay->GetAnimID("Out");
  if (out >= 0) m_pFadingOverlay->PlayAnim(uint32_t(out), 1.0f, false, false, 0.0f, false);
}

void EventsSFX::ReleaseFadingOverlay() {
  if (!m_pFadingOverlay) return;
  // The task tree has to let go of the mesh as well; clearing the pointer alone would leave it
  // there as a child. The pointer is still needed for this call, so it is cleared afterwards.
  if (TaskMan* pMan = TaskMan::c_pTheInstance) pMan->KillChild(this, m_pFadingOverlay.Get());
  m_pFadingOverlay = nullptr;
}

// Starts the slide and sets the state; LogicUpdate completes it. When the bars go out the mesh
// stays visible here, as hiding it at once would cut off the clip.
void EventsSFX::ShowLetterbox(bool bShow) {
  if (!m_pLetterboxMesh) return;
  if (bShow) {
    ShowMesh(m_pLetterboxMesh.Get());
    const int32_t in = m_pLetterboxMesh->GetAnimID("In");
    if (in >= 0) m_pLetterboxMesh->PlayAnim(uint32_t(in), 1.0f, false, false, 0.0f, false);
    m_uLetterboxState = kLetterbox_SlidingIn;
  } else {
    const int32_t out = m_pLetterboxMesh->GetAnimID("Out");
    if (out >= 0) m_pLetterboxMesh->PlayAnim(uint32_t(out), 1.0f, false, false, 0.0f, false);
    m_uLetterboxState = kLetterbox_SlidingOut;
  }
}

// Does nothing without a mesh, so m_uFireworksOn is not set for fireworks that cannot be seen, and
// the sound stays off too.
void EventsSFX::StartFireworks() {
  if (!m_pFireworksMesh || !m_pFireworksMesh->m_pMesh) return;
  ShowMesh(m_pFireworksMesh.Get());
  const int32_t anim = m_pFireworksMesh->GetAnimID("Fireworks");
  if (anim >= 0) m_pFireworksMesh->PlayAnim(uint32_t(anim), 1.0f, true, false, 0.0f, false);
  if (m_pFireworksSound) m_pFireworksSound->Play(false);
  m_uFireworksOn = 1;
}

void EventsSFX::StopFireworks() {
  HideMesh(m_pFireworksMesh.Get());
  if (m_pFireworksSound) m_pFireworksSound->Stop();
  m_uFireworksOn = 0;
}

// ---- Names --------------------------------------------------------------------

XString EventsSFX::GetEventLanguage() {
  // The result is a folder name in the banner picture path. Languages without a case here use the
  // English pictures.
  switch (g_FrontEnd->GetLanguage()) {
    case 4:
      return XString("Fr");
    case 5:
      return XString("Ge");
    case 6:
      return XString("Sp");
    case 7:
      return XString("It");
    default:
      return XString("En");
  }
}

// A name given by the course for this hole wins; otherwise one is built from the course's text and
// the hole number. Holes count from 0 but the file names from 1, so hole 4 asks for a name ending
// in hole5.tga. An unknown course or a hole beyond the slots falls through to the name without a
// course text.
XString EventsSFX::GetHoleIntroResourceName(uint32_t course, uint32_t hole) {
  XString name;
  CommonGameData* pGame = CommonGameData::c_pTheInstance;
  const RuvaCourseCatalogue::CourseInfo* pCourse = pGame ? pGame->GetCourseInfo(course) : nullptr;
  if (pCourse && hole < RuvaCourseCatalogue::kNumHoleSlots) {
    const XString& own = pCourse->m_HoleEventTextName[hole];
    if (own.c_str() && own.c_str()[0]) return own;
    name.PrintF("SG/event_%s_hole%d.tga", pCourse->m_CourseEventTextName.c_str(), int(hole + 1));
    return name;
  }
  // Without course data the hole still has its numbered name.
  name.PrintF("SG/event_%s_hole%d.tga", "", int(hole + 1));
  return name;
}

XString EventsSFX::GetHoleIntroResourceName() {
  if (!CommonGameData::c_pTheInstance) return GetHoleIntroResourceName(0, 0);
  return GetHoleIntroResourceName(CommonGameData::GetCurrentCourse(), CommonGameData::GetCurrentHole());
}
