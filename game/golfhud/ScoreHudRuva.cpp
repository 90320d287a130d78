/*
 * Shows the current hole's points in a corner panel and flies a worded ribbon to it for each
 * scoring event. LogicUpdate takes at most one notification per step, moves the live events
 * through popping, settling, waiting and flying, then counts the shown number towards its target.
 * An event's points reach the target only when it expires, through AddToScore. Live events fill
 * the front of m_Events, and sprite, text and cached width share the event's index. The scoring
 * record is read directly only when the panel appears or a snapshot is restored, and both set the
 * number without counting.
 */
#include "golfhud/ScoreHudRuva.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Xrm/XSpriteSetInstance.h"
#include "Xrm/XTextInstance.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "frontend/api/IFrontEnd.h"
#include "golfhud/RuvaHudParts.h"
#include "hud/HudMan2.h"
#include "hud/HudService.h"
#include "hud/HudSpriteSets.h"
#include "hud/HudText.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/StatsService.h"
#include "shell/api/IApplication.h"
#include "sound/SoundMan.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseParticleEffect.h"

namespace {

constexpr float kScorePanelScale = 0.175f;
const XVector2f kScorePanelSize{320.0f, 10.0f};
constexpr uint8_t kScorePanelOverlayFrame = 22;
const XVector2f kScorePanelOverlayPosition{-22.0f, 0.0f};
const XVector2f kScorePanelOverlaySize{10.0f, 5.0f};
// This is an offset from the element's node, because Initialize hangs the text under that node.
const XVector3 kScoreTextPosition{31.0f, -1.0f, 0.0f};
// The key naming each notification, by its value.
constexpr const char* kNotificationTextKeys[] = {
    "",
    "FEText.ScoreEvent.Overdrive",
    "FEText.ScoreEvent.GoodShot",
    "FEText.ScoreEvent.Mishit",
    "FEText.ScoreEvent.GoodFlight",
    "FEText.ScoreEvent.PowerFlight",
    "FEText.ScoreEvent.ShortRoll",
    "FEText.ScoreEvent.MediumRoll",
    "FEText.ScoreEvent.LongRoll",
    "FEText.ScoreEvent.Green",
    "FEText.ScoreEvent.Fairway",
    "FEText.ScoreEvent.Stone",
    "FEText.ScoreEvent.Rough",
    "FEText.ScoreEvent.Sand",
    "FEText.ScoreEvent.Water",
    "FEText.ScoreEvent.OutOfBounds",
    "FEText.ScoreEvent.Machine",
    "FEText.ScoreEvent.Machine",
    "FEText.ScoreEvent.Machine",
    "FEText.ScoreEvent.Coin",
    "FEText.ScoreEvent.CoinAgain",
    "FEText.ScoreEvent.Boulder",
    "FEText.ScoreEvent.Switch",
    "FEText.ScoreEvent.Hit",
    "FEText.ScoreEvent.Hit",
    "FEText.ScoreEvent.Hit",
    "FEText.ScoreEvent.SheepEat",
    "FEText.ScoreEvent.ShortPutt",
    "FEText.ScoreEvent.Putt",
    "FEText.ScoreEvent.LongPutt",
    "FEText.ScoreEvent.Gold",
    "FEText.ScoreEvent.Silver",
    "FEText.ScoreEvent.Bronze",
};
constexpr uint32_t kNumNotificationTextKeys = sizeof(kNotificationTextKeys) / sizeof(kNotificationTextKeys[0]);

// The game's clock: the same on every peer of a networked game, unlike the
// engine's time counted from the process's start.
uint32_t GameClock() { return TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0; }

// The safe rectangle is read again on each call, so flights and particles aim at the panel's place
// in the current window. HUD y grows upwards, which is why the distance below the top is
// subtracted.
XVector2f ScorePanelPoint() {
  const HudMan2::SafeRect rect = HudService::Instance().GetHudSafeRect();
  return XVector2f{rect.m_fLeft + ScoreHudRuva::kPanelRight, rect.m_fTop - ScoreHudRuva::kPanelBelowTop};
}

}  // namespace

ScoreHudRuva::ScoreHudRuva() = default;

ScoreHudRuva::~ScoreHudRuva() {
  m_pScoreText = nullptr;
  m_pEffect = nullptr;
}

// Kinds are grouped by ribbon frame. A kind not listed here, including one with no text key, gets
// frame 6, so a new notification still draws something.
uint8_t ScoreHudRuva::GetNotificationFrame(uint32_t notification) {
  switch (notification) {
    case RuvaScoringMan::kShotTakenMishitShot:
    case RuvaScoringMan::kOutcomeSand:
    case RuvaScoringMan::kEventSheepEatBall:
      return 2;
    case RuvaScoringMan::kOutcomeWaterHazard:
    case RuvaScoringMan::kOutcomeOutOfBounds:
      return 3;
    case RuvaScoringMan::kBallRollDistanceLong:
    case RuvaScoringMan::kOutcomeGreen:
    case RuvaScoringMan::kInteractiveObjActivateGold:
    case RuvaScoringMan::kEventSheepBatGold:
    case RuvaScoringMan::kPuttingDistanceLong:
    case RuvaScoringMan::kTargetGold:
      return 4;
    case RuvaScoringMan::kShotTakenOverdriveShot:
    case RuvaScoringMan::kBallInFlightPointsOverdriveShot:
    case RuvaScoringMan::kBallRollDistanceMedium:
    case RuvaScoringMan::kOutcomeFairway:
    case RuvaScoringMan::kOutcomeStone:
    case RuvaScoringMan::kInteractiveObjActivateSilver:
    case RuvaScoringMan::kCollectedCoin:
    case RuvaScoringMan::kCollectedCoinGhost:
    case RuvaScoringMan::kEventSheepBatSilver:
    case RuvaScoringMan::kPuttingDistanceMedium:
    case RuvaScoringMan::kTargetSilver:
      return 5;
    default:
      return 6;
  }
}

// A kind beyond the table gives an empty key, the same as kind 0, and EventWords then shows the
// number alone.
const char* ScoreHudRuva::GetNotificationTextKey(uint32_t notification) {
  return notification < kNumNotificationTextKeys ? kNotificationTextKeys[notification] : "";
}

// Joins the translated text and the signed points: a text of "Green" with 50 points gives "Green
// +50", with -50 "Green -50", and with 0 "Green 0". The result always holds a number and so is
// never empty, which ShowEventWords relies on to tell a fresh slot from a written one.
XString ScoreHudRuva::EventWords(uint32_t notification, int32_t points) {
  const char* pKey = GetNotificationTextKey(notification);
  XString words = *pKey ? g_FrontEnd->GetText(pKey) : XString();
  char number[24];
  std::snprintf(number, sizeof number, points > 0 ? "+%d" : "%d", (int)points);
  if (!words.IsEmpty()) words += " ";
  words += number;
  return words;
}

// A negative total is shown as 0 because the panel's scores are unsigned. Without a scoring
// service it returns false and leaves points untouched, so callers must test the result before
// using the value.
bool ScoreHudRuva::ReadHolePoints(uint32_t& points) {
  StatsService* pScoring = StatsService::Scoring();
  if (!pScoring) return false;
  const int32_t value = pScoring->GetCurrentHolePoints();
  points = value > 0 ? (uint32_t)value : 0;
  return true;
}

void ScoreHudRuva::SetupSprites() {
  m_fPanelScale = kScorePanelScale;
  m_uSpriteCount = 10;
  const XVector2f panel = ScorePanelPoint();
  m_vAnchor = panel;
  m_vPanelSize = kScorePanelSize;
  m_uOverlayFrame = kScorePanelOverlayFrame;
  m_vOverlayPosition = kScorePanelOverlayPosition;
  m_vOverlaySize = kScorePanelOverlaySize;
  BaseRuvaHudElement::SetupSprites();
  if (m_pNode) m_pNode->SetOrientation(XVector3{0.0f, 0.0f, 0.04f}, false);
  // The test against kNone keeps a second call from allocating another sprite set. Without a HUD
  // manager the handle stays kNone, and a later call can still allocate.
  if (m_uEventSprites == kNone && HudService::Instance().HasHudMan())
    m_uEventSprites = HudService::Instance().AllocHudSprites(kMaxEvents, HudSpriteSets::kHUDSpriteSet_RuvaScoreText,
                                                             kEventScene, false);
}

void ScoreHudRuva::Initialize() {
  BaseRuvaHudElement::Initialize();
  m_pScoreText = RuvaHudParts::CreateText(kTextScene, 8, kScoreTextPosition, m_fSpareFactor, "ScoreHudRuva");
  m_pEffect = RuvaHudParts::CreateScoreEffect(kEffectScene);
  // The displayed and target scores may already be equal here, and then only a forced update
  // writes the new text. The text stays hidden until OnTransitionComplete shows it.
  UpdateScore(true);
  if (m_pScoreText && m_pNode) m_pNode->AppendChild(m_pScoreText.Get(), nullptr);
}

void ScoreHudRuva::CleanUp() {
  m_pScoreText = nullptr;
  for (uint32_t i = 0; i < kMaxEvents; ++i) {
    m_pEventWords[i] = nullptr;
    // Clearing the flag together with the pointer lets ShowEventWords make the text again if the
    // element is used after a clean-up.
    m_bEventWordsMade[i] = false;
  }
  if (m_pEffect) {
    m_pEffect->DestroyEmitters(true, true);
    m_pEffect = nullptr;
  }
  BaseRuvaHudElement::CleanUp();
}

// Busy lasts until the last event has paid out; the panel's number may still be counting after
// that.
bool ScoreHudRuva::IsBusy() const { return m_uNumEvents != 0; }

// Changes the target, never below 0: with a target of 30, -50 gives 0 and -20 gives 10. The 64-bit
// arithmetic keeps the negation of the lowest int32_t from overflowing. An immediate change writes
// the number at once, while any other leaves the counting to UpdateScore and pulses the panel.
void ScoreHudRuva::AddToScore(int32_t points, bool bImmediate) {
  if (points < 0 && (uint32_t)(-(int64_t)points) > m_uTargetScore)
    m_uTargetScore = 0;
  else
    m_uTargetScore = (uint32_t)((int64_t)m_uTargetScore + points);
  if (bImmediate) {
    m_uDisplayedScore = m_uTargetScore;
    UpdateScore(true);
  } else {
    // The step is a share of the points just added, so large and small awards count for a similar
    // time. It is at least 1, because a step of 0 would leave the number short of its target for
    // good. A later award replaces the step even while an earlier count is still running.
    const uint32_t step = (uint32_t)((float)std::abs((int64_t)points) * kCountRate);
    m_uCountStep = step < 1 ? 1 : step;
    DoPulseEffect();
    if (m_pEffect) {
      // Emitters still running from the previous award are removed first, so awards in quick
      // succession don't pile up bursts on the panel.
      if (m_pEffect->AnyEmittersActive()) m_pEffect->DestroyEmitters(true, false);
      const XVector2f panel = ScorePanelPoint();
      m_pEffect->SetPosition(XVector3{panel.x, panel.y, 0.0f});
      m_pEffect->CreateEmitters(true, false);
    }
  }
  SoundMan::PlaySound(SoundMan::kBank_RuvaGame, kScoreSound);
}

void ScoreHudRuva::WriteScoreText(const XColor4ub* pColour) {
  if (pColour) RuvaHudParts::SetTextColour(m_pScoreText.Get(), *pColour);
  RuvaHudParts::SetText(m_pScoreText.Get(), HudMan2::FormatScore(m_uDisplayedScore));
}

// Moves the displayed score one step towards the target without passing it: from 95 to 100 with a
// step of 10, the gap of 5 is added instead. Once the two are equal nothing is written unless
// bForce is set, and a forced write keeps the current colour.
void ScoreHudRuva::UpdateScore(bool bForce) {
  if (m_uDisplayedScore == m_uTargetScore) {
    if (bForce) WriteScoreText(nullptr);
    return;
  }
  if (m_uDisplayedScore < m_uTargetScore) {
    const uint32_t gap = m_uTargetScore - m_uDisplayedScore;
    m_uDisplayedScore += m_uCountStep < gap ? m_uCountStep : gap;
    WriteScoreText(&kCountingUpColour);
    return;
  }
  // Counting down compares the step with the gap before subtracting, so the unsigned score can't
  // wrap. From 105 to 100 with a step of 10 it goes straight to 100, and that last step puts the
  // counting-up colour back, so a finished number doesn't keep the counting-down colour.
  if (m_uCountStep < m_uDisplayedScore - m_uTargetScore) {
    m_uDisplayedScore -= m_uCountStep;
    WriteScoreText(&kCountingDownColour);
  } else {
    m_uDisplayedScore = m_uTargetScore;
    WriteScoreText(&kCountingUpColour);
  }
}

// Takes one notification per call, so a burst enters over several steps and the rest wait in the
// service's queue. A position of exactly zero on all axes is read as no position, and the current
// creature's is used when there is one.
void ScoreHudRuva::CheckForNewScoreEvent() {
  ScoreNotification notification;
  if (!StatsService::Instance().PopScoreNotification(notification)) return;
  if (m_uNumEvents == kMaxEvents) {
    // No room: the newest event pays out at once instead of flying.
    --m_uNumEvents;
    AddToScore(m_Events[m_uNumEvents].m_iPoints, false);
  }
  ScoreEvent& event = m_Events[m_uNumEvents];
  XVector3 position = notification.m_Position;
  if (position.x == 0.0f && position.y == 0.0f && position.z == 0.0f) {
    if (const Plob* pPlob = PlobMan::GetRunningCurrentPlob()) position = pPlob->GetPosition();
  }
  position.y += kRise;
  event.m_Position = position;
  event.m_iPoints = notification.m_iPoints;
  event.m_uNotification = notification.m_uKind;
  // This first expiry covers popping and settling only; waiting and flying each set their own.
  event.m_uExpiryTime = GameClock() + kLifeTime;
  event.m_uStage = kStagePopping;
  event.m_fScale = 0.0f;
  ++m_uNumEvents;
  // The event is counted before this call, so its index is the last one and every lower index is
  // another live event to stay clear of.
  KeepClearOfOthers(m_uNumEvents - 1);
}

// The width is at full scale; callers multiply by the event's scale themselves. Words that
// couldn't be made count as 0 wide, which still leaves a ribbon of at least the minimum width.
float ScoreHudRuva::RibbonWidth(uint32_t i) const {
  const float width = m_fEventWordsWidth[i] + kRibbonEnds;
  return width < kRibbonMinWidth ? kRibbonMinWidth : width;
}

void ScoreHudRuva::KeepClearOfOthers(uint32_t n) {
  // Several events often come at once at the same place (one stroke earns
  // two of a kind, or a shot and its landing): each new one rises over the
  // ribbons still standing there, so that no ribbon covers another's
  // words. Where an event stands only places its sprite: the stages and
  // the payout go by the game's clock alone.
  ShowEventWords(n);
  ScoreEvent& event = m_Events[n];
  XVector3 here{0.0f, 0.0f, 0.0f}, above{0.0f, 0.0f, 0.0f};
  g_App->WorldToHUD(event.m_Position, here, false);
  g_App->WorldToHUD(XVector3{event.m_Position.x, event.m_Position.y + 1.0f, event.m_Position.z}, above, false);
  // Measures how many HUD units one world unit of height covers at the event, to turn the ribbon
  // gap into a world distance. If one unit covers 20, a gap of 10 raises the event by 0.5. The
  // test below is written so that NaN is refused as well as a value near zero, which would make
  // the division explode.
  const float hudPerUnit = std::fabs(above.y - here.y);
  if (!(hudPerUnit > 1e-6f)) return;
  // Rising over one ribbon can bring the event up against another, so all are tested again after
  // each move. The number of tries is bounded, so the loop ends even if the projection never
  // reports the event as clear.
  for (uint32_t tries = 0; tries < kMaxEvents; ++tries) {
    g_App->WorldToHUD(event.m_Position, here, false);
    bool bMoved = false;
    for (uint32_t k = 0; k < n && !bMoved; ++k) {
      const ScoreEvent& other = m_Events[k];
      // A flying ribbon is already leaving its place, so nothing needs to rise over it.
      if (other.m_uStage == kStageFlying) continue;
      XVector3 there{0.0f, 0.0f, 0.0f};
      g_App->WorldToHUD(other.m_Position, there, false);
      const bool bAcross = std::fabs(there.x - here.x) < 0.5f * (RibbonWidth(k) + RibbonWidth(n));
      // (A ribbon just raised by the gap stands clear of the one below,
      // whatever the rounding of the way back through the camera.)
      const bool bUpDown = std::fabs(there.y - here.y) < 0.999f * kRibbonGap;
      if (bAcross && bUpDown) {
        event.m_Position.y = other.m_Position.y + kRibbonGap / hudPerUnit;
        bMoved = true;
      }
    }
    if (!bMoved) return;
  }
}

// Interpolates from the stored start instead of stepping from the last position, so uneven frames
// don't change the path. With a quarter of the flight time left, gone is 0.75, and a flight from x
// 0 to 8 stands at 6. Only x and y move; z keeps its value.
void ScoreHudRuva::MoveTowardsPanel(ScoreEvent& event, uint32_t now) const {
  // The share of the flight's time gone; the sprite reaches the panel as
  // the flight ends.
  const uint32_t left = event.m_uExpiryTime > now ? event.m_uExpiryTime - now : 0;
  float gone = 1.0f - (float)left / (float)kFlightTime;
  gone = gone < 0.0f ? 0.0f : (gone > 1.0f ? 1.0f : gone);
  event.m_Position.x = event.m_FlightStart.x + (m_TargetPosition.x - event.m_FlightStart.x) * gone;
  event.m_Position.y = event.m_FlightStart.y + (m_TargetPosition.y - event.m_FlightStart.y) * gone;
}

void ScoreHudRuva::ShowEventWords(uint32_t i) {
  const ScoreEvent& event = m_Events[i];
  const XString words = EventWords(event.m_uNotification, event.m_iPoints);
  // The words' texts are made as the events first need them.
  if (!m_bEventWordsMade[i]) {
    // Set before the creation is tried, so a missing font is tried once per slot instead of on
    // every step.
    m_bEventWordsMade[i] = true;
    m_pEventWords[i] =
        RuvaHudParts::CreateText(kWordsScene, 0, XVector3{0.0f, 0.0f, 0.0f}, kWordsHeight, "ScoreHudRuva");
    // Emptying the remembered words makes the comparison below fail, so the new text instance is
    // sure to be written and measured.
    m_EventWords[i] = XString();
  }
  // Unchanged words return early, which keeps the cached width. When an expired event's slot is
  // taken over by another event, the words differ and are rewritten here, so the texts themselves
  // need no moving.
  if (words == m_EventWords[i]) return;
  m_EventWords[i] = words;
  IXResourceInstance* pWords = m_pEventWords[i].Get();
  // UpdateScoreEvents leaves the text at the event's animated scale, so full height is put back
  // before measuring; RibbonWidth expects a width at full scale.
  RuvaHudParts::Scale(pWords, XVector3{kWordsHeight, kWordsHeight, kWordsHeight});
  RuvaHudParts::SetText(pWords, words.c_str());
  XTextInstance* pText = HudText::AsText(pWords);
  m_fEventWordsWidth[i] = pText ? pText->GetWidth() : 0.0f;
}

void ScoreHudRuva::UpdateScoreEvents() {
  // Only the game's clock and the manager's elapsed game time decide the
  // stages and the end of an event: the turn waits on IsBusy, so two peers
  // must end every event at the same step whatever their camera or window.
  // The panel's world point (camera and window) only places the sprite.
  const uint32_t now = GameClock();
  const float dt = (float)m_uElapsedTime;
  XSpriteSetInstance* pSet = HudService::Instance().EditHudSprites(m_uEventSprites);
  // A set with fewer than kMaxEvents sprites is treated as absent, because the loops below index
  // up to kMaxEvents - 1. The stages and payouts run the same without it.
  if (pSet && pSet->GetNumSprites() < kMaxEvents) pSet = nullptr;
  if (pSet) pSet->SetVisibility(m_uNumEvents != 0);

  uint32_t i = 0;
  while (i < m_uNumEvents) {
    ScoreEvent& event = m_Events[i];
    switch (event.m_uStage) {
      case kStagePopping:
        // The scale grows from 0 past its resting size to kPopPeak, then the settling stage brings
        // it back to 1. Both ends are clamped, so one long step can't overshoot them.
        event.m_fScale += dt * kPopRate;
        if (event.m_fScale > kPopPeak) {
          event.m_fScale = kPopPeak;
          event.m_uStage = kStageSettling;
        }
        break;
      case kStageSettling:
        event.m_fScale -= dt * kPopRate;
        if (event.m_fScale < 1.0f) {
          event.m_fScale = 1.0f;
          event.m_uExpiryTime = now + kWaitTime;
          event.m_uStage = kStageWaiting;
        }
        break;
      case kStageWaiting:
        if (event.m_uExpiryTime < now) {
          event.m_uExpiryTime = now + kFlightTime;
          event.m_uStage = kStageFlying;
          // The start is fixed as the flight begins, after any rise made by KeepClearOfOthers, and
          // MoveTowardsPanel measures the whole flight from it.
          event.m_FlightStart = event.m_Position;
        }
        break;
      case kStageFlying:
        MoveTowardsPanel(event, now);
        event.m_fScale -= dt * kFlightShrink;
        if (event.m_fScale < kFlightMinScale) event.m_fScale = kFlightMinScale;
        break;
      default:
        break;
    }
    // Tested in every stage. A waiting event that has just run out got a new expiry above and so
    // goes on to fly, while one still popping or settling after its life time is paid out from
    // there. Either way each event ends and IsBusy can clear.
    if (event.m_uExpiryTime < now) {
      // Its points count into the panel (with the pulse that moves the
      // element's state) at a step only the game's clock decides.
      AddToScore(event.m_iPoints, false);
      --m_uNumEvents;
      // The last event fills the gap, which keeps the live events contiguous. The index isn't
      // advanced, because the moved event hasn't had its step yet; advancing would skip it.
      if (i != m_uNumEvents) m_Events[i] = m_Events[m_uNumEvents];
      continue;
    }
    ShowEventWords(i);
    if (pSet) {
      // The ribbon holds its words: as wide as they are, with room for its
      // ends, never narrower than the plain ribbon.
      const float width = RibbonWidth(i);
      pSet->EditSpriteVisibilities()[i] = 1;
      pSet->EditSpriteFrames()[i] = GetNotificationFrame(event.m_uNotification);
      pSet->EditSpriteSizes()[i] = XVector2f{width * event.m_fScale, kRibbonHeight * event.m_fScale};
    }
    ++i;
  }
  XCoord3f* pPositions = pSet ? pSet->EditSpritePositions() : nullptr;
  // Placing waits until removals are done, so each index below m_uNumEvents now names its final
  // event. The text is set lower than the ribbon's centre by 0.35 of its current height, for
  // example 3.5 units at a height of 10, and so stays in line as the ribbon grows and shrinks.
  for (uint32_t k = 0; k < m_uNumEvents; ++k) {
    XVector3 hud{0.0f, 0.0f, 0.0f};
    g_App->WorldToHUD(m_Events[k].m_Position, hud, false);
    if (pPositions) pPositions[k] = XCoord3f{hud.x, hud.y, hud.z};
    IXResourceInstance* pWords = m_pEventWords[k].Get();
    const float height = kWordsHeight * m_Events[k].m_fScale;
    RuvaHudParts::Scale(pWords, XVector3{height, height, height});
    RuvaHudParts::Place(pWords, XVector3{hud.x, hud.y - 0.35f * height, 0.0f});
    RuvaHudParts::SetVisible(pWords, true);
  }
  // Slots freed in this step still hold their last picture and words, so everything past the live
  // events is hidden.
  for (uint32_t k = m_uNumEvents; k < kMaxEvents; ++k) {
    if (pSet) pSet->EditSpriteVisibilities()[k] = 0;
    RuvaHudParts::SetVisible(m_pEventWords[k].Get(), false);
  }
}

void ScoreHudRuva::LogicUpdate() {
  // A hidden element keeps running while events remain, so that they pay out and IsBusy clears.
  // Once hidden with none left, it takes no notifications from the queue.
  if (m_uState == kHidden && m_uNumEvents == 0) return;
  // Where the flying sprites head for on screen; nothing else reads it.
  XVector2f panel = ScorePanelPoint();
  g_App->HUDToWorld(&panel, 1);
  m_TargetPosition = XVector3{panel.x, panel.y, 0.0f};
  BaseRuvaHudElement::LogicUpdate();
  // The order lets a new event begin popping in the step it arrives, and lets points paid out by
  // UpdateScoreEvents begin counting in the same step.
  CheckForNewScoreEvent();
  UpdateScoreEvents();
  UpdateScore(false);
}

void ScoreHudRuva::OnTransitionBegin() {
  BaseRuvaHudElement::OnTransitionBegin();
  m_uAppearDelay = 0;
  uint32_t points = 0;
  // On appearing, both scores take the recorded total, so the panel opens on the right number
  // without counting up to it. If no record can be read, the old values stay.
  if (m_uState == kAppearing && ReadHolePoints(points)) {
    m_uDisplayedScore = points;
    m_uTargetScore = points;
    UpdateScore(true);
  } else if (m_uState == kDisappearing) {
    // The number goes as the panel starts to leave and returns only when the panel has fully
    // appeared, so it isn't seen during either transition.
    RuvaHudParts::SetVisible(m_pScoreText.Get(), false);
  }
}

void ScoreHudRuva::OnTransitionComplete() {
  BaseRuvaHudElement::OnTransitionComplete();
  if (m_uState == kAppearing) RuvaHudParts::SetVisible(m_pScoreText.Get(), true);
}

void ScoreHudRuva::OnSnapshotRestore() {
  // Events in flight belong to the state before the restore: their points
  // are already in the scoring manager's record.
  m_uNumEvents = 0;
  for (ZymPtr<IXResourceInstance>& p : m_pEventWords) RuvaHudParts::SetVisible(p.Get(), false);
  uint32_t points = 0;
  // Setting both scores stops any count in progress, and the forced update below is then needed to
  // write the restored number.
  if (ReadHolePoints(points)) {
    m_uDisplayedScore = points;
    m_uTargetScore = points;
  }
  UpdateScore(true);
  BaseRuvaHudElement::OnSnapshotRestore();
}
