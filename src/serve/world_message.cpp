#include "serve/world_message.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/physics/box_collider.h"
#include "engine/objects/game_object.h"
#include "engine/appearance/material.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/appearance/render_settings.h"
#include "engine/objects/scene_manager.h"
#include "engine/appearance/texture.h"
#include "mission/counter_terrorist_game_manager.h"

#include <nlohmann/json.hpp>

namespace fieldops::serve {

namespace {

void Number(std::string& out, float value) {
  // JSON has no spelling for NaN or infinity; one such value would make the whole message
  // unparsable.
  if (!std::isfinite(value)) value = 0.0f;
  char buffer[32];
  const int n = std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
  std::string_view text(buffer, static_cast<std::size_t>(n > 0 ? n : 0));
  // "1.50" -> "1.5", "2.00" -> "2", "-0.00" -> "0": the page reads numbers, not their spelling.
  while (text.size() > 1 && text.find('.') != std::string_view::npos && (text.back() == '0' || text.back() == '.')) {
    // Trimming ends at the point, so whole-number zeros stay: "100.00" becomes "100", not "1".
    const bool dot = text.back() == '.';
    text.remove_suffix(1);
    if (dot) break;
  }
  if (text == "-0") text = "0";
  out += text;
}

void Vector(std::string& out, Vector3 v) {
  out += '[';
  Number(out, v.x);
  out += ',';
  Number(out, v.y);
  out += ',';
  Number(out, v.z);
  out += ']';
}

/// What a box is to a person looking at it, by its shape: a box a storey tall or more is a
/// building, a long or chest-high-plus one a wall, anything lower and squat is cover to crouch
/// behind.
std::string_view BoxKind(Vector3 size) {
  const float longer = std::max(size.x, size.z);
  const float shorter = std::min(size.x, size.z);
  if (size.y >= 4.0f) return "building";
  if (size.y >= 2.5f || longer >= 2.5f * shorter) return "wall";
  return "cover";
}

std::string Quoted(std::string_view text) {
  // dump adds the quotes and escapes. The replace handler swaps invalid UTF-8 for a replacement
  // character; the default handler would throw and lose the message over one bad name.
  return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string EncodeWorldMessage() {
  std::string out = R"({"type":"world","scene":)";
  out += Quoted(SceneManager::GetActiveScene().name);
  // The section on show, counted from 1 as the HUD counts it; null outside a mission.
  out += R"(,"section":)";
  const CounterTerroristGameManager* mission = CounterTerroristGameManager::instance.get();
  const LevelDetails* level = mission != nullptr ? mission->levelDetails.get() : nullptr;
  out += level != nullptr ? std::to_string(level->sectionNum + 1) : std::string("null");
  out += R"(,"ground":[)";
  bool first = true;
  NavMesh::ForEachTriangle([&](const NavMeshTriangle& t) {
    if (!first) out += ',';
    first = false;
    Vector(out, t.a);
    out += ',';
    Vector(out, t.b);
    out += ',';
    Vector(out, t.c);
  });
  out += R"(],"boxes":[)";
  first = true;
  for (const BoxCollider* box : Object::FindObjectsOfType<BoxCollider>()) {
    // Walls and cover stand still; a collider that moves with a body (a drop) or with something
    // that walks (a soldier's hit zones) is drawn from the frames instead.
    if (!box->isActiveAndEnabled() || box->isTrigger() || box->attachedRigidbody() != nullptr) continue;
    if (box->GetComponentInParent<NavMeshAgent>(true) != nullptr) continue;
    const Bounds bounds = box->bounds();
    if (!first) out += ',';
    first = false;
    out += R"({"name":)";
    out += Quoted(box->gameObject().name());
    out += R"(,"center":)";
    Vector(out, bounds.center);
    out += R"(,"size":)";
    Vector(out, bounds.size());
    out += R"(,"kind":")";
    out += BoxKind(bounds.size());
    out += R"("})";
  }
  out += R"(],"sky":)";
  const Material* sky = RenderSettings::skybox();
  if (sky == nullptr) {
    out += "null";
  } else {
    out += R"({"name":)";
    out += Quoted(sky->name());
    out += R"(,"texture":)";
    const Texture* texture = sky->mainTexture();
    out += texture != nullptr ? Quoted(texture->name()) : std::string("null");
    out += '}';
  }
  out += '}';
  return out;
}

}  // namespace fieldops::serve
