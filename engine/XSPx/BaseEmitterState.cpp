/*
 * Implements the reference counting and interface lookup of emitter states, and the typed access
 * to an emitter's state.
 */
#include "XSPx/BaseEmitterState.h"

#include "XSPx/XParticleEmitter.h"

ZRESULT BaseEmitterState::QueryInterface(const _GUID& iid, void** ppv) {
  if (!ppv) return ZYM_E_POINTER;
  if (iid == IID_IUnknown) {
    *ppv = static_cast<IUnknown*>(this);
    AddRef();
    return ZYM_OK;
  }
  *ppv = nullptr;
  return ZYM_E_NOINTERFACE;
}

uint32_t BaseEmitterState::AddRef() {
  // One more increment would wrap the 16-bit count to 0. A new state starts at 0, so its first
  // AddRef returns 0.
  ZYM_ASSERT(m_nRefCount != 0xFFFF);
  return m_nRefCount++;
}

uint32_t BaseEmitterState::Release() {
  ZYM_ASSERT(m_nRefCount != 0);
  const uint32_t n = --m_nRefCount;
  if (n == 0) delete this;
  return n;
}

BaseEmitterState* GetEmitterState(const XParticleEmitter* pEmitter) {
  // Every state object of an emitter is a BaseEmitterState.
  return static_cast<BaseEmitterState*>(pEmitter->GetEmitterState());
}
