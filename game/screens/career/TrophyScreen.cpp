/*
 * Runs the trophy room as a state machine stepped by LogicUpdate: a delay, the panel's opening
 * clip, browsing, the closing clip, another delay and the pop. Initialize builds the panel before
 * it highlights a trophy, because the highlight looks up clips on the panel mesh and fills the
 * texts hung from it. The direction handlers and the mouse both change the selection through
 * HighlightTrophy, and only while browsing. HighlightTrophy stores a pair of clips that the
 * browsing state then alternates. Without a panel mesh the clip calls give kNoAnim and the states
 * still advance.
 */
#include "screens/career/TrophyScreen.h"

#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XMath/XMatrix43.h"
#include "Xrm/GRM.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "input/RawInputTranslator.h"
#include "profile/UserProfileMan.h"
#include "scoring/StatsService.h"
#include "screens/ScreenText.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(TrophyScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xF358C9F3,
                      0xEF9F, 0x40BA, 0x9EC3, 0xA3DF378658D5);
ZYM_INTERFACE_MAP(TrophyScreen, ZYM_INTERFACE(IXSerializable));

namespace {

constexpr uint8_t kPanelScene = 22;
constexpr uint8_t kTextScene = 23;
constexpr float kPanelScale = 0.71f;
constexpr uint32_t kPanelDelay = 500;
constexpr float kHotspotHalf = 28.0f;
constexpr float kLockedDrop = 6.0f;
// The front-end pad's left mouse button.
constexpr uint32_t kTrophyLeftMouse = 16;

}  // namespace

// Rows are in panel order, left to right and top row first, while m_uTrophy is the number
// StatsService knows the trophy by. Position 0 is trophy 3, for example, so the two must not be
// mixed up. Reordering the rows also means matching the numbered clips and locators of the mesh.
const TrophyScreen::TrophyData TrophyScreen::ms_TrophyData[kNumPositions] = {
    {3, "FEText.CavernTrophy", "FEText.CavernDescLocked", "FEText.CavernDescUnlocked"},
    {8, "FEText.KeepUpsTrophy", "FEText.KeepUpsLocked", "FEText.KeepUpsTrophyUnlocked"},
    {9, "FEText.SuperTrophy", "FEText.SuperTrophyLocked", "FEText.SuperTrophyUnlocked"},
    {2, "FEText.GraveyardTrophy", "FEText.GraveyardDescLocked", "FEText.GraveyardDescUnlocked"},
    {6, "FEText.SurvivorTrophy", "FEText.SurvivorLocked", "FEText.SurvivorTrophyUnlocked"},
    {5, "FEText.TimeAttackTrophy", "FEText.TimeAttackLocked", "FEText.TimeAttackUnlocked"},
    {7, "FEText.TargetsTrophy", "FEText.TargetsLocked", "FEText.TargetsTrophyUnlocked"},
    {1, "FEText.CarnivalTrophy", "FEText.CarnivalDescLocked", "FEText.CarnivalTrophyUnlocked"},
    {0, "FEText.BritanniaTrophy", "FEText.BritDescLocked", "FEText.BritanniaDescUnLocked"},
    {4, "FEText.SkillShotTrophy", "FEText.SkillShotLocked", "FEText.SkillShotUnlocked"},
};
uint32_t TrophyScreen::ms_uLastHighlightIndex = 0;

TrophyScreen::TrophyScreen() = default;

// Lets go from the inside out: the texts first, then the holders they hang from, and the panel
// that carries the holders last.
TrophyScreen::~TrophyScreen() {
  m_Description.ReleaseLines();
  m_pTitle = nullptr;
  m_pTitleHolder = nullptr;
  m_pDescriptionHolder = nullptr;
  m_pPanel = nullptr;
}

void TrophyScreen::ScreenStackPush() { ScreenText::PushByClass<TrophyScreen>("TrophyScreen", CLSID_TrophyScreen); }

const char* TrophyScreen::BackgroundFor(uint32_t courseTrophies) {
  static const char* const kRooms[] = {"TrophyRoom01", "TrophyRoom02", "TrophyRoom03", "TrophyRoom04"};
  // Counts of 3 and above share the last room, so 2 gives TrophyRoom03 while 3 and 4 both give
  // TrophyRoom04.
  return kRooms[courseTrophies < 3 ? courseTrophies : 3];
}

XString TrophyScreen::FormatScore(int32_t score) {
  // The longest result, a sign and ten digits, takes 12 bytes with its terminator, so 16 are
  // enough.
  char text[16];
  std::snprintf(text, sizeof text, score > 0 ? "+%d" : "%d", score);
  return XString(text);
}

bool TrophyScreen::IsAwarded(uint32_t position) {
  // The range test comes first, so a position outside the table counts as not awarded instead of
  // reading past its end.
  return position < kNumPositions && StatsService::Instance().IsTrophyAwarded(ms_TrophyData[position].m_uTrophy);
}

void TrophyScreen::Initialize() {
  RuvaBaseScreen::Initialize();
  std::printf("\n\n ****************** TROPHIES AWARDED ****************** \n");
  std::printf("\nNumber of awarded trophies = %d\n\n",
              static_cast<int>(StatsService::Instance().GetNumTrophiesAwarded()));
  for (uint32_t p = 0; p < kNumPositions; ++p)
    if (IsAwarded(p)) std::printf("Trophy awarded %s\n", ms_TrophyData[p].m_pName);
  SetupBackground();
  CreateTrophyPanel();
  SetupTrophyPanel();
  // The remembered position is static and outlives the screen, so it is checked against the table
  // before use.
  HighlightTrophy(ms_uLastHighlightIndex < kNumPositions ? ms_uLastHighlightIndex : 0);
  if (m_pRootWindow) {
    m_pRootWindow->SetCallbackOnCircle(FE::Bind(&TrophyScreen::BackPressed, this));
    m_pRootWindow->SetCallbackOnLeft(FE::Bind(&TrophyScreen::LeftPressed, this));
    m_pRootWindow->SetCallbackOnRight(FE::Bind(&TrophyScreen::RightPressed, this));
    m_pRootWindow->SetCallbackOnUp(FE::Bind(&TrophyScreen::UpPressed, this));
    m_pRootWindow->SetCallbackOnDown(FE::Bind(&TrophyScreen::DownPressed, this));
  }
  AddBackButton(FE::Bind(&TrophyScreen::BackPressed, this), nullptr);
  m_uState = kState_OpeningDelay;
  // No time is passed in here, so the opening timer is left unset and the first LogicUpdate starts
  // it.
  m_bTimerSet = false;
}

void TrophyScreen::SetupBackground() {
  uint32_t count = 0;
  StatsService& trophies = StatsService::Instance();
  // These are trophy numbers, not panel positions: the course trophies are 0 to 3.
  for (uint32_t trophy = 0; trophy <= 3; ++trophy)
    if (trophies.IsTrophyAwarded(trophy)) ++count;
  m_pBackground = BackgroundFor(count);
  BackdropService::Instance().SetMenuBackdrop(m_pBackground);
}

void TrophyScreen::CreateTrophyPanel() {
  ZymPtr<IXResourceInstance> pInstance;
  // The type test is what makes the static_cast below valid. On failure m_pPanel stays null, no
  // title or description is attached, and the other methods check for the null panel.
  if (GRM::CreateInstance("TrophyPanel", pInstance, kPanelScene, false) != ZYM_OK || !pInstance ||
      pInstance->GetResourceType() != kResourceDescriptorType_Mesh) {
    g_PlobsVAZ_LogContext.Warning().PrintF("TrophyScreen: the panel \"TrophyPanel\" did not load\n");
    return;
  }
  m_pPanel = ZymPtr<XMeshInstance>(static_cast<XMeshInstance*>(pInstance.Get()));
  if (m_pRootWindow && m_pRootWindow->pResource()) m_pRootWindow->pResource()->AppendChild(m_pPanel.Get(), nullptr);
  m_fPanelScale = kPanelScale;
  m_pPanel->SetPosition(XVector3{240.0f, 192.0f, 0.0f}, false);
  m_pPanel->SetScale(XVector3{kPanelScale, kPanelScale, kPanelScale}, false);
  // Hidden until LogicUpdate has waited out the opening delay and is about to play the opening
  // clip.
  m_pPanel->SetVisibility(false);

  if (GRM::CreateInstance("Null", m_pTitleHolder, kTextScene, false) == ZYM_OK && m_pTitleHolder) {
    m_pTitleHolder->SetPosition(XVector3{0.0f, 0.0f, 0.0f}, false);
    m_pPanel->AppendChild(m_pTitleHolder.Get(), "locator12");
    m_pTitle = LimitedSizeText::Create("", 346.0f, 20.0f, kTextScene, XVector3{0.0f, 0.0f, 0.0f},
                                       XColor4ub{255, 255, 255, 255}, XColor4ub{0, 0, 0, 255}, false);
    if (m_pTitle) {
      m_pTitle->Initialize();
      if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
        pTaskMan->AddChild(this, m_pTitle.Get());
        pTaskMan->m_bTreeChanged = 1;
      }
      m_pTitle->AppendToResource(m_pTitleHolder.Get());
    }
  }
  if (GRM::CreateInstance("Null", m_pDescriptionHolder, kTextScene, false) == ZYM_OK && m_pDescriptionHolder) {
    m_pDescriptionHolder->SetPosition(XVector3{0.0f, 0.0f, 0.0f}, false);
    m_pPanel->AppendChild(m_pDescriptionHolder.Get(), "locator13");
    m_Description.Initialise(15.0f, 2.0f, XVector2f{0.0f, 0.0f}, kTextScene, true, 60.0f,
                             static_cast<TextJustificationEnum>(0), true);
    m_Description.AppendToResource(m_pDescriptionHolder.Get());
  }
}

// Finds a clip of the panel by its numbered name. Positions count from 0 and clip names from 1, so
// "Selected%02u" with position 0 looks up "Selected01" and with position 9 "Selected10". A missing
// panel, an unknown name or an index past the mesh's clips gives kNoAnim.
uint32_t TrophyScreen::ClipIndex(const char* pFormat, uint32_t position) {
  if (!m_pPanel) return kNoAnim;
  char name[32];
  std::snprintf(name, sizeof name, pFormat, position + 1);
  unsigned int index = 0;
  if (m_pPanel->GetAnimIndex(name, index) < 0 || index >= m_pPanel->GetNumAnims()) return kNoAnim;
  return index;
}

// Takes a clip index and returns the id of the running animation, which is a different number:
// QueryAnimComplete and StopAnim are given the id, SetAnimTimeWeight the index. kNoAnim is
// accepted as a clip, so a failed ClipIndex can be passed straight in.
uint32_t TrophyScreen::Play(uint32_t clip, float speed) {
  if (!m_pPanel || clip == kNoAnim) return kNoAnim;
  unsigned int id = kNoAnim;
  if (m_pPanel->PlayAnim(clip, id, speed, 0.0f, 0.0f, false, false) < 0) return kNoAnim;
  return id;
}

uint32_t TrophyScreen::Play(const char* pFormat, uint32_t position, float speed) {
  return Play(ClipIndex(pFormat, position), speed);
}

void TrophyScreen::SetupTrophyPanel() {
  if (!m_pPanel) return;
  for (uint32_t p = 0; p < kNumPositions; ++p) {
    const uint32_t shadow = ClipIndex("ShadowSelected%02u", p);
    // Puts every shadow at the first frame of its selected clip, so those not highlighted have a
    // defined pose before any clip has played on them.
    if (shadow != kNoAnim) m_pPanel->SetAnimTimeWeight(shadow, 0.0f, 1.0f);
    if (IsAwarded(p)) Play("Unlocked%02u", p, 1.0f);
  }
}

void TrophyScreen::HighlightTrophy(uint32_t position) {
  // Asking for the current position again does nothing, so a mouse moving about over one trophy
  // does not restart its clips.
  if (position >= kNumPositions || position == m_uHighlighted) return;
  if (m_uHighlighted != kNone) {
    // A locked trophy had only its shadow animated, so only an awarded one needs its own clip
    // played back.
    if (IsAwarded(m_uHighlighted)) Play("UnSelected%02u", m_uHighlighted, 1.0f);
    Play("ShadowUnSelected%02u", m_uHighlighted, 1.0f);
  }
  const TrophyData& data = ms_TrophyData[position];
  XString description;
  if (IsAwarded(position)) {
    // Entry 0 of each pair is the selected clip and entry 1 the unselected one. m_uPhase tells
    // which entry is playing, and the browsing state flips it.
    m_uHighlightClip[0] = ClipIndex("Selected%02u", position);
    m_uHighlightAnim = Play(m_uHighlightClip[0], 1.0f);
    m_uShadowClip[0] = ClipIndex("ShadowSelected%02u", position);
    m_uShadowAnim = Play(m_uShadowClip[0], 1.0f);
    m_uHighlightClip[1] = ClipIndex("UnSelected%02u", position);
    m_uShadowClip[1] = ClipIndex("ShadowUnSelected%02u", position);
    m_uPhase = 0;
    description = ScreenText::Translate(data.m_pUnlocked);
    description = TextMan::SearchReplace(description, "TeamName",
                                         UserProfileMan::GetRuvaTrophyGolferName(data.m_uTrophy).c_str());
    description =
        TextMan::SearchReplace(description, "DateCreated", UserProfileMan::GetRuvaTrophyDate(data.m_uTrophy).c_str());
    description = TextMan::SearchReplace(description, "ParScore",
                                         FormatScore(UserProfileMan::GetRuvaTrophyScore(data.m_uTrophy)).c_str());
  } else {
    m_uShadowClip[0] = ClipIndex("ShadowSelected%02u", position);
    m_uShadowAnim = Play(m_uShadowClip[0], 1.0f);
    m_uShadowClip[1] = ClipIndex("ShadowUnSelected%02u", position);
    // With no clips of its own a locked trophy stays still while its shadow goes on pulsing.
    m_uHighlightClip[0] = m_uHighlightClip[1] = kNoAnim;
    m_uHighlightAnim = kNoAnim;
    m_uPhase = 0;
    description = ScreenText::Translate(data.m_pLocked);
  }
  m_strDescription = description;
  m_Description.SetText(description.c_str(), 346.0f, 0.0f, false);
  if (m_pTitle) m_pTitle->SetUTF8String(ScreenText::Translate(data.m_pName).c_str());
  m_uHighlighted = position;
}

// Gives the box in which the mouse picks a trophy. The centre comes from the mesh node "locator1"
// to "locator10"; if that node is missing, centre keeps the value the caller put in, so it must be
// set before the call.
void TrophyScreen::GetTrophyHotspot(uint32_t position, XVector2f& centre, float& halfWidth, float& halfHeight) {
  if (m_pPanel && position < kNumPositions) {
    char name[16];
    std::snprintf(name, sizeof name, "locator%u", position + 1);
    XMatrix43 transform;
    if (m_pPanel->FindNode(name) && m_pPanel->QueryNodeTransform(name, transform) >= 0) {
      const XVector3 t = transform.GetTranslation();
      centre = XVector2f{t.x, t.y};
    }
  }
  halfWidth = kHotspotHalf;
  halfHeight = kHotspotHalf;
  // A locked trophy's box is moved by 6 in y.
  if (!IsAwarded(position)) centre.y -= kLockedDrop;
}

void TrophyScreen::ReadInput() {
  FrontEndService* pMan = FrontEndService::Running();
  RawInputTranslator* pInput = RawInputTranslator::GetInstance();
  if (!pMan || !pInput) return;
  // The pad is copied in every state, ahead of the browsing test, so m_Pad stays current while the
  // panel opens and closes.
  pMan->CopyFrontendPad(m_Pad);
  if (m_uState != kState_Browsing) return;
  // The mouse counts only when it has moved or clicked. Otherwise a pointer resting on one trophy
  // would undo each move made with the direction buttons.
  const bool bPointer = m_Pad.m_nMouseDX != 0 || m_Pad.m_nMouseDY != 0 || (m_Pad.m_uPressed & kTrophyLeftMouse) != 0;
  if (!bPointer) return;
  const XVector3 at = pInput->GetMouseLocation();
  for (uint32_t p = 0; p < kNumPositions; ++p) {
    XVector2f centre{0.0f, 0.0f};
    float hw = 0.0f, hh = 0.0f;
    GetTrophyHotspot(p, centre, hw, hh);
    // Edges are included: a centre at x 100 takes in 72 to 128. The first position that matches
    // wins.
    if (at.x >= centre.x - hw && at.x <= centre.x + hw && at.y >= centre.y - hh && at.y <= centre.y + hh) {
      HighlightTrophy(p);
      // Brings the cursor back from the Back button, which would otherwise keep the focus and
      // block the direction buttons.
      if (m_pRootWindow) SetCursor(m_pRootWindow.Get());
      return;
    }
  }
}

int32_t TrophyScreen::LogicUpdate(uint32_t now) {
  RuvaBaseScreen::LogicUpdate(now);
  m_Description.Update();
  ReadInput();
  switch (m_uState) {
    case kState_OpeningDelay:
      if (!m_bTimerSet) {
        m_uTimer = now + kPanelDelay;
        m_bTimerSet = true;
      }
      // The signed difference keeps working when the clock wraps. From 0xFFFFFFF0 the timer
      // becomes 484, and the difference starts at -500 and reaches 0 half a second later.
      if (static_cast<int32_t>(now - m_uTimer) >= 0) {
        if (m_pPanel) m_pPanel->SetVisibility(true);
        m_uPanelOn = Play(ClipIndex("PanelOn", 0), 0.5f);
        m_uState = kState_Opening;
      }
      break;
    case kState_Opening:
      // A clip that did not start counts as finished, so the screen cannot get stuck here.
      if (m_uPanelOn == kNoAnim || !m_pPanel || m_pPanel->QueryAnimComplete(m_uPanelOn)) m_uState = kState_Browsing;
      break;
    case kState_Browsing: {
      if (m_uHighlightAnim == kNoAnim && m_uShadowAnim == kNoAnim) break;
      const bool bBack = DoesBackButtonHaveFocus();
      // Either clip finishing is enough; both are then switched together, which keeps trophy and
      // shadow in the same phase.
      const bool bDone = !m_pPanel || (m_uHighlightAnim != kNoAnim && m_pPanel->QueryAnimComplete(m_uHighlightAnim)) ||
                         (m_uShadowAnim != kNoAnim && m_pPanel->QueryAnimComplete(m_uShadowAnim));
      if (bDone) {
        // While Back has the focus the pulse rests at the end of the selected clips.
        if (bBack && m_uPhase == 0) break;
        m_uPhase ^= 1;
        m_uHighlightAnim = Play(m_uHighlightClip[m_uPhase], 2.0f);
        m_uShadowAnim = Play(m_uShadowClip[m_uPhase], 2.0f);
      } else if (bBack && m_uPhase == 1) {
        // Back took the focus in the middle of the unselected clips. They are stopped and the
        // selected ones set just short of their end, so the trophy goes straight to its resting
        // pose. bDone is true without a panel, so m_pPanel is not null here.
        if (m_uHighlightAnim != kNoAnim) m_pPanel->StopAnim(m_uHighlightAnim);
        if (m_uShadowAnim != kNoAnim) m_pPanel->StopAnim(m_uShadowAnim);
        m_uHighlightAnim = Play(m_uHighlightClip[0], 0.5f);
        m_uShadowAnim = Play(m_uShadowClip[0], 0.5f);
        for (uint32_t clip : {m_uHighlightClip[0], m_uShadowClip[0]})
          if (clip != kNoAnim) m_pPanel->SetAnimTimeWeight(clip, m_pPanel->QueryAnimLength(clip) - 0.0001f, 1.0f);
        m_uPhase = 0;
      }
      break;
    }
    case kState_CloseRequested:
      m_uPanelOff = Play(ClipIndex("PanelOff", 0), 0.5f);
      m_uState = kState_Closing;
      break;
    case kState_Closing:
      if (m_uPanelOff == kNoAnim || !m_pPanel || m_pPanel->QueryAnimComplete(m_uPanelOff)) {
        m_uTimer = now + kPanelDelay;
        m_uState = kState_ClosingDelay;
      }
      break;
    case kState_ClosingDelay:
      if (static_cast<int32_t>(now - m_uTimer) >= 0) {
        // Idle is set before the pop, so a further update cannot pop a second screen.
        m_uState = kState_Idle;
        FrontEndService::Instance().ScreenStackPop(1);
      }
      break;
    default:
      break;
  }
  return 16;
}

void TrophyScreen::BackPressed() {
  // Accepted only while browsing, so repeated presses start a single close.
  if (m_uState == kState_Browsing) m_uState = kState_CloseRequested;
}

void TrophyScreen::RightPressed() {
  if (m_uState != kState_Browsing || DoesBackButtonHaveFocus()) return;
  // Moves on across the row end, from 4 to 5, and stops at 9. kNone fails the test too.
  if (m_uHighlighted < kNumPositions - 1) HighlightTrophy(m_uHighlighted + 1);
}

void TrophyScreen::LeftPressed() {
  if (m_uState != kState_Browsing || DoesBackButtonHaveFocus()) return;
  if (m_uHighlighted != kNone && m_uHighlighted >= 1) HighlightTrophy(m_uHighlighted - 1);
}

void TrophyScreen::DownPressed() {
  if (m_uState != kState_Browsing || DoesBackButtonHaveFocus()) return;
  // From the top row it goes straight down, 2 to 7. From the bottom row the focus passes to Back
  // and the highlight stays where it was.
  if (m_uHighlighted < kRowLength)
    HighlightTrophy(m_uHighlighted + kRowLength);
  else
    FocusOnBack();
}

void TrophyScreen::UpPressed() {
  if (m_uState != kState_Browsing) return;
  // Leaving Back only returns the cursor, so the trophy highlighted before is still the current
  // one.
  if (DoesBackButtonHaveFocus()) {
    if (m_pRootWindow) SetCursor(m_pRootWindow.Get());
    return;
  }
  if (m_uHighlighted != kNone && m_uHighlighted >= kRowLength && m_uHighlighted < kNumPositions)
    HighlightTrophy(m_uHighlighted - kRowLength);
}

void TrophyScreen::CleanUp() {
  RuvaBaseScreen::CleanUp();
  // Kept for the next Initialize. If nothing was highlighted the earlier value stands.
  if (m_uHighlighted != kNone) ms_uLastHighlightIndex = m_uHighlighted;
}
