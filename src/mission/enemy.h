#pragma once
// Enemy: the game's layer on every enemy and companion character of the shooter kit. It turns the
// kit's death of the character into the game's death notification (enemies only: companions are
// counted nowhere), makes the dropped gun spin, and rolls for a drop.
//
// The death listener is added once per object and stays across reuse by the pool. It is added
// when the character is first handed out (Awake) rather than on its first frame: a character
// spawned late in a frame can be killed by a blast before that frame ends, and a death nobody
// hears would leave its wave unfinishable.

#include "core/game_events.h"
#include "engine/objects/component.h"
#include "engine/time/event.h"
#include "engine/objects/object.h"

namespace fieldops {

class CharacterAI;
class CharacterDamage;

class Enemy : public Component {
 public:
  /// Raised once per counted death with the dead character's damage record.
  static inline Event<CharacterDamage&>& OnEnemyDiedEvent = GameEvents::OnEnemyDiedEvent;

  /// Found on the same object.
  Ref<CharacterDamage> damageRecord;
  /// Found on the same object; its follow-on-use flag marks a companion.
  Ref<CharacterAI> ai;

  /// The kit's death notification: drop the gun, make later drops of that gun spin, report an
  /// enemy's death, roll for a drop.
  void EnemyDead();

  Enemy() = default;
  // A copy has its own life: it binds its own listener when it is first handed out.
  Enemy(const Enemy& other) : Component(other), damageRecord(other.damageRecord), ai(other.ai) {}

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Bind();
  bool bound_ = false;
};

}  // namespace fieldops
