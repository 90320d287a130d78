/*
 * Puts the course objects and hazards singletons into their global interface slots through the
 * registry.
 */
#include "course/CourseServices.h"

#include "base/ServiceRegistry.h"
#include "course/CourseObjectsService.h"
#include "course/HazardsService.h"

void RegisterCourseServices(ServiceRegistry& registry) {
  registry.Add(g_CourseObjects, &CourseObjectsService::Instance());
  registry.Add(g_Hazards, &HazardsService::Instance());
}
