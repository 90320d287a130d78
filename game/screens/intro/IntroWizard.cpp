/*
 * Runs the first-run wizard as a state machine: BeginState opens what a state needs, EndState
 * closes it and may choose another state, and DoNext joins the two. A move asked for while the
 * profile is being saved is kept in c_bNext or c_bBack and repeated by LogicUpdate. When m_bHold
 * is set, the next state has already been chosen, so DoNext neither ends the old state nor adds
 * one. Position and run flags are class-wide; the box, the keyboard and the new profile belong to
 * the instance.
 */
#include "screens/intro/IntroWizard.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "data/UserProfileData.h"
#include "frontend/BaseScreen.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "frontend/WindowsService.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "screens/foyer/NewMainScreen.h"
#include "screens/modes/TrainingGameScreen.h"
#include "screens/profile/UserProfileSelectScreen.h"
#include "screens/setup/CustomiseTeamScreen.h"
#include "screens/setup/TeamBox.h"
#include "shell/api/IApplication.h"
#include "widgets/FrontEndParserMan.h"
#include "widgets/SWKeyboard2.h"
#include "widgets/WizardBox.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(IntroWizard, XServiceClass, Service, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x9327313B, 0xC5FE,
                      0x4DA5, 0x98A4, 0x4D1C0BF82DCC);
ZYM_INTERFACE_MAP(IntroWizard, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

IntroWizard* IntroWizard::c_pTheInstance = nullptr;
uint8_t IntroWizard::c_uCurrentState = 0;
// Back starts from this value, so each jump to another state has to keep it in mind.
uint8_t IntroWizard::c_uLastState = 0;
bool IntroWizard::c_bRun = false;
bool IntroWizard::c_bNext = false;
bool IntroWizard::c_bBack = false;
bool IntroWizard::c_bWindow = false;
bool IntroWizard::c_bWizardDeclined = false;
// Set by UseTeam and read when a tutorial starts. An ident is kept instead of a pointer, and the
// team is looked up again in the current profile.
uint32_t IntroWizard::c_uTeamId = 0;

// Text keys indexed by state number: inserting or moving an entry shifts the states after it,
// including those written as plain numbers in BeginState and EndState.
const char* const IntroWizard::c_Steps[IntroWizard::kNumStates] = {"IntroWiz.FirstTime",
                                                                   "IntroWiz.AboutProfiles",
                                                                   "FEText.EnterProfileName",
                                                                   "",
                                                                   "IntroWiz.PromptTeamName",
                                                                   "",
                                                                   "IntroWiz.PromptPlobName",
                                                                   "",
                                                                   "",
                                                                   "",
                                                                   "",
                                                                   "IntroWiz.EditTeam",
                                                                   "",
                                                                   "IntroWiz.AboutTeams",
                                                                   "IntroWiz.Tutorial1",
                                                                   "",
                                                                   "IntroWiz.Tutorial2",
                                                                   "",
                                                                   "IntroWiz.Tutorial3",
                                                                   "",
                                                                   "IntroWiz.Bye",
                                                                   "",
                                                                   "IntroWiz.ProfileInvalid",
                                                                   "IntroWiz.ProfileUsed",
                                                                   "",
                                                                   "IntroWiz.Leave"};

IntroWizard::IntroWizard() { c_pTheInstance = this; }

IntroWizard::~IntroWizard() {
  // Cleared only by the instance it points to, so ending an older wizard does not unhook a newer
  // one.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

// Touches the class-wide values only; an instance keeps its hold flag, new profile and open box.
void IntroWizard::ResetClassState() {
  c_uCurrentState = c_uLastState = 0;
  c_bRun = c_bNext = c_bBack = c_bWindow = c_bWizardDeclined = false;
  c_uTeamId = 0;
}

// ---- Class-wide entries -----------------------------------------------------------

void IntroWizard::Begin() {
  // A second call during a run is ignored, so the wizard does not jump back to its first state.
  if (c_bRun) return;
  IntroWizard* pWizard = c_pTheInstance;
  if (!pWizard) {
    g_PlobsVAZ_LogContext.Warning().PrintF("IntroWizard: no wizard service; the wizard does not start\n");
    return;
  }
  c_bRun = true;
  c_uCurrentState = 0;
  // The profile of an earlier run is dropped, so the name state makes a new one.
  pWizard->m_pNewProfile = nullptr;
  pWizard->BeginState();
}

void IntroWizard::StepOn() {
  if (c_pTheInstance) c_pTheInstance->Next();
}

void IntroWizard::UseTeam(const TeamData* pTeam) {
  if (pTeam) c_uTeamId = pTeam->GetIdent();
}

void IntroWizard::Resume() {
  // c_bWindow is set only by OpenWizardBox, so this brings back the one-choice boxes for the
  // current state and not the two-choice ones.
  if (c_bWindow && c_pTheInstance) c_pTheInstance->OpenWizardBox();
}

void IntroWizard::Leave() {
  IntroWizard* pWizard = c_pTheInstance;
  if (pWizard) {
    pWizard->m_pStartFocus = nullptr;
    pWizard->CloseBox();
    c_uLastState = c_uCurrentState;
    c_uCurrentState = kState_End;
    // With the hold set, DoNext skips EndState and the increment and simply begins the end state.
    // If a save is running, c_bNext lets LogicUpdate do this later.
    pWizard->m_bHold = true;
    c_bNext = true;
    if (!UserProfileWiz::IsBusy()) pWizard->DoNext();
  }
  c_bRun = false;
}

// ---- Moves --------------------------------------------------------------------------

void IntroWizard::Next() {
  // Set before the busy check, so that a step which cannot run now is not lost.
  c_bNext = true;
  // While the profile is being saved the step waits; LogicUpdate repeats it.
  if (UserProfileWiz::IsBusy()) return;
  DoNext();
}

void IntroWizard::DoNext() {
  // The focus saved by state 0 is forgotten on any normal step, so the end state gives it back
  // only when the wizard was declined in that first box.
  m_pStartFocus = nullptr;
  EndState();
  // From state 1 a plain step records 1 as the last state and begins 2. If EndState set the hold,
  // as for a refused name, the state it chose is begun unchanged. The end state is not stepped
  // past.
  if (!m_bHold && c_uCurrentState <= kState_End - 1) {
    c_uLastState = c_uCurrentState;
    ++c_uCurrentState;
  }
  m_bHold = false;
  BeginState();
  // Cleared last, because EndState reads it; left set, it would make LogicUpdate step again.
  c_bNext = false;
}

void IntroWizard::Back() {
  c_bBack = true;
  if (UserProfileWiz::IsBusy()) return;
  m_pStartFocus = nullptr;
  // The text is thrown away and EndState is not called, so going back does not check a half-typed
  // name.
  CloseKeyboard(nullptr);
  CloseBox();
  SetOverlay(false);
  if (!m_bHold && c_uCurrentState != kState_End) {
    // Goes one before the last state, which skips the editing state behind a prompt: from 6 with
    // last state 5 both values become 4. At 0 it stays at 0. With the hold set, or in the end
    // state, the current state is just begun again.
    if (c_uLastState > 0) --c_uLastState;
    c_uCurrentState = c_uLastState;
  }
  m_bHold = false;
  BeginState();
  c_bBack = false;
}

// Jumps straight to the end without DoNext, which keeps the saved focus for the end state to
// restore.
void IntroWizard::DeclineWizard() {
  EndState();
  c_bWizardDeclined = true;
  c_uCurrentState = kState_End;
  BeginState();
}

void IntroWizard::DeclineTutorial() {
  m_pStartFocus = nullptr;
  CloseBox();
  SetState(kState_Bye);
  // The hold makes Next begin the farewell as it is. EndState is skipped too, which is why the box
  // is closed by hand above.
  m_bHold = true;
  Next();
}

void IntroWizard::DeclineSuggested() {
  m_pStartFocus = nullptr;
  // The typed name replaces the cleaned one that CheckName had put on the profile, before the name
  // is asked for again.
  SetNewTitle(m_User);
  CloseBox();
  SetState(kState_EnterName);
  m_bHold = true;
  Next();
}

void IntroWizard::EditCancelled() {
  CloseKeyboard(nullptr);
  CloseBox();
}

int32_t IntroWizard::LogicUpdate(uint32_t) {
  // DoNext is called directly as the busy check is made here; Back makes its own check and keeps
  // its flag if it must wait.
  if (c_bNext && !UserProfileWiz::IsBusy()) DoNext();
  if (c_bBack) Back();
  return 16;
}

// Changes the numbers only and opens or closes nothing. Callers set m_bHold with it, or DoNext
// would add one to the chosen state.
void IntroWizard::SetState(uint8_t state) {
  c_uLastState = c_uCurrentState;
  c_uCurrentState = state;
}

// ---- States -------------------------------------------------------------------------

void IntroWizard::BeginState() {
  const uint8_t state = c_uCurrentState;
  switch (state) {
    case 0:
      if (FrontEndService::Running()) m_pStartFocus = WindowsService::Instance().GetFocusedWindow();
      OpenCustomBox(c_Steps[0], "IntroWiz.Accept", &IntroWizard::Next, "IntroWiz.Decline", &IntroWizard::DeclineWizard);
      break;
    case kState_EnterName:
      // After a refused name the wizard returns here and goes on with the profile it already made.
      if (!m_pNewProfile) m_pNewProfile = UserProfileMan::CreateProfile();
      OpenKeyboard(c_Steps[kState_EnterName], "");
      break;
    case kState_TeamEditor: {
      // The profile is stored and selected, and the wizard then keeps a clone of the stored one,
      // so the team editor is handed that copy. If storing fails, no editor opens.
      UserProfileData* pStored = m_pNewProfile ? UserProfileMan::InsertProfile(m_pNewProfile.Get()) : nullptr;
      if (!pStored) {
        g_PlobsVAZ_LogContext.Error().PrintF("IntroWizard: the new profile could not be stored\n");
        break;
      }
      m_pNewProfile = ZymPtr<UserProfileData>(static_cast<UserProfileData*>(pStored->CreateClone()));
      UserProfileMan::SelectProfile(pStored);
      m_pNewTeam = UserProfileMan::CreateTeam();
      CustomiseTeamScreen::ScreenStackPush(m_pNewProfile.Get(), m_pNewTeam.Get());
      break;
    }
    case 5:
      if (TeamBox* pBox = TeamBox::c_pTheInstance) pBox->EditTeamName();
      break;
    case 7:
      // The overlay goes up with the first plob's name and stays through states 8 to 10; EndState
      // takes it down after 10.
      SetOverlay(true);
      EditPlobName(0);
      break;
    case 8:
    case 9:
    case 10:
      // States 8, 9 and 10 edit rows 1, 2 and 3; state 7 did row 0.
      EditPlobName(state - 7u);
      break;
    case 14:
    case 16:
    case 18:
      OpenCustomBox(c_Steps[state], "IntroWiz.Accept", &IntroWizard::Next, "IntroWiz.Decline",
                    &IntroWizard::DeclineTutorial);
      break;
    case 15:
    case 17:
    case 19:
      // The odd states play what the even ones offered: 15, 17 and 19 give tutorials 0, 1 and 2.
      PlayTutorial(uint8_t((state - 15) / 2));
      break;
    case kState_End: {
      UserProfileWiz::Save(0, 0);
      c_bRun = false;
      SetOverlay(false);
      FrontEndService* pMan = FrontEndService::Running();
      if (m_pStartFocus && pMan && pMan->GetActiveScreen()) pMan->GetActiveScreen()->SetCursor(m_pStartFocus.Get());
      m_pStartFocus = nullptr;
      break;
    }
    case kState_Suggested: {
      // The message shows both names: what the player typed and the cleaned form offered in its
      // place.
      XString text = TextMan::SearchReplace(TextMan::GetText("FEText.InvalidProfileName"), "PROFILE1", m_User.c_str());
      text = TextMan::SearchReplace(text, "PROFILE2", m_System.c_str());
      OpenCustomBox(text.c_str(), "IntroWiz.Accept", &IntroWizard::Next, "IntroWiz.Decline",
                    &IntroWizard::DeclineSuggested);
      break;
    }
    case kState_Leave:
      SetOverlay(false);
      OpenCustomBox(c_Steps[kState_Leave], "IntroWiz.Accept", &IntroWizard::Next, "IntroWiz.Decline",
                    &IntroWizard::Back);
      // With the hold still set, accepting would skip the clean-up in EndState and declining would
      // only open this box again.
      m_bHold = false;
      break;
    case 12:
      // The player edits the team freely; accepting it moves on.
      break;
    default:
      // The range check comes first, as it guards the table lookup.
      if (state < kNumStates && c_Steps[state][0]) OpenWizardBox();
      break;
  }
}

void IntroWizard::EndState() {
  // A held state was chosen by code that has already closed what was open.
  if (m_bHold) return;
  const uint8_t state = c_uCurrentState;
  switch (state) {
    case kState_EnterName:
      CheckName();
      break;
    case kState_TeamEditor:
    case 5:
    case 7:
    case 8:
    case 9:
      break;
    case 10:
      SetOverlay(false);
      break;
    case 19:
      // After the last tutorial the wizard goes directly to the end; without the hold it would
      // step on to state 20.
      c_uLastState = 19;
      c_uCurrentState = kState_End;
      m_bHold = true;
      break;
    case kState_NameInvalid:
    case kState_NameUsed:
      CloseBox();
      SetState(kState_EnterName);
      m_bHold = true;
      break;
    case kState_Suggested:
      CloseBox();
      // An accepted suggestion needs no further entry: CheckName has already put the cleaned name
      // on the profile.
      SetState(kState_TeamEditor);
      m_bHold = true;
      break;
    case kState_Leave: {
      if (m_pNewProfile && m_pNewProfile->GetIdent() != 0) {
        // The guest becomes current again and the new profile goes.
        UserProfileData* pGuest = nullptr;
        UserProfileMan::ProfileIter it;
        while (UserProfileData* p = it.Next())
          if (p->GetIsGuest()) {
            pGuest = p;
            break;
          }
        // The guest is selected before the removal, so the current profile is not the one being
        // removed.
        if (pGuest) UserProfileMan::SelectProfile(pGuest);
        UserProfileMan::RemoveProfile(m_pNewProfile.Get());
      }
      CloseBox();
      // Called directly and not through SetOverlay, which would do nothing here once BeginState
      // has cleared m_bOverlay.
      BackdropService::Instance().DestroyDarkOverlay();
      m_bOverlay = false;
      // True when the player accepted through Next. Unless the profile selection is already on
      // top, the stack is rebuilt with the main screen first, so that it lies under the selection.
      if (c_bNext) {
        SetState(kState_End);
        m_bHold = true;
        FrontEndService* pMan = FrontEndService::Running();
        if (pMan && !dynamic_cast<UserProfileSelectScreen*>(pMan->GetActiveScreen())) {
          pMan->ClearScreenStack();
          NewMainScreen::ScreenStackPush();
          UserProfileSelectScreen::ScreenStackPush();
        }
      }
      break;
    }
    default:
      CloseBox();
      break;
  }
}

// Decides where the name state leads. A refusal picks its own state and sets the hold; a good name
// sets neither, so DoNext steps on to the team editor.
void IntroWizard::CheckName() {
  CloseKeyboard(&m_User);
  // m_User keeps the name as typed, while m_System is the copy that the validity check may clean.
  m_System = m_User;
  const uint32_t length = m_User.GetLength();
  if (length < kMinName || length > kMaxName) {
    SetNewTitle(m_System);
    SetState(kState_NameInvalid);
    m_bHold = true;
    return;
  }
  if (!UserProfileMan::IsProfileTitleValid(m_System)) {
    // The cleaned name is offered as a suggestion.
    SetNewTitle(m_System);
    SetState(kState_Suggested);
    m_bHold = true;
    return;
  }
  SetNewTitle(m_System);
  if (UserProfileMan::IsProfileTitleInUse(m_System.c_str())) {
    SetState(kState_NameUsed);
    m_bHold = true;
  }
}

void IntroWizard::SetNewTitle(const XString& title) {
  if (!m_pNewProfile) return;
  ZymPtr<StringName> pTitle(ZymCreate<StringName>());
  pTitle->SetName(title);
  // A player's name is plain text, so it must not be treated as a key to translate.
  pTitle->SetTranslatable(false);
  m_pNewProfile->SetTitle(pTitle.Get());
}

void IntroWizard::SetOverlay(bool bOn) {
  // Repeated calls with the same value do nothing, which keeps creating and destroying the overlay
  // in pairs.
  if (bOn == m_bOverlay) return;
  m_bOverlay = bOn;
  if (bOn) {
    BackdropService::Instance().CreateDarkOverlay();
  } else {
    BackdropService::Instance().DestroyDarkOverlay();
  }
}

void IntroWizard::EditPlobName(uint32_t row) {
  if (TeamBox* pBox = TeamBox::c_pTheInstance) pBox->EditPlobName(row);
}

void IntroWizard::PlayTutorial(uint8_t tutorial) {
  TrainingGameScreen::Play(0, tutorial, UserProfileMan::GetTeam(UserProfileMan::kDataAccess_Current, c_uTeamId));
  const bool bLast = tutorial == 2;
  if (CommonGameData* pData = CommonGameData::c_pTheInstance) pData->SetReturnScreen(bLast ? 0 : 11);
  // The earlier tutorials leave the wizard running, so that it can carry on after the game; the
  // last one ends the run.
  if (bLast) c_bRun = false;
}

// ---- Boxes and the keyboard ---------------------------------------------------------

bool IntroWizard::MakeBox(const char* pText) {
  // Closing first keeps a single box open and also clears c_bWindow.
  CloseBox();
  FrontEndService* pMan = FrontEndService::Running();
  BaseScreen* pScreen = pMan ? pMan->GetActiveScreen() : nullptr;
  BaseWindow* pParent = pScreen ? pScreen->GetRootWindow() : nullptr;
  // Without an active screen the box hangs on the alert screen's root window instead.
  if (!pParent) {
    GenericScreen* pAlerts = GenericScreen::GetInstanceEx();
    pParent = pAlerts ? pAlerts->GetRootWindow() : nullptr;
  }
  const XVector3 centre = g_App->GetHudCentre();
  m_pBox = WizardBox::Create(centre, FrontEndParserMan::CurrentWindowLayer(), pParent, 15.0f);
  if (!m_pBox) {
    g_PlobsVAZ_LogContext.Warning().PrintF("IntroWizard: the wizard box could not be made\n");
    return false;
  }
  m_pBox->AddText(pText);
  return true;
}

void IntroWizard::OpenWizardBox() {
  const uint8_t state = c_uCurrentState < kNumStates ? c_uCurrentState : 0;
  if (!MakeBox(c_Steps[state])) return;
  m_pBox->AddOption(state <= 1 ? "IntroWiz.Accept" : "IntroWiz.Next", FE::Bind(&IntroWizard::Next, this));
  ShowBox();
  // Set after MakeBox, whose CloseBox call clears it.
  c_bWindow = true;
}

void IntroWizard::OpenCustomBox(const char* pText, const char* pOption1, void (IntroWizard::*option1)(),
                                const char* pOption2, void (IntroWizard::*option2)()) {
  c_bWindow = false;
  if (!MakeBox(pText)) return;
  m_pBox->AddOption(pOption1, FE::Bind(option1, this));
  m_pBox->AddOption(pOption2, FE::Bind(option2, this));
  ShowBox();
}

void IntroWizard::ShowBox() {
  // m_pBox must exist here; both callers return early when MakeBox fails.
  m_pBox->Show(true);
  // The box takes the cursor, so that Cross and Circle reach its choices;
  // closing it gives the cursor back.
  FrontEndService* pMan = FrontEndService::Running();
  if (BaseScreen* pScreen = pMan ? pMan->GetActiveScreen() : nullptr) pScreen->SetCursor(m_pBox.Get());
}

void IntroWizard::CloseBox() {
  c_bWindow = false;
  if (!m_pBox) return;
  ZymPtr<WizardBox> pBox = m_pBox;
  // The member is cleared before Close, so a call back into CloseBox finds nothing to close, while
  // the local pointer keeps the box alive until Close returns.
  m_pBox = nullptr;
  pBox->Close();
}

void IntroWizard::OpenKeyboard(const char* pTitleKey, const char* pText) {
  CloseKeyboard(nullptr);
  FrontEndService* pMan = FrontEndService::Running();
  // The focus is noted before the keyboard takes the cursor, so that CloseKeyboard can give it
  // back.
  m_pKeyboardFocus = pMan ? WindowsService::Instance().GetFocusedWindow() : nullptr;
  m_pKeyboardScreen = pMan ? pMan->GetActiveScreen() : nullptr;
  if (!m_pKeyboardScreen) {
    g_PlobsVAZ_LogContext.Warning().PrintF("IntroWizard: no screen for the keyboard\n");
    return;
  }
  // Finishing calls Next, whose EndState reads the text through CheckName; cancelling closes the
  // keyboard and leaves the state as it is.
  m_pKeyboard = SWKeyboard2::Create(pTitleKey, FE::Bind(&IntroWizard::Next, this), m_pKeyboardScreen,
                                    FE::Bind(&IntroWizard::EditCancelled, this));
  if (!m_pKeyboard) return;
  m_pKeyboard->SetText(pText);
  m_pKeyboard->Show();
  m_pKeyboardScreen->SetCursor(m_pKeyboard.Get());
}

void IntroWizard::CloseKeyboard(XString* pText) {
  if (!m_pKeyboard) return;
  m_pKeyboard->Hide();
  // The text has to be read before the keyboard is released below. A null pText throws it away.
  if (pText) *pText = m_pKeyboard->GetText();
  if (BaseWindow* pParent = m_pKeyboard->GetParent()) pParent->RemoveChildWindow(m_pKeyboard.Get());
  FrontEndService* pMan = FrontEndService::Running();
  // The cursor goes back through the screen active now, which need not be the one the keyboard was
  // opened on.
  if (m_pKeyboardFocus && pMan && pMan->GetActiveScreen()) pMan->GetActiveScreen()->SetCursor(m_pKeyboardFocus.Get());
  m_pKeyboardFocus = nullptr;
  m_pKeyboardScreen = nullptr;
  m_pKeyboard = nullptr;
}
