// The container events: one signal raised after container ids were
// renumbered and one raised with the id of each newly initialised container
// class. Per-class tables indexed by container id (action methods, render
// attribute ids) connect here to grow or rebuild themselves.
#pragma once

#include "XBase/sigslot.h"

class XContainerEvents {
 public:
  // The process-wide instance, created on first use; it lives until the
  // process exits.
  static XContainerEvents& GetInstance();
  // Disconnects every receiver from both signals (the container unit's
  // clean-up).
  static void Cleanup();

  // Raised after container ids were renumbered.
  sigslot::signal0<sigslot::single_threaded> ContainerIdChangedSignal;
  // Raised with the container id of a newly initialised container class.
  sigslot::signal1<unsigned int, sigslot::single_threaded> NewContainerSignal;
};
