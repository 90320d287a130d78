/*
 * Builds a menu with a team row, a puzzle row and Start, next to four difficulty meshes, and turns
 * the two choices into a started game. Initialize fills the name and puzzle lists and hands the
 * option rows the addresses of m_uSelectedTeam and m_uSelectedPuzzle, which Start, the edit
 * callbacks and PuzzleChanged read back as positions in those lists. The member Play resolves both
 * positions and passes them to the static Play, which needs no screen object and ends in
 * ScriptGameStart::Start. The static c_uLastTeamIdent outlives the screen and lets a later visit
 * preselect the team last played.
 */
#include "screens/modes/PuzzleGameScreen.h"

#include <vector>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XMath/XColor4f.h"
#include "Xrm/GRM.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "frontend/FEBind.h"
#include "frontend/TextMan.h"
#include "profile/Puzzles.h"
#include "profile/UserProfileMan.h"
#include "screens/modes/ScriptGameStart.h"
#include "screens/modes/TeamSelectScreen.h"
#include "widgets/GridBox.h"
#include "widgets/GridMenu.h"
#include "widgets/ListBox.h"
#include "widgets/MeshMenuItem.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(PuzzleGameScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x7A4C1E92,
                      0x3B51, 0x4F0D, 0x8E26, 0x1D9B5C7A3E60);
ZYM_INTERFACE_MAP(PuzzleGameScreen, ZYM_INTERFACE(IXSerializable));

namespace {
const char* const kPuzzleMeshes[PuzzleGameScreen::kNumDifficulties] = {"PuzzleEasy", "PuzzleMedium", "PuzzleHard",
                                                                       "PuzzleVHard"};
// Marks a figure with no clip running; the same value as the ~0u that m_uAnims starts with.
constexpr uint32_t kNoAnim = ~0u;

// The labels of an option; an empty list shows one entry standing for none.
std::vector<const char*> OptionLabels(const OptionNames& names, const char* pNoneKey, OptionNames& none) {
  // The labels are bare pointers taken from names or none, so both lists must stay alive and
  // unchanged while the result is in use. That is why the caller supplies none: a list local to
  // this function would be gone on return.
  std::vector<const char*> labels;
  for (uint32_t i = 0; i < names.GetCount(); ++i) labels.push_back(names[i]);
  if (labels.empty()) {
    none.PushBack(TextMan::GetText(pNoneKey).c_str());
    labels.push_back(none[0]);
  }
  return labels;
}
}  // namespace

// Written through ResolveTeam whenever Play is given a team, and compared in Initialize to find
// the row's first choice.
uint32_t PuzzleGameScreen::c_uLastTeamIdent = 0;

PuzzleGameScreen::PuzzleGameScreen() { m_iLayoutFile = kLayoutFileIndex; }

PuzzleGameScreen::~PuzzleGameScreen() {
  for (ZymPtr<XMeshInstance>& p : m_pMeshes) p = nullptr;
}

// pPuzzles must have room for kMaxEntries entries; further ones are dropped. With puzzles 0 and 1
// completed and bonus puzzle 26 unlocked, the list is 0, 1, 2, 26, and a current puzzle of 26
// gives chosen = 3.
uint32_t PuzzleGameScreen::ListPuzzles(uint32_t* pPuzzles, uint32_t& chosen) {
  chosen = 0;
  if (!UserProfileMan::GetCurrent()) return 0;
  const uint32_t current = UserProfileMan::GetCurrentPuzzle();
  uint32_t count = 0;
  auto list = [&](uint32_t p) {
    if (count >= kMaxEntries) return;
    if (p == current) chosen = count;
    pPuzzles[count++] = p;
  };
  // Puzzle 0 is let through before the lookup, since p - 1 would wrap to 255 as a uint8_t. The
  // others depend on their direct predecessor alone.
  for (uint32_t p = 0; p < kFirstBonusPuzzle; ++p)
    if (p == 0 || UserProfileMan::GetPuzzleCompleted(uint8_t(p - 1))) list(p);
  // The unlock index is offset by the puzzle's own number: puzzle 25 asks for unlock 209.
  for (uint32_t p = kFirstBonusPuzzle; p < Puzzles::kNumPuzzles; ++p)
    if (UserProfileMan::GetIsUnlocked(kBonusUnlockBase + p)) list(p);
  return count;
}

// The team is resolved before the puzzle number is checked, so a given team becomes the last used
// one even when the call then returns false.
bool PuzzleGameScreen::Play(uint8_t puzzle, const TeamData* pTeam) {
  const TeamData* pUse = ScriptGameStart::ResolveTeam(pTeam, c_uLastTeamIdent);
  if (!pUse || puzzle >= Puzzles::kNumPuzzles) return false;
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pData) return false;
  // Stored before the start, so that the next ListPuzzles finds this puzzle as the current one and
  // puts the choice on it.
  UserProfileMan::SetCurrentPuzzle(puzzle);
  XString script;
  script.PrintF("Puzzle%u.mss",
                ScriptGameStart::Mapped(pData->m_PuzzleMissionMapping, CommonGameData::kNumPuzzleMissions, puzzle));
  return ScriptGameStart::Start(script.c_str(), kReturnScreen, kMode, CommonGameData::kLogicType_SinglePlayer, pUse);
}

void PuzzleGameScreen::Initialize() {
  BaseScreen::Initialize();
  // A missing child and a child of another type both end as null here, and the whole menu block is
  // then skipped.
  m_pList = m_pRootWindow ? dynamic_cast<ListBox*>(m_pRootWindow->FindChild("PuzzleGame")) : nullptr;
  if (m_pList && m_pList->pMenu()) {
    ScrolledMenu* pMenu = m_pList->pMenu();
    m_pList->SetCallbackOnCircle(FE::Bind(&BaseScreen::PopScreen, static_cast<BaseScreen*>(this)));
    pMenu->ClearItems();
    // Teams: every team of the current profile, the one last played first
    // in the choice.
    m_uSelectedTeam = 0;
    if (UserProfileMan::GetCurrent()) {
      UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
      uint32_t i = 0;
      // i counts the teams in the iterator's order, which ChosenTeam walks again, so a position
      // stands for the same team in both. The last played team keeps its place in the list and is
      // only preselected.
      for (TeamData* pTeam = it.Next(); pTeam; pTeam = it.Next(), ++i) {
        m_TeamNames.PushBack(TeamSelectScreen::ShownTitle(pTeam).c_str());
        if (pTeam->GetIdent() == c_uLastTeamIdent) m_uSelectedTeam = i;
      }
    }
    OptionNames noTeam;
    std::vector<const char*> teams = OptionLabels(m_TeamNames, "FEText.NoTeams", noTeam);
    if (OptionMenuItem* pTeams = pMenu->AddOptionItem("Edit", "FEText.SelectTeam", teams.data(), uint32_t(teams.size()),
                                                      300.0f, &m_uSelectedTeam, kTextSize, nullptr, nullptr, 0.6f)) {
      // The count is taken from m_TeamNames and not from teams, because teams holds the
      // placeholder entry when the profile has none.
      if (!m_TeamNames.GetCount()) pTeams->Disable();
      XString create = TextMan::GetText("FEText.CreateTeam");
      create += " ";
      create += TextMan::GetText("Text.ButtonTriangle");
      pTeams->SetDefButtonText(3, create.c_str(), "FEText.EditSquare", "FEText.Back");
      pTeams->SetCallbackOnTriangle(FE::Bind(&PuzzleGameScreen::OnEditNewTeam, this));
      pTeams->SetCallbackOnSquare(FE::Bind(&PuzzleGameScreen::EditSelectedTeam, this));
    }
    // Puzzles.
    m_uEntryCount = ListPuzzles(m_Puzzles, m_uSelectedPuzzle);
    for (uint32_t i = 0; i < m_uEntryCount; ++i) {
      XString label;
      // Shown numbers start at 1: puzzle 0 reads "1".
      label.PrintF("%u", m_Puzzles[i] + 1);
      m_Labels.PushBack(label.c_str());
    }
    OptionNames noPuzzle;
    std::vector<const char*> puzzles = OptionLabels(m_Labels, "FEText.NoPuzzles", noPuzzle);
    if (OptionMenuItem* pPuzzles = pMenu->AddOptionItem(
            "Puzzle", "FEText.SelectPuzzle", puzzles.data(), uint32_t(puzzles.size()), 300.0f, &m_uSelectedPuzzle,
            kTextSize, nullptr, FE::Bind(&PuzzleGameScreen::PuzzleChanged, this), 0.6f))
      pPuzzles->SetDefButtonText(XString("FEText.Back"), 1);
    // The cast picks the member Play without arguments; the static overload of the same name would
    // make the plain address ambiguous.
    if (TextMenuItem* pStart =
            pMenu->AddTextItem("Start", "FEText.StartGame", kTextSize,
                               FE::Bind(static_cast<void (PuzzleGameScreen::*)()>(&PuzzleGameScreen::Play), this)))
      pStart->SetDefButtonText(2, "FEText.Select", "FEText.Back");
    SetCursor(m_pList);
  }
  // The difficulty figures.
  m_pDifficulty = m_pRootWindow ? dynamic_cast<GridBox*>(m_pRootWindow->FindChild("PuzzlePlobs")) : nullptr;
  if (m_pDifficulty && m_pDifficulty->GetMenu()) {
    GridMenu* pGrid = m_pDifficulty->GetMenu();
    pGrid->ClearItems();
    for (uint32_t k = 0; k < kNumDifficulties; ++k) {
      ZymPtr<IXResourceInstance> pInstance;
      // The resource type is tested before the static_cast, because CreateInstance returns a
      // general resource instance. A figure that fails gets no new pointer, and PuzzleChanged
      // steps over null ones.
      if (GRM::CreateInstance(kPuzzleMeshes[k], pInstance, GetFirstLayer(), false) == ZYM_OK && pInstance &&
          pInstance->GetResourceType() == kResourceDescriptorType_Mesh)
        m_pMeshes[k] = ZymPtr<XMeshInstance>(static_cast<XMeshInstance*>(pInstance.Get()));
      if (MeshMenuItem* pItem = pGrid->AddMeshItem(kPuzzleMeshes[k], kPuzzleMeshes[k], m_pMeshes[k],
                                                   XVector2f{38.0f, 50.0f}, 50.0f, nullptr, nullptr, true))
        pItem->SetMeshOffset(XVector3{0.0f, 10.0f, 0.0f});
      m_uAnims[k] = kNoAnim;
    }
  }
  // Run once by hand after the lists and the meshes are set up, so that the figures and the title
  // fit the preselected puzzle before the player changes anything.
  PuzzleChanged();
}

void PuzzleGameScreen::PuzzleChanged() {
  // The difficulty is the index of the figure to light. A value of kNumDifficulties or more would
  // match none and dim them all.
  const uint8_t d = Puzzles::GetPuzzleDifficulty(uint8_t(GetPuzzle(m_uSelectedPuzzle)));
  static const XColor4f kLit = {1.0f, 1.0f, 1.0f, 1.0f};
  static const XColor4f kDim = {0.5f, 0.5f, 0.5f, 1.0f};
  for (uint32_t k = 0; k < kNumDifficulties; ++k) {
    XMeshInstance* pMesh = m_pMeshes[k].Get();
    if (!pMesh) continue;
    if (k == d) {
      // Starts clip 0 only when none is running, so changing between puzzles of equal difficulty
      // does not restart it. The handle is kept only on success; after a failure the next change
      // tries again.
      if (m_uAnims[k] == kNoAnim && pMesh->GetNumAnims() > 0) {
        uint32_t id = kNoAnim;
        if (pMesh->PlayAnim(0u, id, 1.0f, 0.0f, 0.0f, true, false) == ZYM_OK) m_uAnims[k] = id;
      }
      if (pMesh->GetColorSet()) pMesh->SetColor(&kLit);
    } else {
      if (m_uAnims[k] != kNoAnim) pMesh->StopAnim(m_uAnims[k]);
      m_uAnims[k] = kNoAnim;
      if (pMesh->GetColorSet()) pMesh->SetColor(&kDim);
    }
  }
  if (m_pDifficulty) m_pDifficulty->SetTitle(Puzzles::GetPuzzleDifficultyText(d));
}

// Finds the team by position at each call instead of keeping a pointer. With no teams the
// placeholder's position 0 matches nothing and the result is null.
TeamData* PuzzleGameScreen::ChosenTeam() const {
  if (!UserProfileMan::GetCurrent()) return nullptr;
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  uint32_t i = 0;
  for (TeamData* pTeam = it.Next(); pTeam; pTeam = it.Next(), ++i)
    if (i == m_uSelectedTeam) return pTeam;
  return nullptr;
}

// The entry count is checked as well, because GetPuzzle answers 0 for an entry outside the list
// and puzzle 0 would then start.
void PuzzleGameScreen::Play() {
  TeamData* pTeam = ChosenTeam();
  // Without a team nothing starts.
  if (!pTeam || m_uEntryCount == 0) return;
  Play(uint8_t(GetPuzzle(m_uSelectedPuzzle)), pTeam);
}

void PuzzleGameScreen::EditSelectedTeam() {
  if (TeamData* pTeam = ChosenTeam()) TeamSelectScreen::EditTeamCopy(pTeam);
}

void PuzzleGameScreen::OnEditNewTeam() { TeamSelectScreen::EditTeamCopy(nullptr); }

int32_t PuzzleGameScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void PuzzleGameScreen::CleanUp() {
  // Both are raw pointers to windows found in the tree, not owned here; they are cleared before
  // the base class cleans up.
  m_pList = nullptr;
  m_pDifficulty = nullptr;
  BaseScreen::CleanUp();
}
