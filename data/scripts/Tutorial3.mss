// The third lesson of the artillery mode: four pages of advice, then an
// ordinary game against a computer team. LandscapeSeed 2000 makes the game
// create Tutorial3 beside the turn logic.
Theme = 1
RoundTimeType = 0
HumanTeamDeathType = 0
ConvertLandscapeFile = 0
LandscapeType = 4
LandscapeSeed = 2000
LandscapeFile = Tutorial/Tutorial3
WaterLevel = 20
TurnTime = 45
RoundTime = 15
RetreatTime = 3
RoundsToWin = 1
PlobHealth = 100
NumMines = 2
NumBarrels = 2
HealthInCrates = 25
CratesPerTurn = 1
Bazooka = (-1, 0)
Grenade = (-1, 0)
Shotgun = (-1, 0)
Dynamite = (2, 0)
AirStrike = (1, 0)
Rope = (3, 0)
Teleport = (1, 0)
Parachute = (2, 0)
SkipGo = (-1, 0)
Surrender = (-1, 0)
