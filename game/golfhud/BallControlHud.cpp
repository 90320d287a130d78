/*
 * Builds the card's pictures and text under one content node and animates that node's scale to
 * change what is shown. A request goes through SetWhatWeAreDisplaying, which has the picture paths
 * prepared as pending and starts the switching phase. UpdateDisplayState then shrinks the node on
 * each logic step, and at scale zero ChangeDisplayGraphics moves the pending paths to the shown
 * ones, loads changed pictures and turns them on. Keeping pending and shown paths apart lets the
 * old content stay on screen until it has shrunk away. SetupSprites has to build the nodes before
 * any picture can appear.
 */
#include "golfhud/BallControlHud.h"

#include <cmath>

#include "Xrm/XBitmapDescriptor.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "golfhud/RuvaHudParts.h"
#include "hud/HudMan2.h"
#include "hud/HudService.h"
#include "scoring/StatsService.h"

namespace {

// The pictures' resources and scenes, in the order of the images.
struct ImageResource {
  const char* m_pName;
  uint8_t m_uScene;
};
// Indexed by the Image enum, so the rows must keep its order: land, overlay, ball, watch,
// interactive. Only the overlay uses scene 20; the others use 19.
constexpr ImageResource kBallImageResources[BallControlHud::kNumImages] = {
    {"LandBackPlaceHolder", 19}, {"LandFrontPlaceHolder", 20},   {"LandBallPlaceHolder", 19},
    {"WatchPlaceHolder", 19},    {"InteractivePlaceHolder", 19},
};

// The lie's pictures (fairway, green, rough, bunker, stone): the land and
// its overlay, none where empty.
constexpr const char* kLandPaths[5] = {
    "common:/HUD/fairwayHUD.tga", "common:/HUD/greenHUD.tga", "common:/HUD/roughHUD.tga",
    "common:/HUD/bunkerHUD.tga",  "common:/HUD/stoneHUD.tga",
};
// Runs parallel to kLandPaths and is read with the same lie. An empty entry keeps the overlay
// hidden: lie 2 has a land picture and an overlay, lie 1 only a land picture.
constexpr const char* kLandOverlayPaths[5] = {
    "", "", "common:/HUD/rough_overlayHUD.tga", "common:/HUD/bunker_overlayHUD.tga", "",
};

const XVector3 kBallWatchTextPosition{0.0f, -10.0f, 0.0f};
const XVector3 kBallLandScale{21.0f, 21.0f, 0.0f};
const XVector3 kBallBallScale{17.0f, 17.0f, 0.0f};
const XVector3 kBallLandPosition{-0.5f, -1.35f, 0.0f};
const XVector3 kBallBallOnCardPosition{1.5f, 10.0f, 0.0f};
const XVector3 kBallBallAlonePosition{0.0f, 0.0f, 0.0f};
const XVector3 kBallWatchPosition{0.0f, 0.0f, 0.0f};
const XVector3 kBallInteractivePosition{0.0f, -1.45f, 0.0f};

}  // namespace

BallControlHud::BallControlHud() {
  m_bClickable = true;
  m_bUsableWithBagOpen = false;
  m_Name = "BallControlHud";
}

// Lets go of the children before the node they hang from, in the order CleanUp uses. After a
// CleanUp the pointers are already null and nothing is left to do.
BallControlHud::~BallControlHud() {
  m_pWatchText = nullptr;
  for (ZymPtr<IXResourceInstance>& p : m_pImages) p = nullptr;
  m_pContentNode = nullptr;
}

// Can be null, and each user in this file tests for that.
Plob* BallControlHud::CurrentPlob() { return PlobMan::GetRunningCurrentPlob(); }

// Creates the nodes only when there is no content node, but sets scales and positions on each
// call, so a changed m_fSpareFactor reaches an existing watch text. Count, anchor and panel size
// are assigned before the base's SetupSprites, which therefore finds them in place.
void BallControlHud::SetupSprites() {
  m_uSpriteCount = 9;
  const HudMan2::SafeRect rect = HudService::Instance().GetHudSafeRect();
  // The 20 is half the panel's height of 40. A safe rect with right 300 and bottom -200 gives the
  // anchor (300, -180).
  m_vAnchor = XVector2f{rect.m_fRight, rect.m_fBottom + 20.0f};
  m_vPanelSize = XVector2f{40.0f, 40.0f};
  BaseRuvaHudElement::SetupSprites();

  // The content node also marks whether the parts are built. CleanUp sets it to null, so the next
  // call builds them again.
  if (!m_pContentNode) {
    m_pContentNode = RuvaHudParts::CreateInstance("Null", kContentScene, "BallControlHud");
    if (m_pContentNode) {
      m_pContentNode->SetPosition(XVector3{0.0f, 0.0f, 0.0f}, false);
      m_pContentNode->SetScale(XVector3{1.0f, 1.0f, 1.0f}, false);
      // Pictures and text hang from the content node and not directly from m_pNode, so a single
      // scale shrinks or grows them together.
      if (m_pNode) m_pNode->AppendChild(m_pContentNode.Get(), nullptr);
    }
    for (uint32_t i = 0; i < kNumImages; ++i) {
      m_pImages[i] = RuvaHudParts::CreateInstance(kBallImageResources[i].m_pName, kBallImageResources[i].m_uScene,
                                                  "BallControlHud");
      if (m_pImages[i] && m_pContentNode) m_pContentNode->AppendChild(m_pImages[i].Get(), nullptr);
    }
    m_pWatchText = RuvaHudParts::CreateText(kTextScene, 0, kBallWatchTextPosition, m_fSpareFactor, "BallControlHud");
    RuvaHudParts::SetText(m_pWatchText.Get(), "00:00");
    if (m_pWatchText && m_pContentNode) m_pContentNode->AppendChild(m_pWatchText.Get(), nullptr);
    for (ZymPtr<IXResourceInstance>& p : m_pImages) RuvaHudParts::SetVisible(p.Get(), false);
  }

  RuvaHudParts::Scale(m_pWatchText.Get(), XVector3{m_fSpareFactor, m_fSpareFactor, m_fSpareFactor});
  RuvaHudParts::Place(m_pWatchText.Get(), kBallWatchTextPosition);
  RuvaHudParts::Scale(m_pImages[kImage_Land].Get(), kBallLandScale);
  RuvaHudParts::Scale(m_pImages[kImage_LandOverlay].Get(), kBallLandScale);
  RuvaHudParts::Scale(m_pImages[kImage_Ball].Get(), kBallBallScale);
  RuvaHudParts::Scale(m_pImages[kImage_Watch].Get(), kBallLandScale);
  RuvaHudParts::Scale(m_pImages[kImage_Interactive].Get(), kBallLandScale);
  RuvaHudParts::Place(m_pImages[kImage_Land].Get(), kBallLandPosition);
  RuvaHudParts::Place(m_pImages[kImage_LandOverlay].Get(), kBallLandPosition);
  RuvaHudParts::Place(m_pImages[kImage_Ball].Get(), kBallBallOnCardPosition);
  RuvaHudParts::Place(m_pImages[kImage_Watch].Get(), kBallWatchPosition);
  RuvaHudParts::Place(m_pImages[kImage_Interactive].Get(), kBallInteractivePosition);
  if (m_pNode) m_pNode->SetOrientation(XVector3{0.0f, 0.0f, -0.1f}, false);
}

void BallControlHud::Initialize() {
  BaseRuvaHudElement::Initialize();
  // Bypasses the shrink, as there is no earlier content to remove. While the paths are still empty
  // no picture turns on; the call then only hides everything and places the ball.
  ChangeDisplayGraphics(kDisplay_LayOfLand);
}

void BallControlHud::CleanUp() {
  m_pWatchText = nullptr;
  for (ZymPtr<IXResourceInstance>& p : m_pImages) p = nullptr;
  m_pContentNode = nullptr;
  BaseRuvaHudElement::CleanUp();
}

void BallControlHud::LogicUpdate() {
  BaseRuvaHudElement::LogicUpdate();
  UpdateDisplayState(m_uElapsedTime);
}

bool BallControlHud::ShouldBeDisplayed() const {
  // The answer changes as soon as a switch starts: going from the lie to the ball alone gives
  // false while the lie is still shrinking.
  const DisplayedControlEnum what = m_iPhase == kPhaseSwitching ? m_ePending : m_eDisplayed;
  return what == kDisplay_LayOfLand || what == kDisplay_Watch || what == kDisplay_InteractiveObject;
}

bool BallControlHud::ShouldWeDisplayWatch() {
  const Plob* pPlob = CurrentPlob();
  if (!pPlob) return true;
  if (pPlob->GetCurrentRuvaUtility() == Plob::NoRuvaUtility) return false;
  // For the blast shot this number counts blasts, so the watch stays as long as any are left.
  return pPlob->GetRuvaUtilityTimeRemaining() != 0;
}

// Can be called repeatedly with the same content: outside a switch nothing happens unless the
// content or the team differs. During a switch, a repeat of the pending content is ignored, a
// third content replaces it while the shrink goes on, and the content still on the card turns the
// shrink into growth from the scale reached, say 0.6.
void BallControlHud::SetWhatWeAreDisplaying(DisplayedControlEnum what) {
  if (what == kDisplay_Watch && !ShouldWeDisplayWatch()) what = kDisplay_Ball;
  const Plob* pPlob = CurrentPlob();
  // m_iShownTeam starts at -1, so the first creature counts as a new team and gets its pictures
  // even if the content is the same. Without a creature the team counts as unchanged.
  const bool bSameTeam = !pPlob || (int32_t)pPlob->m_uTeam == m_iShownTeam;
  if (m_iPhase != kPhaseSwitching) {
    if (what != m_eDisplayed || !bSameTeam) {
      m_ePending = what;
      m_iPhase = kPhaseSwitching;
      SetUpPendingGraphics(what);
    }
    return;
  }
  if (what == m_ePending && bSameTeam) return;
  if (what != m_eDisplayed) {
    m_ePending = what;
    SetUpPendingGraphics(what);
  } else {
    // Asked for what is still on the card: it grows back unchanged.
    m_iPhase = kPhaseGrowing;
  }
}

// Only fills pending paths; the screen changes when ChangeDisplayGraphics takes them. Paths that
// the content does not use keep their old values, and without a current creature nothing is
// changed.
void BallControlHud::SetUpPendingGraphics(DisplayedControlEnum what) {
  const Plob* pPlob = CurrentPlob();
  if (!pPlob) return;
  m_iShownTeam = (int32_t)pPlob->m_uTeam;
  const auto setBall = [&]() {
    // The instance and the slot range are tested before the team is fetched. File numbers start at
    // 1: a GetBalls of 2 gives BallHUD_3.tga, and a missing team gives BallHUD_1.tga.
    const TeamData* pTeam = CommonGameData::c_pTheInstance && pPlob->m_uTeam < CommonGameData::GetGameSlotCount()
                                ? CommonGameData::GetGameSlotTeam(pPlob->m_uTeam)
                                : nullptr;
    m_PendingPaths[kImage_Ball].PrintF("common:/HUD/Balls/BallHUD_%d.tga", (int)(pTeam ? pTeam->GetBalls() : 0) + 1);
  };
  switch (what) {
    case kDisplay_LayOfLand: {
      // The lie is the surface kind the shot starts from: the one under the
      // golfer at the turn's start, then the one the ball came to rest on.
      // (The record's lie value is the landing's collision value, a number
      // of another kind.)
      const uint32_t lie = StatsService::Instance().GetShotStartSurface(pPlob->m_uTeam);
      // Water and out of play (kind 5) have no pictures.
      m_PendingPaths[kImage_Land] = lie < 5 ? kLandPaths[lie] : "";
      // The bound of 5 is the length of both tables. For a higher lie both paths become empty, and
      // the card shows just the ball.
      m_PendingPaths[kImage_LandOverlay] = lie < 5 ? kLandOverlayPaths[lie] : "";
      setBall();
      break;
    }
    case kDisplay_Ball:
      setBall();
      break;
    case kDisplay_Watch:
      // The number is padded to three digits, so utility 7 gives Utility007.tga.
      m_PendingPaths[kImage_Watch].PrintF("common:/Cust/Utilities/128/Utility%03u.tga",
                                          (unsigned)pPlob->GetCurrentRuvaUtility());
      break;
    case kDisplay_InteractiveObject:
      m_PendingPaths[kImage_Interactive] = "common:/HUD/shootHUD.tga";
      setBall();
      break;
    default:
      break;
  }
}

// Comparing the paths first avoids loading the same picture again on each switch. An empty path is
// recorded but not loaded; it keeps the picture hidden, and the next path that isn't empty counts
// as a change and loads. A descriptor that is not a bitmap is left alone.
void BallControlHud::TakePendingPath(Image image) {
  if (m_PendingPaths[image] == m_ShownPaths[image]) return;
  m_ShownPaths[image] = m_PendingPaths[image];
  if (m_ShownPaths[image].IsEmpty() || !m_pImages[image]) return;
  if (XBitmapDescriptor* pBitmap = dynamic_cast<XBitmapDescriptor*>(m_pImages[image]->GetDescriptor()))
    pBitmap->LoadImage(m_ShownPaths[image].c_str());
}

// Only turns pictures on; hiding is done by the caller beforehand. It tests the shown path, so
// TakePendingPath has to run first.
void BallControlHud::ShowImageIfDisplayable(Image image) {
  if (m_uState != kHidden && !m_ShownPaths[image].IsEmpty()) RuvaHudParts::SetVisible(m_pImages[image].Get(), true);
}

void BallControlHud::ChangeDisplayGraphics(DisplayedControlEnum what) {
  // Hides everything first, so each case needs to turn on only its own pictures and nothing of the
  // previous content remains.
  for (ZymPtr<IXResourceInstance>& p : m_pImages) RuvaHudParts::SetVisible(p.Get(), false);
  RuvaHudParts::SetVisible(m_pWatchText.Get(), false);
  switch (what) {
    case kDisplay_LayOfLand:
      TakePendingPath(kImage_Land);
      TakePendingPath(kImage_Ball);
      TakePendingPath(kImage_LandOverlay);
      ShowImageIfDisplayable(kImage_Land);
      ShowImageIfDisplayable(kImage_Ball);
      ShowImageIfDisplayable(kImage_LandOverlay);
      RuvaHudParts::Place(m_pImages[kImage_Ball].Get(), kBallBallOnCardPosition);
      break;
    case kDisplay_Watch: {
      TakePendingPath(kImage_Watch);
      const Plob* pPlob = CurrentPlob();
      // Picture and text appear together or not at all. The utility is checked again because it
      // may have ended while the old content was shrinking.
      if (m_uState != kHidden && !m_ShownPaths[kImage_Watch].IsEmpty() && pPlob &&
          pPlob->GetCurrentRuvaUtility() != Plob::NoRuvaUtility) {
        RuvaHudParts::SetVisible(m_pImages[kImage_Watch].Get(), true);
        RuvaHudParts::SetVisible(m_pWatchText.Get(), true);
      }
      // Makes the time differ from the utility's, so the next UpdateWatchTime writes the text
      // instead of leaving an old one.
      m_uShownTime = kNoShownTime;
      break;
    }
    case kDisplay_InteractiveObject:
      TakePendingPath(kImage_Interactive);
      TakePendingPath(kImage_Ball);
      ShowImageIfDisplayable(kImage_Interactive);
      ShowImageIfDisplayable(kImage_Ball);
      RuvaHudParts::Place(m_pImages[kImage_Ball].Get(), kBallBallOnCardPosition);
      break;
    case kDisplay_Ball:
      TakePendingPath(kImage_Ball);
      ShowImageIfDisplayable(kImage_Ball);
      // The ball picture is shared with the lie and the course object, which place it higher on
      // the card, so each case sets the position again.
      RuvaHudParts::Place(m_pImages[kImage_Ball].Get(), kBallBallAlonePosition);
      break;
    default:
      break;
  }
}

// Moves the scale by elapsed / 250, so a step of 50 ms changes it by 0.2. Growing from 0.9 would
// give 1.1, which is cut to 1 and ends the growth. Shrinking from 0.1 would pass zero, so the
// scale becomes 0 and the content is exchanged there, where it can't be seen.
void BallControlHud::UpdateDisplayState(uint32_t elapsed) {
  const float d = (float)elapsed / kSwitchTime;
  if (m_iPhase == kPhaseGrowing) {
    m_fContentScale += d;
    if (m_fContentScale > 1.0f) {
      m_fContentScale = 1.0f;
      m_iPhase = kPhaseShown;
    }
  } else if (m_iPhase == kPhaseShown) {
    const Plob* pPlob = CurrentPlob();
    // A watch that has run out asks for the ball by itself, which starts an ordinary switch.
    if (m_eDisplayed == kDisplay_Watch && pPlob && pPlob->GetRuvaUtilityTimeRemaining() == 0)
      SetWhatWeAreDisplaying(kDisplay_Ball);
  } else if (m_iPhase == kPhaseSwitching) {
    if (d > m_fContentScale) {
      m_fContentScale = 0.0f;
      m_iPhase = kPhaseGrowing;
      m_eDisplayed = m_ePending;
      ChangeDisplayGraphics(m_eDisplayed);
    } else {
      m_fContentScale -= d;
    }
  }
  // Runs after the phase step, so a watch exchanged in this step gets its time before it grows
  // into view.
  UpdateWatchTime();
  const float s = m_fScale * m_fContentScale;
  RuvaHudParts::Scale(m_pContentNode.Get(), XVector3{s, s, 0.0f});
}

void BallControlHud::UpdateWatchTime() {
  const Plob* pPlob = CurrentPlob();
  if (m_eDisplayed != kDisplay_Watch || !m_pWatchText || !m_pWatchText->GetVisibility() || !pPlob) return;
  const uint32_t t = pPlob->GetRuvaUtilityTimeRemaining();
  XString text;
  if (pPlob->GetCurrentRuvaUtility() == Plob::BlastShot) {
    // The blast shot counts its blasts, not time.
    text.PrintF("%d", (int)t);
    RuvaHudParts::SetText(m_pWatchText.Get(), text.c_str());
    return;
  }
  // Two checks avoid needless text changes: one for the same time, one for a time that reads the
  // same.
  if (t == m_uShownTime) return;
  const uint32_t s = t / 1000;
  // The remainder in hundredths of a second: 12345 ms gives 12 and 345 / 10 = 34, shown as 12:34.
  // At 12349 ms the text would be the same, so it isn't set again.
  const uint32_t h = (t - 1000 * s) / 10;
  const uint32_t shownS = m_uShownTime / 1000;
  const uint32_t shownH = (m_uShownTime - 1000 * shownS) / 10;
  if (s == shownS && h == shownH) return;
  m_uShownTime = t;
  text.PrintF("%02u:%02u", (unsigned)s, (unsigned)h);
  RuvaHudParts::SetText(m_pWatchText.Get(), text.c_str());
  if (t > kRedTime) {
    RuvaHudParts::SetTextColour(m_pWatchText.Get(), XColor4ub{255, 255, 255, 255});
  } else {
    // Green and blue fall with the time left while red stays at 255. The factor is 205 / 1500, so
    // the value runs from about 255 at kRedTime down to 50 at zero; 750 ms gives 152. A larger
    // kRedTime needs a smaller factor, or the result no longer fits in a uint8_t.
    const uint8_t g = (uint8_t)std::floor((float)t * 0.13666667f + 50.0f);
    RuvaHudParts::SetTextColour(m_pWatchText.Get(), XColor4ub{255, g, g, 255});
  }
}

void BallControlHud::OnTransitionBegin() {
  m_uAppearDelay = kAppearDelay;
  // An appearing card starts with the lie at once, with no shrink. The paths must be set up before
  // ChangeDisplayGraphics takes them.
  if (m_uState == kAppearing) {
    SetUpPendingGraphics(kDisplay_LayOfLand);
    ChangeDisplayGraphics(kDisplay_LayOfLand);
  }
  BaseRuvaHudElement::OnTransitionBegin();
}

void BallControlHud::OnTransitionComplete() {
  BaseRuvaHudElement::OnTransitionComplete();
  if (m_uState == kDisappearing) {
    // Turns off each picture and the text; the next appearance turns the needed ones on again
    // through OnTransitionBegin.
    for (ZymPtr<IXResourceInstance>& p : m_pImages) RuvaHudParts::SetVisible(p.Get(), false);
    RuvaHudParts::SetVisible(m_pWatchText.Get(), false);
  }
}
