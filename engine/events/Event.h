#pragma once

// Events handed to listeners. They live on the dispatcher's stack for one dispatch.

#include <string>
#include <vector>

namespace eng {

class Node;
class Touch;

class Event {
  public:
    enum class Type { Touch, Custom };

    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;

    Type getType() const { return type_; }
    // No further listener receives this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

  private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
  public:
    enum class EventCode { Began, Moved, Ended, Cancelled };

    // The list is referenced, not copied: it must outlive the event.
    EventTouch(EventCode code, const std::vector<Touch*>& touches)
        : Event(Type::Touch), code_(code), touches_(&touches) {}
    EventTouch(EventCode code, std::vector<Touch*>&&) = delete;
    EventCode getEventCode() const { return code_; }
    const std::vector<Touch*>& getTouches() const { return *touches_; }

  private:
    EventCode code_;
    const std::vector<Touch*>* touches_;
};

class EventCustom : public Event {
  public:
    EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::Custom), name_(std::move(name)), userData_(userData) {}
    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }

  private:
    std::string name_;
    void* userData_;
};

}  // namespace eng
