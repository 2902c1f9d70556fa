#pragma once
// A component that writes every engine call it gets into a shared journal, so tests can compare
// the order of calls with the documented one.

#include <string>
#include <vector>

#include "engine/objects/component.h"

namespace fieldops::testing {

using Journal = std::vector<std::string>;

class Recorder : public Component {
 public:
  explicit Recorder(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

  const std::string& label() const { return label_; }
  int updates = 0;
  int fixedUpdates = 0;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    if (recordUpdates) Note("Update");
  }
  void FixedUpdate() override { ++fixedUpdates; }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
  void OnApplicationQuit() override { Note("Quit"); }

 public:
  bool recordUpdates = false;

 private:
  void Note(const char* what) { journal_->push_back(label_ + "." + what); }
  Journal* journal_;
  std::string label_;
};

}  // namespace fieldops::testing
