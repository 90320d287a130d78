// ReplayScript: the text source of a packed demonstration replay file, read
// by replaymaker. One action a line ("#" starts a comment):
//   segment NAME        starts the next demonstration (at most eight); NAME
//                       is letters, digits and '_' and only labels it
//   hold BUTTONS N      the buttons held together for N logic steps, then
//                       let go; BUTTONS joins names with '+': up, right,
//                       down, left, zoomin, zoomout, fuse, panel, fire,
//                       util
//   wait N              N logic steps with nothing held
// Every segment holds at least one step and all of them fit the replay
// manager's record buffer. The text is treated as hostile: a bad line
// fails with its number and nothing is kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ReplayScript {
 public:
  // Steps of the same held buttons.
  struct Run {
    uint32_t m_uButtons = 0;
    uint32_t m_uSteps = 0;
  };
  struct Segment {
    std::string m_Name;
    std::vector<Run> m_Runs;
    uint32_t m_uSteps = 0;
  };

  static constexpr uint32_t kMaxSegments = 8;
  // One record a step: a segment fits the replay manager's buffer.
  static constexpr uint32_t kMaxSteps = 8400;
  static constexpr uint32_t kMaxName = 32;
  static constexpr uint32_t kMaxBytes = 1u << 16;

  // Reads the text; false with a message naming the line when it is bad,
  // and then no segment is kept.
  bool Parse(const std::string& text, std::string& error);
  const std::vector<Segment>& GetSegments() const { return m_Segments; }
  // The pad bit of a button name, or 0 when there is no such button.
  static uint32_t ButtonOf(const std::string& name);

 private:
  bool ParseLines(const std::string& text, std::string& error);

  std::vector<Segment> m_Segments;
};
