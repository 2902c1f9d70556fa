#pragma once
// What a mission record names its origin by: the program's version and a hash of the content
// data it played with (content/content_hash.h). Records of different builds or data are kept
// apart by these two.

#include <string>

namespace fieldops {

/// The program's version ("0.1").
std::string ProgramVersion();

/// The hash of the content the game plays with: the folder `contentDir`, or the content built
/// into the program when it is empty.
std::string PlayedContentHash(const std::string& contentDir);

}  // namespace fieldops
