/*
 * Builds a team row for a screen's menu and turns the selected position back into a team. AddItem
 * must run first: it stores the names and the address of the screen's selection, which Chosen and
 * the Square callback rely on.
 */
#include "screens/modes/TeamChoice.h"

#include <vector>

#include "frontend/FEBind.h"
#include "frontend/TextMan.h"
#include "screens/modes/TeamSelectScreen.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"

OptionMenuItem* TeamChoice::AddItem(ScrolledMenu* pMenu, uint32_t* pSelected, float textSize) {
  m_pSelected = pSelected;
  *pSelected = 0;
  TeamSelectScreen::PlayerTeamNames(m_Names);
  OptionNames noTeam;
  if (!m_Names.GetCount()) noTeam.PushBack(TextMan::GetText("FEText.NoTeams").c_str());
  const OptionNames& shown = m_Names.GetCount() ? m_Names : noTeam;
  std::vector<const char*> labels;
  for (uint32_t i = 0; i < shown.GetCount(); ++i) labels.push_back(shown[i]);
  OptionMenuItem* pTeams = pMenu->AddOptionItem("Edit", "FEText.SelectTeam", labels.data(), uint32_t(labels.size()),
                                                kWidth, pSelected, textSize, nullptr, nullptr, kLabelOffset);
  if (!pTeams) return nullptr;
  if (!m_Names.GetCount()) pTeams->Disable();
  if (TeamSelectScreen::SetTeamHints(pTeams)) pTeams->SetCallbackOnTriangle(FE::Bind(&TeamChoice::NewTeam, this));
  pTeams->SetCallbackOnSquare(FE::Bind(&TeamChoice::EditChosen, this));
  return pTeams;
}

// Goes by name, because the list's order can differ from the iterator's. With no teams the
// placeholder is not in m_Names, so position 0 fails the range test.
TeamData* TeamChoice::Chosen() const {
  if (!m_pSelected || *m_pSelected >= m_Names.GetCount()) return nullptr;
  return TeamSelectScreen::FindTeamByShownName(m_Names[*m_pSelected]);
}

void TeamChoice::EditChosen() {
  if (TeamData* pTeam = Chosen()) TeamSelectScreen::EditTeamCopy(pTeam);
}

// A null item only asks whether there is room, checked afresh at the press.
void TeamChoice::NewTeam() {
  if (TeamSelectScreen::SetTeamHints(nullptr)) TeamSelectScreen::EditTeamCopy(nullptr);
}
