// InputMapper: an entity that observes the input service. When the task tree
// gives it its birth message it attaches itself to the service's observers;
// joystick button messages it takes as handled, every other message goes to
// the task base.
#pragma once

#include "XApp/Entity.h"

ZYM_DECLARE_CLASS(InputMapper);

class InputMapper : public Entity {
  ZYM_CLASS_EX(InputMapper, XEntityClass);

 public:
  InputMapper() = default;
  ~InputMapper() override;

  ZRESULT HandleMessage(const Message* pMessage) override;

  const ObserverHandle& GetObserverHandle() const { return m_Observer; }

 private:
  ObserverHandle m_Observer;
  // Buffers owned by the mapper, freed at destruction.
  void* m_pBuffers[2] = {nullptr, nullptr};
};
