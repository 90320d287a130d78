#include "XCtr/XContainerEvents.h"

#include <cstdlib>

namespace {

XContainerEvents* l_pInstance = nullptr;

void DestroyInstance() {
  XContainerEvents* p = l_pInstance;
  l_pInstance = nullptr;
  delete p;
}

}  // namespace

XContainerEvents& XContainerEvents::GetInstance() {
  if (!l_pInstance) {
    l_pInstance = new XContainerEvents;
    // Destroyed at exit after everything constructed before it; receivers
    // that outlive it are disconnected by its destruction.
    std::atexit(&DestroyInstance);
  }
  return *l_pInstance;
}

void XContainerEvents::Cleanup() {
  if (!l_pInstance) return;
  l_pInstance->ContainerIdChangedSignal.disconnect_all();
  l_pInstance->NewContainerSignal.disconnect_all();
}
