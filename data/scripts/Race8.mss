// Rope-race course 8: the racing scheme's game on its cavern mask.
NumTeams = 2
LandscapeType = 5
LandscapeFile = RaceMask8
CavernLandscape = 1
WaterLevel = 0
RoundsToWin = 1
PlobHealth = 100
NumMines = 0
NumBarrels = 0
DisableCrates = 1
