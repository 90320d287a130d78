/*
 * Writes the records of a match trace as text lines, reads them back strictly, and compares two
 * traces. Format and Parse share one fixed layout of words separated by single spaces, so a change
 * to one needs the same change in the other. Parse sorts lines into checks and ends and empties
 * both lists on any error. Agree then walks two parsed traces side by side and names the first
 * difference it finds.
 */
#include "match/MatchDriverTrace.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

namespace {

namespace sm = SessionMessages;

std::string TraceLineError(uint32_t line, const std::string& what) {
  return "match trace line " + std::to_string(line) + ": " + what;
}

// Lower-case hex of exactly the digits given, into value.
bool ParseHex(const std::string& text, size_t digits, uint64_t& value) {
  // An exact length keeps each field at its fixed width, and upper-case digits are refused.
  // Callers ask for at most 16 digits, which just fill the 64 bits.
  if (text.size() != digits) return false;
  uint64_t v = 0;
  for (char c : text) {
    uint32_t d;
    if (c >= '0' && c <= '9')
      d = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      d = static_cast<uint32_t>(c - 'a' + 10);
    else
      return false;
    // Each digit moves the earlier ones up by four bits: "2a" gives 2, then 2 * 16 + 10 = 42.
    v = v << 4 | d;
  }
  value = v;
  return true;
}

// A decimal count up to 2^32 - 1, no sign, no leading zeros.
bool ParseDecimal(const std::string& text, uint32_t& value) {
  if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0')) return false;
  uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  // Ten digits can exceed 32 bits, so the sum is kept in 64: 4294967295 passes and 4294967296 is
  // refused.
  if (n > 0xFFFFFFFFu) return false;
  value = static_cast<uint32_t>(n);
  return true;
}

// Splits at each single space, so two spaces in a row yield an empty word and the record's word
// count or a field test fails. A '\r' stays in the last word and makes that fail too.
std::vector<std::string> TraceWords(const std::string& line) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < line.size()) {
    size_t end = line.find(' ', start);
    if (end == std::string::npos) end = line.size();
    words.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

}  // namespace

// Writes 17 words. The hex fields are padded with zeros to 8, 2 and 16 digits because ParseHex
// demands those exact widths.
std::string MatchDriverTrace::Format(const Check& check) {
  // The longest head is 89 characters, with every decimal at ten digits, so nothing is cut off;
  // the longest tail is 52.
  char head[200];
  std::snprintf(head, sizeof head,
                "check %" PRIu32 " clock %" PRIu32 " land %" PRIu32 " %08" PRIx32 " task %" PRIu32 " %08" PRIx32
                " rand ",
                check.m_uNumber, check.m_Own.m_clock, check.m_Own.m_landSize, check.m_Own.m_landCrc,
                check.m_Own.m_taskSize, check.m_Own.m_taskCrc);
  std::string line = head;
  for (uint32_t i = 0; i < sm::kRandState_Size; ++i) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", check.m_Own.m_randState[i]);
    line += hex;
  }
  char tail[96];
  std::snprintf(tail, sizeof tail, " %s source %016" PRIx64 " hunks %" PRIu32 "\n",
                check.m_bInStep ? "instep" : "outofstep", check.m_uSource, check.m_uHunks);
  return line + tail;
}

// The stage and match names go out as they are. They must satisfy IsStateName, or Parse will
// refuse the line; a space inside one would shift every later word.
std::string MatchDriverTrace::Format(const End& end) {
  return "end " + end.m_Stage + " turn " + std::to_string(end.m_uTurn) + " match " + end.m_Match + " mode " +
         std::to_string(end.m_uMode) + " inplay " + (end.m_bInPlay ? "1" : "0") + "\n";
}

namespace {

// A stage or state name: letters, digits and '_', within the name bound.
bool IsStateName(const std::string& text) {
  if (text.empty() || text.size() > MatchDriverTrace::kMaxName) return false;
  for (char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

}  // namespace

bool MatchDriverTrace::ParseEnd(const std::vector<std::string>& w) {
  End e;
  uint32_t inPlay = 0;
  // The word count is tested first, and && stops at the first failure, so no index runs past the
  // end of w.
  const bool bGood = w.size() == 10 && w[0] == "end" && IsStateName(w[1]) && w[2] == "turn" &&
                     ParseDecimal(w[3], e.m_uTurn) && e.m_uTurn <= kMaxTurnState && w[4] == "match" &&
                     IsStateName(w[5]) && w[6] == "mode" && ParseDecimal(w[7], e.m_uMode) && e.m_uMode <= kMaxMode &&
                     w[8] == "inplay" && ParseDecimal(w[9], inPlay) && inPlay <= 1;
  // A full list is reported the same way as a malformed record. Nothing is stored until the whole
  // line has passed.
  if (!bGood || m_Ends.size() >= kMaxEnds) return false;
  e.m_Stage = w[1];
  e.m_Match = w[5];
  e.m_bInPlay = inPlay != 0;
  m_Ends.push_back(e);
  return true;
}

// Check and end lines may be mixed in any order, and each list keeps its own file order. A blank
// line is an error, though a newline after the last record is not; an empty text parses to no
// records.
bool MatchDriverTrace::Parse(const std::string& text, std::string& error) {
  m_Checks.clear();
  m_Ends.clear();
  if (text.size() > kMaxBytes) {
    error = "the match trace is larger than 4 MiB";
    return false;
  }
  uint32_t number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::vector<std::string> w = TraceWords(text.substr(start, end - start));
    start = end + 1;
    ++number;
    if (!w.empty() && w[0] == "end") {
      if (ParseEnd(w)) continue;
      m_Checks.clear();
      m_Ends.clear();
      error = TraceLineError(number, "not an end record");
      return false;
    }
    Check c;
    uint64_t v = 0;
    // The tests run in stages because ParseHex yields 64 bits, and v must be narrowed into each
    // checksum before it is used again. Each stage starts with bGood, which also guards the
    // indexing into w.
    bool bGood = w.size() == 17 && w[0] == "check" && ParseDecimal(w[1], c.m_uNumber) && w[2] == "clock" &&
                 ParseDecimal(w[3], c.m_Own.m_clock) && w[4] == "land" && ParseDecimal(w[5], c.m_Own.m_landSize) &&
                 ParseHex(w[6], 8, v);
    if (bGood) c.m_Own.m_landCrc = static_cast<uint32_t>(v);
    bGood = bGood && w[7] == "task" && ParseDecimal(w[8], c.m_Own.m_taskSize) && ParseHex(w[9], 8, v);
    if (bGood) c.m_Own.m_taskCrc = static_cast<uint32_t>(v);
    // The size test must come before the loop, so that every two-digit piece lies inside the word:
    // byte 3, for example, is read from characters 6 and 7.
    bGood = bGood && w[10] == "rand" && w[11].size() == 2 * sm::kRandState_Size;
    for (uint32_t i = 0; bGood && i < sm::kRandState_Size; ++i) {
      bGood = ParseHex(w[11].substr(2 * i, 2), 2, v);
      c.m_Own.m_randState[i] = static_cast<uint8_t>(v);
    }
    bGood = bGood && (w[12] == "instep" || w[12] == "outofstep") && w[13] == "source" &&
            ParseHex(w[14], 16, c.m_uSource) && w[15] == "hunks" && ParseDecimal(w[16], c.m_uHunks);
    if (!bGood) {
      m_Checks.clear();
      m_Ends.clear();
      error = TraceLineError(number, "not a check record");
      return false;
    }
    c.m_bInStep = w[12] == "instep";
    if (m_Checks.size() >= kMaxChecks) {
      m_Checks.clear();
      m_Ends.clear();
      error = TraceLineError(number, "too many checks");
      return false;
    }
    m_Checks.push_back(c);
  }
  return true;
}

// Passes only if both traces hold the same nonzero number of checks, all in step, with equal
// numbers and summaries. The source, the hunks and the end records are not compared. On success
// why is left as it was.
bool MatchDriverTrace::Agree(const MatchDriverTrace& a, const MatchDriverTrace& b, std::string& why) {
  const std::vector<Check>& ca = a.GetChecks();
  const std::vector<Check>& cb = b.GetChecks();
  // The shared part is compared before the lengths, so traces of 5 and 7 checks that differ at
  // index 2 report that difference and not the count.
  const size_t n = ca.size() < cb.size() ? ca.size() : cb.size();
  for (size_t i = 0; i < n; ++i) {
    const Check& x = ca[i];
    const Check& y = cb[i];
    // The position counts from 0 and is separate from the check's own number, which may differ
    // from it.
    const std::string at = "check " + std::to_string(i);
    if (x.m_uNumber != y.m_uNumber) {
      why = at + ": numbered " + std::to_string(x.m_uNumber) + " and " + std::to_string(y.m_uNumber);
      return false;
    }
    // One side marking the check out of step is enough to fail, even if the two summaries are
    // equal.
    if (!x.m_bInStep || !y.m_bInStep) {
      why = at + ": out of step";
      return false;
    }
    const sm::Summary& s = x.m_Own;
    const sm::Summary& t = y.m_Own;
    bool bRand = true;
    for (uint32_t k = 0; k < sm::kRandState_Size; ++k) bRand = bRand && s.m_randState[k] == t.m_randState[k];
    if (s.m_clock != t.m_clock || s.m_landSize != t.m_landSize || s.m_landCrc != t.m_landCrc ||
        s.m_taskSize != t.m_taskSize || s.m_taskCrc != t.m_taskCrc || !bRand) {
      why = at + ": the summaries differ";
      return false;
    }
  }
  if (ca.size() != cb.size()) {
    why = "one trace holds " + std::to_string(ca.size()) + " checks, the other " + std::to_string(cb.size());
    return false;
  }
  // Two empty traces would otherwise agree without proving anything; if only one is empty, the
  // size test has already failed.
  if (ca.empty()) {
    why = "no check was traced";
    return false;
  }
  return true;
}
