// SPDX-License-Identifier: GPL-2.0-or-later
// Checks the include graph of a source tree: no loop between files (a
// source, its header and its _internal header count as one unit), no loop
// between folders (a public header under FOLDER/include/ belongs to FOLDER),
// and no folder outside tests/ with more than a dozen units side by side. Prints every
// finding and ends with status 1 if there is one.
//
//   include_graph SOURCE_DIR [FOLDER...]   the folders to read (default: all)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr size_t MAX_UNITS_SIDE_BY_SIDE = 12;

struct include_name {
  std::string text;  // as written between the quotes or brackets
  bool quoted;       // "name", not <name>
};

struct source_file {
  std::string path;                    // relative to the tree
  std::vector<include_name> includes;  // in the order written
};

bool is_source(const fs::path& p) {
  const std::string e = p.extension().string();
  return e == ".cpp" || e == ".h";
}

// The folder a file belongs to: a public header's layer is the folder
// holding its include/.
std::string folder_of(const std::string& path) {
  const size_t at = path.find("/include/");
  if (at != std::string::npos) return path.substr(0, at);
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The unit of a file: its folder and its name without extension and
// without _internal.
std::string unit_of(const std::string& path) {
  std::string stem = fs::path(path).stem().string();
  const std::string internal = "_internal";
  if (stem.size() > internal.size() && stem.ends_with(internal))
    stem.resize(stem.size() - internal.size());
  return folder_of(path) + "/" + stem;
}

// The name an #include line names, if the line is one.
bool include_of(const std::string& line, include_name* name) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return false;
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return false;
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) return false;
  const char close = line[i] == '"' ? '"' : '>';
  const size_t end = line.find(close, i + 1);
  if (end == std::string::npos) return false;
  *name = {line.substr(i + 1, end - i - 1), close == '"'};
  return true;
}

std::vector<source_file> read_tree(const fs::path& root, const std::vector<std::string>& folders) {
  std::vector<source_file> files;
  for (const std::string& folder : folders) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file() || !is_source(entry.path())) continue;
      source_file f{fs::relative(entry.path(), root).generic_string(), {}};
      std::ifstream in(entry.path());
      std::string line;
      include_name name;
      while (std::getline(in, line))
        if (include_of(line, &name)) f.includes.push_back(name);
      files.push_back(f);
    }
  }
  std::sort(files.begin(), files.end(),
            [](const source_file& a, const source_file& b) { return a.path < b.path; });
  return files;
}

// Finds the tree's file an include names. A quoted name is looked for beside
// the includer, from the tree's top, then as the end of one file's path (a
// private header of the includer's layer); a bracketed one only among the
// public headers. System headers match none.
std::string resolve(const std::string& includer, const include_name& name,
                    const std::set<std::string>& paths) {
  std::vector<std::string> found;
  for (const std::string& p : paths) {
    if (p.find("/include/" + name.text) != std::string::npos &&
        p.ends_with("/include/" + name.text))
      found.push_back(p);
  }
  if (found.size() == 1) return found[0];
  if (!name.quoted) return "";
  const size_t slash = includer.rfind('/');
  const std::string beside =
      (slash == std::string::npos ? "" : includer.substr(0, slash + 1)) + name.text;
  if (paths.count(beside)) return beside;
  if (paths.count(name.text)) return name.text;
  found.clear();
  for (const std::string& p : paths)
    if (p.ends_with("/" + name.text)) found.push_back(p);
  return found.size() == 1 ? found[0] : "";
}

using graph = std::map<std::string, std::set<std::string>>;

// Every loop, each reported once, as the path around it.
std::vector<std::vector<std::string>> loops_of(const graph& g) {
  std::vector<std::vector<std::string>> loops;
  std::map<std::string, int> state;  // 0 new, 1 on the path, 2 done
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& n) {
    state[n] = 1;
    path.push_back(n);
    const auto it = g.find(n);
    if (it != g.end())
      for (const std::string& m : it->second) {
        if (state[m] == 1) {
          auto from = std::find(path.begin(), path.end(), m);
          std::vector<std::string> loop(from, path.end());
          loop.push_back(m);
          loops.push_back(loop);
        } else if (state[m] == 0) {
          visit(m);
        }
      }
    path.pop_back();
    state[n] = 2;
  };
  for (const auto& [n, edges] : g)
    if (state[n] == 0) visit(n);
  return loops;
}

int report_loops(const char* what, const graph& g) {
  int found = 0;
  for (const auto& loop : loops_of(g)) {
    std::string text;
    for (const std::string& n : loop) text += (text.empty() ? "" : " -> ") + n;
    std::printf("loop between %s: %s\n", what, text.c_str());
    ++found;
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: include_graph SOURCE_DIR [FOLDER...]\n");
    return 2;
  }
  const fs::path root = argv[1];
  std::vector<std::string> folders(argv + 2, argv + argc);
  if (folders.empty()) folders.push_back(".");
  std::vector<source_file> files;
  try {
    files = read_tree(root, folders);
  } catch (const fs::filesystem_error& e) {
    std::fprintf(stderr, "include_graph: %s\n", e.what());
    return 2;
  }
  std::set<std::string> paths;
  for (const source_file& f : files) paths.insert(f.path);

  graph units, folder_graph;
  std::map<std::string, std::set<std::string>> units_in_folder;
  for (const source_file& f : files) {
    const std::string u = unit_of(f.path), d = folder_of(f.path);
    units[u];
    folder_graph[d];
    // A public header sits in FOLDER/include/NAME/: it is side by side with
    // the other public headers, not with FOLDER's files.
    units_in_folder[f.path.substr(0, f.path.rfind('/'))].insert(u);
    for (const include_name& name : f.includes) {
      const std::string target = resolve(f.path, name, paths);
      if (target.empty()) continue;
      const std::string tu = unit_of(target), td = folder_of(target);
      if (tu != u) units[u].insert(tu);
      if (td != d) folder_graph[d].insert(td);
    }
  }
  int findings = report_loops("files", units) + report_loops("folders", folder_graph);
  for (const auto& [folder, in] : units_in_folder)
    if (in.size() > MAX_UNITS_SIDE_BY_SIDE && folder != "tests" && !folder.starts_with("tests/")) {
      std::printf("%s holds %zu units side by side (at most %zu)\n", folder.c_str(), in.size(),
                  MAX_UNITS_SIDE_BY_SIDE);
      ++findings;
    }
  std::printf("%zu files, %zu units, %zu folders: %d finding(s)\n", files.size(), units.size(),
              folder_graph.size(), findings);
  return findings == 0 ? 0 : 1;
}
