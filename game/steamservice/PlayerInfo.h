// PlayerInfo: the Steam service's record of one lobby member (the local
// user included): its Steam id, the packets received from it and not yet
// read, its last progress beat, its avatar, its announced pot contribution,
// its ranked standing as its Steam statistics hold it, and its state flags.
// The service keeps the records sorted by id. A member's queue is bounded:
// past the bound its packets are refused.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "steamservice/api/ILobbyService.h"

class PlayerInfo {
 public:
  enum : uint32_t {
    kFlag_Ready = 0x1,
    kFlag_Talking = 0x4,
    kFlag_Connected = 0x8,
    kFlag_AllConnected = 0x10,
    kFlag_HasLandscape = 0x20,
  };
  static constexpr uint32_t kAvatarSide = 64;
  static constexpr uint32_t kAvatarBytes = kAvatarSide * kAvatarSide * 4;
  // The bound of one member's queue: packets and bytes.
  static constexpr uint32_t kMaxQueuedPackets = 1024;
  static constexpr uint32_t kMaxQueuedBytes = 4u << 20;
  // What the service knows of the member's ranked standing: nothing, asked
  // the member's statistics, knows them, or cannot have them.
  enum eStanding : uint8_t { kStanding_None, kStanding_Asked, kStanding_Known, kStanding_Unknowable };
  // Scheme modes 0 to 9: a standing per mode (the ranked ones are filled).
  static constexpr uint32_t kSchemeModes = 10;

  explicit PlayerInfo(uint64_t id) : m_id(id) {}

  uint64_t GetId() const { return m_id; }

  // Appends a copy of the packet; false (nothing kept) past the bound.
  bool PushPacket(const uint8_t* pData, uint32_t size);
  bool HasPacket() const { return !m_queue.empty(); }
  // The oldest packet (none when the queue is empty).
  const std::vector<uint8_t>* PeekPacket() const { return m_queue.empty() ? nullptr : &m_queue.front(); }
  void PopPacket();
  uint32_t GetQueuedPackets() const { return (uint32_t)m_queue.size(); }
  uint32_t GetQueuedBytes() const { return m_queuedBytes; }

  bool HasFlag(uint32_t flag) const { return (m_flags & flag) != 0; }
  void SetFlag(uint32_t flag, bool bOn) { m_flags = bOn ? (m_flags | flag) : (m_flags & ~flag); }
  uint32_t GetFlags() const { return m_flags; }

  int32_t GetPot() const { return m_pot; }
  void SetPot(int32_t pot) { m_pot = pot; }
  // A stake the member announced while its standing was still asked for
  // (0: none).
  int32_t GetPendingStake() const { return m_pendingStake; }
  void SetPendingStake(int32_t stake) { m_pendingStake = stake; }

  eStanding GetStanding() const { return m_standing; }
  void SetStanding(eStanding standing) { m_standing = standing; }
  // The ranked points and games played of a scheme mode, once known (0
  // for a mode out of range).
  int32_t GetRankedPoints(uint32_t mode) const { return mode < kSchemeModes ? m_rankedPoints[mode] : 0; }
  int32_t GetRankedGames(uint32_t mode) const { return mode < kSchemeModes ? m_rankedGames[mode] : 0; }
  void SetRanked(uint32_t mode, int32_t points, int32_t games) {
    if (mode >= kSchemeModes) return;
    m_rankedPoints[mode] = points;
    m_rankedGames[mode] = games;
  }
  // The member's last beat taken (steps 0: none yet) and the service's
  // clock when it was taken.
  const ILobbyService::Beat& GetBeat() const { return m_beat; }
  uint32_t GetBeatTime() const { return m_beatTime; }
  void SetBeat(const ILobbyService::Beat& beat, uint32_t now) {
    m_beat = beat;
    m_beatTime = now;
  }
  // A beat dropped at the time: the number dropped since the last report
  // when a report is due (at the first drop, then at the first one
  // `every` ms or more after the last report), else 0.
  uint32_t NoteDroppedBeat(uint32_t now, uint32_t every);

  const uint8_t* GetAvatar() const { return m_pAvatar.get(); }
  void SetAvatar(std::unique_ptr<uint8_t[]> pAvatar) { m_pAvatar = std::move(pAvatar); }

 private:
  uint64_t m_id;
  std::deque<std::vector<uint8_t>> m_queue;
  uint32_t m_queuedBytes = 0;
  std::unique_ptr<uint8_t[]> m_pAvatar;
  int32_t m_pot = 0;
  int32_t m_pendingStake = 0;
  eStanding m_standing = kStanding_None;
  int32_t m_rankedPoints[kSchemeModes] = {};
  int32_t m_rankedGames[kSchemeModes] = {};
  uint32_t m_flags = 0;
  ILobbyService::Beat m_beat;
  uint32_t m_beatTime = 0;
  uint32_t m_droppedBeats = 0;
  uint32_t m_droppedTold = 0;
  bool m_bDropTold = false;
};
