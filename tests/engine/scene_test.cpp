/*
 * Checks scene loading: when a load takes effect, what it removes, what survives it, and how bad
 * requests and failing builders are handled. Scenes are builder functions registered with the
 * engine under a name, and their build index follows the order of registration. A load is only
 * requested by LoadScene or LoadSceneAsync; the switch happens inside a later engine step, so the
 * tests request, step, and then look up objects by name. Recorder components write their lifecycle
 * calls into a shared journal, which shows the order of teardown and start.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/engine.h"
#include "recorder.h"

namespace fieldops {
namespace {

using testing::Journal;
using testing::Recorder;

// The game manager's pattern: the first copy survives every load, a later copy removes itself.
struct PersistentManager : Component {
  // Shared by all copies, which is how a later copy learns in Awake that another one is already in
  // place.
  static inline Ref<PersistentManager> instance;
  int starts = 0;
  void Awake() override {
    // The check must come before the assignment below, or a second copy would take over the
    // reference. The early return also keeps that copy from being marked as persistent, so it goes
    // and the first one stays.
    if (instance) {
      Destroy(&gameObject());
      return;
    }
    instance = this;
    DontDestroyOnLoad(&gameObject());
  }
  void Start() override { ++starts; }
};

class SceneTest : public ::testing::Test {
 protected:
  // Registered first, Menu gets build index 0 and Game gets 1. The builders run again on each load
  // of their scene, so they create fresh objects each time.
  void SetUp() override {
    engine.AddScene("Menu", [this] {
      GameObject::Create("MenuRoot").AddComponent<Recorder>(&journal, "Menu");
    });
    engine.AddScene("Game", [this] {
      GameObject& root = GameObject::Create("GameRoot");
      root.AddComponent<Recorder>(&journal, "Game");
      GameObject::Create("GameChild", &root.transform());
    });
  }
  // The journal outlives the engine: teardown still writes OnDisable/OnDestroy into it.
  Journal journal;
  LogCapture log;
  Engine engine;
};

TEST_F(SceneTest, LoadReplacesTheSceneAtTheNextFrame) {
  SceneManager::LoadScene("Menu");
  // The request alone changes nothing: until the step the start scene is active, and it has index
  // -1 because it is not in the build list.
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, -1);
  engine.Step(0.1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
  EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
  // Drops what Menu wrote while starting, so the journal below holds the switch alone. It shows
  // the old scene fully torn down before the new one wakes, and Start running in that same step.
  journal.clear();
  SceneManager::LoadScene(1);
  engine.Step(0.1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
  EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
  EXPECT_EQ(journal, (Journal{"Menu.OnDisable", "Menu.OnDestroy", "Game.Awake", "Game.OnEnable",
                              "Game.Start"}));
}

TEST_F(SceneTest, SurvivorsKeepRunningAcrossLoads) {
  SceneManager::LoadScene("Menu");
  engine.Step(0.1);
  GameObject& manager = GameObject::Create("Manager");
  Recorder& r = manager.AddComponent<Recorder>(&journal, "Manager");
  GameObject& child = GameObject::Create("ManagerChild", &manager.transform());
  Object::DontDestroyOnLoad(&child);  // marks the whole hierarchy through its root
  GameObject& hidden = GameObject::Create("Hidden");
  // The DontSave flag is enough to outlive a load, without a call to DontDestroyOnLoad.
  hidden.SetHideFlags(HideFlags::DontSave);
  EXPECT_TRUE(manager.isPersistent());
  EXPECT_EQ(manager.scene().name, "DontDestroyOnLoad");

  SceneManager::LoadScene("Game");
  engine.Step(0.1);
  EXPECT_NE(GameObject::Find("Manager"), nullptr);
  EXPECT_NE(GameObject::Find("ManagerChild"), nullptr);
  EXPECT_NE(GameObject::Find("Hidden"), nullptr);
  // The object was created after the first step, so the step that switched scenes is its only
  // frame. The count of 1 shows that a survivor does not miss its Update in that frame.
  EXPECT_EQ(r.updates, 1);
  for (const std::string& line : journal) EXPECT_EQ(line.find("Manager.OnDisable"), std::string::npos);
}

// Valid indices are 0 and 1, so 7 is refused like the unknown name. The two LoadScene calls and
// the async one log an error each, which makes 3.
TEST_F(SceneTest, UnknownSceneIsLoggedAndChangesNothing) {
  SceneManager::LoadScene("Menu");
  engine.Step(0.1);
  SceneManager::LoadScene("Nowhere");
  SceneManager::LoadScene(7);
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  engine.Step(0.1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
  EXPECT_EQ(log.Count(LogType::Error), 3);
  EXPECT_FLOAT_EQ(SceneManager::GetStreamProgressForLevel("Nowhere"), 0.0f);
  EXPECT_FLOAT_EQ(SceneManager::GetStreamProgressForLevel("Game"), 1.0f);
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndWaitsForActivation) {
  engine.SetAsyncLoadFrames(3);
  auto op = SceneManager::LoadSceneAsync("Game");
  ASSERT_NE(op, nullptr);
  op->SetAllowSceneActivation(false);
  // With three load frames, each adds a third of 0.9. Progress then stays at 0.9 while activation
  // is held back, and the last tenth comes with the switch itself.
  for (float expected : {0.3f, 0.6f, 0.9f, 0.9f}) {
    engine.Step(0.1);
    EXPECT_NEAR(op->progress(), expected, 1e-6);
  }
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(GameObject::Find("GameRoot"), nullptr);
  op->SetAllowSceneActivation(true);
  // Allowing activation does not build the scene on the spot; it takes one more step.
  engine.Step(0.1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_NE(GameObject::Find("GameRoot"), nullptr);
}

TEST_F(SceneTest, NewestRequestWins) {
  auto op = SceneManager::LoadSceneAsync("Game");
  SceneManager::LoadScene("Menu");
  // An operation that lost to a newer request reports done although its scene is never built, so
  // code that waits for isDone does not hang. Being done therefore does not prove that this scene
  // is active.
  EXPECT_TRUE(op->isDone());  // superseded
  // Several frames pass so that a leftover async load would have the chance to replace Menu.
  engine.RunFrames(5);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
  EXPECT_EQ(GameObject::Find("GameRoot"), nullptr);
}

// The exception does not leave Step and nothing is rolled back. The scene counts as loaded,
// holding the objects created before the throw.
TEST_F(SceneTest, BuilderFailureIsLoggedAndKeepsWhatWasBuilt) {
  engine.AddScene("Broken", [] {
    GameObject::Create("Before");
    throw std::runtime_error("missing asset");
  });
  SceneManager::LoadScene("Broken");
  engine.Step(0.1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Broken");
  EXPECT_NE(GameObject::Find("Before"), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Exception, "Scene 'Broken' builder: missing asset"));
}

TEST_F(SceneTest, BuildListRejectsDuplicatesAndEmptyNames) {
  EXPECT_THROW(engine.AddScene("Menu", nullptr), std::invalid_argument);
  EXPECT_THROW(engine.AddScene("", nullptr), std::invalid_argument);
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
  EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(1), "Game");
  // One past the last index gives an empty name, not an exception.
  EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(2), "");
}

TEST_F(SceneTest, ObjectsOfTheStartSceneGoWithTheFirstLoad) {
  GameObject::Create("Loose").AddComponent<Recorder>(&journal, "Loose");
  SceneManager::LoadScene("Menu");
  engine.Step(0.1);
  EXPECT_EQ(GameObject::Find("Loose"), nullptr);
  // Index 2 leaves room for just two earlier entries, Awake and OnEnable. The load comes before
  // Start in the frame, so this object goes without ever being started.
  EXPECT_EQ(journal[2], "Loose.OnDisable");
}

TEST_F(SceneTest, PersistentSingletonSurvivesAndItsLaterCopiesGo) {
  engine.AddScene("Boot", [] {
    GameObject::Create("GameManager").AddComponent<PersistentManager>();
    GameObject::Create("Consent");
  });
  SceneManager::LoadScene("Boot");
  engine.Step(0.1);
  PersistentManager* first = PersistentManager::instance.get();
  ASSERT_NE(first, nullptr);
  // Boot comes up twice more, and each time its builder creates another manager. After a single
  // step only the first may be left, so the surplus copy is gone by the end of the frame that
  // loaded it.
  for (const char* next : {"Menu", "Boot", "Game", "Boot"}) {
    SceneManager::LoadScene(next);
    engine.Step(0.1);
    EXPECT_EQ(PersistentManager::instance.get(), first) << next;
    EXPECT_EQ(Object::FindObjectsOfType<PersistentManager>().size(), 1u) << next;
  }
  // Start must not run again for a survivor, however many scenes pass.
  EXPECT_EQ(first->starts, 1);
}

TEST_F(SceneTest, InstantiateInsideABuilderWaitsForTheBuilderLikeEverythingElse) {
  struct Probe : Component {
    Ref<GameObject> wired;
    bool wiredInAwake = false;
    // Records whether the reference was already set when Awake ran. That is possible only if Awake
    // comes after the code that follows Instantiate.
    void Awake() override { wiredInAwake = static_cast<bool>(wired); }
  };
  GameObject& tmpl = GameObject::CreateTemplate("Card");
  tmpl.AddComponent<Probe>();
  Probe* copy = nullptr;
  engine.AddScene("Cards", [&] {
    GameObject& holder = GameObject::Create("Holder");
    // Instantiate takes the component but copies its whole object, and returns the matching
    // component of the copy. The next line sets the reference, which Awake would miss if it ran
    // inside this call.
    copy = &Object::Instantiate(*tmpl.GetComponent<Probe>(), &holder.transform());
    copy->wired = &holder;
  });
  SceneManager::LoadScene("Cards");
  engine.Step(0.1);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->wiredInAwake);
}

}  // namespace
}  // namespace fieldops
