/*
 * Schedules clips on one animation instance against a clock that the caller sets. AddAnim makes a
 * record with start, end and blend times, which goes into the playing list at once or waits in the
 * queue. Update carries the records through their states (blending in, playing, blending out) and
 * turns them into clip weights, offsets and scales on the instance, which does the evaluation. Two
 * clips conflict when their attribute masks share a bit, and only conflicts cause blending.
 * Initialize must come before AddAnim and Update, because the masks and durations come from the
 * instance's library.
 */
#include "XSAnim/XAnimScheduler.h"

#include <algorithm>
#include <cmath>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XSAnim/XAnimClipLibrary.h"
#include "XSAnim/XSAnimUnit.h"

ZYM_DEFINE_CLASS(XAnimScheduler, XAnimScheduler, XSAnim, kCategory_Object, 0xFC69321E, 0x4514, 0x4E4C, 0x8FD9,
                 0x5A20E9AED62F);
ZYM_INTERFACE_MAP(XAnimScheduler, ZYM_INTERFACE(IXAnimScheduler), ZYM_INTERFACE(IXTypedObject));

namespace {

constexpr unsigned int kStopAll = 0xFFFFFFFFu;
constexpr unsigned int kStopQueued = 0xFFFFFFFEu;
// Equal to kStopAll but with another role: this is what AddAnim returns when it schedules nothing,
// while kStopAll is an argument of Stop. Check for it before handing an id on.
constexpr unsigned int kNoId = 0xFFFFFFFFu;
// A looping clip this many lengths behind the clock skips the whole lengths
// at once instead of one at a time.
constexpr float kLoopCatchUpLimit = 16.0f;

XAnimClipLibrary* LibraryOf(IXAnimInstance* pInstance) {
  // Instances hold the engine's own clip library class (checked when the
  // instance is initialised).
  IXAnimClipLibrary* pLibrary = pInstance->GetClipLibrary();
  return pLibrary ? static_cast<XAnimClipLibrary*>(pLibrary) : nullptr;
}

}  // namespace

// Compares only the words both masks have; an attribute beyond the shorter mask cannot be shared.
bool XAnimScheduler::ClipAttributeMask::Conflicts(const ClipAttributeMask& other) const {
  size_t n = std::min(m_words.size(), other.m_words.size());
  for (size_t i = 0; i < n; ++i)
    if (m_words[i] & other.m_words[i]) return true;
  return false;
}

// The instance may outlive the scheduler, so its clip weights are set back to zero here. Stop
// copes with a scheduler that was never given an instance.
XAnimScheduler::~XAnimScheduler() { Stop(kStopAll); }

ZRESULT XAnimScheduler::Initialize(IXAnimInstance* pInstance) {
  ZYM_ASSERT(m_playing.empty() && m_queued.empty());
  ZYM_ASSERT(pInstance != nullptr);
  m_pInstance = pInstance;
  // The lists are already empty. The call is here to zero every clip weight on the new instance,
  // so it must follow the assignment above.
  Stop(kStopAll);
  BuildClipAttributeMasks();
  return ZYM_OK;
}

void XAnimScheduler::BuildClipAttributeMasks() {
  ZYM_ASSERT(m_pInstance);
  XAnimClipLibrary* pLibrary = LibraryOf(m_pInstance.Get());
  ZYM_ASSERT(pLibrary != nullptr);
  const AnimLibraryInfo& info = pLibrary->GetLibraryInfo();
  unsigned int clips = info.m_nClipCount;
  unsigned int attributes = info.m_nAttributeCount;
  // Each names the clip library, so that the object can be found.
  if (clips == 0)
    g_Global_LogContext.Warning() << "An AnimScheduler is being created for an object with no clips ("
                                  << info.m_name.c_str()
                                  << ") - artists should remove character sets for objects that are not animated\n";
  if (attributes == 0)
    g_Global_LogContext.Warning() << "An AnimScheduler is being created for an object with no attributes ("
                                  << info.m_name.c_str()
                                  << ") - artists should remove character sets for objects that are not animated\n";
  // Rounds up to whole words: 32 attributes give 31 / 32 + 1 = 1 word, 33 give 2. Zero is handled
  // apart because the unsigned subtraction would wrap.
  size_t words = attributes ? (attributes - 1) / 32 + 1 : 0;
  m_masks.assign(clips, ClipAttributeMask());
  for (unsigned int c = 0; c < clips; ++c) {
    m_masks[c].m_words.assign(words, 0);
    for (const AnimChannel& channel : pLibrary->GetClipChannels(c)) {
      unsigned int a = channel.m_nAttributeIndex;
      // A channel without keys animates nothing and so causes no conflict. An index past the
      // attribute count would write outside the mask.
      if (channel.m_keys.empty() || a >= attributes) continue;
      m_masks[c].m_words[a / 32] |= 1u << (a % 32);
    }
  }
}

// A clip number without a mask conflicts with nothing.
bool XAnimScheduler::ClipsConflict(unsigned int a, unsigned int b) const {
  if (a >= m_masks.size() || b >= m_masks.size()) return false;
  return m_masks[a].Conflicts(m_masks[b]);
}

float XAnimScheduler::GetClipDuration(unsigned int clip) {
  return LibraryOf(m_pInstance.Get())->GetClipInfo(clip).m_fDuration;
}

// Linear in the scheduler time. With a blend from 2 to 4 and the time at 2.5, a clip blending in
// gets 0.25 and one blending out gets 0.75. Outside the blend the result is clamped.
float XAnimScheduler::BlendWeight(const ScheduledClipInfo& r) const {
  float length = r.m_fBlendEnd - r.m_fBlendStart;
  float w;
  switch (r.GetState()) {
    case ScheduledClipInfo::kBlendingIn:
      // An empty blend has already reached its end.
      w = length > 0.0f ? (m_fTime - r.m_fBlendStart) / length : (m_fTime >= r.m_fBlendEnd ? 1.0f : 0.0f);
      break;
    case ScheduledClipInfo::kBlendingOut:
      w = length > 0.0f ? (r.m_fBlendEnd - m_fTime) / length : (m_fTime >= r.m_fBlendEnd ? 0.0f : 1.0f);
      break;
    default:
      w = 1.0f;
      break;
  }
  // Rounding may step just outside the range.
  if (!(w > 0.0f)) return 0.0f;
  return w > 1.0f ? 1.0f : w;
}

void XAnimScheduler::SetOffsetScale(const ScheduledClipInfo& r) {
  float duration = GetClipDuration(r.GetClip());
  float length = r.m_fEnd - r.m_fStart;
  // The local time runs from 0 at the start to the duration at the end; a
  // clip of no length shows its end.
  if (length > 0.0f) {
    // A clip of duration 2 scheduled from 10 to 14 gets scale 0.5 and offset -5, so at time 12 its
    // local time is 12 * 0.5 - 5 = 1.
    float scale = duration / length;
    m_pInstance->SetClipOffsetScale(r.GetClip(), -r.m_fStart * scale, scale);
  } else {
    m_pInstance->SetClipOffsetScale(r.GetClip(), duration, 0.0f);
  }
}

// A negative delay means "after everything scheduled has finished" and fails when a looping clip
// makes that moment unknown. A negative blend means "overlap what is still running". The id is
// used up even when the call fails.
unsigned int XAnimScheduler::AddAnim(unsigned int clip, bool bLooping, bool bFlag, float delay, float speed,
                                     float blend, bool bManualWeight) {
  ZYM_ASSERT(m_pInstance);
  uint32_t id = m_nNextId++;
  if (delay < 0.0f) {
    float remaining = 0.0f;
    if (!GetTimeToFinish(remaining)) return kNoId;
    delay = remaining;
  }
  if (blend < 0.0f) {
    float remaining = 0.0f;
    GetTimeToFinish(remaining);
    // With 3 left to run and a delay of 1, the blend lasts 2 and ends together with the running
    // clips. A start after they have finished gets no blend.
    blend = delay <= remaining ? remaining - delay : 0.0f;
  }
  // Only clips 0 to 1023 fit the record.
  ZYM_ASSERT(clip < 1024);
  ScheduledClipInfo record;
  record.m_fStart = m_fTime + delay;
  // Speed divides the duration: a clip of 2 at speed 0.5 takes 4.
  record.m_fEnd = record.m_fStart + GetClipDuration(clip) / speed;
  record.m_fBlendStart = record.m_fStart;
  // A blend cannot outlast the first pass of its clip.
  record.m_fBlendEnd = std::min(record.m_fStart + blend, record.m_fEnd);
  record.SetState(record.m_fBlendEnd == record.m_fStart ? ScheduledClipInfo::kPlaying : ScheduledClipInfo::kBlendingIn);
  record.SetLooping(bLooping);
  record.SetFlag(bFlag);
  record.SetManual(bManualWeight);
  record.SetClip(clip);
  record.SetId(id);
  // Starting now sets up offset and scale immediately, but a weight that is not manual waits for
  // the next Update. Queued records are begun by StartQueuedAnims.
  if (delay == 0.0f)
    BeginAnimation(record);
  else
    m_queued.push_back(record);
  ZYM_ASSERT(id != kNoId);
  return id;
}

// Zeroes the weight because SetPlayingAnimWeights visits only clips still in the list, so a
// removed clip would otherwise keep contributing. Later entries move down one index and references
// into the list become invalid.
void XAnimScheduler::RemovePlaying(size_t index) {
  m_pInstance->SetClipWeight(m_playing[index].GetClip(), 0.0f);
  m_playing.erase(m_playing.begin() + (ptrdiff_t)index);
}

// Makes room for a clip among those playing. Each conflicting clip is removed or set to blend out,
// and the new clip's fade-in ends when the last of them has faded. Clips with manual weights take
// no part on either side.
void XAnimScheduler::BeginAnimation(ScheduledClipInfo n) {
  const float length = n.m_fBlendEnd - n.m_fBlendStart;
  const float time = m_fTime;
  bool bConflict = false;
  float fadeInEnd = time;
  if (!n.IsManual()) {
    for (size_t i = 0; i < m_playing.size();) {
      ScheduledClipInfo& p = m_playing[i];
      if (p.IsManual() || !ClipsConflict(p.GetClip(), n.GetClip())) {
        ++i;
        continue;
      }
      bConflict = true;
      bool bRemove = false;
      // Without a blend the new clip replaces the conflicting ones at once.
      if (length == 0.0f) {
        bRemove = true;
      } else {
        switch (p.GetState()) {
          case ScheduledClipInfo::kBlendingOut:
            if (p.m_fBlendEnd > n.m_fBlendEnd) {
              float w = (p.m_fBlendEnd - time) / (p.m_fBlendEnd - p.m_fBlendStart);
              if (w == 0.0f) {
                bRemove = true;
              } else {
                // Shortens a fade that would outlast the new blend, choosing the start so that the
                // present weight does not jump. A fade from 0 to 4 at time 2 has weight 0.5; if
                // the new blend ends at 3, the start becomes 3 - 1 / 0.5 = 1, and (3 - 2) / (3 -
                // 1) is again 0.5.
                p.m_fBlendStart = n.m_fBlendEnd - (n.m_fBlendEnd - time) / w;
                p.m_fBlendEnd = n.m_fBlendEnd;
                fadeInEnd = n.m_fBlendEnd;
              }
            } else {
              // This fade is done by the time the new blend ends, so it keeps its own times.
              fadeInEnd = std::max(fadeInEnd, p.m_fBlendEnd);
            }
            break;
          case ScheduledClipInfo::kPlaying:
            p.SetState(ScheduledClipInfo::kBlendingOut);
            p.m_fBlendStart = n.m_fBlendStart;
            // A clip that ends before the new blend does can fade only until its own end. If it
            // ends at 3 and the new blend runs from 2 to 5, it fades from 2 to 3, and without
            // other conflicts the new clip is also fully in at 3.
            if (!p.IsLooping() && !(p.m_fEnd > n.m_fBlendEnd)) {
              p.m_fBlendEnd = p.m_fEnd;
              fadeInEnd = std::max(fadeInEnd, p.m_fEnd);
            } else {
              p.m_fBlendEnd = n.m_fBlendEnd;
              fadeInEnd = n.m_fBlendEnd;
            }
            break;
          case ScheduledClipInfo::kBlendingIn: {
            p.SetState(ScheduledClipInfo::kBlendingOut);
            float w =
                p.m_fBlendEnd == p.m_fBlendStart ? 1.0f : (time - p.m_fBlendStart) / (p.m_fBlendEnd - p.m_fBlendStart);
            // A clip with no weight yet has nothing to fade, and the division below needs a weight
            // above zero.
            if (w == 0.0f) {
              bRemove = true;
              break;
            }
            w = std::min(w, 1.0f);
            // Turns the fade-in round at its present weight. One running from 0 to 4 has 0.25 at
            // time 1; with a new blend ending at 3 the start becomes 3 - 2 / 0.25 = -5, and (3 -
            // 1) / (3 + 5) is 0.25.
            p.m_fBlendStart = n.m_fBlendEnd - (n.m_fBlendEnd - time) / w;
            p.m_fBlendEnd = n.m_fBlendEnd;
            // Equal times mean the new blend is already over, so no fade is left to run.
            if (p.m_fBlendStart == p.m_fBlendEnd)
              bRemove = true;
            else
              fadeInEnd = n.m_fBlendEnd;
            break;
          }
          default:
            ZYM_ASSERT(!"scheduled clip in no known state");
        }
      }
      if (bRemove)
        RemovePlaying(i);
      else
        ++i;
    }
  }
  if (bConflict) {
    n.SetState(ScheduledClipInfo::kBlendingIn);
    n.m_fBlendEnd = fadeInEnd;
  } else {
    // With nothing to blend against, the requested blend is dropped and the clip plays at full
    // weight from its start.
    n.SetState(ScheduledClipInfo::kPlaying);
    n.m_fBlendStart = n.m_fBlendEnd = n.m_fStart;
  }
  m_playing.push_back(n);
  SetOffsetScale(n);
}

// Removes finished clips, moves looping ones to their current pass and promotes completed
// fade-ins. The index advances only when the entry stays, since removal brings the next one into
// its place.
void XAnimScheduler::LoopAndExpireAnims() {
  const float time = m_fTime;
  for (size_t i = 0; i < m_playing.size();) {
    ScheduledClipInfo& r = m_playing[i];
    if (r.GetState() == ScheduledClipInfo::kBlendingOut && time >= r.m_fBlendEnd) {
      RemovePlaying(i);
      continue;
    }
    if (r.GetState() == ScheduledClipInfo::kBlendingIn && !r.IsManual() && time >= r.m_fBlendEnd) {
      m_pInstance->SetClipWeight(r.GetClip(), 1.0f);
      r.SetState(ScheduledClipInfo::kPlaying);
    }
    bool bEnded = time >= r.m_fEnd;
    if (r.IsLooping()) {
      float length = r.m_fEnd - r.m_fStart;
      // A clip of no length (or one so short against the clock that a
      // length no longer moves its end) cannot loop: it ends instead.
      if (length > 0.0f && std::isfinite(length)) {
        float behind = (time - r.m_fEnd) / length;
        // For a pass from 0 to 2 at time 100, behind is 49, so 98 is skipped at once and the pass
        // becomes 98 to 100. The loop below then takes the last step, to 100 to 102.
        if (behind > kLoopCatchUpLimit) {
          float skip = std::floor(behind) * length;
          r.m_fStart += skip;
          r.m_fEnd += skip;
        }
        while (time >= r.m_fEnd) {
          float end = r.m_fEnd + length;
          // At large times adding a short length may round back to the same value, and the loop
          // would not finish.
          if (!(end > r.m_fEnd)) break;
          r.m_fStart += length;
          r.m_fEnd = end;
        }
        // The offset depends on the start, which moves with every pass.
        SetOffsetScale(r);
        bEnded = time >= r.m_fEnd;
      }
    }
    if (bEnded) {
      uint32_t state = r.GetState();
      // The clock may have jumped past the end since the last Update, so the instance evaluates
      // the clip at its end before it goes. A clip blending out is skipped, as others are taking
      // over its attributes.
      if (state == ScheduledClipInfo::kBlendingIn || state == ScheduledClipInfo::kPlaying)
        m_pInstance->EvaluateAtEnd(r.GetClip());
      RemovePlaying(i);
      continue;
    }
    ++i;
  }
}

void XAnimScheduler::StartQueuedAnims() {
  for (size_t i = 0; i < m_queued.size();) {
    if (m_queued[i].m_fStart <= m_fTime) {
      // Copied because the erase invalidates the entry. The record keeps its planned start, so a
      // clip due at 5 and begun at 5.02 is already 0.02 into its run.
      ScheduledClipInfo record = m_queued[i];
      m_queued.erase(m_queued.begin() + (ptrdiff_t)i);
      BeginAnimation(record);
    } else {
      ++i;
    }
  }
}

// Prepares for ScalePlayingAnimWeights, which scales everything that conflicts with a fading-in
// clip by one common sum. That works only if those clips also conflict with each other. If two of
// them animate separate attributes, say at 0.5 each against a new clip at 0.5, both would drop to
// 0.25 and their attributes would total 0.75. In that case all the conflicting clips are removed.
void XAnimScheduler::StopConflictingAnims() {
  bool bRestart = true;
  while (bRestart) {
    bRestart = false;
    for (size_t i = 0; i < m_playing.size() && !bRestart; ++i) {
      if (m_playing[i].GetState() != ScheduledClipInfo::kBlendingIn) continue;
      std::vector<size_t> conflicting;
      for (size_t j = 0; j < m_playing.size(); ++j)
        if (j != i && ClipsConflict(m_playing[i].GetClip(), m_playing[j].GetClip())) conflicting.push_back(j);
      if (conflicting.empty()) {
        // Whatever it was blending against is gone, so it goes to full weight without finishing
        // the fade.
        m_playing[i].SetState(ScheduledClipInfo::kPlaying);
        continue;
      }
      bool bDisjointPair = false;
      for (size_t a = 0; a < conflicting.size() && !bDisjointPair; ++a)
        for (size_t b = a + 1; b < conflicting.size() && !bDisjointPair; ++b)
          if (!ClipsConflict(m_playing[conflicting[a]].GetClip(), m_playing[conflicting[b]].GetClip()))
            bDisjointPair = true;
      if (!bDisjointPair) continue;
      // Highest index first, so that the remaining indices stay valid. The scan then restarts
      // because positions have shifted; each restart has removed at least two clips, so it comes
      // to an end.
      for (size_t k = conflicting.size(); k-- > 0;) RemovePlaying(conflicting[k]);
      bRestart = true;
    }
  }
}

void XAnimScheduler::SetPlayingAnimWeights() {
  for (const ScheduledClipInfo& r : m_playing)
    if (!r.IsManual()) m_pInstance->SetClipWeight(r.GetClip(), BlendWeight(r));
}

// Scales the clips fading out so that, with the one fading in, they add up to 1. With 0.25 fading
// in against 0.5 and 0.5, each becomes 0.5 * 0.75 / 1 = 0.375. The weights are read back from the
// instance, so SetPlayingAnimWeights must have run first.
void XAnimScheduler::ScalePlayingAnimWeights() {
  for (size_t i = 0; i < m_playing.size(); ++i) {
    const ScheduledClipInfo& p = m_playing[i];
    if (p.GetState() != ScheduledClipInfo::kBlendingIn) continue;
    float weightP = m_pInstance->GetClipState(p.GetClip()).m_fWeight;
    float sum = 0.0f;
    std::vector<size_t> fading;
    for (size_t j = 0; j < m_playing.size(); ++j) {
      const ScheduledClipInfo& q = m_playing[j];
      // A manual clip's weight is its caller's.
      if (j == i || q.IsManual() || !ClipsConflict(p.GetClip(), q.GetClip())) continue;
      ZYM_ASSERT(q.GetState() == ScheduledClipInfo::kBlendingOut);
      sum += m_pInstance->GetClipState(q.GetClip()).m_fWeight;
      fading.push_back(j);
    }
    // Nothing to scale, and the sum is the divisor below.
    if (sum == 0.0f) continue;
    for (size_t j : fading) {
      unsigned int clip = m_playing[j].GetClip();
      float w = m_pInstance->GetClipState(clip).m_fWeight;
      m_pInstance->SetClipWeight(clip, w * (1.0f - weightP) / sum);
    }
  }
}

// The order matters: expired clips go first so that new ones do not blend against them, conflicts
// are settled once the new clips are in, and weights are set before they are scaled. Evaluate
// comes last because it uses the time, weights and offsets set before it.
ZRESULT XAnimScheduler::Update() {
  ZYM_ASSERT(m_pInstance);
  LoopAndExpireAnims();
  StartQueuedAnims();
  StopConflictingAnims();
  SetPlayingAnimWeights();
  ScalePlayingAnimWeights();
  m_pInstance->SetTime(m_fTime);
  return m_pInstance->Evaluate();
}

// Gives the time until the last scheduled end, or 0 when nothing is scheduled. At time 3 with ends
// at 5 and 9 it gives 6. At the first looping record it returns false, and the value then covers
// only the records seen so far.
bool XAnimScheduler::GetTimeToFinish(float& remaining) {
  float r = m_fTime;
  for (const std::vector<ScheduledClipInfo>* pList : {&m_playing, &m_queued}) {
    for (const ScheduledClipInfo& record : *pList) {
      r = std::max(r, record.m_fEnd);
      if (record.IsLooping()) {
        remaining = r - m_fTime;
        return false;
      }
    }
  }
  remaining = r - m_fTime;
  return true;
}

bool XAnimScheduler::IsPlaying(unsigned int id) {
  for (const ScheduledClipInfo& r : m_playing)
    if (r.GetId() == id) return true;
  return false;
}

// Also true for a clip that is already playing, so it tells whether the id is still scheduled at
// all.
bool XAnimScheduler::IsQueued(unsigned int id) {
  if (IsPlaying(id)) return true;
  for (const ScheduledClipInfo& r : m_queued)
    if (r.GetId() == id) return true;
  return false;
}

// The pointer leads into one of the lists and is good only until that list changes, for instance
// through AddAnim, Update or Stop.
ScheduledClipInfo* XAnimScheduler::GetScheduledClipInfo(unsigned int id) {
  for (ScheduledClipInfo& r : m_playing)
    if (r.GetId() == id) return &r;
  for (ScheduledClipInfo& r : m_queued)
    if (r.GetId() == id) return &r;
  return nullptr;
}

bool XAnimScheduler::SetAnimationLooping(unsigned int id, bool bLooping) {
  ScheduledClipInfo* pRecord = GetScheduledClipInfo(id);
  if (!pRecord) return false;
  // Switching looping off lets the current pass run out, since the record's end is that of the
  // current pass.
  pRecord->SetLooping(bLooping);
  return true;
}

// Returns true only when a single id was found; the two bulk values return false even though they
// take effect.
bool XAnimScheduler::Stop(unsigned int id) {
  if (id == kStopAll) {
    m_playing.clear();
    m_queued.clear();
    if (m_pInstance) {
      IXAnimClipLibrary* pLibrary = m_pInstance->GetClipLibrary();
      unsigned int clips = pLibrary ? pLibrary->GetLibraryInfo().m_nClipCount : 0;
      // Covers every clip of the library, including manual weights and clips that were not
      // scheduled.
      for (unsigned int c = 0; c < clips; ++c) m_pInstance->SetClipWeight(c, 0.0f);
    }
    return false;
  }
  if (id == kStopQueued) {
    m_queued.clear();
    return false;
  }
  for (size_t i = 0; i < m_playing.size(); ++i) {
    if (m_playing[i].GetId() == id) {
      // Cuts the clip off where it is, without the evaluation at its end that a natural finish
      // gets.
      RemovePlaying(i);
      return true;
    }
  }
  for (size_t i = 0; i < m_queued.size(); ++i) {
    if (m_queued[i].GetId() == id) {
      m_pInstance->SetClipWeight(m_queued[i].GetClip(), 0.0f);
      m_queued.erase(m_queued.begin() + (ptrdiff_t)i);
      return true;
    }
  }
  return false;
}
