/*
 * Runs scripts/web-font as a child process and checks the font it writes against the texts of the
 * content and the code. One test builds the font, reads its character map back with Python, and
 * looks up each code point the text scan yields. The other gives the script a content folder of
 * its own with a character it must refuse. Each test works in its own temporary folder, which also
 * receives the captured output.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "backends/sdl/utf8.h"
#include "tests/support/run_program.h"

namespace {

using testing_support::Quote;
using testing_support::ReadAll;
using testing_support::SourcePath;
using testing_support::TempDir;

// Code points of UTF-8 text; a broken sequence fails the test, since the
// loader would refuse such a file too.
std::vector<char32_t> CodePoints(const std::string& text, const std::string& where) {
  std::vector<char32_t> points;
  for (size_t i = 0; i < text.size();) {
    const sdl::Utf8Point point = sdl::Utf8At(text, i);
    if (!point.wellFormed) {
      ADD_FAILURE() << where << ": not UTF-8 at byte " << i;
      return points;
    }
    points.push_back(point.code);
    // Steps by the length of the sequence, not by one byte: "aé" is read at bytes 0 and 1 and ends
    // at 3, giving two points.
    i += point.length;
  }
  return points;
}

struct ShellRun {
  int status;
  std::string err;
};

ShellRun Shell(const std::string& command, const TempDir& work) {
  const auto err = work.path / "stderr.txt";
  // The redirection is appended to the text, so in a "cd … && …" line it applies to the last
  // command only.
  const int status = std::system((command + " 2>" + Quote(err.string())).c_str());
  // A command ended by a signal has no exit code and is reported as -1, which cannot pass for
  // success.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(err)};
}

// The code points the font maps to glyphs, read with fontTools.
std::set<char32_t> Cmap(const std::filesystem::path& font, const TempDir& work) {
  const auto list = work.path / "cmap.txt";
  const ShellRun run = Shell("/usr/bin/python3 -c " +
                            Quote("import sys\nfrom fontTools.ttLib import TTFont\n"
                                  "print('\\n'.join(str(c) for c in TTFont(sys.argv[1]).getBestCmap()))") +
                            " " + Quote(font.string()) + " >" + Quote(list.string()),
                        work);
  // ASSERT cannot be used in a function that returns a value, so a failed run goes on from here;
  // with nothing listed the set stays empty, which the caller asserts against.
  EXPECT_EQ(run.status, 0) << run.err;
  std::set<char32_t> points;
  std::ifstream in(list);
  for (unsigned long point; in >> point;) points.insert(static_cast<char32_t>(point));
  return points;
}

// The string literals of C++ source, escapes left as written (they are ASCII).
std::vector<std::string> StringLiterals(const std::string& code) {
  std::vector<std::string> literals;
  for (size_t i = 0; i < code.size(); ++i) {
    if (code[i] == '\'') {  // a character literal may be '"'
      i = code.find('\'', i + 1 + (code[i + 1] == '\\'));
      // Leaving the loop matters: npos plus the loop's increment wraps to 0 and would scan the
      // text again without end.
      if (i == std::string::npos) break;
    } else if (code[i] == '"') {
      std::string literal;
      for (++i; i < code.size() && code[i] != '"' && code[i] != '\n'; ++i) {
        // Copies the backslash and steps past it, so the next line takes the escaped character
        // unchecked and a \" does not end the literal.
        if (code[i] == '\\') literal += code[i++];
        literal += code[i];
      }
      literals.push_back(literal);
    } else if (code.compare(i, 2, "//") == 0) {
      i = code.find('\n', i);
      if (i == std::string::npos) break;
    }
  }
  return literals;
}

// Every text the game can put on screen, with where it comes from: the
// strings of the content's JSON (labels, localized messages, dial letters),
// and the string literals of the game code (hint rows, messages set in code).
std::vector<std::pair<std::string, std::string>> Texts() {
  std::vector<std::pair<std::string, std::string>> texts;
  // A std::function rather than auto, because the lambda calls itself by name.
  std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& node,
                                                                            const std::string& where) {
    if (node.is_string()) texts.emplace_back(node.get<std::string>(), where);
    if (!node.is_structured()) return;
    for (const auto& [key, value] : node.items()) {
      // Object keys count as texts too; for an array, items() gives the indices as keys, which are
      // no text of the file.
      if (node.is_object()) texts.emplace_back(key, where);
      walk(value, where);
    }
  };
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SourcePath("content")))
    if (entry.path().extension() == ".json") walk(nlohmann::json::parse(ReadAll(entry.path()), nullptr, true, true), entry.path());
  for (const char* code : {"game", "engine/ads"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourcePath(code)))
      for (const std::string& literal : StringLiterals(ReadAll(entry.path()))) texts.emplace_back(literal, entry.path());
  return texts;
}

TEST(WebFont, TheSubsetHasAGlyphForEveryCharacterOfEveryTextAndForPrintableAscii) {
  TempDir work;
  const auto font = work.path / "japanese.ttf";
  const ShellRun made = Shell("cd " + Quote(SourcePath("")) + " && scripts/web-font " + Quote(font.string()), work);
  ASSERT_EQ(made.status, 0) << made.err;
  const std::set<char32_t> cmap = Cmap(font, work);
  ASSERT_FALSE(cmap.empty());

  const auto texts = Texts();
  // Counts occurrences, not distinct characters, from U+3040 up to but not including U+A000.
  // Without this count, a scan that found nothing would pass the loop below.
  size_t japanese = 0;
  for (const auto& [text, where] : texts) {
    for (char32_t point : CodePoints(text, where)) {
      if (point < 0x20) continue;  // line breaks
      japanese += point >= 0x3040 && point < 0xA000;
      EXPECT_TRUE(cmap.count(point)) << "U+" << std::hex << std::uppercase << static_cast<uint32_t>(point) << " in "
                                     << where << ": " << text;
    }
  }
  EXPECT_GT(japanese, 1000u) << "the scan found the Japanese texts";
  for (char32_t point = 0x20; point < 0x7F; ++point)
    EXPECT_TRUE(cmap.count(point)) << "printable ASCII U+" << std::hex << static_cast<uint32_t>(point);
  // A subset, not the whole font: the full font maps about 11,000 characters.
  EXPECT_LT(cmap.size(), 1000u);
}

TEST(WebFont, ATextTheFontCannotShowFailsTheSubsetNamingTheCharacterAndTheFile) {
  TempDir work;
  work.Write("content/scenes/sign.json", R"({"objects": [{"components": [{"type": "Text", "text": "Hi 😀"}]}]})");
  const ShellRun run = Shell("cd " + Quote(SourcePath("")) + " && scripts/web-font " +
                            Quote((work.path / "out.ttf").string()) + " --content " +
                            Quote((work.path / "content").string()),
                        work);
  // A non-zero status alone could also mean that the script never ran, so the message must name
  // both the character and the file.
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("U+1F600"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("sign.json"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(work.path / "out.ttf"));
}

}  // namespace
