// ScoreHudRuva: the golf HUD's score panel near the upper left corner (HUD
// slot 15) with the current team's points on the hole, and the scoring
// events on their way to it: each notification of the golf scoring manager
// pops up where it happened as a ribbon naming what earned or cost the
// points and how many ("Good shot +100"), waits, then flies to the panel,
// where its points count into the shown score with a particle burst and a
// sound. An event keeps the element busy, so the turn waits, for a time of
// the game's clock alone: pop, settle, wait and a flight of a fixed time,
// wherever the camera shows the panel.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector3.h"
#include "Xrm/IXResourceInstance.h"
#include "golfhud/BaseRuvaHudElement.h"

class BaseParticleEffect;

class ScoreHudRuva : public BaseRuvaHudElement {
 public:
  // An event on screen.
  struct ScoreEvent {
    // World position of its sprite.
    XVector3 m_Position;
    // Points it adds (negative subtracts).
    int32_t m_iPoints;
    // The scoring notification that raised it.
    uint32_t m_uNotification;
    // Game clock time (ms) at which the current stage ends.
    uint32_t m_uExpiryTime;
    uint8_t m_uStage;
    float m_fScale;
    // World position the flight started from.
    XVector3 m_FlightStart;
  };
  // Event stages.
  static constexpr uint8_t kStageWaiting = 0;
  static constexpr uint8_t kStagePopping = 1;
  static constexpr uint8_t kStageSettling = 2;
  static constexpr uint8_t kStageFlying = 3;
  static constexpr uint32_t kMaxEvents = 16;
  // Milliseconds of game time an event flies (and then pays out), and its
  // wait. The flight takes its time whatever the distance: the drawn
  // sprite covers the way in that time, and every peer of a networked game
  // ends it at the same step.
  static constexpr uint32_t kFlightTime = 700;
  // An event pays out at the latest this long after it came, in whatever
  // stage it is.
  static constexpr uint32_t kLifeTime = 5000;
  static constexpr uint32_t kWaitTime = 500;
  // An event starts this far above its place.
  static constexpr float kRise = 30.0f;
  // Scale rate (per ms) of the pop, its peak, and the flight's shrink.
  static constexpr float kPopRate = 0.005f;
  static constexpr float kPopPeak = 1.5f;
  static constexpr float kFlightShrink = 0.0003f;
  static constexpr float kFlightMinScale = 0.9f;
  // The ribbon's size at scale 1 around its words, in HUD units: its
  // height, its least width and the room at its ends; the words' height.
  static constexpr float kRibbonHeight = 9.0f;
  static constexpr float kRibbonMinWidth = 30.0f;
  static constexpr float kRibbonEnds = 14.0f;
  static constexpr float kWordsHeight = 5.5f;
  // Ribbons standing at once keep this far apart up and down (HUD units).
  static constexpr float kRibbonGap = 14.0f;
  static constexpr uint8_t kWordsScene = 21;
  // The share of the points the shown score moves per update.
  static constexpr float kCountRate = 0.016f;
  static constexpr XColor4ub kCountingUpColour{255, 255, 255, 255};
  static constexpr XColor4ub kCountingDownColour{190, 5, 1, 255};
  // The panel's place: right of the safe area's left edge, below its top.
  static constexpr float kPanelRight = 65.0f;
  static constexpr float kPanelBelowTop = 13.0f;
  static constexpr uint8_t kTextScene = 19;
  static constexpr uint8_t kEventScene = 20;
  static constexpr uint8_t kEffectScene = 20;
  // "ScoreModStart" of the RuvaGame sound bank.
  static constexpr uint32_t kScoreSound = 105;

  ScoreHudRuva();
  ~ScoreHudRuva() override;

  // Nothing while hidden with no event on screen; otherwise the panel's
  // world point, the base's step, a new event, the events' moves and the
  // count.
  void LogicUpdate() override;
  void Initialize() override;
  // Releases the text and the effect (its emitters destroyed), then the
  // base's.
  void CleanUp() override;
  // True while events are on screen.
  bool IsBusy() const override;
  void SetupSprites() override;
  // Drops every event and shows the scoring manager's points.
  void OnSnapshotRestore() override;
  void InitTweaks(ParserMan*) override {}
  void DoneTweaks() override {}
  void OnTransitionComplete() override;
  void OnTransitionBegin() override;

  // Adds points to the score the panel moves to (never below 0); at once,
  // or counting with a pulse and the particles.
  void AddToScore(int32_t points, bool bImmediate);
  // One count step towards the target; with force the text is rewritten
  // even when nothing moved.
  void UpdateScore(bool bForce);
  // Takes one notification of the scoring manager as a new event.
  void CheckForNewScoreEvent();
  // Moves the events over the elapsed milliseconds and pays out those
  // whose time is up.
  void UpdateScoreEvents();
  // The "RuvaScoreText" frame of a notification.
  static uint8_t GetNotificationFrame(uint32_t notification);
  // The text key naming what a notification was given for.
  static const char* GetNotificationTextKey(uint32_t notification);
  // The words on an event's ribbon: what it was given for and its points,
  // signed ("Good shot +100", "Mishit -1000").
  static XString EventWords(uint32_t notification, int32_t points);

  uint32_t GetDisplayedScore() const { return m_uDisplayedScore; }
  uint32_t GetTargetScore() const { return m_uTargetScore; }
  uint32_t GetCountStep() const { return m_uCountStep; }
  uint32_t GetNumEvents() const { return m_uNumEvents; }
  const ScoreEvent& GetEvent(uint32_t i) const { return m_Events[i < kMaxEvents ? i : 0]; }
  const XVector3& GetTargetPosition() const { return m_TargetPosition; }
  uint32_t GetEventSpriteSet() const { return m_uEventSprites; }
  IXResourceInstance* GetScoreText() const { return m_pScoreText.Get(); }
  IXResourceInstance* GetEventWords(uint32_t i) const { return i < kMaxEvents ? m_pEventWords[i].Get() : nullptr; }
  BaseParticleEffect* GetEffect() const { return m_pEffect.Get(); }

 private:
  // The scoring manager's points of the current team on the hole; false
  // without a scoring manager.
  static bool ReadHolePoints(uint32_t& points);
  void WriteScoreText(const XColor4ub* pColour);
  // The drawn flight: a flying event's sprite on the way from where its
  // flight started to the panel's world point, as far as its time has run.
  void MoveTowardsPanel(ScoreEvent& event, uint32_t now) const;
  // Writes event i's words into its text when they changed.
  void ShowEventWords(uint32_t i);
  // Event i's ribbon width at scale 1 (HUD units), around its words.
  float RibbonWidth(uint32_t i) const;
  // Raises new event n above the ribbons not yet flying that it would
  // cover on screen.
  void KeepClearOfOthers(uint32_t n);

  ZymPtr<IXResourceInstance> m_pScoreText;
  uint32_t m_uDisplayedScore = 0;
  uint32_t m_uTargetScore = 0;
  uint32_t m_uCountStep = 0;
  ScoreEvent m_Events[kMaxEvents] = {};
  uint32_t m_uNumEvents = 0;
  ZymPtr<BaseParticleEffect> m_pEffect;
  XVector3 m_TargetPosition{0.0f, 0.0f, 0.0f};
  uint32_t m_uEventSprites = kNone;
  // The words over each event's ribbon, and what each shows.
  ZymPtr<IXResourceInstance> m_pEventWords[kMaxEvents];
  XString m_EventWords[kMaxEvents];
  float m_fEventWordsWidth[kMaxEvents] = {};
  bool m_bEventWordsMade[kMaxEvents] = {};
};
