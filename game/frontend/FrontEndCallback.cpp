/*
 * Carries a deferred callback from an event to the manager's queue: a pool record is allocated,
 * queueUp stamps it and hands it on, and the last Release gives the record back.
 */
#include "frontend/FrontEndCallback.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "frontend/CallbackPool.h"
#include "frontend/FrontendMan.h"

namespace {

constexpr const char* kNotSet = "NOT_SET";
constexpr uint32_t kNoIndex = 0xFFFFFFFFu;

}  // namespace

// The count starts at 0, so the first counted holder brings it to 1.
FrontEndCallback::FrontEndCallback() : m_strIdentifier(kNotSet), m_uIndex(kNoIndex), m_iRefCount(0) {}

FrontEndCallback::~FrontEndCallback() = default;

void FrontEndCallback::queueUp(const char* pIdentifier, uint32_t index) {
  // Keeps the callback alive until the function returns, so the log line below can still read the
  // identifier even when nobody else holds a reference.
  ZymPtr<FrontEndCallback> pHold(this);
  Stamp(pIdentifier, index);
  FrontendMan* pManager = FrontendMan::c_pTheInstance;
  if (!pManager) {
    g_Global_LogContext.Error().PrintF("No front-end manager: the callback of %s is dropped\n",
                                       m_strIdentifier.c_str());
    return;
  }
  pManager->AddCallback(pHold);
}

void FrontEndCallback::Stamp(const char* pIdentifier, uint32_t index) {
  m_strIdentifier = XString(pIdentifier ? pIdentifier : "");
  m_uIndex = index;
}

int32_t FrontEndCallback::Release() {
  // The local copy is what gets returned, because the member is gone after delete this.
  const int32_t count = --m_iRefCount;
  if (count == 0) delete this;
  return count;
}

// Because this is noexcept, a null result makes the new expression skip the constructor and yield
// null.
void* FrontEndCallback::operator new(std::size_t) noexcept {
  if (!CallbackPool::c_pTheInstance) {
    g_Global_LogContext.Error().PrintF("There is no callback pool: no callback is made\n");
    return nullptr;
  }
  return CallbackPool::c_pTheInstance->Alloc(CallbackPool::kRecordSize);
}

void FrontEndCallback::operator delete(void* p) {
  if (CallbackPool::c_pTheInstance) CallbackPool::c_pTheInstance->Free(p);
}
