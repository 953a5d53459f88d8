#pragma once

// Paces the player's footsteps by how fast he walks: a step every 0.2 s at full walking speed
// and proportionally fewer when he walks slower, whether the stick is pushed only part of the
// way or hands and blood hold him back.

class FootstepPacer {
  public:
    // The step interval at full speed, and that speed in points a frame (the full stick).
    static constexpr double kInterval = 0.2;
    static constexpr double kFullSpeed = 2.0;

    // Walks `dt` seconds at `speed` points a frame; true when a step lands in that time. The
    // stride carries over, so the average pace is exact at any frame rate.
    bool advance(double dt, double speed);

  private:
    double stride_ = 0.0;  // the part of the way to the next step already walked
};
