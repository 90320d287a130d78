/*
 * Records pad states into one fixed buffer and feeds them back to the input players from that same
 * buffer, one step group per logic update. A state variable decides whether RecordInput stores or
 * LogicUpdate plays, so the two exclude each other. Loaded segments are separate heap copies;
 * PlayReplay copies one into the buffer, replacing the recording there, before playback starts.
 * Initialize must run first, since it allocates the buffer that recording and playback need. The
 * packed format is built in memory and then written out, and is checked completely on loading
 * before the old segments are replaced.
 */
#include "input/ReplayMan.h"

#include <cstdlib>
#include <cstring>

#include "XBase/XFile.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XSound/IXAudioManager.h"
#include "ZymHelp/ZymAppBase.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "input/PlayerMan.h"
#include "shell/api/IApplication.h"
#include "visuals/api/IEntityVisuals.h"

ZYM_DEFINE_CLASS_FULL(ReplayMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3E9A5C71, 0x6B24,
                      0x4F83, 0xA1D9, 0x52C7E08B3F16);
ZYM_INTERFACE_MAP(ReplayMan, ZYM_INTERFACE(IXSerializable));

ReplayMan* ReplayMan::c_pTheInstance = nullptr;
VPadStatus ReplayMan::s_EmptyPad;

namespace {

// Logic type of the tutorial games, which play their replays without the
// banner.
constexpr uint32_t kLogicType_Tutorial = 1;
// Bytes read from a file at a time.
constexpr uint32_t kReadChunk = 65536;

// Assembles the value byte by byte, lowest first, so the host's byte order and the pointer's
// alignment do not matter: bytes 2, 1, 0, 0 give 2 + 256 = 258.
uint32_t GetU32(const uint8_t* p) {
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back((uint8_t)v);
  out.push_back((uint8_t)(v >> 8));
  out.push_back((uint8_t)(v >> 16));
  out.push_back((uint8_t)(v >> 24));
}

// The banner's scale for the display's shape.
float BannerScale() { return g_App->IsWideScreen() ? ReplayMan::kfReplayScale_16_9 : ReplayMan::kfReplayScale_4_3; }

}  // namespace

ReplayMan::ReplayMan() {
  c_pTheInstance = this;
  s_EmptyPad = VPadStatus();
  // RecordInput stores this pad in place of a computer player's, so it must carry no input.
  s_EmptyPad.m_nSource = VPadStatus::kSource_None;
}

// Repeats the frees of CleanUp for the case that it was not called; the pointers are nulled there,
// so running both is harmless.
ReplayMan::~ReplayMan() {
  FreeSegments();
  std::free(m_pRecords);
  m_pRecords = nullptr;
  // A manager constructed later has taken over the pointer and must keep it.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

void ReplayMan::Initialize() {
  BaseManager::Initialize();
  // A second Initialize would otherwise leak the earlier buffer.
  std::free(m_pRecords);
  // Zeroed, so that what a file is written from is always defined.
  m_pRecords = static_cast<uint8_t*>(std::calloc(kMaxRecords, kRecordSize));
  // Start-up goes on without a buffer: RecordInput then drops back to the idle state and
  // PlayReplay returns a failure.
  if (!m_pRecords) g_Global_LogContext.Error().PrintF("ReplayMan: no memory for the record buffer\n");
  m_nRecordCount = 0;
  m_nState = kState_None;
  m_nReplayPosition = 0;
  FreeSegments();
  m_bBannerMesh = false;
  m_nBannerState = 0;
  g_Visuals->CreateReplayBanner(this, BannerScale());
}

// The state is left as it is. A replay still running ends at the next PlayStep because position
// and count are both 0, and a recording ends at the next RecordInput because the buffer is gone.
void ReplayMan::CleanUp() {
  FreeSegments();
  std::free(m_pRecords);
  m_pRecords = nullptr;
  m_nRecordCount = 0;
  m_nReplayPosition = 0;
}

void ReplayMan::FreeSegments() {
  // Walks all slots, not just the loaded ones; unused slots are null, which free accepts.
  for (uint32_t i = 0; i < kMaxSegments; ++i) {
    std::free(m_pSegments[i]);
    m_pSegments[i] = nullptr;
    m_SegmentSizes[i] = 0;
  }
  m_nSegmentCount = 0;
}

int32_t ReplayMan::LogicUpdate(uint32_t) {
  // Playback comes before the banner check because PlayStep can create the mesh and put the banner
  // back into its start state.
  if (m_nState == kState_Replaying) PlayStep();
  if (m_nBannerState == kBanner_Start && g_Visuals->IsReplayBannerAnimationFinished()) {
    g_Visuals->PlayReplayBannerAnimation("Loop", 1.0f, true);
    m_nBannerState = kBanner_Loop;
  }
  return 16;
}

void ReplayMan::StartRecording(bool, uint32_t) {
  m_nGroupHead = 0;
  // The buffer is not cleared here. RecordInput zeroes the header of a record before using it, so
  // old step sizes cannot leak into the new recording.
  m_uLastRecordedTime = 0xFFFFFFFFu;
  m_nRecordCount = 0;
  m_nReplayPosition = 0;
  m_nState = kState_Recording;
}

void ReplayMan::RecordInput(uint32_t time, const VPadStatus* pPad) {
  if (m_nState != kState_Recording || !pPad) return;
  if (m_nRecordCount >= kMaxRecords || !m_pRecords) {
    // A full buffer ends the recording but keeps what was stored, so it can still be played or
    // saved.
    m_nState = kState_None;
    return;
  }
  uint8_t* pRecord = m_pRecords + (size_t)m_nRecordCount * kRecordSize;
  // A new step group starts with the first record, with a new time, and
  // when the group already holds one record per virtual player (the clock
  // stands still while paused): a group's size always stays 1 to 4.
  if (m_nRecordCount == 0 || time != m_uLastRecordedTime ||
      m_pRecords[(size_t)m_nGroupHead * kRecordSize] >= kMaxStepRecords)
    m_nGroupHead = m_nRecordCount;
  // Clears any step size left by an earlier use of the buffer. This must come before the increment
  // below, which counts up from 0 when this record is the group's head.
  std::memset(pRecord, 0, kPadOffset);
  // A computer player's pad still takes up a record and counts in the group, but its input is
  // replaced by the empty pad.
  const VPadStatus& pad = pPad->m_nSource == VPadStatus::kSource_Computer ? s_EmptyPad : *pPad;
  pad.ToBytes(pRecord + kPadOffset);
  // Overwrites the source that ToBytes wrote; AreRecordsValid refuses records with any other
  // source.
  pRecord[kSourceOffset] = VPadStatus::kSource_Replay;
  // The size lives in the head record only. Two pads at one time give size bytes 2, 0; a fifth pad
  // at the same time opens a new group, giving 4, 0, 0, 0, 1.
  ++m_pRecords[(size_t)m_nGroupHead * kRecordSize];
  ++m_nRecordCount;
  m_uLastRecordedTime = time;
}

ZRESULT ReplayMan::CreateSnapshot(uint32_t slot) {
  if (slot >= kNumSnapshots) return ZYM_E_INVALIDARG;
  m_Snapshots[slot].Snapshot(DataSnapshot::kFlagKind1, slot);
  return ZYM_OK;
}

ZRESULT ReplayMan::RestoreSnapshot(uint32_t slot) {
  if (slot >= kNumSnapshots) return ZYM_E_INVALIDARG;
  m_Snapshots[slot].Restore(DataSnapshot::kFlagKind1, slot);
  // Slot 1 restored outside a replay leaves time scale and pitch as they are; in the other cases
  // both return to normal speed.
  if (m_nState == kState_Replaying || slot == 0) {
    if (ZymHelp::ZymAppBase* pApp = ZymHelp::ZymAppBase::c_pTheInstance) pApp->SetTimeScale(1.0f);
    if (IXAudioManager* pAudio = ZymGetAudioManager()) pAudio->SetGlobalPitchAdjust(1.0f);
  }
  return ZYM_OK;
}

bool ReplayMan::IsProcessed(uint32_t slot) const { return slot < kNumSnapshots && m_Snapshots[slot].IsProcessed(); }

void ReplayMan::SetPlayersReplaying(bool bReplaying) {
  PlayerMan* pMan = PlayerMan::c_pTheInstance;
  if (!pMan) return;
  for (uint32_t i = 0; i < PlayerMan::kNumVirtual; ++i) {
    Player* p = pMan->GetPlayer(i);
    if (!p) continue;
    if (bReplaying)
      p->m_uFlags |= Player::kFlag_Replaying;
    else
      p->m_uFlags &= ~Player::kFlag_Replaying;
  }
}

// Plays whatever the buffer holds at this moment. With no records, the first PlayStep finds
// position 0 at count 0 and ends the replay at once.
void ReplayMan::StartReplaying() {
  m_nState = kState_Replaying;
  m_nBannerState = kBanner_Start;
  m_nReplayPosition = 0;
  m_uLastRecordedTime = 0xFFFFFFFFu;
  SetPlayersReplaying(true);
}

// Leaves the mesh in place while the "End" animation runs. Called in any other state, including a
// second time during "End", it removes the mesh immediately.
void ReplayMan::EndBanner() {
  if (m_nBannerState == kBanner_Loop) {
    g_Visuals->PlayReplayBannerAnimation("End", 1.0f, false);
    m_nBannerState = kBanner_End;
    return;
  }
  g_Visuals->DestroyReplayBannerMesh();
  m_bBannerMesh = false;
  // Without its mesh the banner shows nothing: no animation is left to
  // move on.
  m_nBannerState = 0;
}

void ReplayMan::StopReplaying() {
  m_nState = kState_None;
  SetPlayersReplaying(false);
  EndBanner();
}

// Plays one whole step group, so that pads recorded in the same logic step arrive together again.
// Size bytes 2, 0, 1 play records 0 and 1 in one step and record 2 in the next.
void ReplayMan::PlayStep() {
  bool bTutorial = CommonGameData::c_pTheInstance && CommonGameData::GetLogicType() == kLogicType_Tutorial;
  // The entity visuals know whether the banner still has its mesh (it may
  // let it go after its end animation); without them there is no banner,
  // and the mesh counts as made from its creation here to its destruction
  // here, so that the banner's states run as they would with one.
  IEntityVisuals* pVisuals = g_Visuals.Find();
  bool bMesh = pVisuals ? pVisuals->HasReplayBannerMesh() : m_bBannerMesh;
  if (!bTutorial && !bMesh) {
    g_Visuals->CreateReplayBannerMesh(BannerScale());
    m_bBannerMesh = true;
    g_Visuals->PlayReplayBannerAnimation("Start", 1.0f, false);
    m_nBannerState = kBanner_Start;
  }
  if (m_pRecords && m_nReplayPosition < m_nRecordCount) {
    // The buffer holds whole groups (recorded here, or checked when
    // loaded); the size is still kept inside what is left.
    uint32_t left = m_nRecordCount - m_nReplayPosition;
    uint32_t g = m_pRecords[(size_t)m_nReplayPosition * kRecordSize];
    // A size of 0 would leave the position where it is and the replay would never end.
    if (g == 0) g = 1;
    if (g > left) g = left;
    for (uint32_t i = 0; i < g; ++i) {
      VPadStatus pad = VPadStatus::FromBytes(m_pRecords + (size_t)m_nReplayPosition * kRecordSize + kPadOffset);
      if (PlayerMan::c_pTheInstance) PlayerMan::c_pTheInstance->ForwardInput(-1, &pad);
      // Advances even when there is no player manager, so the replay still runs to its end.
      ++m_nReplayPosition;
    }
  }
  // Tested after playing, so the replay ends in the same logic step that handed over its last
  // group, with the same actions as StopReplaying.
  if (m_nReplayPosition >= m_nRecordCount) {
    m_nState = kState_None;
    SetPlayersReplaying(false);
    EndBanner();
  }
}

bool ReplayMan::ReplayValid(uint32_t segment) const {
  return segment < kMaxSegments && m_pSegments[segment] && m_SegmentSizes[segment] > 0;
}

// All refusals come before the first write to the buffer. A loaded segment without records is
// accepted and ends at its first step.
ZRESULT ReplayMan::PlayReplay(uint32_t segment, bool bSlow) {
  if (segment >= m_nSegmentCount) return ZYM_E_INVALIDARG;
  if (!m_pRecords) return ZYM_E_FAIL;
  uint32_t size = m_SegmentSizes[segment];
  const uint8_t* pSegment = m_pSegments[segment];
  if (size && !pSegment) return ZYM_E_FAIL;
  // Slow playback needs twice the room, so it takes segments of up to 4200 records.
  if ((bSlow ? 2ull * size : (uint64_t)size) > kMaxRecords) return ZYM_E_FAIL;
  if (!bSlow) {
    if (size) std::memcpy(m_pRecords, pSegment, (size_t)size * kRecordSize);
    m_nRecordCount = size;
  } else {
    // Each step group is copied twice in a row, so that every recorded
    // step is played over two steps; with one record per step this is each
    // record twice.
    uint32_t out = 0;
    // Copies group by group, since doubling single records would break up a step with several
    // pads. Size bytes 2, 0, 1 become 2, 0, 2, 0, 1, 1.
    for (uint32_t i = 0; i < size;) {
      uint32_t g = pSegment[(size_t)i * kRecordSize];
      if (g == 0) g = 1;
      if (g > size - i) g = size - i;
      for (uint32_t copy = 0; copy < 2; ++copy) {
        std::memcpy(m_pRecords + (size_t)out * kRecordSize, pSegment + (size_t)i * kRecordSize,
                    (size_t)g * kRecordSize);
        // Stores the size really copied, in case the two lines above adjusted it, so that PlayStep
        // walks the same groups.
        m_pRecords[(size_t)out * kRecordSize] = (uint8_t)g;
        out += g;
      }
      i += g;
    }
    m_nRecordCount = out;
  }
  StartReplaying();
  return ZYM_OK;
}

// Checks the sources first, then hops from head to head. For three records, size bytes 2, 0, 1
// pass, while 2, 0, 2 fail because the second group needs two records and one is left. An empty
// set passes.
bool ReplayMan::AreRecordsValid(const uint8_t* pRecords, uint32_t count) {
  if (count > kMaxRecords) return false;
  if (count && !pRecords) return false;
  for (uint32_t i = 0; i < count; ++i)
    if (pRecords[(size_t)i * kRecordSize + kSourceOffset] != VPadStatus::kSource_Replay) return false;
  for (uint32_t i = 0; i < count;) {
    uint32_t g = pRecords[(size_t)i * kRecordSize];
    if (g < 1 || g > kMaxStepRecords || g > count - i) return false;
    i += g;
  }
  return true;
}

// Works in three stages: check the whole input and note sizes and offsets, copy into new blocks,
// then swap them in. Only the last stage touches the members.
ZRESULT ReplayMan::LoadSegmentedReplay(const uint8_t* pData, uint32_t size) {
  if (!pData && size) return ZYM_E_POINTER;
  if (size > kMaxFileSize) return ZYM_E_FAIL;
  if (size < 4) return ZYM_E_ENDOFSTREAM;
  uint32_t count = GetU32(pData);
  if (count > kMaxSegments) return ZYM_E_FAIL;
  uint32_t sizes[kMaxSegments] = {};
  uint32_t offsets[kMaxSegments] = {};
  uint32_t at = 4;
  for (uint32_t i = 0; i < count; ++i) {
    // The offset never passes the size, so this unsigned subtraction cannot wrap.
    if (size - at < 4) return ZYM_E_ENDOFSTREAM;
    uint32_t m = GetU32(pData + at);
    at += 4;
    // Must come before the multiplication, which could overflow 32 bits with an unchecked count;
    // at the limit it gives 8400 * 28 = 235200.
    if (m > kMaxRecords) return ZYM_E_FAIL;
    uint32_t bytes = m * kRecordSize;
    if (size - at < bytes) return ZYM_E_ENDOFSTREAM;
    if (!AreRecordsValid(pData + at, m)) return ZYM_E_FAIL;
    sizes[i] = m;
    offsets[i] = at;
    at += bytes;
  }
  // Bytes past the last segment are not part of any replay.
  if (at != size) return ZYM_E_FAIL;

  uint8_t* segments[kMaxSegments] = {};
  for (uint32_t i = 0; i < count; ++i) {
    // Empty segments keep a null pointer; they still occupy their slot, so later segment numbers
    // do not shift.
    if (!sizes[i]) continue;
    segments[i] = static_cast<uint8_t*>(std::malloc((size_t)sizes[i] * kRecordSize));
    if (!segments[i]) {
      // Entries not yet allocated are null, so the whole array can be freed.
      for (uint8_t* p : segments) std::free(p);
      return ZYM_E_FAIL;
    }
    std::memcpy(segments[i], pData + offsets[i], (size_t)sizes[i] * kRecordSize);
  }
  // Nothing from here on can fail, so the old segments can go.
  FreeSegments();
  for (uint32_t i = 0; i < count; ++i) {
    m_pSegments[i] = segments[i];
    m_SegmentSizes[i] = sizes[i];
  }
  m_nSegmentCount = count;
  return ZYM_OK;
}

ZRESULT ReplayMan::LoadSegmentedReplayFile(const char* pPath, const char*, uint32_t) {
  if (!pPath) return ZYM_E_POINTER;
  XFile file;
  ZRESULT hr = file.Open(pPath, kXStreamRead);
  if (ZYM_FAILED(hr)) return hr;
  // Read to the end, but no further than the largest valid file and one
  // byte.
  std::vector<uint8_t> bytes;
  for (;;) {
    size_t have = bytes.size();
    if (have > kMaxFileSize) break;
    bytes.resize(have + kReadChunk);
    uint32_t done = 0;
    hr = file.Read(bytes.data() + have, kReadChunk, &done);
    if (done > kReadChunk) done = 0;
    bytes.resize(have + done);
    // End of stream is not an error here: bytes delivered along with it were kept above.
    if (ZYM_FAILED(hr) && hr != ZYM_E_ENDOFSTREAM) {
      file.Close();
      return hr;
    }
    if (done == 0 || hr == ZYM_E_ENDOFSTREAM) break;
  }
  file.Close();
  if (bytes.size() > kMaxFileSize) return ZYM_E_FAIL;
  return LoadSegmentedReplay(bytes.data(), (uint32_t)bytes.size());
}

// Sizes count records, not bytes. One segment of two records makes 4 + 4 + 2 * 28 = 64 bytes.
void ReplayMan::WritePacked(std::vector<uint8_t>& out, uint32_t count, const uint32_t* pSizes,
                            const uint8_t* const* ppRecords) {
  out.clear();
  PutU32(out, count);
  for (uint32_t i = 0; i < count; ++i) {
    PutU32(out, pSizes[i]);
    if (pSizes[i]) out.insert(out.end(), ppRecords[i], ppRecords[i] + (size_t)pSizes[i] * kRecordSize);
  }
}

void ReplayMan::WriteSegmentedReplay(std::vector<uint8_t>& out) const {
  WritePacked(out, m_nSegmentCount, m_SegmentSizes, m_pSegments);
}

void ReplayMan::WriteRecording(std::vector<uint8_t>& out) const {
  // Without a buffer this still writes a well-formed file: one segment of 0 records, 8 bytes long.
  uint32_t count = m_pRecords ? m_nRecordCount : 0;
  const uint8_t* pRecords = m_pRecords;
  WritePacked(out, 1, &count, &pRecords);
}

ZRESULT ReplayMan::AppendRecordingAsSegment() {
  if (!m_pRecords) return ZYM_E_FAIL;
  if (m_nSegmentCount >= kMaxSegments) return ZYM_E_FAIL;
  // The buffer may hold a segment copied in by PlayReplay as well as a recording; whichever is
  // there gets appended.
  if (!AreRecordsValid(m_pRecords, m_nRecordCount)) return ZYM_E_FAIL;
  uint8_t* pSegment = nullptr;
  if (m_nRecordCount) {
    pSegment = static_cast<uint8_t*>(std::malloc((size_t)m_nRecordCount * kRecordSize));
    if (!pSegment) return ZYM_E_FAIL;
    std::memcpy(pSegment, m_pRecords, (size_t)m_nRecordCount * kRecordSize);
  }
  // An empty recording takes a slot too, with a null pointer and size 0, and ReplayValid reports
  // false for it.
  m_pSegments[m_nSegmentCount] = pSegment;
  m_SegmentSizes[m_nSegmentCount] = m_nRecordCount;
  ++m_nSegmentCount;
  return ZYM_OK;
}

ZRESULT ReplayMan::WriteFile(const char* pPath, const std::vector<uint8_t>& bytes) {
  if (!pPath) return ZYM_E_POINTER;
  XFile file;
  ZRESULT hr = file.Open(pPath, kXStreamWrite);
  if (ZYM_FAILED(hr)) return hr;
  uint32_t done = 0;
  hr = file.Write(bytes.data(), (uint32_t)bytes.size(), &done);
  // Closes before any result is looked at, so that no path leaves the file open. A write error is
  // reported first, then a short write, then a failed close.
  ZRESULT closed = file.Close();
  if (ZYM_FAILED(hr)) return hr;
  if (done != bytes.size()) return ZYM_E_FAIL;
  return ZYM_FAILED(closed) ? closed : ZYM_OK;
}

ZRESULT ReplayMan::SaveSegmentedReplayFile(const char* pPath) const {
  std::vector<uint8_t> bytes;
  WriteSegmentedReplay(bytes);
  return WriteFile(pPath, bytes);
}

ZRESULT ReplayMan::SaveRecordingFile(const char* pPath) const {
  std::vector<uint8_t> bytes;
  WriteRecording(bytes);
  return WriteFile(pPath, bytes);
}
