/*
 * Offers the tutorials reached so far and the firing ranges as one option list, and starts the
 * chosen one with the chosen team. Initialize writes each entry's mode and level into two parallel
 * arrays in the same order as the labels, so m_uSelectedEntry indexes all three. OnPlay reads the
 * pair back and passes it to the static Play, which prepares the game data and then requests the
 * change of game state.
 */
#include "screens/modes/TrainingGameScreen.h"

#include <vector>

#include "XBase/Vezed.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "flow/GameFlowService.h"
#include "frontend/FEBind.h"
#include "frontend/TextMan.h"
#include "profile/UserProfileMan.h"
#include "screens/modes/ScriptGameStart.h"
#include "screens/modes/TeamChoice.h"
#include "tutorials/BaseTutorial.h"
#include "widgets/ListBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(TrainingGameScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x4F93D2A6,
                      0x1E7B, 0x4C05, 0xA3F1, 0x58B02D6E9C37);
ZYM_INTERFACE_MAP(TrainingGameScreen, ZYM_INTERFACE(IXSerializable));

TrainingGameScreen::TrainingGameScreen() { m_iLayoutFile = kLayoutFileIndex; }

TrainingGameScreen::~TrainingGameScreen() = default;

bool TrainingGameScreen::Play(uint8_t mode, uint8_t level, const TeamData* pTeam) {
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  // Everything is checked before any game data changes. The test on mode also refuses kNoEntry
  // (255), the value of unused entries.
  if (!pTeam || !pData || level >= kNumLevels || mode > kFiringRange) return false;
  if (mode == kTutorial) {
    // The lesson sets its own script, mode, rules and the current tutorial.
    if (!BaseTutorial::SetUpTrainingGame(level)) return false;
  } else {
    XString script;
    script.PrintF("FiringRange%u.mss", uint32_t(level) + 1);
    pData->SetupScriptGame(script.c_str());
    pData->SetSinglePlayerMode(kFiringRangeMode);
    CommonGameData::SetLogicType(CommonGameData::kLogicType_SinglePlayer);
  }
  // Both kinds of training share these last steps. The team and return screen are set after the
  // script set-up, and the state change is requested last, when the game data is complete.
  pData->CopyTeamAppearance(pTeam);
  pData->SetReturnScreen(kReturnScreen);
  GameFlowService::Instance().ChangeStateRequest(ScriptGameStart::kLoadRequest);
  return true;
}

void TrainingGameScreen::Initialize() {
  BaseScreen::Initialize();
  m_pList = m_pRootWindow ? dynamic_cast<ListBox*>(m_pRootWindow->FindChild("TrainingGame")) : nullptr;
  if (!m_pList || !m_pList->pMenu()) return;
  ScrolledMenu* pMenu = m_pList->pMenu();
  m_pList->SetCallbackOnCircle(FE::Bind(&BaseScreen::PopScreen, static_cast<BaseScreen*>(this)));
  pMenu->ClearItems();
  m_Teams.AddItem(pMenu, &m_uSelectedTeam, kTextSize);
  // Tutorial 1 always, 2 and 3 once the one before is done, then the three
  // firing ranges.
  const bool bProfile = UserProfileMan::GetCurrent() != nullptr;
  const uint32_t done = bProfile ? UserProfileMan::GetCompletedTutorials() : 0;
  const uint32_t current = bProfile ? UserProfileMan::GetCurrentTutorial() : 0;
  uint32_t count = 0;
  m_uSelectedEntry = 0;
  // Appends one entry at index count. At most three tutorials and three firing ranges are added,
  // which just fills the kMaxEntries (6) slots; a further kind of entry needs larger arrays. The
  // stored label is a text key numbered from one, so level 1 of the tutorials gives
  // "FEText.Tutorial2".
  auto add = [&](uint8_t mode, uint8_t level) {
    m_Modes[count] = mode;
    m_Levels[count] = level;
    XString key;
    key.PrintF(mode == kTutorial ? "FEText.Tutorial%u" : "FEText.FiringRange%u", uint32_t(level) + 1);
    m_Labels.PushBack(key.c_str());
    ++count;
  };
  add(kTutorial, 0);
  for (uint8_t level = 1; level < kNumLevels; ++level) {
    // With one tutorial completed, level 1 passes and level 2 is skipped, so the list holds
    // tutorials 1 and 2 and three ranges, five entries in all. Without a profile done is 0 and
    // only the first tutorial is listed.
    if (done < level) continue;
    // Must come before add, while count is still the index this tutorial is about to get. A
    // current tutorial that is not listed leaves entry 0 selected.
    if (current == level) m_uSelectedEntry = count;
    add(kTutorial, level);
  }
  for (uint8_t level = 0; level < kNumLevels; ++level) add(kFiringRange, level);
  std::vector<const char*> labels;
  for (uint32_t i = 0; i < m_Labels.GetCount(); ++i) labels.push_back(m_Labels[i]);
  if (OptionMenuItem* pChoice =
          pMenu->AddOptionItem("training", "FEText.SelectTrainingMission", labels.data(), uint32_t(labels.size()),
                               350.0f, &m_uSelectedEntry, kTextSize, nullptr, nullptr, 0.5f))
    pChoice->SetDefButtonText(XString("FEText.Back"), 1);
  if (TextMenuItem* pStart =
          pMenu->AddTextItem("Start", "FEText.StartGame", kTextSize, FE::Bind(&TrainingGameScreen::OnPlay, this)))
    pStart->SetDefButtonText(2, "FEText.Select", "FEText.Back");
  SetCursor(m_pList);
}

void TrainingGameScreen::OnPlay() {
  TeamData* pTeam = m_Teams.Chosen();
  // No chosen team means Start is ignored and the screen stays as it is.
  if (!pTeam) return;
  Play(GetEntryMode(m_uSelectedEntry), GetEntryLevel(m_uSelectedEntry), pTeam);
}

int32_t TrainingGameScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void TrainingGameScreen::CleanUp() {
  m_pList = nullptr;
  BaseScreen::CleanUp();
}
