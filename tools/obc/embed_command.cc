// obc embed: copying the sources or dependent files of a compiled rule table
// into it again, from a folder.
#include <ostream>

#include "commands.h"
#include "embedded/embedding.h"

namespace obc::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: obc embed source|depend TABLE [FOLDER]\n"
    "\n"
    "Copies the sources or the dependent files of the compiled rule table\n"
    "TABLE into it, each read from FOLDER (default: TABLE's folder) under its\n"
    "name without folder. A file whose size differs from the one recorded\n"
    "when TABLE was compiled, or that is missing, is reported; the table then\n"
    "marks its copies of that kind as not intact.\n";

int RunEmbed(std::span<const std::string> args, Streams& io) {
  const Arguments a(args, {});
  if (!a.error().empty()) return UsageError(kEmbedCommand, a.error(), io);
  const std::vector<std::string>& p = a.positionals();
  if (p.size() < 2 || p.size() > 3) {
    return UsageError(kEmbedCommand, "expected source|depend, TABLE and an optional FOLDER", io);
  }
  embedded::EmbedRequest request;
  if (p[0] == "source") {
    request.kind = embedded::FileKind::kSources;
  } else if (p[0] == "depend") {
    request.kind = embedded::FileKind::kDependents;
  } else {
    return UsageError(kEmbedCommand, "expected source or depend, not " + p[0], io);
  }
  request.rule_path = p[1];
  request.folder = p.size() == 3 ? p[2] : std::string();
  request.interactive = true;
  if (!embedded::EmbedFiles(request).intact) {
    io.err << "obc embed: " << p[1] << ": not every file could be embedded whole\n";
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace

const Command kEmbedCommand = {"embed", "copy a rule table's files into it again", kUsage,
                               RunEmbed};

}  // namespace obc::cli
