// A placeholder single-player mission (FiringRange1): the player's team against one
// computer team on a random landscape.
NumTeams = 2
Theme = 14
LandscapeType = 1
CavernLandscape = 2
WaterLevel = 25
TurnTime = 45
RoundsToWin = 1
PlobHealth = 100
NumMines = 0
NumBarrels = 0
DisableCrates = 1
