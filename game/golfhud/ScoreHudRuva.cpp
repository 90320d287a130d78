#include "golfhud/ScoreHudRuva.h"

#include <cmath>
#include <cstdlib>

#include "Xrm/XSpriteSetInstance.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "golfhud/RuvaHudParts.h"
#include "hud/HudMan2.h"
#include "hud/HudSpriteSets.h"
#include "scoring/RuvaScoringMan.h"
#include "sound/SoundMan.h"
#include "tasks/IApplication.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseParticleEffect.h"

namespace {

constexpr float kScorePanelScale = 0.175f;
const XVector2f kScorePanelSize{320.0f, 10.0f};
constexpr uint8_t kScorePanelOverlayFrame = 22;
const XVector2f kScorePanelOverlayPosition{-22.0f, 0.0f};
const XVector2f kScorePanelOverlaySize{10.0f, 5.0f};
const XVector3 kScoreTextPosition{31.0f, -1.0f, 0.0f};
// The event sprite's size at scale 1.
constexpr float kScoreEventWidth = 30.0f;
constexpr float kScoreEventHeight = 7.5f;

// The game's clock: the same on every peer of a networked game, unlike the
// engine's time counted from the process's start.
uint32_t GameClock() { return TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0; }

XVector2f ScorePanelPoint() {
  const HudMan2::SafeRect rect = HudMan2::c_pTheInstance ? HudMan2::c_pTheInstance->GetSafeRect() : HudMan2::SafeRect{};
  return XVector2f{rect.m_fLeft + ScoreHudRuva::kPanelRight, rect.m_fTop - ScoreHudRuva::kPanelBelowTop};
}

}  // namespace

ScoreHudRuva::ScoreHudRuva() = default;

ScoreHudRuva::~ScoreHudRuva() {
  m_pScoreText = nullptr;
  m_pEffect = nullptr;
}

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

bool ScoreHudRuva::ReadHolePoints(uint32_t& points) {
  const RuvaScoringMan* pScoring = RuvaScoringMan::c_pTheInstance;
  if (!pScoring) return false;
  const int32_t value = pScoring->TeamHoleDataRead().m_iHolePoints;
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
  if (m_uEventSprites == kNone && HudMan2::c_pTheInstance)
    m_uEventSprites = HudMan2::c_pTheInstance->AllocHUDSprites(kMaxEvents, HudSpriteSets::kHUDSpriteSet_RuvaScoreText,
                                                               kEventScene, false);
}

void ScoreHudRuva::Initialize() {
  BaseRuvaHudElement::Initialize();
  m_pScoreText = RuvaHudParts::CreateText(kTextScene, 8, kScoreTextPosition, m_fSpareFactor, "ScoreHudRuva");
  m_pEffect = RuvaHudParts::CreateScoreEffect(kEffectScene);
  UpdateScore(true);
  if (m_pScoreText && m_pNode) m_pNode->AppendChild(m_pScoreText.Get(), nullptr);
}

void ScoreHudRuva::CleanUp() {
  m_pScoreText = nullptr;
  if (m_pEffect) {
    m_pEffect->DestroyEmitters(true, true);
    m_pEffect = nullptr;
  }
  BaseRuvaHudElement::CleanUp();
}

bool ScoreHudRuva::IsBusy() const { return m_uNumEvents != 0; }

void ScoreHudRuva::AddToScore(int32_t points, bool bImmediate) {
  if (points < 0 && (uint32_t)(-(int64_t)points) > m_uTargetScore)
    m_uTargetScore = 0;
  else
    m_uTargetScore = (uint32_t)((int64_t)m_uTargetScore + points);
  if (bImmediate) {
    m_uDisplayedScore = m_uTargetScore;
    UpdateScore(true);
  } else {
    const uint32_t step = (uint32_t)((float)std::abs((int64_t)points) * kCountRate);
    m_uCountStep = step < 1 ? 1 : step;
    DoPulseEffect();
    if (m_pEffect) {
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
  if (m_uCountStep < m_uDisplayedScore - m_uTargetScore) {
    m_uDisplayedScore -= m_uCountStep;
    WriteScoreText(&kCountingDownColour);
  } else {
    m_uDisplayedScore = m_uTargetScore;
    WriteScoreText(&kCountingUpColour);
  }
}

void ScoreHudRuva::CheckForNewScoreEvent() {
  RuvaScoringMan* pScoring = RuvaScoringMan::c_pTheInstance;
  RuvaScoringMan::sNotification notification;
  if (!pScoring || !pScoring->PopNotification(notification)) return;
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
  event.m_uNotification = (uint32_t)notification.m_eKind;
  event.m_uExpiryTime = GameClock() + kFlightTime;
  event.m_uStage = kStagePopping;
  event.m_fScale = 0.0f;
  ++m_uNumEvents;
}

void ScoreHudRuva::MoveTowardsPanel(ScoreEvent& event, float dt) const {
  const float dx = m_TargetPosition.x - event.m_Position.x;
  const float dy = m_TargetPosition.y - event.m_Position.y;
  const float distanceSq = dx * dx + dy * dy;
  const float length = std::sqrt(distanceSq);
  const float step = dt * kFlightSpeed;
  if (distanceSq <= kArrivalDistanceSq || step >= length) {
    // Arrived: it rests on the panel, following it, until its time is up.
    event.m_Position.x = m_TargetPosition.x;
    event.m_Position.y = m_TargetPosition.y;
    return;
  }
  event.m_Position.x += dx / length * step;
  event.m_Position.y += dy / length * step;
}

void ScoreHudRuva::UpdateScoreEvents() {
  // Only the game's clock and the manager's elapsed game time decide the
  // stages and the end of an event: the turn waits on IsBusy, so two peers
  // must end every event at the same step whatever their camera or window.
  // The panel's world point (camera and window) only places the sprite.
  const uint32_t now = GameClock();
  const float dt = (float)m_uElapsedTime;
  XSpriteSetInstance* pSet =
      HudMan2::c_pTheInstance ? HudMan2::c_pTheInstance->EditHUDSprites(m_uEventSprites) : nullptr;
  if (pSet && pSet->GetNumSprites() < kMaxEvents) pSet = nullptr;
  if (pSet) pSet->SetVisibility(m_uNumEvents != 0);

  uint32_t i = 0;
  while (i < m_uNumEvents) {
    ScoreEvent& event = m_Events[i];
    switch (event.m_uStage) {
      case kStagePopping:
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
        }
        break;
      case kStageFlying:
        MoveTowardsPanel(event, dt);
        event.m_fScale -= dt * kFlightShrink;
        if (event.m_fScale < kFlightMinScale) event.m_fScale = kFlightMinScale;
        break;
      default:
        break;
    }
    if (event.m_uExpiryTime < now) {
      // Its points count into the panel (with the pulse that moves the
      // element's state) at a step only the game's clock decides.
      AddToScore(event.m_iPoints, false);
      --m_uNumEvents;
      if (i != m_uNumEvents) m_Events[i] = m_Events[m_uNumEvents];
      continue;
    }
    if (pSet) {
      pSet->EditSpriteVisibilities()[i] = 1;
      pSet->EditSpriteFrames()[i] = GetNotificationFrame(event.m_uNotification);
      pSet->EditSpriteSizes()[i] = XVector2f{kScoreEventWidth * event.m_fScale, kScoreEventHeight * event.m_fScale};
    }
    ++i;
  }
  if (!pSet) return;
  XCoord3f* pPositions = pSet->EditSpritePositions();
  for (uint32_t k = 0; k < m_uNumEvents; ++k) {
    XVector3 hud{0.0f, 0.0f, 0.0f};
    g_App->WorldToHUD(m_Events[k].m_Position, hud, false);
    pPositions[k] = XCoord3f{hud.x, hud.y, hud.z};
  }
  for (uint32_t k = m_uNumEvents; k < kMaxEvents; ++k) pSet->EditSpriteVisibilities()[k] = 0;
}

void ScoreHudRuva::LogicUpdate() {
  if (m_uState == kHidden && m_uNumEvents == 0) return;
  // Where the flying sprites head for on screen; nothing else reads it.
  XVector2f panel = ScorePanelPoint();
  g_App->HUDToWorld(&panel, 1);
  m_TargetPosition = XVector3{panel.x, panel.y, 0.0f};
  BaseRuvaHudElement::LogicUpdate();
  CheckForNewScoreEvent();
  UpdateScoreEvents();
  UpdateScore(false);
}

void ScoreHudRuva::OnTransitionBegin() {
  BaseRuvaHudElement::OnTransitionBegin();
  m_uAppearDelay = 0;
  uint32_t points = 0;
  if (m_uState == kAppearing && ReadHolePoints(points)) {
    m_uDisplayedScore = points;
    m_uTargetScore = points;
    UpdateScore(true);
  } else if (m_uState == kDisappearing) {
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
  uint32_t points = 0;
  if (ReadHolePoints(points)) {
    m_uDisplayedScore = points;
    m_uTargetScore = points;
  }
  UpdateScore(true);
  BaseRuvaHudElement::OnSnapshotRestore();
}
