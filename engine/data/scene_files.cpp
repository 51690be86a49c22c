/*
 * Reads content files as bounded text, parses them to JSON and walks object lists with their
 * includes spliced in place. Parsed documents are kept by content-relative name, so ReadAhead can
 * do the disk work first and EachObject later finds the same documents in memory. EachObject hands
 * plain entries to the visitor and recurses into includes, while the shared include stack catches
 * cycles even when a visitor starts a nested walk for children. A problem met during a walk goes
 * to the report callback and skips that entry only; Read returns its failure to the caller
 * instead.
 */
#include "engine/data/scene_files.h"

#include <algorithm>
#include <fstream>

namespace engine {
namespace {

using Json = nlohmann::json;

void LineAndColumn(const std::string& text, std::size_t byte, std::size_t& line, std::size_t& column) {
  line = 1;
  column = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

std::string Mebibytes(std::uintmax_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

enum class IncludeFault { None, NotRelative, LeavesContent };

// The object list of an included file: the file is the list, or an object
// holding it as "objects" beside a "generated" note (the mark a generator
// leaves, so that the file stays plain JSON). Null for anything else.
const Json* IncludedList(const Json& doc) {
  if (doc.is_array()) return &doc;
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) return nullptr;
  // One foreign key rejects the file, so a full scene with a "name" cannot be included as a list.
  for (const auto& [key, value] : doc.items())
    if (key != "objects" && !(key == "generated" && value.is_string())) return nullptr;
  return &doc["objects"];
}

// The included file's name inside the content folder, from the including
// file's name and the include as written.
IncludeFault JoinInclude(const std::string& from, const std::string& include, std::string& out) {
  const std::filesystem::path rel(include);
  if (include.empty() || rel.is_absolute()) return IncludeFault::NotRelative;
  // Normalising before the check makes an escape visible as a leading "..": from "scenes/a.json",
  // "../parts/b.json" becomes "parts/b.json", while "../../x.json" becomes "../x.json" and is
  // refused. It also gives one file one name, which the document cache and the cycle check compare
  // by. On a fault `out` is left untouched.
  const auto joined = (std::filesystem::path(from).parent_path() / rel).lexically_normal();
  if (joined.empty() || *joined.begin() == "..") return IncludeFault::LeavesContent;
  out = joined.string();
  return IncludeFault::None;
}

}  // namespace

ErrorOr<std::string> ReadContentFile(const std::filesystem::path& path, const std::string& displayName) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return Error(displayName + ": cannot be read");
  // Checked before opening, since opening a pipe can block. The status follows links, so a link is
  // judged by its target.
  if (!std::filesystem::is_regular_file(status)) {
    const char* kind = std::filesystem::is_directory(status) ? "a folder" : "a device, pipe or socket";
    return Error(displayName + ": is not a regular file (" + kind + "); content files are plain files");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error(displayName + ": cannot be read");
  // Read in bounded pieces, whatever the size says: a file may grow while read.
  std::string text;
  char buffer[1 << 16];
  // The last piece is usually short: read() then fails but gcount() is above zero, so the piece is
  // still appended, and the next round ends the loop. A file of exactly the limit passes, and at
  // most one 64 KiB piece is held beyond it.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxContentFileBytes)
      return Error(displayName + ": is larger than the limit of " + Mebibytes(kMaxContentFileBytes) +
                   " for a content file");
  }
  return text;
}

ErrorOr<Json> ReadJsonFile(const std::filesystem::path& path, const std::string& displayName) {
  const std::string text = MOONBAY_TRY(ReadContentFile(path, displayName));
  try {
    // The arguments are no callback, exceptions on, and comments ignored; the handlers below
    // depend on the exceptions.
    return Json::parse(text, nullptr, true, true);
  } catch (const Json::parse_error& e) {
    std::size_t line = 0, column = 0;
    // nlohmann counts bytes from 1 and uses 0 for an unknown position, so 0 must not be
    // decremented.
    LineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1, line, column);
    std::string what = e.what();
    // nlohmann's message starts with its own "[json.exception.parse_error.101] parse error at ...:".
    const auto detail = what.rfind(": ");
    return Error(displayName + ":" + std::to_string(line) + ":" + std::to_string(column) +
                 ": malformed JSON: " + (detail == std::string::npos ? what : what.substr(detail + 2)));
  } catch (const Json::out_of_range& e) {
    // A number beyond a double ("1e999") is no parse error to nlohmann and
    // carries no position; its text, quoted in the message, finds it.
    const std::string what = e.what();
    // With fewer than two quotes `open < close` is false, the number stays empty and the position
    // falls back to 1:1.
    const auto open = what.find('\''), close = what.rfind('\'');
    const std::string number = open < close ? what.substr(open + 1, close - open - 1) : std::string();
    std::size_t line = 0, column = 0;
    LineAndColumn(text, number.empty() ? 0 : text.find(number), line, column);
    return Error(displayName + ":" + std::to_string(line) + ":" + std::to_string(column) +
                 ": malformed JSON: number " + number + " is out of range");
  }
}

SceneFileReader::SceneFileReader(std::filesystem::path contentDir, Report report)
    : contentDir(std::move(contentDir)), report(std::move(report)) {}

std::string SceneFileReader::Display(const std::string& file) const {
  return (contentDir / file).lexically_normal().string();
}

void SceneFileReader::Problem(const std::string& file, const std::string& where, const std::string& what) const {
  if (report) report(file, where, what);
}

ErrorOr<const Json*> SceneFileReader::Read(const std::string& file) {
  // Only successful parses are stored, so a failed file is tried again on the next call. The
  // documents sit behind unique_ptr, so returned pointers stay valid as the map grows.
  if (const auto known = documents.find(file); known != documents.end()) return known->second.get();
  Json doc = MOONBAY_TRY(ReadJsonFile(contentDir / file, Display(file)));
  return documents.emplace(file, std::make_unique<Json>(std::move(doc))).first->second.get();
}

void SceneFileReader::ReadAhead(const std::string& file) {
  ErrorOr<const Json*> doc = Read(file);
  if (doc.IsError()) return;
  if (doc.Value()->is_object() && doc.Value()->contains("objects")) ReadAheadList((*doc.Value())["objects"], file, 0);
}

void SceneFileReader::ReadAheadList(const Json& list, const std::string& file, int depth) {
  // Past these depths a build fails anyway; stopping here keeps a file nested
  // beyond reason from costing stack.
  if (!list.is_array() || depth > kMaxObjectDepth + kMaxIncludeDepth) return;
  for (const Json& item : list) {
    if (!item.is_object()) continue;
    if (!item.contains("include")) {
      if (item.contains("children")) ReadAheadList(item["children"], file, depth + 1);
      continue;
    }
    std::string included;
    // A document already held is not walked again; since Read stores a file before its list is
    // walked, this also ends include cycles. The order matters, as `included` is set only when
    // JoinInclude succeeds.
    if (!item["include"].is_string() ||
        JoinInclude(file, item["include"].get<std::string>(), included) != IncludeFault::None ||
        documents.contains(included))
      continue;
    if (ErrorOr<const Json*> doc = Read(included); !doc.IsError() && IncludedList(*doc.Value()))
      ReadAheadList(*IncludedList(*doc.Value()), included, depth + 1);
  }
}

bool SceneFileReader::IncludePath(const std::string& from, const std::string& include, std::string& out,
                                  const std::string& where) {
  switch (JoinInclude(from, include, out)) {
    case IncludeFault::None:
      return true;
    case IncludeFault::NotRelative:
      Problem(Display(from), where, "include \"" + include + "\" must be a relative path");
      return false;
    case IncludeFault::LeavesContent:
      Problem(Display(from), where, "include \"" + include + "\" leaves the content folder");
      return false;
  }
  return false;
}

void SceneFileReader::EachObject(const Json& list, const std::string& file, const std::string& base,
                                 const Visit& visit) {
  if (!list.is_array()) return;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& item = list[i];
    const std::string where = base + "/[" + std::to_string(i) + "]";
    // Entries that are not objects go to the visitor too, which has to check the type itself.
    if (!item.is_object() || !item.contains("include")) {
      visit(item, file, where);
      continue;
    }
    if (!item["include"].is_string() || item.size() != 1) {
      Problem(Display(file), where, "an include entry is {\"include\": \"file.json\"}");
      continue;
    }
    std::string included;
    if (!IncludePath(file, item["include"].get<std::string>(), included, where)) continue;
    // With 16 includes already open a further one is refused, which bounds the recursion. Only
    // open includes are compared, so a file may be included twice side by side.
    if (static_cast<int>(including.size()) >= kMaxIncludeDepth ||
        std::find(including.begin(), including.end(), included) != including.end()) {
      Problem(Display(file), where, "include \"" + included + "\" includes itself");
      continue;
    }
    ErrorOr<const Json*> read = Read(included);
    if (read.IsError()) {
      Problem(Display(file), where, read.ErrorText());
      continue;
    }
    const Json* objects = IncludedList(*read.Value());
    if (!objects) {
      Problem(Display(included), "/",
              "an included file holds an array of objects, or {\"generated\": \"...\", \"objects\": [...]}");
      continue;
    }
    // Stays pushed while visitors run, so an include among an object's children is checked against
    // it too. `base` is passed on unchanged and indices restart at 0, so the file name is what
    // tells equal paths apart.
    including.push_back(included);
    EachObject(*objects, included, base, visit);
    including.pop_back();
  }
}

}  // namespace engine
