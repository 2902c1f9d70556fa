/*
 * Answers request targets from a table of files in memory. Add and AddOwned both end in Put, which
 * stores a view of the bytes beside their entity tag; Find cuts the query, decodes the path and
 * looks up what is left by exact name. Find hands out views into the table, so replacing a file
 * ends the life of the tag, and of any owned body, returned for it earlier.
 */
#include "serve/static_files.h"

#include <array>
#include <utility>

#include "serve/entity_tag.h"

namespace fieldops::serve {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The size test comes first so that the subtraction cannot wrap for a text shorter than the
// ending.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

void StaticFiles::Put(std::string_view name, std::string_view bytes) {
  files_[std::string(name)] = Entry{bytes, EntityTagOf(bytes)};
}

void StaticFiles::Add(std::string_view name, std::string_view bytes) {
  // Drops the copy an earlier AddOwned kept. The old entry views freed bytes until Put overwrites
  // it, and `bytes` must not point into that copy.
  owned_.erase(std::string(name));
  Put(name, bytes);
}

void StaticFiles::AddOwned(std::string_view name, std::string bytes) {
  // Put views the stored string, not the argument, so the move comes first. Map nodes stay in
  // place, so adding other files leaves this view valid.
  auto& stored = owned_[std::string(name)];
  stored = std::move(bytes);
  Put(name, stored);
}

std::optional<std::string> StaticFiles::DecodePath(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    char c = path[i];
    if (c == '%') {
      // Both digits must exist: "%4" fails here (0 + 2 >= 2), "%41" passes.
      if (i + 2 >= path.size()) return std::nullopt;
      const int high = HexDigit(path[i + 1]);
      const int low = HexDigit(path[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      // "%2F" gives 2 * 16 + 15 = 47, a '/'. Output is not decoded again, so "%252F" ends as
      // "%2F".
      c = static_cast<char>(high * 16 + low);
      i += 2;
    }
    // Tested after decoding, so a raw NUL and "%00" are both refused.
    if (c == '\0') return std::nullopt;
    out.push_back(c);
  }
  return out;
}

std::optional<StaticFile> StaticFiles::Find(std::string_view target) const {
  // Cut before decoding, so an encoded "%3F" stays part of the name instead of starting a query.
  const std::size_t end = target.find_first_of("?#");
  std::optional<std::string> path = DecodePath(target.substr(0, end));
  if (!path || path->empty() || path->front() != '/') return std::nullopt;
  if (path->back() == '/') *path += "index.html";
  const auto it = files_.find(std::string_view(*path).substr(1));
  if (it == files_.end()) return std::nullopt;
  return StaticFile{it->second.bytes, ContentTypeOf(it->first), it->second.entityTag};
}

std::string_view StaticFiles::ContentTypeOf(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".webmanifest", "application/manifest+json"},
      {".txt", "text/plain; charset=utf-8"},
      {".woff2", "font/woff2"},
  }};
  for (const auto& [extension, type] : kTypes) {
    // Case counts and only the ending matters: "app.js.map" gets the fallback type.
    if (EndsWith(name, extension)) return type;
  }
  return "application/octet-stream";
}

}  // namespace fieldops::serve
