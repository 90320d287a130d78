/*
 * Moves class objects through the new, registered and initialised lists, which all link through
 * the same m_pNext, so a class may sit on only one of them at a time. InitClasses takes the new
 * classes to the registered list, and InitClass takes one class, after its base, to the
 * initialised list and then tells the observers and the signal. UnregisterClass takes a class off
 * whichever list holds it. Changes to list membership raise a generation counter through
 * ListsChanged.
 */
#include "XBase/ZymClassManager.h"

#include <atomic>

#include "XBase/IZymClassObserver.h"
#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClassManagerEvents.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymEvents.h"
#include "XBase/ZymRefArray.h"

ZymClass* ZymClassManager::c_pFirstClass = nullptr;
ZymClass* ZymClassManager::c_pFirstRegisteredClass = nullptr;
ZymClass* ZymClassManager::c_pFirstInitClass = nullptr;

namespace {
IVezed* s_pVezed = nullptr;
uint16_t s_nNewClassEvent = 0;
uint16_t s_nForgetClassEvent = 0;
bool s_bEventsRegistered = false;
// Constant initialisation matters here: RegisterClass raises the counter while static constructors
// are still running, possibly before those of this file.
constinit std::atomic<uint32_t> s_nListGeneration{0};

ZymRefArray<IZymClassObserver>& Observers() {
  // Built on the first call, so an observer can be added from a static constructor without
  // depending on the order in which files are initialised.
  static ZymRefArray<IZymClassObserver> s_observers;
  return s_observers;
}

void RegisterEvents() {
  if (s_bEventsRegistered) return;
  s_nNewClassEvent = ZymRegisterEvent("Zym.NewClass");
  s_nForgetClassEvent = ZymRegisterEvent("Zym.ForgetClass");
  s_bEventsRegistered = true;
}

}  // namespace

uint32_t ZymClassManager::GetListGeneration() { return s_nListGeneration.load(std::memory_order_acquire); }

void ZymClassManager::ListsChanged() { s_nListGeneration.fetch_add(1, std::memory_order_acq_rel); }

void ZymClassManager::RegisterClass(ZymClass* pClass) {
  ZYM_ASSERT(ZymIsValidAddress(pClass, sizeof(ZymClass), false));
  // A class handed over twice would link its list into a loop: the second
  // time it is already listed and nothing changes.
  for (ZymClass* pHead : {c_pFirstClass, c_pFirstRegisteredClass, c_pFirstInitClass})
    for (ZymClass* c = pHead; c; c = c->m_pNext)
      if (c == pClass) return;
  pClass->m_pNext = c_pFirstClass;
  c_pFirstClass = pClass;
  ListsChanged();
}

ZRESULT ZymClassManager::InitClasses() {
  if (!c_pFirstClass) return ZYM_OK;
  // The object manager is fetched and referenced once; later passes reuse it until CleanupClasses
  // lets it go.
  if (!s_pVezed) {
    s_pVezed = ZymGetVezed();
    s_pVezed->AddRef();
    RegisterEvents();
  }
  // The whole list is detached before the walk, so a class registered meanwhile lands on the
  // emptied new list, where the assertion below can notice it.
  ZymClass* pDetached = c_pFirstClass;
  c_pFirstClass = nullptr;
  ZymClass* pLast = nullptr;
  for (ZymClass* c = pDetached; c; c = c->m_pNext) {
    const void* pData = c;
    ZymLogEvent(s_nNewClassEvent, &pData, sizeof(pData), c->GetName());
    if (c->GetGuid()) s_pVezed->RegisterClass(c);
    c->m_nFlags |= ZymClass::kFlagRegistered;
    pLast = c;
  }
  // A class registered while the pass ran would be lost.
  ZYM_ASSERT(c_pFirstClass == nullptr);
  // The early return for an empty list guarantees that pLast is set. The pass goes in front of the
  // classes registered earlier, with its own order kept.
  pLast->m_pNext = c_pFirstRegisteredClass;
  c_pFirstRegisteredClass = pDetached;
  ListsChanged();
  return ZYM_OK;
}

bool ZymClassManager::Unlink(ZymClass*& pHead, ZymClass* pClass) {
  // pp points at the link that leads to the class, so removing the head and removing a later entry
  // are the same assignment. A class that is not found changes nothing and gives false, which lets
  // UnregisterClass try one list after another.
  for (ZymClass** pp = &pHead; *pp; pp = &(*pp)->m_pNext) {
    if (*pp == pClass) {
      *pp = pClass->m_pNext;
      pClass->m_pNext = nullptr;
      ListsChanged();
      return true;
    }
  }
  return false;
}

ZRESULT ZymClassManager::InitClass(ZymClass* pClass) {
  if (pClass->IsInitialized()) return ZYM_OK;
  ZymClass* pBase = pClass->GetBase();
  // Bases are initialised first, and a failing base stops here with this class not yet moved. The
  // self test keeps a root that is its own base from recursing forever.
  if (pBase && pBase != pClass) {
    ZRESULT r = InitClass(pBase);
    if (r < 0) return r;
  }
  // A class whose hook failed before is already on the initialised list.
  bool bOnInitList = false;
  for (ZymClass* c = c_pFirstInitClass; c; c = c->m_pNext) {
    if (c == pClass) {
      bOnInitList = true;
      break;
    }
  }
  // The class is moved before its hook runs. If the hook fails, the flag stays clear, and a later
  // call runs the hook again without linking the class a second time.
  if (!bOnInitList) {
    Unlink(c_pFirstRegisteredClass, pClass);
    pClass->m_pNext = c_pFirstInitClass;
    c_pFirstInitClass = pClass;
    ListsChanged();
  }
  g_Global_LogContext.Message().PrintF("Initialising class %s (sizeof = %d), category = %d\n", pClass->GetName(),
                                       (int)pClass->GetSize(), (int)pClass->GetCategory());
  if (ZymClassInitFn pHook = pClass->GetInitHook()) {
    ZRESULT r = pHook(pClass);
    if (r < 0) return r;
  }
  // Set only after the hook succeeded and before the observers are told, so they already see the
  // class as initialised.
  pClass->m_nFlags |= ZymClass::kFlagInitialized;
  NotifyObservers(0, pClass);
  return ZYM_OK;
}

void ZymClassManager::InitAllClasses() {
  // The head is read afresh each round instead of following m_pNext, because InitClass relinks the
  // class and may move its bases off this list too.
  while (c_pFirstRegisteredClass) {
    ZymClass* c = c_pFirstRegisteredClass;
    InitClass(c);
    // A class whose hook failed has left the registered list all the same.
    ZYM_ASSERT(c_pFirstRegisteredClass != c);
  }
}

ZymClass* ZymClassManager::FindClass(const char* pName, bool bInitializedOnly) {
  // Initialised classes are searched first and win over a registered class of the same name.
  // Classes still on the new list are not found.
  for (ZymClass* c = c_pFirstInitClass; c; c = c->m_pNext)
    if (std::strcmp(c->GetName(), pName) == 0) return c;
  if (!bInitializedOnly)
    for (ZymClass* c = c_pFirstRegisteredClass; c; c = c->m_pNext)
      if (std::strcmp(c->GetName(), pName) == 0) return c;
  return nullptr;
}

void ZymClassManager::UnregisterClass(ZymClass* pClass) {
  const void* pData = pClass;
  if (s_bEventsRegistered) ZymLogEvent(s_nForgetClassEvent, &pData, sizeof(pData));
  // Class destructors may run after ZymCleanup, when the engine is marked stopped and the object
  // manager has been released; both tests keep such a late call away from it.
  if (pClass->GetGuid() && ZymIsInitialized() && s_pVezed) s_pVezed->UnregisterClass(pClass);
  if (pClass->IsInitialized()) {
    // A class handed over again after a clean-up keeps its flag but sits on
    // the registered list.
    if (!Unlink(c_pFirstInitClass, pClass)) Unlink(c_pFirstRegisteredClass, pClass);
  } else if (!Unlink(c_pFirstRegisteredClass, pClass))
    // A class whose hook failed sits on the initialised list without the
    // flag; a class never registered sits on the new list or nowhere.
    if (!Unlink(c_pFirstInitClass, pClass)) Unlink(c_pFirstClass, pClass);
  pClass->m_pNext = nullptr;
}

ZRESULT ZymClassManager::CleanupClasses() {
  while (c_pFirstInitClass) UnregisterClass(c_pFirstInitClass);
  while (c_pFirstRegisteredClass) UnregisterClass(c_pFirstRegisteredClass);
  ZymClassManagerEvents::Cleanup();
  // Released only after the lists are emptied, since UnregisterClass still needs the object
  // manager. Clearing the pointer makes a later InitClasses fetch it again.
  if (s_pVezed) {
    IVezed* p = s_pVezed;
    s_pVezed = nullptr;
    p->Release();
  }
  return ZYM_OK;
}

void ZymClassManager::AddObserver(IZymClassObserver* pObserver) { Observers().push_back(pObserver); }

void ZymClassManager::RemoveObserver(IZymClassObserver* pObserver) {
  ZymRefArray<IZymClassObserver>& a = Observers();
  // Walking from the end means an erase shifts only entries already checked, so repeated entries
  // of the same observer all go. With three entries the indices are 2, 1, 0.
  for (uint32_t i = a.GetCount(); i-- > 0;)
    if (a[i] == pObserver) a.Erase(i, i + 1);
}

void ZymClassManager::NotifyObservers(int32_t event, ZymClass* pClass) {
  ZymRefArray<IZymClassObserver>& a = Observers();
  // The count is read each round, so an observer appended by a callback is reached in the same
  // pass.
  for (uint32_t i = 0; i < a.GetCount(); ++i) {
    if (event == 0)
      a[i]->UpdateNewClass(pClass);
    else if (event == 1)
      a[i]->UpdateRemoveClass(pClass);
  }
  ZymClassManagerEvents::GetInstance()(pClass);
}

void ZymClassManager::ReleaseObservers() { Observers().ReleaseData(); }
