// The game-speed steps (see d_speed.h).
// Depends on: the tic loop (game_speed), the timer (I_SetTimeScale).

#include "d_speed.h"

#include <cstdio>

#include "d_loop.h"
#include "i_timer.h"

const int game_speed_steps[NUM_GAME_SPEED_STEPS] = {
    3,    4,    5,    6,    7,    8,    9,    10,   15,   20,   25,   30,
    35,   40,   45,   50,   60,   70,   80,   90,   100,  150,  200,  250,
    300,  350,  400,  450,  500,  600,  700,  800,  900,  1000, 1500, 2000,
    2500, 3000, 3500, 4000, 4500, 5000, 6000, 7000, 8000, 9000, 10000,
};

int D_StepGameSpeed(int speed, int direction)
{
    int next;
    if (direction == 0)
    {
        next = 100;
    }
    else if (direction == 1)
    {
        next = MAX_GAME_SPEED;
        for (int step : game_speed_steps)
        {
            if (step > speed)
            {
                next = step;
                break;
            }
        }
    }
    else if (speed > MAX_GAME_SPEED)
    {
        next = MAX_GAME_SPEED;
    }
    else
    {
        next = MIN_GAME_SPEED;
        for (int step : game_speed_steps)
        {
            if (step < speed)
            {
                next = step;
            }
        }
    }
    return next < MIN_GAME_SPEED ? MIN_GAME_SPEED : next > MAX_GAME_SPEED ? MAX_GAME_SPEED : next;
}

const char *D_ChangeGameSpeed(int direction)
{
    game_speed = D_StepGameSpeed(game_speed, direction);
    I_SetTimeScale(game_speed);

    static char message[32];
    snprintf(message, sizeof(message), "GAME SPEED: %d%%", game_speed);
    return message;
}
