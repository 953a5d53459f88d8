/*
 * init() stores the end value or the amounts to add, and startWithTarget() later reads the
 * starting value from the node. An action created early therefore blends from what the node shows
 * when its turn comes, not from what it showed at creation.
 */
#pragma once

// Opacity and colour over time.

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Color.h"

namespace eng {

class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, std::uint8_t opacity) {
        return createAndInit<FadeTo>(duration, opacity);
    }
    bool init(float duration, std::uint8_t opacity) {
        to_ = opacity;
        return initWithDuration(duration);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    std::uint8_t from_ = 255, to_ = 255;
};

// Fades up from the opacity the node has at the start; it does not set the node to 0 first.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration) { return createAndInit<FadeIn>(duration); }
    bool init(float duration) { return FadeTo::init(duration, 255); }
    FiniteTimeAction* reverse() const override;
};

class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration) { return createAndInit<FadeOut>(duration); }
    bool init(float duration) { return FadeTo::init(duration, 0); }
    // Goes to full opacity, not back to the value the node had before the fade out.
    FiniteTimeAction* reverse() const override { return FadeIn::create(duration_); }
};

// Placed after FadeOut, whose complete definition create() needs.
inline FiniteTimeAction* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

class TintTo : public ActionInterval {
  public:
    static TintTo* create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return createAndInit<TintTo>(duration, Color3B{r, g, b});
    }
    static TintTo* create(float duration, const Color3B& color) {
        return createAndInit<TintTo>(duration, color);
    }
    bool init(float duration, const Color3B& color) {
        to_ = color;
        return initWithDuration(duration);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Color3B from_, to_;
};

// Adds signed amounts to each channel of the colour the node has when it starts.
class TintBy : public ActionInterval {
  public:
    static TintBy* create(float duration, std::int16_t dr, std::int16_t dg, std::int16_t db) {
        return createAndInit<TintBy>(duration, dr, dg, db);
    }
    bool init(float duration, std::int16_t dr, std::int16_t dg, std::int16_t db) {
        dr_ = dr, dg_ = dg, db_ = db;
        return initWithDuration(duration);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override {
        // Negating an int16_t promotes it to int, so each amount is cast back to the parameter
        // type. Amounts of (50, -20, 0) reverse to (-50, 20, 0).
        return TintBy::create(duration_, static_cast<std::int16_t>(-dr_),
                              static_cast<std::int16_t>(-dg_), static_cast<std::int16_t>(-db_));
    }

  private:
    Color3B from_;
    // Signed and wider than a channel, so that any change from -255 to 255 fits.
    std::int16_t dr_ = 0, dg_ = 0, db_ = 0;
};

}  // namespace eng
