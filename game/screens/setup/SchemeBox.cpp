/*
 * Edits one scheme of a profile in a window with four tabs. ReadOptions turns the scheme's values
 * into list positions in m_Options, the menu items are given pointers into m_Options, and a change
 * calls SchemeModified, which writes the whole set back through WriteOptions. Weapon ammo and
 * delay take their own path through WeaponSelected and WeaponModified. Edits go into m_pScheme at
 * once; Accept then hands the scheme to the profile and saves. Questions to the player are named
 * alerts, shown by one method and answered later in LogicUpdate, which polls them.
 */
#include "screens/setup/SchemeBox.h"

#include <cstdio>
#include <cstring>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "data/SchemeData.h"
#include "data/StringName.h"
#include "data/UserProfileData.h"
#include "data/WeaponSchemeData.h"
#include "frontend/BaseScreen.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/StaticText.h"
#include "frontend/TextMan.h"
#include "golf/WeaponData.h"
#include "online/api/ILobby.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"
#include "widgets/EditMenuItem.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/SWKeyboard2.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(SchemeBox, XEntityClass, WindowBox, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x88E65203, 0x20ED,
                      0x4481, 0x97E0, 0xB3816A93A58A);
ZYM_INTERFACE_MAP(SchemeBox, ZYM_INTERFACE(IXSerializable));

// These tables hold the scheme values behind the option lists. A list works with positions, so
// each table must keep the order and length of the names shown for it in the Populate methods:
// position 3 of the turn time list shows "45", and uTurnTime[3] is 45.
const uint8_t SchemeBox::uRounds[3] = {1, 3, 5};
const uint8_t SchemeBox::uTurnTime[6] = {15, 20, 30, 45, 60, 90};
const uint8_t SchemeBox::uRoundTime[7] = {0, 5, 10, 15, 20, 25, 30};
const uint8_t SchemeBox::uRetreatTime[3] = {0, 3, 5};
// The last entry, 255, is the one the list shows as infinite.
const uint8_t SchemeBox::uPlobHealth[5] = {50, 100, 150, 200, 255};
const uint8_t SchemeBox::uCrateDrops[4] = {0, 20, 40, 60};
const uint8_t SchemeBox::uHealthInCrates[4] = {25, 50, 75, 100};
// Positions 0 to 9 equal their values, and position 10 stands for 255, shown as infinite.
// WeaponSelected relies on this when it turns an ammo value into a position without a search.
const uint8_t SchemeBox::uAmmo[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 255};
const uint8_t SchemeBox::uDelay[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// The position in this table serves as the weapon id: the weapon item writes the chosen position
// to m_uWeapon, which then indexes the scheme's weapon data. Moving a name would make it edit
// another weapon's record.
const char* const SchemeBox::kWeaponNames[kNumWeaponNames] = {"Text.Bazooka",
                                                              "Text.HomingMissile",
                                                              "Text.Grenade",
                                                              "Text.ClusterBomb",
                                                              "Text.BananaBomb",
                                                              "Text.Dynamite",
                                                              "Text.AirStrike",
                                                              "Text.Shotgun",
                                                              "Text.Uzi",
                                                              "Text.FirePunch",
                                                              "Text.DragonBall",
                                                              "Text.Prod",
                                                              "Text.BlowTorch",
                                                              "Text.Mine",
                                                              "Text.Sheep",
                                                              "Text.Kamikaze",
                                                              "Text.ConcreteDonkey",
                                                              "Text.BunkerBuster",
                                                              "Text.HolyHandGrenade",
                                                              "Text.GasPump",
                                                              "Text.Termite",
                                                              "Text.Ferret",
                                                              "Text.SuperBunkerBuster",
                                                              "Text.GasStrike",
                                                              "Text.Totem",
                                                              "Text.MarkedForDeath",
                                                              "Text.Earthquake",
                                                              "Text.Steal",
                                                              "Text.SentryGun",
                                                              "Text.BaseballBat",
                                                              "Text.SuperSheep",
                                                              "Text.PetrolBomb",
                                                              "Text.BuffaloOfLies",
                                                              "Text.Armageddon",
                                                              "Text.NapalmStrike",
                                                              "Text.Electromagnet",
                                                              "Text.Rope",
                                                              "Text.Girder",
                                                              "Text.JetPack",
                                                              "Text.Teleport",
                                                              "Text.SkipGo",
                                                              "Text.Surrender",
                                                              "Text.PneumaticDrill",
                                                              "Text.Parachute",
                                                              "Text.LightningStrike",
                                                              "Text.BridgeKit",
                                                              "Text.EmergencyTeleport",
                                                              "Text.Invisibility"};

const char* const SchemeBox::kPageTitles[kNumTabs] = {"FEText.GameOptions", "FEText.LandscapeOptions",
                                                      "FEText.RandomObjects", "FEText.WeaponOptions"};

const char* const SchemeBox::kInAnimNames[kNumTabs] = {"Ebox1front", "Ebox2front", "Ebox3front", "Ebox4front"};
const char* const SchemeBox::kOutAnimNames[kNumTabs] = {"Ebox1back", "Ebox2back", "Ebox3back", "Ebox4back"};

namespace {

constexpr float kSchemeItemWidth = 300.0f;
constexpr float kSchemeItemSize = 15.0f;
constexpr float kSchemeLabelShare = 0.5f;
const XVector3 kSchemeListOffset{0.0f, -40.0f, 0.0f};

// For flags where 1 means the feature is on.
const char* const kOffOn[] = {"FEText.Off", "FEText.On"};
// For the flags that disable something: position 0 reads as on and is stored as 0, meaning not
// disabled. Swapping this with kOffOn would invert the setting.
const char* const kOnOff[] = {"FEText.On", "FEText.Off"};
const char* const kCrateNames[] = {"FEText.Off", "FEText.Infrequent", "FEText.Sometimes", "FEText.Often"};
const char* const kAmmoNames[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "FEText.Infinite"};

// The index of the value in the table; the fallback when it is absent.
template <size_t N>
uint32_t IndexOf(const uint8_t (&table)[N], uint8_t value, uint32_t fallback) {
  for (uint32_t i = 0; i < N; ++i)
    if (table[i] == value) return i;
  return fallback;
}

// The reverse of IndexOf. A position past the end gives the last entry, so At(uRounds, 7) is 5 and
// no read leaves the table.
template <size_t N>
uint8_t At(const uint8_t (&table)[N], uint32_t index) {
  return table[index < N ? index : N - 1];
}

// A text with the field replaced, from a key's text.
XString Replaced(const char* pKey, const char* pField, const char* pValue) {
  return TextMan::SearchReplace(TextMan::GetText(pKey), pField, pValue);
}

}  // namespace

SchemeBox::SchemeBox() = default;

SchemeBox::~SchemeBox() = default;

ZymPtr<SchemeBox> SchemeBox::Create(const char* pIdentifier, const XVector3& position, const char* pTitle,
                                    unsigned char layer, BaseWindow* pParent, BaseScreen* pScreen,
                                    UserProfileData* pProfile, SchemeData* pScheme) {
  // The rest of the box leans on these two, so a box is not made without them. Callers must expect
  // a null result here and when the class yields no object.
  if (!pProfile || !pScheme) {
    g_PlobsVAZ_LogContext.Error().PrintF("SchemeBox: no profile or no scheme to edit\n");
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_SchemeBox);
  ZymPtr<SchemeBox> pBox(pObject ? ZymFromPrimaryInterface<SchemeBox>(pObject.Get()) : nullptr);
  if (!pBox) {
    g_PlobsVAZ_LogContext.Error().PrintF("SchemeBox: the class made no box\n");
    return nullptr;
  }
  pBox->WindowBox::SetRelativePosition(position, false);
  pBox->SetTitle(pTitle);
  // Initialize reads the identifier, layer, scheme and screen, so they must be set before it runs.
  pBox->SetIdentifier(pIdentifier);
  pBox->m_fSizeArgument = 1.0f;
  pBox->SetLayer(layer);
  pBox->m_pProfile = pProfile;
  pBox->m_pScheme = pScheme;
  pBox->SetScreen(pScreen);
  if (pParent) pParent->AddChildWindow(pBox.Get());
  return pBox;
}

// ---- Mapping ----------------------------------------------------------------

void SchemeBox::ReadOptions(const SchemeData& s, Options& o) {
  // A value that is not in its table falls back to position 0. The weapon, ammo and delay
  // positions are left alone here, so the chosen weapon survives a rebuild of the page.
  o.m_uRounds = IndexOf(uRounds, s.GetRoundsToWin(), 0);
  o.m_uTurnTime = IndexOf(uTurnTime, s.GetTurnTime(), 0);
  o.m_uRoundTime = IndexOf(uRoundTime, s.GetRoundTime(), 0);
  o.m_uRetreatTime = IndexOf(uRetreatTime, s.GetRetreatTime(), 0);
  o.m_uArtillery = s.GetArtilleryMode();
  o.m_uPlobHealth = IndexOf(uPlobHealth, s.GetPlobHealth(), 0);
  o.m_uFallDamage = s.GetFallDamage();
  // Two options share one tweak entry of the scheme, told apart by the flag: false for the shotgun
  // aim, true for the rope swings. WriteOptions must use the same flags.
  o.m_uShotgunAim = UserProfileMan::GetPatchTweak(&s, kTweakEntry, false);
  o.m_uRopeSwings = UserProfileMan::GetPatchTweak(&s, kTweakEntry, true);
  o.m_uPlobSelect = s.GetPlobSelect();
  o.m_uSuddenDeath = s.GetSuddenDeathType();
  o.m_uLandscapeType = s.GetGameType();
  o.m_uIndestructible = s.GetLandscapeIndestructible();
  // A chance the list has no value for (50, 100, ...) shows as Off.
  o.m_uWeaponCrates = IndexOf(uCrateDrops, s.GetWeaponCrateChancePC(), 0);
  o.m_uUtilityCrates = IndexOf(uCrateDrops, s.GetUtilityCrateChancePC(), 0);
  o.m_uHealthCrates = IndexOf(uCrateDrops, s.GetHealthCrateChancePC(), 0);
  o.m_uHealthInCrates = IndexOf(uHealthInCrates, s.GetHealthInCrates(), 0);
  o.m_uMagnets = s.GetDisableElectroMagnets();
  o.m_uSentryGuns = s.GetDisableSentryGuns();
  o.m_uFires = s.GetDisableFires();
  // Three scheme fields fold into one list position: 0 to 3 is the fuse time itself, 4 a random
  // fuse and 5 no mines. The disable flag is tested first, so a scheme with mines off and a random
  // fuse reads as 5.
  if (s.GetDisableMines())
    o.m_uMines = 5;
  else if (s.GetMineRandomFuseTime())
    o.m_uMines = 4;
  else
    o.m_uMines = s.GetMineFuseTime();
  o.m_uDudMines = s.GetDisableMineDuds() ? 1 : 0;
  o.m_uOilDrums = s.GetDisableOilDrums();
}

// Writes the full set, not just the option that changed, so m_Options must have been read from
// this scheme beforehand. Options without a table are stored as their position.
void SchemeBox::WriteOptions(const Options& o, SchemeData& s) {
  s.SetRoundsToWin(At(uRounds, o.m_uRounds));
  s.SetTurnTime(At(uTurnTime, o.m_uTurnTime));
  s.SetRoundTime(At(uRoundTime, o.m_uRoundTime));
  s.SetRetreatTime(At(uRetreatTime, o.m_uRetreatTime));
  s.SetArtilleryMode(uint8_t(o.m_uArtillery));
  s.SetPlobHealth(At(uPlobHealth, o.m_uPlobHealth));
  s.SetFallDamage(uint8_t(o.m_uFallDamage));
  UserProfileMan::SetPatchTweak(&s, kTweakEntry, false, uint8_t(o.m_uShotgunAim));
  UserProfileMan::SetPatchTweak(&s, kTweakEntry, true, uint8_t(o.m_uRopeSwings));
  s.SetPlobSelect(uint8_t(o.m_uPlobSelect));
  s.SetSuddenDeathType(uint8_t(o.m_uSuddenDeath));
  s.SetGameType(uint8_t(o.m_uLandscapeType));
  // The fuel has no list item of its own and follows the landscape type: position 2, the exits
  // landscape, gives 255 and the other two give 200.
  s.SetJetPackFuel(o.m_uLandscapeType == 2 ? 255 : 200);
  s.SetLandscapeIndestructible(uint8_t(o.m_uIndestructible));
  s.SetWeaponCrateChancePC(At(uCrateDrops, o.m_uWeaponCrates));
  s.SetUtilityCrateChancePC(At(uCrateDrops, o.m_uUtilityCrates));
  s.SetHealthCrateChancePC(At(uCrateDrops, o.m_uHealthCrates));
  s.SetHealthInCrates(At(uHealthInCrates, o.m_uHealthInCrates));
  s.SetDisableElectroMagnets(uint8_t(o.m_uMagnets));
  s.SetDisableSentryGuns(uint8_t(o.m_uSentryGuns));
  s.SetDisableFires(uint8_t(o.m_uFires));
  // Undoes the folding in ReadOptions. Both flags are written along with the fuse, since a scheme
  // that had random or disabled mines would otherwise read back as 4 or 5 and not as the fuse just
  // chosen.
  if (o.m_uMines <= 3) {
    s.SetMineFuseTime(uint8_t(o.m_uMines));
    s.SetMineRandomFuseTime(false);
    s.SetDisableMines(0);
  } else if (o.m_uMines == 4) {
    // The random flag decides how this reads back; the fuse of 3 is stored beside it and is not
    // looked at while the flag is set.
    s.SetMineRandomFuseTime(true);
    s.SetMineFuseTime(3);
    s.SetDisableMines(0);
  } else {
    // The fuse time and the random flag keep their former values, as the disable flag outranks
    // them on reading.
    s.SetDisableMines(1);
  }
  s.SetDisableMineDuds(o.m_uDudMines != 0);
  s.SetDisableOilDrums(uint8_t(o.m_uOilDrums));
}

void SchemeBox::RetrieveSchemeData() {
  // With no scheme, m_Options keeps what it had.
  if (m_pScheme) ReadOptions(*m_pScheme, m_Options);
}

// A translatable title holds a text key, which is looked up; any other title holds the player's
// own words, which are shown as they are. A missing scheme or title gives an empty string.
XString SchemeBox::ShownName(const SchemeData* pScheme) {
  const StringName* pTitle = pScheme ? pScheme->GetTitle() : nullptr;
  if (!pTitle) return XString();
  return pTitle->GetTranslatable() ? TextMan::GetText(pTitle->GetName().c_str()) : pTitle->GetName();
}

// m_strName starts as the raw title, which may be a text key. While it still equals a translatable
// title, the player is shown the translated text instead of the key; once a name has been typed,
// that name is returned unchanged.
XString SchemeBox::EditedNameText() const {
  const StringName* pTitle = m_pScheme ? m_pScheme->GetTitle() : nullptr;
  if (pTitle && pTitle->GetTranslatable() && m_strName == pTitle->GetName()) return ShownName(m_pScheme.Get());
  return m_strName;
}

// Built-in schemes are read-only everywhere. Other schemes can be changed outside a lobby, or
// inside one by the player who owns it.
bool SchemeBox::IsEditable() const {
  if (!m_pScheme || m_pScheme->GetDataSource() == kDataSource_Default) return false;
  ILobby& lobby = g_Lobby.Get();
  return !lobby.IsInLobby() || lobby.IsThisMyLobby();
}

// ---- Life cycle ---------------------------------------------------------------

void SchemeBox::Initialize() {
  WindowBox::Initialize();
  SetCallbackOnCircle(FE::Bind(&SchemeBox::Discard, this));
  m_uTab = 0;
  FrontEndService* pMan = FrontEndService::Running();
  // The active screen is preferred, and the box's own screen is the fallback. The choice is kept
  // because the cursor is set through this screen whenever the page is rebuilt or the keyboard
  // closes.
  m_pOwner = pMan && pMan->GetActiveScreen() ? pMan->GetActiveScreen() : GetScreen();
  // An id of 0 marks a scheme that is new here. Counting it as modified makes Accept store it even
  // if no option is touched, and makes leaving ask first.
  if (m_pScheme && m_pScheme->GetIdent() == 0) m_bModified = true;
  SetSize(XVector2f{380.0f, 190.0f});
  InitTab();
  // The list shows 110 units of its rows and scrolls to the rest: a tab's
  // many options ran past the box's foot and out of the window otherwise.
  m_pList = ScrolledMenu::Create((GetIdentifier() + ".List").c_str(), kSchemeListOffset, true, 110.0f,
                                 kTextJustification_Centre, GetLayer(), this);
  if (m_pList) m_pList->SetBackground(1);
  // The name must be in place before PopulateCategory, because the first page shows it through
  // EditedNameText.
  const StringName* pTitle = m_pScheme ? m_pScheme->GetTitle() : nullptr;
  m_strName = pTitle ? pTitle->GetName() : XString();
  PopulateCategory();
  // A new scheme without a name should open the keyboard at once. That waits for LogicUpdate,
  // which can tell when the screen change is over.
  m_bNameFirst = m_pScheme && m_pScheme->GetIdent() == 0 && m_strName.GetLength() == 0;
}

// A missing mesh, a tab out of range or a clip the mesh doesn't know is passed over, so callers
// need no checks of their own.
void SchemeBox::PlayTab(unsigned int tab, const char* pClip) {
  BaseMesh* pMesh = tab < kNumTabs ? m_pTabs[tab].Get() : nullptr;
  if (!pMesh) return;
  const int32_t id = pMesh->GetAnimID(pClip);
  if (id >= 0) pMesh->PlayAnim(uint32_t(id), 1.0f, false, false, 0.0f, false);
}

void SchemeBox::InitTab() {
  // The first emblem comes to the front; the others show the backs of the
  // first three.
  static const char* const kOpening[kNumTabs] = {"Ebox1front", "Ebox1back", "Ebox2back", "Ebox3back"};
  for (unsigned int t = 0; t < kNumTabs; ++t) {
    // The names run from SchemeCat1 to SchemeCat4, as the tabs count from 0 and the meshes from 1.
    // Ten characters and the terminator fit in the buffer.
    char name[16];
    std::snprintf(name, sizeof name, "SchemeCat%u", t + 1);
    ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
    ZymPtr<BaseMesh> pMesh(pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr);
    if (!pMesh) continue;
    pMesh->Initialize();
    pMesh->InitialiseMesh(name);
    pMesh->CreateMesh(GetLayer());
    pMesh->m_bUseStepClock = 1;
    // A mesh that could not be made leaves its m_pTabs slot empty, and PlayTab and CleanUp both
    // skip empty slots.
    if (!pMesh->m_pMesh) continue;
    XMeshInstance* pInstance = pMesh->m_pMesh.Get();
    pInstance->SetScale(XVector3{50.0f, 50.0f, 0.0f}, true);
    pInstance->SetPosition(XVector3{0.0f, 60.0f, 0.0f}, true);
    pInstance->SetVisibility(true);
    if (m_pGraphic) m_pGraphic->AppendChild(pInstance, nullptr);
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) pTaskMan->AddChild(this, pMesh.Get());
    // The slot must be filled before PlayTab, which finds the mesh through m_pTabs.
    m_pTabs[t] = pMesh;
    PlayTab(t, kOpening[t]);
  }
  m_pTabLeft = StaticText::Create("TabLeft", "FEText.LE.SelectLeft", XVector3{-138.0f, 60.0f, 0.0f}, false,
                                  kTextJustification_Centre, 20.0f, this, GetLayer());
  m_pTabRight = StaticText::Create("TabRight", "FEText.LE.SelectRight", XVector3{138.0f, 60.0f, 0.0f}, false,
                                   kTextJustification_Centre, 20.0f, this, GetLayer());
}

void SchemeBox::CleanUp() {
  // The keyboard hangs under the screen's root window, not under this box, so it has to be removed
  // separately.
  CloseKeyboard();
  for (ZymPtr<BaseMesh>& pMesh : m_pTabs) {
    if (!pMesh) continue;
    // Undoes what InitTab linked: the mesh leaves the box's graphic and the task tree before the
    // pointer is dropped. This comes ahead of the base clean-up, while m_pGraphic can still be
    // used to detach it.
    if (pMesh->m_pMesh && m_pGraphic) m_pGraphic->RemoveChild(pMesh->m_pMesh.Get());
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) pTaskMan->KillChild(this, pMesh.Get());
    pMesh = nullptr;
  }
  m_pTabLeft = nullptr;
  m_pTabRight = nullptr;
  GenericScreen::HideAlertEx("ds");
  m_pAmmoItem = nullptr;
  m_pDelayItem = nullptr;
  m_pList = nullptr;
  WindowBox::CleanUp();
}

void SchemeBox::Deactivate() {
  WindowBox::Deactivate();
  if (m_pList) m_pList->Deactivate();
}

BaseWindow* SchemeBox::ChildWindow() const { return m_pList ? m_pList->ChildWindow() : nullptr; }

void SchemeBox::SwitchToTab(unsigned int tab) {
  if (tab >= kNumTabs) return;
  // The old tab's clip is started while m_uTab still names that tab. Going from tab 0 to tab 2
  // plays Ebox1back on the first mesh, rebuilds the page, then plays Ebox3front on the third.
  PlayTab(m_uTab, kOutAnimNames[m_uTab]);
  m_uTab = tab;
  PopulateCategory();
  FrontEndService::Instance().PlaySound(8);
  PlayTab(m_uTab, kInAnimNames[m_uTab]);
}

// ---- Pages --------------------------------------------------------------------

void SchemeBox::PopulateCategory() {
  // Rebuilds the whole page for m_uTab. The options are read again first, so the new items start
  // from what the scheme holds now. Without a list the method stops after that.
  RetrieveSchemeData();
  if (!m_pList) return;
  // Both pointers refer to items of the list about to be emptied. WeaponSelected tests them for
  // null, so they must not outlive those items; PopulateWeapon sets them again.
  m_pAmmoItem = nullptr;
  m_pDelayItem = nullptr;
  m_pList->ClearItems();
  SetTitle(kPageTitles[m_uTab]);
  ILobby& lobby = g_Lobby.Get();
  const bool bInLobby = lobby.IsInLobby();
  const bool bForeignLobby = bInLobby && !lobby.IsThisMyLobby();
  const bool bEditable = IsEditable();
  // Inside a lobby of another player the scheme counts as one of the list.
  uint32_t count = 0;
  // Starting at true skips the search, so the limit on the number of schemes does not apply in
  // another player's lobby.
  bool bFound = bForeignLobby;
  if (m_pProfile) {
    count = m_pProfile->m_SchemeList.GetCount();
    for (uint32_t i = 0; i < count && !bFound; ++i) {
      const SchemeData* pOther = m_pProfile->m_SchemeList[i];
      bFound = pOther && m_pScheme && pOther->GetIdent() == m_pScheme->GetIdent();
    }
  }
  // A scheme already in the profile can be saved even when the list is full, since it takes no new
  // place. A new one needs the count to be below kMaxSchemes.
  const bool bRoom = bFound || count < kMaxSchemes;
  // The first item keeps its identifier but changes its text and action: it saves only if the
  // scheme may be edited and has a place, and otherwise leaves by way of Cancel.
  TextMenuItem* pAccept =
      bEditable && bRoom
          ? m_pList->AddTextItem("Accept", "FEText.SaveAndExit", kSchemeItemSize, FE::Bind(&SchemeBox::Accept, this))
          : m_pList->AddTextItem("Accept", "FEText.Exit", kSchemeItemSize, FE::Bind(&SchemeBox::Cancel, this));
  if (pAccept) pAccept->SetDefButtonText(2, "FEText.Select", "FEText.Back");
  if (!bInLobby) {
    TextMenuItem* pDelete =
        m_pList->AddTextItem("Delete", "FEText.DeleteScheme", kSchemeItemSize, FE::Bind(&SchemeBox::Delete, this));
    // A scheme with id 0 has not been stored, so there is nothing in the profile to delete.
    if (pDelete && (!bEditable || !m_pScheme || m_pScheme->GetIdent() == 0)) pDelete->Disable();
  }
  switch (m_uTab) {
    case 0:
      PopulateGame();
      break;
    case 1:
      PopulateLandscape();
      break;
    case 2:
      PopulateRandom();
      break;
    default:
      PopulateWeapon();
      break;
  }
  // Pads short pages to at least five rows; a page with three items gets two blanks. The cursor
  // can't stop on a blank row. The loop must end if an item can't be made, because the count would
  // then never rise.
  while (m_pList->CountItems() <= 4) {
    TextMenuItem* pBlank = m_pList->AddTextItem("blank", "", kSchemeItemSize, nullptr);
    if (!pBlank) break;
    pBlank->SetNavigable(false);
    pBlank->SetDefButtonText(XString("FEText.Back"));
  }
  for (uint32_t i = 0; i < m_pList->CountItems(); ++i) {
    BaseMenuItem* pItem = m_pList->GetItem(i);
    if (!pItem) continue;
    // In a read-only scheme the weapon chooser stays usable while the other items are disabled, so
    // the player can still step through the weapons and see their ammo and delay.
    const bool bWeaponChooser = m_uTab == 3 && pItem->GetIdentifier() == "Weapon";
    if (!bEditable && !bWeaponChooser) pItem->Disable();
    // Default button texts go only to items that have none, which leaves the ones set above as
    // they are.
    if (pItem->GetDefButtonText(0).GetLength() == 0) pItem->SetDefButtonText(2, "FEText.Select", "FEText.Back");
  }
  // The old items are gone, so the cursor is set on the rebuilt list again.
  if (m_pOwner) m_pOwner->SetCursor(m_pList.Get());
}

void SchemeBox::PopulateGame() {
  EditMenuItem* pName =
      m_pList->AddEditItem("SchemeName", "FEText.SchemeName", EditedNameText().c_str(), kSchemeItemWidth,
                           kSchemeItemSize, kSchemeLabelShare, FE::Bind(&SchemeBox::EditSchemeName, this));
  if (pName) {
    pName->SetValueJustification(kTextJustification_Left);
    pName->SetDefButtonText(2, "FEText.Select", "FEText.Back");
  }
  // Ties an item to one field of m_Options: the item works on the position through the pointer,
  // and a change runs SchemeModified, which reads that field. The names and the count must match
  // the value table used in WriteOptions.
  auto add = [&](const char* pId, const char* pKey, const char* const* ppNames, uint32_t count, uint32_t* pValue) {
    m_pList->AddOptionItem(pId, pKey, const_cast<const char**>(ppNames), count, kSchemeItemWidth, pValue,
                           kSchemeItemSize, nullptr, FE::Bind(&SchemeBox::SchemeModified, this), kSchemeLabelShare);
  };
  static const char* const kRounds[] = {"1", "3", "5"};
  static const char* const kTurn[] = {"15", "20", "30", "45", "60", "90"};
  static const char* const kRoundTime[] = {"0", "5", "10", "15", "20", "25", "30"};
  static const char* const kRetreat[] = {"0", "3", "5"};
  static const char* const kHealth[] = {"50", "100", "150", "200", "FEText.Infinite"};
  // These positions have no value table. The scheme stores the position itself, so 0 means 5
  // swings, 1 means 3 and 2 means infinite, and the order can't change without changing the
  // meaning of stored schemes.
  static const char* const kRope[] = {"5", "3", "FEText.Infinite"};
  static const char* const kSudden[] = {"FEText.PlobHealthAndWater", "FEText.PlobHealth", "FEText.Water"};
  add("RoundCount", "FEText.RoundCount", kRounds, 3, &m_Options.m_uRounds);
  add("TurnTime", "FEText.TurnTime", kTurn, 6, &m_Options.m_uTurnTime);
  add("RoundTime", "FEText.RoundTime", kRoundTime, 7, &m_Options.m_uRoundTime);
  add("RetreatTime", "FEText.RetreatTime", kRetreat, 3, &m_Options.m_uRetreatTime);
  add("ArtilleryMode", "FEText.ArtilleryMode", kOffOn, 2, &m_Options.m_uArtillery);
  add("PlobHealth", "FEText.PlobHealth", kHealth, 5, &m_Options.m_uPlobHealth);
  add("FallDamage", "FEText.FallDamage", kOffOn, 2, &m_Options.m_uFallDamage);
  add("ShotgunAim", "FEText.ShotgunAimAssist", kOffOn, 2, &m_Options.m_uShotgunAim);
  add("RopeSwings", "FEText.RopeSwings", kRope, 3, &m_Options.m_uRopeSwings);
  add("PlobSelect", "FEText.PlobSelect", kOffOn, 2, &m_Options.m_uPlobSelect);
  add("SuddenDeath", "FEText.SuddenDeath", kSudden, 3, &m_Options.m_uSuddenDeath);
}

void SchemeBox::PopulateLandscape() {
  auto add = [&](const char* pId, const char* pKey, const char* const* ppNames, uint32_t count, uint32_t* pValue) {
    m_pList->AddOptionItem(pId, pKey, const_cast<const char**>(ppNames), count, kSchemeItemWidth, pValue,
                           kSchemeItemSize, nullptr, FE::Bind(&SchemeBox::SchemeModified, this), kSchemeLabelShare);
  };
  static const char* const kLand[] = {"FEText.Land_Random", "FEText.Land_Forts", "FEText.Land_Exits"};
  static const char* const kHealthIn[] = {"25", "50", "75", "100"};
  add("LandscapeType", "FEText.LandscapeType", kLand, 3, &m_Options.m_uLandscapeType);
  add("IndestLandscape", "FEText.IndestructibleLandscape", kOffOn, 2, &m_Options.m_uIndestructible);
  // The names stand for the chances in uCrateDrops: "Sometimes" is position 2 and stores 40.
  add("WeaponCrateDrops", "FEText.WeaponCrateDrops", kCrateNames, 4, &m_Options.m_uWeaponCrates);
  add("UtilityCrateDrops", "FEText.UtilityCrateDrops", kCrateNames, 4, &m_Options.m_uUtilityCrates);
  add("HealthCrateDrops", "FEText.HealthCrateDrops", kCrateNames, 4, &m_Options.m_uHealthCrates);
  add("HealthInCrates", "FEText.HealthInCrates", kHealthIn, 4, &m_Options.m_uHealthInCrates);
}

void SchemeBox::PopulateRandom() {
  auto add = [&](const char* pId, const char* pKey, const char* const* ppNames, uint32_t count, uint32_t* pValue) {
    m_pList->AddOptionItem(pId, pKey, const_cast<const char**>(ppNames), count, kSchemeItemWidth, pValue,
                           kSchemeItemSize, nullptr, FE::Bind(&SchemeBox::SchemeModified, this), kSchemeLabelShare);
  };
  // The order is fixed by the mine folding in ReadOptions and WriteOptions. The first four
  // positions double as the fuse time, so "Instant" is 0, and the random and off entries must stay
  // at 4 and 5.
  static const char* const kMines[] = {"FEText.Instant", "1", "2", "3", "FEText.RandomMines", "FEText.Off"};
  add("Electromagnets", "FEText.Electromagnets", kOnOff, 2, &m_Options.m_uMagnets);
  add("SentryGuns", "FEText.SentryGuns", kOnOff, 2, &m_Options.m_uSentryGuns);
  add("Fires", "FEText.Fires", kOnOff, 2, &m_Options.m_uFires);
  add("Mines", "FEText.Mines", kMines, 6, &m_Options.m_uMines);
  add("Mines", "FEText.DudMines", kOnOff, 2, &m_Options.m_uDudMines);
  add("OilDrums", "FEText.OilDrums", kOnOff, 2, &m_Options.m_uOilDrums);
}

void SchemeBox::PopulateWeapon() {
  static const char* const kDelays[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  // Left and right have separate callbacks, because skipping a weapon that isn't valid has to
  // continue in the direction the player was moving.
  m_pList->AddLROptionItem("Weapon", "FEText.Weapon", const_cast<const char**>(kWeaponNames), kNumWeaponNames,
                           kSchemeItemWidth, &m_Options.m_uWeapon, kSchemeItemSize, nullptr,
                           FE::Bind(&SchemeBox::LWeaponSelected, this), FE::Bind(&SchemeBox::RWeaponSelected, this),
                           kSchemeLabelShare);
  m_pAmmoItem = m_pList->AddOptionItem("Ammo", "FEText.WeaponAmmo", const_cast<const char**>(kAmmoNames), 11,
                                       kSchemeItemWidth, &m_Options.m_uAmmo, kSchemeItemSize, nullptr,
                                       FE::Bind(&SchemeBox::WeaponModified, this), kSchemeLabelShare);
  m_pDelayItem = m_pList->AddOptionItem("Delay", "FEText.WeaponDelay", const_cast<const char**>(kDelays), 10,
                                        kSchemeItemWidth, &m_Options.m_uDelay, kSchemeItemSize, nullptr,
                                        FE::Bind(&SchemeBox::WeaponModified, this), kSchemeLabelShare);
  // ReadOptions does not fill the ammo and delay positions, so they are loaded here, once both
  // items exist.
  WeaponSelected();
}

// ---- Weapons ------------------------------------------------------------------

void SchemeBox::RWeaponSelected() {
  // Moves on to the next valid weapon, wrapping from the last id to 0; a valid weapon stays as it
  // is. The counter ends the loop after one full round if no weapon is valid.
  for (uint32_t n = 0; n < kNumWeaponIds && !gf_IsValidWeapon(m_Options.m_uWeapon); ++n)
    m_Options.m_uWeapon = m_Options.m_uWeapon + 1 >= kNumWeaponIds ? 0 : m_Options.m_uWeapon + 1;
  WeaponSelected();
}

void SchemeBox::LWeaponSelected() {
  // The mirror of RWeaponSelected: it steps down and wraps from 0 to the last id.
  for (uint32_t n = 0; n < kNumWeaponIds && !gf_IsValidWeapon(m_Options.m_uWeapon); ++n)
    m_Options.m_uWeapon = m_Options.m_uWeapon == 0 ? kNumWeaponIds - 1 : m_Options.m_uWeapon - 1;
  WeaponSelected();
}

void SchemeBox::WeaponSelected() {
  const uint32_t w = m_Options.m_uWeapon;
  // Normally all eleven ammo names are offered. Three weapons get a shorter list cut from the
  // front: 4 names allow 0 to 3, 3 names allow 0 to 2, and 2 names allow 0 or 1.
  uint32_t ammoCount = 11;
  if (w == 37)
    ammoCount = 4;
  else if (w == 30)
    ammoCount = 3;
  else if (w == 26)
    ammoCount = 2;
  if (m_pAmmoItem) m_pAmmoItem->SetOptions(const_cast<const char**>(kAmmoNames), ammoCount);
  // Ammo and delay are locked for weapons 42 and 43, for a read-only scheme and for a weapon that
  // has not been purchased. The values below are loaded all the same, so a locked item still has
  // the weapon's own numbers.
  bool bEnable = w != 42 && w != 43 && IsEditable();
  if (!gf_WeaponPurchased(w)) bEnable = false;
  for (OptionMenuItem* pItem : {m_pAmmoItem, m_pDelayItem}) {
    if (!pItem) continue;
    if (bEnable)
      pItem->Enable();
    else
      pItem->Disable();
  }
  // An array too short for the weapon, or an empty slot in it, counts as 0 ammo; the delay below
  // follows the same rule.
  const uint8_t ammo = m_pScheme && w < m_pScheme->m_WeaponData.GetCount() && m_pScheme->m_WeaponData[w]
                           ? m_pScheme->m_WeaponData[w]->GetAmmo()
                           : 0;
  const uint8_t delay = m_pScheme && w < m_pScheme->m_WeaponData.GetCount() && m_pScheme->m_WeaponData[w]
                            ? m_pScheme->m_WeaponData[w]->GetTurnDelay()
                            : 0;
  // Values past the table take the last position: 255 becomes 10, the infinite entry, and a delay
  // of 12 becomes 9.
  m_Options.m_uAmmo = ammo > 10 ? 10 : ammo;
  m_Options.m_uDelay = delay > 9 ? 9 : delay;
}

void SchemeBox::WeaponModified() {
  if (!m_pScheme) return;
  m_bModified = true;
  const uint32_t w = m_Options.m_uWeapon;
  // Without this check a position past the known weapons would be passed on as an entry to write.
  if (w >= kNumWeaponIds) return;
  // The entry is written in place; an array too short for the weapon grows
  // to it first, so the record never lands under another weapon's id.
  UserProfileMan::SetPatchTweak(m_pScheme.Get(), w, true, At(uAmmo, m_Options.m_uAmmo));
  // Ammo and delay are written together whichever of them changed. The flag picks the field, true
  // for ammo and false for delay.
  UserProfileMan::SetPatchTweak(m_pScheme.Get(), w, false, At(uDelay, m_Options.m_uDelay));
}

// ---- Writing back and the name ---------------------------------------------------

void SchemeBox::SchemeModified() {
  if (!m_pScheme) return;
  // The flag is what makes Accept store the scheme and AskDiscard ask before leaving.
  m_bModified = true;
  WriteOptions(m_Options, *m_pScheme);
  StringName* pTitle = m_pScheme->GetTitle();
  // A title equal to m_strName is kept, and with it its translatable flag. A new name gets a fresh
  // title marked as not translatable, because typed words would otherwise be looked up as a text
  // key.
  if (!pTitle || m_strName != pTitle->GetName()) {
    ZymPtr<StringName> pNew(ZymCreate<StringName>());
    pNew->SetName(m_strName);
    pNew->SetTranslatable(false);
    m_pScheme->SetTitle(pNew.Get());
  }
}

void SchemeBox::EditSchemeName() {
  FrontEndService* pMan = FrontEndService::Running();
  // The screen is remembered because CloseKeyboard needs it later to take the keyboard out of the
  // root window.
  m_pKeyboardScreen = pMan && pMan->GetActiveScreen() ? pMan->GetActiveScreen() : GetScreen();
  if (!m_pKeyboardScreen) return;
  // A keyboard still open is closed first, so m_pKeyboard refers to one at most.
  CloseKeyboard();
  m_pKeyboard = SWKeyboard2::Create("FEText.EnterSchemeName", FE::Bind(&SchemeBox::SchemeNameEdited, this),
                                    m_pKeyboardScreen, FE::Bind(&SchemeBox::EditCancelled, this));
  if (!m_pKeyboard) return;
  m_pKeyboard->SetText(EditedNameText().c_str());
  m_pKeyboard->Show();
  m_pKeyboardScreen->SetCursor(m_pKeyboard.Get());
}

void SchemeBox::CloseKeyboard() {
  // Doing nothing when no keyboard is open lets CleanUp and EditSchemeName call this at any time.
  if (!m_pKeyboard) return;
  m_pKeyboard->Hide();
  if (m_pKeyboardScreen && m_pKeyboardScreen->GetRootWindow())
    m_pKeyboardScreen->GetRootWindow()->RemoveChildWindow(m_pKeyboard.Get());
  m_pKeyboard = nullptr;
}

void SchemeBox::SchemeNameEdited() {
  if (!m_pKeyboard) return;
  // The text must be taken before CloseKeyboard, which drops the keyboard.
  m_strName = m_pKeyboard->GetText();
  CloseKeyboard();
  if (m_pOwner && m_pList) m_pOwner->SetCursor(m_pList.Get());
  // An empty name is not written to the scheme. The alert asks whether to try again, and
  // LogicUpdate acts on the answer.
  if (m_strName.GetLength() == 0) {
    GenericScreen::ShowAlertEx("esn", TextMan::GetText("FEText.EmptySchemeName").c_str(), "FEText.Yes", "FEText.No", "",
                               "", true);
    return;
  }
  if (m_pProfile) {
    const uint32_t count = m_pProfile->m_SchemeList.GetCount();
    for (uint32_t i = 0; i < count; ++i) {
      const SchemeData* pOther = m_pProfile->m_SchemeList[i];
      // The scheme being edited is skipped by its id, so keeping its own name is not reported as a
      // duplicate.
      if (!pOther || (m_pScheme && pOther->GetIdent() == m_pScheme->GetIdent())) continue;
      // The comparison uses the names as shown, so a typed name also clashes with the translated
      // title of a built-in scheme in the list. Upper and lower case count as different.
      if (std::strcmp(ShownName(pOther).c_str(), m_strName.c_str()) != 0) continue;
      GenericScreen::ShowAlertEx("dsn", Replaced("FEText.DuplicateSchemeName", "SchemeName", m_strName.c_str()).c_str(),
                                 "FEText.Yes", "FEText.No", "", "", true);
      return;
    }
  }
  // The page is rebuilt first, which reads the options from the scheme again; SchemeModified then
  // writes those same options back together with the new name.
  PopulateCategory();
  SchemeModified();
}

void SchemeBox::EditCancelled() {
  CloseKeyboard();
  if (m_pOwner && m_pList) m_pOwner->SetCursor(m_pList.Get());
  // A scheme can't go on without a name, so cancelling the first entry leads to the question about
  // leaving. If the player answers no there, LogicUpdate opens the keyboard again.
  if (m_strName.GetLength() == 0) Cancel();
}

// ---- Leaving ------------------------------------------------------------------

void SchemeBox::PopScreen() { FrontEndService::Instance().ScreenStackPop(1); }

void SchemeBox::AskDiscard(bool bTranslateTitle) {
  // With nothing changed there is nothing to lose, so the screen is left without a question.
  if (!m_bModified) {
    PopScreen();
    return;
  }
  const StringName* pTitle = m_pScheme ? m_pScheme->GetTitle() : nullptr;
  const XString title = !pTitle ? XString() : bTranslateTitle ? ShownName(m_pScheme.Get()) : pTitle->GetName();
  // The text with the scheme's name is used when the raw title is longer than two characters. A
  // title such as "AB" or an empty one gets the general text.
  const XString text = pTitle && pTitle->GetName().GetLength() > 2
                           ? Replaced("Net.Req.Discard", "PROFILE", title.c_str())
                           : TextMan::GetText("FEText.DiscardReq");
  // The call only shows the question. The yes and no answers arrive in LogicUpdate as options 1
  // and 2 of "tb".
  GenericScreen::ShowAlertEx("tb", text.c_str(), "FEText.Yes", "FEText.No", "", "", true);
}

void SchemeBox::Discard() { AskDiscard(false); }

void SchemeBox::Cancel() { AskDiscard(true); }

void SchemeBox::Accept() {
  // Popping the screen may release the screen, this box and the scheme at
  // once: the scheme is stored first.
  ZymPtr<SchemeBox> pKeep(this);
  if (m_bModified && m_pScheme) {
    // The profile is saved only if it took the scheme. After a refusal a warning is logged, and
    // the screen is left just the same.
    if (UserProfileMan::InsertScheme(m_pScheme.Get()))
      UserProfileWiz::Save(0, 0);
    else
      g_PlobsVAZ_LogContext.Warning().PrintF("SchemeBox: the profile took no copy of the scheme\n");
  }
  PopScreen();
}

void SchemeBox::Delete() {
  // Nothing is deleted yet: the removal happens in LogicUpdate when "ds" is answered with yes.
  GenericScreen::ShowAlertEx("ds", TextMan::GetText("FEText.ConfirmDeleteScheme").c_str(), "FEText.Yes", "FEText.No",
                             "", "", true);
}

// ---- Update -------------------------------------------------------------------

int32_t SchemeBox::LogicUpdate(uint32_t time) {
  // An answer may pop the screen, which can release this box at once.
  ZymPtr<SchemeBox> pKeep(this);
  WindowBox::LogicUpdate(time);
  if (m_bNameFirst) {
    FrontEndService* pMan = FrontEndService::Running();
    // While the screen is still changing, the update ends here and the alerts below are not polled
    // either.
    if (pMan && pMan->IsScreenChanging()) return 16;
    // Cleared before the call, so the keyboard opens by itself only once.
    m_bNameFirst = false;
    EditSchemeName();
  }
  switch (GenericScreen::GetOptionEx("tb")) {
    case 1:
      GenericScreen::HideAlertEx("tb");
      PopScreen();
      break;
    case 2:
      GenericScreen::HideAlertEx("tb");
      // The player chose to stay. A nameless scheme goes back to the keyboard; otherwise editing
      // simply continues.
      if (m_strName.GetLength() == 0) EditSchemeName();
      break;
    default:
      break;
  }
  switch (GenericScreen::GetOptionEx("ds")) {
    case 1:
      GenericScreen::HideAlertEx("ds");
      // The scheme leaves the profile before the screen is popped, and the save follows so that
      // the removal is stored. Unlike in Accept, m_bModified plays no part.
      if (m_pScheme) UserProfileMan::RemoveScheme(m_pScheme.Get());
      PopScreen();
      UserProfileWiz::Save(0, 0);
      break;
    case 2:
      GenericScreen::HideAlertEx("ds");
      break;
    default:
      break;
  }
  switch (GenericScreen::GetOptionEx("esn")) {
    case 1:
      GenericScreen::HideAlertEx("esn");
      EditSchemeName();
      break;
    case 2:
      GenericScreen::HideAlertEx("esn");
      // For a new scheme this raises "tb", which was already polled further up, so its answer is
      // picked up in a later update.
      Discard();
      break;
    default:
      break;
  }
  switch (GenericScreen::GetOptionEx("dsn")) {
    case 1:
      GenericScreen::HideAlertEx("dsn");
      EditSchemeName();
      break;
    case 2:
      GenericScreen::HideAlertEx("dsn");
      break;
    default:
      break;
  }
  return 16;
}
