/*
 * Runs two linked displays: a small card that carries a number, and a banner that slides in from
 * above the safe area. Each step LogicUpdate counts the banner's timer down, refreshes the texts
 * through Populate and moves the banner part of the way to m_BannerTarget. Events and transitions
 * do not move the banner themselves; they set the target and the timer, and the following steps do
 * the rest. The card hangs on the base's node and the banner on its own, which must exist before
 * SetupSprites can attach sprites to it.
 */
#include "golfhud/HoleInfoHud.h"

#include <algorithm>

#include "XBase/XString.h"
#include "Xrm/XTextInstance.h"
#include "data/CommonGameData.h"
#include "frontend/api/IFrontEnd.h"
#include "golfhud/RuvaHudParts.h"
#include "hud/HudMan2.h"
#include "hud/HudService.h"
#include "hud/HudText.h"
#include "turns/TeamLogic.h"
#include "turns/TurnsService.h"

namespace {

const XVector2f kHolePanelSize{40.0f, 40.0f};
const XVector2f kHoleBannerPanelSize{290.0f, 15.0f};
constexpr uint8_t kHoleNumberFrame = 18;
const XVector2f kHoleNumberPosition{-3.0f, 4.0f};
const XVector2f kHoleNumberSize{17.0f, 22.0f};
constexpr float kHoleFirstTextY = 6.0f;
// Each banner line stands this many text heights below the one before.
constexpr float kHoleLineSpacing = 1.5f;
// Room left on each side of the waiting line inside the banner panel.
constexpr float kHoleWaitMargin = 3.0f;
const XVector3 kHoleHoleTextPosition{12.0f, 0.0f, 0.0f};
constexpr float kHoleHoleTextScale = 14.0f;

// Relies on the order of the game type values: every type from kRuvaGameType_SkillShot upward
// counts as a challenge, so a type added above it takes the challenge behaviour here.
bool HoleIsChallenge() { return RuvaHudParts::GetRuvaGameType() >= CommonGameData::kRuvaGameType_SkillShot; }

}  // namespace

HoleInfoHud::HoleInfoHud() = default;

HoleInfoHud::~HoleInfoHud() {
  m_pNameText = nullptr;
  m_pParText = nullptr;
  m_pHoleText = nullptr;
  m_pWaitText = nullptr;
  m_pBannerNode = nullptr;
}

float HoleInfoHud::SafeTop() { return HudService::Instance().GetHudSafeRect().m_fTop; }

// Heights grow upward. With the safe area's top at 280, a standard game rests at 260 and a
// challenge at 380, above the visible part.
float HoleInfoHud::GetRestingHeight() {
  return HoleIsChallenge() ? SafeTop() + kBannerOutOfView : SafeTop() - kBannerInView;
}

void HoleInfoHud::SetupSprites() {
  // The card's panel takes sprites 0 to 8 and the number frame sprite 9. BuildOverlaySprites and
  // SetSpritesVisibility count on the same layout.
  m_uSpriteCount = 10;
  const HudMan2::SafeRect rect = HudService::Instance().GetHudSafeRect();
  m_vAnchor = XVector2f{rect.m_fLeft + 0.0f, rect.m_fTop - 20.0f};
  m_vPanelSize = kHolePanelSize;
  m_uOverlayFrame = kHoleNumberFrame;
  m_vOverlayPosition = kHoleNumberPosition;
  m_vOverlaySize = kHoleNumberSize;
  BaseRuvaHudElement::SetupSprites();
  HudService& hud = HudService::Instance();
  // Allocated once: a later call finds the handle and leaves it alone. Without a HUD manager it
  // stays kNoSet, so the next call can try again.
  if (m_uBannerSprites == HudSpriteSets::kNoSet && hud.HasHudMan()) {
    m_uBannerSprites = hud.AllocHudSprites(kBannerSprites, HudSpriteSets::kHUDSpriteSet_RuvaHud1, 17, true);
    XSpriteSetInstance* pSet = hud.EditHudSprites(m_uBannerSprites);
    if (pSet && m_pBannerNode) m_pBannerNode->AppendChild(pSet, nullptr);
  }
  if (m_pNode) m_pNode->SetOrientation(XVector3{0.0f, 0.0f, -0.05f}, false);
}

void HoleInfoHud::BuildBackingPanelSprites() {
  const bool bVisible = m_uState != kHidden;
  XVector2f origin{0.0f, 0.0f};
  XVector2f size = kHolePanelSize;
  _BuildBackingPanelSprites(m_uSpriteSet, 0, origin, size, 1.0f, bVisible);
  BuildBannerPanel();
}

void HoleInfoHud::BuildBannerPanel() {
  const bool bVisible = m_uState != kHidden;
  // The panel grows downward from the first two lines, so that they stay
  // where they are when the waiting line comes under them.
  XVector2f origin{0.0f, -(m_vBannerPanelSize.y - kHoleBannerPanelSize.y) * m_fPanelScale * 0.5f};
  XVector2f size = m_vBannerPanelSize;
  _BuildBackingPanelSprites(m_uBannerSprites, 0, origin, size, 1.0f, bVisible);
}

void HoleInfoHud::BuildOverlaySprites() {
  _BuildOverlaySprites(m_uSpriteSet, 9, m_uOverlayFrame, m_vOverlayPosition, m_vOverlaySize, m_vOverlayPosition, 1,
                       true);
}

void HoleInfoHud::SetSpritesVisibility(bool bVisible) {
  _SetSpritesVisibility(m_uSpriteSet, 0, bVisible, 10);
  _SetSpritesVisibility(m_uBannerSprites, 0, bVisible, kBannerSprites);
}

void HoleInfoHud::Initialize() {
  // The node and the panel size are set before the base's Initialize, so that they are ready for
  // any sprite setup it starts.
  m_pBannerNode = RuvaHudParts::CreateInstance("Null", kBannerScene, "HoleInfoHud");
  m_vBannerPanelSize = kHoleBannerPanelSize;
  BaseRuvaHudElement::Initialize();
  // Each text 1.5 text heights below the one before.
  const auto makeText = [&](uint32_t i) {
    // The index sets the height: at a text scale of 10 the lines stand at 6, -9 and -24. The
    // card's number and the waiting line both ask for index 2, but the number is moved onto the
    // card below.
    return RuvaHudParts::CreateText(
        kTextScene, 0, XVector3{0.0f, kHoleFirstTextY - kHoleLineSpacing * m_fSpareFactor * (float)i, 0.0f},
        m_fSpareFactor, "HoleInfoHud");
  };
  m_pNameText = makeText(0);
  m_pParText = makeText(1);
  m_pHoleText = makeText(2);
  m_pWaitText = makeText(2);
  if (m_pBannerNode) {
    for (IXResourceInstance* pText : {m_pNameText.Get(), m_pParText.Get(), m_pWaitText.Get()})
      if (pText) m_pBannerNode->AppendChild(pText, nullptr);
  }
  RuvaHudParts::Place(m_pHoleText.Get(), kHoleHoleTextPosition);
  RuvaHudParts::Scale(m_pHoleText.Get(), XVector3{kHoleHoleTextScale, kHoleHoleTextScale, kHoleHoleTextScale});
  if (m_pHoleText && m_pNode) m_pNode->AppendChild(m_pHoleText.Get(), nullptr);
  // The banner starts at its resting height: in the challenges it must
  // never pass through view.
  m_BannerPosition = XVector3{kBannerX, GetRestingHeight(), 0.0f};
  m_BannerTarget = XVector3{kBannerX, GetRestingHeight(), 0.0f};
  m_uBannerTimer = 0;
}

void HoleInfoHud::CleanUp() {
  m_pNameText = nullptr;
  m_pParText = nullptr;
  m_pHoleText = nullptr;
  m_pWaitText = nullptr;
  m_pBannerNode = nullptr;
  BaseRuvaHudElement::CleanUp();
}

void HoleInfoHud::OnEvent(HudDefs2::Event event) {
  BaseRuvaHudElement::OnEvent(event);
  if (event != HudDefs2::kEvent_NewTurn && event != HudDefs2::kEvent_PauseLeft) return;
  Populate();
  if (m_uState == kShown && !HoleIsChallenge()) {
    m_BannerTarget = XVector3{kBannerX, SafeTop() - kBannerInView, 0.0f};
    m_uBannerTimer = kBannerTime;
  } else {
    m_uBannerTimer = 0;
    m_BannerTarget = XVector3{kBannerX, GetRestingHeight(), 0.0f};
  }
}

void HoleInfoHud::LogicUpdate() {
  if (m_uBannerTimer != 0) {
    // The comparison comes first because the timer is unsigned: with 10 ms left and a step of 16
    // ms, a plain subtraction would wrap round to a huge value.
    if (m_uElapsedTime >= m_uBannerTimer) {
      m_BannerTarget = XVector3{kBannerX, SafeTop() + kBannerOutOfView, 0.0f};
      m_uBannerTimer = 0;
    } else {
      m_uBannerTimer -= m_uElapsedTime;
    }
  }
  BaseRuvaHudElement::LogicUpdate();
  // Has to run before the test below, since it sets m_bWaiting. Running each step also keeps the
  // score and shot count current without an event.
  Populate();
  // While another peer's side plays, the banner with its waiting line stays
  // in view for the whole turn.
  if (m_bWaiting && !HoleIsChallenge()) m_BannerTarget = XVector3{kBannerX, SafeTop() - kBannerInView, 0.0f};
  // A tenth of the remaining distance per step gives a fast start and a soft stop: from 100 above
  // the top to 20 below it, the first step covers 12 units and the second 10.8.
  m_BannerPosition.x += (m_BannerTarget.x - m_BannerPosition.x) * kBannerSpeed;
  m_BannerPosition.y += (m_BannerTarget.y - m_BannerPosition.y) * kBannerSpeed;
  m_BannerPosition.z = 0.0f;
  if (m_pBannerNode) {
    // The banner's node is not attached to the card's node here, so it is given the element's
    // scale by hand and pops in and out with the card.
    m_pBannerNode->SetPosition(m_BannerPosition, false);
    m_pBannerNode->SetScale(XVector3{m_fScale * m_fScaleFactorX, m_fScale * m_fScaleFactorY, 1.0f}, false);
  }
}

void HoleInfoHud::Populate() {
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  const uint32_t type = RuvaHudParts::GetRuvaGameType();
  const uint32_t slot = pData ? CommonGameData::GetCurrentTeam() : 0;
  const bool bSlot = pData && slot < CommonGameData::GetGameSlotCount();
  const XString title = bSlot ? CommonGameData::GetGameSlotTitle(slot) : XString();

  XString name;
  if (type == CommonGameData::kRuvaGameType_HotSeat) {
    const int32_t score = bSlot ? pData->GetCurrentScore(slot) : 0;
    // Zero has its own format because %+d would print it as +0; the title is followed by -2, 0 or
    // +3.
    if (score != 0)
      name.PrintF("%s %+d", title.c_str(), (int)score);
    else
      name.PrintF("%s %d", title.c_str(), 0);
  } else {
    name.PrintF("%s", title.c_str());
  }
  RuvaHudParts::SetText(m_pNameText.Get(), name.c_str());

  const uint32_t course = pData ? CommonGameData::GetCurrentCourse() : 0;
  const uint32_t hole = pData ? CommonGameData::GetCurrentHole() : 0;
  const uint32_t par = CommonGameData::GetCurrentHolePar();
  const uint32_t shots = bSlot ? TurnsService::Instance().GetTeamNumTurns(slot) : 0;
  const XString parText = g_FrontEnd->GetText("FEText.Par");
  const XString shotText = g_FrontEnd->GetText("Text.Gshot");
  XString line;
  line.PrintF("%s %u %s %u", parText.c_str(), (unsigned)par, shotText.c_str(), (unsigned)shots);
  RuvaHudParts::SetText(m_pParText.Get(), line.c_str());

  XString number;
  // Hole and course are counted from 0, so index 0 shows as 1.
  number.PrintF("%u", (unsigned)((type < CommonGameData::kRuvaGameType_SkillShot ? hole : course) + 1));
  RuvaHudParts::SetText(m_pHoleText.Get(), number.c_str());

  PopulateWaitLine(bSlot && !RuvaHudParts::IsPlayedHere(slot));
}

void HoleInfoHud::PopulateWaitLine(bool bWaiting) {
  m_bWaiting = bWaiting;
  XVector2f size = kHoleBannerPanelSize;
  if (bWaiting) {
    RuvaHudParts::SetText(m_pWaitText.Get(), g_FrontEnd->GetText("WiFi.Wait.OtherPlayers").c_str());
    // One line taller, and as wide as the waiting line needs.
    size.y += kHoleLineSpacing * m_fSpareFactor / m_fPanelScale;
    // Measured after the text is set, so the width is that of the localised line. Text widths are
    // in HUD units and the panel size is not yet scaled, hence the division: at a panel scale of
    // 0.3, a text 100 wide needs (100 + 6) / 0.3 = 353.3 instead of 290.
    XTextInstance* pText = m_pWaitText ? HudText::AsText(m_pWaitText.Get()) : nullptr;
    const float width = pText ? pText->GetWidth() : 0.0f;
    size.x = std::max(size.x, (width + 2.0f * kHoleWaitMargin) / m_fPanelScale);
  } else {
    RuvaHudParts::SetText(m_pWaitText.Get(), "");
  }
  // Populate runs every step, so the sprites are rebuilt only when the size differs. Comparing
  // floats exactly works because equal inputs give equal sizes.
  if (size.x == m_vBannerPanelSize.x && size.y == m_vBannerPanelSize.y) return;
  m_vBannerPanelSize = size;
  BuildBannerPanel();
}

void HoleInfoHud::SetTextsVisible(bool bVisible) {
  RuvaHudParts::SetVisible(m_pNameText.Get(), bVisible);
  RuvaHudParts::SetVisible(m_pParText.Get(), bVisible);
  RuvaHudParts::SetVisible(m_pHoleText.Get(), bVisible);
  RuvaHudParts::SetVisible(m_pWaitText.Get(), bVisible);
}

void HoleInfoHud::OnTransitionBegin() {
  BaseRuvaHudElement::OnTransitionBegin();
  if (m_uState == kAppearing) {
    m_uAppearDelay = 0;
    // Stays 0 during the appearance and is started by OnTransitionComplete, so the five seconds
    // count from the arrival.
    m_uBannerTimer = 0;
    m_BannerTarget = XVector3{kBannerX, GetRestingHeight(), 0.0f};
    Populate();
    SetTextsVisible(true);
    SetSpritesVisibility(true);
  } else if (m_uState == kDisappearing) {
    m_uBannerTimer = 0;
    m_BannerTarget = XVector3{kBannerX, GetRestingHeight(), 0.0f};
  }
}

void HoleInfoHud::OnTransitionComplete() {
  BaseRuvaHudElement::OnTransitionComplete();
  if (m_uState == kAppearing) {
    // The state still names the transition that is ending, not kShown. In a challenge this timer
    // changes nothing visible: when it runs out it sets the height out of view, where the banner
    // already rests.
    m_uBannerTimer = kBannerTime;
  } else if (m_uState == kDisappearing) {
    SetTextsVisible(false);
    SetSpritesVisibility(false);
  }
}
