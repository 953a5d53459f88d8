#pragma once

// The game's side of the process lifecycle; the platform loop calls these.

namespace eng {

class Application {
  public:
    virtual ~Application() = default;
    // Builds the first scene; false ends the program.
    virtual bool applicationDidFinishLaunching() = 0;
    // Focus lost or window minimised.
    virtual void applicationDidEnterBackground() = 0;
    // Focus or window restored.
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace eng
