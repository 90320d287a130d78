/*
 * Lets the player edit one team on three pages: set-up, appearance and names. Initialize copies
 * the team's settings into m_aValues, to which the option rows are bound; a changed row calls
 * TeamModified, which writes the values back to the team, while names go from the keyboard
 * straight into it. PopulateCategory rebuilds the rows whenever the page changes, so row pointers
 * last only until then. Questions are put through named alerts, whose answers LogicUpdate polls
 * and acts on. Accept hands the team to the profile and pops the screen.
 */
#include "screens/setup/TeamBox.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XMeshInstance.h"
#include "Xrm/XTextInstance.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/PlobNameGenerator.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "data/UserProfileData.h"
#include "frontend/BaseScreen.h"
#include "frontend/BlankUtilityScreen.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/StaticText.h"
#include "frontend/TextMan.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "screens/ScreenText.h"
#include "screens/intro/IntroWizard.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"
#include "visuals/EntityVisualsService.h"
#include "visuals/SpriteGeneric.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/SWKeyboard2.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TabularTextTemplate.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(TeamBox, XEntityClass, WindowBox, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xAD5C7E94, 0x1FED,
                      0x47FA, 0x946A, 0xA8A1E88F77B9);
ZYM_INTERFACE_MAP(TeamBox, ZYM_INTERFACE(IXSerializable));

const XVector3 TeamBox::kShopListOffset{0.0f, -10.0f, 0.0f};
const XVector3 TeamBox::kSetupListOffset{-45.0f, -10.0f, 0.0f};
const XVector3 TeamBox::kAppearanceListOffset{-40.0f, -10.0f, 0.0f};
const XVector3 TeamBox::kCommonListOffset{0.0f, -78.0f, 0.0f};
const XVector3 TeamBox::kPlobPreviewOffset{160.0f, -20.0f, 0.0f};
const XVector3 TeamBox::kFortThumbOffset{155.0f, -20.0f, 0.0f};
// These keys serve twice: as the tool tip of a tab and, in PopulateCategory, as the title of the
// box.
const char* const TeamBox::kToolTipKeys[kNumTabs] = {"FEText.EditTeamSetup", "FEText.EditTeamAppearance",
                                                     "FEText.EditTeamNames"};
const char* const TeamBox::kBackClips[kNumTabs] = {"Ebox1back", "Ebox2back", "Ebox3back"};
const char* const TeamBox::kFrontClips[kNumTabs] = {"Ebox1front", "Ebox2front", "Ebox3front"};

TeamBox* TeamBox::c_pTheInstance = nullptr;
// The page the next box opens on. OnEditFlag sets the appearance page before it leaves, so that a
// box made afterwards opens there; Accept and Discard put back kTeamDecides, which lets Initialize
// choose by the team.
uint8_t TeamBox::c_uInitialCat = TeamBox::kTeamDecides;
// Set by the constructor and cleared in the first LogicUpdate, so that the wizard step or the
// opening name entry is started once. It belongs to the class, not to one box.
uint8_t TeamBox::bFirstLogicUpdate = 0;
BaseMenuItem* TeamBox::pItem = nullptr;
// Bound to the one-entry dance row that PopulateAppearance makes for kRandomDance. The row needs
// index 0, while m_aValues has to keep the real dance number.
uint32_t TeamBox::uDefaultTeamsVictoryDanceIndexShouldAlwaysBeZero = 0;

namespace {

constexpr float kTeamRowSize = 15.0f;
constexpr float kTeamLabelShare = 0.5f;
// Room for Delete and Save and exit.
constexpr float kCommonListHeight = 60.0f;
// The scene of the box's tool tip.
constexpr unsigned char kToolTipLayer = 25;
constexpr size_t kToolTipMax = 255;
// The first front-end layer: a row above it has its box in the scene under
// its own, as a text row has.
constexpr unsigned char kFirstFrontEndLayer = 22;

const char* const kTeamAlerts[] = {"tb", "dt", "etn", "dtn"};
// The shop items' icons, which the box keeps on its graphic while it lives.
constexpr const char* kShopItems = "ShopItems";

// Row 0 gives "FEText.Plob1Colon". The result is both the text key of the label and the identifier
// of the row, by which PlobNameEdited and RandomizePlobName find the row again.
XString PlobRowKey(unsigned int row) {
  char key[32];
  std::snprintf(key, sizeof key, "FEText.Plob%uColon", row + 1);
  return XString(key);
}

// The text of a key, or the key when it has none.
XString TextOrKey(const char* pKey) { return ScreenText::Translate(pKey); }

// Teams are compared by ident, not by address, so an edited copy and its stored team count as the
// same. A missing team equals nothing, not even another missing one.
bool SameTeam(const TeamData* pA, const TeamData* pB) { return pA && pB && pA->GetIdent() == pB->GetIdent(); }

}  // namespace

TeamBox::TeamBox() {
  // This may be kTeamDecides, which is no page; Initialize replaces it with a real one before the
  // tabs are built.
  m_uTab = c_uInitialCat;
  bFirstLogicUpdate = 1;
  c_pTheInstance = this;
}

TeamBox::~TeamBox() {
  // Another box may have registered itself in the meantime, and its pointer has to stay.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

ZymPtr<TeamBox> TeamBox::Create(const char* pIdentifier, const XVector3& position, const char* pTitle,
                                unsigned char layer, BaseWindow* pParent, BaseScreen* pScreen,
                                UserProfileData* pProfile, TeamData* pTeam) {
  if (!pProfile || !pTeam || !pParent) {
    g_PlobsVAZ_LogContext.Error().PrintF("TeamBox: no parent, profile or team to edit\n");
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_TeamBox);
  ZymPtr<TeamBox> pBox(pObject ? ZymFromPrimaryInterface<TeamBox>(pObject.Get()) : nullptr);
  if (!pBox) {
    g_PlobsVAZ_LogContext.Error().PrintF("TeamBox: the class made no box\n");
    return nullptr;
  }
  pBox->WindowBox::SetRelativePosition(position, true);
  pBox->SetTitle(pTitle);
  pBox->SetIdentifier(pIdentifier);
  pBox->SetLayer(layer);
  pBox->SetScreen(pScreen);
  // Initialize dereferences the team without a test, so profile and team are set before the box
  // joins its parent.
  pBox->m_pProfile = pProfile;
  pBox->m_pTeam = pTeam;
  pParent->AddChildWindow(pBox.Get());
  return pBox;
}

// Cuts spaces, and no other white space, from both ends: "  Red Team " becomes "Red Team". For a
// text of spaces only, first reaches the end, last stops there too, and the result is empty.
void TeamBox::Trim(XString& text) {
  const std::string s = text.c_str() ? text.c_str() : "";
  size_t first = 0;
  while (first < s.size() && s[first] == ' ') ++first;
  size_t last = s.size();
  while (last > first && s[last - 1] == ' ') --last;
  text = XString(s.substr(first, last - first).c_str());
}

// A translatable title holds a text key and is looked up; any other is shown as it stands. A
// missing team or title gives an empty string.
XString TeamBox::DisplayName(const TeamData* pTeam) {
  const StringName* pTitle = pTeam ? pTeam->GetTitle() : nullptr;
  if (!pTitle) return XString();
  return pTitle->GetTranslatable() ? TextMan::GetText(pTitle->GetName().c_str()) : pTitle->GetName();
}

// A seasonal item outside its dates can still be offered, because the unlock test follows. For a
// built-in team everything is offered, so its rows can name whatever it wears.
bool TeamBox::IsOffered(const Shop::ShopItem& item, uint32_t time, const TeamData* pTeam) {
  if (item.availability == Shop::kExtra || item.availability == Shop::kAlwaysOwned) return true;
  if (item.availability == Shop::kSeasonal && Shop::IsAvailableOnDate(&item, time)) return true;
  if (UserProfileMan::GetIsUnlocked(item.globalId)) return true;
  return pTeam && pTeam->GetDataSource() == kDataSource_Default;
}

bool TeamBox::IsWizardRunning() const { return IntroWizard::IsInProgress(); }

// ---- Life cycle ---------------------------------------------------------------

void TeamBox::Initialize() {
  WindowBox::Initialize();
  SetCallbackOnCircle(FE::Bind(&TeamBox::Discard, this));
  FrontEndService* pMan = FrontEndService::Running();
  // The screen whose cursor this box moves: the active one if there is one, else the box's own.
  // GiveCursorTo does nothing without it.
  m_pOwner = pMan && pMan->GetActiveScreen() ? pMan->GetActiveScreen() : GetScreen();
  m_bModified = false;
  // Taller than the frame the tab rows alone need: Delete and Save and exit
  // stand under them, at the box's foot.
  SetSize(XVector2f{400.0f, 230.0f});
  // The tab titles run from the centre of a box of fixed width.
  SetTitleFitsFrame(true);
  // With no page asked for, a new team (ident 0) starts on its names, except during the wizard;
  // other teams start on the set-up page. A number that is no page also ends there.
  if (c_uInitialCat == kTeamDecides)
    m_uTab = m_pTeam && m_pTeam->GetIdent() == 0 && !IsWizardRunning() ? kTab_Names : kTab_Setup;
  else
    m_uTab = c_uInitialCat < kNumTabs ? unsigned(c_uInitialCat) : unsigned(kTab_Setup);
  InitTab();
  // The list shows 90 units of its rows (three) and scrolls to the rest:
  // a tab's rows, its padding, Delete and Save and exit run far past the
  // box's foot otherwise, where the tool tip covered Save and exit.
  m_pList = ScrolledMenu::Create((GetIdentifier() + ".List").c_str(), kShopListOffset, true, 90.0f,
                                 kTextJustification_Centre, GetLayer(), this);
  if (m_pList) m_pList->SetBackground(1);
  // "Delete" and "Save and exit" stand apart at the box's foot: at the end
  // of the scrolling rows, Save and exit lay out of sight below them.
  m_pCommonList = ScrolledMenu::Create((GetIdentifier() + ".Common").c_str(), kCommonListOffset, false,
                                       kCommonListHeight, kTextJustification_Centre, GetLayer(), this);
  // These two links join the separate lists for the cursor: Down from the rows leads to Delete and
  // Save and exit, and Up from there leads back.
  if (m_pList) m_pList->SetCallbackOnDown(FE::Bind(&TeamBox::CursorToCommonList, this));
  if (m_pCommonList) m_pCommonList->SetCallbackOnUp(FE::Bind(&TeamBox::CursorUpFromCommonList, this));
  m_nPreviewMode = 0;
  // The areas are 35 units apart and 30 wide, so they do not overlap: tab 0 is centred on -35, tab
  // 1 on 0 and tab 2 on 35. A click switches the page, and pointing only changes the tool tip.
  for (unsigned int t = 0; t < kNumTabs; ++t)
    AddHotArea(("Tab" + std::to_string(t)).c_str(), XVector2f{-35.0f + 35.0f * float(t), 68.0f},
               XVector2f{30.0f, 30.0f}, FE::Bind(&TeamBox::SwitchToTab, this, t),
               FE::Bind(&TeamBox::SetToolTipText, this, t), nullptr);
  InitReusables();

  // The values, from the team.
  TeamData& team = *m_pTeam;
  const uint32_t now = Shop::GetSteamTime();
  // A stored value counts only the entries of its own category. With categories A, B, A and index
  // 1 for A, the first entry takes n from 0 to 1, the B entry is skipped, and the third is the
  // match. A seasonal match outside its dates gives 0; an index beyond the catalogue comes back
  // unchanged.
  auto dated = [now](const Shop::ShopItem* pItems, uint32_t count, uint32_t category, uint32_t index) {
    // The entry the index names among the catalogue's entries of the category.
    uint32_t n = 0;
    for (uint32_t i = 0; i < count; ++i) {
      if (pItems[i].category != category) continue;
      if (n++ != index) continue;
      return pItems[i].availability == Shop::kSeasonal && !Shop::IsAvailableOnDate(&pItems[i], now) ? 0u : index;
    }
    return index;
  };
  // A helmet of 255 is no catalogue index and is taken as hat 0.
  const uint32_t hat = team.GetHelmet() == 255 ? 0 : team.GetHelmet();
  m_aValues[kValue_Hat] = dated(Shop::kHatItems, 116, Shop::kTable_Hats, hat);
  m_aValues[kValue_Skin] = team.GetSkin();
  m_aValues[kValue_Gravestone] = team.GetGraveStone();
  if (team.GetIdent() == 0) team.SetVictoryDance(0);
  m_aValues[kValue_Dance] = team.GetVictoryDance();
  m_aValues[kValue_Title] = 0;
  // The team stores the title as a name, not a number, so the index is found by comparing names.
  // An empty or unknown title leaves index 0.
  if (team.GetWarzoneTitle().GetLength() > 0)
    for (uint32_t i = 0; i < kNumTitles; ++i)
      if (team.GetWarzoneTitle() == Shop::GetItemName(kTitleIdBase + i)) {
        m_aValues[kValue_Title] = i;
        break;
      }
  m_aValues[kValue_Hud] = team.GetCustomHud();
  m_aValues[kValue_Particle] = team.GetAffiliation();
  m_aValues[kValue_Speech] = team.GetSpeechBank();
  m_aValues[kValue_Fort] = dated(Shop::kFortItems, 26, Shop::kTable_Forts, team.GetFort());
  // One stored number carries two rows: 0 is a human, and anything above is a CPU with personality
  // number minus 1. Control 3 gives Control 1 and Personality 2, and TeamModified turns that back
  // into 2 + 1 = 3.
  m_aValues[kValue_Control] = team.GetControl() > 0 ? 1 : 0;
  m_aValues[kValue_Personality] = team.GetControl() > 0 ? team.GetControl() - 1u : 0u;
  // Writes the adjusted values to the team at once, so that a hat of 255 or an item out of season
  // is replaced even if no row is touched. PopulateSetup and UpdatePreview read the team itself,
  // so this comes before the rows are made.
  TeamModified();

  PopulateCategory();
  AddBackButton(FE::Bind(&TeamBox::Discard, this));
  ZymPtr<IXResourceInstance> pText;
  // The resource type is tested before the cast, which checks nothing itself. Without the font the
  // box works on with no tool tip, as SetToolTipText tests the pointer.
  if (GRM::CreateInstance("Font", pText, kToolTipLayer, false) == ZYM_OK && pText &&
      pText->GetResourceType() == kResourceDescriptorType_Text) {
    m_pToolTip = ZymPtr<XTextInstance>(static_cast<XTextInstance*>(pText.Get()));
    m_pToolTip->SetPosition(XVector3{240.0f, 20.0f, 0.0f}, true);
    m_pToolTip->SetScale(XVector3{15.0f, 15.0f, 15.0f}, true);
    m_pToolTip->SetVisibility(true);
  }
  SetToolTipText(0);
}

// Takes things down while what they hang on still exists: the keyboard is removed from its screen,
// and the meshes leave the box's graphic, before WindowBox::CleanUp runs. The preview goes before
// the tabs because it still hides the frame sprite that CleanupTab drops.
void TeamBox::CleanUp() {
  CloseKeyboard();
  if (m_pShopItems) {
    // The icons are detached only if they still hang on this graphic; InitReusables may have run
    // without one.
    if (m_pGraphic && m_pShopItems->GetParent() == m_pGraphic.Get()) m_pGraphic->RemoveChild(m_pShopItems.Get());
    m_pShopItems = nullptr;
  }
  CleanupPreview();
  CleanupTab();
  GenericScreen::HideAlertEx("dt");
  m_aItems.fill(nullptr);
  pItem = nullptr;
  m_pList = nullptr;
  m_pCommonList = nullptr;
  WindowBox::CleanUp();
}

void TeamBox::Deactivate() {
  WindowBox::Deactivate();
  if (m_pList) m_pList->Deactivate();
}

BaseWindow* TeamBox::ChildWindow() const { return m_pList ? m_pList->ChildWindow() : nullptr; }

// The pages wrap round. Page 0 is handled apart because 0 - 1 on an unsigned number would give a
// huge value, which SwitchToTab ignores.
void TeamBox::OnLeftTrigger() { SwitchToTab(m_uTab == 0 ? kNumTabs - 1 : m_uTab - 1); }

void TeamBox::OnRightTrigger() { SwitchToTab(m_uTab + 1 >= kNumTabs ? 0 : m_uTab + 1); }

void TeamBox::SwitchToTab(unsigned int tab) {
  if (tab >= kNumTabs) return;
  // The old emblem is sent back before m_uTab changes, since both its mesh and its clip are found
  // by the old number.
  if (m_uTab < kNumTabs) PlayOnce(m_pTabMeshes[m_uTab].Get(), kBackClips[m_uTab], false);
  m_uTab = tab;
  // Reads m_uTab, so the new page has to be set first. It also moves the cursor to the rows, which
  // SwitchByArrow undoes afterwards.
  PopulateCategory();
  FrontEndService::Instance().PlaySound(8);
  PlayOnce(m_pTabMeshes[m_uTab].Get(), kFrontClips[m_uTab], false);
}

void TeamBox::SetToolTipText(unsigned int tab) {
  if (tab >= kNumTabs) return;
  std::string text = TextMan::GetText(kToolTipKeys[tab]).c_str();
  if (text.size() > kToolTipMax) text.resize(kToolTipMax);
  // The text is kept even when there is no text instance to show it.
  m_strToolTip = XString(text.c_str());
  if (!m_pToolTip) return;
  m_pToolTip->SetUTF8String(m_strToolTip.c_str(), nullptr);
  m_pToolTip->SetJustification(kTextJustification_Centre);
  m_pToolTip->SetVisibility(true);
}

// ---- Writing back -------------------------------------------------------------

void TeamBox::TeamModified() {
  // Copies all the values to the team, whichever row changed. Rows of other pages do not exist at
  // that time, but their values stay in m_aValues and are written again unchanged.
  if (!m_pTeam) return;
  TeamData& team = *m_pTeam;
  team.SetHelmet(uint8_t(m_aValues[kValue_Hat]));
  team.SetSkin(uint8_t(m_aValues[kValue_Skin]));
  team.SetGraveStone(uint8_t(m_aValues[kValue_Gravestone]));
  team.SetVictoryDance(uint8_t(m_aValues[kValue_Dance]));
  team.SetSpeechBank(uint8_t(m_aValues[kValue_Speech]));
  // Null unless the set-up page is shown, because PopulateCategory empties m_aItems; hence the
  // tests below.
  BaseMenuItem* pPersonality = m_aItems[kItem_Personality];
  if (m_aValues[kValue_Control] == 1) {
    team.SetControl(uint8_t(m_aValues[kValue_Personality] + 1));
    if (pPersonality) pPersonality->Enable();
  } else {
    // The personality value is left alone, so switching to CPU again on the same page brings it
    // back. Rebuilding the page while the team is human resets it to 0, as PopulateSetup then
    // reads control 0.
    team.SetControl(0);
    if (pPersonality) pPersonality->Disable();
  }
  team.SetFort(uint8_t(m_aValues[kValue_Fort]));
  team.SetWarzoneTitle(XString(Shop::GetItemName(kTitleIdBase + m_aValues[kValue_Title])));
  team.SetCustomHud(uint8_t(m_aValues[kValue_Hud]));
  team.SetAffiliation(uint8_t(m_aValues[kValue_Particle]));
  // Either of the two marks makes Discard ask before leaving and Accept store the team.
  m_bModified = true;
  if (m_pProfile) m_pProfile->SetNeedsSaved(true);
  if (m_pFortThumb) m_pFortThumb->SetFrame(uint8_t(m_aValues[kValue_Fort]));
  // The preview meshes exist only on the appearance page; elsewhere there is nothing to redraw.
  if (m_pPreviewPlob || m_pPreviewGravestone) UpdatePreview();
}

// ---- Accepting, discarding, deleting ----------------------------------------------

void TeamBox::PopScreen() { FrontEndService::Instance().ScreenStackPop(1); }

// Returns whether some row took the cursor, so that callers can try another place. On false
// nothing has been moved; an empty menu ends so as well, before the remainder by its count is ever
// taken.
bool TeamBox::GiveCursorTo(ScrolledMenu* pMenu) {
  if (!m_pOwner || !pMenu) return false;
  // The first row from the menu's cursor on (wrapping) that is enabled and
  // navigable: a greyed row, such as a new team's Delete, never holds the
  // cursor, where Return on it would do nothing.
  const uint32_t count = pMenu->CountItems();
  for (uint32_t k = 0; k < count; ++k) {
    // With four rows and the cursor on 2 the order is 2, 3, 0, 1. The sum is made in 64 bits so
    // that a very large cursor value cannot wrap before the remainder is taken.
    BaseMenuItem* pRow = pMenu->GetItem(uint32_t((uint64_t(pMenu->GetCursor()) + k) % count));
    if (!pRow || !pRow->IsEnabled() || !pRow->IsNavigable()) continue;
    pMenu->SetHighlight(pRow);
    m_pOwner->SetCursor(pMenu);
    return true;
  }
  return false;
}

void TeamBox::CursorToList() {
  // A built-in team's rows are all greyed: Save and exit takes the cursor.
  if (!GiveCursorTo(m_pList.Get())) GiveCursorTo(m_pCommonList.Get());
}

void TeamBox::CursorToCommonList() { GiveCursorTo(m_pCommonList.Get()); }

// PopulateCategory sets the matching link of the list itself, from its first row up to the right
// arrow.
void TeamBox::CursorUpFromCommonList() {
  // Over greyed rows only, Up goes on to the tab arrows.
  if (!GiveCursorTo(m_pList.Get())) CursorToTabArrow(true);
}

void TeamBox::CursorToTabArrow(bool bRight) {
  if (StaticText* pArrow = GetTabArrow(bRight); m_pOwner && pArrow) m_pOwner->SetCursor(pArrow);
}

void TeamBox::SwitchByArrow(bool bRight) {
  if (bRight)
    OnRightTrigger();
  else
    OnLeftTrigger();
  // Rebuilding the page gave the cursor to the rows. It is put back on the arrow, so that pressing
  // Return again goes on to the next page.
  CursorToTabArrow(bRight);
}

void TeamBox::Accept() {
  if (!m_pTeam) return;
  // On a duplicate name the check has already raised its alert, and the box stays open.
  // LogicUpdate opens the keyboard once that alert is answered.
  if (!CheckTeamName(DisplayName(m_pTeam.Get()))) return;
  c_uInitialCat = kTeamDecides;
  // Popping the screen may release the screen, this box and the copies at
  // once: the team is stored first, and the box kept alive until the end.
  ZymPtr<TeamBox> pKeep(this);
  TeamData* pStored = nullptr;
  // A new team is stored even if nothing was changed, and a profile with unsaved changes is saved
  // along with it. Otherwise the profile is left as it is and pStored stays null.
  if (m_bModified || m_pTeam->GetIdent() == 0 || (m_pProfile && m_pProfile->GetNeedsSaved())) {
    if (UserProfileMan::GetIsUnlocked(kGrandMasterUnlock)) m_pTeam->SetIsGrandMaster(true);
    pStored = UserProfileMan::InsertTeam(m_pTeam.Get());
    if (!pStored)
      g_PlobsVAZ_LogContext.Warning().PrintF("TeamBox: the profile has no room for the team \"%s\"\n",
                                             DisplayName(m_pTeam.Get()).c_str());
    else
      UserProfileWiz::Save(0, 0);
  }
  PopScreen();
  if (IsWizardRunning()) {
    // The wizard is given the team InsertTeam returned, not the one edited here. With nothing
    // stored it still steps on, without a team.
    if (pStored) IntroWizard::UseTeam(pStored);
    IntroWizard::StepOn();
  }
}

void TeamBox::Discard() {
  c_uInitialCat = kTeamDecides;
  // Leaves at once only for a stored team with no change in either the box or the profile. A new
  // team is asked about even when untouched.
  if (!m_bModified && m_pTeam && m_pTeam->GetIdent() != 0 && !(m_pProfile && m_pProfile->GetNeedsSaved())) {
    PopScreen();
    return;
  }
  const StringName* pTitle = m_pTeam ? m_pTeam->GetTitle() : nullptr;
  const XString stored = pTitle ? pTitle->GetName() : XString();
  // A title of at most two characters gets the general question; a longer one is put into the text
  // in place of "PROFILE". The length is that of the stored title, while the text shows the
  // translated one.
  const XString text = stored.GetLength() <= 2 ? TextMan::GetText("FEText.DiscardReq")
                                               : TextMan::SearchReplace(TextMan::GetText("Net.Req.Discard"), "PROFILE",
                                                                        DisplayName(m_pTeam.Get()).c_str());
  // Only raises the question. LogicUpdate finds the answer under the same identifier "tb": 1 for
  // Yes, 2 for No.
  GenericScreen::ShowAlertEx("tb", text.c_str(), "FEText.Yes", "FEText.No", "", "", true);
  // Throwing the edits away takes a deliberate Yes: the question starts on
  // No.
  GenericScreen::FocusOptionEx(2);
}

void TeamBox::Delete() {
  // Nothing is removed here: LogicUpdate deletes the team when "dt" is answered with 1. CleanUp
  // hides this alert, so it does not outlive the box.
  GenericScreen::ShowAlertEx("dt", TextMan::GetText("FEText.ConfirmDeleteTeam").c_str(), "FEText.Yes", "FEText.No", "",
                             "", true);
  GenericScreen::FocusOptionEx(2);
}

void TeamBox::OnEditFlag() {
  // The preview goes before the other screen is pushed. The page is remembered in the class, since
  // the box itself may not be there afterwards.
  CleanupPreview();
  c_uInitialCat = kTab_Appearance;
  BlankUtilityScreen::ScreenStackPush();
  if (FrontEndService* pMan = FrontEndService::Running()) pMan->ScreenStackForceTransition();
}

// ---- Update -------------------------------------------------------------------

int32_t TeamBox::LogicUpdate(uint32_t time) {
  // An answer may pop the screen, which can release this box at once.
  ZymPtr<TeamBox> pKeep(this);
  WindowBox::LogicUpdate(time);
  if (bFirstLogicUpdate) {
    if (IntroWizard::IsInProgress() && IntroWizard::IsInState(IntroWizard::kState_TeamEditor)) {
      // In the wizard's team editor state the first update moves the wizard on, and the test for
      // an unnamed team is skipped.
      IntroWizard::StepOn();
    } else if (m_pTeam && m_pTeam->GetIdent() == 0) {
      const StringName* pTitle = m_pTeam->GetTitle();
      const XString name = pTitle ? pTitle->GetName() : XString();
      // A new team still without a name, or with the default one, is asked for its name at once.
      if (name.GetLength() == 0 || name == TextMan::GetText("FEText.NewTeamName")) m_bEditNameOnStart = 1;
    }
    bFirstLogicUpdate = 0;
  }
  if (m_bEditNameOnStart) {
    FrontEndService* pMan = FrontEndService::Running();
    // The keyboard needs a settled screen. The request stays set and is tried again at the next
    // update; until then the alerts are not polled either.
    if (pMan && pMan->IsScreenChanging()) return 16;
    m_bEditNameOnStart = 0;
    EditTeamName();
  }
  // Each answer hides its alert before anything else, or the same answer would be found again at
  // the next update.
  switch (GenericScreen::GetOptionEx("tb")) {
    case 1:
      GenericScreen::HideAlertEx("tb");
      // Giving up the team during the wizard ends the wizard as well, before its screen goes.
      if (IsWizardRunning()) IntroWizard::Leave();
      PopScreen();
      break;
    case 2:
      GenericScreen::HideAlertEx("tb");
      CursorToList();
      // Staying with an unnamed team leads straight back to the name entry.
      if (DisplayName(m_pTeam.Get()).GetLength() == 0) EditTeamName();
      break;
    default:
      break;
  }
  switch (GenericScreen::GetOptionEx("dt")) {
    case 1:
      GenericScreen::HideAlertEx("dt");
      // Removal comes before the save below, so the saved profile no longer holds the team.
      if (m_pTeam) UserProfileMan::RemoveTeam(m_pTeam.Get());
      PopScreen();
      UserProfileWiz::Save(0, 0);
      break;
    case 2:
      GenericScreen::HideAlertEx("dt");
      break;
    default:
      break;
  }
  switch (GenericScreen::GetOptionEx("etn")) {
    case 1:
      GenericScreen::HideAlertEx("etn");
      EditTeamName();
      break;
    case 2:
      GenericScreen::HideAlertEx("etn");
      Discard();
      break;
    default:
      break;
  }
  // Only Okay exists here. The duplicate name was not taken over, so the keyboard opens again with
  // the team's present name.
  if (GenericScreen::GetOptionEx("dtn") == 1) {
    GenericScreen::HideAlertEx("dtn");
    EditTeamName();
  }
  LightCursorRow();
  return 16;
}

void TeamBox::LightCursorRow() {
  // The names' rows show the cursor as the box's other rows do: their box
  // lit around the row that holds it.
  for (uint32_t i = 0; m_pList && i < m_pList->CountItems(); ++i) {
    // Rows of other kinds fail the cast and are passed over, so this has no effect on pages
    // without tabular rows. The list may be gone after an answer above popped the screen, hence
    // the test in the loop.
    auto* pRow = dynamic_cast<TabularTextItem*>(m_pList->GetItem(i));
    if (MenuBox* pRowBox = pRow ? pRow->GetBackgroundBox() : nullptr)
      pRowBox->SetHighlight(pRow->IsEnabled() && pRow->IsNavigable() && pRow->HasCursorOver());
  }
}

// ---- Lists --------------------------------------------------------------------

BaseMenuItem* TeamBox::CreateTextOptionFromShop(uint32_t& value, const char* pLabel, uint32_t category,
                                                const Shop::ShopItem* pItems, uint32_t count) {
  // The row is bound to value, which must outlive it; the callers pass entries of m_aValues.
  pItem = nullptr;
  if (!m_pList) return nullptr;
  const uint32_t now = Shop::GetSteamTime();
  std::vector<XString> names;
  uint32_t offered = 0;
  for (uint32_t i = 0; pItems && i < count; ++i) {
    const Shop::ShopItem& item = pItems[i];
    if (item.category != category) continue;
    if (item.name && IsOffered(item, now, m_pTeam.Get())) {
      names.push_back(TextOrKey(item.name));
      ++offered;
    } else {
      // An item not on offer keeps its place as an empty option. The row's index has to stay equal
      // to the index within the category, which is what the team stores: with the second of three
      // hats locked, the third is still 2.
      names.push_back(XString(OptionMenuItem::kEmptyOption));
    }
  }
  std::vector<const char*> keys;
  // The pointers are gathered only after the list of names is complete, because a growing vector
  // moves its strings and would leave earlier pointers dangling.
  for (const XString& n : names) keys.push_back(n.c_str());
  OptionMenuItem* pOption =
      m_pList->AddOptionItem(pLabel, pLabel, keys.data(), uint32_t(keys.size()), m_fListWidth, &value, kTeamRowSize,
                             nullptr, FE::Bind(&TeamBox::TeamModified, this), kTeamLabelShare);
  // With fewer than two choices there is nothing to change, so the row is greyed but still shows
  // its value.
  if (pOption && offered < 2) pOption->Disable();
  pItem = pOption;
  return pOption;
}

void TeamBox::PopulateCategory() {
  CleanupPreview();
  if (!m_pList) return;
  m_pList->ClearItems();
  // Emptied together with the list, since the entries refer to rows just cleared. TeamModified
  // would otherwise use the old Personality row.
  m_aItems.fill(nullptr);
  SetTitle(kToolTipKeys[m_uTab < kNumTabs ? m_uTab : 0]);
  // Hidden for each page; PopulateSetup shows it again.
  if (m_pFortThumb) m_pFortThumb->SetVisible(false);
  switch (m_uTab) {
    case kTab_Setup:
      PopulateSetup();
      break;
    case kTab_Appearance:
      PopulateAppearance();
      break;
    default:
      PopulateNames();
      break;
  }
  // Each page has chosen its own offset in the switch above.
  m_pList->SetRelativePosition(m_vListOffset);
  // The rows of a built-in team are greyed before Delete and Accept are added. Even when those two
  // have to go into the same list, Accept therefore stays usable.
  const bool bBuiltIn = m_pTeam && m_pTeam->GetDataSource() == kDataSource_Default;
  if (bBuiltIn)
    for (uint32_t i = 0; i < m_pList->CountItems(); ++i)
      if (BaseMenuItem* pRow = m_pList->GetItem(i)) pRow->Disable();
  // The rows scroll on their own: padding them out to a fixed length (which
  // kept Delete and Save and exit in one place when they followed the rows)
  // would only scroll past blanks.
  ScrolledMenu* pCommon = m_pCommonList ? m_pCommonList.Get() : m_pList.Get();
  if (m_pCommonList) m_pCommonList->ClearItems();
  TextMenuItem* pDelete =
      pCommon->AddTextItem("Delete", "FEText.DeleteTeam", kTeamRowSize, FE::Bind(&TeamBox::Delete, this));
  // A new team is not in the profile yet, so it has nothing to delete; built-in teams and the
  // wizard's team are kept too.
  if (pDelete && (bBuiltIn || IsWizardRunning() || !m_pTeam || m_pTeam->GetIdent() == 0)) pDelete->Disable();
  pCommon->AddTextItem("Accept", "FEText.SaveAndExit", kTeamRowSize, FE::Bind(&TeamBox::Accept, this));
  for (ScrolledMenu* pMenu : {m_pList.Get(), m_pCommonList.Get()})
    for (uint32_t i = 0; pMenu && i < pMenu->CountItems(); ++i) {
      BaseMenuItem* pRow = pMenu->GetItem(i);
      // Rows that brought their own button texts keep them; only those without get Select and
      // Back.
      if (pRow && pRow->GetDefButtonText(0).GetLength() == 0) pRow->SetDefButtonText(2, "FEText.Select", "FEText.Back");
    }
  // Up from the first row reaches the tab arrows.
  m_pList->SetCallbackOnUp(FE::Bind(&TeamBox::CursorToTabArrow, this, true));
  // Comes last, when the greyed rows are known, so that the cursor lands on one that can be used.
  CursorToList();
}

void TeamBox::PopulateSetup() {
  m_fListWidth = 290.0f;
  m_vListOffset = kSetupListOffset;
  m_aItems[kItem_Speech] =
      CreateTextOptionFromShop(m_aValues[kValue_Speech], "FEText.Speech", Shop::kTable_Speech, Shop::kSpeechItems, 71);
  if (m_aItems[kItem_Speech]) m_aItems[kItem_Speech]->SetSoundOn(FE::Left, BaseWindow::kSilent);
  if (m_aItems[kItem_Speech]) m_aItems[kItem_Speech]->SetSoundOn(FE::Right, BaseWindow::kSilent);
  // Read again from the team, where TeamModified stored it, so that both rows agree with it after
  // a page change.
  const uint8_t control = m_pTeam ? m_pTeam->GetControl() : 0;
  m_aValues[kValue_Control] = control != 0 ? 1 : 0;
  const XString human = TextOrKey("FEText.Human");
  const XString cpu = TextOrKey("FEText.CPU");
  const char* controlNames[] = {human.c_str(), cpu.c_str()};
  m_aItems[kItem_Control] =
      m_pList->AddOptionItem("Control", "FEText.Control", controlNames, 2, m_fListWidth, &m_aValues[kValue_Control],
                             kTeamRowSize, nullptr, FE::Bind(&TeamBox::TeamModified, this), kTeamLabelShare);
  m_aValues[kValue_Personality] = control != 0 ? control - 1u : 0u;
  std::vector<XString> personalities;
  for (uint32_t i = 1; i <= kNumPersonalities; ++i) {
    char key[40];
    // The keys count from 1 but the options from 0: "FEText.CPUPersonality1" is index 0, which the
    // team stores as control 1.
    std::snprintf(key, sizeof key, "FEText.CPUPersonality%u", i);
    personalities.push_back(TextOrKey(key));
  }
  std::vector<const char*> personalityNames;
  // Gathered after the strings are complete, for the same reason as in CreateTextOptionFromShop.
  for (const XString& p : personalities) personalityNames.push_back(p.c_str());
  m_aItems[kItem_Personality] = m_pList->AddOptionItem(
      "CPU", "FEText.Personality", personalityNames.data(), kNumPersonalities, m_fListWidth,
      &m_aValues[kValue_Personality], kTeamRowSize, nullptr, FE::Bind(&TeamBox::TeamModified, this), kTeamLabelShare);
  if (m_aItems[kItem_Personality] && control == 0) m_aItems[kItem_Personality]->Disable();
  m_aItems[kItem_Fort] =
      CreateTextOptionFromShop(m_aValues[kValue_Fort], "FEText.Forts", Shop::kTable_Forts, Shop::kFortItems, 26);
  if (m_pFortThumb) {
    // The sprite takes its own coordinates, not the list's: 240 + 155 = 395 across and 170 - 20 =
    // 150 up or down the screen's axis.
    m_pFortThumb->SetPosition(XCoord3f{240.0f + kFortThumbOffset.x, 170.0f + kFortThumbOffset.y, 0.0f});
    m_pFortThumb->SetSize(42.0f, 42.0f);
    m_pFortThumb->SetOrientation(0.0f);
    m_pFortThumb->SetFrame(uint8_t(m_aValues[kValue_Fort]));
    m_pFortThumb->SetVisible(true);
  }
}

void TeamBox::PopulateAppearance() {
  m_fListWidth = 300.0f;
  m_vListOffset = kAppearanceListOffset;
  // The meshes are made before the rows whose cursor callbacks show or hide them. PopulateCategory
  // has freed the earlier pair already.
  InitPreview();
  auto plobOver = [this](BaseMenuItem* pRow) {
    if (pRow) pRow->SetCallbackOnCursorOver(FE::Bind(&TeamBox::PreviewPlob, this));
  };
  m_aItems[kItem_Hat] =
      CreateTextOptionFromShop(m_aValues[kValue_Hat], "FEText.Hats", Shop::kTable_Hats, Shop::kHatItems, 116);
  plobOver(m_aItems[kItem_Hat]);
  m_aItems[kItem_Skin] =
      CreateTextOptionFromShop(m_aValues[kValue_Skin], "FEText.Skins", Shop::kTable_Skins, Shop::kSkinItems, 10);
  plobOver(m_aItems[kItem_Skin]);
  m_aItems[kItem_Gravestone] = CreateTextOptionFromShop(m_aValues[kValue_Gravestone], "FEText.Gravestones",
                                                        Shop::kTable_Gravestones, Shop::kGravestoneItems, 28);
  if (m_aItems[kItem_Gravestone])
    m_aItems[kItem_Gravestone]->SetCallbackOnCursorOver(FE::Bind(&TeamBox::PreviewGravestone, this));
  // The random dance is no entry of the catalogue, so it gets a row of one text. That row has no
  // change callback and is bound to a variable of its own, which leaves kRandomDance in m_aValues
  // for TeamModified to write back.
  if (m_aValues[kValue_Dance] == kRandomDance) {
    const char* random[] = {"FEText.VictoryDanceR"};
    uDefaultTeamsVictoryDanceIndexShouldAlwaysBeZero = 0;
    m_aItems[kItem_Dance] = m_pList->AddOptionItem("FEText.VictoryDances", "FEText.VictoryDances", random, 1,
                                                   m_fListWidth, &uDefaultTeamsVictoryDanceIndexShouldAlwaysBeZero,
                                                   kTeamRowSize, nullptr, nullptr, kTeamLabelShare);
    if (m_aItems[kItem_Dance]) m_aItems[kItem_Dance]->Disable();
  } else {
    m_aItems[kItem_Dance] = CreateTextOptionFromShop(m_aValues[kValue_Dance], "FEText.VictoryDances",
                                                     Shop::kTable_VictoryDances, Shop::kVictoryDanceItems, 8);
  }
  plobOver(m_aItems[kItem_Dance]);
  TextMenuItem* pFlag =
      m_pList->AddTextItem("Edit Flag", "FEText.EditFlag", kTeamRowSize, FE::Bind(&TeamBox::OnEditFlag, this));
  m_aItems[kItem_Flag] = pFlag;
  if (pFlag) {
    pFlag->SetJustification(kTextJustification_Left);
    plobOver(pFlag);
    if ((m_pTeam && m_pTeam->GetDataSource() == kDataSource_Default) || IsWizardRunning()) pFlag->Disable();
  }
  m_aItems[kItem_Title] =
      CreateTextOptionFromShop(m_aValues[kValue_Title], "FEText.Titles", Shop::kTable_Titles, Shop::kTitleItems, 40);
  m_aItems[kItem_Hud] = CreateTextOptionFromShop(m_aValues[kValue_Hud], "FEText.CustomHuds", Shop::kTable_CustomHud,
                                                 Shop::kCustomHudItems, 7);
  m_aItems[kItem_Particle] = CreateTextOptionFromShop(m_aValues[kValue_Particle], "FEText.CustomParticle",
                                                      Shop::kTable_CustomParticles, Shop::kCustomParticleItems, 4);
  // These rows offer Back only. Since they now have a button text, PopulateCategory does not add
  // Select to them. Entries without a row on this page are null.
  for (uint32_t i = kItem_Hat; i <= kItem_Particle; ++i)
    if (m_aItems[i]) m_aItems[i]->SetDefButtonText(XString("FEText.Back"));
  // Dresses the new creature mesh and makes the gravestone mesh, which InitPreview leaves out.
  UpdatePreview();
}

void TeamBox::PopulateNames() {
  m_fListWidth = 380.0f;
  m_vListOffset = kShopListOffset;
  TabularTextTemplate layout(380.0f);
  // The four shares add up to 1: of 380 units they take 38, 152, 152 and 38. The label stands in
  // column 1 and the name in column 2, the column the edit methods write to.
  layout.AddColumn(0.1f, kTextJustification_Left, kTeamRowSize);
  layout.AddColumn(0.4f, kTextJustification_Left, kTeamRowSize);
  layout.AddColumn(0.4f, kTextJustification_Right, kTeamRowSize);
  layout.AddColumn(0.1f, kTextJustification_Left, kTeamRowSize);
  // The rows take the colours of the box's other rows (plain near white, the
  // cursor's row white in its lit box), not a table's gold rows, which read
  // as the cursor's gold beside the white row that held it.
  auto plain = [](TabularTextItem* pRow) {
    pRow->SetColour(TextMenuItem::kNormalColour);
    pRow->SetHighlightColour(TextMenuItem::kHighlightColour);
    // Left in the first scene, the row's box stood under the box's panel,
    // its frames (the lit one too) dimmed to a faint line.
    MenuBox* pRowBox = pRow->GetBackgroundBox();
    if (pRowBox && pRow->GetLayer() > kFirstFrontEndLayer)
      pRowBox->SetScene(static_cast<unsigned char>(pRow->GetLayer() - 1));
  };
  const XString teamLabel = TextOrKey("FEText.Team");
  const XString teamName = DisplayName(m_pTeam.Get());
  const char* teamColumns[] = {"", teamLabel.c_str(), teamName.c_str(), ""};
  TabularTextItem* pTeamRow =
      m_pList->AddTabularTextItem("Team", layout, teamColumns, 4, FE::Bind(&TeamBox::EditTeamName, this));
  if (pTeamRow) {
    plain(pTeamRow);
    pTeamRow->SetTreatAsSingleElement(true);
    // The mouse button is bound to the same method as the row's own action, so both open the
    // keyboard.
    pTeamRow->SetCallbackOnLMB(FE::Bind(&TeamBox::EditTeamName, this));
    pTeamRow->SetDefButtonText(2, "FEText.EditCross", "FEText.Back");
  }
  const bool bBuiltIn = m_pTeam && m_pTeam->GetDataSource() == kDataSource_Default;
  for (unsigned int r = 0; r < kNumPlobs; ++r) {
    const XString key = PlobRowKey(r);
    const XString label = TextOrKey(key.c_str());
    // A team may hold fewer names than there are rows; the missing ones are shown empty.
    XString name = m_pTeam && r < m_pTeam->m_PlobNames.GetCount() ? m_pTeam->m_PlobNames[r] : XString();
    // Names of a built-in team are text keys, unlike those a player types.
    if (bBuiltIn) name = TextOrKey(name.c_str());
    const char* columns[] = {"", label.c_str(), name.c_str(), ""};
    TabularTextItem* pRow =
        m_pList->AddTabularTextItem(key.c_str(), layout, columns, 4, FE::Bind(&TeamBox::EditPlobName, this, r));
    if (!pRow) continue;
    plain(pRow);
    pRow->SetTreatAsSingleElement(true);
    pRow->SetCallbackOnLMB(FE::Bind(&TeamBox::EditPlobName, this, r));
    pRow->SetCallbackOnSquare(FE::Bind(&TeamBox::RandomizePlobName, this, r));
    pRow->SetCallbackOnRMB(FE::Bind(&TeamBox::RandomizePlobName, this, r));
    pRow->SetDefButtonText(3, "FEText.EditCross", "FEText.Back", "FEText.Random");
    // The areas step down by 15 units, the height of a row: row 0 is at 45 and row 2 at 45 - 30 =
    // 15.
    m_pList->AddHotArea("hot1", XVector2f{175.0f, 45.0f - 15.0f * float(r)}, XVector2f{10.0f, 10.0f},
                        FE::Bind(&TeamBox::RandomizePlobName, this, r), nullptr, nullptr);
  }
}

// ---- Names --------------------------------------------------------------------

void TeamBox::OpenKeyboard(const char* pTitleKey, void (TeamBox::*pAccept)(), float width, const char* pText) {
  FrontEndService* pMan = FrontEndService::Running();
  // The keyboard is attached to the active screen rather than to this box. The screen is
  // remembered because CloseKeyboard has to take the keyboard out of the same one.
  m_pKeyboardScreen = pMan && pMan->GetActiveScreen() ? pMan->GetActiveScreen() : GetScreen();
  if (!m_pKeyboardScreen) return;
  CloseKeyboard();
  // The accept method differs for team and creature names, but cancelling is the same for both.
  // The accept method reads the text and closes the keyboard itself.
  m_pKeyboard = SWKeyboard2::Create(pTitleKey, FE::Bind(pAccept, this), m_pKeyboardScreen,
                                    FE::Bind(&TeamBox::EditCancelled, this));
  if (!m_pKeyboard) return;
  m_pKeyboard->SetMaxWidth(width);
  m_pKeyboard->SetText(pText);
  m_pKeyboard->Show();
  m_pKeyboardScreen->SetCursor(m_pKeyboard.Get());
}

void TeamBox::CloseKeyboard() {
  // Calling this with no keyboard open does nothing, so OpenKeyboard and CleanUp can call it
  // without a test.
  if (!m_pKeyboard) return;
  m_pKeyboard->Hide();
  if (m_pKeyboardScreen && m_pKeyboardScreen->GetRootWindow())
    m_pKeyboardScreen->GetRootWindow()->RemoveChildWindow(m_pKeyboard.Get());
  m_pKeyboard = nullptr;
}

void TeamBox::EditTeamName() {
  OpenKeyboard("FEText.EnterTeamName", &TeamBox::TeamNameEdited, kTeamNameWidth, DisplayName(m_pTeam.Get()).c_str());
}

void TeamBox::EditPlobName(unsigned int row) {
  if (row >= kNumPlobs) return;
  // The accept callback carries no row number, so the row is remembered here for PlobNameEdited.
  // The range test above keeps it a valid index.
  m_uEditedPlob = row;
  const XString name = m_pTeam && row < m_pTeam->m_PlobNames.GetCount() ? m_pTeam->m_PlobNames[row] : XString();
  OpenKeyboard("FEText.EnterPlobName", &TeamBox::PlobNameEdited, kPlobNameWidth, name.c_str());
}

void TeamBox::EditCancelled() {
  CloseKeyboard();
  CursorToList();
}

void TeamBox::PlobNameEdited() {
  if (!m_pKeyboard || !m_pTeam) return;
  // The text is copied out first, because CloseKeyboard lets go of the keyboard.
  const XString text = m_pKeyboard->GetText();
  CloseKeyboard();
  CursorToList();
  // The array is made at least kNumPlobs long so that the edited row exists, and is never
  // shortened. With two names and row 3 edited it grows to kNumPlobs.
  const uint32_t count = m_pTeam->m_PlobNames.GetCount() > kNumPlobs ? m_pTeam->m_PlobNames.GetCount() : kNumPlobs;
  XString* pNames = m_pTeam->m_PlobNames.Edit(count);
  // An empty entry keeps the old name.
  if (pNames && text.GetLength() > 0) pNames[m_uEditedPlob] = text;
  if (m_pList)
    if (auto* pRow = dynamic_cast<TabularTextItem*>(m_pList->FindChild(PlobRowKey(m_uEditedPlob).c_str())))
      pRow->SetString(2, m_pTeam->m_PlobNames[m_uEditedPlob].c_str());
  TeamModified();
  // Outside its free-edit state the wizard waits for this entry and goes on to its next step.
  if (IntroWizard::IsInProgress() && !IntroWizard::IsInState(IntroWizard::kState_FreeEdit)) IntroWizard::StepOn();
}

void TeamBox::TeamNameEdited() {
  if (!m_pKeyboard || !m_pTeam) return;
  XString text = m_pKeyboard->GetText();
  CloseKeyboard();
  CursorToList();
  // Trimmed before both tests, so that a name of spaces counts as empty and a trailing space does
  // not hide a duplicate.
  Trim(text);
  if (text.GetLength() == 0) {
    // The team keeps its old title. Okay on this alert makes LogicUpdate open the keyboard again.
    GenericScreen::ShowAlertEx("etn", TextMan::GetText("FEText.EmptyTeamName").c_str(), "FEText.Okay", "", "", "",
                               true);
    return;
  }
  if (!CheckTeamName(text)) return;
  ZymPtr<StringName> pTitle(ZymCreate<StringName>());
  pTitle->SetName(text);
  // What the player typed is not a text key, so DisplayName must return it without a lookup.
  pTitle->SetTranslatable(false);
  m_pTeam->SetTitle(pTitle.Get());
  if (m_pList)
    if (auto* pRow = dynamic_cast<TabularTextItem*>(m_pList->FindChild("Team"))) pRow->SetString(2, text.c_str());
  TeamModified();
  if (IntroWizard::IsInProgress() && !IntroWizard::IsInState(IntroWizard::kState_FreeEdit)) IntroWizard::StepOn();
}

bool TeamBox::CheckTeamName(XString name) {
  // Without a profile there are no other teams to clash with.
  if (!m_pProfile) return true;
  const uint32_t count = m_pProfile->m_TeamList.GetCount();
  for (uint32_t i = 0; i < count; ++i) {
    const TeamData* pOther = m_pProfile->m_TeamList[i];
    // The team's own stored entry is passed over, or keeping its name would be reported as a
    // duplicate.
    if (!pOther || SameTeam(pOther, m_pTeam.Get())) continue;
    const XString shown = DisplayName(pOther);
    // Compares the names as shown, so a built-in team counts with its translated title. Capitals
    // matter: "Reds" and "reds" are different names.
    if (std::strcmp(shown.c_str(), name.c_str()) != 0) continue;
    const XString text =
        TextMan::SearchReplace(TextMan::GetText("FEText.DuplicateTeamName"), "TeamName", shown.c_str());
    GenericScreen::ShowAlertEx("dtn", text.c_str(), "FEText.Okay", "", "", "", true);
    return false;
  }
  return true;
}

void TeamBox::RandomizePlobName(unsigned int row) {
  if (row >= kNumPlobs || !m_pTeam) return;
  const XString entry = PlobNameGenerator::GetRandomName();
  // The generator's entry is tried as a text key first; if it has no text, the entry itself is the
  // name.
  const XString text = TextMan::GetText(entry.c_str());
  const XString name = text.GetLength() > 0 ? text : entry;
  // Grown as in PlobNameEdited, so that the row exists even in a short list of names.
  const uint32_t count = m_pTeam->m_PlobNames.GetCount() > kNumPlobs ? m_pTeam->m_PlobNames.GetCount() : kNumPlobs;
  if (XString* pNames = m_pTeam->m_PlobNames.Edit(count)) pNames[row] = name;
  if (m_pList)
    if (auto* pRow = dynamic_cast<TabularTextItem*>(m_pList->FindChild(PlobRowKey(row).c_str())))
      pRow->SetString(2, name.c_str());
  TeamModified();
  FrontEndService::Instance().PlaySound(6);
}

// ---- Graphics -----------------------------------------------------------------

ZymPtr<BaseMesh> TeamBox::MakeMesh(const char* pName) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  ZymPtr<BaseMesh> pMesh(pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr);
  if (!pMesh) return pMesh;
  // The task's own set-up first: it would forget the resource's name.
  pMesh->Initialize();
  pMesh->InitialiseMesh(pName);
  pMesh->CreateMesh(GetLayer());
  pMesh->m_bUseStepClock = 1;
  // A mesh returned from here has its instance, so callers test only the result and then use
  // m_pMesh directly.
  if (!pMesh->m_pMesh) return nullptr;
  if (m_pGraphic) m_pGraphic->AppendChild(pMesh->m_pMesh.Get(), nullptr);
  // The mesh is now in two places, the box's graphic for drawing and the task manager for updates.
  // FreeMesh takes it out of both.
  if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) pTaskMan->AddChild(this, pMesh.Get());
  return pMesh;
}

// Undoes MakeMesh and clears the caller's pointer, so a second call does nothing.
void TeamBox::FreeMesh(ZymPtr<BaseMesh>& pMesh) {
  if (!pMesh) return;
  if (pMesh->m_pMesh) {
    pMesh->m_pMesh->SetVisibility(false);
    if (m_pGraphic) m_pGraphic->RemoveChild(pMesh->m_pMesh.Get());
  }
  if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) pTaskMan->KillChild(this, pMesh.Get());
  pMesh = nullptr;
}

// Loops in spite of its name when bLoop is set, as the previews ask for. A clip the mesh does not
// know gives a negative id, and nothing is played.
void TeamBox::PlayOnce(BaseMesh* pMesh, const char* pClip, bool bLoop) {
  if (!pMesh) return;
  const int32_t id = pMesh->GetAnimID(pClip);
  if (id >= 0) pMesh->PlayAnim(uint32_t(id), 1.0f, bLoop, false, 0.0f, false);
}

void TeamBox::InitTab() {
  for (unsigned int t = 0; t < kNumTabs; ++t) {
    char name[16];
    // The resources count from 1: tab 0 uses "TeamCat1".
    std::snprintf(name, sizeof name, "TeamCat%u", t + 1);
    m_pTabMeshes[t] = MakeMesh(name);
    if (!m_pTabMeshes[t]) continue;
    XMeshInstance* pInstance = m_pTabMeshes[t]->m_pMesh.Get();
    pInstance->SetOrientation(XVector3{0.0f, 0.0f, 0.0f}, true);
    pInstance->SetVisibility(true);
    pInstance->SetScale(XVector3{30.0f, 30.0f, 0.0f}, true);
    pInstance->SetPosition(XVector3{0.0f, 70.0f, 0.0f}, true);
    PlayOnce(m_pTabMeshes[t].Get(), t == m_uTab ? kFrontClips[t] : kBackClips[t], false);
  }
  m_pPreviewFrame = ZymCreate<SpriteGeneric>();
  // A sprite that fails to load is dropped, so that the null tests elsewhere simply leave it out;
  // the thumbnail below is treated the same way.
  if (m_pPreviewFrame && !m_pPreviewFrame->Initialize("PlobBoxHD", GetLayer())) m_pPreviewFrame = nullptr;
  if (m_pPreviewFrame) m_pPreviewFrame->SetVisible(false);
  m_pFortThumb = ZymCreate<SpriteGeneric>();
  if (m_pFortThumb && !m_pFortThumb->Initialize("FortThumbs", GetLayer())) m_pFortThumb = nullptr;
  if (m_pFortThumb) {
    m_pFortThumb->SetNumFrames(32);
    m_pFortThumb->SetVisible(false);
  }
  m_pTabLeft = StaticText::Create("TabLeft", "FEText.LE.SelectLeft", XVector3{-78.0f, 70.0f, 0.0f}, true,
                                  kTextJustification_Centre, 20.0f, this, GetLayer());
  m_pTabRight = StaticText::Create("TabRight", "FEText.LE.SelectRight", XVector3{78.0f, 70.0f, 0.0f}, true,
                                   kTextJustification_Centre, 20.0f, this, GetLayer());
  if (m_pTabLeft) m_pTabLeft->SetCallbackOnLMB(FE::Bind(&BaseWindow::OnLeftTrigger, static_cast<BaseWindow*>(this)));
  if (m_pTabRight) m_pTabRight->SetCallbackOnLMB(FE::Bind(&BaseWindow::OnRightTrigger, static_cast<BaseWindow*>(this)));
  // The arrows answer the keys as well as the mouse: Return switches the
  // tab, Left and Right move between them, Down goes back to the rows.
  for (const bool bRight : {false, true}) {
    StaticText* pArrow = GetTabArrow(bRight);
    if (!pArrow) continue;
    // Bound to SwitchByArrow, not to the plain trigger as the mouse is, so that the cursor stays
    // on the arrow after the switch.
    pArrow->SetCallbackOnCross(FE::Bind(&TeamBox::SwitchByArrow, this, bRight));
    pArrow->SetCallbackOnDown(FE::Bind(&TeamBox::CursorToList, this));
    // Only the inward direction is linked: Left on the right arrow and Right on the left one.
    pArrow->SetCallbackOn(bRight ? FE::Left : FE::Right, FE::Bind(&TeamBox::CursorToTabArrow, this, !bRight));
  }
}

void TeamBox::InitReusables() {
  ZymPtr<IXResourceInstance> pInstance;
  // A missing graphic is logged but does not stop the box; m_pShopItems stays null, which CleanUp
  // allows for.
  if (ZYM_FAILED(GRM::CreateInstance(kShopItems, pInstance, GetLayer(), false)) || !pInstance) {
    g_PlobsVAZ_LogContext.Error().PrintF("TeamBox %s: no \"%s\" graphic\n", GetIdentifier().c_str(), kShopItems);
    return;
  }
  m_pShopItems = pInstance;
  if (m_pGraphic) m_pGraphic->AppendChild(m_pShopItems.Get(), nullptr);
}

void TeamBox::CleanupTab() {
  // The meshes need FreeMesh to leave the graphic and the task manager; for the sprites and texts
  // below it is enough to let go of the pointer.
  for (ZymPtr<BaseMesh>& pMesh : m_pTabMeshes) FreeMesh(pMesh);
  m_pPreviewFrame = nullptr;
  m_pFortThumb = nullptr;
  m_pTabLeft = nullptr;
  m_pTabRight = nullptr;
  m_pToolTip = nullptr;
}

void TeamBox::InitPreview() {
  m_pPreviewPlob = MakeMesh("flimzo");
  if (m_pPreviewPlob) {
    XMeshInstance* pInstance = m_pPreviewPlob->m_pMesh.Get();
    pInstance->SetOrientation(XVector3{0.0f, 0.0f, 0.0f}, true);
    pInstance->SetVisibility(true);
    pInstance->SetScale(XVector3{4.0f, 4.0f, 0.0f}, true);
    pInstance->SetPosition(kPlobPreviewOffset, true);
  }
  if (m_pPreviewFrame) {
    m_pPreviewFrame->SetPosition(XCoord3f{400.0f, 150.0f, 0.0f});
    m_pPreviewFrame->SetSize(32.0f, 42.0f);
    m_pPreviewFrame->SetOrientation(0.0f);
    m_pPreviewFrame->SetVisible(true);
  }
}

void TeamBox::PreviewPlob() {
  // The mode is kept besides the visibility, because UpdatePreview may replace the gravestone mesh
  // and has to know whether to show the new one.
  m_nPreviewMode = 0;
  if (m_pPreviewPlob && m_pPreviewPlob->m_pMesh) m_pPreviewPlob->m_pMesh->SetVisibility(true);
  if (m_pPreviewGravestone && m_pPreviewGravestone->m_pMesh) m_pPreviewGravestone->m_pMesh->SetVisibility(false);
}

void TeamBox::PreviewGravestone() {
  m_nPreviewMode = 1;
  if (m_pPreviewPlob && m_pPreviewPlob->m_pMesh) m_pPreviewPlob->m_pMesh->SetVisibility(false);
  if (m_pPreviewGravestone && m_pPreviewGravestone->m_pMesh) m_pPreviewGravestone->m_pMesh->SetVisibility(true);
}

void TeamBox::UpdatePreview() {
  if (!m_pTeam) return;
  const uint8_t dance = m_pTeam->GetVictoryDance();
  // Changing a hat or skin does not restart the dance, and a random dance is drawn once, not at
  // every update. CleanupPreview resets the shown number so that a new mesh gets its clip.
  if (dance != m_nShownDance) {
    m_nShownDance = dance;
    uint32_t d = dance;
    // Never draws dance 0: a draw of 9 gives 9 % 7 + 1 = 3, played below as "Win4".
    if (dance == kRandomDance) d = XApp::SSRLogicalRand() % 7 + 1;
    char clip[16];
    // The first clip has no number: dance 0 is "Win", dance 1 is "Win2" and dance 7 is "Win8".
    if (d == 0)
      std::snprintf(clip, sizeof clip, "Win");
    else
      std::snprintf(clip, sizeof clip, "Win%u", d + 1);
    PlayOnce(m_pPreviewPlob.Get(), clip, true);
  }
  if (m_pPreviewPlob)
    EntityVisualsService::Instance().DressPlob(m_pTeam->GetHelmet(), m_pTeam->GetSkin(), 0, m_pPreviewPlob.Get(), false,
                                               false);
  const uint8_t grave = m_pTeam->GetGraveStone();
  // The gravestone mesh is replaced only when its number changes or when there is none yet.
  if (grave == m_nShownGravestone && m_pPreviewGravestone) return;
  FreeMesh(m_pPreviewGravestone);
  m_nShownGravestone = grave;
  char name[16];
  // Gravestone 0 uses "G1" and gravestone 27 uses "G28".
  std::snprintf(name, sizeof name, "G%u", unsigned(grave) + 1);
  m_pPreviewGravestone = MakeMesh(name);
  if (!m_pPreviewGravestone) return;
  XMeshInstance* pInstance = m_pPreviewGravestone->m_pMesh.Get();
  pInstance->SetOrientation(XVector3{0.0f, 0.0f, 0.0f}, true);
  pInstance->SetVisibility(m_nPreviewMode == 1);
  pInstance->SetScale(XVector3{10.0f, 10.0f, 0.0f}, true);
  pInstance->SetPosition(kPlobPreviewOffset, true);
  PlayOnce(m_pPreviewGravestone.Get(), "GraveBob", true);
}

void TeamBox::CleanupPreview() {
  if (m_pPreviewFrame) m_pPreviewFrame->SetVisible(false);
  FreeMesh(m_pPreviewPlob);
  FreeMesh(m_pPreviewGravestone);
  // Both are reset because the meshes are gone. Otherwise the next preview would take the same
  // dance as already playing and leave its new mesh without a clip.
  m_nShownDance = kNoDance;
  m_nShownGravestone = kNoGravestone;
}
