#pragma once
// Application: what the game asks of the host — open an external link, quit.
//
// Links go to a LinkOpener. The default one records the address and writes it to the debug log;
// it never hands text to a shell, so an address cannot run anything. A host (the terminal front
// end) may install its own opener.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fieldops {

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  virtual void Open(std::string_view url) = 0;
};

/// Records every address it is asked to open.
class RecordingLinkOpener : public LinkOpener {
 public:
  void Open(std::string_view url) override;
  const std::vector<std::string>& opened() const { return opened_; }
  void Clear() { opened_.clear(); }

 private:
  std::vector<std::string> opened_;
};

class Application {
 public:
  /// Opens `url` through the current link opener.
  static void OpenURL(std::string_view url);
  /// Replaces the link opener (null restores the default recording one).
  static void SetLinkOpener(std::shared_ptr<LinkOpener> opener);
  /// The default opener, whose record tests read.
  static RecordingLinkOpener& defaultLinkOpener();
  /// Asks the current engine to quit: every component gets OnApplicationQuit and the preference
  /// store is saved; the host loop stops stepping afterwards.
  static void Quit();
};

}  // namespace fieldops
