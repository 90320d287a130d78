/*
 * Divides the power bar into segments and turns a bar level into output power. SetSegmentsBlank
 * lays out the segments and must run before SetSegmentsOverdrive, which marks some of them and
 * derives m_uGoodSegment and m_fZeroOffset. Power look-ups find a segment and multiply its shot
 * adjustment by factors for aim angle and lie, where a factor of 0 means no change. The product is
 * kept in the segment as its live adjustment. Colours come from one ascending key table shared
 * with the band look-up.
 */
#include "golf/ClubMeterInfo.h"

#include <cmath>

#include "creatures/api/ICreatures.h"
#include "golf/RuvaClubs.h"
#include "golf/RuvaFlagMan.h"
#include "physics/CollidableEntity.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"

// Keys must stay in ascending order, as GetBand takes the first one that is not below its value.
// The three lowest share one colour, so the blend towards green begins at 0.66.
const PowerBarColourKey g_KeyPowerBarColours[ClubMeterInfo::kNumBands] = {
    {0.0f, {190, 5, 1, 255}},  {0.33f, {190, 5, 1, 255}},  {0.66f, {190, 5, 1, 255}},
    {1.0f, {47, 195, 8, 255}}, {1.1f, {150, 255, 0, 255}},
};

ClubMeterInfo::ClubMeterInfo() : m_pName("invalid") {}

// Only stores the name, and returns the object so that calls can be chained.
ClubMeterInfo& ClubMeterInfo::Print(const char* pName) {
  m_pName = pName;
  return *this;
}

void ClubMeterInfo::SetSegmentsBlank(uint32_t a, uint32_t b) {
  m_uNumElems = 0;
  if (a == 0 || b == 0) {
    // No width to grow from: one plain segment over the whole bar.
    m_Elems[0] = ClubMeterElem{0.0f, 1.0f, kPlainAdjustment, 0.0f};
    m_uNumElems = 1;
    return;
  }
  const float w = 1.0f / static_cast<float>(a);
  const float d = 1.0f / static_cast<float>(b) - w;
  float s = 0.0f;
  float raw = 1.0f;
  while (m_uNumElems < kMaxElems) {
    // A segment starting at s is w + s * d wide, so widths run linearly from 1/a at the bottom
    // towards 1/b at the top. With a 4 and b 2 the ends are 0.25, 0.5625, 0.953 and then 1.441,
    // which is capped to 1.
    raw = s + w + s * d;
    const float end = raw > 1.0f ? 1.0f : raw;
    m_Elems[m_uNumElems++] = ClubMeterElem{s, end, kPlainAdjustment, 0.0f};
    if (end >= 1.0f) break;
    s = end;
  }
  // Scaling by the uncapped end gives the last segment its full share: in the example 1/1.441
  // moves the ends to 0.173, 0.390 and 0.661. If the array fills before the bar does, raw is below
  // 1 and the segments are stretched instead.
  const float k = 1.0f / raw;
  for (uint32_t i = 0; i < m_uNumElems; ++i) {
    m_Elems[i].m_fStart *= k;
    m_Elems[i].m_fEnd *= k;
    m_Elems[i].m_fShotAdjustment = kPlainAdjustment;
  }
  // Set exactly, since rounding or the cap above would leave the end short of 1 and FindElem would
  // miss a full bar.
  m_Elems[m_uNumElems - 1].m_fEnd = 1.0f;
  m_Elems[m_uNumElems - 1].m_fShotAdjustment = kPlainAdjustment;
}

void ClubMeterInfo::SetSegmentsOverdrive(uint32_t n, uint32_t m) {
  const int64_t count = m_uNumElems;
  for (uint32_t i = 0; i < m_uNumElems; ++i) m_Elems[i].m_fShotAdjustment = kPlainAdjustment;
  auto mark = [&](int64_t i, float adjustment) {
    if (i >= 0 && i < count) m_Elems[i].m_fShotAdjustment = adjustment;
  };
  // The first overdrive segment, counted back from the top. If the count less kOverdriveOffset is
  // 20, with n 2 and m 1, a is 17: segments 17 and 18 become overdrive, 19 and 16 fluff. Signed
  // 64-bit arithmetic lets a go negative on a short bar, where mark() ignores indices outside it.
  const int64_t a = count - int64_t(n) - int64_t(m) - int64_t(kOverdriveOffset);
  for (int64_t i = 0; i < int64_t(n); ++i) mark(a + i, kOverdriveAdjustment);
  for (int64_t j = 0; j < int64_t(m); ++j) {
    mark(a + int64_t(n) + j, kFluffAdjustment);
    mark(a - 1 - j, kFluffAdjustment);
  }
  m_fZeroOffset = kPlainAdjustment;
  m_uGoodSegment = 0;
  float best = 0.0f;
  for (uint32_t i = 0; i < m_uNumElems; ++i) {
    const float adjustment = m_Elems[i].m_fShotAdjustment;
    if (adjustment < m_fZeroOffset) m_fZeroOffset = adjustment;
    // Overdrive is excluded by the first test, and >= lets later segments win ties, so the good
    // segment is the last plain one whenever a plain one exists.
    if (adjustment <= kPlainAdjustment && adjustment >= best) {
      best = adjustment;
      m_uGoodSegment = i;
    }
  }
}

uint32_t ClubMeterInfo::CurrentLie(const CollidableEntity* pPlob) {
  uint32_t kind = 0;
  // kNumLies stands for no usable lie, both when no surface is found and when its kind is outside
  // the table, so callers must test for it before indexing.
  if (!CollisionsService::Instance().GetSurfaceKindAt(pPlob->GetPosition(), kind)) return kNumLies;
  return kind < kNumLies ? kind : kNumLies;
}

void ClubMeterInfo::CalcAdjusts(float angle, float& angleAdjust, float& lieAdjust) {
  angleAdjust = 0.0f;
  lieAdjust = 0.0f;
  CollidableEntity* pPlob = g_Creatures->GetCurrentPlob();
  if (!pPlob) return;
  RuvaClubs* pClubs = RuvaClubs::c_pTheInstance;
  if (const ClubRecord* pClub = pClubs ? pClubs->GetCurrentClubRecord() : nullptr) {
    // The negative start marks an angle inside the club's range, which leaves angleAdjust at 0.
    // Outside it, each unit costs 0.05: 4 units beyond the limit give 0.8, and from 10 units on
    // the factor stays at 0.5.
    float g = -1.0f;
    if (angle < pClub->m_fMinAimAngle)
      g = (pClub->m_fMinAimAngle - angle) * 0.05f;
    else if (angle > pClub->m_fMaxAimAngle)
      g = (angle - pClub->m_fMaxAimAngle) * 0.05f;
    if (g >= 0.0f) {
      g = g > 0.999f ? 0.999f : g;
      const float adjust = 1.0f - g;
      angleAdjust = adjust < 0.5f ? 0.5f : (adjust > 1.0f ? 1.0f : adjust);
    }
  }
  const uint32_t lie = CurrentLie(pPlob);
  if (lie < kNumLies) lieAdjust = m_fLieScalers[lie];
}

float ClubMeterInfo::Combine(float adjustment, float angleAdjust, float lieAdjust) {
  float m = adjustment;
  // Factors of 0 are skipped, not multiplied in, so a missing club, creature or lie does not
  // remove all power.
  if (angleAdjust > 0.0f) m *= angleAdjust;
  if (lieAdjust > 0.0f) m *= lieAdjust;
  return m;
}

int32_t ClubMeterInfo::FindElem(float level) const {
  for (uint32_t i = 0; i < m_uNumElems; ++i)
    if (m_Elems[i].m_fStart <= level && level <= m_Elems[i].m_fEnd) return static_cast<int32_t>(i);
  return -1;
}

float ClubMeterInfo::GetOutputPowerAngle(float level, float angle) {
  float angleAdjust, lieAdjust;
  CalcAdjusts(angle, angleAdjust, lieAdjust);
  const int32_t i = FindElem(level);
  // A level outside every segment is returned unadjusted. Inside a fluff segment, level 0.5 with
  // an angle factor of 0.8 and no lie factor gives 0.2 * 0.8 * 0.5 = 0.08.
  if (i < 0) return level;
  ClubMeterElem& elem = m_Elems[i];
  elem.m_fLiveAdjustment = Combine(elem.m_fShotAdjustment, angleAdjust, lieAdjust);
  return elem.m_fLiveAdjustment * level;
}

float ClubMeterInfo::GetOutputPower(float level) {
  float angle = 0.0f;
  g_Creatures->GetCurrentPlobAimAngle(angle);
  return GetOutputPowerAngle(level, angle);
}

float ClubMeterInfo::GetMaxGoodOutputPower(float angle) {
  float angleAdjust, lieAdjust;
  CalcAdjusts(angle, angleAdjust, lieAdjust);
  if (m_uGoodSegment >= kMaxElems) return 0.0f;
  ClubMeterElem& elem = m_Elems[m_uGoodSegment];
  elem.m_fLiveAdjustment = Combine(elem.m_fShotAdjustment, angleAdjust, lieAdjust);
  // The middle of the good segment stands for its level: a plain segment from 0.8 to 0.9 without
  // angle or lie factors gives 0.85.
  return elem.m_fLiveAdjustment * (elem.m_fStart + elem.m_fEnd) * 0.5f;
}

float ClubMeterInfo::AdjustPowerFromZero(float x) const {
  if (x >= 1.0f) return x;
  const float span = 1.0f - m_fZeroOffset;
  // Without a fluff segment nothing lies below the plain adjustment.
  if (span == 0.0f) return x;
  // Stretches the range from m_fZeroOffset to 1 over 0 to 1: with an offset of 0.2, 0.6 becomes
  // 0.5. Values of 1 and above have already returned unchanged, so overdrive is kept.
  return (x - m_fZeroOffset) / span;
}

bool ClubMeterInfo::UpdateAdjustmentsLive(bool bPlain) {
  float angleAdjust = 0.0f, lieAdjust = 0.0f;
  // With bPlain both factors stay 0, so each live adjustment becomes the segment's own shot
  // adjustment.
  if (!bPlain) {
    float angle = 0.0f;
    g_Creatures->GetCurrentPlobAimAngle(angle);
    CalcAdjusts(angle, angleAdjust, lieAdjust);
  }
  // The power bar colours each segment by its live adjustment itself, so
  // any change of one is a change the bar shows, also within a band.
  bool bChanged = false;
  for (uint32_t i = 0; i < m_uNumElems; ++i) {
    ClubMeterElem& elem = m_Elems[i];
    const float before = elem.m_fLiveAdjustment;
    elem.m_fLiveAdjustment = Combine(elem.m_fShotAdjustment, angleAdjust, lieAdjust);
    if (elem.m_fLiveAdjustment != before) bChanged = true;
  }
  return bChanged;
}

uint32_t ClubMeterInfo::GetBand(float x) {
  for (uint32_t k = 0; k < kNumBands; ++k)
    if (g_KeyPowerBarColours[k].fKey >= x) return k;
  // One past the last index means x lies above the top key; callers must handle it before indexing
  // the table.
  return kNumBands;
}

void ClubMeterInfo::CalcElementColor(float x, XColor4ub& colour, float brightness) {
  uint32_t k = GetBand(x);
  // Values above the top key take the top key's colour.
  if (k >= kNumBands) {
    k = kNumBands - 1;
    x = g_KeyPowerBarColours[k].fKey;
  }
  // The lowest band has no key beneath it to blend from, so it takes its colour directly.
  if (k == 0) {
    colour = g_KeyPowerBarColours[0].colour;
  } else {
    const PowerBarColourKey& lo = g_KeyPowerBarColours[k - 1];
    const PowerBarColourKey& hi = g_KeyPowerBarColours[k];
    // The position between the two keys: 0.83 lies halfway from 0.66 to 1.0, so red goes from 190
    // to 119, with the fraction of the step cut off.
    const float t = (x - lo.fKey) / (hi.fKey - lo.fKey);
    auto channel = [t](uint8_t a, uint8_t b) {
      return static_cast<uint8_t>(int32_t(a) + int32_t(t * float(int32_t(b) - int32_t(a))));
    };
    colour.r = channel(lo.colour.r, hi.colour.r);
    colour.g = channel(lo.colour.g, hi.colour.g);
    colour.b = channel(lo.colour.b, hi.colour.b);
    colour.a = 255;
  }
  if (brightness > 0.0f) {
    auto brighten = [brightness](uint8_t c) {
      const float v = float(c) * brightness;
      // Capped before the cast because a float beyond 255 does not fit in a uint8_t. A brightness
      // of 0 or less skips this step and leaves the colour as blended.
      return static_cast<uint8_t>(v > 255.0f ? 255.0f : v);
    };
    colour.r = brighten(colour.r);
    colour.g = brighten(colour.g);
    colour.b = brighten(colour.b);
  }
}

bool ClubMeterInfo::GetPercentPutterFlag(float& out) {
  RuvaClubs* pClubs = RuvaClubs::c_pTheInstance;
  // Needs the putter, a flag position and a creature standing on the green; until all are met, out
  // is left unwritten.
  if (!pClubs || pClubs->GetCurrentClub() != RuvaClubs::kClubPutter) return false;
  XVector3 flag;
  if (!RuvaFlagMan::GetRunningFlagPosition(flag)) return false;
  CollidableEntity* pPlob = g_Creatures->GetCurrentPlob();
  if (!pPlob || CurrentLie(pPlob) != kLieGreen) return false;
  // Only the horizontal distance counts: 50 units from the flag with a range of 200 gives 0.25,
  // and anything beyond the range gives 1.
  const float distance = std::fabs(pPlob->GetPosition().x - flag.x);
  // A flag range of 0 puts any distance at the top of the bar.
  const float percent = m_fFlagRange > 0.0f ? distance / m_fFlagRange : (distance > 0.0f ? 1.0f : 0.0f);
  out = percent > 1.0f ? 1.0f : percent;
  return true;
}

bool ClubMeterInfo::GetPercentPreviewDots(float& out) {
  out = 0.0f;
  return false;
}
