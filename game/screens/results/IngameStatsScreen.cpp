/*
 * Shows a ranking of the teams in a running match, with animated meshes laid over a text table.
 * Initialize finds the list box and calls PopulateStats, which sorts the teams, adds a row for
 * each and creates the meshes. The meshes are not part of the menu, so each LogicUpdate calls
 * UpdateStats to move them to their row's placement column, then may start a one-off clip on a
 * random one. Rows are stored by their place in the ranking but figures by team index, and
 * m_TeamOrder translates between the two.
 */
#include "screens/results/IngameStatsScreen.h"

#include <algorithm>
#include <cstdio>

#include "XApp/SSRandom.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "data/CommonGameData.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "tasks/TaskMan.h"
#include "turns/TeamLogic.h"
#include "turns/TurnsService.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TabularTextTemplate.h"
#include "widgets/TeamStatRow.h"

ZYM_DEFINE_CLASS_FULL(IngameStatsScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x4D06B8F3,
                      0xE571, 0x4A9C, 0xB3D2, 0x6F18A0C47E95);
ZYM_INTERFACE_MAP(IngameStatsScreen, ZYM_INTERFACE(IXSerializable));

IngameStatsScreen* IngameStatsScreen::c_pTheInstance = nullptr;
// These are starting values; PopulateStats overwrites them with the indices that the table layout
// returns.
uint8_t IngameStatsScreen::s_uTeamNameColumn = 0;
uint8_t IngameStatsScreen::s_uPlobPlacementColumn = 1;
uint8_t IngameStatsScreen::s_uTeamStrengthColumn = 2;

namespace {
const XVector3 vPlobScale = {IngameStatsScreen::kFigureSize, IngameStatsScreen::kFigureSize, 1.0f};
const XVector3 vPlobMeshOffset = {-10.0f, -10.0f, 0.0f};
constexpr float kIngameStatsWidth = 300.0f;
// When the next one-off figure clip is due (task clock, ms); set on the
// first update of the first such screen in a run.
bool s_bNextAnimSet = false;
// Kept outside the screen, so closing and reopening it does not restart the wait.
uint32_t tNextAnim = 0;

// Without a TaskMan the clock stands at 0.
uint32_t IngameStatsClock() {
  TaskMan* pTaskMan = TaskMan::c_pTheInstance;
  return pTaskMan ? pTaskMan->m_uStepClock : 0;
}
}  // namespace

IngameStatsScreen::IngameStatsScreen() {
  m_iLayoutFile = kLayoutFileIndex;
  // m_uAnims has no initialiser in the class, so it is filled here before GetFigureAnim can read
  // it.
  for (uint32_t& a : m_uAnims) a = kNoAnim;
  c_pTheInstance = this;
}

IngameStatsScreen::~IngameStatsScreen() {
  // A newer screen may already have registered itself, so the pointer is cleared only if it still
  // names this one.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

// Writes team indices, not strengths: {100, 250, 100} gives {1, 0, 2}. pOrder needs room for count
// entries, up to kMaxTeams.
void IngameStatsScreen::OrderTeams(const uint32_t* pStrengths, uint32_t count, uint8_t* pOrder) {
  if (count > kMaxTeams) count = kMaxTeams;
  // Strongest first; teams of equal strength keep their order.
  for (uint32_t i = 0; i < count; ++i) pOrder[i] = uint8_t(i);
  std::stable_sort(pOrder, pOrder + count,
                   [pStrengths](uint8_t a, uint8_t b) { return pStrengths[a] > pStrengths[b]; });
}

float IngameStatsScreen::FigureOffsetX(uint32_t k) {
  const float s = vPlobScale.x;
  // With the scale of 20 and the mesh offset of -10 this is 30 + 30k - 10, so the figures stand at
  // 20, 50, 80 and so on.
  return 1.5f * s + float(k) * (s + 10.0f) + vPlobMeshOffset.x;
}

const char* IngameStatsScreen::FigureFor(int32_t health) {
  // Negative health is raised to 0 first; cast directly, -5 would turn into a huge unsigned value
  // and pass for a healthy creature.
  return TeamStatRow::IconFor(health > 0 ? uint32_t(health) : 0u);
}

bool IngameStatsScreen::FigureLoops(int32_t health) { return health < int32_t(TeamStatRow::kHealthyFrom); }

void IngameStatsScreen::Initialize() {
  BaseScreen::Initialize();
  TurnsService* pLogic = TurnsService::Teams();
  const uint32_t teams = pLogic ? pLogic->GetNumTeams() : 0;
  // Clamped before narrowing to 8 bits, as the count bounds the loops over m_TeamOrder and
  // m_pRows.
  m_uTeamCount = uint8_t(teams < kMaxTeams ? teams : kMaxTeams);
  m_pListBox = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild("IngameStats")) : nullptr;
  // Setup goes on after the warning, so the back button below still lets the player leave; the
  // methods that fill and move the rows check the list box themselves.
  if (!m_pListBox || !m_pListBox->pMenu())
    g_PlobsVAZ_LogContext.Warning().PrintF("IngameStatsScreen: the layout has no list box \"IngameStats\"\n");
  if (BaseWindow* pRoot = GetRootWindow()) {
    pRoot->SetDefButtonText(XString("Text.KB.BackTriangle"), 0);
    pRoot->SetCallbackOnCircle(FE::Bind(&IngameStatsScreen::Continue, this));
  }
  PopulateStats();
  SetCursor(GetRootWindow());
}

void IngameStatsScreen::Continue() { FrontEndService::Instance().ScreenStackPop(1); }

void IngameStatsScreen::PopulateStats() {
  if (!m_pListBox || !m_pListBox->pMenu()) return;
  TurnsService* pLogic = TurnsService::Teams();
  uint32_t strengths[kMaxTeams] = {};
  // Indexed by team, not by row; the rows reach it through m_TeamOrder.
  for (uint32_t t = 0; t < m_uTeamCount; ++t) strengths[t] = pLogic ? pLogic->GetTeamStrength(t) : 0;
  OrderTeams(strengths, m_uTeamCount, m_TeamOrder);

  TabularTextTemplate layout(kIngameStatsWidth);
  // The widths are shares of the table and add up to 1: of 300 units, 150 go to the name, 90 to
  // the figures and 60 to the strength.
  s_uTeamNameColumn = layout.AddColumn(0.5f, TextJustificationEnum(4), 15.0f);
  s_uPlobPlacementColumn = layout.AddColumn(0.3f, TextJustificationEnum(4), 20.0f);
  s_uTeamStrengthColumn = layout.AddColumn(0.2f, TextJustificationEnum(8), 15.0f);
  ScrolledMenu* pMenu = m_pListBox->pMenu();
  const char* empty[3] = {"", "", ""};
  for (uint32_t row = 0; row < m_uTeamCount; ++row) {
    const uint32_t team = m_TeamOrder[row];
    TabularTextItem* pRow = pMenu->AddTabularTextItem("", layout, empty, 3, nullptr);
    // A failed row is stored as null and skipped by UpdateStats, but the others keep their row
    // numbers.
    m_pRows[row] = ZymPtr<TabularTextItem>(pRow);
    if (!pRow) continue;
    if (const uint8_t* c = CommonGameData::GetGameSlotColour(team)) pRow->SetColour(XColor4ub{c[0], c[1], c[2], c[3]});
    pRow->SetNavigable(false);
    const XString title = CommonGameData::GetGameSlotTitle(team);
    pRow->SetString(s_uTeamNameColumn, title.c_str() ? title.c_str() : "");
    // This cell carries no visible text; it marks the spot that UpdateStats reads back to place
    // the figures.
    pRow->SetString(s_uPlobPlacementColumn, " ");
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", int(strengths[team]));
    pRow->SetString(s_uTeamStrengthColumn, buffer);

    const uint32_t plobs = pLogic ? pLogic->GetTeamNumPlobs(team) : 0;
    for (uint32_t k = 0; k < plobs && k < TeamLogic::kMaxTeamPlobs; ++k) {
      // Every team owns a block of kMaxTeamPlobs slots. With four teams the index stays below
      // kMaxFigures only while a block has at most 4 slots, so these constants must change
      // together.
      const uint32_t figure = team * TeamLogic::kMaxTeamPlobs + k;
      const int32_t index = pLogic->GetTeamPlobIndex(team, k);
      // A negative index or a missing creature counts as 0 hit points, so it still gets a figure
      // instead of leaving a gap.
      Plob* pPlob = index >= 0 ? CreaturesService::Instance().GetPlob(uint32_t(index)) : nullptr;
      const int32_t hp = pPlob ? pPlob->m_iHitPoints : 0;
      const char* pName = FigureFor(hp);
      ZymPtr<IXResourceInstance> pInstance;
      if (ZYM_FAILED(GRM::CreateInstance(pName, pInstance, m_pListBox->GetLayer(), false)) || !pInstance ||
          pInstance->GetResourceType() != kResourceDescriptorType_Mesh) {
        g_PlobsVAZ_LogContext.Warning().PrintF("IngameStatsScreen: no \"%s\" figure\n", pName);
        // The slot stays null, and the later loops skip null slots; the remaining figures keep
        // their positions.
        continue;
      }
      ZymPtr<XMeshInstance> pMesh(static_cast<XMeshInstance*>(pInstance.Get()));
      pMesh->SetScale(vPlobScale, true);
      pMesh->SetVisibility(true);
      if (pMesh->GetNumAnims() > 0) {
        pMesh->SetAnimTimeWeight(0u, 0.0f, 1.0f);
        if (FigureLoops(hp)) {
          float r = XApp::SSRGraphicalRandFloat();
          // Folds a value above 1 back under it, so 4 becomes 0.25 and PlayAnim gets at most 1
          // here. The random value keeps figures with the same clip from all starting alike.
          if (r > 1.0f) r = 1.0f / r;
          unsigned int id = kNoAnim;
          // The id is kept only if the clip started; otherwise the slot still says kNoAnim.
          if (ZYM_SUCCEEDED(pMesh->PlayAnim(0u, id, 1.0f, r, 0.0f, true, false))) m_uAnims[figure] = id;
        }
      }
      m_pFigures[figure] = pMesh;
      m_pFigureNames[figure] = pName;
    }
  }
}

void IngameStatsScreen::UpdateStats() {
  if (!m_pListBox) return;
  for (uint32_t row = 0; row < m_uTeamCount; ++row) {
    if (!m_pRows[row]) continue;
    const uint32_t team = m_TeamOrder[row];
    XVector3 p = {0.0f, 0.0f, 0.0f};
    // Read again on every update because the row can move with its menu. p starts at zero, so it
    // has a defined value whatever the call writes.
    m_pRows[row]->GetStringPosition(s_uPlobPlacementColumn, p);
    for (uint32_t k = 0; k < TeamLogic::kMaxTeamPlobs; ++k) {
      XMeshInstance* pMesh = m_pFigures[team * TeamLogic::kMaxTeamPlobs + k].Get();
      if (!pMesh) continue;
      pMesh->SetPosition(XVector3{p.x + FigureOffsetX(k), p.y + vPlobMeshOffset.y, p.z}, true);
      pMesh->SetScale(vPlobScale, true);
    }
  }
}

int32_t IngameStatsScreen::LogicUpdate(uint32_t time) {
  const uint32_t clock = IngameStatsClock();
  if (!s_bNextAnimSet) {
    s_bNextAnimSet = true;
    // The due time equals the clock here and the test below is strict, so no clip starts on this
    // very update.
    tNextAnim = clock;
  }
  BaseScreen::LogicUpdate(time);
  // Comes after the base update, so the figures follow the rows' latest positions.
  UpdateStats();
  uint32_t existing[kMaxFigures];
  uint32_t n = 0;
  // Gathers the occupied slots so that the draw never lands on an empty one: with slots 0, 1 and 5
  // filled, a pick of 2 selects slot 5.
  for (uint32_t i = 0; i < kMaxFigures; ++i)
    if (m_pFigures[i]) existing[n++] = i;
  if (clock > tNextAnim && n > 0) {
    uint32_t pick = XApp::SSRGraphicalRandUInt(n);
    // Keeps the index inside the filled part of existing even if the random call returns its upper
    // bound.
    if (pick >= n) pick = n - 1;
    m_uAnimatedFigure = existing[pick];
    XMeshInstance* pMesh = m_pFigures[m_uAnimatedFigure].Get();
    float length = 0.0f;
    if (pMesh->GetNumAnims() > 0) {
      pMesh->SetAnimTimeWeight(0u, 0.0f, 0.0f);
      unsigned int id = kNoAnim;
      pMesh->PlayAnim(0u, id, 1.0f, 0.0f, 0.0f, false, false);
      length = pMesh->QueryAnimLength(0u);
    }
    // The clip length is in seconds and the clock in milliseconds. A clip of 1.5 s and a random
    // 700 give a wait of 2200 ms, so the wait covers the whole clip. A figure without clips adds
    // no length.
    tNextAnim = clock + XApp::SSRGraphicalRandUInt(2000) + uint32_t(length * 1000.0f);
  }
  return 16;
}

int32_t IngameStatsScreen::GraphicUpdate(uint32_t time) {
  BaseScreen::GraphicUpdate(time);
  return 0;
}

// Puts the figure slots back to the state the constructor leaves them in. The names are plain
// pointers that this class does not own, so they are just cleared.
void IngameStatsScreen::ReleaseFigures() {
  for (uint32_t i = 0; i < kMaxFigures; ++i) {
    m_pFigures[i] = nullptr;
    m_pFigureNames[i] = nullptr;
    m_uAnims[i] = kNoAnim;
  }
  for (auto& p : m_pRows) p = nullptr;
}

void IngameStatsScreen::CleanUp() {
  ReleaseFigures();
  BaseScreen::CleanUp();
}
