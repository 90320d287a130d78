// CreaturesService: the creature manager's answers to golf play (ICreatures):
// the running manager's current creature, its place, team and aim, and the
// switching off of its golf utility when the ball drops in. The program's
// composition registers Instance() in g_Creatures.
#pragma once

#include "golf/ICreatures.h"

class CreaturesService final : public ICreatures {
 public:
  // The program's one service.
  static CreaturesService& Instance();

  CollidableEntity* GetCurrentPlob() override;
  bool GetCurrentPlobPlace(XVector3& position, uint32_t& team) override;
  bool GetCurrentPlobAimAngle(float& degrees) override;
  // Nothing without a current creature.
  void SwitchOffRuvaUtility() override;
};
