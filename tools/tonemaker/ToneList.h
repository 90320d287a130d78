// The list of placeholder sounds the tone maker makes (data/audio/Tones.txt)
// and the WAV image of one tone. Sections "[Bank seconds hertz]" open a
// bank (a folder of sound files) with its default length and the pitch of
// its first sound; each line below names one sound, optionally with a
// length of its own. Each further sound of a section is a semitone above
// the one before, up two octaves and round again, so that neighbours can be
// told apart by ear.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ToneList {
 public:
  struct Tone {
    std::string bank, name;
    float seconds = 0.0f;
    float hertz = 0.0f;
  };

  static constexpr uint32_t kSampleRate = 22050;
  // The longest tone taken: a minute.
  static constexpr float kMaxSeconds = 60.0f;

  // False with the line at fault in *pError.
  bool Parse(const std::string& text, std::string* pError);
  const std::vector<Tone>& GetTones() const { return m_Tones; }

  // A 16-bit mono PCM WAV file of the tone: a sine at a quarter of full
  // scale, faded in and out over 5 ms so that it starts and ends without a
  // click.
  static std::string Wav(const Tone& tone);

 private:
  std::vector<Tone> m_Tones;
};
