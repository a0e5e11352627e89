// beugung-record: a program of the toolkit (the lesson unless --program
// names another) on the headless display and the virtual clock, fed with
// scripted clicks and keys, writing what it showed as PNG pictures and an
// animated GIF.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/adapter.h"
#include "platform/display.h"
#include "platform/headless.h"
#include "platform/picture_writers.h"
#include "platform/runtime.h"
#include "platform/time_source.h"
#include "tools/record/record_options.h"

namespace {

constexpr int EXIT_USAGE = 64;  // the BSD sysexits codes
constexpr int EXIT_IO = 74;
constexpr int EXIT_UNTIL = 3;
constexpr uint64_t NS_PER_MS = 1000000;

// Constructed before the exit handler is registered, so it outlives it.
record_options options;

void write_png(void* context) {
  auto* png = static_cast<record_png*>(context);
  if (!pc::png_write_screen(png->file.c_str(), pc::adapter_screen())) {
    std::fprintf(stderr, "beugung-record: cannot write %s: %s\n", png->file.c_str(),
                 std::strerror(errno));
    pc::rt_exit(EXIT_IO);
  }
  png->written = true;
}

void stop_run(void*) { pc::rt_exit(EXIT_UNTIL); }

void on_present(const uint8_t* screen, const pc::display_rect* changed, int count, uint64_t t_ns,
                void*) {
  pc::gif_frame(screen, changed, count, t_ns);
}

// Runs last on every way out (after the program's own exit handlers), and once
// more after a normal return, where it does nothing.
void finish_run() {
  static bool finished = false;
  if (finished) return;
  finished = true;
  for (const record_png& png : options.pngs) {
    if (!png.written) {
      std::fprintf(stderr, "beugung-record: the run ended before %u ms; %s was not written\n",
                   png.ms, png.file.c_str());
    }
  }
  if (pc::gif_is_open() && !pc::gif_end(pc::time_now_ns())) {
    std::fprintf(stderr, "beugung-record: cannot write %s: %s\n", options.gif.c_str(),
                 pc::gif_error());
    // Inside the C library's exit handlers exit() may not be called again.
    std::fflush(nullptr);
    std::_Exit(EXIT_IO);
  }
}

void print_help() {
  std::printf(
      "%s\n"
      "Runs a program headless on virtual time (MS: milliseconds since the start).\n"
      "  --program NAME   run the program NAME (default %s; known: %s)\n"
      "  --gif FILE       the whole run as an animated GIF\n"
      "  --png MS:FILE    the screen at MS as a 640 x 480 PNG (repeatable)\n"
      "  --click MS:X,Y   left click at screen pixel X,Y at MS, released 30 ms later\n"
      "  --key MS:CODE    the key with DOS code CODE (13 Enter, 27 Esc) at MS\n"
      "  --until MS       end a run still going at MS with status 3 (default %u)\n"
      "PROGRAM ARGUMENTS go to the program as it gets them on its own (the lesson: /a, /h).\n",
      RECORD_USAGE, RECORD_DEFAULT_PROGRAM, record_program_names().c_str(),
      RECORD_DEFAULT_UNTIL_MS);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  if (!record_parse(argc, argv, &options, &error)) {
    std::fprintf(stderr, "beugung-record: %s\n%s\n", error.c_str(), RECORD_USAGE);
    return EXIT_USAGE;
  }
  if (options.help) {
    print_help();
    return 0;
  }

  pc::platform_use_headless_display();
  if (!options.gif.empty()) {
    if (!pc::gif_begin(options.gif.c_str(), pc::adapter_screen(), pc::time_now_ns())) {
      std::fprintf(stderr, "beugung-record: cannot write %s: %s\n", options.gif.c_str(),
                   pc::gif_error());
      return EXIT_IO;
    }
    pc::headless_on_present(on_present, nullptr);
  }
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
