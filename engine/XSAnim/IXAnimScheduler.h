// The interface of the animation scheduler: plays the clips of one
// animation instance over time, starting them now or after a delay,
// looping or ending them and cross-fading clips that animate the same
// attributes.
#pragma once

#include <cstdint>

#include "XBase/IUnknown.h"

class IXAnimInstance;

ZYM_DECLARE_GUID(IID_IXAnimScheduler);

// One scheduled clip (20 bytes): a packed word and four scheduler times.
struct ScheduledClipInfo {
  // Record states.
  enum State : uint32_t { kBlendingIn = 1, kBlendingOut = 2, kPlaying = 3 };

  // Bits 0-9 clip, 10 looping, 11 the caller's flag, 12 manual weight,
  // 13-15 state, 16-31 the low 16 bits of the id.
  uint32_t m_nBits = 0;
  // The scheduler time of the clip's time 0.
  float m_fStart = 0.0f;
  // The scheduler time at which the clip ends.
  float m_fEnd = 0.0f;
  float m_fBlendStart = 0.0f;
  float m_fBlendEnd = 0.0f;

  unsigned int GetClip() const { return m_nBits & 0x3FF; }
  void SetClip(unsigned int clip) { m_nBits = (m_nBits & ~0x3FFu) | (clip & 0x3FF); }
  bool IsLooping() const { return (m_nBits >> 10) & 1; }
  void SetLooping(bool b) { SetBit(10, b); }
  bool GetFlag() const { return (m_nBits >> 11) & 1; }
  void SetFlag(bool b) { SetBit(11, b); }
  bool IsManual() const { return (m_nBits >> 12) & 1; }
  void SetManual(bool b) { SetBit(12, b); }
  uint32_t GetState() const { return (m_nBits >> 13) & 7; }
  void SetState(uint32_t state) { m_nBits = (m_nBits & ~(7u << 13)) | ((state & 7) << 13); }
  uint32_t GetId() const { return m_nBits >> 16; }
  void SetId(uint32_t id) { m_nBits = (m_nBits & 0xFFFF) | (id << 16); }

 private:
  void SetBit(int bit, bool b) { m_nBits = b ? (m_nBits | (1u << bit)) : (m_nBits & ~(1u << bit)); }
};
static_assert(sizeof(ScheduledClipInfo) == 20, "a scheduled clip is 20 bytes");

class IXAnimScheduler : public IXTypedObject {
 public:
  // The scheduler must be empty and the instance set. Returns 0.
  virtual ZRESULT Initialize(IXAnimInstance* pInstance) = 0;
  // Schedules a clip: delay < 0 starts it after everything scheduled,
  // blend < 0 blends it over the rest of what is scheduled. The clip's id,
  // or -1 when it cannot be placed.
  virtual unsigned int AddAnim(unsigned int clip, bool bLooping, bool bFlag, float delay, float speed, float blend,
                               bool bManualWeight) = 0;
  virtual IXAnimInstance* GetInstance() = 0;
  // Advances the schedule to the scheduler time and evaluates the instance.
  virtual ZRESULT Update() = 0;
  virtual void SetGlobalTime(float time) = 0;
  // True with the time until every scheduled clip has ended; false when a
  // looping clip is scheduled.
  virtual bool GetTimeToFinish(float& remaining) = 0;
  virtual bool IsQueued(unsigned int id) = 0;
  virtual bool IsPlaying(unsigned int id) = 0;
  virtual bool SetAnimationLooping(unsigned int id, bool bLooping) = 0;
  // -1 stops everything, -2 empties the queue; otherwise stops that id.
  virtual bool Stop(unsigned int id) = 0;
  virtual ScheduledClipInfo* GetScheduledClipInfo(unsigned int id) = 0;

 protected:
  ~IXAnimScheduler() = default;
};
