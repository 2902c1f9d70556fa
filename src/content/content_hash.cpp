/*
 * Condenses the name, size and bytes of each data file into one 64-bit FNV-1a value and writes it
 * as hex text. ContentHash takes either the embedded files or the folder's .json files and feeds
 * them one after another into the same hash, so their order counts.
 */
#include "content/content_hash.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "embedded/content.h"

namespace fieldops {

namespace {

/// FNV-1a, 64 bits: a fingerprint, not a defence against a forged file.
struct Fnv1a {
  std::uint64_t value = 0xcbf29ce484222325ULL;
  void Add(std::string_view bytes) {
    for (const char c : bytes) {
      // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which
      // would change the hash between machines.
      value ^= static_cast<unsigned char>(c);
      value *= 0x100000001b3ULL;
    }
  }
  void AddFile(std::string_view name, std::string_view bytes) {
    Add(name);
    // The explicit length is needed: read as a C string, this would be empty.
    Add(std::string_view("\0", 1));
    Add(std::to_string(bytes.size()));
    Add(std::string_view("\0", 1));
    Add(bytes);
  }
};

}  // namespace

std::string ContentHash(const ContentSource& source) {
  Fnv1a hash;
  if (source.builtIn()) {
    for (const std::string_view name : embedded::content::Names()) {
      hash.AddFile(name, embedded::content::Find(name).value_or(std::string_view()));
    }
  } else {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(source.folder(), error), end; !error && it != end; it.increment(error)) {
      if (it->is_regular_file(error) && it->path().extension() == ".json") files.push_back(it->path());
    }
    // A directory is listed in no fixed order, and the hash depends on order.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      std::ifstream in(file, std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      hash.AddFile(file.filename().string(), bytes);
    }
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i) {
    text[static_cast<std::size_t>(i)] = kDigits[hash.value & 0xf];
    hash.value >>= 4;
  }
  return text;
}

}  // namespace fieldops
