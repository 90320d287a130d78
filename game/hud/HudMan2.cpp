/*
 * Runs the in-game HUD as a task with a fixed life cycle: Initialize fills the slots through the
 * virtual CreateElement, sets the elements up and loads their tweaks, and CleanUp deletes them. In
 * between, callers mostly just change bits in the current mask, and LogicUpdate turns that mask
 * into Show and Hide calls at its next step. Play events come in through the listener methods and
 * end in the elements or in the mask. The mask stack, tracker and mouse records are shared state
 * that a snapshot carries, and the elements are told of a restore only afterwards, through
 * PostRestoreSnapshot.
 */
#include "hud/HudMan2.h"

#include <clocale>
#include <cstdio>
#include <cstring>

#include "XBase/XTextStream.h"
#include "XMath/XFrustum.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "base/PlayEvents.h"
#include "base/PlobsVAZUnit.h"
#include "camera/PathDots.h"
#include "core/ParserMan.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "data/CommonGameData.h"
#include "hud/IRuvaHudElement.h"
#include "hud/MetaSpriteMan.h"
#include "shell/api/IApplication.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

ZYM_DEFINE_CLASS_FULL(HudMan2, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3E9B5C17, 0x84D2,
                      0x4F61, 0xB03A, 0x7C25E91D48F6);
ZYM_INTERFACE_MAP(HudMan2, ZYM_INTERFACE(IXSerializable));

HudMan2* HudMan2::c_pTheInstance = nullptr;

namespace {

// The HUD design area, used for the safe rectangle while no projection is
// known.
constexpr float kDesignWidth = 480.0f;
constexpr float kDesignHeight = 272.0f;
// The share of the projection kept clear at each side and at top and bottom.
constexpr float kSafeWidthShare = 0.0666f;
constexpr float kSafeHeightShare = 0.05f;

// Component is unsigned, so one upper bound is enough. The check has to come before any shift by
// c, because shifting a 32-bit value by 32 or more is undefined.
bool IsValidComponent(uint32_t c) { return c < HudMan2::kNumComponents; }

}  // namespace

HudMan2::HudMan2() : m_pPathDots(std::make_unique<PathDots>()) {
  for (HudElementData& data : m_ElementData) data.Reset();
  // The play's events reach the running manager only, as its instance does.
  if (c_pTheInstance) PlayEvents::Unlisten(c_pTheInstance);
  // A newer manager takes over the instance pointer without deleting the older one, which still
  // belongs to whoever created it.
  c_pTheInstance = this;
  PlayEvents::Listen(this);
}

HudMan2::~HudMan2() {
  // Listening stops first, so no play event can reach a manager that is partly destroyed. The
  // elements are not deleted here; CleanUp must have done that.
  PlayEvents::Unlisten(this);
  m_pPathDots.reset();
  // The pointer is cleared only while it is still ours, since a manager constructed later may
  // already have replaced it.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

// ---- Task operations ----------------------------------------------------

void HudMan2::Initialize() {
  BaseManager::Initialize();
  m_bEnabled = 1;
  m_uStateIndex = 0;
  // Only the first level needs a value: PushState writes a higher level before making it current.
  m_uMasks[0] = kInitialMask;
  // Zero stands for no earlier step, so the first LogicUpdate hands the elements an elapsed time
  // of 0 instead of the whole clock value.
  m_uPreviousLogicTime = 0;
  // -1 means that no activity is held; UpdateActivity and CleanUp both test for it.
  m_iActivityHandle = -1;
  ComputeSafeRect();

  // The pointers are overwritten, not deleted, so a HUD that was already built must go through
  // CleanUp before it is initialised again.
  for (BaseHud*& pElement : m_pElements) pElement = nullptr;
  // The creation order of the slots.
  static constexpr Component kCreationOrder[] = {
      kComponent_Timer,         kComponent_Power,       kComponent_Wind,     kComponent_WeaponIcon,
      kComponent_DamageNumbers, kComponent_Commentary,  kComponent_Reticle,  kComponent_TrackerArrows,
      kComponent_Replay,        kComponent_BallControl, kComponent_HoleInfo, kComponent_Bag,
      kComponent_Score,         kComponent_HelpInfo,    kComponent_HotSeat,  kComponent_ReplayRequest,
  };
  // No commentary in game type 5.
  const bool bCommentary = !CommonGameData::c_pTheInstance || CommonGameData::GetGameType() != kNoCommentaryGameType;
  // Records which slots were dealt with, not which were filled, because CreateElement may return
  // null.
  bool asked[kNumComponents] = {};
  for (Component c : kCreationOrder) {
    if (c != kComponent_Commentary || bCommentary) m_pElements[c] = CreateElement(c);
    // Set even when the commentary was skipped; otherwise the loop below would find slot 8 unasked
    // and create it in game type 5 after all.
    asked[c] = true;
  }
  // Slots 5 to 7 hold no element in the game; asked last, in slot order.
  for (uint32_t slot = 0; slot < kNumComponents; ++slot)
    if (!asked[slot]) m_pElements[slot] = CreateElement((Component)slot);

  // The reticle and weapon icon elements were constructed with a pointer to this tracker, so it is
  // reset in place.
  m_Tracker.Reset();
  if (CreaturesService* pPlobs = CreaturesService::Running()) m_Tracker.SetNumPlobs(pPlobs->GetNumPlobs());

  if (XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance)
    pGrm->EnableSceneSorting((unsigned char)kMetaSpriteScene, false);

  // The batcher is set up before any resource is registered with it and before the elements
  // initialise. CleanUp pairs this with Done.
  MetaSpriteMan::Init(kMetaSpriteSets, kMetaSprites);

  // The elements' own set-up, interleaved with the shared meta-sprite
  // resources they draw with. Resources 6, 7 and 9 are the front end's
  // frame and list decoration sets, which the HUD does not make itself;
  // they stay empty until the front end provides them.
  static constexpr int kFirstResources[] = {13};
  static constexpr Component kFirstElements[] = {
      kComponent_DamageNumbers, kComponent_TrackerArrows, kComponent_Reticle,
      kComponent_Replay,        kComponent_WeaponIcon,    kComponent_Commentary,
  };
  static constexpr Component kGolfElements[] = {
      kComponent_Power, kComponent_Timer,    kComponent_Wind,    kComponent_HoleInfo,      kComponent_Bag,
      kComponent_Score, kComponent_HelpInfo, kComponent_HotSeat, kComponent_ReplayRequest,
  };
  static constexpr int kPanelResources[] = {15};
  static constexpr Component kLastElements[] = {kComponent_BallControl};
  static constexpr int kLastResources[] = {17, 19, 18, 20, 21, 22, 23, 4, 26, 0, 1, 25, 24};
  // Lets the closing loop find elements that none of the lists names.
  bool initialised[kNumComponents] = {};
  auto initialise = [&](const Component* pSlots, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
      if (m_pElements[pSlots[i]]) m_pElements[pSlots[i]]->Initialize();
      initialised[pSlots[i]] = true;
    }
  };
  RegisterMetaResources(kFirstResources, 1);
  initialise(kFirstElements, sizeof(kFirstElements) / sizeof(kFirstElements[0]));
  initialise(kGolfElements, sizeof(kGolfElements) / sizeof(kGolfElements[0]));
  RegisterMetaResources(kPanelResources, 1);
  initialise(kLastElements, 1);
  RegisterMetaResources(kLastResources, sizeof(kLastResources) / sizeof(kLastResources[0]));
  // The lists leave out slots 5 to 7. CreateElement is virtual, so an override may fill them, and
  // such an element gets its Initialize here.
  for (uint32_t slot = 0; slot < kNumComponents; ++slot)
    if (m_pElements[slot] && !initialised[slot]) m_pElements[slot]->Initialize();

  ParserMan* pParser = ParserMan::c_pTheInstance;
  // Tweaks take three passes: every element gets the parser, then the file is parsed once for all
  // of them, then every element is told that tweaking is over. The last pass runs even when there
  // is no parser or the file fails to load. pParser may be null and is passed on as it is.
  for (BaseHud* pElement : m_pElements)
    if (pElement) pElement->InitTweaks(pParser);
  if (pParser && !pParser->ParseFile(kTweakFileId))
    g_PlobsVAZ_LogContext.Warning().PrintF(
        "HudMan2: the HUD tweak file is not loaded; the elements keep their defaults\n");
  for (BaseHud* pElement : m_pElements)
    if (pElement) pElement->DoneTweaks();

  m_SpriteSets.SetUpPauseBars();
}

void HudMan2::RegisterMetaResources(const int* pResources, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) HudSpriteSets::RegisterMetaResource(pResources[i]);
}

int32_t HudMan2::LogicUpdate(uint32_t time) {
  // The subtraction is unsigned, so it stays right when the clock wraps: from 0xFFFFFFF8 to 8
  // gives 16.
  const uint32_t elapsed = m_uPreviousLogicTime == 0 ? 0 : time - m_uPreviousLogicTime;
  m_uPreviousLogicTime = time;
  g_App->HideHudCam(false);
  // Read once before the loop, so a mask bit that an element changes during its own step takes
  // effect at the next step for every slot alike.
  const uint32_t mask = GetEffectiveMask();
  // Runs before the elements step, so that they work with this step's creature positions.
  TrackPlobs();
  bool bBusy = false;
  for (uint32_t slot = 0; slot < kNumComponents; ++slot) {
    BaseHud* pElement = m_pElements[slot];
    if (!pElement) continue;
    // Show or Hide is called at every step, not just when the bit changes, so an element has to
    // accept repeated calls for the state it is already in.
    if (mask & (1u << slot))
      pElement->Show(BaseHud::kTransition_Animated);
    else
      pElement->Hide(BaseHud::kTransition_Animated);
    pElement->m_uElapsedTime = elapsed;
    // Hidden elements are stepped too and can still report themselves busy.
    pElement->LogicUpdate();
    if (pElement->IsBusy()) bBusy = true;
  }
  UpdateActivity(bBusy);
  MetaSpriteMan::Pump();
  return kLogicInterval;
}

int32_t HudMan2::GraphicUpdate(uint32_t time) {
  BaseManager::GraphicUpdate(time);
  // The mask is not consulted here, so an element that is hidden has to decide for itself what to
  // draw.
  for (BaseHud* pElement : m_pElements)
    if (pElement) pElement->GraphicUpdate();
  m_SpriteSets.UpdatePauseMenuGraphics();
  if (m_pPathDots) m_pPathDots->UpdateDots(time);
  return 0;
}

void HudMan2::ProcessInput(uint32_t, uint32_t a, uint32_t b) {
  // Input also goes to elements whose bit is off.
  for (BaseHud* pElement : m_pElements)
    if (pElement) pElement->ProcessInput(a, b);
}

void HudMan2::CleanUp() {
  for (uint32_t slot = 0; slot < kNumComponents; ++slot) {
    BaseHud* pElement = m_pElements[slot];
    if (!pElement) continue;
    // Elements are cleaned up and deleted while the batcher and the sprite sets still exist; those
    // are released after the loop.
    pElement->CleanUp();
    delete pElement;
    // Cleared so that nothing reaches a deleted element between the clean
    // up and the manager's destruction.
    m_pElements[slot] = nullptr;
  }
  MetaSpriteMan::Done();
  m_SpriteSets.ReleaseAll();
  // The handle is dropped even if the activity manager has already gone, so it cannot be
  // unregistered twice.
  if (m_iActivityHandle != -1) {
    if (ActivityMan* pActivities = ActivityMan::c_pTheInstance) pActivities->Unregister((uint32_t)m_iActivityHandle);
    m_iActivityHandle = -1;
  }
  BaseManager::CleanUp();
}

uint32_t HudMan2::SnapshotTo(SnapshotWriter& out) {
  // The order and widths written here must match RestoreFrom and kRecordSize exactly. A change to
  // one needs the same change in the other two.
  uint32_t n = out.PutS32(m_iActivityHandle);
  n += m_Tracker.SnapshotTo(out);
  n += out.PutU32(m_uStateIndex);
  n += out.PutU32(m_uPreviousLogicTime);
  for (uint32_t mask : m_uMasks) n += out.PutU32(mask);
  for (const HudElementData& data : m_ElementData) {
    n += out.PutU8(data.m_bReleasePending);
    // Three fill bytes bring the flag up to four, which makes each mouse record 4 + 4 + 4 = 12
    // bytes. RestoreFrom reads them and ignores their value.
    for (int i = 0; i < 3; ++i) n += out.PutU8(TaskObject::kFillByte);
    n += out.PutU32(data.m_uPressedArea);
    n += out.PutU32(data.m_uClickedArea);
  }
  return n + BaseManager::SnapshotTo(out);
}

uint32_t HudMan2::RestoreFrom(SnapshotReader& in) {
  // The manager's own fields are read into locals first, so a refused or failed record leaves them
  // as they were.
  int32_t handle = -1;
  uint32_t stateIndex = 0, previousTime = 0;
  uint32_t masks[kNumStates] = {};
  HudElementData data[kNumComponents];
  uint32_t n = in.GetS32(handle);
  n += m_Tracker.RestoreFrom(in);
  n += in.GetU32(stateIndex);
  n += in.GetU32(previousTime);
  for (uint32_t& mask : masks) n += in.GetU32(mask);
  bool bBadFlag = false;
  for (HudElementData& record : data) {
    uint8_t fill = 0;
    n += in.GetU8(record.m_bReleasePending);
    for (int i = 0; i < 3; ++i) n += in.GetU8(fill);
    n += in.GetU32(record.m_uPressedArea);
    n += in.GetU32(record.m_uClickedArea);
    if (record.m_bReleasePending > 1) bBadFlag = true;
  }
  // The state index is used unchecked to index m_uMasks everywhere else, so a value of 4 or more
  // must be stopped here. The check also runs when the reader is not applying, and it is skipped
  // after a read failure, when the values mean nothing.
  if (!in.IsFailed() && (stateIndex >= kNumStates || bBadFlag)) {
    g_PlobsVAZ_LogContext.Error().PrintF("HudMan2: snapshot refused (state index %u, release flags %s)\n",
                                         (unsigned)stateIndex, bBadFlag ? "bad" : "good");
    in.Fail();
  }
  if (in.IsApplying() && !in.IsFailed()) {
    m_iActivityHandle = handle;
    m_uStateIndex = stateIndex;
    m_uPreviousLogicTime = previousTime;
    for (uint32_t i = 0; i < kNumStates; ++i) m_uMasks[i] = masks[i];
    for (uint32_t i = 0; i < kNumComponents; ++i) m_ElementData[i] = data[i];
  }
  return n + BaseManager::RestoreFrom(in);
}

// The manager's part is 4 + 132 + 4 + 4 + 16 + 19 * 12 = 388 bytes, and the base class adds its
// own.
uint32_t HudMan2::GetDataSize() { return kRecordSize + BaseManager::GetDataSize(); }

void HudMan2::PostRestoreSnapshot() {
  BaseManager::PostRestoreSnapshot();
  // Elements are told only now, when the masks and mouse records are back in place.
  for (BaseHud* pElement : m_pElements)
    if (pElement) pElement->OnSnapshotRestore();
}

void HudMan2::CompareSnaps(const uint8_t*, const uint8_t*) {}
void HudMan2::CustomSnapshot() {}
void HudMan2::CustomRestore() {}

// ---- Components and states ------------------------------------------------

void HudMan2::Enable(bool bEnabled) { m_bEnabled = bEnabled ? 1 : 0; }

// Tests the stored bit, not what is visible: it stays true while the HUD is disabled or the replay
// component suppresses the others.
bool HudMan2::IsEnabled(Component c) const { return IsValidComponent(c) && (m_uMasks[m_uStateIndex] & (1u << c)) != 0; }

void HudMan2::EnableComponent(Component c, bool bOn) {
  if (!IsValidComponent(c)) return;
  uint32_t& mask = m_uMasks[m_uStateIndex];
  const uint32_t bit = 1u << c;
  // Acts only on a real change, in either direction. With mask 0x100, switching the replay on
  // hides everything at once and leaves 0x300; the next step applies 0x300 & 0x224 = 0x200, so
  // only the replay shows. Without this, the old elements would leave with their animated
  // transition.
  if (c == kComponent_Replay && ((mask & bit) != 0) != bOn) HideAllNow();
  if (bOn)
    mask |= bit;
  else
    mask &= ~bit;
}

void HudMan2::EnableComponent(Component c, bool bOn, unsigned index) {
  BaseHud* pElement = GetElement(c);
  if (!pElement) return;
  if (bOn)
    pElement->Ostendere(index);
  else
    pElement->Abdodere(index);
}

void HudMan2::SetComponentActive(Component c, bool bActive, unsigned arg) {
  IRuvaHudElement* pElement = GetGolfElement(c);
  if (!pElement) return;
  // The bit is set even when bActive is false: deactivating changes the element's look but leaves
  // the component switched on. Only EnableComponent, or HideInfoText for the help panel, clears a
  // bit.
  m_uMasks[m_uStateIndex] |= 1u << c;
  pElement->SetActive(bActive, arg);
}

void HudMan2::PushState() {
  // Refuses at index 3, since 3 + 1 reaches kNumStates and the copy below would write past the
  // array.
  if (m_uStateIndex + 1 >= kNumStates) {
    g_PlobsVAZ_LogContext.Warning().PrintF("HudMan2: PushState refused, the %u HUD states are in use\n",
                                           (unsigned)kNumStates);
    return;
  }
  // The new level starts as a copy, so nothing changes on screen until a bit is switched.
  m_uMasks[m_uStateIndex + 1] = m_uMasks[m_uStateIndex];
  ++m_uStateIndex;
}

void HudMan2::PopState() {
  if (m_uStateIndex == 0) {
    g_PlobsVAZ_LogContext.Warning().PrintF("HudMan2: PopState refused, no HUD state was pushed\n");
    return;
  }
  // The abandoned level keeps its bits, but they are never seen again, because the next PushState
  // overwrites them.
  --m_uStateIndex;
}

uint32_t HudMan2::GetEffectiveMask() const {
  if (!m_bEnabled) return 0;
  uint32_t mask = m_uMasks[m_uStateIndex];
  // 0x224 keeps bits 2, 5 and 9: the tracker arrows, unused slot 5 and the replay itself. The
  // stored mask is untouched, so the others return once the replay bit is cleared.
  if (mask & (1u << kComponent_Replay)) mask &= kReplayVisibleMask;
  return mask;
}

void HudMan2::HideAllNow() {
  // The test comes before the decrement, so the unsigned counter visits 18 down to 0 and stops
  // without wrapping into the body.
  for (uint32_t slot = kNumComponents; slot-- > 0;)
    if (m_pElements[slot]) m_pElements[slot]->Hide(BaseHud::kTransition_Immediate);
}

// ---- Mouse ------------------------------------------------------------------

bool HudMan2::CheckMouseClickOnHud(float x, float y, bool bDown, bool bCancel) {
  m_bMouseSwallowed = 0;
  // There is no early exit: elements after the one that takes the mouse still receive it. The
  // result is kept for IsMouseSwallowedByHUD until the next call.
  for (uint32_t slot = 0; slot < kNumComponents; ++slot)
    if (m_pElements[slot] && m_pElements[slot]->ProcessMouseInput(slot, x, y, bDown, bCancel)) m_bMouseSwallowed = 1;
  return m_bMouseSwallowed != 0;
}

HudElementData* HudMan2::GetElementData(unsigned slot) {
  return slot < kNumComponents ? &m_ElementData[slot] : nullptr;
}

IRuvaHudElement* HudMan2::GetGolfElement(Component c) const {
  // The range test guards the shift, and the mask limits the cast to slots 0, 1 and 11 to 18. The
  // dynamic_cast then gives null for an empty slot or an element without the golf interface.
  if (!IsValidComponent(c) || !(kGolfElementMask & (1u << c))) return nullptr;
  return dynamic_cast<IRuvaHudElement*>(m_pElements[c]);
}

bool HudMan2::IsComponentClicked(Component c, unsigned area) {
  IRuvaHudElement* pElement = GetGolfElement(c);
  return pElement && pElement->IsClicked(c, area);
}

bool HudMan2::IsComponentDown(Component c, unsigned area) {
  IRuvaHudElement* pElement = GetGolfElement(c);
  return pElement && pElement->IsBeingPressed(c, area);
}

// ---- Entry points -----------------------------------------------------------

void HudMan2::ApplyCommentary(unsigned id, bool bFlush, bool bInstant) { ShowCommentary(id, bFlush, bInstant); }

void HudMan2::ApplyCommentary(XString text, bool bFlush, bool bInstant) { ShowCommentary(text, bFlush, bInstant); }

void HudMan2::SpawnDamageNumber(const XVector3& position, int amount, bool bOption1, bool bOption2) {
  SpawnDamage(position, amount, bOption1, bOption2);
}

void HudMan2::PlobNameChanged(unsigned index) { ForwardPlobNameChanged(index); }

void HudMan2::DisplayInfoText(const char* pText, const char* pText2, unsigned value) {
  // Only the current level's bit is set, so after a PopState the panel follows the lower level's
  // bit again.
  m_uMasks[m_uStateIndex] |= 1u << kComponent_HelpInfo;
  SetUpHelpInfo(pText, pText2, value);
}

void HudMan2::HideInfoText() { m_uMasks[m_uStateIndex] &= ~(1u << kComponent_HelpInfo); }

// ---- What the play tells the HUD --------------------------------------------

void HudMan2::OnTurnBegan() { OnEvent(HudDefs2::kEvent_NewTurn); }

void HudMan2::OnStrokeCharging(bool bCharging) {
  SetComponentActive(kComponent_BallControl, bCharging, 0);
  // Drops any press or click left over from the stroke. The record cannot be null here, because
  // slot 12 is always in range.
  if (!bCharging) GetElementData(kComponent_BallControl)->Reset();
}

void HudMan2::OnBallPanel(BallPanel what) { ShowOnBallPanel(what); }

void HudMan2::OnDamage(const XVector3& position, int32_t amount, bool bOption1, bool bOption2) {
  SpawnDamageNumber(position, amount, bOption1, bOption2);
}

void HudMan2::OnPlobRenamed(uint32_t index) { PlobNameChanged(index); }

void HudMan2::OnCommentary(const XString& text, bool bFlush, bool bInstant) { ApplyCommentary(text, bFlush, bInstant); }

// A numbered line never flushes and is never instant, unlike a text line, whose sender chooses
// both.
void HudMan2::OnCommentaryNumber(uint32_t number) { ApplyCommentary(number, false, false); }

// ---- Others -----------------------------------------------------------------

void HudMan2::OnEvent(HudDefs2::Event event) {
  // Recomputed before the event is handed on, so an element that reads the safe rectangle in its
  // handler gets the new one.
  if (event == HudDefs2::kEvent_CamerasSetUp) ComputeSafeRect();
  for (BaseHud* pElement : m_pElements)
    if (pElement) pElement->OnEvent(event);
}

void HudMan2::ComputeSafeRect() {
  // The frustum's Top field holds the lower HUD edge, its Bottom field the
  // upper one (HUD y grows upwards with the world).
  float left = 0.0f, right = kDesignWidth, bottom = 0.0f, top = kDesignHeight;
  if (const XFrustum* pFrustum = g_App->GetHUDFrustum()) {
    left = pFrustum->Left;
    right = pFrustum->Right;
    bottom = pFrustum->Top;
    top = pFrustum->Bottom;
  }
  // With the design area of 480 by 272 the margins are 31.968 and 13.6, so the rectangle runs from
  // 31.968 to 448.032 across and from 13.6 to 258.4 upwards.
  const float w = (right - left) * kSafeWidthShare;
  const float h = (top - bottom) * kSafeHeightShare;
  m_SafeRect.m_fLeft = left + w;
  m_SafeRect.m_fRight = right - w;
  m_SafeRect.m_fBottom = bottom + h;
  m_SafeRect.m_fTop = top - h;
}

void HudMan2::TrackPlobs() {
  CreaturesService* pPlobs = CreaturesService::Running();
  if (!pPlobs) return;
  // The count comes from the tracker, not from the service, so it stays as set in Initialize or by
  // a restore.
  const uint32_t count = m_Tracker.GetNumPlobs();
  for (uint32_t i = count; i-- > 0;) {
    if (const Plob* pPlob = pPlobs->GetPlob(i)) {
      const XVector3& position = pPlob->GetPosition();
      // World x and y go in here, and WorldToHUD below converts the same array in place. The array
      // is static, shared by everything that uses PlobTracker.
      PlobTracker::m_positions[i] = XVector2f{position.x, position.y};
    }
  }
  if (!g_App.IsRegistered()) return;
  g_App->WorldToHUD(PlobTracker::m_positions, (int)count, false);
  // Converting two points one world unit apart and subtracting them cancels the projection's
  // offset and leaves HUD units per world unit. If they land on (100, 50) and (104, 54), the scale
  // is (4, 4).
  XVector2f unit[2] = {{0.0f, 0.0f}, {1.0f, 1.0f}};
  g_App->WorldToHUD(unit, 2, false);
  PlobTracker::m_hud_scale = XVector2f{unit[1].x - unit[0].x, unit[1].y - unit[0].y};
}

void HudMan2::UpdateActivity(bool bBusy) {
  ActivityMan* pActivities = ActivityMan::c_pTheInstance;
  // One activity covers the whole HUD and is registered only when it goes from idle to busy.
  // Without an activity manager the handle stays -1, so the next busy step tries again.
  if (bBusy && m_iActivityHandle == -1) {
    if (pActivities) m_iActivityHandle = pActivities->Register("HudMan2", kActivityLevel, nullptr);
  } else if (!bBusy && m_iActivityHandle != -1) {
    if (pActivities) pActivities->Unregister((uint32_t)m_iActivityHandle);
    m_iActivityHandle = -1;
  }
}

// ---- Scores -----------------------------------------------------------------

char HudMan2::ThousandsSeparator(const char* pLocaleSeparator) {
  // A digit would read as part of the number.
  const char c = pLocaleSeparator ? pLocaleSeparator[0] : '\0';
  // Only the first character counts: "." gives '.', while null, an empty text or "5" gives ','.
  return c != '\0' && (c < '0' || c > '9') ? c : ',';
}

// The locale is read at the first call only, so a later locale change does not alter the
// separator.
const char* HudMan2::FormatScore(unsigned value) {
  // Chosen once and kept for the run.
  static const char s_separator = ThousandsSeparator(localeconv()->thousands_sep);
  return FormatScoreWith(value, s_separator);
}

const char* HudMan2::FormatScoreWith(unsigned value, char separator) {
  // Ten digits and three separators at most, and the terminating NUL.
  static char s_buffer[32];
  char digits[24];
  snprintf(digits, sizeof(digits), "%lu", (unsigned long)value);
  // The text is built backwards from the end of the buffer, so the result starts somewhere inside
  // it. The next call overwrites it, so a caller who needs two scores at once must copy the first.
  char* p = s_buffer + sizeof(s_buffer) - 1;
  *p = '\0';
  uint32_t written = 0;
  for (size_t i = strlen(digits); i-- > 0;) {
    const char c = digits[i];
    if (c < '0' || c > '9') continue;
    // Counting from the right, a separator goes in only when another digit follows: 1000 writes
    // three zeros, then the separator, then 1, giving 1,000, while 100 ends before a separator is
    // due.
    if (written > 0 && written % 3 == 0) *--p = separator;
    *--p = c;
    ++written;
  }
  if (*p == separator) ++p;
  return p;
}
