#pragma once
// Entity tags for the page's files, so a reload revalidates each file with one small request:
// every file's tag is worked out once from its bytes, and a request whose If-None-Match names it
// gets 304 Not Modified without the body.

#include <string>
#include <string_view>

namespace fieldops::serve {

/// A strong entity tag for `bytes`, quoted as it goes on the wire. The same bytes give the same
/// tag in every run of the program, so a browser's cached copy stays valid across restarts.
std::string EntityTagOf(std::string_view bytes);

/// Whether an If-None-Match header's value matches `tag` (a strong tag as EntityTagOf writes
/// it): "*", or a comma-separated list of tags one of which has the same opaque part (a weak
/// "W/" tag matches too, as the header's weak comparison says). A value that is not a well-formed
/// list matches nothing, so the file is sent whole.
bool NoneMatchHits(std::string_view header, std::string_view tag);

}  // namespace fieldops::serve
