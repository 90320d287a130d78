// Fubaromaton: the debug tools' test hook beside the test area. The
// creature's logic step hands it the current, non-phantom creature every
// step; the hook looks at nothing and changes nothing, and the creature
// relies on nothing from it, so a debugging build can hang a probe here
// without touching the creature.
#pragma once

class TaskObject;

class Fubaromaton {
 public:
  static void Test(TaskObject* pTask);
};
