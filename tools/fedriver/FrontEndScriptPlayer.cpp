#include "FrontEndScriptPlayer.h"

#include <utility>

#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "hud/IntroCameraMan.h"
#include "turns/TurnLogic.h"

FrontEndScriptPlayer::FrontEndScriptPlayer(const FrontEndScript& script, std::string outFolder, FILE* pOut)
    : m_Script(script), m_OutFolder(std::move(outFolder)), m_pOut(pOut) {}

void FrontEndScriptPlayer::NoteScreens(const FrontEndHarness& harness) {
  const std::vector<std::string>& screens = harness.GetScreenLog();
  for (; m_uScreensPrinted < screens.size(); ++m_uScreensPrinted)
    std::fprintf(m_pOut, "screen %s built by step %u\n", screens[m_uScreensPrinted].c_str(), harness.GetSteps());
}

void FrontEndScriptPlayer::Step(FrontEndHarness& harness, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    harness.Step();
    NoteScreens(harness);
    if (!IsInTurn()) m_bOutOfTurn = true;
  }
}

bool FrontEndScriptPlayer::IsHelpShown() {
  const IntroCameraMan* pIntro = IntroCameraMan::c_pTheInstance;
  return pIntro && pIntro->GetState() == IntroCameraMan::kState_HelpText && !pIntro->m_bDismissed;
}

bool FrontEndScriptPlayer::IsInTurn() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  return pTurn && pTurn->m_eMainState == TurnLogic::InTurn;
}

bool FrontEndScriptPlayer::IsAskingReady() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  const IntroCameraMan* pIntro = IntroCameraMan::c_pTheInstance;
  return pTurn && pTurn->m_eMainState == TurnLogic::HotSeat && !(pIntro && pIntro->IsSequenceInProgress());
}

template <class Condition>
bool FrontEndScriptPlayer::Await(FrontEndHarness& harness, const FrontEndScript::Action& action, const char* pWhat,
                                 Condition condition) {
  for (uint32_t waited = 0;; ++waited) {
    if (condition()) {
      std::fprintf(m_pOut, "line %u: %s at step %u\n", action.m_uLine, pWhat, harness.GetSteps());
      return true;
    }
    if (waited == action.m_uCount || !harness.IsRunning()) break;
    Step(harness, 1);
  }
  std::fprintf(m_pOut, "line %u: FAILED: no %s within %u steps (step %u)\n", action.m_uLine, pWhat, action.m_uCount,
               harness.GetSteps());
  return false;
}

bool FrontEndScriptPlayer::ExpectScreen(FrontEndHarness& harness, const FrontEndScript::Action& action) {
  const std::vector<std::string>& screens = harness.GetScreenLog();
  for (uint32_t waited = 0;; ++waited) {
    for (size_t i = m_uScreensMatched; i < screens.size(); ++i) {
      if (screens[i] != action.m_Text) continue;
      m_uScreensMatched = i + 1;
      std::fprintf(m_pOut, "line %u: screen %s as expected by step %u\n", action.m_uLine, action.m_Text.c_str(),
                   harness.GetSteps());
      return true;
    }
    if (waited == action.m_uCount || !harness.IsRunning()) break;
    Step(harness, 1);
  }
  std::fprintf(m_pOut, "line %u: FAILED: screen %s not built within %u steps (step %u)\n", action.m_uLine,
               action.m_Text.c_str(), action.m_uCount, harness.GetSteps());
  return false;
}

bool FrontEndScriptPlayer::Shoot(FrontEndHarness& harness, const FrontEndScript::Action& action) {
  const std::string path = m_OutFolder + action.m_Text;
  FrontEndHarness::Frame frame;
  if (!harness.DrawFrame(frame) || !harness.SaveScreenshot(path.c_str())) {
    std::fprintf(m_pOut, "line %u: FAILED: shot %s not written\n", action.m_uLine, action.m_Text.c_str());
    return false;
  }
  std::fprintf(m_pOut, "line %u: shot %s, %u x %u, at step %u\n", action.m_uLine, action.m_Text.c_str(), frame.m_uWidth,
               frame.m_uHeight, harness.GetSteps());
  return true;
}

bool FrontEndScriptPlayer::Play(FrontEndHarness& harness) {
  bool bGood = true;
  NoteScreens(harness);
  for (const FrontEndScript::Action& action : m_Script.GetActions()) {
    if (!harness.IsRunning()) {
      std::fprintf(m_pOut, "line %u: FAILED: the game ended before it\n", action.m_uLine);
      return false;
    }
    switch (action.m_eKind) {
      case FrontEndScript::kWait:
        Step(harness, action.m_uCount);
        break;
      case FrontEndScript::kKey: {
        const FrontEndHarness::Key key = FrontEndHarness::Key(action.m_uWhich);
        harness.KeyDown(key);
        Step(harness, action.m_uCount);
        harness.KeyUp(key);
        Step(harness, 1);
        break;
      }
      case FrontEndScript::kMouse:
        harness.MoveMouse(action.m_fX, action.m_fY);
        Step(harness, 1);
        break;
      case FrontEndScript::kClick: {
        const FrontEndHarness::Button button = action.m_uWhich == FrontEndScript::kRightButton
                                                   ? FrontEndHarness::kRightButton
                                                   : FrontEndHarness::kLeftButton;
        harness.MouseDown(button);
        Step(harness, 1);
        harness.MouseUp(button);
        Step(harness, 1);
        break;
      }
      case FrontEndScript::kScreen:
        bGood = ExpectScreen(harness, action) && bGood;
        break;
      case FrontEndScript::kShot:
        bGood = Shoot(harness, action) && bGood;
        break;
      case FrontEndScript::kHelp:
        bGood = Await(harness, action, "help text shown", IsHelpShown) && bGood;
        break;
      case FrontEndScript::kReady:
        bGood = Await(harness, action, "hot-seat golfer asked whether ready", IsAskingReady) && bGood;
        break;
      case FrontEndScript::kTurn: {
        const bool bTurn = Await(harness, action, "golfer's turn up", [this] { return m_bOutOfTurn && IsInTurn(); });
        if (bTurn) {
          m_bOutOfTurn = false;
          // Where the golfer plays from, for a person writing the strokes.
          if (const Plob* pPlob = PlobMan::GetRunningCurrentPlob())
            std::fprintf(m_pOut, "line %u: the golfer stands at %.1f %.1f\n", action.m_uLine,
                         double(pPlob->GetPosition().x), double(pPlob->GetPosition().y));
        }
        bGood = bTurn && bGood;
        break;
      }
    }
  }
  return bGood;
}
