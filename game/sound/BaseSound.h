// BaseSound: a sound a game object keeps over time (a flight noise, a loop,
// a voice, a theme's ambience, the music). It is a task hung under its owner
// in the game task tree, holding one sound instance of the audio manager for
// one fixed sound (bank and index, as SoundMan names them). It can loop the
// sound, pans it after the HUD position of the trackable object it follows,
// and takes part in whole-game snapshots so that a restored game resumes the
// sounds that were playing. Killing the task (with its owner) silences it.
//
// Snapshot record (17 bytes): sound index (4), bank (4), tracked object (4),
// looping (1), playing (1), two unused bytes as they lie in memory, then the
// TaskObject byte. A restore keeps the instance the task already has.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XSound/SoundInstance.h"
#include "tasks/BaseEntity.h"

ZYM_DECLARE_CLASS(BaseSound);

class BaseSound : public BaseEntity {
  ZYM_CLASS_EX(BaseSound, XEntityClass);

 public:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  // Bytes of the record before the TaskObject byte, and the whole record.
  static constexpr uint32_t kOwnDataSize = 16;
  static constexpr uint32_t kDataSize = 17;

  // A new task for the sound, initialised and hung under the parent (when a
  // game task manager runs); the sound does not start until Play.
  static ZymPtr<BaseSound> Create(uint32_t index, uint32_t bank, bool bLooping, TaskObject* pParent);

  BaseSound() {}
  ~BaseSound() override;

  // Restarts a looping sound that ended, returns a finished one to silent
  // and keeps a positional sound panned; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Not playing, no tracked object; a new instance for the sound.
  void Initialize() override;
  // Stops the sound if it plays.
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  // Makes the instance agree with the restored playing flag.
  void PostRestoreSnapshot() override;
  uint32_t GetDataSize() override;

  // Starts the sound in its bank's category unless it already plays (or
  // always, when forced) and marks the task playing.
  virtual void Play(bool bForce);
  // Marked playing, with an instance that plays.
  virtual bool IsPlaying();
  virtual void Stop();
  virtual void SetVolume(float volume);
  virtual void SetPitch(float pitch);

  // Pans the instance after the tracked object's HUD position.
  void UpdatePan();

  uint32_t m_uSoundIndex;
  uint32_t m_uBank;
  // The owner writes the id of its own Trackable here; kNone: not panned.
  uint32_t m_uTrackedObject = kNone;
  uint8_t m_bLooping;
  uint8_t m_bPlaying = 0;
  // Not used; carried in the record as they lie in memory.
  uint8_t m_Unused[2];
  ZymPtr<SoundInstance> m_pInstance;
};
