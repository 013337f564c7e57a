// Extraction: writing the embedded copies of one kind back to files, and
// deleting such files again.
//
// Overwrite modes: 0 does nothing; 1 writes missing files and asks before
// replacing one (interactive) or keeps it; 3 always writes; any other mode
// writes missing files, replaces a file older than the embedded copy without
// asking, and asks (interactive) or keeps it otherwise.
//
// A file is written under a temporary name in its folder and renamed when it
// is complete, so a failure never leaves a cut file under the final name.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "embedded/embedded_entries.h"
#include "embedded/embedding.h"
#include "platform/messages.h"

namespace obc::embedded {

inline constexpr int kOverwriteNothing = 0;
inline constexpr int kOverwriteAsk = 1;
inline constexpr int kOverwriteIfOlder = 2;
inline constexpr int kOverwriteAlways = 3;

struct ExtractRequest {
  std::string rule_path;
  FileKind kind = FileKind::kSources;
  std::string folder;  // empty: the rule file's folder; not used with path_of
  FilePathFunction path_of;
  int mode = kOverwriteIfOlder;
  bool interactive = false;
  platform::WindowHandle owner = nullptr;
  // When set and it gives a value for a file, that value decides whether the
  // file is written, instead of the mode; a file it refuses is passed over
  // without a word (for updating, and for taking out one file).
  std::function<std::optional<bool>(std::size_t index, const std::string& path)> decide;
};

struct ExtractOutcome {
  bool done = false;               // the result of the exports: done and the kind intact
  std::vector<std::string> names;  // of the files handled (main source renamed)
  std::vector<std::string> paths;
};

ExtractOutcome ExtractFiles(const ExtractRequest& request);

// The names of one kind as extraction writes them (the main source under the
// rule file's name), and their paths in `folder` (empty: the rule file's
// folder; "" for an unusable name). Nothing when the table cannot be read.
struct ExtractedNames {
  std::vector<std::string> names;
  std::vector<std::string> paths;
};
std::optional<ExtractedNames> ExtractedFileNames(const std::string& rule_path, FileKind kind,
                                                 const std::string& folder);

// Deletes the extracted files of one kind from `folder` (missing files are
// ignored); an unusable name is reported and skipped.
void DeleteExtractedFiles(const std::string& rule_path, FileKind kind, const std::string& folder);

// Refreshes the extracted files in `folder`: without a password, the sources
// present there are renewed (missing ones stay missing); the dependent files
// marked in the update mask (and the function library) are renewed, and
// missing dependent files are written. Result as the extraction of the
// dependent files.
bool UpdateExtractedFiles(const std::string& rule_path, const std::string& folder);

}  // namespace obc::embedded
