#include "engine/file_conversion.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace obc {
namespace {

namespace fs = std::filesystem;

// Stands in for the line conversion: the text is the line itself, each cell
// an 'X' ('@' for a blank, line feeds kept).
void EchoTranslator(std::string_view line, LineOutputs* out) {
  out->text.assign(line);
  for (char c : line) out->cells.push_back(c == '\n' ? '\n' : c == ' ' ? '@' : 'X');
}

class FileConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("file-conversion-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    request_.input_path = (dir_ / "in.txt").string();
    request_.text_path = (dir_ / "out.txt").string();
    request_.cell_path = (dir_ / "out.brl").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  void WriteInput(std::string_view bytes) {
    std::ofstream(request_.input_path, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  Result<FileConversionResult> Convert(const LineTranslator& translate = EchoTranslator,
                                       const FileProgress& progress = nullptr) {
    return ConvertFile(request_, translate, progress);
  }

  fs::path dir_;
  FileConversion request_;
};

TEST_F(FileConversionTest, LinesEndAtCrLfOnlyAndTheLastLineIsTranslatedToo) {
  const struct {
    std::string input;
    std::size_t width;
    const char* text;
    const char* cells;
  } cases[] = {
      {"ab cd\r\nef\r\n", 40, "ab cd\nef\n\n", "XX@XX\nXX\n\n"},
      {"ab\ncd", 40, "ab\ncd\n", "XX\nXX\n"},   // bare LF stays in the line
      {"a\rb\r\n", 40, "a\rb\n\n", "XXX\n\n"},  // lone CR stays as well
      {"", 40, "\n", "\n"},                     // an empty input: one empty line
      {"abcdefgh\r\n", 3, "abc\ndef\ngh\n\n", "XXX\nXXX\nXX\n\n"},
  };
  for (const auto& c : cases) {
    WriteInput(c.input);
    request_.width = c.width;
    ASSERT_TRUE(Convert().ok());
    EXPECT_EQ(Read(request_.text_path), c.text) << c.input;
    EXPECT_EQ(Read(request_.cell_path), c.cells) << c.input;
  }
}

TEST_F(FileConversionTest, LongLinesAreCutAfter1023Bytes) {
  WriteInput(std::string(2050, 'a'));
  std::vector<std::size_t> lengths;
  ASSERT_TRUE(
      Convert([&](std::string_view line, LineOutputs*) { lengths.push_back(line.size()); }).ok());
  EXPECT_EQ(lengths, (std::vector<std::size_t>{1023, 1023, 5}));  // 4 bytes and a line feed
}

// The lines of `input` as the conversion defines them, read byte by byte:
// each with the input position after it. `line_feed_lines`: lines end at a
// line feed instead of at CR LF.
std::vector<std::pair<std::string, uint64_t>> LinesByteByByte(std::string_view input,
                                                              bool line_feed_lines) {
  std::vector<std::pair<std::string, uint64_t>> lines;
  std::string line;
  std::size_t i = 0;
  while (true) {
    bool ended = false;
    while (line.size() < 1023 && i < input.size()) {
      const char c = input[i++];
      if (line_feed_lines && c == '\n') {
        line += '\n';
        ended = true;
        break;
      }
      if (!line_feed_lines && c == '\r' && i < input.size() && input[i] == '\n') {
        ++i;
        line += '\n';
        ended = true;
        break;
      }
      line += c;
    }
    if (!ended && line.size() < 1023) break;
    lines.emplace_back(line, i);
    line.clear();
  }
  lines.emplace_back(line + "\n", i);  // the last, unfinished line
  return lines;
}

TEST_F(FileConversionTest, LinesAcrossReadBlocksAreTheLinesOfTheBytes) {
  // Lines of every length up to beyond the cut, ending in CR LF, a bare LF,
  // a lone CR or nothing (running into the next), over several read blocks;
  // the input ends in a CR. Read with either kind of line end.
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> length(0, 1500), ending(0, 3);
  std::string input;
  while (input.size() < 900000) {
    input.append(static_cast<std::size_t>(length(rng)), static_cast<char>('a' + input.size() % 26));
    static constexpr const char* kEndings[] = {"\r\n", "\n", "\r", ""};
    input += kEndings[ending(rng)];
  }
  // At the end of every 64 KB a CR followed by its LF or by a letter, or a
  // line feed as the last byte, so that reads in blocks of any such size
  // meet each at a block's end.
  for (std::size_t at = 65536; at < input.size(); at += 65536) {
    switch (at / 65536 % 3) {
      case 0:
        input[at - 1] = '\r';
        input[at] = '\n';
        break;
      case 1:
        input[at - 1] = '\r';
        input[at] = 'x';
        break;
      default:
        input[at - 1] = '\n';
    }
  }
  input += '\r';
  WriteInput(input);
  for (const bool line_feed_lines : {false, true}) {
    request_.line_feed_lines = line_feed_lines;
    std::vector<std::pair<std::string, uint64_t>> seen;
    std::string line_seen;
    ASSERT_TRUE(Convert([&](std::string_view line, LineOutputs*) { line_seen = line; },
                        [&](uint64_t read, uint64_t) {
                          if (read != 0) seen.emplace_back(line_seen, read);
                          return true;
                        })
                    .ok());
    seen.emplace_back(line_seen, input.size());
    const auto expected = LinesByteByByte(input, line_feed_lines);
    ASSERT_EQ(seen.size(), expected.size()) << "line feed lines: " << line_feed_lines;
    for (std::size_t i = 0; i < seen.size(); ++i) {
      ASSERT_EQ(seen[i], expected[i]) << "line " << i << ", line feed lines: " << line_feed_lines;
    }
  }
}

TEST_F(FileConversionTest, BothFilesKeepTheSameNumberOfLines) {
  // The cells wrap into two lines while the text fits into one.
  WriteInput("abc\r\nd\r\n");
  request_.width = 4;
  ASSERT_TRUE(Convert([](std::string_view line, LineOutputs* out) {
                out->text.assign(line);
                out->cells.assign(line == "abc\n" ? "XXXXXX\n" : line == "d\n" ? "X\n" : "\n");
              }).ok());
  EXPECT_EQ(Read(request_.text_path), "abc\n\nd\n\n");
  EXPECT_EQ(Read(request_.cell_path), "XXXX\nXX\nX\n\n");
}

// A translation that writes no line feed for the line end (as a rule of the
// table may) leaves its text to the following lines; at the end of the input
// what is left is written as the last line of both files, not dropped.
TEST_F(FileConversionTest, TextLeftWithoutALineFeedEndsTheFiles) {
  WriteInput("ab\r\ncd\r\n");
  ASSERT_TRUE(Convert([](std::string_view line, LineOutputs* out) {
                for (const char c : line) out->text.push_back(c == '\n' ? ' ' : c);
                out->cells.assign(out->text.size(), 'X');
              }).ok());
  EXPECT_EQ(Read(request_.text_path), "ab cd  \n");
  EXPECT_EQ(Read(request_.cell_path), "XXXXXXX\n");
}

TEST_F(FileConversionTest, ProgressFollowsEveryLineThenZeroAndCanStop) {
  WriteInput("one\r\ntwo\r\nthree");
  std::vector<std::pair<uint64_t, uint64_t>> calls;
  auto result = Convert(EchoTranslator, [&](uint64_t read, uint64_t total) {
    calls.emplace_back(read, total);
    return true;
  });
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(*result, FileConversionResult::kDone);
  const std::vector<std::pair<uint64_t, uint64_t>> expected = {{5, 15}, {10, 15}, {0, 15}};
  EXPECT_EQ(calls, expected);

  calls.clear();
  result = Convert(EchoTranslator, [&](uint64_t read, uint64_t total) {
    calls.emplace_back(read, total);
    return false;
  });
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(*result, FileConversionResult::kStopped);
  EXPECT_EQ(calls, (std::vector<std::pair<uint64_t, uint64_t>>{{5, 15}, {0, 15}}));
  EXPECT_EQ(Read(request_.text_path), "one\n");  // what was written stays
}

TEST_F(FileConversionTest, UnopenableFilesWriteNothingAndKeepEarlierOutputs) {
  WriteInput("abc\r\n");
  std::ofstream(request_.text_path) << "earlier text";
  request_.cell_path = (dir_ / "no/such/folder/out.brl").string();
  EXPECT_FALSE(Convert().ok());
  EXPECT_EQ(Read(request_.text_path), "earlier text");

  fs::remove(request_.text_path);
  EXPECT_FALSE(Convert().ok());
  EXPECT_FALSE(fs::exists(request_.text_path));  // made by the call, so removed again

  request_.input_path = (dir_ / "missing.txt").string();
  request_.cell_path = (dir_ / "out.brl").string();
  EXPECT_FALSE(Convert().ok());
  EXPECT_FALSE(fs::exists(request_.cell_path));

  // A folder as the input cannot be read as a file either.
  request_.input_path = (dir_ / "folder").string();
  fs::create_directory(request_.input_path);
  EXPECT_FALSE(Convert().ok());
  EXPECT_FALSE(fs::exists(request_.text_path));
  EXPECT_FALSE(fs::exists(request_.cell_path));
}

// A read that fails part way is a failure, not the end of the input. (The
// process's own memory file fails its first read: address 0 is not mapped.)
TEST_F(FileConversionTest, AReadErrorFailsTheConversion) {
  request_.input_path = "/proc/self/mem";
  const Result<FileConversionResult> result = Convert();
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.status().message().find("cannot read /proc/self/mem"), std::string::npos)
      << result.status().message();
}

}  // namespace
}  // namespace obc
