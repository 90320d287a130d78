// The installed sounds against the sound service's own name tables: every
// name any bank can be asked for, by bank id and index as the game asks,
// is a WAV file the audio player's reader opens. A name added to a table
// without its sound in the data fails here.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "TestDataPaths.h"
#include "platform/WavReader.h"
#include "sound/SoundMan.h"

namespace fs = std::filesystem;

namespace {

// One past the largest index any table has.
uint32_t IndexBound() {
  return std::max({kNumSpeechBankIDNames, kNumMusicBankIDNames, kNumMiscBankIDNames, kNumGameBankIDNames,
                   kNumRuvaGameBankIDNames, kNumFrontEndBankIDNames, kNumCaveBankIDNames, kNumEnglandBankIDNames,
                   kNumFunFairBankIDNames, kNumGraveyardBankIDNames, kNumShopBankIDNames});
}

TEST(SoundData, EveryNameOfEveryBankIsAnInstalledSound) {
  std::vector<std::string> missing;
  uint32_t named = 0;
  for (uint32_t bank = 0; bank < SoundMan::kNumBanks; ++bank) {
    for (uint32_t index = 0; index < IndexBound(); ++index) {
      const char* pName = GetSoundNameFromID(SoundMan::_BankNames[bank], index);
      if (!pName) continue;
      ++named;
      // The audio manager's own path: "Audio/<bank>/<sound>.wav".
      const fs::path path = fs::path(ZYM_AUDIO_DIR) / (std::string(pName) + ".wav");
      WavReader reader;
      if (reader.Open(path.c_str()) != kWavOk || reader.GetFileFrames() == 0) missing.push_back(pName);
    }
  }
  // Sixteen voices of the full speech table alone.
  EXPECT_GE(named, SoundMan::kNumSpeechBanks * kNumSpeechBankIDNames);
  std::string list;
  for (const std::string& name : missing) list += " " + name;
  EXPECT_TRUE(missing.empty()) << missing.size() << " sounds the game can ask for are not installed:" << list;
}

}  // namespace
