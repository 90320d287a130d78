// Where a team, scheme, landscape reference or profile came from: built by
// the game itself or read from its scripts (the built-in records), shared,
// made for a profile, or received over the network. Written as a 32-bit
// value.
#pragma once

#include "XCtr/XFieldDescriptor.h"

ZYM_DECLARE_SUBTYPE(DataSource);

enum DataSource : uint32_t {
  kDataSource_Default = 0,
  kDataSource_Shared = 1,
  kDataSource_Profile = 2,
  kDataSource_Network = 3,
};
