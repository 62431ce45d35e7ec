// The game-speed steps both engines' speed keys move through: the speed in
// percent of the tic clock, one step up, one step down or back to 100 %,
// and the message that reports it.
// Depends on: the tic loop's game_speed, the timer's time scale.
#pragma once

// The 47 steps in percent, ascending, from MIN_GAME_SPEED to MAX_GAME_SPEED.
constexpr int NUM_GAME_SPEED_STEPS = 47;
extern const int game_speed_steps[NUM_GAME_SPEED_STEPS];
constexpr int MIN_GAME_SPEED = 3;
constexpr int MAX_GAME_SPEED = 10000;

// The speed after speed: direction 1 the next step up (MAX_GAME_SPEED at the
// top), 0 100 %, anything else the next step down (MIN_GAME_SPEED at the
// bottom; a speed above the range comes back to MAX_GAME_SPEED).
int D_StepGameSpeed(int speed, int direction);

// Moves game_speed by D_StepGameSpeed, sets the timer's scale to it and
// returns "GAME SPEED: N%" (a static text, valid until the next call).
const char *D_ChangeGameSpeed(int direction);
