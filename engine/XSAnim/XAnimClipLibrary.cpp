/*
 * Keeps clips and their curves against one shared attribute table, and reads and writes them as
 * archives. Read uses the prefix of the stored name to choose between two layouts; both leave only
 * channels that contribute and have keys. A library built in memory goes through
 * SetAttributeCount, AddClip, Optimize and Write in that order, because Write asserts the
 * finalised flag that Optimize sets. The clip records and channel vectors run in parallel, and
 * m_info repeats the table sizes in 16 bits, so they must change together.
 */
#include "XSAnim/XAnimClipLibrary.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XSAnim/XSAnimUnit.h"

ZYM_DEFINE_CLASS(XAnimClipLibrary, XAnimClipLibrary, XSAnim, kCategory_Object, 0xFFC0E26A, 0x719A, 0x4819, 0x9779,
                 0x47CCF9BEF3B2);
ZYM_INTERFACE_MAP(XAnimClipLibrary, ZYM_INTERFACE(IXAnimClipLibrary), ZYM_INTERFACE(IXSerializable));

namespace {

// Marks the layout in which each clip stores only the channels it uses.
constexpr char kCulledMarker[] = "XCULLED";
// Leaves out the terminating zero, since the marker is compared and stripped as a prefix.
constexpr uint32_t kCulledMarkerLength = 7;

// Keeps the first failure of a run of writes.
void Keep(ZRESULT& first, ZRESULT r) {
  if (first >= 0 && r < 0) first = r;
}

ZRESULT BadRecord(const char* pWhat) {
  g_Global_LogContext.Error().PrintF("Clip library: %s\n", pWhat);
  return ZYM_E_FAIL;
}

// Reads count keys (six floats each, tangents first) into pKeys, or only
// consumes them when pKeys is null. Keys are read one at a time so that a
// lying count fails at the end of the record instead of allocating for it.
// Every value must fit float16 and the narrowed times must not decrease.
ZRESULT ReadKeys(IXObjectInputStream* pStream, uint32_t count, std::vector<AnimKey>* pKeys) {
  float previousTime = 0.0f;
  for (uint32_t i = 0; i < count; ++i) {
    float v[6];
    ZRESULT r = pStream->Read(v, 6, "Key");
    if (r < 0) return r;
    for (float f : v)
      if (!float16::IsRepresentable(f)) return BadRecord("key value outside the half-float range");
    // The range check comes before this test, so a skipped curve with an unrepresentable value
    // still fails the read, while its key order is not looked at.
    if (!pKeys) continue;
    AnimKey key;
    key.m_inTangentX = float16::FromFloat(v[0]);
    key.m_inTangentY = float16::FromFloat(v[1]);
    key.m_outTangentX = float16::FromFloat(v[2]);
    key.m_outTangentY = float16::FromFloat(v[3]);
    key.m_time = float16::FromFloat(v[4]);
    key.m_value = float16::FromFloat(v[5]);
    // The narrowed time is compared, not the float that was read. Half-floats just above 1 are
    // about 0.001 apart, so 1.0 and 1.0002 both become 1.0, and equal times pass.
    float time = key.m_time.ToFloat();
    if (i > 0 && time < previousTime) return BadRecord("key times out of order");
    previousTime = time;
    pKeys->push_back(key);
  }
  return ZYM_OK;
}

// The four flags, in archive order: contributes, linear, static, weighted.
ZRESULT ReadChannelFlags(IXObjectInputStream* pStream, AnimChannel& channel) {
  // Write builds its array in this same order; swapping two entries on one side alone would
  // exchange flags without an error.
  bool flags[4];
  ZRESULT r = pStream->Read(flags, 4, "Flags");
  if (r < 0) return r;
  channel.m_bContributes = flags[0];
  channel.m_bLinear = flags[1];
  channel.m_bStatic = flags[2];
  channel.m_bWeighted = flags[3];
  return ZYM_OK;
}

// The scheduler plays a clip over its duration: it must be a finite number
// of seconds, not negative.
bool IsPlayableDuration(float seconds) { return seconds >= 0.0f && std::isfinite(seconds); }

ZRESULT ReadCount(IXObjectInputStream* pStream, uint32_t& count, const char* pName) {
  ZRESULT r = pStream->Read(count, pName);
  if (r < 0) return r;
  // The sizes end up in 16-bit fields, where 65536 would be narrowed to 0.
  if (count > XAnimClipLibrary::kMaxCount) return BadRecord("count above 65535");
  return ZYM_OK;
}

}  // namespace

const AnimClipInfo& XAnimClipLibrary::GetClipInfo(unsigned int index) {
  ZYM_ASSERT(index < m_clips.size());
  return m_clips[index];
}

std::vector<AnimChannel>& XAnimClipLibrary::GetClipChannels(unsigned int index) {
  ZYM_ASSERT(index < m_channels.size());
  // The vector sits behind its own pointer, so this reference survives the growth of m_channels; a
  // sort moves the vector to another index without invalidating it.
  return *m_channels[index];
}

AttributeMapEntry& XAnimClipLibrary::GetAttributeMapEntry(unsigned int index) {
  ZYM_ASSERT(index < m_info.m_nAttributeCount);
  return m_attributes[index];
}

void XAnimClipLibrary::SetAttributeCount(unsigned int count) {
  // Channels are sized and numbered by the attribute table, so its size must be settled before the
  // first clip exists.
  ZYM_ASSERT(m_info.m_nClipCount == 0 && m_clips.empty());
  ZYM_ASSERT(count <= kMaxCount);
  m_attributes.resize(count);
  m_info.m_nAttributeCount = (uint16_t)count;
}

void XAnimClipLibrary::SetClipCount(unsigned int count) {
  ZYM_ASSERT(count <= kMaxCount);
  m_clips.resize(count);
  size_t old = m_channels.size();
  m_channels.resize(count);
  // Only added slots need a new vector. Slots below the old size keep theirs, and when the count
  // shrinks the loop does not run.
  for (size_t i = old; i < count; ++i) m_channels[i] = std::make_unique<std::vector<AnimChannel>>();
  m_info.m_nClipCount = (uint16_t)count;
}

void XAnimClipLibrary::AddClip(const AnimClipInfo* pInfo, std::vector<AnimChannel>** ppChannels) {
  ZYM_ASSERT(m_info.m_nAttributeCount != 0);
  // One channel per attribute, with channel k belonging to attribute k, is the arrangement that
  // SortAttributes and Optimize work on.
  AddClip(pInfo, ppChannels, m_info.m_nAttributeCount);
}

void XAnimClipLibrary::AddClip(const AnimClipInfo* pInfo, std::vector<AnimChannel>** ppChannels, unsigned int count) {
  ZYM_ASSERT(pInfo && m_info.m_nClipCount < kMaxCount);
  m_clips.push_back(*pInfo);
  m_channels.push_back(std::make_unique<std::vector<AnimChannel>>(count));
  // The caller fills the channels through this pointer after the call. It stays usable while more
  // clips are added, because m_channels stores pointers to the vectors.
  if (ppChannels) *ppChannels = m_channels.back().get();
  ++m_info.m_nClipCount;
}

void XAnimClipLibrary::SortAttributes() {
  size_t n = m_attributes.size();
  if (n == 0) return;
  // A stable bubble sort; each clip's channels follow their attributes.
  for (size_t pass = n - 1; pass > 0; --pass) {
    for (size_t k = 0; k < pass; ++k) {
      if (!(m_attributes[k + 1] < m_attributes[k])) continue;
      std::swap(m_attributes[k], m_attributes[k + 1]);
      // Before Optimize numbers the channels, position alone links channel k to attribute k, so
      // the swap is repeated in the clips. A clip with fewer than k + 2 channels has no such pair
      // and is left as it is.
      for (auto& pChannels : m_channels)
        if (pChannels->size() > k + 1) std::swap((*pChannels)[k], (*pChannels)[k + 1]);
    }
  }
}

void XAnimClipLibrary::SortAnimations() {
  size_t n = m_clips.size();
  if (n == 0) return;
  // With three clips the first pass compares 0 with 1 and 1 with 2, which settles the last place,
  // and the second compares 0 with 1 again. A single clip gives no pass.
  for (size_t pass = n - 1; pass > 0; --pass) {
    for (size_t k = 0; k < pass; ++k) {
      if (std::strcmp(m_clips[k + 1].m_name.c_str(), m_clips[k].m_name.c_str()) >= 0) continue;
      std::swap(m_clips[k], m_clips[k + 1]);
      // The channel vector changes places with its clip record, so index i still means the same
      // clip in both tables. Only the pointers are swapped and no curve is copied.
      std::swap(m_channels[k], m_channels[k + 1]);
    }
  }
}

void XAnimClipLibrary::Optimize() {
  // Sorting comes first because the indices given below are positions in the sorted table.
  SortAttributes();
  SortAnimations();
  // Equal consecutive paths share one string.
  for (size_t i = 1; i < m_attributes.size(); ++i)
    if (m_attributes[i].m_nodePath == m_attributes[i - 1].m_nodePath)
      m_attributes[i].m_nodePath = m_attributes[i - 1].m_nodePath;
  // Numbering by position is right only while no channel has been dropped. On a finalised library
  // the channel for attribute 5 may sit at position 0 and would be renumbered to 0.
  if (!m_info.m_bFinalised) {
    for (auto& pChannels : m_channels) {
      std::vector<AnimChannel>& channels = *pChannels;
      // Indices are given before the culling closes the gaps: if only channels 0 and 3 are kept,
      // they move to positions 0 and 1 but still name attributes 0 and 3.
      for (size_t k = 0; k < channels.size(); ++k) channels[k].m_nAttributeIndex = (uint16_t)k;
      std::vector<AnimChannel> kept;
      for (AnimChannel& c : channels)
        if (c.m_bContributes && !c.m_keys.empty()) kept.push_back(std::move(c));
      channels.swap(kept);
    }
    m_info.m_bFinalised = true;
  }
}

ZRESULT XAnimClipLibrary::Write(IXObjectOutputStream* pStream) {
  ZYM_ASSERT(m_info.m_bFinalised);
  // A failed write does not stop the run; the remaining writes are still tried and the status is
  // returned at the end.
  ZRESULT first = ZYM_OK;
  // The marker and the name form one string, so Read can tell the layout from its first field: a
  // library called Walk is stored as XCULLEDWalk.
  XString name(kCulledMarker);
  name += m_info.m_name;
  Keep(first, pStream->Write(name, "Name", false));
  Keep(first, pStream->Write((uint32_t)m_attributes.size(), "AttributeCount", false));
  for (const AttributeMapEntry& a : m_attributes) {
    Keep(first, pStream->Write(a.m_nField, "Field", false));
    Keep(first, pStream->Write(a.m_nFlags, "Flags", false));
    Keep(first, pStream->Write(a.m_nSubEntry, "SubEntry", false));
    Keep(first, pStream->Write(a.m_nodePath, "NodePath", false));
  }
  Keep(first, pStream->Write((uint32_t)m_clips.size(), "ClipCount", false));
  for (size_t i = 0; i < m_clips.size(); ++i) {
    Keep(first, pStream->Write(m_clips[i].m_fDuration, "Duration", false));
    Keep(first, pStream->Write(m_clips[i].m_name, "ClipName", false));
    const std::vector<AnimChannel>& channels = *m_channels[i];
    Keep(first, pStream->Write((uint32_t)channels.size(), "ChannelCount", false));
    for (const AnimChannel& c : channels) {
      const bool flags[4] = {(bool)c.m_bContributes, (bool)c.m_bLinear, (bool)c.m_bStatic, (bool)c.m_bWeighted};
      Keep(first, pStream->Write(flags, 4, "Flags"));
      // The position of a culled channel no longer tells its attribute, so the index is stored.
      // ReadCulled expects the index, post-infinity, pre-infinity and key count in this order.
      Keep(first, pStream->Write(c.m_nAttributeIndex, "AttributeIndex", false));
      Keep(first, pStream->Write((uint32_t)c.m_ePostInfinity, "PostInfinity", false));
      Keep(first, pStream->Write((uint32_t)c.m_ePreInfinity, "PreInfinity", false));
      Keep(first, pStream->Write((uint32_t)c.m_keys.size(), "KeyCount", false));
      for (const AnimKey& k : c.m_keys) {
        // ReadKeys takes the values in this order, tangents before time and value. A half-float
        // widens to a float exactly, so nothing is lost here.
        const float v[6] = {k.m_inTangentX.ToFloat(),  k.m_inTangentY.ToFloat(), k.m_outTangentX.ToFloat(),
                            k.m_outTangentY.ToFloat(), k.m_time.ToFloat(),       k.m_value.ToFloat()};
        Keep(first, pStream->Write(v, 6, "Key"));
      }
    }
  }
  return first;
}

ZRESULT XAnimClipLibrary::Read(IXObjectInputStream* pStream) {
  // Both layouts are culled while they are read, so no Optimize is needed afterwards. The flag
  // stays set when the read fails, so only the returned status tells success.
  m_info.m_bFinalised = true;
  XString name;
  ZRESULT r = pStream->Read(name, "Name");
  if (r < 0) return r;
  // The length is tested first so that the comparison stays within a name shorter than the marker.
  if (name.GetLength() >= kCulledMarkerLength && std::memcmp(name.c_str(), kCulledMarker, kCulledMarkerLength) == 0) {
    // Keeps what follows the marker: XCULLEDWalk has 11 characters, so the last 4 remain.
    m_info.m_name.Right(name, name.GetLength() - kCulledMarkerLength);
    return ReadCulled(pStream);
  }
  m_info.m_name = name;
  return ReadOlderLayout(pStream);
}

// Attribute count and attributes, common to both layouts.
static ZRESULT ReadAttributes(XAnimClipLibrary* pLibrary, IXObjectInputStream* pStream) {
  uint32_t count = 0;
  ZRESULT r = ReadCount(pStream, count, "AttributeCount");
  if (r < 0) return r;
  // The entries must exist before the loop fills them through references.
  pLibrary->SetAttributeCount(count);
  for (uint32_t i = 0; i < count; ++i) {
    AttributeMapEntry& a = pLibrary->GetAttributeMapEntry(i);
    if ((r = pStream->Read(a.m_nField, "Field")) < 0) return r;
    if ((r = pStream->Read(a.m_nFlags, "Flags")) < 0) return r;
    if ((r = pStream->Read(a.m_nSubEntry, "SubEntry")) < 0) return r;
    if ((r = pStream->Read(a.m_nodePath, "NodePath")) < 0) return r;
  }
  return ZYM_OK;
}

ZRESULT XAnimClipLibrary::ReadCulled(IXObjectInputStream* pStream) {
  // SetClipCount keeps the channel vectors of existing clips, and the loop below would append to
  // them, so a library with clips is refused.
  if (!m_clips.empty()) return BadRecord("read into a library that has clips");
  ZRESULT r = ReadAttributes(this, pStream);
  if (r < 0) return r;
  uint32_t clipCount = 0;
  if ((r = ReadCount(pStream, clipCount, "ClipCount")) < 0) return r;
  SetClipCount(clipCount);
  for (uint32_t i = 0; i < clipCount; ++i) {
    AnimClipInfo& clip = m_clips[i];
    if ((r = pStream->Read(clip.m_fDuration, "Duration")) < 0) return r;
    // NaN is refused too, since it fails the comparison with zero.
    if (!IsPlayableDuration(clip.m_fDuration)) return BadRecord("clip duration out of range");
    if ((r = pStream->Read(clip.m_name, "ClipName")) < 0) return r;
    uint32_t channelCount = 0;
    // This count has no upper limit because nothing is allocated from it: a channel is appended
    // only after its whole record has been read.
    if ((r = pStream->Read(channelCount, "ChannelCount")) < 0) return r;
    std::vector<AnimChannel>& channels = *m_channels[i];
    for (uint32_t c = 0; c < channelCount; ++c) {
      AnimChannel channel;
      if ((r = ReadChannelFlags(pStream, channel)) < 0) return r;
      uint16_t attribute = 0;
      uint32_t post = 0, pre = 0, keyCount = 0;
      if ((r = pStream->Read(attribute, "AttributeIndex")) < 0) return r;
      if ((r = pStream->Read(post, "PostInfinity")) < 0) return r;
      if ((r = pStream->Read(pre, "PreInfinity")) < 0) return r;
      if ((r = pStream->Read(keyCount, "KeyCount")) < 0) return r;
      // Evaluation uses this index directly in arrays sized by the attribute count, so a bad one
      // must not get past here.
      if (attribute >= m_info.m_nAttributeCount) return BadRecord("attribute index out of range");
      if (post > 7 || pre > 7) return BadRecord("infinity type out of range");
      channel.m_nAttributeIndex = attribute;
      channel.m_ePostInfinity = post;
      channel.m_ePreInfinity = pre;
      if ((r = ReadKeys(pStream, keyCount, &channel.m_keys)) < 0) return r;
      // Curves that take no part, or have nothing to evaluate, are dropped.
      if (channel.m_bContributes && !channel.m_keys.empty()) channels.push_back(std::move(channel));
    }
  }
  return ZYM_OK;
}

ZRESULT XAnimClipLibrary::ReadOlderLayout(IXObjectInputStream* pStream) {
  ZRESULT r = ReadAttributes(this, pStream);
  if (r < 0) return r;
  uint32_t clipCount = 0;
  if ((r = ReadCount(pStream, clipCount, "ClipCount")) < 0) return r;
  for (uint32_t i = 0; i < clipCount; ++i) {
    AnimClipInfo clip;
    if ((r = pStream->Read(clip.m_fDuration, "Duration")) < 0) return r;
    if (!IsPlayableDuration(clip.m_fDuration)) return BadRecord("clip duration out of range");
    if ((r = pStream->Read(clip.m_name, "ClipName")) < 0) return r;
    g_Global_LogContext.Detail() << "Loading Clip: " << clip.m_name << "\r\n";
    // One channel per attribute, in attribute order.
    std::vector<AnimChannel> kept;
    for (uint32_t a = 0; a < m_info.m_nAttributeCount; ++a) {
      AnimChannel channel;
      if ((r = ReadChannelFlags(pStream, channel)) < 0) return r;
      uint32_t post = 0, pre = 0, keyCount = 0;
      if ((r = pStream->Read(post, "PostInfinity")) < 0) return r;
      if ((r = pStream->Read(pre, "PreInfinity")) < 0) return r;
      if ((r = pStream->Read(keyCount, "KeyCount")) < 0) return r;
      // Only the low three bits are kept here, where ReadCulled refuses larger values: a stored 9
      // becomes 1.
      channel.m_ePostInfinity = post & 7;
      channel.m_ePreInfinity = pre & 7;
      channel.m_nAttributeIndex = (uint16_t)a;
      // With no keys there is nothing more to consume, and the stream already stands at the next
      // channel.
      if (keyCount == 0) continue;
      if (!channel.m_bContributes) {
        // The unused keys still have to be consumed, or the next channel's flags would be read
        // from the middle of them.
        if ((r = ReadKeys(pStream, keyCount, nullptr)) < 0) return r;
        continue;
      }
      if ((r = ReadKeys(pStream, keyCount, &channel.m_keys)) < 0) return r;
      kept.push_back(std::move(channel));
    }
    // A clip that animates nothing is not added.
    if (kept.empty()) continue;
    std::vector<AnimChannel>* pChannels = nullptr;
    // A clip is added only when its channels are complete, so a failed read leaves no half-filled
    // clip. As empty clips are skipped, a clip's index can be lower than its place in the archive.
    // The channels created here are replaced by the kept ones.
    AddClip(&clip, &pChannels, (unsigned int)kept.size());
    *pChannels = std::move(kept);
  }
  return ZYM_OK;
}
