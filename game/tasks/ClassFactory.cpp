/*
 * Looks a class up by name, checks its base, creates the object and fetches its IXSerializable
 * interface, logging the reason whenever it gives null. Both public methods share that path and
 * differ in the base they demand and the word used in the log. The base check comes before
 * creation, so no object of a wrong class is constructed.
 */
#include "tasks/ClassFactory.h"

#include "XApp/BaseTask.h"
#include "XBase/IXSerializable.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClass.h"
#include "XBase/ZymClassManager.h"
#include "base/PlobsVAZUnit.h"
#include "tasks/TaskObject.h"

namespace {

// The object of the named class as its serialisable interface, with one
// reference, when the class exists, can be created and derives from pBase.
IXSerializable* Create(const char* pClassName, const ZymClass* pBase, const char* pWhat) {
  ZymClass* pClass = pClassName ? ZymClassManager::FindClass(pClassName, false) : nullptr;
  if (!pClass) {
    g_PlobsVAZ_LogContext.Warning().PrintF("The class %s is not built: no %s is made\n", pClassName, pWhat);
    return nullptr;
  }
  if (!pClass->IsA(pBase)) {
    g_PlobsVAZ_LogContext.Error().PrintF("The class %s is no %s: none is made\n", pClassName, pWhat);
    return nullptr;
  }
  IUnknown* pObject = pClass->_CreateInstance();
  void* pv = nullptr;
  if (!pObject || pObject->QueryInterface(IID_IXSerializable, &pv) < 0 || !pv) {
    g_PlobsVAZ_LogContext.Error().PrintF("The class %s made no %s\n", pClassName, pWhat);
    return nullptr;
  }
  // The void pointer holds an IXSerializable address, so it must become that type before any
  // downcast.
  return static_cast<IXSerializable*>(pv);
}

}  // namespace

TaskObject* ClassFactory::CreateTask(const char* pClassName) {
  // The downcast holds because Create has tested the class against TaskObject.
  return static_cast<TaskObject*>(Create(pClassName, &TaskObject::c_class, "task"));
}

BaseTask* ClassFactory::CreateService(const char* pClassName) {
  return static_cast<BaseTask*>(Create(pClassName, &BaseTask::c_class, "service"));
}
