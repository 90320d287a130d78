// The first lesson of the artillery mode: walking, looking, zooming and five
// weapons on practice targets. LandscapeSeed 0 makes the game create
// Tutorial1. Creature 0 (game slot 0) is the player's, creature 1 (slot 1)
// the demonstration creature; the training screen fills both slots.
Theme = 1
RoundTimeType = 0
HumanTeamDeathType = 0
ConvertLandscapeFile = 0
LandscapeType = 4
LandscapeSeed = 0
LandscapeFile = Tutorial/Tutorial1
ObjectFile = Tutorial1Objects.txt
WaterLevel = 20
TurnTime = 0
RoundsToWin = 1
PlobHealth = 100
NumMines = 0
NumBarrels = 0
DisableCrates = 1
// The creatures walk in a lesson: the lesson asks the player to walk.
ArtilleryMode = 0
// The five weapons of the lessons; everything else stays out.
Bazooka = (-1, 0)
Grenade = (-1, 0)
Shotgun = (-1, 0)
Dynamite = (-1, 0)
AirStrike = (-1, 0)
