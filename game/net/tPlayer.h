// net::tPlayer: one member of a networked match, made by the session for
// each lobby member. It opens once it has the member's identifier and
// lives until the member leaves, is kicked or the session ends; the
// session then drops it from its list.
#pragma once

#include <cstdint>

#include "net/tTask.h"

namespace net {

class tGamer;

class tPlayer final : public tTask {
 public:
  // Flags of the state word above the task states.
  static constexpr uint32_t kFlag_ForGamer = 0x200;
  static constexpr uint32_t kFlag_Player = 0x400;
  // The identifier of a player that has none yet.
  static constexpr uint64_t kNoId = ~0ull;

  // A closed player without an identifier; null when no memory is left.
  static tPlayer* Create();
  // A closed player standing for the gamer (referenced; kFlag_ForGamer):
  // it takes the clan of the first of the gamer's clans that lists the
  // gamer among its members, and the local user's identifier when the
  // gamer is local. Null when no memory is left.
  static tPlayer* Create(tGamer* pGamer);
  ~tPlayer() override;

  bool IsKindOf(eClassId id) const override;
  void Update() override;

  uint64_t GetId() const { return m_id; }
  uint64_t GetSteamID() const { return m_id; }
  void SetSteamID(uint64_t id) { m_id = id; }
  uint64_t GetClanId() const { return m_clanId; }
  // The gamer the player stands for, or null.
  tGamer* GetGamer() const { return m_pGamer; }
  // Whether the identifier is the local user's.
  bool IsLocal() const;

  tPlayer* GetNext() const { return m_pNext; }
  // Links the following player (a reference), releasing the old one.
  void SetNext(tPlayer* pNext);

 private:
  explicit tPlayer(tGamer* pGamer);

  void BeginCleanUp(int32_t code);
  void EndCleanUp();
  void Update_Closed();
  void Update_Iwait_Id();
  void Update_Open();
  void Update_CleanUp();
  // Waits until another user's gamer has ended, then forgets the match
  // invitations the gamer sent.
  void Update_CleanUp_Gamer();

  uint64_t m_id = kNoId;
  uint64_t m_clanId = 0;
  tGamer* m_pGamer = nullptr;
  tPlayer* m_pNext = nullptr;
  void (tPlayer::*m_step)() = &tPlayer::Update_Closed;
};

}  // namespace net
