// Plays the clips of one animation instance over time. Each Update loops or
// ends the playing clips, begins the queued ones whose start has come,
// resolves conflicts (clips that animate a common attribute), sets every
// clip's weight, offset and scale on the instance and evaluates it. A clip
// that conflicts with playing clips blends in while they blend out, their
// weights scaled so that all conflicting weights add up to 1.
#pragma once

#include <vector>

#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"
#include "XSAnim/IXAnimInstance.h"
#include "XSAnim/IXAnimScheduler.h"

ZYM_DECLARE_CLASS(XAnimScheduler);

class XAnimScheduler : public IXAnimScheduler, public ZymObjectBase {
  ZYM_CLASS(XAnimScheduler);

 public:
  // One bit per attribute (attribute i is bit i % 32 of word i / 32), set
  // for each attribute a clip has a keyed channel for.
  struct ClipAttributeMask {
    std::vector<uint32_t> m_words;
    bool Conflicts(const ClipAttributeMask& other) const;
  };

  ~XAnimScheduler() override;

  ZRESULT Initialize(IXAnimInstance* pInstance) override;
  unsigned int AddAnim(unsigned int clip, bool bLooping, bool bFlag, float delay, float speed, float blend,
                       bool bManualWeight) override;
  IXAnimInstance* GetInstance() override { return m_pInstance.Get(); }
  ZRESULT Update() override;
  void SetGlobalTime(float time) override { m_fTime = time; }
  bool GetTimeToFinish(float& remaining) override;
  bool IsQueued(unsigned int id) override;
  bool IsPlaying(unsigned int id) override;
  bool SetAnimationLooping(unsigned int id, bool bLooping) override;
  bool Stop(unsigned int id) override;
  ScheduledClipInfo* GetScheduledClipInfo(unsigned int id) override;

  float GetGlobalTime() const { return m_fTime; }
  const std::vector<ScheduledClipInfo>& GetPlaying() const { return m_playing; }
  const std::vector<ScheduledClipInfo>& GetQueued() const { return m_queued; }

 private:
  void BuildClipAttributeMasks();
  bool ClipsConflict(unsigned int a, unsigned int b) const;
  float GetClipDuration(unsigned int clip);
  // The weight of the record's state at the scheduler time, within [0, 1].
  float BlendWeight(const ScheduledClipInfo& record) const;
  void SetOffsetScale(const ScheduledClipInfo& record);
  void BeginAnimation(ScheduledClipInfo record);
  void RemovePlaying(size_t index);
  void LoopAndExpireAnims();
  void StartQueuedAnims();
  void StopConflictingAnims();
  void SetPlayingAnimWeights();
  void ScalePlayingAnimWeights();

  ZymPtr<IXAnimInstance> m_pInstance;
  float m_fTime = 0.0f;
  std::vector<ScheduledClipInfo> m_playing;
  std::vector<ScheduledClipInfo> m_queued;
  uint32_t m_nNextId = 0;
  std::vector<ClipAttributeMask> m_masks;
};
