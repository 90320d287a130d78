// The test game the game flow starts when no front end is wanted: two teams
// on a random landscape chosen on the landscape set-up screen.
NumTeams = 2
Theme = 14
LandscapeType = 0
CavernLandscape = 2
WaterLevel = 25
TurnTime = 45
RoundsToWin = 1
PlobHealth = 100
NumMines = 0
NumBarrels = 0
DisableCrates = 1
