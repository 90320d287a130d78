// AICommands: the numbered commands of the computer player's command
// processor. An id is (group << 12) | n; the groups are THINK (1), WAIT (2),
// MOVE (3), PAD (4) and SHOT (5). The names double as the labels the
// processor passes to AIStack::push. The walk, jump and backflip commands
// carry a node id directly below them on the stack, THINK_TEST_WEAPON a
// weapon id.
#pragma once

#include <cstdint>

enum AICommand : uint32_t {
  // ---- THINK ----------------------------------------------------------------
  THINK_RESET = 0x1000,
  THINK_SEARCH = 0x1001,
  THINK_2ND_SHOT_SEARCH = 0x1002,
  THINK_NO_SEARCH = 0x1003,
  THINK_PICK_WEAPON = 0x1004,
  THINK_TEST_SKIP_GO = 0x1005,
  THINK_TEST_WEAPON = 0x1006,
  THINK_FORBID_UTILTIES = 0x1007,
  THINK_FIND_BEST_SHOT = 0x1009,
  THINK_FIND_BEST_2ND_SHOT = 0x100a,
  THINK_CRATE_SEARCH = 0x100b,
  THINK_START = 0x100c,
  THINK_RETREAT_FULL = 0x100e,
  // Flies golf-ball candidates from the creature's place, one per step.
  THINK_RUVA_SHOT_SEARCH = 0x100f,
  // ---- WAIT -----------------------------------------------------------------
  WAIT_PLOB_IDLE = 0x2000,
  WAIT_WEAPON_FIRED = 0x2001,
  WAIT_DETONATION_TIME = 0x2002,
  WAIT_1_SEC = 0x2004,
  WAIT_SAFE = 0x2006,
  // ---- MOVE -----------------------------------------------------------------
  MOVE_WALK_LEFT = 0x3000,
  MOVE_WALK_RIGHT = 0x3001,
  MOVE_JUMP_LEFT = 0x3004,
  MOVE_JUMP_RIGHT = 0x3005,
  MOVE_BACKFLIP_FACING_LEFT = 0x3006,
  MOVE_BACKFLIP_FACING_RIGHT = 0x3007,
  MOVE_JETPACK = 0x3008,
  MOVE_ROPE = 0x3009,
  MOVE_SHOT_WALK = 0x300a,
  MOVE_RETREAT_WALK = 0x300b,
  MOVE_CRATE_WALK = 0x300c,
  // ---- PAD ------------------------------------------------------------------
  PAD_PRESS_LEFT = 0x4000,
  PAD_RELEASE_LEFT = 0x4001,
  PAD_PRESS_RIGHT = 0x4002,
  PAD_RELEASE_RIGHT = 0x4003,
  PAD_PRESS_SQUARE = 0x4008,
  PAD_RELEASE_SQUARE = 0x4009,
  PAD_PRESS_CROSS = 0x400a,
  PAD_RELEASE_CROSS = 0x400b,
  PAD_PRESS_TRIANGLE = 0x400c,
  PAD_RELEASE_TRIANGLE = 0x400d,
  PAD_CANCEL_HOTSEAT = 0x400e,
  // ---- SHOT -----------------------------------------------------------------
  SHOT_SELECT_WEAPON = 0x5000,
  SHOT_SELECT_PARACHUTE = 0x5002,
  SHOT_TAKE_SHOT = 0x5003,
  SHOT_TAKE_2ND_SHOT = 0x5004,
  SHOT_AIM = 0x5005,
  SHOT_ADJUST_AIM = 0x5006,
  SHOT_POWERUP = 0x5007,
  SHOT_FACE_SHOT_DIRECTION = 0x5008,
  SHOT_TARGET = 0x5009,
  SHOT_SET_AIRSTRIKE_DIRECTION = 0x500a,
  SHOT_SET_ELECTROMAGNET_MODE = 0x500b,
  // Swings the club: the best shot's aim, fire held until the power bar
  // reaches its power, then released.
  SHOT_RUVA_STROKE = 0x500c,
  // Works the course machine that holds the stroke's ball, as a player
  // does with the action button, while the golfer's creature is the one in
  // play: a cannon is charged to the planned power and fired. Ends once
  // another creature is in play.
  SHOT_RUVA_WORK_MACHINE = 0x500d,
};

// The command groups (the id's bits 12 and up).
enum AICommandGroup : uint32_t {
  kAIGroupThink = 1,
  kAIGroupWait = 2,
  kAIGroupMove = 3,
  kAIGroupPad = 4,
  kAIGroupShot = 5,
};

inline uint32_t AICommandGroupOf(uint32_t id) { return id >> 12; }

// The operands some commands carry directly below them: node ids (below
// the standing-position graph's 64 nodes) and weapon ids (below 50).
constexpr uint32_t kAIMaxNodeOperand = 64;
constexpr uint32_t kAINumWeaponIds = 50;

// The bound of the operand the command carries; 0 when it carries none.
inline uint32_t AICommandOperandLimit(uint32_t id) {
  switch (id) {
    case THINK_TEST_WEAPON:
      return kAINumWeaponIds;
    case MOVE_WALK_LEFT:
    case MOVE_WALK_RIGHT:
    case MOVE_JUMP_LEFT:
    case MOVE_JUMP_RIGHT:
    case MOVE_BACKFLIP_FACING_LEFT:
    case MOVE_BACKFLIP_FACING_RIGHT:
      return kAIMaxNodeOperand;
    default:
      return 0;
  }
}

// Whether the id names a command of the processor.
inline bool AIIsKnownCommand(uint32_t id) {
  switch (id) {
    case THINK_RESET:
    case THINK_SEARCH:
    case THINK_2ND_SHOT_SEARCH:
    case THINK_NO_SEARCH:
    case THINK_PICK_WEAPON:
    case THINK_TEST_SKIP_GO:
    case THINK_TEST_WEAPON:
    case THINK_FORBID_UTILTIES:
    case THINK_FIND_BEST_SHOT:
    case THINK_FIND_BEST_2ND_SHOT:
    case THINK_CRATE_SEARCH:
    case THINK_START:
    case THINK_RETREAT_FULL:
    case THINK_RUVA_SHOT_SEARCH:
    case WAIT_PLOB_IDLE:
    case WAIT_WEAPON_FIRED:
    case WAIT_DETONATION_TIME:
    case WAIT_1_SEC:
    case WAIT_SAFE:
    case MOVE_WALK_LEFT:
    case MOVE_WALK_RIGHT:
    case MOVE_JUMP_LEFT:
    case MOVE_JUMP_RIGHT:
    case MOVE_BACKFLIP_FACING_LEFT:
    case MOVE_BACKFLIP_FACING_RIGHT:
    case MOVE_JETPACK:
    case MOVE_ROPE:
    case MOVE_SHOT_WALK:
    case MOVE_RETREAT_WALK:
    case MOVE_CRATE_WALK:
    case PAD_PRESS_LEFT:
    case PAD_RELEASE_LEFT:
    case PAD_PRESS_RIGHT:
    case PAD_RELEASE_RIGHT:
    case PAD_PRESS_SQUARE:
    case PAD_RELEASE_SQUARE:
    case PAD_PRESS_CROSS:
    case PAD_RELEASE_CROSS:
    case PAD_PRESS_TRIANGLE:
    case PAD_RELEASE_TRIANGLE:
    case PAD_CANCEL_HOTSEAT:
    case SHOT_SELECT_WEAPON:
    case SHOT_SELECT_PARACHUTE:
    case SHOT_TAKE_SHOT:
    case SHOT_TAKE_2ND_SHOT:
    case SHOT_AIM:
    case SHOT_ADJUST_AIM:
    case SHOT_POWERUP:
    case SHOT_FACE_SHOT_DIRECTION:
    case SHOT_TARGET:
    case SHOT_SET_AIRSTRIKE_DIRECTION:
    case SHOT_SET_ELECTROMAGNET_MODE:
    case SHOT_RUVA_STROKE:
    case SHOT_RUVA_WORK_MACHINE:
      return true;
    default:
      return false;
  }
}
