// Two to four golfers taking turns on a course.
NumTeams = 2
Theme = 14
RoundTimeType = 0
HumanTeamDeathType = 0
ConvertLandscapeFile = 0
LandscapeType = 4
CavernLandscape = 2
DisableFringes = 1
WaterLevel = 0
TurnTime = 0
RoundsToWin = 1
PlobHealth = 100
NumMines = 0
NumBarrels = 0
DisableCrates = 1
