#pragma once
// ContentError: a data asset that cannot be used. The message names the file and the field
// ("weapons.json: catalogue[3].upgrades.maxDamage: expected a number, found a string"), so a
// designer who broke the balance while editing JSON knows where to look without a debugger.

#include <stdexcept>
#include <string>
#include <string_view>

namespace fieldops {

class ContentError : public std::runtime_error {
 public:
  ContentError(std::string_view file, std::string_view field, std::string_view problem)
      : std::runtime_error(Compose(file, field, problem)), file_(file), field_(field) {}

  /// The data file, by its name in the data folder ("weapons.json").
  const std::string& file() const { return file_; }
  /// The path of the field inside it ("catalogue[3].upgrades.maxDamage"); empty when the
  /// problem is the file as a whole.
  const std::string& field() const { return field_; }

 private:
  static std::string Compose(std::string_view file, std::string_view field, std::string_view problem) {
    std::string message(file);
    if (!field.empty()) message.append(": ").append(field);
    message.append(": ").append(problem);
    return message;
  }

  std::string file_;
  std::string field_;
};

}  // namespace fieldops
