// The game's start-up function: it has every game area hand its classes to
// the class manager.
#include "shell/PlobsVAZStartup.h"

#include "ai/AIClasses.h"
#include "backdrop/BackdropClasses.h"
#include "battle/BattleClasses.h"
#include "camera/CameraClasses.h"
#include "course/CourseClasses.h"
#include "creatures/CreaturesClasses.h"
#include "flow/FlowClasses.h"
#include "frontend/FrontEndClasses.h"
#include "golf/GolfClasses.h"
#include "hud/HudClasses.h"
#include "landscape/LandscapeClasses.h"
#include "online/OnlineClasses.h"
#include "physics/PhysicsClasses.h"
#include "scorecard/ScorecardClasses.h"
#include "scoring/ScoringClasses.h"
#include "screens/ScreensClasses.h"
#include "social/SocialClasses.h"
#include "turns/TurnsClasses.h"
#include "tutorials/TutorialsClasses.h"
#include "widgets/WidgetsClasses.h"

void PlobsVAZStartup() {
  // Area by area, from the bottom of the layers up. The order matters to
  // nobody (classes are found by GUID and name), but a fixed one keeps the
  // class manager's lists the same on every run.
  RegisterLandscapeAndBelowClasses();
  RegisterScoringClasses();
  RegisterFlowClasses();
  RegisterPhysicsClasses();
  RegisterCameraClasses();
  RegisterGolfClasses();
  RegisterCreaturesClasses();
  RegisterTurnsClasses();
  RegisterBackdropClasses();
  RegisterFrontEndClasses();
  RegisterHudClasses();
  RegisterWidgetsClasses();
  RegisterCourseClasses();
  RegisterBattleClasses();
  RegisterScorecardClasses();
  RegisterTutorialsClasses();
  RegisterAIClasses();
  RegisterScreensClasses();
  RegisterSocialClasses();
  RegisterOnlineClasses();
}
