// ClubMeterInfo: the swing-power model of one club. The power bar (0 to 1)
// is divided into segments, each with a shot adjustment: plain segments
// (1), an overdrive band near the top (1.1) and fluff segments on both
// sides of it (0.2). A bar level looked up in the segments, times the
// segment's adjustment and the adjustments for the lie and the aim angle,
// is the output power of the shot. The record also carries the club's lie
// scalers, the bar's power-up speed and rise factor, the putter's flag
// range and the club skin. The golf power bar colours its segments from
// the colour keys g_KeyPowerBarColours.
#pragma once

#include <cstdint>

#include "XMath/XColor4ub.h"
#include "golf/ClubMeterElem.h"

// One colour key of the power bar: a value and its colour.
struct PowerBarColourKey {
  float fKey;
  XColor4ub colour;
};

extern const PowerBarColourKey g_KeyPowerBarColours[5];

class ClubMeterInfo {
 public:
  static constexpr uint32_t kMaxElems = 40;
  // Surface kinds of the lie scalers: fairway, green, rough, sand, stone.
  static constexpr uint32_t kNumLies = 5;
  static constexpr uint32_t kLieGreen = 1;
  static constexpr uint32_t kNumBands = 5;
  static constexpr uint32_t kPlainBand = 3;
  static constexpr float kPlainAdjustment = 1.0f;
  static constexpr float kOverdriveAdjustment = 1.1f;
  static constexpr float kFluffAdjustment = 0.2f;
  // Segments left plain above the top fluff segments.
  static constexpr uint32_t kOverdriveOffset = 0;

  ClubMeterInfo();

  // Sets the name; returns the record.
  ClubMeterInfo& Print(const char* pName);
  // Plain segments whose width runs linearly from 1/a at the bottom of the
  // bar to 1/b at the top, at most 40, stretched to end at exactly 1.
  void SetSegmentsBlank(uint32_t a, uint32_t b);
  // n overdrive segments with m fluff segments on each side, the top fluff
  // segments at the top of the bar; recomputes the zero offset and the
  // good segment. Segments that would lie outside the meter are skipped.
  void SetSegmentsOverdrive(uint32_t n, uint32_t m);

  // From an aim angle: the aim-angle adjustment (0.5 to 1, and 0 inside
  // the current club's aim range) and the lie adjustment of the current
  // creature's surface; both 0 (no adjustment) without a current creature.
  void CalcAdjusts(float angle, float& angleAdjust, float& lieAdjust);
  // Output power of a bar level at an aim angle; a level outside every
  // segment passes through unchanged.
  float GetOutputPowerAngle(float level, float angle);
  // The same at the current creature's aim angle.
  float GetOutputPower(float level);
  // Output power at the middle of the good segment.
  float GetMaxGoodOutputPower(float angle);
  // Rescales a ratio below 1 so that the zero offset maps to 0; a meter
  // without fluff (zero offset 1) leaves it unchanged.
  float AdjustPowerFromZero(float x) const;
  float GetPowerUpSpeed() const { return m_fPowerUpSpeed; }
  // Refreshes every segment's live adjustment (plain: without the lie and
  // angle); true when a live adjustment changed.
  bool UpdateAdjustmentsLive(bool bPlain);
  // The colour of a value on the bar, brightened by a factor above 0.
  static void CalcElementColor(float x, XColor4ub& colour, float brightness);
  // With the putter in hand, a flag and the creature on a green: where the
  // flag lies on the bar (distance / flag range, at most 1); true.
  // Otherwise false and out unchanged.
  bool GetPercentPutterFlag(float& out);
  // Sets out to 0; false.
  bool GetPercentPreviewDots(float& out);

  // The colour band of a value: the first band whose key is not below it;
  // kNumBands above the top key.
  static uint32_t GetBand(float x);

  const char* m_pName;
  uint32_t m_uNumElems = 0;
  ClubMeterElem m_Elems[kMaxElems];
  // The lowest shot adjustment of the meter.
  float m_fZeroOffset = 0.0f;
  // Index of the top plain segment.
  uint32_t m_uGoodSegment = 0;
  float m_fLieScalers[kNumLies] = {};
  float m_fPowerUpSpeed = 0.0f;
  float m_fRiseFactor = 0.0f;
  // Horizontal distance that puts the putter's flag marker at the top.
  float m_fFlagRange = 0.0f;
  uint8_t m_uSkin = 0;

 private:
  // The segment holding the level (first match), or -1.
  int32_t FindElem(float level) const;
  // The shot adjustment of a segment times the adjustments above 0.
  static float Combine(float adjustment, float angleAdjust, float lieAdjust);
  // The surface kind under the current creature, or kNumLies.
  static uint32_t CurrentLie(const class CollidableEntity* pPlob);
};
