#include "math/modifier_pass.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "math/markup_scan.h"

namespace obc::math {

namespace {

constexpr std::string_view kOverset = "\\overset";
constexpr std::string_view kUnderset = "\\underset";
constexpr std::string_view kSet = "\\obcset ";
constexpr std::string_view kUnder = "\\obcunr ";
constexpr std::string_view kOver = "\\obcovr ";
constexpr std::string_view kClose = "\\obccls ";
constexpr std::size_t kTokenSize = 8;
static_assert(kSet.size() == kTokenSize && kUnder.size() == kTokenSize &&
              kOver.size() == kTokenSize && kClose.size() == kTokenSize);

// An over or under construct found in the line. The script group's content
// is [script_begin, script_end), the base group's [base_begin, base_end);
// `end` is the base group's closing brace.
struct Construct {
  std::size_t start;
  bool over;
  std::size_t script_begin, script_end;
  std::size_t base_begin, base_end;
  std::size_t end;
};

// The first construct that starts in [from, range_end), with both groups
// closed before range_end. Only the first name counts: when its groups do not
// close in the range, there is no construct.
std::optional<Construct> FindConstruct(std::string_view line, std::size_t from,
                                       std::size_t range_end) {
  const std::string_view range = line.substr(0, range_end);
  std::size_t p = range.find('\\', from);
  while (p != std::string_view::npos && !StartsWithAt(range, p, kOverset) &&
         !StartsWithAt(range, p, kUnderset)) {
    p = range.find('\\', p + 1);
  }
  if (p == std::string_view::npos) return std::nullopt;
  const std::size_t open1 = range.find('{', p);
  if (open1 == std::string_view::npos) return std::nullopt;
  const std::size_t close1 = GroupEnd(range, open1, '{', '}');
  if (close1 == kNoPosition) return std::nullopt;
  const std::size_t open2 = range.find('{', close1 + 1);
  if (open2 == std::string_view::npos) return std::nullopt;
  const std::size_t close2 = GroupEnd(range, open2, '{', '}');
  if (close2 == kNoPosition) return std::nullopt;
  return Construct{p,     StartsWithAt(range, p, kOverset), open1 + 1, close1, open2 + 1, close2,
                   close2};
}

// The modifier tree lives in one arena; nodes refer to their children by
// index, and an empty child list is an absent one. Building, writing and
// releasing the tree need no recursion, however deep the constructs nest.
using NodeList = std::vector<uint32_t>;

struct Node {
  bool is_text = false;
  std::string text;
  NodeList base;
  NodeList under;
  NodeList over;
};

class Tree {
 public:
  explicit Tree(std::string_view line) : line_(line) {}

  // A node for `c` whose lists are built from its groups, recursively.
  uint32_t BuildConstruct(const Construct& c) {
    const uint32_t root = NewNode();
    Pending(root, c);
    while (!pending_.empty()) {
      const Work work = pending_.back();
      pending_.pop_back();
      BuildList(work);
    }
    return root;
  }

  Node& at(uint32_t index) { return nodes_[index]; }

  // Writes the node depth first.
  std::string Write(uint32_t root) const {
    std::string out;
    struct Item {
      uint32_t node;
      std::string_view token;  // written instead of a node when not empty
    };
    std::vector<Item> stack = {{root, {}}};
    while (!stack.empty()) {
      const Item item = stack.back();
      stack.pop_back();
      if (!item.token.empty()) {
        out += item.token;
        continue;
      }
      const Node& n = nodes_[item.node];
      if (n.is_text) {
        out += n.text;
        continue;
      }
      // Pushed in reverse of the written order.
      if (!n.base.empty()) stack.push_back({0, kClose});
      PushReversed(stack, n.over);
      if (!n.over.empty()) stack.push_back({0, kOver});
      PushReversed(stack, n.under);
      if (!n.under.empty()) stack.push_back({0, kUnder});
      PushReversed(stack, n.base);
      if (!n.base.empty()) stack.push_back({0, kSet});
    }
    return out;
  }

 private:
  struct Work {
    uint32_t node;
    NodeList Node::*list;
    std::size_t begin;
    std::size_t end;
  };

  template <typename Stack>
  static void PushReversed(Stack& stack, const NodeList& list) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) stack.push_back({*it, {}});
  }

  uint32_t NewNode() {
    nodes_.emplace_back();
    return static_cast<uint32_t>(nodes_.size() - 1);
  }

  uint32_t NewText(std::string_view text) {
    const uint32_t index = NewNode();
    nodes_[index].is_text = true;
    nodes_[index].text = text;
    return index;
  }

  // The script group fills the over list of an over construct and the under
  // list of an under construct; the base group fills the base list.
  void Pending(uint32_t node, const Construct& c) {
    pending_.push_back({node, c.over ? &Node::over : &Node::under, c.script_begin, c.script_end});
    pending_.push_back({node, &Node::base, c.base_begin, c.base_end});
  }

  void BuildList(const Work& work) {
    NodeList list;
    std::size_t pos = work.begin;
    while (const std::optional<Construct> c = FindConstruct(line_, pos, work.end)) {
      if (c->start > pos) list.push_back(NewText(line_.substr(pos, c->start - pos)));
      const uint32_t child = NewNode();
      Pending(child, *c);
      list.push_back(child);
      pos = c->end + 1;
    }
    const std::string_view rest = line_.substr(pos, work.end - pos);
    if (rest.find_first_not_of('}') != std::string_view::npos) list.push_back(NewText(rest));
    nodes_[work.node].*work.list = std::move(list);
  }

  std::string_view line_;
  std::vector<Node> nodes_;
  std::vector<Work> pending_;
};

// Merges a nested construct into the root where braille writes them as one:
// an over inside an under (or the reverse) gives both parts to the root, and a
// root whose only base is a plain construct takes that construct's base.
void Simplify(Tree& tree, uint32_t root_index) {
  Node& root = tree.at(root_index);
  if (root.base.size() == 1) {
    Node& base = tree.at(root.base[0]);
    if (!root.under.empty() && root.over.empty() && base.under.empty() && base.over.size() == 1) {
      root.over = std::move(base.over);
      base.over.clear();
    }
  }
  if (root.base.size() == 1) {
    Node& base = tree.at(root.base[0]);
    if (root.under.empty() && !root.over.empty() && base.under.size() == 1 && base.over.empty()) {
      root.under = std::move(base.under);
      base.under.clear();
    }
  }
  if (root.base.size() == 1) {
    Node& base = tree.at(root.base[0]);
    if (!base.base.empty() && base.under.empty() && base.over.empty()) {
      NodeList inner = std::move(base.base);
      base.base.clear();
      root.base = std::move(inner);
    }
  }
}

// Flattens a written construct left to right. A run is a stretch of
// consecutive `\obcset ` tokens; K counts the run's tokens still standing and
// C the `\obccls ` tokens met since the run began. A `\obccls ` followed by an
// over or under token T closes one level: one `\obcset ` of the run goes, and
// the `\obccls ` becomes C copies of T. The run's tokens are kept as a count
// and written at the end, so taking one away costs nothing.
std::string Flatten(std::string_view written) {
  struct SetBlock {
    std::size_t pos;    // where in `out` the run's tokens stand
    std::size_t count;  // K
  };
  std::string out;
  std::vector<SetBlock> blocks;
  bool in_run = false;
  std::size_t closes = 0;  // C
  std::size_t i = 0;
  while (i < written.size()) {
    if (StartsWithAt(written, i, kSet)) {
      if (in_run) {
        ++blocks.back().count;
      } else {
        blocks.push_back({out.size(), 1});
        closes = 0;
        in_run = true;
      }
      i += kTokenSize;
    } else if (StartsWithAt(written, i, kClose)) {
      in_run = false;
      ++closes;
      const std::size_t next = i + kTokenSize;
      const bool over = StartsWithAt(written, next, kOver);
      const bool under = StartsWithAt(written, next, kUnder);
      if (!blocks.empty() && blocks.back().count >= 1 && (over || under)) {
        --blocks.back().count;
        for (std::size_t k = 0; k < closes; ++k) out += over ? kOver : kUnder;
      } else {
        out += kClose;
      }
      i = next;
    } else {
      in_run = false;
      out += written[i++];
    }
  }

  std::size_t total = out.size();
  for (const SetBlock& b : blocks) total += b.count * kTokenSize;
  std::string flat;
  flat.reserve(total);
  std::size_t copied = 0;
  for (const SetBlock& b : blocks) {
    flat.append(out, copied, b.pos - copied);
    for (std::size_t k = 0; k < b.count; ++k) flat += kSet;
    copied = b.pos;
  }
  flat.append(out, copied, std::string::npos);
  return flat;
}

}  // namespace

void ModifierPass(std::string& line) {
  struct Record {
    std::size_t start;
    std::size_t end;
    std::string flat;
  };
  std::vector<Record> records;
  std::size_t from = 0;
  while (const std::optional<Construct> c = FindConstruct(line, from, line.size())) {
    Tree tree(line);
    const uint32_t root = tree.BuildConstruct(*c);
    Simplify(tree, root);
    const std::string written = tree.Write(root);
    if (!written.empty()) records.push_back({c->start, c->end, Flatten(written)});
    from = c->end;
  }
  if (records.empty()) return;

  std::string out;
  std::size_t copied = 0;
  for (const Record& r : records) {
    out.append(line, copied, r.start - copied);
    out += r.flat;
    copied = r.end + 1;
  }
  out.append(line, copied, std::string::npos);
  line = std::move(out);
}

}  // namespace obc::math
