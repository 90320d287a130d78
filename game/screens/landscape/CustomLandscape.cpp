/*
 * Moves one landscape file from the session host to its peers through state functions held in
 * g_update. A loaded message takes a peer from Idle to Init, where the host turns to sending and
 * the others to receiving. The host then waits in Null for its own end message to return, while a
 * receiver fills the shared buffer and loads it. Both report to the lobby in Done and fall back to
 * Idle, except that a receiver that refused the size goes straight to Idle.
 */
#include "screens/landscape/CustomLandscape.h"

#include <algorithm>

#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "base/PlobsVAZUnit.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "online/api/ILobby.h"
#include "online/api/INetworkedMatch.h"
#include "screens/landscape/NewLandscapeScreen.h"

CustomLandscape::UpdateFunction CustomLandscape::g_update = nullptr;
std::vector<uint8_t> CustomLandscape::g_land_data;
uint32_t CustomLandscape::g_land_size = 0;
uint32_t CustomLandscape::g_tail = 0;
uint32_t CustomLandscape::g_head = 0;
uint32_t CustomLandscape::g_time = 0;
bool CustomLandscape::g_land_done = false;
bool CustomLandscape::g_bRefused = false;

namespace {

// Lowest byte first on any machine: 1024 goes out as 0, 4, 0, 0.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Each byte is widened before its shift, because a byte promoted to int could run into the sign
// bit at 24. The caller must already know that at + 3 lies inside the message.
uint32_t Get32(const std::vector<uint8_t>& in, size_t at) {
  return uint32_t(in[at]) | uint32_t(in[at + 1]) << 8 | uint32_t(in[at + 2]) << 16 | uint32_t(in[at + 3]) << 24;
}

bool Refuse(const char* pWhat, const std::vector<uint8_t>& bytes) {
  g_PlobsVAZ_LogContext.Warning().PrintF("Landscape transfer: message %u of %u bytes dropped: %s\n",
                                         unsigned(bytes.empty() ? 0 : bytes[0]), unsigned(bytes.size()), pWhat);
  return false;
}

// The length is compared first, so with a size of at least 1 the type byte is there to read. The
// exact match is also what makes the callers' fixed offsets valid.
bool IsType(const std::vector<uint8_t>& bytes, uint8_t type, size_t size) {
  return bytes.size() == size && bytes[0] == type;
}

}  // namespace

// ---- Messages ---------------------------------------------------------------

std::vector<uint8_t> CustomLandscape::WriteSetUp(const SetUp& s) {
  std::vector<uint8_t> out{kMsgSetUp};
  Put32(out, s.m_uSeed);
  out.push_back(s.m_uTheme);
  out.push_back(s.m_uGameType);
  out.push_back(s.m_uLandscapeType);
  out.push_back(s.m_uNumObjects);
  out.push_back(s.m_uNumMines);
  out.push_back(s.m_uNumBarrels);
  out.push_back(s.m_uWaterLevel);
  return out;
}

std::vector<uint8_t> CustomLandscape::WriteRace(const Race& r) { return {kMsgRace, r.m_uRace, r.m_uTheme}; }

std::vector<uint8_t> CustomLandscape::WriteStart(uint32_t size) {
  std::vector<uint8_t> out{kMsgStart};
  Put32(out, size);
  return out;
}

std::vector<uint8_t> CustomLandscape::WriteChunk(const uint8_t* pData, uint32_t size) {
  std::vector<uint8_t> out{kMsgChunk};
  Put32(out, size);
  if (size) out.insert(out.end(), pData, pData + size);
  return out;
}

std::vector<uint8_t> CustomLandscape::WriteEmpty(uint8_t type) { return {type}; }

bool CustomLandscape::ReadSetUp(const std::vector<uint8_t>& bytes, SetUp& out) {
  if (!IsType(bytes, kMsgSetUp, 12)) return Refuse("not a set-up message", bytes);
  // Filled aside and copied out at the end, so a refused message leaves the caller's set-up as it
  // was.
  SetUp s;
  s.m_uSeed = Get32(bytes, 1);
  s.m_uTheme = bytes[5];
  s.m_uGameType = bytes[6];
  s.m_uLandscapeType = bytes[7];
  s.m_uNumObjects = bytes[8];
  s.m_uNumMines = bytes[9];
  s.m_uNumBarrels = bytes[10];
  s.m_uWaterLevel = bytes[11];
  if (s.m_uTheme >= kNumThemes) return Refuse("no such theme", bytes);
  if (s.m_uGameType > kMaxGameType) return Refuse("no such game type", bytes);
  if (s.m_uLandscapeType > kMaxLandscapeType) return Refuse("no such landscape type", bytes);
  if (s.m_uNumObjects > kMaxPlacedObjects) return Refuse("too many placed objects", bytes);
  if (s.m_uWaterLevel > kMaxWaterLevel) return Refuse("the water is too high", bytes);
  out = s;
  return true;
}

bool CustomLandscape::ReadRace(const std::vector<uint8_t>& bytes, Race& out) {
  if (!IsType(bytes, kMsgRace, 3)) return Refuse("not a race message", bytes);
  if (bytes[1] >= kNumRaces) return Refuse("no such race", bytes);
  if (bytes[2] >= kNumThemes) return Refuse("no such theme", bytes);
  out.m_uRace = bytes[1];
  out.m_uTheme = bytes[2];
  return true;
}

bool CustomLandscape::ReadStart(const std::vector<uint8_t>& bytes, uint32_t& size) {
  if (!IsType(bytes, kMsgStart, 5)) return Refuse("not a start message", bytes);
  size = Get32(bytes, 1);
  return true;
}

bool CustomLandscape::ReadChunk(const std::vector<uint8_t>& bytes, uint32_t& offset, uint32_t& length) {
  if (bytes.size() < 5 || bytes[0] != kMsgChunk) return Refuse("not a chunk", bytes);
  const uint32_t n = Get32(bytes, 1);
  if (n > kChunkSize) return Refuse("chunk above 1024 bytes", bytes);
  // The size test above keeps this subtraction from wrapping. A chunk of 452 bytes, for example,
  // must come in a message of exactly 457.
  if (size_t(n) != bytes.size() - 5) return Refuse("chunk length and message disagree", bytes);
  offset = 5;
  length = n;
  return true;
}

bool CustomLandscape::ReadEmpty(const std::vector<uint8_t>& bytes, uint8_t type) {
  if (!IsType(bytes, type, 1)) return Refuse("fields where none belong", bytes);
  return true;
}

bool CustomLandscape::RecvFromHost(uint8_t first, uint8_t last, SessionMessage& out) {
  // Loops past unusable messages, so one from another peer does not hold up the host's behind it.
  // Empty ones are skipped before the type byte is read. After false, out may still hold a dropped
  // message.
  while (g_NetworkedMatch->RecvSessionMessage(first, last, out)) {
    if (out.m_Bytes.empty()) continue;
    if (out.m_uSender == g_NetworkedMatch->GetSessionHostId()) return true;
    g_PlobsVAZ_LogContext.Warning().PrintF("Landscape transfer: message %u from a peer that is not the host dropped\n",
                                           unsigned(out.m_Bytes[0]));
  }
  return false;
}

void CustomLandscape::Send(const std::vector<uint8_t>& bytes) { g_NetworkedMatch->SendSessionMessage(bytes); }

// ---- Data -------------------------------------------------------------------

void CustomLandscape::SetHostData(const uint8_t* pData, uint32_t size) {
  if (!pData) size = 0;
  // A longer file is cut to the limit, since receivers refuse an announced size above it.
  size = std::min(size, kMaxLandSize);
  g_land_data.assign(pData, pData + size);
  g_land_size = size;
  g_tail = 0;
  g_head = 0;
}

void CustomLandscape::Reset() {
  g_land_data.clear();
  g_land_data.shrink_to_fit();
  g_land_size = 0;
  g_tail = 0;
  g_head = 0;
  g_time = 0;
  g_land_done = false;
  g_bRefused = false;
  g_update = &Update_Idle;
}

// ---- State functions --------------------------------------------------------

void CustomLandscape::Update_Idle() {
  SessionMessage m;
  if (RecvFromHost(kMsgLoaded, kMsgLoaded, m) && ReadEmpty(m.m_Bytes, kMsgLoaded)) g_update = &Update_Init_Landdata;
}

void CustomLandscape::Update_Init_Landdata() {
  // The start message takes the first tick: the next message leaves one
  // interval after it.
  g_time = ZymGetSystemTime() + kChunkInterval;
  if (g_NetworkedMatch->IsSessionLocal()) {
    g_tail = 0;
    g_head = g_land_size;
    Send(WriteStart(g_land_size));
    g_update = &Update_Send_Landdata;
  } else {
    g_update = &Update_Recv_Landdata;
  }
}

void CustomLandscape::Update_Send_Landdata() {
  NewLandscapeScreen::c_bIsUsingCustomLandscape = true;
  // The host's own chunks come back to it.
  SessionMessage m;
  while (g_NetworkedMatch->RecvSessionMessage(kMsgChunk, kMsgChunk, m)) {
  }
  const uint32_t now = ZymGetSystemTime();
  if (now < g_time) return;
  g_time = now + kChunkInterval;
  if (g_tail >= g_head) {
    Send(WriteEmpty(kMsgEnd));
    g_update = &Update_Null_Landdata;
    return;
  }
  // For 2500 bytes the chunks are 1024, 1024 and 452; then the tail meets the head and the next
  // due update sends the end message. The interval counts from the actual send, so a late update
  // delays the rest and does not send several at once.
  const uint32_t n = std::min(g_head - g_tail, kChunkSize);
  Send(WriteChunk(g_land_data.data() + g_tail, n));
  g_tail += n;
}

void CustomLandscape::Update_Recv_Landdata() {
  NewLandscapeScreen::c_bIsUsingCustomLandscape = true;
  SessionMessage m;
  // Start and chunk messages are drained before the end message is looked for, so data already
  // queued is in the buffer when it is loaded.
  while (RecvFromHost(kMsgStart, kMsgChunk, m)) {
    if (m.GetType() == kMsgStart) {
      uint32_t size = 0;
      if (!ReadStart(m.m_Bytes, size)) continue;
      if (size > kMaxLandSize) {
        g_PlobsVAZ_LogContext.Warning().PrintF(
            "Landscape transfer: a landscape of %u bytes is above the %u the host can send; refused\n", size,
            kMaxLandSize);
        g_bRefused = true;
        continue;
      }
      g_bRefused = false;
      // A new start discards whatever had arrived. The buffer gets its full announced size here,
      // and the chunks are copied into it without growing it.
      g_land_data.assign(size, 0);
      g_land_size = size;
      g_tail = 0;
      g_head = 0;
    } else {
      uint32_t offset = 0, length = 0;
      if (!ReadChunk(m.m_Bytes, offset, length) || g_bRefused) continue;
      // The head never passes the size, so this cannot wrap. With 1500 bytes announced and 1024
      // in, another chunk of 1024 finds room for 476 and the rest is dropped.
      const uint32_t room = g_land_size - g_head;
      const uint32_t n = std::min(length, room);
      if (n) std::copy_n(m.m_Bytes.data() + offset, n, g_land_data.data() + g_head);
      g_head += n;
    }
  }
  if (!RecvFromHost(kMsgEnd, kMsgEnd, m) || !ReadEmpty(m.m_Bytes, kMsgEnd)) return;
  if (g_bRefused) {
    // The data was never taken: nothing to load and nothing to report.
    g_bRefused = false;
    g_update = &Update_Idle;
    return;
  }
  // If less arrived than was announced, the size shrinks to what did, so the zero filler behind it
  // is not loaded.
  g_land_size = g_head;
  if (g_head == 0) {
    g_land_data.clear();
    g_land_data.shrink_to_fit();
  }
  g_land_done = true;
  if (LandscapeService* pLand = LandscapeService::Running()) {
    if (pLand->LoadLandscape(g_land_data.empty() ? nullptr : g_land_data.data(), g_land_size, true)) {
      LandscapeService::Instance().PreviewRandomLandscape();
    }
  }
  g_update = &Update_Done_Landdata;
}

void CustomLandscape::Update_Null_Landdata() {
  SessionMessage m;
  bool bEnd = false;
  // Returned chunks are taken along with the end message, so that they do not stay queued for a
  // later transfer.
  while (RecvFromHost(kMsgChunk, kMsgEnd, m))
    if (m.GetType() == kMsgEnd) bEnd = true;
  if (bEnd) g_update = &Update_Done_Landdata;
}

// The host's done flag is first set here; a receiver set its own before loading.
void CustomLandscape::Update_Done_Landdata() {
  g_land_done = true;
  g_Lobby->ClientReceivedCustomLandscape();
  g_update = &Update_Idle;
}
