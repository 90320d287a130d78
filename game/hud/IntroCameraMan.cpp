/*
 * Plays the opening of a hole as a state machine driven by LogicUpdate, while GraphicUpdate turns
 * the current tween into the camera's intro point. Initialize loads the points, help texts and
 * golfers and has to run before Begin, which leaves the waiting state. From there the steps lead
 * through hold, glide and help texts to kState_Finished; BeginShowPoint enters a separate branch
 * that rests in kState_ShowPointReached. Both update steps share the tween fields, so start point,
 * delta, start time and duration must be set together.
 */
#include "hud/IntroCameraMan.h"

#include <cmath>
#include <cstring>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "course/api/IHazards.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "hud/HudMan2.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "profile/UserProfileMan.h"
#include "scoring/StatsService.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/TeamLogic.h"
#include "turns/TurnsService.h"

ZYM_DEFINE_CLASS_FULL(IntroCameraMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xD25D15F3,
                      0x349C, 0x40F9, 0xBCD3, 0x163F8102723B);
ZYM_INTERFACE_MAP(IntroCameraMan, ZYM_INTERFACE(IXSerializable));

IntroCameraMan* IntroCameraMan::c_pTheInstance = nullptr;

namespace {

// Golf game types: 0 career, 1 tournament, 2 hot seat, 3 skill shot, above
// 2 the challenges.
constexpr uint32_t kGameType_HotSeat = 2;
constexpr uint32_t kGameType_SkillShot = 3;

// Help texts with a version of their own for the tap-tap golf control.
struct TapTapText {
  const char* pKey;
  const char* pClassic;
};
// NextHelpText compares the whole key with each entry, so a further pair added here needs no other
// change.
constexpr TapTapText kTapTapTexts[] = {
    {"TEXT.HelpTopic1", "TEXT.Helptopic1classic"},
    {"TEXT.HelpTopic16", "TEXT.HelpTopic16classic"},
};

}  // namespace

IntroCameraMan::IntroCameraMan() {
  m_Pad.Clear();
  m_bDismissed = 0;
  // The newest object becomes the running one. The destructor clears the pointer only while it
  // still names the dying object, so an older manager destroyed later leaves its successor in
  // place.
  c_pTheInstance = this;
}

IntroCameraMan::~IntroCameraMan() {
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

// The values have gaps (8, and 10 to 19), so a plain range test would not do. SetState and
// RestoreFrom both ask here, because LogicUpdate has no action for an unknown value and would stay
// in it.
bool IntroCameraMan::IsKnownState(uint32_t state) {
  switch (state) {
    case kState_WaitingToBegin:
    case kState_Begin:
    case kState_HoldOnTarget:
    case kState_GlideToGolfer:
    case kState_NextHelpText:
    case kState_HelpText:
    case kState_ShowPointRequested:
    case kState_GlideToShowPoint:
    case kState_ShowPointReached:
    case kState_Ending:
    case kState_Finished:
      return true;
    default:
      return false;
  }
}

// ---- The camera -------------------------------------------------------------

RuvaCamera* IntroCameraMan::TheCamera() { return CameraMan::GetTheCamera(); }

// Null means no camera or one of another class. Begin and BeginShowPoint go through this check
// before SetIntroBegin.
RuvaCamera* IntroCameraMan::TheGolfCamera() {
  RuvaCamera* pCamera = TheCamera();
  return pCamera && pCamera->GetClass()->IsA(&RuvaCamera::c_class) ? pCamera : nullptr;
}

void IntroCameraMan::PlaceCamera(const XVector3& point) {
  RuvaCamera* pCamera = TheCamera();
  if (!pCamera) return;
  pCamera->SetDesiredPosition(point);
  pCamera->ResetOffset();
}

// The caller sets m_vTweenStartPoint first, since the end takes its z from it and the delta is
// measured from it. From (10, 20) to (40, 60) the delta is (30, 40, 0), so the height stays
// constant.
void IntroCameraMan::StartGlide(float x, float y, uint32_t duration, uint32_t time) {
  m_vTweenEnd = XVector3{x, y, m_vTweenStartPoint.z};
  m_uTweenDuration = duration;
  m_uTweenStart = time;
  m_vTweenDelta = XVector3{m_vTweenEnd.x - m_vTweenStartPoint.x, m_vTweenEnd.y - m_vTweenStartPoint.y, 0.0f};
}

XVector3 IntroCameraMan::PixelToWorld(uint32_t x, uint32_t y) {
  if (!LandscapeService::Instance().IsRunning()) return XVector3{0.0f, 0.0f, 0.0f};
  const BaseLandscape& land = *LandscapeService::Instance().GetLandscape();
  // Pixel rows count from the top and world y from the bottom: in an image 1000 high, y 200 gives
  // 800 rows. Signed 64-bit arithmetic keeps a y beyond the height a small negative number where
  // unsigned arithmetic would wrap.
  const int64_t rows = (int64_t)land.GetImageHeight() - (int64_t)y;
  return XVector3{(float)x * land.GetWorldUnitsPerPixelAcross(), (float)rows * land.GetWorldUnitsPerPixelDown(), 0.0f};
}

// ---- Set-up -------------------------------------------------------------------

void IntroCameraMan::Initialize() {
  BaseManager::Initialize();
  // Without the common game data the game counts as type 0.
  const uint32_t gameType = CommonGameData::c_pTheInstance ? CommonGameData::GetRuvaGameType() : 0;
  const RuvaCourseCatalogue::CourseInfo* pCourse = nullptr;
  uint32_t hole = 0;
  if (CommonGameData::c_pTheInstance) {
    const uint32_t course = CommonGameData::GetCurrentCourse();
    hole = CommonGameData::GetCurrentHole();
    // The hole goes on to index the course's point and intro arrays, so both numbers are checked
    // first. If either is out of range pCourse stays null, and the hole has no help texts.
    if (course < RuvaCourseCatalogue::kNumCourses && hole < RuvaCourseCatalogue::kNumHoleSlots)
      pCourse = CommonGameData::c_pTheInstance->GetCourseInfo(course);
    else
      g_PlobsVAZ_LogContext.Warning().PrintF("IntroCameraMan: no course %u hole %u; the fly-over stays in place\n",
                                             (unsigned)course, (unsigned)hole);
  }

  m_vGolferPoint = pCourse ? PixelToWorld(pCourse->m_GolferX[hole], pCourse->m_GolferY[hole]) : XVector3{};
  if (gameType > kGameType_HotSeat) {
    // The challenges have no fly-over: the camera stays on the golfer.
    m_vTargetPoint = m_vGolferPoint;
    if (RuvaCamera* pCamera = TheCamera()) {
      pCamera->SetZoomLevelIndex(1);
      pCamera->SetChosenZoomLevel(1);
    }
  } else {
    m_vTargetPoint = pCourse ? PixelToWorld(pCourse->m_TargetX[hole], pCourse->m_TargetY[hole]) : XVector3{};
  }

  m_nTextCount = 0;
  if (pCourse) {
    const IntroCamInfo& info = pCourse->m_IntroCam[hole];
    // The count is capped at the size of the two arrays: a course that names 12 texts gets its
    // first 10.
    const uint32_t count = info.m_nNumInfoText < kMaxHelpTexts ? info.m_nNumInfoText : kMaxHelpTexts;
    for (uint32_t i = 0; i < count; ++i) {
      m_HelpTextKeys[i] = info.m_InfoText[i];
      m_HelpImages[i] = info.m_TGA[i];
    }
    m_nTextCount = (int32_t)count;
  }
  m_nTextsRemaining = m_nTextCount;

  m_eState = kState_WaitingToBegin;
  m_uWakeTime = 0;
  m_vTweenEnd = m_vTweenDelta = m_vTweenStartPoint = XVector3{0.0f, 0.0f, 0.0f};
  // Until a glide starts, a duration of 0 makes GraphicUpdate use t = 1, and with the zero start
  // and delta above it sends the origin as the intro point.
  m_uTweenDuration = m_uTweenStart = 0;
  m_pGolfer = m_pComputerGolfer = nullptr;

  if (CreaturesService* pPlobs = CreaturesService::Running()) {
    const uint32_t firstTeam = TurnsService::Instance().GetStartingTeam();
    const uint32_t count = pPlobs->GetNumPlobs() < PlobMan::kMaxPlobs ? pPlobs->GetNumPlobs() : PlobMan::kMaxPlobs;
    // Later creatures overwrite earlier ones, so of several human golfers the last one found
    // becomes m_pGolfer. A hot-seat golfer of another team is made invisible and never chosen.
    for (uint32_t i = 0; i < count; ++i) {
      Plob* pPlob = pPlobs->GetPlob(i);
      if (!pPlob) continue;
      if (pPlob->IsAI())
        m_pComputerGolfer = pPlob;
      else if (gameType == kGameType_HotSeat && pPlob->m_uTeam != firstTeam)
        // Only the team teeing off first shows during the hot-seat intro.
        pPlob->TriggerInvisibility();
      else
        m_pGolfer = pPlob;
    }
  }
  m_Pad.Clear();
}

// ---- Starting -------------------------------------------------------------------

void IntroCameraMan::Begin() {
  if (m_eState != kState_WaitingToBegin) return;
  m_nTextsRemaining = m_nTextCount;
  m_eState = kState_Begin;
  // The state has already changed, so the sequence runs by the clock even without a golf camera.
  if (RuvaCamera* pCamera = TheGolfCamera()) pCamera->SetIntroBegin();
}

// There is no state test as in Begin, so a new point can be asked for from any state, including
// kState_ShowPointReached and kState_Finished. The wake time is not touched: one left by an
// earlier state is still waited for before the glide starts.
void IntroCameraMan::BeginShowPoint(const XVector3& point) {
  m_eState = kState_ShowPointRequested;
  m_vShowPoint = point;
  if (RuvaCamera* pCamera = TheGolfCamera()) pCamera->SetIntroBegin();
}

void IntroCameraMan::SetState(uint32_t state) {
  if (!IsKnownState(state)) {
    g_PlobsVAZ_LogContext.Error().PrintF("IntroCameraMan: state %u is not one of the intro's; ignored\n",
                                         (unsigned)state);
    return;
  }
  // The work of entering a state is done by LogicUpdate's transitions, not here. Setting
  // kState_HelpText this way, for example, shows no text, and the wake time and tween stay as they
  // were.
  m_eState = state;
}

uint32_t IntroCameraMan::GetRunningState() {
  const IntroCameraMan* p = c_pTheInstance;
  if (!p) return 0;
  if (p->IsWaitingToBegin()) return 1;
  return p->IsSequenceInProgress() ? 2 : 0;
}

void IntroCameraMan::BeginRunning() {
  if (c_pTheInstance) c_pTheInstance->Begin();
}

bool IntroCameraMan::IsRunningSequenceInProgress(uint32_t& state) {
  const IntroCameraMan* p = c_pTheInstance;
  // The caller's variable is written only when the answer is true.
  if (!p || !p->IsSequenceInProgress()) return false;
  state = p->GetState();
  return true;
}

// ---- The logic step -------------------------------------------------------------

int32_t IntroCameraMan::LogicUpdate(uint32_t time) {
  BaseManager::LogicUpdate(time);
  // The two resting states return before SkipTest, so a click neither skips a sequence that has
  // not begun nor affects one that is over.
  if (m_eState == kState_WaitingToBegin || m_eState == kState_Finished) return 16;
  RuvaCamera* pCamera = TheCamera();
  // At most one case runs per call. The action of a newly set state waits for the next call,
  // though SkipTest below already sees the new state.
  switch (m_eState) {
    case kState_Begin:
      if (pCamera) {
        pCamera->SetGraphicalZoomLevelPercent(0.5f);
        pCamera->SetZoomLevelIndex(0);
      }
      // With the delta still zero from Initialize, this start point keeps the intro point on the
      // target during the hold.
      m_vTweenStartPoint = m_vTargetPoint;
      PlaceCamera(m_vTargetPoint);
      // Begun at time 10000, the hold ends at the first step from 12000 on, and the glide runs
      // 4000 ms from that step.
      m_uWakeTime = time + kTargetHoldTime;
      StatsService::Instance().ShowHoleIntro();
      m_eState = kState_HoldOnTarget;
      break;
    case kState_HoldOnTarget:
      if (time >= m_uWakeTime) {
        PlaceCamera(m_vTargetPoint);
        // The start is read back from the camera after placing it, so the glide leaves from the
        // position the camera really holds. Without a camera the target itself serves.
        m_vTweenStartPoint = pCamera ? pCamera->m_vDesired : m_vTargetPoint;
        StartGlide(m_vGolferPoint.x, m_vGolferPoint.y, kGlideTime, time);
        m_eState = kState_GlideToGolfer;
      }
      break;
    case kState_GlideToGolfer:
      // The unsigned difference stays right when the clock wraps: start 0xFFFFFF00 and time 0x100
      // give 0x200, which is 512 ms.
      if (time - m_uTweenStart >= m_uTweenDuration) {
        StatsService::Instance().HideHoleIntro();
        // The creature plays its intro animation with speech at its next
        // step.
        if (m_pGolfer) m_pGolfer->m_bGestureRequest = 1;
        m_uWakeTime = time + kHelpTextPause;
        m_eState = kState_NextHelpText;
      }
      break;
    case kState_NextHelpText:
      if (time >= m_uWakeTime) NextHelpText();
      break;
    case kState_HelpText:
      // SkipTest sets the flag at the end of a step, so the panel is taken down one step later.
      // The next text, or the end, follows after the pause.
      if (m_bDismissed) {
        StatsService::Instance().HideHoleIntro();
        HideHelpText();
        m_uWakeTime = time + kHelpTextPause;
        m_eState = kState_NextHelpText;
      }
      break;
    case kState_ShowPointRequested:
      if (time >= m_uWakeTime) {
        // Starting from the camera's desired position lets show points follow one another, each
        // glide leaving from where the last one ended.
        m_vTweenStartPoint = pCamera ? pCamera->m_vDesired : m_vShowPoint;
        StartGlide(m_vShowPoint.x, m_vShowPoint.y, kShowPointGlideTime, time);
        m_eState = kState_GlideToShowPoint;
      }
      break;
    case kState_GlideToShowPoint:
      if (time - m_uTweenStart >= m_uTweenDuration) {
        if (pCamera) pCamera->SetZoomLevelIndex(1);
        // During the glide only the intro point moved. Placing the camera now makes the show point
        // its desired position.
        PlaceCamera(m_vShowPoint);
        m_eState = kState_ShowPointReached;
      }
      break;
    // The ending takes a step of its own, so IsSequenceInProgress stays true until the next logic
    // step.
    case kState_Ending:
      m_eState = kState_Finished;
      break;
    default:
      break;
  }
  // This comes after the switch because NextHelpText clears m_bDismissed; the other way round, a
  // release read in the same step would be lost.
  SkipTest(time);
  return 16;
}

void IntroCameraMan::NextHelpText() {
  // Missing game data gives type 0, which ends the sequence without texts.
  const uint32_t gameType = CommonGameData::c_pTheInstance ? CommonGameData::GetRuvaGameType() : 0;
  // Career and hot-seat games show no help texts.
  if (gameType == 0 || gameType == kGameType_HotSeat) {
    m_eState = kState_Ending;
    return;
  }
  bool bFinished = false;
  if (CommonGameData::c_pTheInstance)
    bFinished =
        StatsService::Instance().IsHoleFinished(CommonGameData::GetCurrentCourse(), CommonGameData::GetCurrentHole());
  // The remaining count must lie between 1 and m_nTextCount, or the index below leaves the loaded
  // texts: with 3 texts, a count of 4 would give -1.
  if (bFinished || m_nTextsRemaining <= 0 || m_nTextsRemaining > m_nTextCount) {
    m_eState = kState_Ending;
    return;
  }
  // The count runs down while the index runs up: for 3 texts, 3, 2 and 1 remaining give 0, 1 and
  // 2.
  const int32_t i = m_nTextCount - m_nTextsRemaining;
  const char* pKey = m_HelpTextKeys[i].c_str();
  // Only the key is exchanged for the tap-tap control; the image stays the one loaded with the
  // text.
  if (UserProfileMan::GetRuvaControlTapTap()) {
    for (const TapTapText& t : kTapTapTexts)
      if (std::strcmp(pKey, t.pKey) == 0) pKey = t.pClassic;
  }
  ShowHelpText(pKey, m_HelpImages[i].c_str());
  // A click during the pause has already set the flag, so it is cleared here to keep the new text
  // from closing at once.
  m_bDismissed = 0;
  --m_nTextsRemaining;
  m_eState = kState_HelpText;
}

void IntroCameraMan::ShowHelpText(const char* pKey, const char* pImage) {
  // Without a HUD manager nothing appears, yet kState_HelpText still waits for a dismissal.
  if (HudMan2::c_pTheInstance) HudMan2::c_pTheInstance->DisplayInfoText(pKey, pImage, kHelpTextFlags);
}

void IntroCameraMan::HideHelpText() {
  if (HudMan2::c_pTheInstance) HudMan2::c_pTheInstance->HideInfoText();
}

void IntroCameraMan::SkipTest(uint32_t time) {
  m_Pad.GetPhysicalInput(0, 0, nullptr);
  // The accept button counts only while a text is showing; in other states its release falls
  // through to the return below.
  const bool bHelpAccepted = m_eState == kState_HelpText && (m_Pad.m_uReleased & kHelpAcceptButton);
  if (!(m_Pad.m_uReleased & kSkipButtons) && !bHelpAccepted) return;
  // While the skill-shot challenge shows its target groups, nothing skips.
  if (CommonGameData::c_pTheInstance && CommonGameData::GetRuvaGameType() == kGameType_SkillShot &&
      g_Hazards->AreSkillShotTargetsOpening())
    return;
  // The intro point jumps to the golfer point and stays there.
  PlaceCamera(m_vGolferPoint);
  RuvaCamera* pCamera = TheCamera();
  m_vTweenStartPoint = pCamera ? pCamera->m_vDesired : m_vGolferPoint;
  m_vTweenEnd = XVector3{m_vGolferPoint.x, m_vGolferPoint.y, 0.0f};
  m_uTweenDuration = kGlideTime;
  m_uTweenStart = time;
  // A zero delta makes every t yield the start point, so GraphicUpdate holds the intro point still
  // although a duration and start time are set.
  m_vTweenDelta = XVector3{0.0f, 0.0f, 0.0f};
  // States above the glide only note the dismissal. The first three jump to the help texts,
  // passing over the golfer's gesture request, and a wake time still ahead is waited for: a skip
  // at 10500 with the hold ending at 12000 brings the first text at 12000.
  if (m_eState > kState_GlideToGolfer)
    m_bDismissed = 1;
  else
    m_eState = kState_NextHelpText;
  StatsService::Instance().HideHoleIntro();
}

// ---- The graphic step ------------------------------------------------------------

int32_t IntroCameraMan::GraphicUpdate(uint32_t time) {
  BaseManager::GraphicUpdate(time);
  const uint32_t elapsed = time - m_uTweenStart;
  // An elapsed or zero duration leaves t at 1, so the point rests at the glide's end and nothing
  // is divided by 0. At 1000 of 4000 ms t is 0.25, and a delta x of 40 moves the point by 10.
  float t = 1.0f;
  if (elapsed < m_uTweenDuration) {
    t = (float)elapsed / (float)m_uTweenDuration;
    if (t < 0.0f) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
  }
  if (RuvaCamera* pCamera = TheCamera()) {
    const float dx = t * m_vTweenDelta.x;
    const float dy = t * m_vTweenDelta.y;
    const float dz = t * m_vTweenDelta.z;
    // No state is tested, so the point is also sent while waiting and after the end.
    pCamera->SetIntroPoint(XVector3{m_vTweenStartPoint.x + dx, m_vTweenStartPoint.y + dy, m_vTweenStartPoint.z + dz});
  }
  return 0;
}

// ---- Snapshots ----------------------------------------------------------------------

namespace {

uint32_t PutPoint(SnapshotWriter& out, const XVector3& v) {
  return out.PutFloat(v.x) + out.PutFloat(v.y) + out.PutFloat(v.z);
}

uint32_t GetPoint(SnapshotReader& in, XVector3& v) { return in.GetFloat(v.x) + in.GetFloat(v.y) + in.GetFloat(v.z); }

// A NaN or an infinity in one point would spread through the tween sums into the camera.
bool IsFinite(const XVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

uint32_t IntroCameraMan::SnapshotTo(SnapshotWriter& out) {
  // RestoreFrom reads the same fields in the same order, so both must change together with
  // kRecordSize. Four numbers, three reserved words and six points of three floats make 25 values
  // of 4 bytes, 100 in all.
  uint32_t n = out.PutU32(m_eState);
  n += out.PutU32(m_uWakeTime);
  n += PutPoint(out, m_vTweenEnd);
  n += PutPoint(out, m_vGolferPoint);
  n += PutPoint(out, m_vTargetPoint);
  n += out.PutU32(m_uTweenDuration);
  n += out.PutU32(m_uTweenStart);
  n += PutPoint(out, m_vTweenDelta);
  n += out.PutU32(0);
  n += PutPoint(out, m_vTweenStartPoint);
  n += out.PutU32(0);
  n += out.PutU32(0);
  n += PutPoint(out, m_vShowPoint);
  return n + BaseManager::SnapshotTo(out);
}

uint32_t IntroCameraMan::RestoreFrom(SnapshotReader& in) {
  // Everything is read into locals first, so a failed record or a pass that does not apply leaves
  // the manager's own fields unchanged.
  uint32_t state = 0, wake = 0, duration = 0, start = 0, reserved = 0;
  XVector3 tweenEnd, golfer, target, delta, startPoint, show;
  uint32_t n = in.GetU32(state);
  n += in.GetU32(wake);
  n += GetPoint(in, tweenEnd);
  n += GetPoint(in, golfer);
  n += GetPoint(in, target);
  n += in.GetU32(duration);
  n += in.GetU32(start);
  n += GetPoint(in, delta);
  n += in.GetU32(reserved);
  n += GetPoint(in, startPoint);
  n += in.GetU32(reserved);
  n += in.GetU32(reserved);
  n += GetPoint(in, show);
  const bool bBad = !IsKnownState(state) || !IsFinite(tweenEnd) || !IsFinite(golfer) || !IsFinite(target) ||
                    !IsFinite(delta) || !IsFinite(startPoint) || !IsFinite(show);
  // A reader that has already failed is not reported a second time.
  if (bBad && !in.IsFailed()) {
    g_PlobsVAZ_LogContext.Error().PrintF("IntroCameraMan: snapshot record out of range (state %u)\n", (unsigned)state);
    in.Fail();
  }
  if (in.IsApplying() && !in.IsFailed()) {
    m_eState = state;
    m_uWakeTime = wake;
    m_vTweenEnd = tweenEnd;
    m_vGolferPoint = golfer;
    m_vTargetPoint = target;
    m_uTweenDuration = duration;
    m_uTweenStart = start;
    m_vTweenDelta = delta;
    m_vTweenStartPoint = startPoint;
    m_vShowPoint = show;
  }
  // The base class's part follows in any case, and the sum returned covers both.
  return n + BaseManager::RestoreFrom(in);
}

uint32_t IntroCameraMan::GetDataSize() { return kRecordSize + BaseManager::GetDataSize(); }
