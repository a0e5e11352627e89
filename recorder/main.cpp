// SPDX-License-Identifier: GPL-2.0-or-later
// beugung-record: a program of the toolkit (the lesson unless --program
// names another) on the headless display and the virtual clock, fed with
// scripted clicks and keys, writing what it showed as PNG pictures and an
// animated GIF. Each output is whole or absent: see output_file.h.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <tarvelin/adapter.h>
#include <tarvelin/display.h>
#include <tarvelin/graphics.h>
#include <tarvelin/headless.h>
#include <tarvelin/output_file.h>
#include <tarvelin/picture_writers.h>
#include <tarvelin/runtime.h>
#include <tarvelin/time_source.h>
#include "record_options.h"

namespace {

constexpr int EXIT_USAGE = 64;  // the BSD sysexits codes
constexpr int EXIT_IO = pc::RT_STATUS_UNWRITTEN;
constexpr int EXIT_UNTIL = 3;
// A picture the run ended before: what was asked for is missing, although
// everything written is whole.
constexpr int EXIT_MISSING = 65;
constexpr uint64_t NS_PER_MS = 1000000;

// Constructed before the exit handler is registered, so they outlive it.
record_options options;
pc::output_file gif_out;
std::vector<pc::output_file> png_outs;  // one for each of options.pngs
bool failed = false;                    // an output could not be written: the run stops
size_t failed_png = SIZE_MAX;           // the picture that could not be, already reported

void cannot_write(const std::string& path, const char* why) {
  std::fprintf(stderr, "beugung-record: cannot write %s: %s\n", path.c_str(), why);
}

void write_png(void* context) {
  const size_t i = size_t(static_cast<record_png*>(context) - options.pngs.data());
  record_png& png = options.pngs[i];
  pc::output_file& out = png_outs[i];
  bool ok = pc::output_open(png.file, &out);
  if (ok) {
    const int fd = out.fd;
    out.fd = -1;
    ok = pc::png_write_screen_to(fd, pc::adapter_screen()) && pc::output_commit(&out);
  }
  if (!ok) {
    cannot_write(png.file, std::strerror(errno));
    pc::output_discard(&out);
    failed = true;
    failed_png = i;
    pc::rt_exit(EXIT_IO);
  }
  png.written = true;
}

void stop_run(void*) { pc::rt_exit(EXIT_UNTIL); }

void on_present(const uint8_t* screen, const pc::display_rect* changed, int count, uint64_t t_ns,
                void*) {
  pc::gif_frame(screen, changed, count, t_ns);
}

// Every output not yet in place is dropped; returns their names.
std::string drop_unwritten() {
  std::string names;
  auto drop = [&names](pc::output_file& out, const std::string& path) {
    if (out.fd >= 0) close(out.fd);
    out.fd = -1;
    pc::output_discard(&out);
    names += (names.empty() ? "" : ", ") + path;
  };
  if (pc::gif_is_open()) {
    gif_out.fd = -1;  // closed by gif_end
    pc::gif_end(pc::time_now_ns());
  }
  if (!options.gif.empty()) drop(gif_out, options.gif);
  for (size_t i = 0; i < png_outs.size(); ++i) {
    if (!options.pngs[i].written && i != failed_png) drop(png_outs[i], options.pngs[i].file);
  }
  return names;
}

// A termination request (SIGTERM, SIGHUP) stops the recorder, not the
// program: what is unfinished is dropped, so that a file of an earlier run
// stays as it was, as after a failed write.
int stopped_by(const char* signal) {
  const std::string dropped = drop_unwritten();
  std::fprintf(stderr, "beugung-record: stopped by %s%s%s\n", signal,
               dropped.empty() ? "" : "; not written: ", dropped.c_str());
  return EXIT_IO;
}

// The status the run's end turns into, or -1 to keep the program's own.
int finish_outputs() {
  if (failed) {
    const std::string dropped = drop_unwritten();
    if (!dropped.empty())
      std::fprintf(stderr, "beugung-record: the run was stopped there; not written: %s\n",
                   dropped.c_str());
    return EXIT_IO;
  }
  // A request that came when no safe point was left to serve it is seen here.
  if (const char* signal = pc::rt_termination_request()) return stopped_by(signal);
  bool missing = false;
  const uint64_t end_ms = pc::time_now_ns() / NS_PER_MS;
  for (size_t i = 0; i < options.pngs.size(); ++i) {
    const record_png& png = options.pngs[i];
    if (png.written) continue;
    std::fprintf(stderr,
                 "beugung-record: the run ended at %llu ms, before %u ms; %s was not written\n",
                 static_cast<unsigned long long>(end_ms), png.ms, png.file.c_str());
    pc::output_discard(&png_outs[i]);
    if (png_outs[i].fd >= 0) close(png_outs[i].fd);
    png_outs[i].fd = -1;
    missing = true;
  }
  if (pc::gif_is_open()) {
    gif_out.fd = -1;  // closed by gif_end
    if (!pc::gif_end(pc::time_now_ns())) {
      cannot_write(options.gif, pc::gif_error());
      pc::output_discard(&gif_out);
      return EXIT_IO;
    }
    if (const char* signal = pc::rt_termination_request()) return stopped_by(signal);
    if (!pc::output_commit(&gif_out)) {
      cannot_write(options.gif, std::strerror(errno));
      return EXIT_IO;
    }
  }
  return missing ? EXIT_MISSING : -1;
}

// Runs last on every way out (after the program's own exit handlers), and once
// more after a normal return, where it does nothing.
void finish_run() {
  static bool finished = false;
  if (finished) return;
  finished = true;
  const int status = finish_outputs();
  if (status >= 0) {
    // Inside the C library's exit handlers exit() may not be called again.
    std::fflush(nullptr);
    std::_Exit(status);
  }
}

// Standard output for --help and --version; a text that could not be
// written (a full disk, a closed pipe) is an output error like any other.
int print_to_stdout(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "beugung-record: cannot write to standard output: %s\n",
                 std::strerror(errno));
    return EXIT_IO;
  }
  return 0;
}

std::string help_text() {
  char text[2048];
  std::snprintf(
      text, sizeof text,
      "%s\n"
      "Runs a program headless on virtual time (MS: milliseconds since the start).\n"
      "  --program NAME   run the program NAME (default %s; known: %s)\n"
      "  --gif FILE       the whole run as an animated GIF\n"
      "  --png MS:FILE    the screen at MS as a 640 x 480 PNG (repeatable)\n"
      "  --click MS:X,Y   left click at screen pixel X,Y at MS, released 30 ms later\n"
      "  --key MS:CODE    the key with DOS code CODE (13 Enter, 27 Esc) at MS\n"
      "  --until MS       end a run still going at MS with status 3 (default %u)\n"
      "  --help           this text\n"
      "  --version        the recorder's and the toolkit's versions\n"
      "PROGRAM ARGUMENTS go to the program as it gets them on its own (the lesson: /a, /h;\n"
      "the explorer: /h, or NAME=VALUE settings such as anordnung=gitter g=10 b=2).\n"
      "Each output is written whole or not at all. Status: the program's own; 3 still\n"
      "running at --until; 64 bad options, or no arguments at all; 65 a picture the run\n"
      "ended before; 74 an output that could not be written, or stopped by SIGTERM or\n"
      "SIGHUP.\n",
      RECORD_USAGE, RECORD_DEFAULT_PROGRAM, record_program_names().c_str(),
      RECORD_DEFAULT_UNTIL_MS);
  return text;
}

std::string version_text() {
  // The tag is "TARV=" and the version.
  return std::string("beugung-record ") + BEUGUNG_VERSION + " (TARVELIN " +
         (TARVELIN_VERSION_TAG + 5) + ")\n";
}

// Two outputs into one file would mix their bytes. Thousands of pictures are
// compared through a table of the files they name, not pair by pair.
bool outputs_distinct(std::string* error) {
  std::vector<std::string> named;                 // each output's option as given
  std::unordered_map<std::string, size_t> first;  // file identity: its first output
  const auto take = [&](const std::string& option, const std::string& path) {
    const auto [at, fresh] = first.emplace(pc::output_identity(path), named.size());
    named.push_back(option);
    if (fresh) return true;
    *error = named[at->second] + " and " + option + " name the same file";
    return false;
  };
  if (!options.gif.empty() && !take("--gif " + options.gif, options.gif)) return false;
  for (const record_png& png : options.pngs) {
    if (!take("--png " + std::to_string(png.ms) + ":" + png.file, png.file)) return false;
  }
  return true;
}

bool open_outputs() {
  if (!options.gif.empty() && !pc::output_open(options.gif, &gif_out)) {
    cannot_write(options.gif, std::strerror(errno));
    return false;
  }
  // A picture's file is made at its time, so that a thousand pictures do not
  // hold a thousand files open; trying each once now finds a folder that
  // cannot take it before the run.
  png_outs.resize(options.pngs.size());
  for (const record_png& png : options.pngs) {
    if (!pc::output_can_make(png.file)) {
      cannot_write(png.file, std::strerror(errno));
      return false;
    }
  }
  if (!options.gif.empty()) {
    const int fd = gif_out.fd;
    gif_out.fd = -1;
    if (!pc::gif_begin(fd, pc::adapter_screen(), pc::time_now_ns())) {
      cannot_write(options.gif, pc::gif_error());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that has gone makes a failed write, with its message and 74.
  pc::rt_closed_pipe_fails_writes();
  std::string error;
  // Nothing at all to record: most likely someone wants to know how.
  if (argc <= 1) {
    std::fprintf(stderr, "beugung-record: nothing to record\n%s\n", RECORD_USAGE);
    return EXIT_USAGE;
  }
  if (!record_parse(argc, argv, &options, &error) || !outputs_distinct(&error)) {
    std::fprintf(stderr, "beugung-record: %s\n%s\n", error.c_str(), RECORD_USAGE);
    return EXIT_USAGE;
  }
  if (options.help) return print_to_stdout(help_text());
  if (options.version) return print_to_stdout(version_text());

  pc::platform_use_headless_display();
  // Caught before the first temporary file is made, so that none is left.
  pc::rt_terminate_with_status(EXIT_IO);
  if (!open_outputs()) {
    failed = true;
    drop_unwritten();
    return EXIT_IO;
  }
  if (!options.gif.empty()) pc::headless_on_present(on_present, nullptr);
  pc::rt_atexit(finish_run);

  // Equal times keep the order of scheduling: a picture at the --until time
  // is still taken.
  for (const record_click& c : options.clicks) {
    pc::headless_at_mouse(c.ms * NS_PER_MS, c.x, c.y, 1);
    pc::headless_at_mouse((uint64_t(c.ms) + RECORD_CLICK_HOLD_MS) * NS_PER_MS, c.x, c.y, 0);
  }
  for (const record_key& k : options.keys) pc::headless_at_key(k.ms * NS_PER_MS, k.code);
  for (record_png& png : options.pngs) pc::headless_at(png.ms * NS_PER_MS, write_png, &png);
  pc::headless_at(options.until_ms * NS_PER_MS, stop_run, nullptr);

  std::vector<const char*> args = {options.program->command};
  for (const std::string& a : options.program_args) args.push_back(a.c_str());
  const int status = options.program->entry(int(args.size()), args.data());
  finish_run();
  return status;
}
