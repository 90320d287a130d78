#include "data/XCustomDraw.h"

#include "XCtr/ContainerTypeInfo.h"
#include "XCtr/XContainerFields.h"
#include "XCtr/ZymFieldAccess.h"
#include "base/PlobsVAZUnit.h"
#include "tasks/TaskObject.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(TaskObject);
ZYM_DEFINE_CONTAINER(XCustomDraw, XShape, PlobsVAZ, 0, 0xE0E43DB5, 0x6A34, 0x4732, 0x907A, 0xAE07AE8C08BC);

namespace {

// "Task" refers to a game task, which is a serialisable object but not a
// container. The field is kept as an object reference of the container
// kind: the slot is read and written through the object's serialisable
// interface, which starts both containers and tasks, and the accessors
// convert between that and the task. Tasks refuse to be written, and an
// archive's reference is only taken when it names a container of the task
// class, which no task is; so archives carry this field only as none.
XContainer* TaskAsReference(TaskObject* pTask) {
  return reinterpret_cast<XContainer*>(static_cast<IXSerializable*>(pTask));
}

TaskObject* ReferenceAsTask(XContainer* pValue) {
  return static_cast<TaskObject*>(reinterpret_cast<IXSerializable*>(pValue));
}

XContainer* GetTaskReference(const XContainer* pContainer) {
  return TaskAsReference(static_cast<const XCustomDraw*>(pContainer)->GetTask());
}

void SetTaskReference(XContainer* pContainer, XContainer* pValue) {
  static_cast<XCustomDraw*>(pContainer)->SetTask(ReferenceAsTask(pValue));
}

}  // namespace

const void* XCustomDraw::TaskFieldInfo(uint32_t id) {
  // The slot must hold the serialisable interface where a container
  // reference holds its container.
  ZYM_ASSERT((ZymInterfaceOffset<XContainer, IXSerializable>() == 0));
  ZYM_ASSERT((ZymInterfaceOffset<TaskObject, IXSerializable>() == 0));
  static XSFCtrDescriptor::FieldInfo info = {};
  info.m_pName = "Task";
  info.m_nOffset = ZymFieldOffset(&XCustomDraw::m_pTask);
  info.m_nId = (uint8_t)id;
  info.m_nFlags = 0x08;
  info.m_pType = &XCtr::ContainerTypeInfo::c_class;
  info.m_pSubType = &g_SubType_TaskObject;
  info.m_pAttributes = nullptr;
  info.m_pGetter = &GetTaskReference;
  info.m_pSetter = &SetTaskReference;
  return &info;
}

ZYM_CONTAINER_FIELDS(
    XCustomDraw,
    +[](XContainerClass* pZymClass, uint32_t nZymId) {
      XSFCtrDescriptor::Initialize(pZymClass, static_cast<const XSFCtrDescriptor::FieldInfo*>(TaskFieldInfo(nZymId)));
    },
    ZYM_FIELD(UserId, m_nUserId, XSFUint32Descriptor, 0x08, nullptr, GetUserId, SetUserId, 0));

XCustomDraw::~XCustomDraw() { SetTask(nullptr); }

void XCustomDraw::SetTask(TaskObject* pTask) {
  TaskObject* pOld = m_pTask;
  m_pTask = pTask;
  if (pTask) pTask->AddRef();
  if (pOld) pOld->Release();
}
