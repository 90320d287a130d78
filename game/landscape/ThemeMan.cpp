/*
 * Keeps the resources of the current landscape theme loaded and plays its ambience. The theme
 * number lives in CommonGameData; the manager records separately which theme its bundle, music,
 * ambience bank and colours were last loaded for, so LoadResources reloads just the parts whose
 * record differs. UnloadResources works from those same records. The order of use is SetTheme,
 * LoadResources, then PlayAmbience, which in golf games copies a constant setup into the timed
 * channels. LogicUpdate then plays a channel once its due time has passed and asks NextDue for the
 * following one.
 */
#include "landscape/ThemeMan.h"

#include <cstdio>

#include "XApp/BaseTask.h"
#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "backdrop/api/IBackdrop.h"
#include "base/PlobsVAZUnit.h"
#include "core/ParserMan.h"
#include "data/CommonGameData.h"
#include "flow/api/IGameFlow.h"
#include "frontend/api/IFrontEnd.h"
#include "sound/BaseSound.h"
#include "sound/RandomSound.h"
#include "sound/SoundMan.h"
#include "sound/SoundService.h"
#include "tasks/TaskMan.h"
#include "tasks/TaskObject.h"
#include "widgets/api/IMenus.h"

ZYM_DEFINE_CLASS_FULL(ThemeMan, XServiceClass, Service, PlobsVAZ, kCategory_Service, 0, nullptr, 0x3C5E8A17, 0x92D4,
                      0x4B6F, 0xA1C3, 0x7E20F9B4D615);
ZYM_INTERFACE_MAP(ThemeMan, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

// Indexed by theme number, so the order has to match ThemeEnum. The strings also serve as keys:
// entry 0 gives the bundle file Manhattan.bdl and the colour tokens Manhattan_ThemeColour and
// Manhattan_TextColour, so renaming an entry changes both lookups.
const char* const kThemeNames[kNumThemes] = {
    "Manhattan", "Medieval", "Sport",  "Construction", "Cheese",  "Warzone", "Armageddon", "Arctic",     "Hawaii",
    "Hell",      "Jungle",   "London", "Space",        "England", "FunFair", "Graveyard",  "PirateCave",
};

ThemeMan* ThemeMan::c_pTheInstance = nullptr;

namespace {

// The ambience bank's name by theme.
const char* const kAmbienceBankNames[kNumThemes] = {
    "Ambient_Manhattan",
    "Ambient_Medieval",
    "Ambient_Sports",
    "Ambient_Construction",
    "Ambient_Cheese",
    "Ambient_Warzone",
    "Ambient_Warzone",
    "Ambient_Arctic",
    "Ambient_Hawaii",
    "Ambient_Hell",
    "Ambient_Jungle",
    "Ambient_London",
    "Ambient_Space",
    "England",
    "Funfair",
    "Graveyard",
    "Cave",
};

// The golf ambience of a theme: the looping sound and three channels.
struct ChannelSetup {
  bool bRandom;
  // How many leading entries of indices are used, at most kMaxChannelSounds (10). A count above
  // the listed indices would take in zero-filled entries and play sound 0; a count of 0 leaves the
  // channel idle.
  uint32_t count;
  uint32_t indices[ThemeMan::kMaxChannelSounds];
  uint32_t minDelay, maxDelay;
};
struct GolfAmbience {
  // The setups below use banks 22 to 25, not kAmbienceBank (21), which is the one LoadResources
  // fills.
  uint32_t bank, loop;
  ChannelSetup channels[ThemeMan::kNumChannels];
};

const GolfAmbience kFunFair = {
    24, 0, {{false, 5, {1, 2, 3, 4, 5}, 30000, 30000}, {true, 1, {6}, 60000, 90000}, {true, 0, {}, 0, 0}}};
const GolfAmbience kGraveyard = {
    25, 0, {{true, 3, {2, 3, 4}, 20000, 30000}, {true, 3, {1, 5, 7}, 30000, 60000}, {true, 0, {}, 0, 0}}};
const GolfAmbience kPirateCave = {22,
                                  0,
                                  {{true, 4, {7, 8, 9, 10}, 3000, 10000},
                                   {true, 8, {3, 4, 5, 6, 1, 2, 11, 12}, 5000, 20000},
                                   {true, 5, {13, 14, 15, 16, 17}, 30000, 60000}}};
const GolfAmbience kOtherThemes = {23,
                                   2,
                                   {{true, 9, {3, 4, 5, 6, 7, 8, 9, 10, 11}, 10000, 20000},
                                    {true, 4, {12, 13, 14, 18}, 60000, 90000},
                                    {true, 0, {}, 0, 0}}};

// The music bank of a golf game by music key; -1 for none.
int32_t MusicOfKey(int32_t key) {
  switch (key) {
    case kThemeEngland:
      return SoundMan::kMusic_England;
    case kThemeFunFair:
      return SoundMan::kMusic_Carnival;
    case kThemeGraveyard:
      return SoundMan::kMusic_Graveyard;
    case kThemePirateCave:
      return SoundMan::kMusic_PirateCave;
    // Not a theme number: LoadResources passes 18 whatever the theme is when the Ruva game type is
    // 3 or more.
    case 18:
      return SoundMan::kMusic_Challenge;
    default:
      return -1;
  }
}

}  // namespace

ThemeMan::ThemeMan() {
  // Filled before LoadTweaks, which returns early without a parser and would otherwise leave the
  // colours unset.
  for (uint32_t i = 0; i < kNumThemes; ++i) m_ThemeColours[i] = m_TextColours[i] = kDefaultColour;
  ResetChannels();
  c_pTheInstance = this;
  // A manager made without the game data (read from an archive, say) has
  // no theme to reset.
  if (CommonGameData::c_pTheInstance) CommonGameData::SetTheme(kThemeEngland);
  g_Menus->LoadMenuTweaks();
  LoadTweaks();
}

ThemeMan::~ThemeMan() {
  // Frees the ambience only if an ambience theme is recorded. The two releases after it catch
  // looping sounds that PlayAmbience started without one; if the sounds are already gone they do
  // nothing.
  UnloadResources(kLoadAll);
  ReleaseSound(m_pAmbience[0]);
  ReleaseSound(m_pAmbience[1]);
  // A newer manager may have taken over the pointer, so it is cleared only while it still names
  // this one.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

const char* ThemeMan::GetThemeName(uint32_t theme) { return theme < kNumThemes ? kThemeNames[theme] : ""; }

uint32_t ThemeMan::GetTheme() { return CommonGameData::GetTheme(); }

// Changes the shared theme number only. The loaded bundle, music, bank and colours stay those of
// the old theme until LoadResources is called.
void ThemeMan::SetTheme(uint32_t theme) {
  CommonGameData::SetTheme(theme);
  g_Menus->LoadMenuTweaks();
}

XColor4ub ThemeMan::GetThemeColour() const {
  // The cast turns a negative number into a huge one, so one comparison rejects it along with
  // kThemeNone (19).
  return (uint32_t)m_nColourTheme < kNumThemes ? m_ThemeColours[m_nColourTheme] : kDefaultColour;
}

XColor4ub ThemeMan::GetTextColour() const {
  return (uint32_t)m_nColourTheme < kNumThemes ? m_TextColours[m_nColourTheme] : kDefaultColour;
}

BaseSound* ThemeMan::GetAmbienceSound(uint32_t i) const { return i < 2 ? m_pAmbience[i].Get() : nullptr; }

void ThemeMan::LoadTweaks() {
  ParserMan* pParser = ParserMan::c_pTheInstance;
  if (!pParser) return;
  char name[64];
  for (uint32_t i = 0; i < kNumThemes; ++i) {
    std::snprintf(name, sizeof(name), "%s_ThemeColour", kThemeNames[i]);
    pParser->SetTokenColor4(name, &m_ThemeColours[i], 1);
    std::snprintf(name, sizeof(name), "%s_TextColour", kThemeNames[i]);
    pParser->SetTokenColor4(name, &m_TextColours[i], 1);
  }
  // Comes after the loop because the parser must know all the colour tokens before it meets them
  // in the file.
  pParser->ParseFile(11);
}

void ThemeMan::LoadResources(uint32_t flags) {
  const uint32_t theme = GetTheme();
  // Does nothing if this theme's bundle is already recorded, so repeated calls are cheap.
  if ((flags & kLoadBundle) && (int32_t)theme != m_nBundleTheme) {
    UnloadResources(kLoadBundle);
    m_BundlePath = "";
    if (theme < kNumThemes) {
      char path[64];
      std::snprintf(path, sizeof(path), kThemeBundlePathPattern, kThemeNames[theme]);
      m_BundlePath = path;
      if (GRM::LoadBundle(m_BundlePath) < 0)
        g_PlobsVAZ_LogContext.Warning().PrintF("ThemeMan: the bundle %s did not load\n", path);
    } else if (theme != kThemeNone) {
      g_PlobsVAZ_LogContext.Warning().PrintF("ThemeMan: theme %u has no bundle\n", theme);
    }
    // Recorded even when the load failed or the theme has no bundle, so the warning is not
    // repeated and the load not retried until the theme changes or the bundle is unloaded.
    m_nBundleTheme = (int32_t)theme;
    g_Backdrop->SetBackgroundTheme();
  }
  if (flags & kLoadMusic) {
    // The key is the theme for Ruva game types 0 to 2 and otherwise 18, which lies outside the
    // themes (0 to 16) and differs from kThemeNone (19). With 18, a change of theme alone does not
    // restart the music.
    const int32_t key = CommonGameData::GetRuvaGameType() < 3 ? (int32_t)theme : 18;
    if (key != m_nMusicKey) {
      UnloadResources(kLoadMusic);
      if (SoundService* pSound = SoundService::Running()) {
        if (CommonGameData::GetGameType() == kGolfGameType) {
          const int32_t music = MusicOfKey(key);
          // Golf themes without music of their own, such as Manhattan (key 0, giving -1), end up
          // silent: the old music has already been freed above.
          if (music >= 0) pSound->LoadMusic((uint32_t)music);
        } else {
          pSound->LoadRandomMusic();
        }
      }
      m_nMusicKey = key;
    }
  }
  if ((flags & kLoadAmbience) && (int32_t)theme != m_nAmbienceTheme) {
    UnloadResources(kLoadAmbience);
    if (SoundService* pSound = SoundService::Running())
      pSound->LoadBank(kAmbienceBank, false, theme < kNumThemes ? kAmbienceBankNames[theme] : nullptr);
    m_nAmbienceTheme = (int32_t)theme;
  }
  // Nothing is read here: LoadTweaks has filled the tables for all themes, and this only picks the
  // entry the colour getters use. UnloadResources leaves the choice as it is.
  if (flags & kLoadColours) m_nColourTheme = (int32_t)theme;
}

void ThemeMan::UnloadResources(uint32_t flags) {
  if ((flags & kLoadBundle) && m_nBundleTheme != kThemeNone) {
    // Builds the path from the recorded theme, not the current one, because SetTheme may already
    // have moved on to another.
    if ((uint32_t)m_nBundleTheme < kNumThemes) {
      char path[64];
      std::snprintf(path, sizeof(path), kThemeBundlePathPattern, kThemeNames[m_nBundleTheme]);
      GRM::UnloadBundle(XString(path));
    }
    m_BundlePath = "";
    m_nBundleTheme = kThemeNone;
  }
  if ((flags & kLoadMusic) && m_nMusicKey != kThemeNone) {
    if (SoundService* pSound = SoundService::Running()) pSound->FreeMusic();
    m_nMusicKey = kThemeNone;
  }
  // The order matters: ReleaseSound needs m_pAmbienceParent to find the sounds' parent, so the
  // sounds go first, then the parent pointer, and the bank last, when these sounds no longer use
  // it.
  if ((flags & kLoadAmbience) && m_nAmbienceTheme != kThemeNone) {
    ReleaseSound(m_pAmbience[0]);
    ReleaseSound(m_pAmbience[1]);
    ReleaseChannelSounds();
    for (Channel& channel : m_Channels) {
      channel.next = 0;
      channel.count = 0;
    }
    m_Channels[2].bank = -1;
    m_bAmbiencePlaying = false;
    // No sound hangs under the parent any more: it is not kept alive past
    // its own end (the front-end manager of a game goes with the game).
    m_pAmbienceParent = nullptr;
    if (SoundService* pSound = SoundService::Running()) pSound->FreeBank(kAmbienceBank);
    m_nAmbienceTheme = kThemeNone;
  }
}

// Stops the sound, removes it from the task tree and clears the caller's pointer. It looks under
// m_pAmbienceParent, so that must still be the parent the sound was created with.
void ThemeMan::ReleaseSound(ZymPtr<BaseSound>& pSound) {
  if (!pSound) return;
  if (pSound->IsPlaying()) pSound->Stop();
  if (TaskMan* pMan = TaskMan::c_pTheInstance) pMan->KillChild(m_pAmbienceParent.Get(), pSound.Get());
  pSound = nullptr;
}

void ThemeMan::ReleaseChannelSounds() {
  for (Channel& channel : m_Channels) {
    if (!channel.pRandom) continue;
    // ReleaseSound takes a reference to a BaseSound pointer, which the RandomSound member cannot
    // bind to, so a local pointer carries the sound over.
    ZymPtr<BaseSound> pSound(channel.pRandom.Get());
    channel.pRandom = nullptr;
    ReleaseSound(pSound);
  }
}

// Leaves pRandom alone, so PlayAmbience calls ReleaseChannelSounds first; otherwise the old random
// sounds would not be stopped.
void ThemeMan::ResetChannels() {
  for (Channel& channel : m_Channels) {
    channel.bRandom = true;
    channel.next = 0;
    channel.count = 0;
    channel.bank = -1;
  }
}

uint32_t ThemeMan::NextDue(uint32_t now, const Channel& channel) {
  // The ambience changes no game state and its schedule is not part of any
  // snapshot, so its delays and choices come from the presentation stream:
  // a restored game then draws the same logic numbers as the one saved.
  const uint32_t range = channel.maxDelay - channel.minDelay;
  uint32_t extra = range ? (uint32_t)((float)range * XApp::SSRGraphicalRandFloat()) : 0;
  // Keeps the result below now + maxDelay even if the product rounds up to the full range. With
  // delays of 20000 and 30000 and a draw of 0.5, extra is 5000 and the sound is due at now +
  // 25000.
  if (extra >= range && range) extra = range - 1;
  return now + channel.minDelay + extra;
}

void ThemeMan::PlayAmbience() {
  ReleaseSound(m_pAmbience[0]);
  ReleaseSound(m_pAmbience[1]);
  const bool bGolf = CommonGameData::GetGameType() == kGolfGameType;
  // The channel sounds go from under the parent they were made under.
  if (bGolf) ReleaseChannelSounds();
  m_pAmbienceParent = g_FrontEnd->GetFrontendManTask();
  TaskObject* pParent = m_pAmbienceParent.Get();
  // Other games play sounds 1 and 0 of kAmbienceBank and use no channels, so the bank should have
  // been loaded with kLoadAmbience beforehand.
  if (!bGolf) {
    m_pAmbience[0] = BaseSound::Create(1, kAmbienceBank, false, pParent);
    m_pAmbience[1] = BaseSound::Create(0, kAmbienceBank, false, pParent);
    for (ZymPtr<BaseSound>& pSound : m_pAmbience)
      if (pSound) pSound->Play(false);
    return;
  }
  ResetChannels();
  const uint32_t theme = GetTheme();
  const GolfAmbience& setup = theme == kThemeFunFair      ? kFunFair
                              : theme == kThemeGraveyard  ? kGraveyard
                              : theme == kThemePirateCave ? kPirateCave
                                                          : kOtherThemes;
  const uint32_t now = BaseTask::GetCurrentTime();
  for (uint32_t i = 0; i < kNumChannels; ++i) {
    const ChannelSetup& from = setup.channels[i];
    Channel& channel = m_Channels[i];
    channel.bRandom = from.bRandom;
    channel.count = from.count;
    channel.minDelay = from.minDelay;
    channel.maxDelay = from.maxDelay;
    for (uint32_t k = 0; k < from.count; ++k) channel.indices[k] = from.indices[k];
    if (from.count == 0) continue;
    channel.bank = (int32_t)setup.bank;
    if (from.bRandom) {
      // RandomSound::Create takes one bank per sound, so the setup's single bank is repeated for
      // each index.
      uint32_t banks[kMaxChannelSounds];
      for (uint32_t k = 0; k < from.count; ++k) banks[k] = setup.bank;
      channel.pRandom = RandomSound::Create(from.count, from.indices, banks, false, pParent);
    }
  }
  m_pAmbience[0] = BaseSound::Create(setup.loop, setup.bank, true, pParent);
  if (m_pAmbience[0]) m_pAmbience[0]->Play(false);
  // Nothing plays on a channel at the start; its first sound waits a full delay. In the graveyard,
  // started at time 100000, channel 0 falls due between 120000 and 129999.
  for (Channel& channel : m_Channels)
    if (channel.count) channel.due = NextDue(now, channel);
  m_bAmbiencePlaying = true;
}

int32_t ThemeMan::LogicUpdate(uint32_t time) {
  uint32_t state = 0;
  if (g_Flow->IsPaused() || CommonGameData::GetGameType() != kGolfGameType || !g_Flow->GetState(state) ||
      state != kFlowStateInGame || !m_bAmbiencePlaying)
    return 16;
  for (Channel& channel : m_Channels) {
    // A sound plays only once time is past due, not when equal to it.
    if (channel.count == 0 || time <= channel.due) continue;
    if (channel.bRandom) {
      if (channel.pRandom) channel.pRandom->Play(false);
    } else {
      SoundMan::PlaySound((SoundMan::BankID)channel.bank, channel.indices[channel.next]);
      // Steps through the list in order and wraps round: with the fun fair's five sounds, next
      // runs 0, 1, 2, 3, 4 and back to 0.
      channel.next = channel.next + 1 < channel.count ? channel.next + 1 : 0;
    }
    // Counted from the present time, not the old due time, so after a long gap a channel plays
    // once instead of catching up on missed sounds.
    channel.due = NextDue(time, channel);
  }
  return 16;
}
