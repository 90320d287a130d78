#include "XBase/ZymClassManagerEvents.h"

#include <cstdlib>

#include "XBase/XAutoInit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"

namespace XBase {

namespace {
ZymClassManagerEvents::Signal* s_pSignal = nullptr;

void DestroySignal() {
  ZymClassManagerEvents::Signal* p = s_pSignal;
  s_pSignal = nullptr;
  delete p;
}
}  // namespace

ZymClassManagerEvents::Signal& ZymClassManagerEvents::GetInstance() {
  if (!s_pSignal) {
    s_pSignal = new Signal;
    // Destroyed at exit after everything constructed before it; receivers
    // that outlive it are disconnected by its destruction.
    std::atexit(&DestroySignal);
  }
  return *s_pSignal;
}

void ZymClassManagerEvents::Cleanup() {
  if (s_pSignal) s_pSignal->disconnect_all();
}

}  // namespace XBase

namespace {
// The class manager's second "ZymClass" module: its clean-up releases the
// class observers.
ZRESULT ReleaseClassObservers() {
  ZymClassManager::ReleaseObservers();
  return ZYM_OK;
}
}  // namespace

ZYM_AUTO_INIT(s_ZymClassObserversModule, XBase, "ZymClass", nullptr, &ReleaseClassObservers, 0);
