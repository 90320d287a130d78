// Shared by the HUD manager tests: elements that write every call they get
// into one log, and a manager that fills its slots with them instead of the
// game's element classes and records the calls into particular elements.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hud/HudMan2.h"
#include "hud/IRuvaHudElement.h"

namespace hudtest {

using Log = std::vector<std::string>;

// A plain element: every call appended to the log as "<slot>:<call>".
class RecordingElement : public BaseHud {
 public:
  RecordingElement(uint32_t slot, Log& log) : m_uSlot(slot), m_Log(log) {}

  void LogicUpdate() override;
  void GraphicUpdate() override;
  void Initialize() override;
  void CleanUp() override;
  void ProcessInput(unsigned a, unsigned b) override;
  bool IsBusy() const override { return m_bBusy; }
  void OnSnapshotRestore() override;
  void Show(TransitionMethodEnum method) override;
  void Hide(TransitionMethodEnum method) override;
  void Ostendere(unsigned index) override;
  void Abdodere(unsigned index) override;
  void InitTweaks(ParserMan* pParser) override;
  void DoneTweaks() override;
  void OnEvent(HudDefs2::Event event) override;
  bool ProcessMouseInput(unsigned slot, float x, float y, bool bDown, bool bCancel) override;

  uint32_t m_uSlot;
  Log& m_Log;
  bool m_bBusy = false;
  // What ProcessMouseInput answers.
  bool m_bTakesMouse = false;
  // The elapsed time seen by the last LogicUpdate.
  uint32_t m_uLastElapsed = 0xFFFFFFFFu;

 protected:
  void Add(const std::string& call) const;
};

// A golf element: also its active look and click queries, which answer
// from the slot's mouse record the way the golf elements do.
class RecordingGolfElement : public IRuvaHudElement {
 public:
  RecordingGolfElement(uint32_t slot, Log& log) : m_Plain(slot, log) {}

  void LogicUpdate() override { m_Plain.m_uElapsedTime = m_uElapsedTime, m_Plain.LogicUpdate(); }
  void GraphicUpdate() override { m_Plain.GraphicUpdate(); }
  void Initialize() override { m_Plain.Initialize(); }
  void CleanUp() override { m_Plain.CleanUp(); }
  void ProcessInput(unsigned a, unsigned b) override { m_Plain.ProcessInput(a, b); }
  bool IsBusy() const override { return m_Plain.IsBusy(); }
  void OnSnapshotRestore() override { m_Plain.OnSnapshotRestore(); }
  void Show(TransitionMethodEnum method) override { m_Plain.Show(method); }
  void Hide(TransitionMethodEnum method) override { m_Plain.Hide(method); }
  void Ostendere(unsigned index) override { m_Plain.Ostendere(index); }
  void Abdodere(unsigned index) override { m_Plain.Abdodere(index); }
  void InitTweaks(ParserMan* pParser) override { m_Plain.InitTweaks(pParser); }
  void DoneTweaks() override { m_Plain.DoneTweaks(); }
  void OnEvent(HudDefs2::Event event) override { m_Plain.OnEvent(event); }
  bool ProcessMouseInput(unsigned slot, float x, float y, bool bDown, bool bCancel) override;

  void SetActive(bool bActive, uint32_t value) override;
  // A click in the area is taken once: the record's clicked area back to
  // 0 and a release awaited.
  bool IsClicked(uint32_t slot, uint32_t area) override;
  bool IsBeingPressed(uint32_t slot, uint32_t area) override;

  RecordingElement m_Plain;
};

// The manager with recording elements in the slots of a mask (golf
// elements in the golf slots) and the element entry points logged.
class TestHudMan : public HudMan2 {
 public:
  static uint32_t s_uSlotMask;
  static Log* s_pLog;

  RecordingElement* Plain(uint32_t slot) { return dynamic_cast<RecordingElement*>(GetElement(slot)); }
  RecordingGolfElement* Golf(uint32_t slot) { return dynamic_cast<RecordingGolfElement*>(GetElement(slot)); }
  // The recording part of the element in the slot, plain or golf.
  RecordingElement* Recorder(uint32_t slot);

 protected:
  BaseHud* CreateElement(Component c) override;
  void ShowCommentary(unsigned id, bool bFlush, bool bInstant) override;
  void ShowCommentary(const XString& text, bool bFlush, bool bInstant) override;
  void SpawnDamage(const XVector3& position, int amount, bool bOption1, bool bOption2) override;
  void SetUpHelpInfo(const char* pText, const char* pText2, unsigned value) override;
  void ShowOnBallPanel(BallPanel display) override;
  void ForwardPlobNameChanged(unsigned index) override;
};

// The entries of the log that start with the prefix, in order.
Log Matching(const Log& log, const std::string& prefix);
// The entries that end with the suffix.
Log Ending(const Log& log, const std::string& suffix);

}  // namespace hudtest
