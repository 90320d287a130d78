// PowerHudRuva3: the golf power bar (HUD slot 11). A background plate, one
// coloured segment per element of the current club's power meter, a
// brighter partial segment showing how far the level has risen into the
// segment it reached, and a thin needle at the level. While the creature
// putts on the green a small wind flag stands on the bar at the creature's
// distance from the hole; its animation shows the wind.
//
// The bar hears the play's power level (PlayEvents) while it exists: the
// creature's swing raises it every step while the bar runs, an interactive
// object while it powers up, and the turn logic resets it to 0 around each
// turn. The bar is rebuilt only when
// the level, the club, the meter's live adjustments or the putt mark
// change.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "Xrm/IXResourceInstance.h"
#include "base/PlayEventListener.h"
#include "golfhud/BaseRuvaHudElement.h"

class ClubMeterInfo;
class PlobTracker;
class XSpriteSetInstance;

class PowerHudRuva3 : public BaseRuvaHudElement, public PlayEventListener {
 public:
  // The full 0..1 power range in HUD units, and the plate's left edge.
  static constexpr float kBarLength = 143.5f;
  static constexpr float kBarLeft = -71.75f;
  // The needle shows only strictly inside these levels.
  static constexpr float kNeedleMin = 0.005f;
  static constexpr float kNeedleMax = 0.995f;
  // Brightness of the segments the level has not reached, and of those it
  // has passed. While the bar rises the segments ahead of the level dim
  // further, so that the rise reads as a bar filling up.
  static constexpr float kDim = 1.0f;
  static constexpr float kDimAhead = 0.45f;
  static constexpr float kBright = 2.5f;
  // The club key of no meter (no club, or an object powering up).
  static constexpr int32_t kNoClub = 4;
  static constexpr uint32_t kAppearDelay = 15;

  explicit PowerHudRuva3(PlobTracker* pTracker);
  ~PowerHudRuva3() override;

  void LogicUpdate() override;
  void Initialize() override;
  void CleanUp() override;
  void SetupSprites() override;
  void InitTweaks(ParserMan*) override {}
  void DoneTweaks() override {}
  void OnTransitionComplete() override;
  void OnTransitionBegin() override;
  void BuildBackingPanelSprites() override;

  // Stores a changed level and rebuilds the bar; an equal level does
  // nothing.
  void SetPowerLevel(float level);
  // Rebuilds the frames, sprites and colours when something they show
  // changed, or always with force. The first flag is not used.
  void BuildPowerBar(bool bFirst, bool bForce);
  // Plays the flag's animation for a changed wind.
  void UpdateWindAnim();
  // The next build redoes everything.
  void RequestRebuild() { m_bRebuildRequest = true; }

  // The play's power level is shown; a club changed rebuilds the meter.
  void OnPowerLevel(float level) override { SetPowerLevel(level); }
  void OnClubChanged(uint32_t) override { RequestRebuild(); }

  float GetLevel() const { return m_fLevel; }
  PlobTracker* GetTracker() const { return m_pTracker; }
  XSpriteSetInstance* GetBarSprites() const;
  IXResourceInstance* GetWindFlag() const { return m_pWindFlag.Get(); }
  float GetPuttMark() const { return m_fPuttMark; }

  // The flag animation for a wind speed.
  static const char* WindAnimName(float wind);

 private:
  PlobTracker* m_pTracker;
  float m_fLevel = 0.0f;
  int32_t m_iShownSegments = -1;
  bool m_bShownPoweringUp = false;
  ZymPtr<IXResourceInstance> m_pBarSprites;
  ZymPtr<IXResourceInstance> m_pWindFlag;
  float m_fPuttMark = -1.0f;
  int32_t m_iShownClub = kNoClub;
  float m_fLastWind = -999999.0f;
  bool m_bRebuildRequest = false;
};
