// BaseBackground: the in-game entity behind the landscape. It owns the
// current course's animated backdrop mesh and plays its idle clip, random
// spot clips on a schedule drawn from the logic stream and the event clips
// the game logic asks for (a creature's death, half time, sudden death); it
// keeps the theme's tint in blur slot 0 and blends it, publishes the fog
// values and plays the background sound script's sounds when their clips
// play, and owns the mini-emitter manager of the theme's ambient particles.
//
// Snapshot record (361 bytes, little-endian): the 360-byte state block,
// field by field at fixed offsets (see WriteState), then the task's byte.
// The mesh and the sound instances are rebuilt after a restore; only the
// sounds that loop are started again.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector3.h"
#include "backdrop/BackdropCovers.h"
#include "tasks/BaseEntity.h"
#include "tasks/Trackable.h"

class BaseMesh;
class MiniEmitterMan;
class SnapshotReader;
class SnapshotWriter;
class SoundInstance;

ZYM_DECLARE_CLASS(BaseBackground);

class BaseBackground : public BaseEntity {
  ZYM_CLASS_EX(BaseBackground, XEntityClass);

 public:
  enum BackgroundEvent : uint32_t { kEvent_PlobDeath = 1, kEvent_HalfTime = 2, kEvent_SuddenDeath = 3 };

  static constexpr uint32_t kMaxSoundEntries = 32;
  static constexpr uint32_t kMaxRunningSounds = 12;
  static constexpr uint32_t kMaxSpots = 6;
  static constexpr uint32_t kStateSize = 360;
  static constexpr uint32_t kDataSize = 361;
  static constexpr int32_t kNoClip = -1;
  // The blur slot of the theme tint and its scene layer.
  static constexpr uint32_t kBlurSlot = 0;
  static constexpr uint32_t kBlurScene = 2;

  // A sound bound to a clip of the backdrop mesh.
  struct SoundEntry {
    int32_t m_iClip = kNoClip;
    uint32_t m_uBank = 0;
    uint32_t m_uSound = 0;
    bool m_bLoop = false;
    bool m_bShake = false;
    float m_fStart = 0.0f;
    float m_fFadeInEnd = 0.0f;
    float m_fHoldEnd = 0.0f;
    float m_fEnd = 0.0f;
    // The mesh node the sound is anchored to (node-anchored; empty for a
    // point-anchored entry). Nothing plays from the anchor.
    char m_AnchorNode[32] = {};
    XVector3 m_vAnchorPoint{0.0f, 0.0f, 0.0f};
  };

  // A running sound: phase 0 waiting, 1 fading in, 2 holding, 3 fading out.
  struct RunningSound {
    uint32_t m_uPhase = 0;
    uint32_t m_uEntry = 0;
    float m_fStartTime = 0.0f;
    uint32_t m_uReserved = 0;
  };

  // The state block that the snapshots carry, in record order.
  struct State {
    uint8_t m_bVisible = 1;
    uint32_t m_uSpecialEventId = 0;
    uint32_t m_uSpecialEventTurn = 2;
    uint32_t m_uSpecialEventRepeats = 0;
    int32_t m_iReserved16 = -1;
    uint32_t m_uNextSpotTime = 0;
    uint8_t m_bSuddenDeathLoop = 0;
    int32_t m_iActiveSounds = 0;
    float m_fBlendPosition = -1.0f;
    float m_fBlendStep = 0.0f;
    XColor4ub m_BlendStart{255, 255, 255, 255};
    XColor4ub m_BlendEnd{255, 255, 255, 255};
    XColor4ub m_BlurColour{206, 206, 206, 206};
    uint8_t m_bFogWanted = 0;
    float m_fFogAmount = 0.0f;
    uint32_t m_uFogColour = 0x00C0C0C0;
    float m_fFogFront = 20.0f;
    float m_fFogBack = 2000.0f;
    float m_fFogSpeed = 0.5f;
    float m_fFogPushBack = 1980.0f;
    uint8_t m_uReserved80 = 0;
    float m_fReserved84[2] = {-999.0f, -999.0f};
    // The game time the one-shot clip still plays for, and the game time
    // of the last logic step: the one-shot ends on the game's clock, not
    // on the mesh's, which runs on while a networked match waits, so that
    // every peer ends it at the same step.
    uint32_t m_uOneShotLeft = 0;
    uint32_t m_uLastStepTime = 0;
    uint32_t m_uReserved100[3] = {};
    // The one-shot clip playing, the clip queued and the loop that follows
    // the one-shot (the sudden-death loop behind "SD"), -1 for none: kept
    // in the block so that a restored game plays its clips on as before.
    int32_t m_iOneShot = kNoClip;
    int32_t m_iQueued = kNoClip;
    int32_t m_iFollowLoop = kNoClip;
    uint8_t m_uReserved124[12] = {};
    int32_t m_iReserved136 = -1;
    float m_fLastWind = 0.0f;
    uint8_t m_bSpecialEventsEnabled = 0;
    uint8_t m_bSpecialEventStarted = 0;
    uint8_t m_bHalfTimeRequested = 0;
    uint8_t m_uReserved167 = 0;
    RunningSound m_Sounds[kMaxRunningSounds];
  };

  // Colour A (the blur's blend colour) and colour B (its feedback colour)
  // of every theme.
  static const XColor4ub kBackgroundColours[17][2];

  // Fog values republished every visible step.
  static bool c_bFogEnabled;
  static float c_fFogAmount;
  static uint32_t c_uFogColour;
  static float c_fFogFront;
  static float c_fFogBack;
  static float c_fFogPushBackDist;

  BaseBackground();
  ~BaseBackground() override;

  // Theme resources, the backdrop mesh of the current course with its
  // clips, the mini-emitter manager, the sound script, "Idle" looping and
  // the theme's tint in blur slot 0.
  void Initialize() override;
  // Spots, animations, blend, fog and sounds; returns 16.
  int32_t LogicUpdate(uint32_t now) override;
  // Blur slots 0 and 1, the mesh and the sound instances.
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void PreRestoreSnapshot() override;
  // Sounds that loop start again; the tint comes back from the record.
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  uint32_t GetDataSize() override;

  virtual void StartSpecialEvent();
  virtual void EndSpecialEvent();
  virtual void UpdateSpecialEvent();
  // Shows or hides the mesh instance and stores the flag (only with one).
  virtual void SetBackgroundVisibility(bool bVisible);
  // "Idle" looping from its start on the mesh, with no one-shot playing or
  // queued, no clip sound running and no spot scheduled: the clips start
  // afresh from the next logic step.
  virtual void ResetBackgroundAnims();
  virtual bool IsInsideFlakCloud(float x, float y, float z);
  // Ambient particles of the theme; nothing here.
  virtual void InitBackgroundParticles();

  // The earthquake's kicks: resting live creatures, picked from the logic
  // stream, are blasted upward until up to six creatures move (at most 100
  // picks).
  void EarthquakeTurbulenceShakePlobs(float strength);

  // Queues the event's clip; nothing once the sudden-death loop runs.
  void TriggerBackgroundEvent(BackgroundEvent event);
  void ActivateSuddenDeath(uint32_t);
  // Plays the clip on the mesh (nothing for -1 or without a mesh) and
  // starts the sounds bound to it; pHandle receives the playing clip.
  void PlayAnim(int32_t clip, bool bLoop, int32_t* pHandle);

  // The sound script: its entries from the packed text data.
  void LoadSoundScript();
  // The script text given, as LoadSoundScript reads it.
  void LoadSoundScriptText(const char* pText, uint32_t size);
  // The envelopes at the game clock.
  void UpdateSounds();
  // After a restore: the sounds that loop, rebuilt.
  void ReplaySounds();

  const State& GetState() const { return m_State; }
  State& GetStateForWrite() { return m_State; }
  BaseMesh* GetMesh() const { return m_pMesh.Get(); }
  MiniEmitterMan* GetMiniEmitterMan() const { return m_pMiniEmitterMan.Get(); }
  uint32_t GetNumSpots() const { return m_uNumSpots; }
  int32_t GetSpot(uint32_t i) const { return i < kMaxSpots ? m_aSpots[i] : kNoClip; }
  int32_t GetOneShot() const { return m_State.m_iOneShot; }
  int32_t GetQueued() const { return m_State.m_iQueued; }
  int32_t GetClip(const char* pName) const;
  // -1, or a clip of the backdrop mesh.
  bool IsClip(int32_t clip) const;
  uint32_t GetNumSoundEntries() const { return m_uNumSoundEntries; }
  const SoundEntry& GetSoundEntry(uint32_t i) const { return m_SoundEntries[i < kMaxSoundEntries ? i : 0]; }
  SoundInstance* GetSoundInstance(uint32_t slot) const {
    return slot < kMaxRunningSounds ? m_apSoundInstances[slot].Get() : nullptr;
  }
  float GetVolumeScale() const { return m_fVolumeScale; }

 protected:
  // The state block written and read field by field (360 bytes).
  uint32_t WriteState(SnapshotWriter& out);
  // Reads into the given block; fails the reader on values never written.
  uint32_t ReadState(SnapshotReader& in, State& state);
  // The theme colours of the current theme.
  static const XColor4ub* ThemeColours();

  State m_State;
  ZymPtr<BaseMesh> m_pMesh;
  ZymPtr<MiniEmitterMan> m_pMiniEmitterMan;

 private:
  void CreateBackgroundMesh();
  void UpdateBackgroundAnims();
  void UpdateBlend();
  void UpdateFog();
  void ResetRunningSounds();
  void StopSoundInstance(uint32_t slot);

  uint32_t m_uNumSoundEntries = 0;
  SoundEntry m_SoundEntries[kMaxSoundEntries];
  ZymPtr<SoundInstance> m_apSoundInstances[kMaxRunningSounds];
  float m_fVolumeScale = 1.0f;
  Trackable m_Trackable;

  int32_t m_iHalfTime = kNoClip;
  int32_t m_iSuddenDeath = kNoClip;
  int32_t m_iSuddenDeathLoop = kNoClip;
  int32_t m_iPlobDeath = kNoClip;
  int32_t m_aSpots[kMaxSpots] = {kNoClip, kNoClip, kNoClip, kNoClip, kNoClip, kNoClip};
  uint32_t m_uNumSpots = 0;
  // The backdrop's shapes whose hidden rows the renderer leaves out.
  XGeoSet* m_apCovered[BackdropCovers::kMaxCovered] = {};
  uint32_t m_uNumCovered = 0;
};
