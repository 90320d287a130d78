// EventsSFX: puts the golf events on screen. It chooses a banner from what
// the shot events recorded at the three moments of a shot (about to start,
// swing struck, shot ended or ball dropped) and for the course object the
// ball set off, and plays the banner's animation with its images, sounds
// and creature reaction; it also shows the hole introduction, slides the
// letterbox bars of a replay, runs the fireworks and plays the challenges'
// crowd sounds, chosen from the logic random stream.
//
// A visible game task of golf games, reached through c_pTheInstance.
// Snapshot record (9 bytes, little-endian): green landings and fireworks
// on (4 each), then the task's byte.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "Xrm/IXResourceInstance.h"
#include "tasks/BaseEntity.h"

class BaseMesh;
class BaseSound;
class SnapshotReader;
class SnapshotWriter;

ZYM_DECLARE_CLASS(EventsSFX);

class EventsSFX : public BaseEntity {
  ZYM_CLASS_EX(EventsSFX, XEntityClass);

 public:
  static constexpr uint32_t kNumEvents = 54;
  static constexpr uint32_t kNumEventImages = 3;
  static constexpr uint32_t kNumSounds = 2;
  static constexpr int32_t kNoEvent = -1;
  static constexpr int32_t kNone = -1;
  // Bytes of the record before the task's byte, and the whole record.
  static constexpr uint32_t kOwnDataSize = 8;
  static constexpr uint32_t kDataSize = 9;
  // The sound bank of the banner, crowd and fireworks sounds.
  static constexpr int32_t kRuvaGameBank = 19;
  static constexpr uint32_t kFireworksSound = 166;
  static constexpr uint32_t kNumEventPositions = 3;

  // Events the choices name.
  enum eEvent : int32_t {
    kEvent_HoleIntro = 0,
    kEvent_Overdrive = 4,
    kEvent_Mishit = 8,
    kEvent_HoleInOne = 9,
    kEvent_Albatross = 10,
    kEvent_Eagle = 11,
    kEvent_EagleVariant = 13,
    kEvent_Birdie = 14,
    kEvent_Par = 15,
    kEvent_BirdieVariant = 17,
    kEvent_GreenObject = 18,
    kEvent_Green = 19,
    kEvent_ParVariant = 20,
    kEvent_Bogey = 22,
    kEvent_DoubleBogey = 23,
    kEvent_Fairway = 24,
    kEvent_Bunker = 25,
    kEvent_Rough = 26,
    kEvent_Stone = 27,
    kEvent_TripleBogey = 31,
    kEvent_Water = 32,
    kEvent_OutOfBounds = 33,
    kEvent_Civilian = 34,
    kEvent_ChallengeOver = 52,
    kEvent_ChallengeOverLate = 53,
  };
  enum eLetterbox : uint32_t {
    kLetterbox_Out = 0,
    kLetterbox_SlidingIn = 1,
    kLetterbox_In = 2,
    kLetterbox_SlidingOut = 3,
  };

  // One row of the event table.
  struct EventSFXData {
    const char* pName;
    const char* pImages[kNumEventImages];
    const char* pBannerAnim;
    int32_t soundIds[kNumSounds];
    int32_t bankIds[kNumSounds];
    int32_t plobSoundEvent;
    int32_t plobAnim;
  };
  // An event's record as initialisation resolves it: the row with the
  // banner animation's id in the "EventTexts" mesh.
  struct EventRecord {
    const EventSFXData* pData = nullptr;
    int32_t animId = kNone;
  };

  static const EventSFXData g_EventSFXTable[kNumEvents];
  static const char* const g_cEventPlobAnims[3];
  static const XVector3 g_sEventMeshPosition[kNumEventPositions];

  static EventsSFX* c_pTheInstance;

  EventsSFX();
  ~EventsSFX() override;

  // ---- Task operations ---------------------------------------------------
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  uint32_t GetDataSize() override;

  // ---- Events ------------------------------------------------------------
  // Shows the event unless another one is on screen.
  void StartEvent(int32_t event);
  void CheckForStartEvents();
  void CheckForShotExecution();
  void CheckForEndEvents();
  void EndCurrentEventNow();
  void PlayAnim(int32_t event, int32_t anim);
  void PlayPlobAnim(int32_t index);
  void SetEventGraphics(int32_t event, IXResourceInstance* pMeshInstance);
  // The first event of the name, or -1.
  static int32_t FindEventByName(const char* pName);

  // ---- Hole introduction, letterbox, fireworks ---------------------------
  void ShowHoleIntro();
  void HideHoleIntro();
  void ShowLetterbox(bool bShow);
  void StartFireworks();
  void StopFireworks();

  // ---- Names -------------------------------------------------------------
  static XString GetEventLanguage();
  static XString GetHoleIntroResourceName(uint32_t course, uint32_t hole);
  static XString GetHoleIntroResourceName();

  // ---- State -------------------------------------------------------------
  int32_t GetCurrentEvent() const { return m_nCurrentEvent; }
  // No event runs on the banners; true as well without a banner manager.
  static bool AreBannersIdle();
  bool IsBannerPlaying() const { return m_bBannerPlaying; }
  // The banner is on screen.
  bool IsShotBannerVisible() const;
  uint32_t GetLetterboxState() const { return m_uLetterboxState; }
  bool IsLetterboxVisible() const;
  bool AreFireworksOn() const { return m_uFireworksOn != 0; }
  uint32_t GetGreenLandings() const { return m_uGreenLandings; }
  const EventRecord& GetEventRecord(uint32_t event) const { return m_Events[event]; }
  BaseMesh* GetBannerMesh() const { return m_pBannerMesh.Get(); }
  BaseMesh* GetLetterboxMesh() const { return m_pLetterboxMesh.Get(); }
  BaseMesh* GetFireworksMesh() const { return m_pFireworksMesh.Get(); }
  BaseMesh* GetHoleIntroOverlay() const { return m_pHoleIntroOverlay.Get(); }

  // The three crowd sounds a targets challenge ball this many pixels from
  // the flag chooses from (one sound when all three are the same).
  struct CrowdSounds {
    uint32_t ids[3];
  };
  static CrowdSounds GetTargetsCrowdSounds(int32_t pixels);
  // Plays one of the three from the logic random stream; the sound played.
  static uint32_t PlayCrowdSound(const CrowdSounds& sounds);

 private:
  ZymPtr<BaseMesh> MakeMesh(const char* pName, unsigned char scene);
  void HideMesh(BaseMesh* pMesh);
  void ShowMesh(BaseMesh* pMesh);
  void EndEvent();
  void ReleaseFadingOverlay();
  void EndOfShotGolf(uint32_t type, uint32_t team);
  void EndOfShotChallenge(uint32_t type, uint32_t team);
  // The horizontal pixel distance between the flag and the ball in play;
  // false without either.
  static bool GetFlagBallPixels(int32_t& pixels);

  int32_t m_nCurrentEvent = kNoEvent;
  const EventRecord* m_pCurrentRecord = nullptr;
  bool m_bBannerPlaying = false;
  bool m_bHideBannerNextUpdate = false;
  bool m_bChipInFireworks = false;
  uint32_t m_uLetterboxState = kLetterbox_Out;
  uint32_t m_uFireworksOn = 0;
  uint32_t m_uGreenLandings = 0;
  EventRecord m_Events[kNumEvents];
  ZymPtr<BaseMesh> m_pBannerMesh;
  ZymPtr<BaseMesh> m_pLetterboxMesh;
  ZymPtr<BaseMesh> m_pFireworksMesh;
  ZymPtr<BaseSound> m_pFireworksSound;
  // The "Gloom" overlay while the hole introduction shows, and the one
  // playing its way out.
  ZymPtr<BaseMesh> m_pHoleIntroOverlay;
  ZymPtr<BaseMesh> m_pFadingOverlay;
};
