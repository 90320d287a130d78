// PlayerMan: the eight input players. Players 0 to 3 are the virtual players
// of the game slots (creatures, the turn logic and the tutorials read them by
// player id); players 4 to 7 are the physical pads 0 to 3, always fed by
// local input (screens, cameras and menus read them). The manager routes
// every incoming pad status to the players whose source it matches, relays a
// networked match's input for the slot whose turn it is, records the input of
// the current player for replays, and fills the consumers' GamePad records
// on request, at most once per logic step.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "input/Player.h"
#include "tasks/BaseManager.h"

class GamePad;

ZYM_DECLARE_CLASS(PlayerMan);

class PlayerMan : public BaseManager {
  ZYM_CLASS_EX(PlayerMan, XEntityClass);

 public:
  static constexpr uint32_t kNumVirtual = 4;
  static constexpr uint32_t kNumPlayers = 8;
  // Mode bits of GetInput.
  enum : uint32_t { kMode_Ignore = 1, kMode_HumanBlocked = 2, kMode_GameClockStamp = 4 };

  static PlayerMan* c_pTheInstance;

  PlayerMan();
  ~PlayerMan() override;

  // Creates the physical players, then the virtual ones, as children.
  void Initialize() override;
  // Network slot := -1, frame count := 0; the virtual players get new ids
  // and local input.
  void Reset();
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  Player* GetPlayerFromID(uint32_t id) const;
  Player* GetPhysicalPlayerFromID(uint32_t id) const;
  Player* GetPlayer(uint32_t index) const { return index < kNumPlayers ? m_pPlayers[index].Get() : nullptr; }
  // Binds virtual player `slot` (0 to 3) to the game slot of that number:
  // its id becomes `slot` and its input type the slot's control. The
  // player, or null for a slot beyond the virtual players.
  IUnknown* BindSlotPlayer(uint32_t slot, uint32_t inputType);
  // Each virtual player is recordable exactly when its id is `id`.
  void SetCurrentPlayer(uint32_t id);
  bool IsPadDisconnect() const;
  void GetVirtualInput(GamePad* pPad, uint32_t mode, uint32_t id, TaskObject* pTask);
  void GetPhysicalInput(GamePad* pPad, uint32_t mode, uint32_t id, TaskObject* pTask);
  // Updates the pad from the player (none: the pad is ignored).
  void GetInput(Player* pPlayer, GamePad* pPad, uint32_t mode);
  // While a pad is ignored or blocked: its record of the buttons last seen
  // and of those still down follows the player's status.
  void FollowUnread(const Player* pPlayer, GamePad* pPad) const;
  // Routes a status to the players of its source; device -1 means every
  // device.
  void ForwardInput(int8_t device, VPadStatus* pStatus);
  // The network relay of the slot whose turn it is.
  void UpdateNetworkInput();

  int32_t GetNetworkSlot() const { return m_nNetworkSlot; }
  uint32_t GetFrameCount() const { return m_uFrameCount; }

 private:
  Player* CreatePlayer();
  // The virtual player behind an input player object, or none.
  Player* FindVirtual(IUnknown* pObject) const;

  int32_t m_nNetworkSlot = -1;
  uint32_t m_uFrameCount = 0;
  ZymPtr<Player> m_pPlayers[kNumPlayers];
};
