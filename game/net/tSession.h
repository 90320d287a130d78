// net::tSession: the task that turns the lobby the local user sits in into
// the players of a networked match and carries the game's messages between
// them. It waits until the local user is in a lobby, keeps one player per
// member in ascending identifier order, applies the host's admission rule
// to newcomers, loops every sent message back to the local player and
// sends it to every other one, and queues every received packet as a
// message that records the member it was read from.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "net/tTask.h"

namespace net {

class tGamer;
class tFinder;
class tMatch;
class tMessage;
class tPlayer;

class tSession final : public tTask {
 public:
  // One packet is read into a buffer this large (the lobby service's
  // largest packet); a larger one is dropped.
  static constexpr uint32_t kPacket_Limit = 8205;
  // At most this many received messages of one sender wait to be taken.
  static constexpr uint32_t kQueuedPerSender_Limit = 256;
  // How long the session waits for the local user to be in a lobby.
  static constexpr uint32_t kLobbyWait_Ms = 1000000;

  // A closed session for the finder (it waits for the finder to open and
  // keeps the finder's slot counts while this machine hosts), or without a
  // finder; null when no memory is left.
  static tSession* Create(tFinder* pFinder, bool bClanRule);
  // A closed session of the match (referenced) without a finder; its slot
  // capacities stay 0.
  static tSession* Create(tMatch* pMatch);
  tMatch* GetMatch() const { return m_pMatch; }
  ~tSession() override;

  bool IsKindOf(eClassId id) const override;
  void Update() override;

  // Unless the session has ended: a new player, opened, with no
  // identifier yet (the session's list takes it once it has one); null
  // when no memory is left.
  tPlayer* Create();
  // The same for a player standing for the gamer.
  tPlayer* Create(tGamer* pGamer);
  // Links the player in identifier order; nothing when one with its
  // identifier is listed already.
  void Insert(tPlayer* pPlayer);
  // Only on the host: kills the player unless it is the local one.
  void Kick(tPlayer* pPlayer);
  // Queues the written message for every player (a reference).
  void SendMessage(tMessage* pMessage);
  // The first received message whose type lies in [low, high], taken out
  // of the queue (the caller owns the reference); null when there is none.
  tMessage* RecvMessage(uint8_t low, uint8_t high);
  // Reads one packet from the member into a received message; the
  // session's own per-frame read calls it for each player.
  void TakePacket(uint64_t member, const uint8_t* pData, uint32_t size);

  tPlayer* GetHead() const { return m_pHead; }
  uint32_t GetRevision() const { return m_revision; }
  void EnterPlay();
  tFinder* GetFinder() const { return m_pFinder; }
  bool IsInPlay() const { return m_bInPlay; }
  bool IsLocal() const;
  bool IsConnectedToHost() const;
  // The member's player, or null.
  tPlayer* Find(uint64_t id) const;
  // A member is in the lobby: makes its player unless it has one.
  void OnPlayerEnteredLobby(uint64_t id);
  // A member has left the lobby (or was kicked): its player is killed; the
  // loss of the local member ends the session failed.
  void OnPlayerLeftLobby(uint64_t id);
  // Received messages waiting to be taken.
  uint32_t GetQueuedCount() const { return (uint32_t)m_received.size(); }

 private:
  tSession(tFinder* pFinder, bool bClanRule);

  // The finder's slot counts from the players (only on the host, before
  // play); a newcomer past the public capacity is killed.
  void Republish(tPlayer* pNewcomer);
  void Update_Finder_Wait();
  void Update_CleanUp4();

  void BeginCleanUp(int32_t code);
  void EndCleanUp();
  // Follows the lobby's members: newcomers become players, players whose
  // member has gone are killed.
  void FollowMembers();
  void ReadPackets(tPlayer* pPlayer);
  void FlushSendQueue();
  void ReleaseQueues();
  // Whether the host takes the newcomer.
  bool Admits(const tPlayer* pNewcomer) const;
  // The gamer of a member entering (with a reference for the caller): the
  // well-known local gamer, made and signed in when there is none, or a
  // new gamer on an account named after the member. Null (the session
  // ending with kResult_OutOfMemory) when no memory is left.
  tGamer* MakeGamer(uint64_t id);

  void Update_Closed();
  void Update_Lobby_Wait();
  void Update_Members();
  void Update_Open();
  void Update_CleanUp1();
  void Update_CleanUp2();
  void Update_CleanUp3();

  tFinder* m_pFinder;
  tMatch* m_pMatch = nullptr;
  int32_t m_pubCapacity = 0;
  int32_t m_priCapacity = 0;
  uint32_t m_revision = 0;
  tPlayer* m_pHead = nullptr;
  std::deque<tMessage*> m_received;
  std::deque<tMessage*> m_send;
  bool m_bInPlay = false;
  bool m_bClanRule;
  uint32_t m_lobbyDeadline = 0;
  // Members the host refused while they are still in the lobby.
  std::vector<uint64_t> m_refused;
  uint8_t m_packet[kPacket_Limit];
  void (tSession::*m_step)() = &tSession::Update_Closed;
};

}  // namespace net
