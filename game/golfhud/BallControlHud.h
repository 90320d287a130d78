// BallControlHud: the golf HUD's card in the lower right corner (HUD slot
// 12) that shows one thing about the current creature's shot and is also
// the on-screen swing button (the swing holds while its main zone is
// pressed). Before the shot it shows the lie under the ball with the team's
// ball on top; while the ball flies with a timed golf utility, the
// utility's watch and the time left; before the creature uses a course
// object, the shoot picture with the ball; otherwise the ball alone. A
// change shrinks the content away in 250 ms and grows the new one in.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "Xrm/IXResourceInstance.h"
#include "golfhud/BaseRuvaHudElement.h"

class Plob;

class BallControlHud : public BaseRuvaHudElement {
 public:
  enum DisplayedControlEnum : uint32_t {
    kDisplay_None = 0,
    kDisplay_LayOfLand = 1,
    kDisplay_Watch = 2,
    kDisplay_InteractiveObject = 3,
    kDisplay_Ball = 4,
  };
  // The content's pictures, in field order.
  enum Image : uint32_t {
    kImage_Land = 0,
    kImage_LandOverlay = 1,
    kImage_Ball = 2,
    kImage_Watch = 3,
    kImage_Interactive = 4,
    kNumImages = 5,
  };
  // Phases of the content.
  static constexpr int32_t kPhaseGrowing = 0;
  static constexpr int32_t kPhaseShown = 1;
  static constexpr int32_t kPhaseSwitching = 2;
  // Milliseconds of a content shrink or growth.
  static constexpr float kSwitchTime = 250.0f;
  // The shown time that no utility time matches.
  static constexpr uint32_t kNoShownTime = 999999;
  // The watch turns red over its last milliseconds.
  static constexpr uint32_t kRedTime = 1500;
  static constexpr uint8_t kContentScene = 17;
  static constexpr uint8_t kTextScene = 19;
  static constexpr uint32_t kAppearDelay = 10;

  BallControlHud();
  ~BallControlHud() override;

  // The base's step, then the content with the elapsed milliseconds.
  void LogicUpdate() override;
  // The base's, then the lie of the land.
  void Initialize() override;
  // Releases the watch text and the content, then the base's.
  void CleanUp() override;
  void SetupSprites() override;
  void InitTweaks(ParserMan*) override {}
  void DoneTweaks() override {}
  void OnTransitionComplete() override;
  void OnTransitionBegin() override;

  // Whether the content that counts (the pending one while switching) is
  // the lie, the watch or the course object.
  bool ShouldBeDisplayed() const;
  // True without a current creature; false when its utility is none or
  // has no time left.
  static bool ShouldWeDisplayWatch();
  // Asks for a content; the watch becomes the ball when it has nothing to
  // time.
  void SetWhatWeAreDisplaying(DisplayedControlEnum what);
  // The picture paths of a content for the current creature's team.
  void SetUpPendingGraphics(DisplayedControlEnum what);
  // Shows the content's pictures, loading those whose path changed.
  void ChangeDisplayGraphics(DisplayedControlEnum what);
  // The content's growth, hold and switch over the milliseconds.
  void UpdateDisplayState(uint32_t elapsed);
  // The watch's time left into its text.
  void UpdateWatchTime();

  DisplayedControlEnum GetDisplayed() const { return m_eDisplayed; }
  DisplayedControlEnum GetPending() const { return m_ePending; }
  int32_t GetPhase() const { return m_iPhase; }
  float GetContentScale() const { return m_fContentScale; }
  int32_t GetShownTeam() const { return m_iShownTeam; }
  uint32_t GetShownTime() const { return m_uShownTime; }
  const XString& GetShownPath(Image image) const { return m_ShownPaths[image]; }
  const XString& GetPendingPath(Image image) const { return m_PendingPaths[image]; }
  IXResourceInstance* GetImage(Image image) const { return m_pImages[image].Get(); }
  IXResourceInstance* GetWatchText() const { return m_pWatchText.Get(); }
  IXResourceInstance* GetContentNode() const { return m_pContentNode.Get(); }

 private:
  static Plob* CurrentPlob();
  // Shows the image when the element is not hidden and its path is set.
  void ShowImageIfDisplayable(Image image);
  // Takes the pending path of the image and loads it when it changed.
  void TakePendingPath(Image image);

  ZymPtr<IXResourceInstance> m_pContentNode;
  ZymPtr<IXResourceInstance> m_pImages[kNumImages];
  XString m_ShownPaths[kNumImages];
  XString m_PendingPaths[kNumImages];
  DisplayedControlEnum m_eDisplayed = kDisplay_None;
  DisplayedControlEnum m_ePending = kDisplay_None;
  int32_t m_iPhase = kPhaseGrowing;
  float m_fContentScale = 0.0f;
  ZymPtr<IXResourceInstance> m_pWatchText;
  uint32_t m_uShownTime = kNoShownTime;
  int32_t m_iShownTeam = -1;
};
