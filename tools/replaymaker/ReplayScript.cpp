#include "ReplayScript.h"

#include <cstdio>
#include <sstream>

namespace {

struct ReplayButtonName {
  const char* m_pName;
  uint32_t m_uBit;
};

// The pad's button bits of the key-binding actions a creature answers to.
constexpr ReplayButtonName kReplayButtons[] = {
    {"up", 0x0008},      {"right", 0x0010}, {"down", 0x0020},  {"left", 0x0040}, {"zoomin", 0x0080},
    {"zoomout", 0x0100}, {"fuse", 0x0200},  {"panel", 0x0400}, {"fire", 0x0800}, {"util", 0x1000},
};

// A count of 1 to most in decimal digits alone, or 0.
uint32_t ParseSteps(const std::string& text, uint32_t most) {
  if (text.empty() || text.size() > 9) return 0;
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + uint32_t(c - '0');
  }
  return value >= 1 && value <= most ? value : 0;
}

bool IsSegmentName(const std::string& text) {
  if (text.empty() || text.size() > ReplayScript::kMaxName) return false;
  for (char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

std::string ReplayLineError(uint32_t line, const char* pWhat) {
  char text[160];
  std::snprintf(text, sizeof text, "line %u: %s", (unsigned)line, pWhat);
  return text;
}

}  // namespace

uint32_t ReplayScript::ButtonOf(const std::string& name) {
  for (const ReplayButtonName& b : kReplayButtons)
    if (name == b.m_pName) return b.m_uBit;
  return 0;
}

bool ReplayScript::Parse(const std::string& text, std::string& error) {
  m_Segments.clear();
  if (!ParseLines(text, error)) {
    m_Segments.clear();
    return false;
  }
  return true;
}

bool ReplayScript::ParseLines(const std::string& text, std::string& error) {
  if (text.size() > kMaxBytes) {
    error = "the text is larger than its bound";
    return false;
  }
  if (text.find('\0') != std::string::npos) {
    error = "the text holds a zero byte";
    return false;
  }
  std::istringstream lines(text);
  std::string line;
  uint32_t number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    std::string word;
    while (words >> word && w.size() < 4) w.push_back(word);
    if (w.empty()) continue;
    if (w.size() > 3) {
      error = ReplayLineError(number, "too many words");
      return false;
    }
    if (w[0] == "segment") {
      if (w.size() != 2 || !IsSegmentName(w[1])) {
        error = ReplayLineError(number, "a segment needs one name of letters, digits and '_'");
        return false;
      }
      if (!m_Segments.empty() && m_Segments.back().m_uSteps == 0) {
        error = ReplayLineError(number, "the segment before holds no step");
        return false;
      }
      if (m_Segments.size() >= kMaxSegments) {
        error = ReplayLineError(number, "more than eight segments");
        return false;
      }
      m_Segments.push_back(Segment{w[1], {}, 0});
      continue;
    }
    Run run;
    std::string count;
    if (w[0] == "wait" && w.size() == 2) {
      count = w[1];
    } else if (w[0] == "hold" && w.size() == 3) {
      size_t start = 0;
      while (start <= w[1].size()) {
        size_t plus = w[1].find('+', start);
        if (plus == std::string::npos) plus = w[1].size();
        const uint32_t bit = ButtonOf(w[1].substr(start, plus - start));
        if (!bit) {
          error = ReplayLineError(number, "no such button");
          return false;
        }
        run.m_uButtons |= bit;
        start = plus + 1;
      }
      count = w[2];
    } else {
      error = ReplayLineError(number, "expected segment, hold or wait");
      return false;
    }
    if (m_Segments.empty()) {
      error = ReplayLineError(number, "a step before the first segment");
      return false;
    }
    Segment& segment = m_Segments.back();
    run.m_uSteps = ParseSteps(count, kMaxSteps);
    if (!run.m_uSteps || run.m_uSteps > kMaxSteps - segment.m_uSteps) {
      error = ReplayLineError(number, "the steps are not a count that fits the segment");
      return false;
    }
    segment.m_uSteps += run.m_uSteps;
    segment.m_Runs.push_back(run);
  }
  if (m_Segments.empty()) {
    error = "no segment";
    return false;
  }
  if (m_Segments.back().m_uSteps == 0) {
    error = ReplayLineError(number, "the last segment holds no step");
    return false;
  }
  return true;
}
