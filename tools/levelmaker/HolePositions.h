// The positions of a hole file that must lie on the level's ground: the
// tee, the flag, the collision areas, the waypoints and the incidentals, in
// level pixels (the file gives half-pixel values, which the course
// catalogue doubles).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class HolePositions {
 public:
  struct Position {
    std::string what;  // e.g. "tee", "incidental 3"
    int64_t x, row;
    uint32_t limit;  // rows the game searches for ground from it
  };
  // How far the game looks for ground: the creatures from the tee, the
  // flag from its position; the same reach as the tee for the rest.
  static constexpr uint32_t kTeeSearch = 100;
  static constexpr uint32_t kFlagSearch = 200;

  // Reads the hole file's text; false with the reason when a position is
  // missing, malformed or a count does not match its entries.
  bool Parse(const std::string& text, std::string* pError);
  const std::vector<Position>& GetPositions() const { return m_Positions; }
  const std::string& GetLevel() const { return m_Level; }

 private:
  std::vector<Position> m_Positions;
  std::string m_Level;
};
