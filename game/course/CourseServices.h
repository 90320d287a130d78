// The course area's services in the interface slots they serve.
#pragma once

class ServiceRegistry;

// Registers each of the course area's services in its slot, with the
// clean-up it needs when the slot is cleared again (the program's
// composition calls it at start-up, area by area, and clears the registry
// at shutdown).
void RegisterCourseServices(ServiceRegistry& registry);
