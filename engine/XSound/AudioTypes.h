// Value types of the sound unit: the sound categories, the properties a
// playing sound reports as changed, the environment setting and the record
// that names a sound.
#pragma once

#include "XBase/ZymBase.h"

// A sound's category chooses its voice and the gain it plays at.
enum eAudioCategory : uint32_t {
  kAudioCategory_Music = 0,     // voice 0 only, always looping
  kAudioCategory_FrontEnd = 1,  // first free voice of 1 to 15
  kAudioCategory_GameSfx = 2,   // first free voice of 1 to 15 (the default)
  kAudioCategory_Count = 3,
};

// The property of a sound instance that changed.
enum SoundProperty : uint32_t {
  kSoundProperty_Volume = 1,
  kSoundProperty_Pitch = 4,
  kSoundProperty_Pan = 5,
};

// Reverberation environment; this platform has only the plain one.
enum SoundEnvironment : uint32_t {
  kSoundEnvironment_None = 0,
};

// Names a sound: its bank and its own name, each NUL-terminated text of at
// most 63 characters. Copied by value.
struct SoundResource {
  static constexpr uint32_t kNameSize = 64;
  char m_szBankName[kNameSize];
  char m_szSoundName[kNameSize];

  // The record with both names, each cut to 63 characters (null for empty).
  static SoundResource Make(const char* pBankName, const char* pSoundName);
};
