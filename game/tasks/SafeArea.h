// SafeAreaStart / SafeAreaEnd: brackets around set-up and tear-down work done
// outside the engine scheduler's own phases (starting or freeing a game or
// the front end, forced screen changes, the start-up service's shut-down).
// The outermost start saves the scheduler's update-type shadow and sets it
// to 1 (idle); the matching end puts the saved value back. Brackets nest; an
// end without a start changes nothing. Game thread only.
#pragma once

void SafeAreaStart();
void SafeAreaEnd();
