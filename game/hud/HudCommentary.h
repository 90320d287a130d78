// HudCommentary: the HUD's one-line commentary banner. It slides in, stays a
// while and slides out, showing one message at a time from a queue of four
// (a fifth drops the oldest waiting one). Messages arrive as a commentary
// category, for which one of the category's localised lines is drawn from
// the logic random stream, or as a text key or literal text; the current
// creature's name and team name replace their placeholders before a
// message is queued. The manager shows it through its commentary component
// and does not create it in game type 5.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector2.h"
#include "Xrm/IXResourceInstance.h"
#include "hud/BaseHud.h"

class HudCommentary : public BaseHud {
 public:
  static constexpr uint32_t kQueueSize = 4;
  static constexpr uint32_t kNumCategories = 22;
  static constexpr uint8_t kDefaultSlideFrames = 100;
  // The banner's text scene.
  static constexpr uint8_t kTextScene = 18;

  // A category's lines: text keys "<prefix><n>", n from 1 to the count.
  struct Category {
    const char* m_pPrefix;
    uint32_t m_uLines;
  };
  static const Category c_Categories[kNumCategories];

  HudCommentary() = default;
  ~HudCommentary() override;

  // ---- Element operations ------------------------------------------------
  void LogicUpdate() override;
  // The banner's text ("Font", scene 18, invisible) and the empty queue.
  void Initialize() override;
  // Releases the text.
  void CleanUp() override;
  // Immediate: fully shown (or hidden) at once; animated: slides there.
  void Show(TransitionMethodEnum method) override;
  void Hide(TransitionMethodEnum method) override;
  // "CommentaryShowPos", "CommentaryHidePos", "CommentarySlideFrames",
  // "CommentaryDelayFrames".
  void InitTweaks(ParserMan* pParser) override;
  // A slide of no steps cannot be placed: it becomes one step.
  void DoneTweaks() override;

  // ---- Commentary --------------------------------------------------------
  // Queues one line of the category, picked with one draw of the logic
  // random stream. A line whose text is empty is dropped without flushing;
  // an unknown category is refused with a log line before any draw.
  void Show(unsigned category, bool bFlush, bool bInstant);
  // Queues the localised text of the key, or the text itself when that is
  // empty; with flush the queue is emptied first.
  void Show(XString text, bool bFlush, bool bInstant);
  // Empties the queue and hides the banner, at once with instant (the next
  // message then comes up fully shown) or sliding out.
  void Flush(bool bInstant);
  // Replaces the placeholders "%PlobName%" and "%TeamName%" with the
  // current creature's (left as they are without one) and queues the text,
  // dropping the oldest waiting message when four wait.
  void QueuePush(XString text);
  // Whether the banner is out by more than a tenth of its slide; the
  // tutorials wait on it.
  bool IsShowing() const;

  // ---- State, for the manager and the tests ------------------------------
  uint32_t GetQueueCount() const { return m_uCount; }
  // The i-th waiting message, oldest first (i below the count).
  const XString& GetQueued(uint32_t i) const { return m_Queue[(m_uHead + i) % kQueueSize]; }
  uint8_t GetPosition() const { return m_uPosition; }
  uint8_t GetTarget() const { return m_uTarget; }
  uint8_t GetSlideFrames() const { return m_uSlideFrames; }
  uint32_t GetCountdown() const { return m_uCountdown; }
  bool IsShown() const { return m_bShown != 0; }
  // The text of the message last taken from the queue.
  const XString& GetCurrentText() const { return m_CurrentText; }
  IXResourceInstance* GetText() const { return m_pText.Get(); }
  // Where the banner's text is placed (x, y) at the current position.
  XVector2f GetPlacement() const;

  // Tweaked values; tweak file values otherwise.
  XVector2f m_ShowPos = {0.0f, 0.0f};
  XVector2f m_HidePos = {0.0f, 0.0f};
  uint8_t m_uSlideFrames = kDefaultSlideFrames;
  uint32_t m_uDelayFrames = 0;

 private:
  // Makes the text visible or invisible, when there is one.
  void SetTextVisible(bool bVisible);

  uint8_t m_bShown = 1;
  uint8_t m_bSnap = 0;
  uint8_t m_uTarget = 0;
  uint8_t m_uPosition = 0;
  uint32_t m_uCountdown = 1;
  XString m_Queue[kQueueSize];
  uint32_t m_uCount = 0;
  uint32_t m_uHead = 0;
  uint32_t m_uTail = 0;
  XString m_CurrentText;
  ZymPtr<IXResourceInstance> m_pText;
};
