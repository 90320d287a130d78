// Designs the text description of a hole's level from its hole file and
// its course: flat ground under the tee, the green around the flag and
// every position that stands on the ground, the course's shapes between
// them (hills and dips, a cave roof), kept under whatever floats (coins,
// targets, magnets, a cable car's way), patches over the collision areas in
// the colours of the surfaces the course names, and the course's own ground
// colours. The same hole, course and seed give the same text; the result is
// checked as the level maker checks it before it is given back.
#pragma once

#include <cstdint>
#include <string>

#include "HolePositions.h"

class HoleLevelDesigner {
 public:
  // Past a flag that lies beyond the tee the level runs on for the
  // run-off (level pixels), so that a stroke that flies the green stays on
  // the course: the clubs' longest natural strokes (a three-quarter iron
  // in a full tail wind, tools/holedriver/measure-carries.py) carry about
  // 330 units, the run-off is 400 (a level pixel is 0.24 units). The
  // green's flat ground gives way, after an apron, to a bank kBankRows
  // high, and the level ends in a wall up to row kWallRow.
  static constexpr int64_t kRunOff = 1664;
  static constexpr int64_t kApron = 224;
  static constexpr int64_t kBankRun = 160;
  static constexpr int64_t kBankRows = 96;
  static constexpr int64_t kWallRun = 128;
  static constexpr int64_t kWallTop = 192;
  static constexpr int64_t kWallRow = 160;

  // Fills *pText with the description of the hole file (its name, its
  // text and its course data's text); false with the reason when the
  // hole's positions cannot all be met. With bStandAtWaypoints the golfer
  // is moved to the hole's waypoints (a chip-in or targets challenge), and
  // they get ground under them as the tee does.
  bool Design(const std::string& holeFileName, const std::string& holeText, const std::string& courseData,
              uint32_t seed, std::string* pText, std::string* pError, bool bStandAtWaypoints = false) const;
};
