// TeamChoice: the team row of the survival, training and extra-mission
// screens: the current profile's player teams as an option item (one
// disabled entry standing for no team when there is none), Square to edit a
// copy of the chosen team, Triangle to make a new one while the profile has
// room, and the team the choice stands for.
#pragma once

#include <cstdint>

#include "core/OptionNames.h"

class OptionMenuItem;
class ScrolledMenu;
class TeamData;

class TeamChoice {
 public:
  static constexpr float kWidth = 350.0f;
  static constexpr float kLabelOffset = 0.5f;

  // Lists the teams and adds the "Edit" row to the menu, its choice kept in
  // *pSelected (set to 0); once per screen. Null when the menu made no row.
  OptionMenuItem* AddItem(ScrolledMenu* pMenu, uint32_t* pSelected, float textSize);

  // The team the choice names; null with no team listed.
  TeamData* Chosen() const;
  const OptionNames& GetNames() const { return m_Names; }

  // Square: the team editor on a copy of the chosen team.
  void EditChosen();
  // Triangle: the team editor on a new team, while the profile has room.
  void NewTeam();

 private:
  OptionNames m_Names;
  const uint32_t* m_pSelected = nullptr;
};
