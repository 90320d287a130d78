/*
 * Turns a text list of sounds into tones and renders a tone as a WAV image in memory. Parse
 * carries the current section's bank, default length and base pitch from line to line, and gives
 * each sound a pitch by its position in the section. Wav is static and works from the tone alone,
 * relying on the ranges Parse has enforced for length and pitch.
 */
#include "ToneList.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

namespace {

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The whole word must be a finite number from lo to hi: "12x" fails because the conversion stops
// before the end. The output is written only on success, so a failed call leaves the old value.
bool Number(const std::string& s, float lo, float hi, float& out) {
  if (s.empty()) return false;
  char* pEnd = nullptr;
  const float v = std::strtof(s.c_str(), &pEnd);
  if (*pEnd != '\0' || !std::isfinite(v) || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Bank and sound names become path parts: letters, digits, '_', '-' and
// '.' (not leading), at most 64 bytes.
bool GoodName(const std::string& s) {
  if (s.empty() || s.size() > 64 || s[0] == '.') return false;
  for (char c : s)
    if (!std::isalnum((unsigned char)c) && c != '_' && c != '-' && c != '.') return false;
  return true;
}

void PutU16(std::string& out, uint32_t v) {
  out.push_back((char)(v & 0xFF));
  out.push_back((char)((v >> 8) & 0xFF));
}

void PutU32(std::string& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

}  // namespace

bool ToneList::Parse(const std::string& text, std::string* pError) {
  m_Tones.clear();
  std::istringstream in(text);
  std::string bank;
  float seconds = 0.0f, hertz = 0.0f;
  uint32_t position = 0;
  std::set<std::string> seen;
  int number = 0;
  for (std::string raw; std::getline(in, raw);) {
    ++number;
    const size_t hash = raw.find('#');
    // A '#' anywhere in the line starts a comment. Splitting at white space also drops the
    // carriage return of a CR LF line.
    const std::vector<std::string> w = Words(hash == std::string::npos ? raw : raw.substr(0, hash));
    if (w.empty()) continue;
    auto fail = [&](const std::string& why) {
      *pError = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    if (w[0].front() == '[') {
      if (w.size() != 3 || w[2].back() != ']') return fail("a section is \"[Bank seconds hertz]\"");
      bank = w[0].substr(1);
      if (!GoodName(bank)) return fail("bad bank name");
      if (!Number(w[1], 0.01f, kMaxSeconds, seconds)) return fail("a length of 0.01 to 60 seconds expected");
      // The last word still carries the bracket: "[Bank 1.5 440]" splits into "[Bank", "1.5" and
      // "440]".
      if (!Number(w[2].substr(0, w[2].size() - 1), 20.0f, 2000.0f, hertz))
        return fail("a pitch of 20 to 2000 Hz expected");
      position = 0;
      continue;
    }
    if (bank.empty()) return fail("a sound before the first section");
    if (w.size() > 2 || !GoodName(w[0])) return fail("a sound name, optionally with its length, expected");
    Tone tone{bank, w[0], seconds, 0.0f};
    if (w.size() == 2 && !Number(w[1], 0.01f, kMaxSeconds, tone.seconds))
      return fail("a length of 0.01 to 60 seconds expected");
    // The bank is part of the key, so two banks may use the same sound name, and a bank opened
    // again still clashes with its earlier sounds.
    if (!seen.insert(bank + "/" + tone.name).second) return fail(bank + "/" + tone.name + " listed twice");
    // Position 0 keeps the section's pitch, 12 doubles it, 23 is the highest and 24 starts over.
    // From the top pitch of 2000 Hz that reaches about 7551 Hz, below half the sample rate.
    tone.hertz = hertz * std::pow(2.0f, (float)(position % 24) / 12.0f);
    ++position;
    m_Tones.push_back(tone);
  }
  if (m_Tones.empty()) {
    *pError = "no sounds";
    return false;
  }
  return true;
}

std::string ToneList::Wav(const Tone& tone) {
  const uint32_t frames = (uint32_t)std::lround(tone.seconds * (float)kSampleRate);
  // 22050 / 200 gives 110 frames, about 5 ms.
  const uint32_t fade = kSampleRate / 200;
  const uint32_t dataBytes = frames * 2;
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own eight bytes: the 44-byte header less 8 is 36.
  PutU32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 1);  // mono
  PutU32(out, kSampleRate);
  PutU32(out, kSampleRate * 2);
  PutU16(out, 2);
  PutU16(out, 16);
  out += "data";
  PutU32(out, dataBytes);
  const double step = 2.0 * 3.14159265358979323846 * (double)tone.hertz / (double)kSampleRate;
  for (uint32_t i = 0; i < frames; ++i) {
    double gain = 0.25;
    if (i < fade) gain *= (double)i / (double)fade;
    if (frames - i < fade) gain *= (double)(frames - i) / (double)fade;
    const long v = std::lround(std::sin(step * (double)i) * gain * 32767.0);
    PutU16(out, (uint32_t)(uint16_t)(int16_t)v);
  }
  return out;
}
