/*
 * Formats a time in milliseconds and keeps it on a HUD panel. Each LogicUpdate reads the time
 * afresh for the current game type and rewrites the text, so no time is stored here. The text and
 * clock are hung from the base's panel node once the base's Initialize has run. The transition
 * methods also call the base first, because they act on the state it leaves.
 */
#include "golfhud/TimerHudRuva.h"

#include <cmath>

#include "Xrm/GRM.h"
#include "Xrm/XTextInstance.h"
#include "base/PlayEvents.h"
#include "data/CommonGameData.h"
#include "golfhud/RuvaHudParts.h"
#include "hud/HudMan2.h"
#include "hud/HudService.h"
#include "hud/HudText.h"
#include "sound/SoundMan.h"
#include "tasks/TaskMan.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"
#include "visuals/BaseParticleEffect.h"

namespace {

constexpr float kTimerPanelScale = 0.2f;
constexpr float kTimerSpareFactor = 10.0f;
constexpr float kTimerTextScale = 10.0f;
constexpr float kTimerClockScale = 12.0f;
const XVector3 kTimerTextPosition{-20.0f, -1.0f, 0.0f};
const XVector3 kTimerClockPosition{-33.0f, 3.0f, 0.0f};

}  // namespace

// Rounds before splitting, so a carry reaches the seconds and minutes: 59996 ms becomes 6000
// hundredths, then t = 60000, m = 1 and s = 0, which reads "01:00.00" and not "00:60.00".
void MyMilliSecToString(float milliseconds, XString& out) {
  // Whole hundredths, rounded to the nearest.
  const double hundredths = std::floor((double)milliseconds / 10.0 + 0.5);
  // The negated test also catches a NaN before the integer cast below, as well as times under 5
  // ms, which round to zero.
  if (!(hundredths > 0.0)) {
    // Below zero the format gives no readable time; the countdown's last
    // second shows as zero.
    out.PrintF("%02d:0%2.2f", 0, 0.0);
    return;
  }
  const int64_t t = (int64_t)hundredths * 10;
  const int64_t m = t / 60000;
  const float s = (float)(t - 60000 * m) * 0.001f;
  // "%2.2f" pads the whole number to two characters, not its integer digits, so 9.99 needs the
  // literal 0 to read "09.99".
  if (s < 10.0f)
    out.PrintF("%02d:0%2.2f", (int)m, (double)s);
  else
    out.PrintF("%02d:%2.2f", (int)m, (double)s);
}

TimerHudRuva::TimerHudRuva() { PlayEvents::Listen(this); }

TimerHudRuva::~TimerHudRuva() {
  PlayEvents::Unlisten(this);
  m_pTimeText = nullptr;
  m_pClock = nullptr;
  m_pEffect = nullptr;
}

float TimerHudRuva::GetShownTime() {
  switch (RuvaHudParts::GetRuvaGameType()) {
    case CommonGameData::kRuvaGameType_ChipIn:
      // The chip-in's clock: the round time, which holed balls extend.
      return TurnsService::Instance().GetRoundTime();
    case CommonGameData::kRuvaGameType_KeepieUppies:
      return TurnsService::Instance().GetCurrentTeamTime();
    // The countdown is in seconds, unlike the two times above: 31.0 left gives 30000, and 0.4 left
    // gives -600, which the formatter shows as zero.
    default:
      // The turn logic counts a second more than the player is shown.
      if (TurnsService* pTurns = TurnsService::Running()) return (pTurns->GetCountdownTimeLeft() - 1.0f) * 1000.0f;
      return 0.0f;
  }
}

void TimerHudRuva::SetupSprites() {
  m_uSpriteCount = 9;
  const HudMan2::SafeRect rect = HudService::Instance().GetHudSafeRect();
  m_vAnchor = XVector2f{kAnchorX, rect.m_fTop - kAnchorBelowTop};
  m_vPanelSize = XVector2f{230.0f, 10.0f};
  BaseRuvaHudElement::SetupSprites();
}

void TimerHudRuva::Initialize() {
  m_fPanelScale = kTimerPanelScale;
  BaseRuvaHudElement::Initialize();
  m_fSpareFactor = kTimerSpareFactor;

  m_pTimeText = RuvaHudParts::CreateText(kTextScene, kTextJustification_Left, kTimerTextPosition, kTimerTextScale,
                                         "TimerHudRuva");
  if (m_pTimeText && m_pNode) m_pNode->AppendChild(m_pTimeText.Get(), nullptr);

  m_pClock = RuvaHudParts::CreateInstance("RuvaTimer", kClockScene, "TimerHudRuva");
  if (m_pClock) {
    m_pClock->SetPosition(kTimerClockPosition, false);
    m_pClock->SetVisibility(false);
    m_pClock->SetScale(XVector3{kTimerClockScale, kTimerClockScale, kTimerClockScale}, false);
    if (m_pNode) m_pNode->AppendChild(m_pClock.Get(), nullptr);
  }

  m_pEffect = RuvaHudParts::CreateScoreEffect(kEffectScene);
}

void TimerHudRuva::CleanUp() {
  m_pTimeText = nullptr;
  if (m_pEffect) {
    m_pEffect->DestroyEmitters(true, true);
    m_pEffect = nullptr;
  }
  m_pClock = nullptr;
  BaseRuvaHudElement::CleanUp();
}

void TimerHudRuva::LogicUpdate() {
  if (m_uState == kHidden) return;
  BaseRuvaHudElement::LogicUpdate();
  XString text;
  MyMilliSecToString(GetShownTime(), text);
  RuvaHudParts::SetText(m_pTimeText.Get(), text.c_str());
}

void TimerHudRuva::DoPulseEffect() {
  if (m_pEffect) {
    // A burst still running is ended first, so pulses in quick succession restart it instead of
    // piling up.
    if (m_pEffect->AnyEmittersActive()) m_pEffect->DestroyEmitters(true, false);
    const HudMan2::SafeRect rect = HudService::Instance().GetHudSafeRect();
    // The same point as m_vAnchor in SetupSprites; change both together, or the burst leaves the
    // bar.
    m_pEffect->SetPosition(XVector3{kAnchorX, rect.m_fTop - kAnchorBelowTop, 0.0f});
    m_pEffect->CreateEmitters(true, false);
  }
  SoundMan::PlaySound(SoundMan::kBank_RuvaGame, kPulseSound);
  BaseRuvaHudElement::DoPulseEffect();
}

void TimerHudRuva::OnTransitionBegin() {
  BaseRuvaHudElement::OnTransitionBegin();
  m_uAppearDelay = 0;
  if (m_uState == kDisappearing) {
    if (m_pTimeText) m_pTimeText->SetVisibility(false);
    if (m_pClock) m_pClock->SetVisibility(false);
  }
}

void TimerHudRuva::OnTransitionComplete() {
  BaseRuvaHudElement::OnTransitionComplete();
  // Relies on the base leaving the state at kAppearing when it returns. The text and clock hidden
  // when a disappearance began come back only here, once the panel has arrived.
  if (m_uState == kAppearing) {
    if (m_pTimeText) m_pTimeText->SetVisibility(true);
    if (m_pClock) m_pClock->SetVisibility(true);
  }
}
