// The landscape's part of the application's resource set-up: the
// custom-resource hooks of the landscape resource, registered by name with
// the graphical resource manager.
#pragma once

class XGraphicalResourceManager;

// Registers "LandscapeCreate" (BaseLandscape::CreateCustomResources) and
// "LandscapeInstance" (BaseLandscape::InstanceCustomResources); nothing for
// a null manager.
void RegisterLandscapeResourceCallbacks(XGraphicalResourceManager* pGrm);
