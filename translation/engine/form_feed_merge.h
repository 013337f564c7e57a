// Merging of form feeds: white space between two form feeds is dropped with
// the second one, so that a document's page breaks never give empty pages.
// The last significant character is remembered across lines (per table), so
// a run of blank lines that ends in a form feed is dropped even when it
// spans several calls, as far as what is still to come can be seen.
#pragma once

#include <string>
#include <string_view>

namespace obc {

// Copies `input` to `out` with form feeds merged. `last_significant` is the
// table's last significant character, read and updated.
void MergeFormFeeds(std::string_view input, char* last_significant, std::string* out);

}  // namespace obc
