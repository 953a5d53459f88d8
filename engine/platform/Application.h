#pragma once

// The game's side of the process lifecycle; the platform loop calls these.

namespace eng {

class Application {
  public:
    virtual ~Application() = default;
    // Before the platform starts its display: work that needs neither the view nor the
    // renderer (decoding the first screen's pictures) can start here, alongside it. The
    // resource root is set by then. `firstFrameDrawn` is false in a headless run that does
    // not keep its first frame.
    virtual void applicationWillLaunch(bool /*firstFrameDrawn*/) {}
    // Builds the first scene; false ends the program.
    virtual bool applicationDidFinishLaunching() = 0;
    // Focus lost or window minimised.
    virtual void applicationDidEnterBackground() = 0;
    // Focus or window restored.
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace eng
