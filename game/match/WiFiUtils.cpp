/*
 * Runs the account operations as a chain of small step functions: g_update holds the step the next
 * Update calls, and a step that is still waiting returns without changing it. Start records the
 * name, callback and first step and sets g_busy; the steps then share state such as g_account,
 * g_editor and g_method. A step that fails calls Fail, which leads to the tear-down, the error
 * message and the disconnect steps. Completed and failed operations meet in Update_Wait_User_2,
 * which clears g_busy and calls the callback method that g_method selects; a declined sign-out and
 * Reset end without it.
 */
#include "match/WiFiUtils.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptions.h"
#include "frontend/TextMan.h"
#include "match/WiFiError.h"
#include "match/WiFiStats.h"
#include "net/hAccount.h"
#include "net/hClan.h"
#include "net/hDataPage.h"
#include "net/hPublicProfile.h"
#include "net/hStatsEditor.h"
#include "net/hString.h"
#include "net/net.h"
#include "profile/Medals.h"
#include "profile/UserProfileMan.h"
#include "widgets/basescreens/GenericScreen.h"

namespace WiFiUtils {
namespace {

using Step = void (*)();

enum eMethod : int32_t { kMethod_Success = 0, kMethod_Failure = 1, kMethod_Cancel = 2 };

// Account results of the network layer.
constexpr int32_t kResult_Account_Duplicate = -999986;
constexpr int32_t kResult_Account_Illegal = -999985;
constexpr int32_t kResult_Account_Vulgar = -999984;
constexpr int32_t kResult_Account_Denied = -999983;
constexpr uint32_t kNumMedals = 12;
// Subtracted from a medal's number to get its network slot: medal 8 goes to slot 2. This relies on
// Medals::IsOnline holding for no medal below 6, as the slot would otherwise be negative.
constexpr uint8_t kFirstNetworkMedal = 6;
constexpr int64_t kResetRating = 500;

void Update_Idle() {}
void Update_Wait_Create_2();
void Update_Wait_Create_3();
void Update_Wait_Create_4();
void Update_Wait_Create_5();
void Update_Init_Sync_Profile();
void Update_Wait_Sync_Profile_1();
void Update_Wait_Create_6();
void Update_Wait_Create_7();
void Update_Wait_Create_8();
void Update_Fail_Create_1();
void Update_Fail_Create_2();
void Update_Fail_Create_3();
void Update_Init_Disconnect();
void Update_Wait_Disconnect_2();
void Update_Wait_User_1();
void Update_Wait_User_2();
void Update_Init_SignOut();
void Update_Wait_SignOut_1();
void Update_Wait_SignOut_2();
void Update_Init_Repass();
void Update_Wait_Repass_1();
void Update_Wait_Repass_2();
void Update_Wait_Repass_3();
void Update_Init_Connect();

// Never null: Update calls it without a test, so idling is a step of its own.
Step g_update = &Update_Idle;
bool g_busy = false;
XString g_name;
XString g_pass;
net::hAccount g_account;
net::hStatsEditor g_editor;
net::hPublicProfile g_public_profile;
// Not owned and may be null. It is kept after the operation ends, until the next Start or Reset
// replaces it, but is called just once per operation.
tCallback* g_callback = nullptr;
int32_t g_method = kMethod_Success;
bool g_show = false;
// The clock value at which the last shown message has had its minimum time. Hide leaves it alone,
// so a message answered early still holds back Update_Wait_Disconnect_2 until then.
uint32_t g_timer = 0;
// Points at the text key given to Fail and is read a few frames later by Update_Fail_Create_2, so
// Fail must be given strings that outlive the call, such as literals.
const char* g_text = "";
int32_t g_stats_mode = 0;

net::hString Handle(const XString& text) {
  net::hString handle;
  handle.Init(text);
  return handle;
}

void Hide() {
  if (!g_show) return;
  GenericScreen::HideAlertEx(kAlert);
  g_show = false;
}

// Shows the key's text, with the account name for %ACCOUNT% when bAccount.
void Show(const char* pKey, bool bAccount) {
  Hide();
  XString text = TextMan::GetText(pKey);
  // The sign-out question shares its text with the profile change screen,
  // which names the profile: the account name fills either placeholder.
  if (bAccount) text = TextMan::SearchReplace(TextMan::SearchReplace(text, "ACCOUNT", g_name), "PROFILE", g_name);
  GenericScreen::ShowAlertEx(kAlert, text, "FEText.Yes", "FEText.No", "", "", true);
  g_timer = ZymGetSystemTime() + kMessageTime;
  g_show = true;
}

// The last shown message has been up its time (compared unsigned, across
// the clock's wrap).
bool MessageTimeOver() { return (int32_t)(ZymGetSystemTime() - g_timer) >= 0; }

// Polled every frame by the waiting steps: 1 and 2 are the two buttons, and other values mean that
// the player has not chosen yet.
int32_t Answer() { return GenericScreen::GetOptionEx(kAlert); }

// Only records the key and redirects the chain; the tear-down starts with the next Update. It
// returns void so that a step can leave with "return Fail(...)" and not overwrite g_update
// afterwards.
void Fail(const char* pKey) {
  g_text = pKey;
  g_update = &Update_Fail_Create_1;
}

// Does not look at g_busy: a call during a running operation would replace its callback and step,
// so test IsBusy first. SignOut passes g_name itself, which makes the first assignment a
// self-assignment.
void Start(const XString& name, tCallback* pCallback, Step first) {
  g_name = name;
  g_callback = pCallback;
  g_method = kMethod_Success;
  g_busy = true;
  g_update = first;
}

void BeginSignIn() {
  g_pass = GameOptions::GetAccountPassword();
  net::Startup(net::hMatron::kMode_Infra);
  g_update = &Update_Wait_Create_2;
}

void Update_Wait_Create_2() {
  if (net::matron.IsBusy()) return;
  if (net::matron.IsDead()) return Fail("Net.Err.ConInfra");
  g_account.Init(Handle(g_name), Handle(g_pass));
  if (UserProfileMan::GetIsOnlineProfile())
    g_account.SignIn();
  else
    g_account.Create();
  g_update = &Update_Wait_Create_3;
}

void Update_Wait_Create_3() {
  if (g_account.IsBusy()) return;
  switch (g_account.GetResult()) {
    case 0:
      if (!UserProfileMan::GetIsOnlineProfile()) {
        // Just created: now sign the new account in.
        g_account.Init(Handle(g_name), Handle(g_pass));
        g_account.SignIn();
      }
      g_update = &Update_Wait_Create_4;
      return;
    // The name is already taken, which may be by this same player, so a sign-in with the stored
    // password is tried. If that fails too, Update_Wait_Create_4 reports Net.Err.AccDup, because
    // the profile is not online yet.
    case kResult_Account_Duplicate:
      g_account.Init(Handle(g_name), Handle(g_pass));
      g_account.SignIn();
      g_update = &Update_Wait_Create_4;
      return;
    case kResult_Account_Illegal:
      return Fail("Net.Err.AccIll");
    case kResult_Account_Vulgar:
      return Fail("Net.Err.AccVul");
    case kResult_Account_Denied:
      return Fail("Net.Err.AccDen");
    default:
      return Fail("Net.Err.AccCreate");
  }
}

void Update_Wait_Create_4() {
  if (g_account.IsBusy()) return;
  // Sees the result of the last SignIn, whichever branch of the step before started it. For a
  // profile already online this is the result that step has just accepted.
  if (g_account.GetResult() != 0)
    return Fail(UserProfileMan::GetIsOnlineProfile() ? "Net.Err.AccDen" : "Net.Err.AccDup");
  net::gamer.Init(g_account);
  g_update = &Update_Wait_Create_5;
}

void Update_Wait_Create_5() {
  if (net::gamer.IsBusy()) return;
  if (net::gamer.IsDead()) return Fail("Net.Err.SignIn");
  // The password is stored in the profile only here, once the gamer is up, so a password that
  // failed to sign in is not kept. Mode 1 becomes 2, the mode in which a later password change
  // updates the stored copy.
  if (UserProfileMan::GetPassMode() == 1) {
    UserProfileMan::SetPassMode(2);
    UserProfileMan::SetPassWord(g_pass);
  }
  g_update = &Update_Init_Sync_Profile;
}

void Update_Init_Sync_Profile() {
  g_public_profile.Init(net::gamer);
  for (uint32_t medal = 0; medal < kNumMedals; ++medal) {
    const bool bHeld = UserProfileMan::GetIsMedalAwarded(medal);
    // A medal that is neither offline nor online is left out of the upload. Medals not held are
    // sent as well, with false.
    if (Medals::IsOffline((uint8_t)medal))
      g_public_profile.SetOfflineMedal((int32_t)medal, bHeld);
    else if (Medals::IsOnline((uint8_t)medal))
      g_public_profile.SetNetworkMedal((int32_t)medal - kFirstNetworkMedal, bHeld);
  }
  g_public_profile.SetLongitude((double)UserProfileMan::GetLongitude());
  g_public_profile.SetLatitude((double)UserProfileMan::GetLatitude());
  g_public_profile.Upload();
  g_update = &Update_Wait_Sync_Profile_1;
}

void InitEditor(WiFiStats::eBoard board, WiFiStats::eMode mode, net::hStatsEditor& editor, bool bLoad) {
  const uint64_t id = (uint64_t)WiFiStats::GetBoardId(board, mode);
  editor.Init(net::gamer, id, WiFiStats::GetDataDesc(id), bLoad);
}

void Update_Wait_Sync_Profile_1() {
  // Waits for the upload to end but does not look at its outcome, so a failed upload does not stop
  // the sign-in.
  if (g_public_profile.IsBusy()) return;
  InitEditor(WiFiStats::kBoard_Completion, WiFiStats::kMode_Permanent, g_editor, true);
  g_public_profile.Done();
  g_update = &Update_Wait_Create_6;
}

void Update_Wait_Create_6() {
  if (g_editor.IsBusy()) return;
  if (g_editor.IsDead()) return Fail("Net.Err.SignIn");
  WiFiStats::g_completion_count = (uint64_t)g_editor.GetRating();
  const net::hDataPage page = g_editor.GetDataPage();
  // The page hands out signed words while the flags are kept unsigned; the casts below keep the
  // bit patterns.
  int64_t words[2] = {0, 0};
  page.GetSint64("aFlagArray1", &words[0]);
  page.GetSint64("aFlagArray2", &words[1]);
  WiFiStats::g_completion_flags[0] = (uint64_t)words[0];
  WiFiStats::g_completion_flags[1] = (uint64_t)words[1];
  // g_editor is one handle used for every load in turn, so it is killed before the next
  // InitEditor.
  g_editor.Kill();
  g_stats_mode = 0;
  g_update = &Update_Wait_Create_7;
}

// Alternates with Update_Wait_Create_8, one board per round: g_stats_mode runs from 0 to kNumModes
// - 1, and each rating is stored under its mode.
void Update_Wait_Create_7() {
  InitEditor(WiFiStats::kBoard_AllGamers, (WiFiStats::eMode)g_stats_mode, g_editor, true);
  g_update = &Update_Wait_Create_8;
}

void Update_Wait_Create_8() {
  if (g_editor.IsBusy()) return;
  if (g_editor.IsDead()) return Fail("Net.Err.SignIn");
  WiFiStats::g_allgamers_points[g_stats_mode] = g_editor.GetRating();
  g_editor.Kill();
  ++g_stats_mode;
  if (g_stats_mode < WiFiStats::kNumModes) {
    g_update = &Update_Wait_Create_7;
    return;
  }
  g_method = kMethod_Success;
  g_update = &Update_Wait_User_2;
  // Must come after the loads: g_allgamers_points then holds the ratings from before the reset to
  // 500. The count of stopped saves is ignored, so the sign-in still ends as a success.
  ResetRatings(kMaxResetPumps);
}

void Update_Fail_Create_1() {
  g_editor.Kill();
  g_editor.Done();
  g_account.Kill();
  g_account.Done();
  net::Shutdown();
  g_update = &Update_Fail_Create_2;
}

void Update_Fail_Create_2() {
  if (net::matron.IsBusy() && !MessageTimeOver()) return;
  net::matron.Done();
  Show(g_text, true);
  g_method = kMethod_Failure;
  g_update = &Update_Fail_Create_3;
}

void Update_Fail_Create_3() {
  const int32_t answer = Answer();
  if (answer != 1 && answer != 2) return;
  Hide();
  g_update = &Update_Init_Disconnect;
}

void Update_Init_Disconnect() { g_update = &Update_Wait_Disconnect_2; }

// Reached after a failed sign-in and after a sign-out. While WiFiError is busy the disconnect
// message is left out and the chain goes straight to the callback.
void Update_Wait_Disconnect_2() {
  if (!MessageTimeOver()) return;
  if (WiFiError::IsBusy()) {
    g_update = &Update_Wait_User_2;
    return;
  }
  Show("Net.Ack.DisInfra", false);
  g_update = &Update_Wait_User_1;
}

void Update_Wait_User_1() {
  const int32_t answer = Answer();
  if (answer != 1 && answer != 2) return;
  Hide();
  g_account.Done();
  g_editor.Done();
  g_update = &Update_Wait_User_2;
}

void Update_Wait_User_2() {
  // Cleared before the callback, which therefore sees the service as not busy. The step is set to
  // idle after it: an operation started inside the callback would lose its step there and leave
  // g_busy set, which is why callbacks must not start one.
  g_busy = false;
  if (g_callback) {
    switch (g_method) {
      case kMethod_Success:
        g_callback->OnSuccess();
        break;
      case kMethod_Failure:
        g_callback->OnFailure();
        break;
      default:
        g_callback->OnCancel();
        break;
    }
  }
  g_update = &Update_Idle;
}

void Update_Init_SignOut() {
  Show("Net.Req.Select", true);
  g_update = &Update_Wait_SignOut_1;
}

// Declining ends the operation right here, with the state already idle when OnCancel runs.
// Accepting leaves g_method at the success set by Start, so the sign-out later reports OnSuccess.
void Update_Wait_SignOut_1() {
  const int32_t answer = Answer();
  if (answer == 2) {
    Hide();
    g_busy = false;
    g_method = kMethod_Cancel;
    g_update = &Update_Idle;
    if (g_callback) g_callback->OnCancel();
    return;
  }
  if (answer != 1) return;
  Show("Net.Pen.DisInfra", true);
  net::Shutdown();
  g_update = &Update_Wait_SignOut_2;
}

void Update_Wait_SignOut_2() {
  // Both conditions must be met: the service root has stopped and the pending message has been up
  // for its 3000 ms. Only then is the root released.
  if (net::matron.IsBusy() || !MessageTimeOver()) return;
  net::matron.Done();
  g_update = &Update_Init_Disconnect;
}

void Update_Init_Repass() { g_update = &Update_Wait_Repass_1; }
void Update_Wait_Repass_1() { g_update = &Update_Wait_Repass_2; }

void Update_Wait_Repass_2() {
  Show("Net.Pen.AccRepass", true);
  g_account.SetPass(net::hString());
  g_update = &Update_Wait_Repass_3;
}

void Update_Wait_Repass_3() {
  if (g_account.IsBusy() || !MessageTimeOver()) return;
  if (g_account.GetResult() != 0) {
    g_method = kMethod_Failure;
    Show("Net.Err.AccRepass", true);
  } else {
    Show("Net.Ack.AccRepass", true);
    if (UserProfileMan::GetPassMode() == 2) UserProfileMan::SetPassWord(g_pass);
  }
  // Success and failure both wait for the player to close the message; g_method, changed only on
  // failure, then picks the callback.
  g_update = &Update_Wait_User_1;
}

// The connect operation is the sign-in path: a profile not yet online has
// its account created first, and the path ends in exactly one callback.
void Update_Init_Connect() { BeginSignIn(); }

}  // namespace

// Every sign-in saves a rating of 500 to the four all-gamers boards. The
// saves complete within the network layer's own updates, pumped here in
// this frame; the pumping is bounded, and an editor still busy after it is
// killed with a log line rather than the frame held.
int32_t ResetRatings(int32_t maxPumps) {
  net::hStatsEditor editors[WiFiStats::kNumModes];
  for (int32_t mode = 0; mode < WiFiStats::kNumModes; ++mode) {
    InitEditor(WiFiStats::kBoard_AllGamers, (WiFiStats::eMode)mode, editors[mode], false);
    editors[mode].SetRating(kResetRating);
    editors[mode].Save(net::hStatsEditor::kSaveMode_1, net::hClan());
  }
  auto busy = [&] {
    int32_t count = 0;
    for (const net::hStatsEditor& editor : editors)
      if (editor.IsBusy()) ++count;
    return count;
  };
  // The busy count is taken again before each update, so the loop ends as soon as the last save is
  // done. With maxPumps at 0 nothing is pumped and every save still busy is counted as stopped.
  for (int32_t pumps = 0; pumps < maxPumps && busy() > 0; ++pumps) net::Update();
  const int32_t stopped = busy();
  if (stopped > 0)
    g_PlobsVAZ_LogContext.Warning().PrintF("WiFiUtils: %d rating saves still ran after %d updates; stopped\n", stopped,
                                           maxPumps);
  for (net::hStatsEditor& editor : editors) {
    editor.Kill();
    editor.Done();
  }
  return stopped;
}

void Update() { g_update(); }

bool IsBusy() { return g_busy; }

void SignIn(const XString& name, tCallback* pCallback) {
  // Start must come first, since BeginSignIn sets the real first step over the idle one. The
  // network layer is thus started within this call, whereas Create leaves that to the next Update.
  Start(name, pCallback, &Update_Idle);
  BeginSignIn();
}

void SignOut(tCallback* pCallback) { Start(g_name, pCallback, &Update_Init_SignOut); }

void SetPassword(const XString& name, tCallback* pCallback) { Start(name, pCallback, &Update_Init_Repass); }

void Create(const XString& name, tCallback* pCallback) { Start(name, pCallback, &Update_Init_Connect); }

bool IsLanSwitchOn() { return true; }

void SodOff() {}

// Drops a running operation without calling its callback. It does not shut the network layer down.
void Reset() {
  Hide();
  g_update = &Update_Idle;
  g_busy = false;
  g_name = "";
  g_pass = "";
  g_account.Done();
  g_editor.Kill();
  g_editor.Done();
  g_public_profile.Done();
  g_callback = nullptr;
  g_method = kMethod_Success;
  g_timer = 0;
  g_text = "";
  g_stats_mode = 0;
}

const XString& GetName() { return g_name; }

}  // namespace WiFiUtils
