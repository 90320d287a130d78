/*
 * Drives a training lesson in place of the turn logic. LogicUpdate does the shared upkeep
 * (finished shots, prompt slide, camera anchor, weapon reset) and then calls the current step
 * through m_pStep; SetStep moves the lesson on. Steps call helpers such as Drop, JustThisPlob and
 * WaitReplay again and again until they return true. Drop and JustThisPlob share one step counter,
 * deadline and saved zoom, so one must finish before the other begins. When creature 0 goes
 * inactive, RestorePlob takes over and holds the step back until the creature is returned.
 */
#include "tutorials/BaseTutorial.h"

#include <cmath>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XMath/XVector2.h"
#include "Xrm/XTextInstance.h"
#include "base/PlobsVAZUnit.h"
#include "battle/BattleObjectsService.h"
#include "camera/CameraMan.h"
#include "camera/CamerasService.h"
#include "camera/RuvaCamera.h"
#include "course/HazardsService.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "data/WeaponSchemeData.h"
#include "flow/GameFlowService.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextFlow.h"
#include "frontend/TextMan.h"
#include "golf/Weapon.h"
#include "golf/WeaponsService.h"
#include "hud/HudMan2.h"
#include "hud/HudService.h"
#include "hud/HudText.h"
#include "input/GameInputService.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "screens/api/IScreens.h"
#include "sound/SoundMan.h"
#include "sound/SoundService.h"
#include "tasks/ActivityMan.h"
#include "tasks/TaskMan.h"
#include "turns/TeamLogic.h"
#include "turns/TurnsService.h"
#include "tutorials/TutorialWeaponsPanel.h"
#include "visuals/BaseParticleEffect.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(BaseTutorial, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6A1C0F31,
                      0x52B4, 0x4E0D, 0x9A27, 0x3C51E8D40B16);
ZYM_INTERFACE_MAP(BaseTutorial, ZYM_INTERFACE(IXSerializable));

// Set by the constructor and cleared by the destructor; it owns nothing. TutorialCompleted2 runs
// as a plain callback and reaches the lesson through it.
BaseTutorial* BaseTutorial::c_pTheInstance = nullptr;
// Counts from 1, while the profile's current tutorial counts from 0: IsFirstCompletion compares it
// with index + 1, so the initial 0 matches no tutorial.
uint32_t BaseTutorial::c_uLastTutorialPlayed = 0;

namespace {

// The scene of the prompt lines, their x, colour and scale.
constexpr uint8_t kPromptScene = 19;
constexpr float kPromptX = 240.0f;
// Used both to draw the lines and to measure them in ShowPrompt; if the two differed, the text
// would break at the wrong width.
constexpr float kPromptScale = 15.0f;
// The lines are centred on kPromptX, so one of the full 450 width runs from x 15 to x 465.
const XVector2f kPromptMaxSize{450.0f, 1000.0f};
// The front end's request that leaves a game.
constexpr uint32_t kFlowToFrontEnd = 1;
// A drop is made this far above the ground found below its point.
constexpr float kDropHeight = 10.0f;
// The half-size of the square a creature is walked out of before a drop.
constexpr float kClearWay = 10.0f;
// The furthest a trigger placement may lie from the level's corner, in
// pixels (far beyond the largest level).
constexpr float kMaxPlacementPixel = 1.0e6f;
// Camera lift while an alert is on screen.
constexpr float kAlertLift = 40.0f;

}  // namespace

BaseTutorial::BaseTutorial() {
  // LogicUpdate calls through this pointer without testing it, so it must hold a valid method
  // before the lesson sets its first real step.
  m_pStep = &BaseTutorial::UpdateNull;
  c_pTheInstance = this;
  m_bPromptChanged = 0;
  Camera::SetCameraZoomHack(false);
}

BaseTutorial::~BaseTutorial() {
  // The test keeps an old lesson, destroyed late, from clearing the pointer of a newer one that
  // has already replaced it.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

Camera* BaseTutorial::TheCamera() { return CameraMan::GetTheCamera(); }

// Game clock that the prompt time and the sequence deadlines are measured on. It reads 0 without a
// task manager, so timed waits advance only while there is one.
uint32_t BaseTutorial::Now() { return TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0; }

// The bound check also covers a negative index that was cast by the caller: -1 becomes 4294967295,
// fails the comparison and gives null.
Plob* BaseTutorial::GetPlob(uint32_t index) const {
  CreaturesService* pMan = CreaturesService::Running();
  return pMan && index < pMan->GetNumPlobs() ? pMan->GetPlob(index) : nullptr;
}

void BaseTutorial::PlaySound(uint32_t bank, uint32_t index) { SoundService::Instance()->PlaySound(bank, index); }

void BaseTutorial::Initialize() {
  // With empty masks MaskInput lets no button or axis of the player through; a lesson opens the
  // ones it wants to teach.
  m_uForcedButtons = m_uButtonMask = m_uAxisMask = m_uSavedButtonMask = 0;
  if (Camera* pCamera = TheCamera()) pCamera->SetCameraMode(Camera::kMode_Follow);
  // The lesson takes the turn logic's place, which puts the camera into its
  // aiming stage as a turn starts: only there does the camera take the look
  // axes and the zoom taps the lesson teaches.
  if (RuvaCamera* pCamera = CameraMan::GetTheCamera())
    if (pCamera->GetStage() != RuvaCamera::kStage_Aim) pCamera->SetAimNewPreview();
  if (CreaturesService* pMan = CreaturesService::Running()) {
    // The counter is signed so that the loop can end at -1; with no creatures it starts there and
    // the body is skipped. Each creature becomes its own team, numbered by its index.
    for (int32_t i = (int32_t)pMan->GetNumPlobs() - 1; i >= 0; --i) {
      Plob* p = pMan->GetPlob((uint32_t)i);
      if (!p) continue;
      if (CommonGameData::c_pTheInstance)
        if (const TeamData* pTeam = CommonGameData::GetGameSlotTeam((uint32_t)i))
          p->SetSpeechBank(pTeam->GetSpeechBank());
      p->SetTeam((uint32_t)i);
    }
  }
  // -1 differs from creature 0, so the TrackPlob call below sees a change and makes creature 0 the
  // current one.
  m_iTrackedPlob = -1;
  TrackPlob(0, true);
  m_fPromptHeight = kPromptHidden;
  m_fPromptTarget = kPromptShown;
  m_strShownPrompt = XString();
  m_strPendingPrompt = XString();
  m_uPromptTime = 0;
  m_bPopUp = 0;
  for (uint32_t i = 0; i < kPromptLines; ++i) {
    m_aPromptLines[i] = HudText::CreateFont(kPromptScene, "BaseTutorial");
    if (XTextInstance* pText = HudText::AsText(m_aPromptLines[i].Get())) {
      pText->SetJustification(kTextJustification_Centre);
      pText->SetColor(XColor4ub{255, 255, 255, 255});
      // The white lines cross the sky and its white clouds: each character
      // casts the font's dark shadow, so the prompt reads over both.
      pText->SetShadowing(true);
    }
    if (m_aPromptLines[i]) {
      m_aPromptLines[i]->SetPosition(XVector3{kPromptX, kPromptHidden - kPromptLineGap * (float)i, 0.0f}, false);
      m_aPromptLines[i]->SetScale(XVector3{kPromptScale, kPromptScale, kPromptScale}, false);
      m_aPromptLines[i]->SetVisibility(true);
    }
  }
  m_fWindSpeed = 0.5f;
  m_bWeaponsPanel = 0;
  m_iPanelChoice = m_iAlternateWeapon = -1;
  m_uSequenceDeadline = 0;
  m_iSavedZoom = 0;
  m_uSequenceStep = 0;
  m_uEffectIndex = 0;
  // Two effects are kept so that sequences can alternate between them: a new puff can start while
  // the previous one is still fading.
  for (ZymPtr<BaseParticleEffect>& pEffect : m_aDropEffects) {
    pEffect = ZymCreate<BaseParticleEffect>();
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, pEffect.Get());
    pEffect->Initialize();
    pEffect->InitialiseEffect(kDropEffect);
  }
  m_pPanel = ZymCreate<TutorialWeaponsPanel>();
  m_pPanel->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, m_pPanel.Get());
  // The level's trigger points: its type-10 placements, in order.
  m_uTriggerCount = 0;
  // -1 means that no trigger is awaited, and HasReachedTrigger then answers false.
  m_iCurrentTrigger = -1;
  if (CommonGameData::c_pTheInstance && LandscapeService::Instance().IsRunning()) {
    const BaseLandscape& land = *LandscapeService::Instance().GetLandscape();
    const float sx = land.GetWorldUnitsPerPixelAcross();
    const float sy = land.GetWorldUnitsPerPixelDown();
    const uint32_t count = CommonGameData::GetNumObjectPlacements();
    for (uint32_t i = 0; i < count; ++i) {
      const CommonGameData::ObjectPlacement* p = CommonGameData::GetObjectPlacement(i);
      if (!p || p->m_nKind != kPlacementTrigger) continue;
      // Goes on with the loop rather than leaving it, so that each surplus trigger is named in the
      // log.
      if (m_uTriggerCount == kMaxTriggers) {
        g_Global_LogContext.Error().PrintF("BaseTutorial: trigger placement %u beyond the sixteenth is ignored\n", i);
        continue;
      }
      // The placement comes from a level or script file: a position that is
      // not a pixel of a level is refused before it is truncated.
      if (!std::isfinite(p->m_fX) || !std::isfinite(p->m_fY) || std::fabs(p->m_fX) > kMaxPlacementPixel ||
          std::fabs(p->m_fY) > kMaxPlacementPixel) {
        g_Global_LogContext.Error().PrintF("BaseTutorial: trigger placement %u lies off any level and is ignored\n", i);
        continue;
      }
      // The slot is taken after the checks, so a refused placement leaves no gap: if the third one
      // is refused, the fourth becomes trigger 2. Lessons address triggers by this number.
      Trigger& t = m_aTriggers[m_uTriggerCount++];
      t.m_fX = (float)(int32_t)p->m_fX * sx;
      // Placement rows count down from the top of the image while world y grows upwards. With an
      // image 512 high, row 100 becomes 412 pixels above the bottom, then world units.
      t.m_fY = (float)(land.GetImageHeight() - (int32_t)p->m_fY) * sy;
      // A kind other than 0 (circle) or 1 (line to pass) is treated as a circle.
      t.m_uKind = (p->m_nParam[0] == 0 || p->m_nParam[0] == 1) ? (uint32_t)p->m_nParam[0] : 0u;
      const float r = (float)p->m_nParam[1] * sx;
      // Stored squared so that HasReachedTrigger needs no square root. A parameter of 20 at 0.5
      // units per pixel gives radius 10 and stores 100; -1 selects a radius of 2 world units.
      t.m_fRadiusSq = p->m_nParam[1] == -1 ? 4.0f : r * r;
    }
  }
  m_vRestorePos = XVector3{0.0f, 0.0f, 0.0f};
  m_iCurrentPlob = 0;
  m_iSelectedWeapon = -1;
}

int32_t BaseTutorial::LogicUpdate(uint32_t) {
  HudService::Instance().EnableHud(true);
  // While a restore is under way nothing below runs: the prompt stands still and the lesson's step
  // waits, so it cannot act on a creature that is inactive.
  if (RestorePlob()) return 16;
  if (WeaponsService* pWeapons = WeaponsService::Running())
    if (Plob* p = GetPlob((uint32_t)m_iCurrentPlob)) {
      const uint32_t feedback = pWeapons->GetWeaponFeedback();
      const Weapon* pHeld = pWeapons->GetWeapon();
      if (feedback & 0x1) {
        p->PutWeaponAway();
        p->GetWeaponOut();
        // A creature stays in its shot until the turn logic ends the turn;
        // a lesson has none, so the finished shot ends here, or no step
        // waiting for the activity to be over would ever go on.
        if (p->m_eState == Plob::InShot) p->ChangePlobState(Plob::Idle);
      } else if (feedback == 0x2 && p->m_eState == Plob::InShot && pHeld && pHeld->GetState() == Weapon::Ready &&
                 pHeld->GetBurstsLeft() > 0) {
        // A weapon of several bursts (the shotgun) stands ready for its
        // next one: the creature leaves its shot so that fire reaches the
        // weapon again, as the finished weapon's does above.
        p->ChangePlobState(Plob::Idle);
      }
    }
  if (m_iCurrentPlob == 0)
    if (Plob* p0 = GetPlob(0))
      if (!p0->IsActive() && m_uRestoreStep == 0) m_uRestoreStep = 1;
  if (m_bPromptChanged) {
    m_fPromptTarget = kPromptHidden;
    // The text is swapped while the lines are hidden, so the old prompt slides out before the new
    // one slides in. The tolerance is needed because the easing below approaches its target
    // without quite landing on it.
    if (std::fabs(m_fPromptHeight - kPromptHidden) < 1.0f) {
      m_strShownPrompt = m_strPendingPrompt;
      ShowPrompt(m_strShownPrompt);
      m_fPromptTarget = kPromptShown;
      m_bPromptChanged = 0;
    }
  }
  // Done before the easing, so as long as commentary shows, the lines get no further than a fifth
  // of the way from hidden to their target.
  if (HudService::Instance().IsCommentaryShowing()) m_fPromptHeight = kPromptHidden;
  // Covers a fifth of the remaining distance per update: a gap of 100 becomes 80, then 64, and
  // falls below 1 after 21 updates.
  m_fPromptHeight = 0.8f * m_fPromptHeight + 0.2f * m_fPromptTarget;
  for (uint32_t i = 0; i < kPromptLines; ++i)
    if (m_aPromptLines[i]) {
      XVector3 at = m_aPromptLines[i]->GetPosition();
      at.y = m_fPromptHeight - kPromptLineGap * (float)i;
      m_aPromptLines[i]->SetPosition(at, false);
    }
  if (Camera* pCamera = TheCamera()) {
    // Switched off on each update before the step runs. A step that wants the camera on a point
    // must therefore call PointCameraAt or TrackPlob again every time.
    pCamera->SetTracking(false);
    // With tracking off the camera frames its anchor. A lesson has no turn
    // logic to keep the anchor on the creature the player moves, so the
    // lesson does it every step, and while the target cursor is out the
    // anchor follows the cursor: the view stays with the creature as it
    // walks and with the cursor as the player moves it to the targets,
    // rather than on the level's corner.
    BattleObjectsService& battle = BattleObjectsService::Instance();
    XVector3 cursor = {0.0f, 0.0f, 0.0f};
    if (battle.IsTargetCursorActive() && battle.GetTargetCursorPosition(cursor))
      pCamera->SetAnchor(cursor);
    else if (const Plob* p = GetPlob((uint32_t)m_iCurrentPlob))
      pCamera->SetAnchor(p->GetPosition());
  }
  if (CreaturesService* pMan = CreaturesService::Running())
    if (WeaponsService* pWeapons = WeaponsService::Running()) {
      const Plob* pReal = pMan->GetRealPlob();
      const int32_t current = pReal && pReal->m_uWeapon != Plob::kNone ? (int32_t)pReal->m_uWeapon : -1;
      Weapon* pHeld = pWeapons->GetWeapon();
      // Resets the held weapon to the creature's chosen one when it is in state 0 and no round is
      // in flight, so the player can fire again without a new turn.
      if (current != -1 && !pWeapons->GetCurrentActiveRound() && pHeld && pHeld->GetState() == 0)
        pHeld->ResetWeapon((uint32_t)current);
    }
  (this->*m_pStep)();
  return 16;
}

void BaseTutorial::ProcessInput(uint32_t time, uint32_t flags, uint32_t) {
  // The pad is read once here and kept in m_Pad, which the target cursor, the panel, the fuse
  // button and later UpdateWeaponsPanel share.
  m_Pad.GetVirtualInput(flags, 0, nullptr);
  BattleObjectsService& battle = BattleObjectsService::Instance();
  CamerasService& cameras = CamerasService::Instance();
  // Input goes to one receiver at a time: the target cursor first, then the open panel, then the
  // creature. The camera still gets its input during targeting but not while the panel is open,
  // and creatures do not move in either case.
  if (battle.IsTargetCursorActive()) {
    const int32_t result = battle.ProcessTargetPad(m_Pad);
    if (result == 1 || result == 2) battle.EndTargeting();
    cameras.ProcessCameraInput(time, flags, 0);
  } else if (m_bWeaponsPanel) {
    HudService::Instance().HudProcessInput(time, flags, 0);
    if (m_pPanel) m_pPanel->TakeInput(m_Pad);
  } else {
    if (CreaturesService* pMan = CreaturesService::Running()) pMan->ProcessPlobInput(time, flags, 0);
    cameras.ProcessCameraInput(time, flags, 0);
    if (m_Pad.m_uReleased & kButtonCycleFuse)
      if (WeaponsService* pWeapons = WeaponsService::Running()) pWeapons->CycleFuseTimeOrMagnetMode();
  }
}

void BaseTutorial::MaskInput(GamePad& pad) const {
  // A playing demonstration keeps its recorded input; with the lesson's masks applied it could
  // lose the very buttons it shows.
  if (GameInputService::Instance()->IsReplaying()) return;
  // Forced buttons are added after the mask, so they work even while the player's own are blocked.
  // Held 0x6 with mask 0x3 and forced 0x8 gives 0xA.
  pad.m_uHeld = (pad.m_uHeld & m_uButtonMask) | m_uForcedButtons;
  pad.m_uReleased &= m_uButtonMask;
  // One bit per axis: a mask of 0x1 keeps axis 0 and zeroes the others.
  for (uint32_t i = 0; i < VPadStatus::kNumAxes; ++i)
    if (!(m_uAxisMask & (1u << i))) pad.m_Axes[i] = 0;
}

// ---- Prompt --------------------------------------------------------------------

void BaseTutorial::SetPrompt(const char* pKey) {
  // Steps may ask for the same prompt on each update; the two early returns make the repeats
  // harmless, so the slide and the prompt's time do not start over.
  const XString key(pKey);
  if (key == m_strShownPrompt.c_str()) return;
  // Asked again while it slides in: the time it was first asked stands.
  if (m_bPromptChanged && key == m_strPendingPrompt.c_str()) return;
  m_strPendingPrompt = key;
  m_uPromptTime = Now();
  m_bPromptChanged = 1;
}

// Measured from the moment SetPrompt accepted the text, so it includes the time the old lines take
// to slide out.
uint32_t BaseTutorial::GetPromptTime() const { return Now() - m_uPromptTime; }

void BaseTutorial::ShowPrompt(const XString& key) {
  XString text;
  FrontEndService& frontEnd = FrontEndService::Instance();
  if (frontEnd.HasTextManager()) text = frontEnd.GetText(key.c_str());
  // A key without a translation is shown as it stands, which also lets a caller pass ready text.
  if (text.GetLength() == 0) text = key;
  uint32_t line = 0;
  XString rest = text;
  // Cuts one line at a time off the front of the text. Whatever is left once the prompt lines are
  // used up is not shown.
  while (rest.GetLength() != 0 && line < kPromptLines) {
    XString first, remaining;
    FirstLine(rest, first, remaining, kPromptMaxSize, kPromptScale);
    if (first.GetLength() == 0) {
      // Nothing could be measured (no font): the rest goes on one line.
      first = rest;
      remaining = XString();
    }
    m_aLineTexts[line] = first;
    if (XTextInstance* pText = HudText::AsText(m_aPromptLines[line].Get()))
      pText->SetUTF8String(first.c_str(), nullptr);
    ++line;
    rest = remaining;
  }
  // Lines the new text doesn't reach are blanked, or the end of a longer earlier prompt would stay
  // on screen.
  for (; line < kPromptLines; ++line) {
    m_aLineTexts[line] = XString();
    if (XTextInstance* pText = HudText::AsText(m_aPromptLines[line].Get())) pText->SetUTF8String("", nullptr);
  }
}

// ---- Pop-ups ---------------------------------------------------------------------

void BaseTutorial::ShowPopUp(const char* pKey) {
  // Closing an open pop-up first puts the lesson's button mask back. Otherwise the line below
  // would save the pop-up's own restricted mask and the lesson's would be lost.
  if (m_bPopUp) HidePopUp();
  m_uSavedButtonMask = m_uButtonMask;
  m_uButtonMask = kZoomButtons;
  m_bPopUp = 1;
  GenericScreen::ShowAlertEx(kAlertId, pKey, kContinueText, nullptr, nullptr, nullptr, true);
}

void BaseTutorial::HidePopUp() {
  if (!m_bPopUp) return;
  GenericScreen::HideAlertEx(kAlertId);
  m_bPopUp = 0;
  // The zoom buttons stay enabled after a pop-up even if the lesson had them masked before it.
  m_uButtonMask = uint16_t(m_uSavedButtonMask | kZoomButtons);
}

int32_t BaseTutorial::GetOption() { return m_bPopUp ? GenericScreen::GetOptionEx(kAlertId) : 0; }

bool BaseTutorial::PopupSelected() {
  // With no pop-up open this counts as confirmed, so a step waiting here goes on rather than
  // hanging.
  if (m_bPopUp && GetOption() != 1) return false;
  PlaySound(SoundMan::kBank_Misc, kDismissSound);
  HidePopUp();
  return true;
}

// ---- Replays ---------------------------------------------------------------------

void BaseTutorial::StartReplay(uint32_t segment, uint32_t player, bool bSkip) {
  GameInputService* pReplay = GameInputService::Replays();
  // Decides up front whether the demonstration can play; WaitReplay reads the flag to know which
  // of its two endings applies.
  m_bReplaySkipped = (bSkip || !pReplay || !pReplay->IsReplaySegmentValid(segment)) ? 1 : 0;
  GameInputService::Instance()->SetCurrentPlayer(player);
  if (m_bReplaySkipped) {
    // A demonstration that cannot play ends at the next wait: the lesson
    // goes on without it.
    g_Global_LogContext.Error().PrintF("BaseTutorial: demonstration %u is missing and is skipped\n", segment);
    m_bSkipPending = 0;
    return;
  }
  // A segment can pass the validity check and still fail to start, so this path sets the same
  // flags as the skip above.
  if (!pReplay->PlayReplaySegment(segment, false)) {
    g_Global_LogContext.Error().PrintF("BaseTutorial: demonstration %u does not play and is skipped\n", segment);
    m_bReplaySkipped = 1;
    m_bSkipPending = 0;
  }
}

bool BaseTutorial::WaitReplay() {
  if (!m_bReplaySkipped) {
    // A demonstration that did start is over when the input service stops replaying; the
    // creature's turn is then ended, as no turn logic does it.
    if (GameInputService::Instance()->IsReplaying()) return false;
    if (Plob* p = GetPlob((uint32_t)m_iCurrentPlob)) p->EndTurn();
    return true;
  }
  // Both skip paths in StartReplay clear this flag, so the first wait after a skip returns true
  // and resets the skip for the next demonstration.
  if (m_bSkipPending) return false;
  m_bReplaySkipped = 0;
  return true;
}

// ---- Triggers --------------------------------------------------------------------

bool BaseTutorial::HasReachedTrigger() const {
  // Creature 0 is the one tested, whichever creature is current.
  if (m_iCurrentTrigger < 0 || (uint32_t)m_iCurrentTrigger >= kMaxTriggers) return false;
  const Plob* p = GetPlob(0);
  if (!p) return false;
  const XVector3 at = const_cast<Plob*>(p)->GetPosition();
  const Trigger& t = m_aTriggers[(uint32_t)m_iCurrentTrigger];
  // Compares squared distances: with a stored 100, a creature 6 across and 7 up (85) is inside,
  // while one at 6 and 8 (100) is not, as the edge itself does not count. A radius of 0 can't be
  // reached.
  if (t.m_uKind == 0) return t.m_fRadiusSq > (t.m_fX - at.x) * (t.m_fX - at.x) + (t.m_fY - at.y) * (t.m_fY - at.y);
  // A line trigger is passed by moving right beyond its x; height plays no part.
  if (t.m_uKind == 1) return at.x > t.m_fX;
  return false;
}

void BaseTutorial::PositionPlob(uint32_t trigger, uint32_t plob) {
  Plob* p = GetPlob(plob);
  if (!p || trigger >= kMaxTriggers) return;
  const Trigger& t = m_aTriggers[trigger];
  p->SetPosition(XVector3{t.m_fX, t.m_fY, 0.0f}, true);
  p->SetFacing(1, false);
  p->SetAimAngle(0.0f);
}

void BaseTutorial::SetPlobRestorePos(uint32_t trigger) {
  // Until a lesson calls this, a lost creature is restored at the world origin set in Initialize.
  if (trigger >= kMaxTriggers) return;
  m_vRestorePos = XVector3{m_aTriggers[trigger].m_fX, m_aTriggers[trigger].m_fY, 0.0f};
}

// ---- Camera ------------------------------------------------------------------------

void BaseTutorial::PointCameraAt(const XVector3& at) {
  Camera* pCamera = TheCamera();
  if (!pCamera) return;
  // Tracking makes the camera frame the target set here instead of the anchor LogicUpdate
  // maintains; the offsets are cleared so the point is framed without an earlier shift.
  pCamera->SetTracking(true);
  pCamera->ResetOffset();
  pCamera->SetOffset(XVector3{0.0f, 0.0f, 0.0f});
  pCamera->SetTarget(at);
}

void BaseTutorial::PointOfInterestOff() {
  if (Camera* pCamera = TheCamera()) {
    pCamera->SetTracking(false);
    pCamera->ResetOffset();
  }
}

void BaseTutorial::SaveZoom() {
  if (Camera* pCamera = TheCamera()) {
    // There is one saved level. A second SaveZoom before RestoreZoom would store the 0 set below,
    // and the player's own zoom would be lost.
    m_iSavedZoom = (int32_t)pCamera->m_uZoomLevel;
    pCamera->SetZoomLevelIndex(0);
  }
}

void BaseTutorial::RestoreZoom() {
  if (Camera* pCamera = TheCamera()) pCamera->SetZoomLevelIndex((uint32_t)m_iSavedZoom);
}

void BaseTutorial::TrackPlob(int32_t plob, bool bAlways) {
  m_iCurrentPlob = plob;
  Camera* pCamera = TheCamera();
  // Making a creature current is done once per change, while the camera target further down is
  // refreshed on each call so that it follows the moving creature.
  if (plob != m_iTrackedPlob) {
    if (CreaturesService* pMan = CreaturesService::Running()) pMan->SetCurrentPlob((uint32_t)plob);
    m_iTrackedPlob = plob;
    if (pCamera) {
      pCamera->SetTracking(true);
      pCamera->ResetOffset();
    }
  }
  Plob* p = GetPlob((uint32_t)plob);
  if (!p || !pCamera) return;
  XVector3 at = p->GetPosition();
  if (GenericScreen::IsOnScreen()) at.y += kAlertLift;
  pCamera->SetTarget(at);
  BattleObjectsService& battle = BattleObjectsService::Instance();
  // Tracking needs a target cursor that exists but is not in use. Without bAlways an idle creature
  // also switches it off, which leaves the camera to the anchor.
  bool bOn = battle.HasTargetCursor() && !battle.IsTargetCursorActive();
  if (!bAlways && p->m_eState == Plob::Idle) bOn = false;
  pCamera->SetTracking(bOn);
}

// ---- Effects -------------------------------------------------------------------

bool BaseTutorial::IsEffectPlaying(uint32_t index) const {
  // The index is folded onto the two effects, so 2 means 0 again. A missing effect counts as
  // finished and can't hold up a sequence that waits on it.
  BaseParticleEffect* p = m_aDropEffects[index & 1].Get();
  return p && p->AnyEmittersActive();
}

void BaseTutorial::PlayPuff(uint32_t index, const XVector3& at) {
  if (BaseParticleEffect* p = m_aDropEffects[index & 1].Get()) {
    p->SetPosition(at);
    p->CreateEmitters(true, true);
  }
  PlaySound(SoundMan::kBank_Game, kPuffSound);
}

// ---- Swap sequence -------------------------------------------------------------

bool BaseTutorial::JustThisPlob(int32_t plob, int32_t weapon) {
  // Swaps between creatures 0 and 1: any value of plob other than 0 brings in creature 1 and sends
  // out creature 0. Call it with the same arguments until it returns true.
  const uint32_t in = plob ? 1u : 0u;
  const uint32_t out = 1u - in;
  Plob* pIn = GetPlob(in);
  Plob* pOut = GetPlob(out);
  if (pOut) PointCameraAt(pOut->GetPosition());
  switch (m_uSequenceStep) {
    case 0:
      SaveZoom();
      m_uSequenceDeadline = Now() + 1000;
      m_uSequenceStep = 1;
      return false;
    case 1:
      if (IsEffectPlaying(m_uEffectIndex)) return false;
      if (pOut && pOut->IsActive()) {
        PlayPuff(m_uEffectIndex, pOut->GetPosition());
        m_uEffectIndex ^= 1;
        pOut->SetActive(false);
        // Must happen in the same update as the removal: LogicUpdate would otherwise find creature
        // 0 current and inactive, and start to restore it.
        if (in == 1) m_iCurrentPlob = 1;
        HudService::Instance().EnableHudComponentFor(HudMan2::kComponent_Unused5, false, out);
      }
      m_uSequenceStep = 2;
      return false;
    case 2:
      if (IsEffectPlaying(m_uEffectIndex)) return false;
      if (pIn) PointCameraAt(pIn->GetPosition());
      if (pIn && !pIn->IsActive()) {
        PlayPuff(m_uEffectIndex, pIn->GetPosition());
        m_uEffectIndex ^= 1;
        pIn->SetActive(true);
        HudService::Instance().EnableHudComponentFor(HudMan2::kComponent_Unused5, true, in);
        // Set before SelectWeapon, which applies part of its work to the current creature; the
        // weapon would otherwise go to the one just removed.
        m_iCurrentPlob = (int32_t)in;
        if (CreaturesService* pMan = CreaturesService::Running()) pMan->SetCurrentPlob(in);
        m_iSelectedWeapon = weapon;
        if (weapon == -1)
          pIn->PutWeaponAway();
        else
          pIn->GetWeaponOut();
        SelectWeapon(weapon);
      }
      m_uSequenceStep = 3;
      return false;
    default:
      // The signed difference stays correct when the clock wraps: with a deadline of 5 and a clock
      // at 0xFFFFFFF0 it is -21, so the wait goes on.
      if ((int32_t)(Now() - m_uSequenceDeadline) < 0) return false;
      RestoreZoom();
      PointOfInterestOff();
      m_uSequenceStep = 0;
      return true;
  }
}

// ---- Drop sequence ---------------------------------------------------------------

bool BaseTutorial::DropAt(uint32_t kind, uint32_t contents, uint32_t trigger) {
  // A trigger number beyond the array falls back to trigger 0 instead of reading past its end.
  const Trigger& t = m_aTriggers[trigger < kMaxTriggers ? trigger : 0];
  return Drop(kind, contents, t.m_fX, t.m_fY);
}

bool BaseTutorial::Drop(uint32_t kind, uint32_t contents, float x, float y) {
  // Without a landscape the ground counts as -1, which puts the drop at height 9. With ground
  // found at 50 it is made at 60.
  float ground = -1.0f;
  if (LandscapeService::Instance().IsRunning()) {
    const BaseLandscape& land = *LandscapeService::Instance().GetLandscape();
    ground = land.GetYCastDown(x, y + kDropHeight, land.GetWorldHeight());
  }
  XVector3 drop{x, ground + kDropHeight, 0.0f};
  PointCameraAt(drop);
  switch (m_uSequenceStep) {
    case 0:
      SaveZoom();
      m_uSequenceDeadline = Now() + 1000;
      m_uSequenceStep = 1;
      return false;
    case 1: {
      const Plob* p = GetPlob((uint32_t)m_iCurrentPlob);
      // The deadline bounds the walk to 1000 clock units; a creature stuck against an obstacle
      // would otherwise hold the lesson here. If the place is already clear, there is no wait.
      if (p && (int32_t)(Now() - m_uSequenceDeadline) < 0) {
        const XVector3 at = const_cast<Plob*>(p)->GetPosition();
        if (y - kClearWay < at.y && at.y < y + kClearWay && std::fabs(at.x - x) < kClearWay) {
          // Pushes the creature towards the side it already stands on: with a drop at x 100, one
          // at 104 walks right and one at 97 walks left. MaskInput turns this into a held button.
          m_uForcedButtons = at.x > x ? kButtonMoveRight : kButtonMoveLeft;
          return false;
        }
      }
      // Released on the way out of the step, or the creature would go on walking by itself after
      // the drop.
      m_uForcedButtons = 0;
      m_uSequenceStep = 2;
      return false;
    }
    case 2:
      if (IsEffectPlaying(m_uEffectIndex)) return false;
      // Kind 0 is a crate with the given contents, 1 a target and 2 a mine; another value shows
      // just the puff.
      if (kind == 0) {
        HazardsService::Instance().AddCrateAt(contents, drop.x, drop.y);
      } else if (kind == 1) {
        if (WeaponsService* pWeapons = WeaponsService::Running()) pWeapons->PlaceTarget(drop);
      } else if (kind == 2) {
        if (WeaponsService* pWeapons = WeaponsService::Running()) pWeapons->PlaceMine(drop, 2, false);
      }
      PlayPuff(m_uEffectIndex, drop);
      m_uEffectIndex ^= 1;
      m_uSequenceStep = 3;
      return false;
    case 3:
      // A fresh deadline counted from the drop itself, so the camera stays on the new object for
      // 2000 clock units however long the steps before it took.
      m_uSequenceDeadline = Now() + 2000;
      m_uSequenceStep = 4;
      return false;
    default:
      if ((int32_t)(Now() - m_uSequenceDeadline) < 0) return false;
      RestoreZoom();
      PointOfInterestOff();
      m_uSequenceStep = 0;
      return true;
  }
}

// ---- Restore -----------------------------------------------------------------------

bool BaseTutorial::RestorePlob() {
  // Step 0 means there is nothing to restore. True tells LogicUpdate to skip the rest of its work
  // for this update.
  if (m_uRestoreStep == 0) return false;
  if (m_uRestoreStep > 5) {
    m_uRestoreStep = 0;
    return false;
  }
  Plob* p0 = GetPlob(0);
  if (!p0) {
    m_uRestoreStep = 0;
    return false;
  }
  PointCameraAt(p0->GetPosition());
  switch (m_uRestoreStep) {
    case 1:
      // The message about drowning is for that case alone; a creature lost in another way goes
      // straight to step 3.
      if (!p0->m_uDrowned) {
        m_uRestoreStep = 3;
        return true;
      }
      if (m_strShownPrompt.GetLength() != 0) SetPrompt("");
      ShowPopUp(kDrownText);
      m_uRestoreStep = 2;
      return true;
    case 2:
      if (!PopupSelected()) return true;
      m_uRestoreStep = 3;
      return true;
    case 3:
      if (Camera* pCamera = TheCamera()) pCamera->SetZoomLevelIndex(0);
      // Moved while still inactive, one update before step 4 activates it, so it does not reappear
      // where it was lost.
      p0->SetPosition(m_vRestorePos, true);
      m_uRestoreStep = 4;
      return true;
    case 4:
      if (!p0->IsActive()) {
        PlayPuff(0, m_vRestorePos);
        p0->SetActive(true);
        p0->SetHitPoints(100);
        if (CreaturesService* pMan = CreaturesService::Running()) pMan->SetCurrentPlob(0);
        // The current creature is set before SelectWeapon so that the weapon it held before goes
        // back to creature 0. A teleport also needs its target cursor opened again.
        m_iCurrentPlob = 0;
        SelectWeapon(m_iSelectedWeapon);
        if (m_iSelectedWeapon == kTeleport) StartTargeting();
      }
      PointCameraAt(m_vRestorePos);
      m_uRestoreStep = 5;
      return true;
    default:
      // Waits for the puff started in step 4, then returns false, so the lesson's step runs again
      // in this same update.
      if (IsEffectPlaying(0)) return true;
      PointOfInterestOff();
      m_uRestoreStep = 0;
      return false;
  }
}

// ---- Weapons -----------------------------------------------------------------------

void BaseTutorial::SelectWeapon(int32_t weapon) {
  CreaturesService* pMan = CreaturesService::Running();
  if (pMan) {
    pMan->SetPendingWeaponUtility(weapon);
    pMan->ApplyPendingWeaponUtility();
  }
  // Creature 0's choice is recorded here because RestorePlob hands it back after a loss.
  if (m_iCurrentPlob == 0) {
    if (Plob* p0 = GetPlob(0)) p0->m_uSelected = (uint32_t)weapon;
    m_iSelectedWeapon = weapon;
  }
  // -1 means no weapon: the creature puts its weapon away, drops a utility in use, and the weapons
  // service lets go of its own selection too.
  if (weapon == -1) {
    if (Plob* p = GetPlob((uint32_t)m_iCurrentPlob)) {
      p->PutWeaponAway();
      p->CancelCurrentUtility(0xFFFFFFFFu);
      p->SetWeapon(0xFFFFFFFFu);
    }
    if (WeaponsService* pWeapons = WeaponsService::Running()) pWeapons->DeselectWeapon();
  }
}

void BaseTutorial::StartTargeting() {
  BattleObjectsService& battle = BattleObjectsService::Instance();
  if (!battle.IsTargetCursorActive()) battle.StartTargeting();
}

bool BaseTutorial::IsActivityOver() const {
  if (ActivityMan::c_pTheInstance && ActivityMan::c_pTheInstance->GetCount() != 0) return false;
  // A weapon fired must have finished acting; with nothing fired (a
  // demonstration skipped) nothing is under way either.
  if (WeaponsService* pWeapons = WeaponsService::Running()) {
    const uint32_t feedback = pWeapons->GetWeaponFeedback();
    // No feedback, or feedback with bit 0x2, passes: 0, 0x2 and 0x3 count as over, while 0x1 alone
    // does not.
    if (feedback != 0 && !(feedback & 0x2)) return false;
  }
  const Plob* p = GetPlob((uint32_t)m_iCurrentPlob);
  if (!p) return false;
  // The creature must also be back in a state where it can take orders; targeting and teleporting
  // count, since they wait for the player.
  return p->m_eState == Plob::Idle || p->m_eState == Plob::Targeting || p->m_eState == Plob::Teleporting;
}

namespace {
WeaponSchemeData* SchemeWeapon(int32_t weapon) {
  // The negative test comes before the cast to unsigned below, so -1 ("no weapon") is refused
  // without reaching the table.
  if (weapon < 0 || !CommonGameData::c_pTheInstance) return nullptr;
  SchemeData* pScheme = CommonGameData::GetScheme();
  if (!pScheme || (uint32_t)weapon >= pScheme->m_WeaponData.GetCount()) return nullptr;
  return pScheme->m_WeaponData[(uint32_t)weapon];
}
}  // namespace

void BaseTutorial::SetAmmo(int32_t weapon, uint8_t count) {
  if (WeaponSchemeData* p = SchemeWeapon(weapon)) p->SetAmmo(count);
  // The teams took their rounds from the scheme when the game began; they
  // follow the lesson's count, or the weapon could not be drawn.
  if (weapon >= 0) TurnsService::Instance().SetEveryTeamsAmmo((uint32_t)weapon, count);
}

uint8_t BaseTutorial::GetAmmo(int32_t weapon) {
  const WeaponSchemeData* p = SchemeWeapon(weapon);
  // 0 also stands for a weapon the scheme does not have, so it does not prove that the entry
  // exists.
  return p ? p->GetAmmo() : 0;
}

void BaseTutorial::ShowWeaponsPanel(bool bVisible) { m_bWeaponsPanel = bVisible ? 1 : 0; }

bool BaseTutorial::UpdateWeaponsPanel(int32_t weapon) {
  if (m_Pad.m_uReleased & kButtonClubPanal) {
    m_bWeaponsPanel ^= 1;
    // Forgets an earlier choice on each toggle, so a panel opened again does not act on what was
    // picked last time.
    m_iPanelChoice = -1;
    // The release is taken: one press toggles once.
    m_Pad.m_uReleased &= ~uint32_t(kButtonClubPanal);
    return false;
  }
  if (m_bWeaponsPanel && m_iPanelChoice == weapon) {
    m_iSelectedWeapon = weapon;
    if (CreaturesService* pMan = CreaturesService::Running()) {
      pMan->SetPendingWeaponUtility(weapon);
      pMan->ApplyPendingWeaponUtility();
    }
    m_bWeaponsPanel = 0;
    return true;
  }
  return false;
}

void BaseTutorial::PanelSelectionMade(int32_t weapon) {
  // Records the pick and applies it to the current creature at once, then closes the panel so that
  // ProcessInput sends the next input to the creature again.
  m_iPanelChoice = m_iSelectedWeapon = weapon;
  if (CreaturesService* pMan = CreaturesService::Running()) {
    pMan->SetPendingWeaponUtility(weapon);
    pMan->ApplyPendingWeaponUtility();
  }
  m_bWeaponsPanel = 0;
}

// ---- Training games ----------------------------------------------------------------

bool BaseTutorial::SetUpTrainingGame(uint32_t index) {
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pData || index >= kNumTutorials) return false;
  XString script;
  // Script names count from 1 while the index counts from 0, so index 0 loads Tutorial1.mss.
  script.PrintF("Tutorial%u.mss", index + 1);
  pData->SetupScriptGame(script.c_str());
  pData->SetSinglePlayerMode(kTutorialMode);
  CommonGameData::SetLogicType(CommonGameData::kLogicType_Tutorial);
  UserProfileMan::SetCurrentTutorial(uint8_t(index));
  return true;
}

// ---- Completion ----------------------------------------------------------------------

bool BaseTutorial::IsFirstCompletion() {
  const uint32_t c = UserProfileMan::GetCurrentTutorial();
  const uint32_t d = UserProfileMan::GetCompletedTutorials();
  // True when the tutorial just played is the next one not yet completed. For index 1 that takes a
  // last played value of 2 and a completed count of 1. Indexes above 2 do not qualify.
  return c_uLastTutorialPlayed == c + 1 && c == d && c <= 2;
}

void BaseTutorial::UnlockNext() {
  if (!IsFirstCompletion()) return;
  // Raises the completed count past the current index, which makes IsFirstCompletion false from
  // then on; credits are therefore not awarded again for a repeat.
  UserProfileMan::SetCompletedTutorials(uint8_t(UserProfileMan::GetCurrentTutorial() + 1));
}

void BaseTutorial::TutorialCompleted() {
  if (CommonGameData::c_pTheInstance) CommonGameData::c_pTheInstance->SetSinglePlayerWon(true);
  if (IsFirstCompletion()) {
    // Awarded before UnlockNext, and both before the screen is pushed, so the save in
    // TutorialCompleted2 comes after the profile holds the credits and the new count.
    UserProfileMan::AwardCredits(GetCreditsAwarded());
    UnlockNext();
    g_Screens->PushPostSinglePlayerScreen(&BaseTutorial::TutorialCompleted2);
  } else {
    // A repeated tutorial changes nothing in the profile here, so it skips the screen and starts
    // no save of its own.
    SetStep(&BaseTutorial::UpdateSaveGame1);
  }
}

void BaseTutorial::TutorialCompleted2() {
  UserProfileWiz::Save(0, 0);
  // The lesson may be gone by the time the screen calls back; the pointer is null then and the
  // step is not set.
  if (c_pTheInstance) c_pTheInstance->SetStep(&BaseTutorial::UpdateSaveGame1);
}

void BaseTutorial::UpdateSaveGame1() {
  // Leaves after a running save has finished; with none running it goes on at the first call.
  if (UserProfileWiz::IsBusy()) return;
  // The step is replaced before the request is made, so the change to the front end is asked for
  // once and not again on later updates.
  SetStep(&BaseTutorial::UpdateNull);
  GameFlowService::Instance().ChangeStateRequest(kFlowToFrontEnd);
}
