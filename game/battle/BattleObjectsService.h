// BattleObjectsService: the weapon manager's questions about the battle
// objects in its pools, served by the battle weapons' own classes. The
// flames are answered by Flame. The mines, electromagnets, sentry guns,
// practice targets and the sheep have no class in this game yet: their
// entries keep the unregistered answers (the fallback's), since the pools
// then hold none of those objects. The program's composition registers
// Instance() in g_BattleObjects.
#pragma once

#include "golf/BattleObjectsFallback.h"

class BattleObjectsService : public BattleObjectsFallback {
 public:
  // The program's one service.
  static BattleObjectsService& Instance();

  // ---- Flames (Flame) ------------------------------------------------------
  // Its alive bit; its creation time; whether it is settled and burning.
  // A body that is not a flame answers as the fallback does.
  bool IsFlameInUse(CollidableEntity* pFlame) override;
  uint32_t GetFlameCreationTime(CollidableEntity* pFlame) override;
  bool IsFlameBurning(CollidableEntity* pFlame) override;
  // Flame::CreateFlame with the kind as its lifetime in turns.
  void CreateFlame(CollidableEntity* pFlame, const XVector3& point, const XVector3& velocity, int32_t kind) override;
  void DestroyFlame(CollidableEntity* pFlame) override;
  void StartBurningLand(CollidableEntity* pFlame) override;
  void StopBurningLand(CollidableEntity* pFlame) override;
};
