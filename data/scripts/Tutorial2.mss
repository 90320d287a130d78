// The second lesson of the artillery mode: damage, a mine, crates and the
// rope, parachute, jet pack and teleport. LandscapeSeed 1 makes the game
// create Tutorial2, which hands out each utility's rounds in its lesson.
Theme = 1
RoundTimeType = 0
HumanTeamDeathType = 0
ConvertLandscapeFile = 0
LandscapeType = 4
LandscapeSeed = 1
LandscapeFile = Tutorial/Tutorial2
ObjectFile = Tutorial2Objects.txt
WaterLevel = 20
TurnTime = 0
RoundsToWin = 1
PlobHealth = 100
NumMines = 0
NumBarrels = 0
DisableCrates = 1
// The creatures walk in a lesson: the lesson asks the player to walk.
ArtilleryMode = 0
HealthInCrates = 25
// The demonstrations' prod and bazooka.
Prod = (-1, 0)
Bazooka = (-1, 0)
