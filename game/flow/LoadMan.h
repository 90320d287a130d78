// LoadMan: the loading screen, an engine service updated every 40 ms of
// engine time independently of the game task tree. At start-up it shows the
// maker's logo and then the legal screen, each until a button is released
// or its time is up; later, whenever the game flow loads the front end or a
// game, it closes a full-screen wipe with a loading text over the screen
// and opens it again when the load is done. Other parts read its mode to
// wait while such a screen is up (0: the loading screen is down).
//
// The hold flag, set by the game flow around its loading, keeps HideIcon
// from taking the screen down early.
#pragma once

#include <cstdint>

#include "XApp/Service.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "Xrm/IXResourceInstance.h"
#include "input/GamePad.h"

ZYM_DECLARE_CLASS(LoadMan);

class LoadMan : public Service {
  ZYM_CLASS_EX(LoadMan, XServiceClass);

 public:
  enum Mode : uint32_t {
    kMode_None = 0,
    kMode_Loading = 1,
    kMode_Busy = 2,
    kMode_Initial = 3,
    kMode_Logo = 5,
    kMode_Legal = 7,
    kMode_WipeOpening = 8,
    kMode_HidePending = 10,
  };

  static constexpr uint32_t kUpdatePeriod = 40;
  static constexpr uint32_t kAdvanceDelay = 5000;
  static constexpr uint32_t kInvitationAdvanceDelay = 500;
  static constexpr uint32_t kLegalMinimum = 3000;
  static constexpr uint32_t kNumLegalLines = 8;
  static constexpr uint32_t kNumPads = 4;
  static constexpr uint32_t kNumWipeVariants = 4;
  // How far a reused wipe is advanced so that it stays closed.
  static constexpr uint32_t kClosedWipeAdvance = 17000;
  // Scene layers: kBaseScene (20) and kBasePopupScene (38).
  static constexpr uint8_t kBaseScene = 20;
  static constexpr uint8_t kBasePopupScene = 38;
  static constexpr float kWipeScale = 0.9f;
  static constexpr float kTextScale = 13.0f;
  static constexpr const char* kStartupTempBundle = "bundles:/StartupTemp.bdl";
  static constexpr const char* kLoadingTextKey = "Text.Loading.New";
  static constexpr const char* kLoadingTextFallback = "Loading... Please wait";

  static LoadMan* c_pTheInstance;

  // The millisecond clock the screen reads for its times and delays.
  typedef uint32_t (*ClockFn)();
  // Null restores the engine's clocks.
  static void SetClock(ClockFn pClock) { c_pClock = pClock; }

  LoadMan();
  ~LoadMan() override;

  // Timed updates only.
  uint32_t GetUpdateType() override;
  // The periodic update; returns 40.
  int32_t LogicUpdate(uint32_t time) override;
  // Shows mode 1 (loading), 2 (busy), 5 (logo) or 7 (legal); nothing while
  // the logo is up.
  void ShowIcon(uint32_t mode);
  // Takes the screen down, at once for a delay of 0, else after the delay
  // in high-resolution time units; nothing while held, down or opening.
  void HideIcon(uint32_t delay);

  IXResourceInstance* GetText() const { return m_pText; }
  IXResourceInstance* GetLogo() const { return m_pLogo; }
  IXResourceInstance* GetBackground() const { return m_pBackground; }
  IXResourceInstance* GetWipe() const { return m_pWipe; }
  IXResourceInstance* GetLegalLine(uint32_t i) const { return i < kNumLegalLines ? m_pLegalLines[i].Get() : nullptr; }
  uint8_t GetWipeVariant() const { return m_nWipeVariant; }
  uint32_t GetAdvanceTime() const { return m_uAdvanceTime; }
  uint32_t GetLegalMinimumTime() const { return m_uLegalMinimumTime; }

  // Read and written directly by the game flow and the front end.
  uint32_t m_nMode = kMode_Initial;
  uint8_t m_bHold = 0;

 private:
  void ShowLoading();
  void ShowLogo();
  void ShowLegal();
  // Releases the logo, the background, the text and the legal lines; mode
  // and advance time 0.
  void ReleaseScreen();
  // The text of a text instance in the white, unshadowed style of the
  // legal lines.
  ZymPtr<IXResourceInstance> CreateLegalText(const XVector3& position, const char* pText);
  ZymPtr<IXResourceInstance> CreateFullScreenSprite(const char* pName, uint8_t scene);
  // Plays the wipe's animation of the prefix and the wipe variant.
  void PlayWipe(const char* pPrefix);
  bool IsWipeAnimComplete();
  uint32_t Now() const;
  uint64_t HiresNow() const;

  ZymPtr<IXResourceInstance> m_pText;
  ZymPtr<IXResourceInstance> m_pLogo;
  ZymPtr<IXResourceInstance> m_pBackground;
  ZymPtr<IXResourceInstance> m_pWipe;
  uint32_t m_uAdvanceTime = 0;
  uint32_t m_uLegalMinimumTime = 0;
  GamePad m_Pads[kNumPads];
  uint8_t m_nWipeVariant = 1;
  uint64_t m_uHideTime = 0;
  ZymPtr<IXResourceInstance> m_pLegalLines[kNumLegalLines];
  // The wipe's playing animation: its name and the mesh's id for it.
  static constexpr unsigned int kNoAnim = 0xFFFFFFFFu;
  char m_szWipeAnim[16] = {};
  unsigned int m_uWipeAnimId = kNoAnim;

  static ClockFn c_pClock;
};
