/*
 * Passes one file-local registry through the registration function of each area in turn, and
 * empties it again at the end of the run. The two methods share only that registry and work as a
 * pair. ZymMain calls Compose before it creates the application and Decompose once the application
 * is gone.
 */
#include "shell/PlobsVAZComposition.h"

#include "ai/AIServices.h"
#include "backdrop/BackdropServices.h"
#include "base/GameInterfaceSlotBase.h"
#include "base/ServiceRegistry.h"
#include "battle/BattleServices.h"
#include "camera/CameraServices.h"
#include "course/CourseServices.h"
#include "creatures/CreaturesServices.h"
#include "flow/FlowServices.h"
#include "frontend/FrontEndServices.h"
#include "golf/GolfServices.h"
#include "golfhud/GolfHudServices.h"
#include "hud/HudServices.h"
#include "input/InputServices.h"
#include "landscape/LandscapeServices.h"
#include "match/MatchServices.h"
#include "online/OnlineServices.h"
#include "physics/PhysicsServices.h"
#include "profile/ProfileServices.h"
#include "scorecard/ScorecardServices.h"
#include "scoring/ScoringServices.h"
#include "screens/ScreensServices.h"
#include "shell/ShellServices.h"
#include "social/SocialServices.h"
#include "sound/SoundServices.h"
#include "steamservice/SteamServiceServices.h"
#include "turns/TurnsServices.h"
#include "tutorials/TutorialsServices.h"
#include "visuals/VisualsServices.h"
#include "widgets/WidgetsServices.h"

namespace {
// Lives at file scope because both methods are static and the class holds no data, so Decompose
// can find here what Compose put in.
ServiceRegistry l_services;
}  // namespace

// A new area needs its include above and its own call in this list, ahead of the closing report.
void PlobsVAZComposition::Compose() {
  RegisterShellServices(l_services);
  RegisterFlowServices(l_services);
  RegisterFrontEndServices(l_services);
  RegisterWidgetsServices(l_services);
  RegisterScreensServices(l_services);
  RegisterProfileServices(l_services);
  RegisterOnlineServices(l_services);
  RegisterSteamServiceServices(l_services);
  RegisterInputServices(l_services);
  RegisterSoundServices(l_services);
  RegisterVisualsServices(l_services);
  RegisterLandscapeServices(l_services);
  RegisterBackdropServices(l_services);
  RegisterPhysicsServices(l_services);
  RegisterCameraServices(l_services);
  RegisterCreaturesServices(l_services);
  RegisterTurnsServices(l_services);
  RegisterScoringServices(l_services);
  RegisterCourseServices(l_services);
  RegisterGolfServices(l_services);
  RegisterTutorialsServices(l_services);
  RegisterHudServices(l_services);
  RegisterGolfHudServices(l_services);
  RegisterScorecardServices(l_services);
  RegisterBattleServices(l_services);
  RegisterAIServices(l_services);
  RegisterMatchServices(l_services);
  RegisterSocialServices(l_services);
  // Has to stay last: any earlier, it would also list interfaces whose areas have yet to register.
  GameInterfaceSlotBase::ReportUnregistered();
}

// Runs after the application's Cleanup and destructor, so both still find the services registered.
void PlobsVAZComposition::Decompose() { l_services.Clear(); }
