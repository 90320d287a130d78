/*
 * Drives a banner whose timing comes from animation clips instead of a fixed transition time.
 * OnTransitionBegin fills the texts and starts the carriers' clips, and LogicUpdate copies the
 * carriers' locator positions to the text lines each step. Once both clips have ended, LogicUpdate
 * calls OnTransitionComplete and changes the state itself. The clip handles tie these together:
 * kNoClip counts as ended, so a mesh that is missing or fails to play cannot hold the banner up.
 */
#include "golfhud/HotSeatHud.h"

#include <cmath>

#include "XBase/XString.h"
#include "XMath/XColor4ub.h"
#include "XMath/XMatrix43.h"
#include "Xrm/XMeshInstance.h"
#include "data/CommonGameData.h"
#include "frontend/api/IFrontEnd.h"
#include "golfhud/RuvaHudParts.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"

namespace {

constexpr XColor4ub kBannerWhite{255, 255, 255, 255};
const XVector3 kBannerCentre{240.0f, 144.0f, 0.0f};
const XVector3 kBannerCarrierScale{4.0f, 4.0f, 4.0f};
constexpr float kPromptScale = 9.0f;
constexpr float kGloomScale = 0.6f;

XMeshInstance* AsBannerMesh(IXResourceInstance* p) {
  return p && p->GetResourceType() == kResourceDescriptorType_Mesh ? static_cast<XMeshInstance*>(p) : nullptr;
}

}  // namespace

HotSeatHud::HotSeatHud() = default;

HotSeatHud::~HotSeatHud() = default;

void HotSeatHud::SetupSprites() {
  m_uSpriteCount = 0;
  m_vAnchor = XVector2f{240.0f, 144.0f};
  m_vPanelSize = XVector2f{450.0f, 350.0f};
  BaseRuvaHudElement::SetupSprites();
}

void HotSeatHud::Initialize() {
  BaseRuvaHudElement::Initialize();
  // Set after the base's Initialize, so that this value is the one that stands. Populate scales
  // both lines by it.
  m_fSpareFactor = kLineScale;
  // Every part starts hidden; the texts are justified to the centre.
  m_pFirstLine = RuvaHudParts::CreateText(kTextScene, 0, XVector3{240.0f, 174.0f, 0.0f}, 1.0f, "HotSeatHud");
  RuvaHudParts::SetTextColour(m_pFirstLine.Get(), kBannerWhite);
  RuvaHudParts::SetText(m_pFirstLine.Get(), "Hot Seat!");
  m_pFirstCarrier = RuvaHudParts::CreateInstance("LocatorTransitions", kCarrierScene, "HotSeatHud");
  RuvaHudParts::Place(m_pFirstCarrier.Get(), kBannerCentre);
  RuvaHudParts::Scale(m_pFirstCarrier.Get(), kBannerCarrierScale);
  RuvaHudParts::SetVisible(m_pFirstCarrier.Get(), false);
  m_pSecondLine = RuvaHudParts::CreateText(kTextScene, 0, XVector3{240.0f, 124.0f, 0.0f}, 1.0f, "HotSeatHud");
  RuvaHudParts::SetTextColour(m_pSecondLine.Get(), kBannerWhite);
  RuvaHudParts::SetText(m_pSecondLine.Get(), "Hot Seat!");
  m_pSecondCarrier = RuvaHudParts::CreateInstance("LocatorTransitions", kCarrierScene, "HotSeatHud");
  RuvaHudParts::Place(m_pSecondCarrier.Get(), kBannerCentre);
  RuvaHudParts::Scale(m_pSecondCarrier.Get(), kBannerCarrierScale);
  RuvaHudParts::SetVisible(m_pSecondCarrier.Get(), false);
  m_pPrompt = RuvaHudParts::CreateText(kTextScene, 0, XVector3{240.0f, 35.0f, 0.0f}, kPromptScale, "HotSeatHud");
  RuvaHudParts::SetTextColour(m_pPrompt.Get(), kBannerWhite);
  SetPrompt(true);
  m_pGloom = RuvaHudParts::CreateInstance("Gloom", kGloomScene, "HotSeatHud");
  RuvaHudParts::Place(m_pGloom.Get(), kBannerCentre);
  RuvaHudParts::Scale(m_pGloom.Get(), XVector3{kGloomScale, kGloomScale, kGloomScale});
  RuvaHudParts::SetVisible(m_pGloom.Get(), false);
  m_uFirstClip = kNoClip;
  m_uSecondClip = kNoClip;
}

void HotSeatHud::CleanUp() {
  m_pFirstLine = nullptr;
  m_pSecondLine = nullptr;
  m_pPrompt = nullptr;
  m_pGloom = nullptr;
  m_pFirstCarrier = nullptr;
  m_pSecondCarrier = nullptr;
  BaseRuvaHudElement::CleanUp();
}

bool HotSeatHud::IsSkillShot() { return RuvaHudParts::GetRuvaGameType() == CommonGameData::kRuvaGameType_SkillShot; }

// Writes the text only. Whether the prompt is visible is decided by Populate and the transitions,
// so this can be called while it is hidden.
void HotSeatHud::SetPrompt(bool bPlayedHere) {
  XString prompt;
  if (bPlayedHere)
    prompt.PrintF("%s %s", g_FrontEnd->GetText("Text.ButtonCross").c_str(),
                  g_FrontEnd->GetText("Text.Continue").c_str());
  else
    prompt = g_FrontEnd->GetText("WiFi.Wait.OtherPlayers");
  RuvaHudParts::SetText(m_pPrompt.Get(), prompt.c_str());
}

void HotSeatHud::Populate() {
  // The skill-shot banner is a single line, so the second line and the prompt are hidden and the
  // slot, colour and prompt work below is passed over.
  if (IsSkillShot()) {
    RuvaHudParts::SetVisible(m_pSecondLine.Get(), false);
    RuvaHudParts::SetVisible(m_pPrompt.Get(), false);
    RuvaHudParts::SetText(m_pSecondLine.Get(), "");
    // The turn logic's round is the skill-shot group now in play, counted
    // from 1.
    TurnsService* pTurn = TurnsService::Running();
    XString line;
    line.PrintF("%s %d", g_FrontEnd->GetText("TEXT.Round").c_str(), pTurn ? (int)pTurn->GetChallengeStage() : 0);
    RuvaHudParts::SetText(m_pFirstLine.Get(), line.c_str());
    return;
  }
  const uint32_t slot = CommonGameData::c_pTheInstance ? CommonGameData::GetCurrentTeam() : 0;
  const bool bSlot = CommonGameData::c_pTheInstance && slot < CommonGameData::GetGameSlotCount();
  XColor4ub colour = kBannerWhite;
  if (bSlot) {
    if (const uint8_t* c = CommonGameData::GetGameSlotColour(slot)) colour = XColor4ub{c[0], c[1], c[2], c[3]};
    RuvaHudParts::SetText(m_pFirstLine.Get(), CommonGameData::GetGameSlotTitle(slot).c_str());
  } else {
    RuvaHudParts::SetText(m_pFirstLine.Get(), "");
  }
  RuvaHudParts::SetText(m_pSecondLine.Get(), g_FrontEnd->GetText("Se.AreYouReady").c_str());
  // In a networked match the side of another peer is played there: this
  // machine's keys do not answer its banner.
  SetPrompt(!bSlot || RuvaHudParts::IsPlayedHere(slot));
  // Needed at every appearance: while the banner was last shown, Follow scaled the first line with
  // its locator, and it would otherwise fly in at whatever size the idle clip left it.
  const float s = m_fSpareFactor;
  for (IXResourceInstance* pLine : {m_pFirstLine.Get(), m_pSecondLine.Get()}) {
    RuvaHudParts::Scale(pLine, XVector3{s, s, s});
    RuvaHudParts::SetTextColour(pLine, colour);
  }
}

uint32_t HotSeatHud::Play(IXResourceInstance* pMesh, const char* pClip, bool bLoop) {
  XMeshInstance* pInstance = AsBannerMesh(pMesh);
  if (!pInstance) return kNoClip;
  unsigned id = kNoClip;
  // A clip that cannot start gives kNoClip as well, which ClipDone reports as ended, so the
  // transition goes on without the animation.
  if (pInstance->PlayAnim(pClip, id, 1.0f, 0.0f, 0.0f, bLoop, false) < 0) return kNoClip;
  return id;
}

bool HotSeatHud::ClipDone(IXResourceInstance* pCarrier, uint32_t clip) {
  XMeshInstance* pInstance = AsBannerMesh(pCarrier);
  return !pInstance || clip == kNoClip || pInstance->QueryAnimComplete(clip);
}

void HotSeatHud::Follow(IXResourceInstance* pLine, IXResourceInstance* pCarrier, float rise, bool bScaleWithLocator) {
  XMeshInstance* pInstance = AsBannerMesh(pCarrier);
  if (!pLine || !pInstance) return;
  XMatrix43 node;
  if (pInstance->QueryNodeTransform("locator1", node) < 0) return;
  // The fourth row of the matrix is the locator's position. At a locator height of 144 the rises
  // of 30 and -20 put the lines at 174 and 124, the heights they are created at.
  pLine->SetPosition(XVector3{node.m41, node.m42 + rise, node.m43}, false);
  if (!bScaleWithLocator) return;
  // The length of a matrix row is the scale along that axis, whatever the rotation. Where both
  // lengths are 4, the line gets 6 * 4 = 24, the same as kLineScale.
  const float sx = std::sqrt(node.m11 * node.m11 + node.m12 * node.m12 + node.m13 * node.m13);
  const float sy = std::sqrt(node.m21 * node.m21 + node.m22 * node.m22 + node.m23 * node.m23);
  pLine->SetScale(XVector3{kIdleScale * sx, kIdleScale * sy, 1.0f}, false);
}

void HotSeatHud::FollowBoth() {
  Follow(m_pFirstLine.Get(), m_pFirstCarrier.Get(), kFirstLineRise, false);
  Follow(m_pSecondLine.Get(), m_pSecondCarrier.Get(), kSecondLineRise, false);
}

void HotSeatHud::OnTransitionBegin() {
  BaseRuvaHudElement::OnTransitionBegin();
  if (m_uState == kAppearing) {
    // Comes first so that the lines have their text before they become visible, and so that a
    // skill-shot challenge has its second line hidden.
    Populate();
    if (!IsSkillShot()) {
      RuvaHudParts::SetVisible(m_pGloom.Get(), true);
      Play(m_pGloom.Get(), "In", false);
      RuvaHudParts::SetVisible(m_pSecondLine.Get(), true);
      RuvaHudParts::SetVisible(m_pSecondCarrier.Get(), true);
      m_uSecondClip = Play(m_pSecondCarrier.Get(), "InR", false);
    } else {
      // Clears the handle of an earlier banner, so that LogicUpdate waits for the first carrier
      // only.
      m_uSecondClip = kNoClip;
    }
    RuvaHudParts::SetVisible(m_pFirstLine.Get(), true);
    RuvaHudParts::SetVisible(m_pFirstCarrier.Get(), true);
    m_uFirstClip = Play(m_pFirstCarrier.Get(), "InL", false);
  } else if (m_uState == kDisappearing) {
    // These clips are started in a skill-shot challenge too, although its appearance does not show
    // the gloom or the second carrier. The second clip then still counts toward the end of the
    // disappearance.
    Play(m_pGloom.Get(), "Out", false);
    m_uFirstClip = Play(m_pFirstCarrier.Get(), "OutR", false);
    m_uSecondClip = Play(m_pSecondCarrier.Get(), "OutL", false);
    RuvaHudParts::SetVisible(m_pPrompt.Get(), false);
  }
}

void HotSeatHud::OnTransitionComplete() {
  BaseRuvaHudElement::OnTransitionComplete();
  if (m_uState == kAppearing) {
    if (!IsSkillShot()) RuvaHudParts::SetVisible(m_pPrompt.Get(), true);
  } else if (m_uState == kDisappearing) {
    for (IXResourceInstance* p : {m_pFirstLine.Get(), m_pSecondLine.Get(), m_pPrompt.Get(), m_pGloom.Get(),
                                  m_pFirstCarrier.Get(), m_pSecondCarrier.Get()})
      RuvaHudParts::SetVisible(p, false);
  }
}

void HotSeatHud::LogicUpdate() {
  switch (m_uState) {
    case kAppearing:
      // The lines are moved before the clips are tested, so the step that ends the flight still
      // puts them at the carriers' latest position.
      FollowBoth();
      if (ClipDone(m_pFirstCarrier.Get(), m_uFirstClip) && ClipDone(m_pSecondCarrier.Get(), m_uSecondClip)) {
        // Has to run before the state changes, because OnTransitionComplete tests for kAppearing
        // to decide whether to show the prompt.
        OnTransitionComplete();
        m_uState = kShown;
        m_uFirstClip = Play(m_pFirstCarrier.Get(), "Idle", true);
      }
      break;
    case kShown:
      // Only the first line follows its carrier now; the second stays where the last FollowBoth
      // left it.
      Follow(m_pFirstLine.Get(), m_pFirstCarrier.Get(), kFirstLineRise, true);
      // The base's step runs here and in the default case. During the two flights it is left out,
      // and the clips alone decide when they end.
      BaseRuvaHudElement::LogicUpdate();
      break;
    case kDisappearing:
      FollowBoth();
      if (ClipDone(m_pFirstCarrier.Get(), m_uFirstClip) && ClipDone(m_pSecondCarrier.Get(), m_uSecondClip)) {
        // The same order matters here: with the state already kHidden, OnTransitionComplete would
        // match neither branch and leave the parts visible.
        OnTransitionComplete();
        m_uState = kHidden;
      }
      break;
    default:
      BaseRuvaHudElement::LogicUpdate();
      break;
  }
}
