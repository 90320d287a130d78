// PowerSwitchMan: the power of a golf hole and its switches. Made by the
// in-game root for golf games after the hazards manager, it creates the
// hole's switches (up to 10) standing on the ground and sets the power to the
// hole's initial state; every flip shows the new state on every switch and
// powers the hole's magnets on or off through the hazards manager. In a
// multiplayer golf game there are no switches and the power is on.
//
// Snapshot record (9 bytes, little-endian): the switch count, the power word
// (the power byte and three zero bytes), then TaskObject's byte. The
// switches write their own records as the manager's children.
#pragma once

#include <cstdint>

#include "XApp/XEntityClass.h"
#include "XBase/ZymPtr.h"
#include "tasks/BaseManager.h"

ZYM_DECLARE_CLASS(PowerSwitchMan);

class PowerSwitch;

class PowerSwitchMan : public BaseManager {
  ZYM_CLASS_EX(PowerSwitchMan, XEntityClass);

 public:
  static constexpr uint32_t kMaxSwitches = 10;
  static constexpr uint32_t kDataSize = 9;
  // Rows the ground search below a switch's point covers.
  static constexpr uint32_t kGroundSearchRange = 200;
  // The flip's sounds: "Switch_On" and "Switch_Off" of the golf-game bank.
  static constexpr uint32_t kSoundOn = 111;
  static constexpr uint32_t kSoundOff = 112;

  static PowerSwitchMan* c_pTheInstance;

  PowerSwitchMan();
  ~PowerSwitchMan() override;

  // Creates the hole's switches and sets the initial power, silently (see
  // the file comment).
  void Initialize() override;
  // The manager's base update; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override { return 6; }
  void CleanUp() override {}
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // A count above the switches this manager holds, or a power word other
  // than 0 or 1, fails the reader.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }

  // Flips the power: every switch shows it, the magnets follow; unless
  // silent the flip's sound plays and, with a golf scoring manager, the
  // power-switch notification is pushed at the round in play.
  void TogglePowerState(bool bSilent);

  bool IsPowerOn() const { return m_uPower != 0; }
  uint32_t GetSwitchCount() const { return m_uSwitchCount; }
  PowerSwitch* GetSwitch(uint32_t i) const { return i < kMaxSwitches ? m_pSwitches[i].Get() : nullptr; }

  // ---- Fields (snapshot order) -------------------------------------------
  uint32_t m_uSwitchCount = 0;
  uint32_t m_uPower = 0;

 private:
  // Creates switch number m_uSwitchCount at the landscape pixel point.
  void AddSwitch(uint32_t px, uint32_t py);

  ZymPtr<PowerSwitch> m_pSwitches[kMaxSwitches];
};
