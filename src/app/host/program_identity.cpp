/*
 * Hands out the build's version macro and hashes whichever content source the folder argument
 * selects.
 */
#include "app/host/program_identity.h"

#include "content/content_hash.h"

namespace fieldops {

std::string ProgramVersion() { return FIELDOPS_VERSION; }

std::string PlayedContentHash(const std::string& contentDir) {
  return ContentHash(contentDir.empty() ? ContentSource::BuiltIn() : ContentSource::Folder(contentDir));
}

}  // namespace fieldops
