#pragma once
// A fingerprint of the content data a game plays with, for the records that must not mix two
// balances: 16 hex digits over every data file's name and bytes, in name order. The same files
// give the same hash whether built in or read from a folder, on every machine; any changed byte
// changes it.

#include <string>

#include "content/content_source.h"

namespace fieldops {

std::string ContentHash(const ContentSource& source);

}  // namespace fieldops
