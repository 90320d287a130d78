// ThemeMan: the service that names the 17 landscape themes and loads what
// belongs to the current theme (held by the common game data): its bundle
// of graphical resources, its music, its ambience sound bank and its
// colours; in golf games it plays the theme's ambience, a looping sound and
// up to three channels of sounds at random delays drawn from the
// presentation random stream (the ambience changes no game state).
#pragma once

#include <cstdint>

#include "XApp/Service.h"
#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"

class BaseSound;
class RandomSound;
class TaskObject;

// The landscape themes; kThemeNone (19) is no theme.
enum ThemeEnum : uint32_t {
  kThemeManhattan = 0,
  kThemeMedieval = 1,
  kThemeSport = 2,
  kThemeConstruction = 3,
  kThemeCheese = 4,
  kThemeWarzone = 5,
  kThemeArmageddon = 6,
  kThemeArctic = 7,
  kThemeHawaii = 8,
  kThemeHell = 9,
  kThemeJungle = 10,
  kThemeLondon = 11,
  kThemeSpace = 12,
  kThemeEngland = 13,
  kThemeFunFair = 14,
  kThemeGraveyard = 15,
  kThemePirateCave = 16,
  kNumThemes = 17,
  kThemeNone = 19,
};

// The theme names by theme, and the pattern of a theme bundle's path.
extern const char* const kThemeNames[kNumThemes];
inline constexpr const char* kThemeBundlePathPattern = "bundles:/%s.bdl";

ZYM_DECLARE_CLASS(ThemeMan);

class ThemeMan : public Service {
  ZYM_CLASS_EX(ThemeMan, XServiceClass);

 public:
  // Resource flags of LoadResources and UnloadResources.
  static constexpr uint32_t kLoadBundle = 1;
  static constexpr uint32_t kLoadColours = 2;
  static constexpr uint32_t kLoadMusic = 4;
  static constexpr uint32_t kLoadAmbience = 8;
  static constexpr uint32_t kLoadAll = 255;
  // The sound bank of the ambience.
  static constexpr uint32_t kAmbienceBank = 21;
  static constexpr uint32_t kNumChannels = 3;
  static constexpr uint32_t kMaxChannelSounds = 10;
  // The game type of golf games and the flow state of a game in play.
  static constexpr uint32_t kGolfGameType = 5;
  static constexpr uint32_t kFlowStateInGame = 5;
  // The colour the getters give with no colour theme loaded.
  static constexpr XColor4ub kDefaultColour = {255, 255, 255, 255};

  // One timed channel of ambient sounds.
  struct Channel {
    ZymPtr<RandomSound> pRandom;
    uint32_t due = 0;
    uint32_t minDelay = 0;
    uint32_t maxDelay = 0;
    uint32_t count = 0;
    uint32_t indices[kMaxChannelSounds] = {};
    bool bRandom = true;
    uint32_t next = 0;
    int32_t bank = -1;
  };

  static ThemeMan* c_pTheInstance;

  // Starts with the theme England (13) and nothing loaded, and reads the
  // colours.
  ThemeMan();
  ~ThemeMan() override;

  // The theme's name; empty for a value that is no theme.
  static const char* GetThemeName(uint32_t theme);
  // The loaded bundle theme's name; empty while none is loaded.
  const char* GetThemeName() const { return GetThemeName(m_nBundleTheme); }
  static uint32_t GetTheme();
  // Sets the current theme and has the menus read their rectangles again.
  static void SetTheme(uint32_t theme);
  static bool IsThemeLava(uint32_t theme) { return theme == kThemeHell || theme == kThemeSpace; }
  static bool IsThemeOriginalPack(uint32_t theme) { return theme >= kThemeArctic && theme <= kThemeSpace; }
  // Always England.
  static uint32_t ChooseRandomTheme(bool) { return kThemeEngland; }
  // The colours of the colour theme; kDefaultColour while none is loaded.
  XColor4ub GetThemeColour() const;
  XColor4ub GetTextColour() const;

  void LoadResources(uint32_t flags);
  void UnloadResources(uint32_t flags);
  // Starts the current theme's ambience (the timed channels in golf games).
  void PlayAmbience();
  // Registers the colour tokens and parses "Theme.txt".
  void LoadTweaks();
  // Plays the channels' due sounds in a golf game in play; returns 16.
  int32_t LogicUpdate(uint32_t time) override;

  int32_t GetBundleTheme() const { return m_nBundleTheme; }
  int32_t GetColourTheme() const { return m_nColourTheme; }
  int32_t GetMusicKey() const { return m_nMusicKey; }
  int32_t GetAmbienceTheme() const { return m_nAmbienceTheme; }
  const XString& GetBundlePath() const { return m_BundlePath; }
  const Channel& GetChannel(uint32_t i) const { return m_Channels[i]; }
  BaseSound* GetAmbienceSound(uint32_t i) const;
  bool IsAmbiencePlaying() const { return m_bAmbiencePlaying; }

 private:
  void ReleaseSound(ZymPtr<BaseSound>& pSound);
  void ReleaseChannelSounds();
  void ResetChannels();
  // The task manager's time plus the channel's minimum delay and a draw of
  // the presentation random stream below the spread.
  static uint32_t NextDue(uint32_t now, const Channel& channel);

  int32_t m_nBundleTheme = kThemeNone;
  int32_t m_nColourTheme = kThemeNone;
  int32_t m_nMusicKey = kThemeNone;
  int32_t m_nAmbienceTheme = kThemeNone;
  XColor4ub m_ThemeColours[kNumThemes];
  XColor4ub m_TextColours[kNumThemes];
  XString m_BundlePath;
  ZymPtr<BaseSound> m_pAmbience[2];
  // The task the ambience sounds were made under.
  ZymPtr<TaskObject> m_pAmbienceParent;
  Channel m_Channels[kNumChannels];
  bool m_bAmbiencePlaying = false;
};
