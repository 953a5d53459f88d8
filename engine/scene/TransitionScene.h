#pragma once

// A scene that stands in for the change from the running scene to a new one. Hook order:
// the outgoing scene's onExitTransitionDidStart when the transition starts; at the midpoint
// the incoming scene's onEnter, then the outgoing scene's onExit and cleanup; at the end the
// incoming scene becomes the running scene and gets onEnterTransitionDidFinish. Touches are
// off while it runs (fingers that are down are cancelled).

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace eng {

class TransitionScene : public Scene {
  public:
    bool isTransition() const override { return true; }
    bool initWithDuration(float duration, Scene* incoming);

    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }
    bool isFinished() const { return finished_; }
    // The outgoing scene until the midpoint, the incoming one after it: drawn under the
    // transition's own children, and part of the scene graph that hears events.
    Scene* getShownScene() const { return showingIncoming_ ? in_.get() : out_.get(); }

    void onEnter() override;
    // Torn down before it finished (the engine reset): both scenes leave properly.
    void onExit() override;
    void visit(RenderContext& context, const AffineTransform& parentToWorld) override;

  protected:
    // Midpoint: the incoming scene is entered and shown, the outgoing one leaves.
    void showIncomingScene();
    // End: hands the screen to the incoming scene.
    void finish();

  private:
    friend class Director;
    void setOutgoingScene(Scene* scene) { out_ = scene; }

    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    float duration_ = 0.0f;
    bool showingIncoming_ = false;
    bool finished_ = false;
};

// Fades to a colour over the first half and from it over the second.
class TransitionFade : public TransitionScene {
  public:
    static TransitionFade* create(float duration, Scene* scene,
                                  const Color3B& color = Color3B::BLACK) {
        return createAndInit<TransitionFade>(duration, scene, color);
    }
    bool init(float duration, Scene* scene, const Color3B& color);
    void onEnter() override;

  private:
    Color3B color_;
};

}  // namespace eng
