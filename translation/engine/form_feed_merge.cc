#include "engine/form_feed_merge.h"

namespace obc {

namespace {

constexpr char kFormFeed = '\f';

bool IsWhiteSpace(char c) { return c == '\n' || c == '\t' || c == ' '; }

}  // namespace

void MergeFormFeeds(std::string_view input, char* last_significant, std::string* out) {
  for (std::size_t i = 0; i < input.size();) {
    if (*last_significant == kFormFeed) {
      std::size_t j = i;
      while (j < input.size() && IsWhiteSpace(input[j])) ++j;
      if (j < input.size() && input[j] == kFormFeed) {
        i = j + 1;  // the white space and the second form feed go
        continue;
      }
    }
    const char c = input[i++];
    out->push_back(c);
    if (*last_significant != kFormFeed || !IsWhiteSpace(c)) *last_significant = c;
  }
}

}  // namespace obc
