#pragma once

// How the pause and loading overlays report their buttons to whoever opened them. Every
// operation does nothing unless the owner overrides it.

namespace eng {
class Ref;
}

class PauseDelegate {
  public:
    // The pause overlay's resume button.
    virtual void restartTouched(eng::Ref* /*sender*/) {}
    // The pause overlay's back-to-title button.
    virtual void titleTouched(eng::Ref* /*sender*/) {}
    // The pause overlay's maker's-apps button; the overlay stays open.
    virtual void moreAppsTouched(eng::Ref* /*sender*/) {}
    // The loading overlay's start button.
    virtual void playTouched() {}

  protected:
    // Owners are never deleted through this interface.
    ~PauseDelegate() = default;
};
