// InteractiveObjGeneral: the plain course object that swallows the golf
// ball, keeps it for its eject delay and lets it out at its exit locator
// with a burst of its particle effect. It adds no fields: its snapshot
// record is the interactive object's (613 bytes). There is no cool-down:
// the object may catch the ball again on a later step while the ball is
// still inside its capture radius.
#pragma once

#include "course/InteractiveObj.h"

ZYM_DECLARE_CLASS(InteractiveObjGeneral);

class InteractiveObjGeneral : public InteractiveObj {
  ZYM_CLASS_EX(InteractiveObjGeneral, XEntityClass);

 public:
  InteractiveObjGeneral();
  ~InteractiveObjGeneral() override;

  // The object's step; then, while active with the deadline reached, the
  // held ball is put at the exit point with the ejection velocity and
  // released (this may be the capturing step itself). Returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The capture, then the timer runs for the eject delay.
  using InteractiveObj::Activate;
  void Activate(Round* pRound) override;
  // The release, then the effect bursts at the exit point.
  void Deactivate() override;
};
