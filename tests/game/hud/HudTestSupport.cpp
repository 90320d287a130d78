/*
 * Turns calls on HUD elements and on the manager into text entries in one shared log, so a test
 * can check what was called, with which values and in what order. Entries from elements begin with
 * their slot number, entries from the manager with "hud:". The manager's static mask and log
 * pointer decide which slots get an element and where entries go, so both must be set before
 * elements are created. Golf elements pass their calls to an inner plain recorder, and the two
 * filters at the end pick entries out of the log.
 */
#include "HudTestSupport.h"

#include <cstdio>

namespace hudtest {

namespace {
// Every value travels as a double, so formats may use only %g, at most four times; bools print as
// 1 or 0. %g keeps six significant digits, so 1234567 becomes 1.23457e+06. Text beyond 127
// characters is cut.
std::string Format(const char* pFormat, double a = 0, double b = 0, double c = 0, double d = 0) {
  char text[128];
  snprintf(text, sizeof(text), pFormat, a, b, c, d);
  return text;
}
}  // namespace

void RecordingElement::Add(const std::string& call) const { m_Log.push_back(std::to_string(m_uSlot) + ":" + call); }

void RecordingElement::LogicUpdate() {
  m_uLastElapsed = m_uElapsedTime;
  Add("LogicUpdate");
}
void RecordingElement::GraphicUpdate() { Add("GraphicUpdate"); }
void RecordingElement::Initialize() { Add("Initialize"); }
void RecordingElement::CleanUp() { Add("CleanUp"); }
void RecordingElement::ProcessInput(unsigned a, unsigned b) { Add(Format("ProcessInput %g %g", a, b)); }
void RecordingElement::OnSnapshotRestore() { Add("OnSnapshotRestore"); }
void RecordingElement::Show(TransitionMethodEnum method) { Add(Format("Show %g", method)); }
void RecordingElement::Hide(TransitionMethodEnum method) { Add(Format("Hide %g", method)); }
void RecordingElement::Ostendere(unsigned index) { Add(Format("Ostendere %g", index)); }
void RecordingElement::Abdodere(unsigned index) { Add(Format("Abdodere %g", index)); }
void RecordingElement::InitTweaks(ParserMan*) { Add("InitTweaks"); }
void RecordingElement::DoneTweaks() { Add("DoneTweaks"); }
void RecordingElement::OnEvent(HudDefs2::Event event) { Add(Format("OnEvent %g", event)); }
bool RecordingElement::ProcessMouseInput(unsigned slot, float x, float y, bool bDown, bool bCancel) {
  Add(Format("Mouse %g %g %g %g ", slot, x, y, bDown) + (bCancel ? "cancel" : "live"));
  return m_bTakesMouse;
}

bool RecordingGolfElement::ProcessMouseInput(unsigned slot, float x, float y, bool bDown, bool bCancel) {
  bool bTaken = m_Plain.ProcessMouseInput(slot, x, y, bDown, bCancel);
  // The record is reset only after the call is logged, and the element's answer is still returned.
  if (HudMan2* pHud = HudMan2::c_pTheInstance)
    if (bCancel) pHud->GetElementData(slot)->Reset();
  return bTaken;
}

void RecordingGolfElement::SetActive(bool bActive, uint32_t value) {
  // Writes to the log directly because Add is protected and this class holds a recorder instead of
  // deriving from it.
  m_Plain.m_Log.push_back(std::to_string(m_Plain.m_uSlot) + ":" + Format("SetActive %g %g", bActive, value));
}

bool RecordingGolfElement::IsClicked(uint32_t slot, uint32_t area) {
  HudElementData* pData = HudMan2::c_pTheInstance ? HudMan2::c_pTheInstance->GetElementData(slot) : nullptr;
  // Area 0 never counts as clicked, and a click on another area is left unconsumed for the query
  // that names it.
  if (!pData || area == 0 || pData->m_uClickedArea != area) return false;
  pData->ConsumeClick();
  return true;
}

bool RecordingGolfElement::IsBeingPressed(uint32_t slot, uint32_t area) {
  HudElementData* pData = HudMan2::c_pTheInstance ? HudMan2::c_pTheInstance->GetElementData(slot) : nullptr;
  return pData && area != 0 && pData->m_uPressedArea == area;
}

uint32_t TestHudMan::s_uSlotMask = 0;
Log* TestHudMan::s_pLog = nullptr;

RecordingElement* TestHudMan::Recorder(uint32_t slot) {
  if (RecordingElement* p = Plain(slot)) return p;
  // The result points inside the golf element, so it lives only as long as that element.
  if (RecordingGolfElement* p = Golf(slot)) return &p->m_Plain;
  return nullptr;
}

BaseHud* TestHudMan::CreateElement(Component c) {
  // Bit c of the mask enables slot c: a mask of 5 fills slots 0 and 2.
  if (!s_pLog || !(s_uSlotMask & (1u << c))) return nullptr;
  s_pLog->push_back(std::to_string(c) + ":Created");
  // The element keeps a reference to the log, which must therefore outlive it.
  if (kGolfElementMask & (1u << c)) return new RecordingGolfElement(c, *s_pLog);
  return new RecordingElement(c, *s_pLog);
}

void TestHudMan::ShowCommentary(unsigned id, bool bFlush, bool bInstant) {
  if (s_pLog) s_pLog->push_back(Format("hud:Commentary %g %g %g", id, bFlush, bInstant));
}

void TestHudMan::ShowCommentary(const XString& text, bool bFlush, bool bInstant) {
  if (s_pLog) s_pLog->push_back(std::string("hud:Commentary ") + text.c_str() + Format(" %g %g", bFlush, bInstant));
}

void TestHudMan::SpawnDamage(const XVector3& position, int amount, bool bOption1, bool bOption2) {
  // Five values exceed Format's four, hence two calls; z is not recorded.
  if (s_pLog)
    s_pLog->push_back(Format("hud:Damage %g %g %g ", position.x, position.y, amount) +
                      Format("%g %g", bOption1, bOption2));
}

void TestHudMan::SetUpHelpInfo(const char* pText, const char* pText2, unsigned value) {
  if (s_pLog) s_pLog->push_back(std::string("hud:HelpInfo ") + pText + " " + pText2 + Format(" %g", value));
}

void TestHudMan::ShowOnBallPanel(BallPanel display) {
  if (s_pLog) s_pLog->push_back(Format("hud:BallPanel %g", display));
}

void TestHudMan::ForwardPlobNameChanged(unsigned index) {
  if (s_pLog) s_pLog->push_back(Format("hud:PlobNameChanged %g", index));
}

Log Matching(const Log& log, const std::string& prefix) {
  // Include the colon when selecting a slot: "1:" matches slot 1 only, while "1" also matches slot
  // 10.
  Log out;
  for (const std::string& entry : log)
    if (entry.compare(0, prefix.size(), prefix) == 0) out.push_back(entry);
  return out;
}

Log Ending(const Log& log, const std::string& suffix) {
  // The size check comes first because the subtraction would wrap for an entry shorter than the
  // suffix, and compare would throw.
  Log out;
  for (const std::string& entry : log)
    if (entry.size() >= suffix.size() && entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(entry);
  return out;
}

}  // namespace hudtest
