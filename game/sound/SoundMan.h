// SoundMan: the game's sound service. Every sound of the game is a bank and
// an index into that bank's table of names; the service turns the pair into
// the name "<bank>/<sound>", which the audio manager plays as the file
// "Audio/<bank>/<sound>.wav", once or through a sound instance. It also
// selects, starts and frees the music, which is a sound task of its own.
// Banks are never loaded on this platform (every sound is a file of its
// own), so the bank and speech-bank operations keep empty bookkeeping only.
#pragma once

#include <cstdint>

#include "XApp/Service.h"
#include "XBase/ZymPtr.h"
#include "XSound/AudioTypes.h"
#include "XSound/SoundInstance.h"

class BaseSound;
class Message;
class IXAudioManager;
class TaskObject;

// The sound-name tables: each bank with sounds has one, indexed by sound
// index; the 16 speech banks share the speech table. Empty entries are null.
inline constexpr uint32_t kNumSpeechBankIDNames = 54;
inline constexpr uint32_t kNumMusicBankIDNames = 10;
inline constexpr uint32_t kNumMiscBankIDNames = 64;
inline constexpr uint32_t kNumGameBankIDNames = 80;
inline constexpr uint32_t kNumRuvaGameBankIDNames = 172;
inline constexpr uint32_t kNumFrontEndBankIDNames = 12;
inline constexpr uint32_t kNumCaveBankIDNames = 24;
inline constexpr uint32_t kNumEnglandBankIDNames = 24;
inline constexpr uint32_t kNumFunFairBankIDNames = 16;
inline constexpr uint32_t kNumGraveyardBankIDNames = 22;
inline constexpr uint32_t kNumShopBankIDNames = 2;
extern const char* const g_sSpeechBankIDNames[kNumSpeechBankIDNames];
extern const char* const g_sMusicBankIDNames[kNumMusicBankIDNames];
extern const char* const g_sMiscBankIDNames[kNumMiscBankIDNames];
extern const char* const g_sGameBankIDNames[kNumGameBankIDNames];
extern const char* const g_sRuvaGameBankIDNames[kNumRuvaGameBankIDNames];
extern const char* const g_sFrontEndBankIDNames[kNumFrontEndBankIDNames];
extern const char* const g_sCaveBankIDNames[kNumCaveBankIDNames];
extern const char* const g_sEnglandBankIDNames[kNumEnglandBankIDNames];
extern const char* const g_sFunFairBankIDNames[kNumFunFairBankIDNames];
extern const char* const g_sGraveyardBankIDNames[kNumGraveyardBankIDNames];
extern const char* const g_sShopBankIDNames[kNumShopBankIDNames];

// Size of the shared name buffer, with its terminating NUL.
inline constexpr uint32_t kSoundNameBufferSize = 128;

// The name "<bank name>/<sound name>" of a sound, written into one buffer
// shared by every call and valid until the next call. The bank name is
// matched exactly. A bank without a table, an index beyond its table and an
// empty entry have no name: the result is null and the buffer is left alone.
const char* GetSoundNameFromID(const char* pBankName, uint32_t index);

// Music started and not yet freed.
extern bool g_bIsMusicPlaying;

ZYM_DECLARE_CLASS(SoundMan);

class SoundMan : public Service {
  ZYM_CLASS_EX(SoundMan, XServiceClass);

 public:
  // 0 to 26 name the banks; 27 to 35 are music ids.
  enum BankID : uint32_t {
    kBank_English = 0,
    kBank_French,
    kBank_Italian,
    kBank_German,
    kBank_Spanish,
    kBank_AngryScots,
    kBank_USSports,
    kBank_Scouser,
    kBank_Advertising,
    kBank_SoulMan,
    kBank_Cad,
    kBank_StiffUpperLip,
    kBank_DrillSergeant,
    kBank_Alien,
    kBank_SurferBabe,
    kBank_Ruvovododu,
    kBank_Misc,
    kBank_FrontEnd,
    kBank_Game,
    kBank_RuvaGame,
    kBank_Shop,
    kBank_Backgrounds,
    kBank_Cave,
    kBank_England,
    kBank_Funfair,
    kBank_Graveyard,
    kBank_Music,
    kNumBanks,  // 27
    kMusic_FrontEnd = 28,
    kMusic_England = 29,
    kMusic_Graveyard = 30,
    kMusic_PirateCave = 31,
    kMusic_Carnival = 32,
    kMusic_Challenge = 33,
    kMusic_Credits = 34,
    kMusic_SuddenDeath = 35,
  };
  static constexpr uint32_t kNumSpeechBanks = 16;
  static constexpr int32_t kNoMusic = -1;
  // Bank bookkeeping sizes.
  static constexpr uint32_t kNumBankSlots = 9;
  static constexpr uint32_t kNumBankHandles = 35;

  // The bank names by BankID, and the display text keys of the speech banks.
  static const char* const _BankNames[kNumBanks];
  static const char* const _BankNamesTextDB[kNumSpeechBanks];

  static SoundMan* c_pTheInstance;

  // The millisecond clock the random music is picked by (the engine clock
  // unless a test replaces it); returns the previous one. Null restores the
  // engine clock.
  typedef uint32_t (*ClockFn)();
  static ClockFn SetClock(ClockFn pClock);

  SoundMan();
  ~SoundMan() override;

  // The start message runs Initialize, the end message CleanUp.
  ZRESULT HandleMessage(const Message* pMessage) override;
  // Empties the bank bookkeeping and takes the audio manager.
  void Initialize();
  void CleanUp() {}

  // The category a bank's sounds play in: front end for bank 17, music for
  // bank 26, game effects for every other bank.
  static eAudioCategory GetCategory(uint32_t bank);
  // Plays the sound once in its bank's category (nothing for a sound
  // without a name or without an audio manager). A bank and index without
  // a name give an error line, once per pair, here and in CreateSound.
  static void PlaySound(BankID bank, uint32_t index);
  // A new sound instance of the sound; none for a sound without a name or
  // without an audio manager.
  static ZymPtr<SoundInstance> CreateSound(BankID bank, uint32_t index);
  // The audio manager's bank ids are the game's.
  static uint32_t GetZymBankID(BankID bank) { return bank; }
  static const char* const* GetSpeechTextArray() { return _BankNamesTextDB; }
  // The music table's entry for a music id (28 to 35); -1 for any other id.
  static int32_t GetMusicTrack(int32_t id);

  // Sudden death begins: the sting plays once, and the sudden-death music
  // replaces the music (without a sound manager only the sting is asked).
  static void StartSuddenDeath();

  // Unless frozen, the id becomes the music to play next.
  void LoadMusic(BankID id);
  // Unless frozen, selects one of the theme tracks by the system clock,
  // avoiding the last and the current music where it can.
  void LoadRandomMusic();
  // Starts the selected music unless music is already playing.
  void PlayMusic();
  // Unless frozen, stops and drops the music, remembering its id as the
  // last music (except the front-end and credits music).
  void FreeMusic();
  // While frozen, music selection and freeing do nothing.
  void FreezeBankLoading(bool bFreeze) { m_bFrozen = bFreeze ? 1 : 0; }

  // Banks are never loaded on this platform: these do nothing.
  void LoadBank(BankID, bool, const char*, uint8_t*, uint32_t) {}
  void FreeBank(BankID) {}
  void LoadSpeechBanks() {}
  void FreeSpeechBanks() {}
  // Frees the banks whose slot is marked for release; none ever is.
  void GarbageCollect();

  bool IsFrozen() const { return m_bFrozen != 0; }
  int32_t GetLastMusic() const { return m_nLastMusic; }
  int32_t GetCurrentMusic() const { return m_nCurrentMusic; }
  int32_t GetSelectedMusic() const { return m_nSelectedMusic; }
  BaseSound* GetMusic() const { return m_pMusic; }
  TaskObject* GetMusicParent() const { return m_pMusicParent; }
  IXAudioManager* GetAudioManager() const { return m_pAudio; }

  // The four tracks a random choice offers: the theme music.
  static const int32_t kRandomMusic[4];

 private:
  static ClockFn c_pClock;

  struct BankSlot {
    uint32_t m_nState;
    int32_t m_nHandleIndex;
  };
  // Bank slots and handles all empty.
  void ClearBanks();

  uint8_t m_bFrozen = 0;
  int32_t m_nLastMusic = kNoMusic;
  int32_t m_nCurrentMusic = kNoMusic;
  int32_t m_nSelectedMusic = kNoMusic;
  ZymPtr<BaseSound> m_pMusic;
  ZymPtr<TaskObject> m_pMusicParent;
  BankSlot m_BankSlots[kNumBankSlots];
  int32_t m_BankHandles[kNumBankHandles];
  uint32_t m_nBankCount = 0;
  IXAudioManager* m_pAudio = nullptr;
};
