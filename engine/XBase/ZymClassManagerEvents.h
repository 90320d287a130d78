// The class manager's event signal: emitted with each class that finishes
// its initialisation. Receivers (slot holders) connect to it to learn of new
// classes; nothing replays classes initialised before they connected.
#pragma once

#include "XBase/sigslot.h"

class ZymClass;

namespace XBase {

class ZymClassManagerEvents {
 public:
  typedef sigslot::signal1<const ZymClass*, sigslot::single_threaded> Signal;

  // The process-wide signal, created on first use and destroyed at exit.
  static Signal& GetInstance();
  // Disconnects every receiver.
  static void Cleanup();
};

}  // namespace XBase

using XBase::ZymClassManagerEvents;
