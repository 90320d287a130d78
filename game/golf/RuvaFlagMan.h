// RuvaFlagMan: the manager of the flag of a golf hole, made by the in-game
// root for the golf game types that play to a hole. It creates the one
// RuvaFlag, stands it on the landscape at the hole's target point and
// answers whether the ball is in the hole. Its snapshot is the manager
// base's; the flag writes its own block.
#pragma once

#include <cstdint>

#include "XApp/XEntityClass.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "tasks/BaseManager.h"

ZYM_DECLARE_CLASS(RuvaFlagMan);

class RuvaFlag;

class RuvaFlagMan : public BaseManager {
  ZYM_CLASS_EX(RuvaFlagMan, XEntityClass);

 public:
  // Rows the ground search below the hole's point covers.
  static constexpr uint32_t kGroundSearchRange = 200;

  static RuvaFlagMan* c_pTheInstance;

  RuvaFlagMan();
  ~RuvaFlagMan() override;

  // Creates the flag under the manager and places it.
  void Initialize() override;
  // The manager's base update; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override { return 6; }
  void CleanUp() override {}

  // Nothing without a flag or a landscape. Otherwise the flag stands, at
  // rest, on the ground found below the current hole's target point (in
  // landscape pixels), or at the point's own height when no ground lies
  // within the search.
  void PlaceFlagOnLandscape();
  // The flag's ball-in-hole bit; false without a flag.
  bool IsBallInHole() const;
  RuvaFlag* GetFlag() const { return m_pFlag.Get(); }

  // The running manager's flag; null without a manager or a flag.
  static RuvaFlag* GetRunningFlag();
  // The running flag's position; false without one.
  static bool GetRunningFlagPosition(XVector3& position);

 private:
  ZymPtr<RuvaFlag> m_pFlag;
};
