#pragma once
// PrintNameOfOtherObjectOnContact: a level-design aid that writes every contact of its object to
// the debug log, e.g. "Box Collided with: Walltag: Ground".

#include <string>

#include "engine/physics/collider.h"
#include "engine/objects/component.h"
#include "engine/debug.h"
#include "engine/objects/game_object.h"

namespace fieldops {

class PrintNameOfOtherObjectOnContact : public Component {
 protected:
  void OnCollisionEnter(const Collision& collision) override {
    if (collision.gameObject != nullptr) Report(" Collided with: ", *collision.gameObject);
  }
  void OnTriggerEnter(Collider& other) override { Report(" Triggered with: ", other.gameObject()); }

 private:
  void Report(const char* contact, const GameObject& other) const {
    std::string line = gameObject().name();
    line.append(contact).append(other.name()).append("tag: ").append(other.tag());
    Debug::Log(line);
  }
};

}  // namespace fieldops
