// SPDX-License-Identifier: GPL-2.0-or-later
// The lesson page on the headless display and the virtual clock, clicked by
// a script: "ROT", then "EXIT". It checks that the page showed the choice
// and ended on "EXIT", and can write the screen after the first click.
//   lesson_page_headless [SCREEN.png]
#include <cstdio>
#include <cstring>

#include <tarvelin/adapter.h>
#include <tarvelin/headless.h>
#include <tarvelin/picture_writers.h>
#include <tarvelin/runtime.h>
#include <tarvelin/time_source.h>

#include "lesson_page.h"

namespace {

constexpr uint64_t NS_PER_MS = 1000000;
constexpr uint64_t HOLD_NS = 30 * NS_PER_MS;
constexpr int STATUS_FAILED = 1;
constexpr int STATUS_STUCK = 3;

const char* screen_file = nullptr;
bool exit_clicked = false;

void click(page_button which) {
  int16_t x = 0, y = 0;
  page_button_centre(which, &x, &y);
  const uint64_t now = pc::time_now_ns();
  pc::headless_at_mouse(now, x, y, 1);
  pc::headless_at_mouse(now + HOLD_NS, x, y, 0);
}

void click_red(void*) { click(page_button::red); }

void check_red(void*) {
  const char* choice = page_last_choice();
  if (choice == nullptr || std::strcmp(choice, "ROT") != 0) {
    std::fprintf(stderr, "lesson_page_headless: the click on ROT was not shown\n");
    pc::rt_exit(STATUS_FAILED);
  }
  if (screen_file != nullptr && !pc::png_write_screen(screen_file, pc::adapter_screen())) {
    std::perror(screen_file);
    pc::rt_exit(STATUS_FAILED);
  }
}

void click_exit(void*) {
  exit_clicked = true;
  click(page_button::exit);
}

void stuck(void*) {
  std::fprintf(stderr, "lesson_page_headless: the page did not end on EXIT\n");
  pc::rt_exit(STATUS_STUCK);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: lesson_page_headless [SCREEN.png]\n");
    return 2;
  }
  if (argc == 2) screen_file = argv[1];
  pc::platform_use_headless_display();
  pc::headless_at(500 * NS_PER_MS, click_red, nullptr);
  pc::headless_at(1000 * NS_PER_MS, check_red, nullptr);
  pc::headless_at(1500 * NS_PER_MS, click_exit, nullptr);
  pc::headless_at(10000 * NS_PER_MS, stuck, nullptr);
  const char* const args[] = {"lesson_page"};
  const int status = lesson_page_main(1, args);
  if (status == 0 && !exit_clicked) {
    std::fprintf(stderr, "lesson_page_headless: the page ended before EXIT was clicked\n");
    return STATUS_FAILED;
  }
  std::printf("lesson_page_headless: clicked ROT (shown), then EXIT: status %d\n", status);
  return status;
}
