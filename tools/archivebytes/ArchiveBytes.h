// An object graph as the engine's binary archive writer writes it, gathered
// in a string. The data tools archive whole levels and bundles of up to
// tens of megabytes at once: the engine's memory stream grows 16 KiB at a
// time, and each step reallocates its buffer, which may copy everything
// written so far (under AddressSanitizer every step does); that made
// archiving most of a level's making. The string here grows by doubling.
// The bytes are the writer's, whatever stream takes them.
#pragma once

#include <string>

#include "XBase/IXSerializable.h"

class ArchiveBytes {
 public:
  // The archive of the graph under the root; empty when the writer fails.
  static std::string Write(IXSerializable* pRoot);
};
