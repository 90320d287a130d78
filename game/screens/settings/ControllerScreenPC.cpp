/*
 * Lists the game actions with their bindings and lets the player rebind them, restore the
 * defaults, and keep or drop the changes on leaving. ShowCategory picks a category and rebuilds
 * the list, with one ControlMappingItem and one row per action. LogicUpdate then drives the rest
 * each tick: it advances the capture, redraws rows whose look changed, and polls the two questions
 * for an answer. ResetToDefault and ExitScreen can open a question, but acting on the answer is
 * left to LogicUpdate.
 */
#include "screens/settings/ControllerScreenPC.h"

#include "XApp/JoystickAxisMessage.h"
#include "XApp/JoystickButtonMessage.h"
#include "XApp/JoystickPovMessage.h"
#include "XApp/KeyboardMessage.h"
#include "XBase/Vezed.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "profile/UserProfileWiz.h"
#include "screens/ScreenText.h"
#include "widgets/BackButton.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/StaticGraphic.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TabularTextTemplate.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(ControllerScreenPC, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x33369500, 0x38D5, 0x4D65, 0xBCA3, 0xB1A95A161F22);
ZYM_INTERFACE_MAP(ControllerScreenPC, ZYM_INTERFACE(IXSerializable));

namespace {

constexpr float kControlsWidth = 360.0f;
constexpr float kRowTextSize = 15.0f;
// A row's texts: light grey-blue, gold with the cursor on the row (its box
// lit as well), yellow while it captures a key (its box lit, its binding
// blinking).
constexpr XColor4ub kRowColour = {220, 220, 250, 255};
constexpr XColor4ub kCursorColour = {255, 180, 0, 255};
constexpr XColor4ub kCaptureColour = {251, 253, 74, 255};
// Length of each half of the blink, in the units of the time passed to LogicUpdate: the binding
// shows for 500, then is blank for 500.
constexpr uint32_t kBlinkTime = 500;

}  // namespace

// Names of the menu items, not visible text; the labels come from
// ControlMappingItem::c_LabelTextKeys, which uses the same action order.
const char* const ControllerScreenPC::kRowNames[kNumActions] = {
    "ShootActivate", "ClubPanal", "UtilPanal", "RequestReplay", "Pause",    "MoveLeft", "MoveRight", "MoveUp",
    "MoveDown",      "LookLeft",  "LookRight", "LookUp",        "LookDown", "ZoomIn",   "ZoomOut"};
// Gives the static UpdateMappingDisplays a way to reach the live screen.
ControllerScreenPC* ControllerScreenPC::s_pInstance = nullptr;
// Static so that IsRelevantInput can judge a message without an instance. The constructor and
// Initialize both put it back to kNoCategory, so a value from an earlier screen does not carry
// over.
uint32_t ControllerScreenPC::m_uCurrentCat = ControllerScreenPC::kNoCategory;

ControllerScreenPC::ControllerScreenPC() {
  s_pInstance = this;
  m_uCurrentCat = kNoCategory;
}

ControllerScreenPC::~ControllerScreenPC() {
  // Clears the pointer only if it still names this object; a newer screen built before this one is
  // destroyed keeps its registration.
  if (s_pInstance == this) s_pInstance = nullptr;
  m_pControls = nullptr;
}

void ControllerScreenPC::ScreenStackPush() {
  ScreenText::PushByClass<ControllerScreenPC>("ControllerScreenPC", CLSID_ControllerScreenPC);
}

// Refreshes the items of every category, not just the one shown, skipping those not created yet,
// and then redraws with the time of the last tick so the blink keeps its phase. Does nothing when
// no screen exists.
void ControllerScreenPC::UpdateMappingDisplays() {
  ControllerScreenPC* p = s_pInstance;
  if (!p) return;
  for (uint32_t c = 0; c < kNumCategories; ++c)
    for (uint32_t a = 0; a < kNumActions; ++a)
      if (p->m_pItems[c][a]) p->m_pItems[c][a]->UpdateMappingString();
  p->ShowBindings(p->m_uTime);
}

// Categories below kPadCategory, 0 and 1, take keyboard messages. kNoCategory is 99 and matches
// neither test, so no input counts until a category is shown.
bool ControllerScreenPC::IsRelevantInput(unsigned short type) {
  if (m_uCurrentCat < kPadCategory) return type == KeyboardMessage::kType;
  if (m_uCurrentCat == kPadCategory)
    return type == JoystickButtonMessage::kType || type == JoystickAxisMessage::kType ||
           type == JoystickPovMessage::kType;
  return false;
}

// Out-of-range indexes, kNoCategory included, give null here and in GetItem, so ShowBinding needs
// just a null check.
TabularTextItem* ControllerScreenPC::GetRow(uint32_t category, uint32_t action) const {
  return category < kNumCategories && action < kNumActions ? m_pRows[category][action] : nullptr;
}

ControlMappingItem* ControllerScreenPC::GetItem(uint32_t category, uint32_t action) const {
  return category < kNumCategories && action < kNumActions ? m_pItems[category][action].get() : nullptr;
}

// Builds the list, the keyboard tab and the back button in code, then shows category 0. The menu
// may be missing, so each block that uses it tests for it.
void ControllerScreenPC::Initialize() {
  RuvaBaseScreen::Initialize();
  SetTitleWidth(320.0f);
  SetTitleString("FEText.Controls");
  m_uCurrentCat = kNoCategory;
  m_pControls = ListBox::Create("Controls", XVector3{244.0f, 153.0f, 0.0f}, "", XVector2f{kControlsWidth, 204.0f},
                                kTextJustification_Left, true, m_pRootWindow.Get(), this);
  if (m_pControls) {
    m_pControls->SetFrameTransparent(true);
    m_pControls->SetSelectable(true);
    m_pMenu = m_pControls->pMenu();
  }
  if (m_pMenu) {
    m_pControls->SetBackground("none");
    m_pMenu->SetSelectable(false);
    m_pMenu->SetBackground(1);
  }
  ControlMappingItem::PrepareControlMappingDummy();
  // The keyboard tab, at the back button's place plus (340, 245).
  m_pKeyboardTab = AddStaticGraphic("Keyboard", "Keyboard_Icon", XVector3{390.0f, 265.0f, 0.0f},
                                    XVector3{25.0f, 25.0f, 25.0f}, 2, 3, m_pRootWindow.Get(),
                                    FE::Bind(&ControllerScreenPC::SwitchToTab, this, 0u), "", "Controls", "", "JoyPad");
  if (m_pMenu) {
    m_pMenu->SetCallbackOnL(FE::Bind(&ControllerScreenPC::OnLeftTrigger, this));
    m_pMenu->SetCallbackOnR(FE::Bind(&ControllerScreenPC::OnRightTrigger, this));
    m_pMenu->SetCallbackOnLeft(FE::Bind(&ControllerScreenPC::OnLeft, this));
    m_pMenu->SetCallbackOnRight(FE::Bind(&ControllerScreenPC::OnRight, this));
    m_pMenu->SetCallbackOnDown(FE::Bind(&RuvaBaseScreen::FocusOnBack, static_cast<RuvaBaseScreen*>(this)));
    // Cursor moves between widgets go by name: "Keyboard" here and "Controls" for the back button
    // must match the names given when the tab and the list are created.
    m_pMenu->SetCallbackOnUp(FE::Bind(&BaseScreen::SetCursorByName, static_cast<BaseScreen*>(this), "Keyboard"));
    SetCursor(m_pMenu);
  }
  AddBackButton(FE::Bind(&ControllerScreenPC::ExitScreen, this),
                FE::Bind(&BaseScreen::SetCursorByName, static_cast<BaseScreen*>(this), "Controls"));
  if (m_pControls) m_pControls->SetCallbackOnCircle(FE::Bind(&ControllerScreenPC::ExitScreen, this));
  if (m_pRootWindow) m_pRootWindow->SetCallbackOnCircle(FE::Bind(&ControllerScreenPC::ExitScreen, this));
  // The first listing does not wait for a capture's post-change wait: a
  // screen opened again within it would otherwise stay empty for good.
  ShowCategory(0);
  if (m_pControls) m_pControls->SetFrameTransparent(true);
}

void ControllerScreenPC::CleanUp() {
  // A question of this screen must not outlive it: nobody would read its
  // answer, and it would stay on top of the screens for good.
  for (const char* pAlert : {kResetAlert, kExitAlert})
    while (GenericScreen::IsInStack(pAlert)) GenericScreen::HideAlertEx(pAlert);
  // The menu belongs to the list box and this is a bare pointer to it, so it is dropped before the
  // base class cleans up.
  m_pMenu = nullptr;
  RuvaBaseScreen::CleanUp();
}

// The guarded way to change category: refused while a mapping is in progress, and for the category
// already shown, which would otherwise be rebuilt for nothing. ShowCategory itself has no such
// guard.
void ControllerScreenPC::SwitchToTab(unsigned int category) {
  if (ControlMappingItem::IsBusy() || category == m_uCurrentCat) return;
  ShowCategory(category);
}

void ControllerScreenPC::ShowCategory(uint32_t category) {
  if (category >= kNumCategories) return;
  // Set before the list is filled, because PopulateControlsList uses it to index m_pItems and
  // m_pRows.
  m_uCurrentCat = category;
  PopulateControlsList();
  FrontEndService::Instance().PlaySound(8);
  if (category == 0) {
    // The tab of the category shown gets the index pair 2, 3 and the other tab 0, 1.
    if (m_pKeyboardTab) m_pKeyboardTab->ChangeIndexes(2, 3);
    if (m_pJoyPadTab) m_pJoyPadTab->ChangeIndexes(0, 1);
    // Initialize puts the cursor on the menu before it calls ShowCategory(0), so on opening this
    // line moves it on to the keyboard tab.
    if (!m_bKeepCursor && m_pKeyboardTab) SetCursor(m_pKeyboardTab);
  } else {
    if (m_pKeyboardTab) m_pKeyboardTab->ChangeIndexes(0, 1);
    if (m_pJoyPadTab) {
      m_pJoyPadTab->ChangeIndexes(2, 3);
      if (!m_bKeepCursor) SetCursor(m_pJoyPadTab);
    }
  }
  // A request to keep the cursor holds for one category change.
  m_bKeepCursor = false;
}

// Clears the menu and builds it anew for m_uCurrentCat, which must be a valid category by now.
// Items and rows are stored by category and action, and the reset entry goes in last.
void ControllerScreenPC::PopulateControlsList() {
  if (!m_pMenu) return;
  m_pMenu->ClearItems();
  TabularTextTemplate layout(kControlsWidth);
  layout.AddColumn(0.6f, kTextJustification_Left, kRowTextSize);
  layout.AddColumn(0.4f, kTextJustification_Left, kRowTextSize);
  for (uint32_t a = 0; a < kNumActions; ++a) {
    m_pItems[m_uCurrentCat][a] = std::make_unique<ControlMappingItem>(
        static_cast<ControlMappingItem::EControlMapping>(a), m_uCurrentCat, ControlMappingItem::c_LabelTextKeys[a]);
    // Prepares the binding text that ShowBindings reads after the loop; the row itself starts with
    // an empty second column.
    m_pItems[m_uCurrentCat][a]->UpdateMappingString();
    const char* columns[2] = {ControlMappingItem::c_LabelTextKeys[a], ""};
    m_pRows[m_uCurrentCat][a] = m_pMenu->AddTabularTextItem(
        kRowNames[a], layout, columns, 2, FE::Bind(&ControllerScreenPC::OnRow, this, static_cast<int32_t>(a)));
    // A click anywhere on the row chooses it, not only on its texts.
    if (m_pRows[m_uCurrentCat][a]) m_pRows[m_uCurrentCat][a]->SetTreatAsSingleElement(true);
    // kRowUnknown equals none of the states ShowBinding can compute, so the first pass over a new
    // row always sets its colours.
    m_eShown[a] = kRowUnknown;
    m_strShown[a] = XString();
  }
  ShowBindings(m_uTime);
  if (TextMenuItem* pReset =
          m_pMenu->AddTextItem("ResetToDefaults", "FEText.ResetToDefaultCtrls", 23.0f,
                               FE::Bind(&ControllerScreenPC::ResetToDefault, this), ScrolledMenu::kAppend, 400.0f)) {
    pReset->SetFontSize(18.0f);
    pReset->SetJustification(kTextJustification_Left);
    pReset->SetTextYOffset(-2.0f);
    pReset->SetColour(XColor4ub{220, 220, 250, 255});
    pReset->SetHighlightColour(XColor4ub{255, 180, 0, 255});
  }
  m_pMenu->LogicUpdate(0);
  m_pMenu->GraphicUpdate(0);
}

// Works out how the row should look, compares that with what it last showed, and writes just the
// differences. It runs for each row on each tick, so an unchanged row costs only the comparison.
void ControllerScreenPC::ShowBinding(uint32_t category, uint32_t action, uint32_t time) {
  TabularTextItem* pRow = GetRow(category, action);
  ControlMappingItem* pItem = GetItem(category, action);
  // Rows of a category that is not shown are left alone; m_eShown and m_strShown hold one entry
  // per action, for the shown category.
  if (!pRow || !pItem || category != m_uCurrentCat) return;
  const bool bCapture = pItem->IsAwaitingMapping();
  // Capture outranks the cursor: a row waiting for a key keeps the capture colour even with the
  // cursor on it.
  const RowState state = bCapture ? kRowCapture : pRow->HasCursorOver() ? kRowCursor : kRowNormal;
  if (state != m_eShown[action]) {
    m_eShown[action] = state;
    const XColor4ub colour = state == kRowCapture ? kCaptureColour : state == kRowCursor ? kCursorColour : kRowColour;
    // The row's own highlight would turn the texts white: it takes the
    // state's colour too.
    pRow->SetColour(colour);
    pRow->SetHighlightColour(colour);
    // The row lights its box while it has the cursor; a row waiting for a
    // key stays lit whatever the cursor does meanwhile.
    pRow->SetLit(state == kRowCapture);
  }
  // The binding, blinking while the row waits for a key; after the capture
  // the new binding shows at once.
  const XString& binding = pItem->GetBindingText();
  // At time 1200 the quotient is 2, even, and the binding shows; at 1700 it is 3, odd, and the
  // text is blank. Outside a capture the time plays no part.
  const XString& shown = bCapture && (time / kBlinkTime) % 2 != 0 ? XString() : binding;
  // The second test compares with the row itself, so a cell that was emptied or filled by
  // something else is corrected even though the remembered text has not changed.
  if (!(shown == m_strShown[action]) || pRow->GetString(1).IsEmpty() != shown.IsEmpty()) {
    m_strShown[action] = shown;
    pRow->SetString(1, shown.c_str());
  }
}

void ControllerScreenPC::ShowBindings(uint32_t time) {
  if (m_uCurrentCat >= kNumCategories) return;
  for (uint32_t a = 0; a < kNumActions; ++a) ShowBinding(m_uCurrentCat, a, time);
}

void ControllerScreenPC::OnRow(int32_t action) {
  if (action < 0 || static_cast<uint32_t>(action) >= kNumActions || m_uCurrentCat >= kNumCategories) return;
  if (ControlMappingItem* pItem = m_pItems[m_uCurrentCat][action].get()) {
    pItem->SelectCallback();
    // Redraws the row at once, so a change of state made by SelectCallback shows without waiting
    // for the next tick.
    ShowBinding(m_uCurrentCat, static_cast<uint32_t>(action), m_uTime);
  }
}

void ControllerScreenPC::LockScreen(bool bLock) {
  if (m_pMenu) {
    if (bLock)
      m_pMenu->MakeNoneSelectable();
    else
      m_pMenu->MakeAllSelectable();
  }
  if (BackButton* pBack = GetBackButton()) pBack->SetSelectable(!bLock);
  if (m_pKeyboardTab) {
    m_pKeyboardTab->SetSelectable(!bLock);
    if (m_pJoyPadTab) m_pJoyPadTab->SetSelectable(!bLock);
  }
}

void ControllerScreenPC::OnLeftTrigger() {}
void ControllerScreenPC::OnRightTrigger() {}

void ControllerScreenPC::OnRight() {
  if (m_uCurrentCat != 0) return;
  m_bKeepCursor = true;
  if (!ControlMappingItem::IsBusy() && m_bTabsEnabled) SwitchToTab(kPadCategory);
}

void ControllerScreenPC::OnLeft() {
  if (m_uCurrentCat != kPadCategory) return;
  m_bKeepCursor = true;
  if (!ControlMappingItem::IsBusy() && m_bTabsEnabled) SwitchToTab(0);
}

// Only asks. The defaults are restored in LogicUpdate once the answer is Yes, and a question
// already open is not opened twice.
void ControllerScreenPC::ResetToDefault() {
  if (GenericScreen::IsInStack(kResetAlert)) return;
  GenericScreen::ShowAlertEx(kResetAlert, ScreenText::Translate("FEText.ResetToDefaultCtrlsConfirm").c_str(),
                             "FEText.Yes", "FEText.No", nullptr, nullptr, true);
}

void ControllerScreenPC::ExitScreen() {
  // With nothing changed there is nothing to ask, and the screen closes straight away.
  if (!m_bKeyChanged) {
    FrontEndService::Instance().ScreenStackPop(1);
    return;
  }
  // Back reaches this screen by more than one window at once (the list and
  // the root window both go back): the question is asked once.
  if (GenericScreen::IsInStack(kExitAlert)) return;
  GenericScreen::ShowAlertEx(kExitAlert, ScreenText::Translate("PCFEText.SaveReq").c_str(), "FEText.Yes", "FEText.No",
                             nullptr, nullptr, true);
}

int32_t ControllerScreenPC::LogicUpdate(uint32_t time) {
  // Stored before the base update so that code run from it, such as OnRow, draws with this tick's
  // time.
  m_uTime = time;
  BaseScreen::LogicUpdate(time);
  // Comes before ShowBindings, so a binding changed by this tick is drawn in the same pass.
  ControlMappingItem::OnParentScreenTick();
  ShowBindings(time);
  // The answer is polled: 1 is the first option, Yes, and 2 the second, No. Any other value leaves
  // the question standing.
  const int32_t reset = GenericScreen::GetOptionEx(kResetAlert);
  if (reset == 1) {
    GenericScreen::HideAlertEx(kResetAlert);
    ControlMappingItem::ResetToDefaultMappings();
    UpdateMappingDisplays();
    if (m_pControls) SetCursor(m_pControls.Get());
    // Restoring the defaults counts as a change, so leaving will ask whether to save.
    m_bKeyChanged = true;
  } else if (reset == 2) {
    GenericScreen::HideAlertEx(kResetAlert);
    if (m_pControls) SetCursor(m_pControls.Get());
  }
  const int32_t leave = GenericScreen::GetOptionEx(kExitAlert);
  if (leave == 1) {
    GenericScreen::HideAlertEx(kExitAlert);
    // The pending bindings must be applied before the save, or the profile would be written with
    // the old ones.
    ControlMappingItem::ApplyPendingControlChanges();
    // The save writes the key bindings with the profile and pops nothing.
    UserProfileWiz::Save(0, 0);
    FrontEndService::Instance().ScreenStackPop(1);
  } else if (leave == 2) {
    GenericScreen::HideAlertEx(kExitAlert);
    // Answering No leaves without applying, so the pending changes do not take effect.
    FrontEndService::Instance().ScreenStackPop(1);
  }
  return 16;
}
