/*
 * Ties an entity to the input service for as long as it wants input messages. The birth message
 * triggers the attachment, and the observer handle kept in the entity records it.
 */
#include "XApp/InputMapper.h"

#include "XApp/InputService.h"
#include "XApp/JoystickButtonMessage.h"
#include "XApp/XAppUnit.h"
#include "XBase/ZymMemory.h"

ZYM_DEFINE_CLASS_FULL(InputMapper, XEntityClass, Entity, XApp, kCategory_Entity, 0, nullptr, 0x5EA0D8CB, 0x9895, 0x490A,
                      0x88AC, 0x21738A480D1C);
ZYM_INTERFACE_MAP(InputMapper, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

InputMapper::~InputMapper() {
  for (void*& p : m_pBuffers) {
    zyMemFree(p);
    p = nullptr;
  }
}

ZRESULT InputMapper::HandleMessage(const Message* pMessage) {
  switch (pMessage->GetType()) {
    case kMsgTaskBirth: {
      // The base records the task's id.
      ZRESULT r = Entity::HandleMessage(pMessage);
      InputService* pService = InputService::c_pTheInstance;
      // The handle is tested first so that a repeated birth message does not attach it twice.
      // Without a service the mapper stays unattached, and only another birth message tries again.
      if (pService && !m_Observer.IsAttached()) pService->AddObserver(this, &m_Observer, 0, nullptr);
      return r;
    }
    case JoystickButtonMessage::kType:
      return ZYM_OK;
    default:
      return Entity::HandleMessage(pMessage);
  }
}
