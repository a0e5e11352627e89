// SPDX-License-Identifier: GPL-2.0-or-later
#include "record_options.h"

#include <cstring>

namespace {

// Plain decimal, no sign, no blanks, at most max.
bool parse_number(const std::string& text, uint64_t max, uint64_t* value) {
  // Ten digits are enough for UINT32_MAX (4294967295) and cannot overflow the 64-bit sum, so the
  // range check can wait until after the loop. Leading zeros count towards the ten.
  if (text.empty() || text.size() > 10) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + uint64_t(c - '0');
  }
  if (v > max) return false;
  *value = v;
  return true;
}

bool parse_ms(const std::string& text, uint32_t* ms) {
  uint64_t v;
  if (!parse_number(text, UINT32_MAX, &v)) return false;
  *ms = uint32_t(v);
  return true;
}

// Splits "MS:REST" at the first colon.
bool split_time(const std::string& arg, uint32_t* ms, std::string* rest) {
  // Only the first colon splits, so the rest may hold more: "1500:C:\a.png" gives 1500 and
  // "C:\a.png".
  const size_t colon = arg.find(':');
  if (colon == std::string::npos || !parse_ms(arg.substr(0, colon), ms)) return false;
  *rest = arg.substr(colon + 1);
  return true;
}

bool parse_click(const std::string& arg, record_click* click) {
  std::string where;
  if (!split_time(arg, &click->ms, &where)) return false;
  const size_t comma = where.find(',');
  uint64_t x, y;
  // A second comma ends up in the Y text and fails there as a non-digit. The limits also keep both
  // casts to int16_t lossless.
  if (comma == std::string::npos || !parse_number(where.substr(0, comma), 639, &x) ||
      !parse_number(where.substr(comma + 1), 479, &y)) {
    return false;
  }
  click->x = int16_t(x);
  click->y = int16_t(y);
  return true;
}

bool parse_key(const std::string& arg, record_key* key) {
  std::string code;
  uint64_t v;
  if (!split_time(arg, &key->ms, &code) || !parse_number(code, 255, &v)) return false;
  key->code = uint8_t(v);
  return true;
}

bool parse_png(const std::string& arg, record_png* png) {
  // "1500:" splits without error but leaves no file name, so it is refused here.
  if (!split_time(arg, &png->ms, &png->file) || png->file.empty()) return false;
  // record_png has no default for this field, and the caller passes one it has not initialised.
  png->written = false;
  return true;
}

}  // namespace

// Stops at the first bad option, leaving options partly filled, so they count only when this
// returns true.
bool record_parse(int argc, const char* const* argv, record_options* o, std::string* error) {
  *o = record_options{};
  bool until_given = false, program_given = false;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string opt = argv[i];
    // Steps over the "--" itself, so that what follows goes to the program even if it starts with
    // "--".
    if (opt == "--") {
      ++i;
      break;
    }
    // Anything not starting with "--" is the first program argument ("/a").
    if (opt.compare(0, 2, "--") != 0) break;
    if (opt == "--help") {
      o->help = true;
      continue;
    }
    if (opt == "--version") {
      o->version = true;
      continue;
    }
    const bool takes_value = opt == "--gif" || opt == "--png" || opt == "--click" ||
                             opt == "--key" || opt == "--until" || opt == "--program";
    // Tested before the value is looked for, so an unknown option in last place is reported as
    // unknown, not as lacking a value.
    if (!takes_value) {
      *error = "unknown option " + opt;
      return false;
    }
    if (i + 1 >= argc) {
      *error = opt + " needs a value";
      return false;
    }
    // The next argument is taken whatever it looks like: "--gif --help" names a file "--help".
    const std::string value = argv[++i];
    if (opt == "--program") {
      // The program pointer already holds the default, so a flag has to tell whether the option
      // was given.
      if (program_given) {
        *error = "--program given twice";
        return false;
      }
      o->program = record_find_program(value);
      if (o->program == nullptr) {
        *error = "unknown program \"" + value + "\" (known: " + record_program_names() + ")";
        return false;
      }
      program_given = true;
    } else if (opt == "--gif") {
      // An empty name means no GIF; since an empty value is refused below, a non-empty one proves
      // an earlier --gif.
      if (!o->gif.empty()) {
        *error = "--gif given twice";
        return false;
      }
      if (value.empty()) {
        *error = "--gif needs a FILE";
        return false;
      }
      o->gif = value;
    } else if (opt == "--png") {
      record_png png;
      if (!parse_png(value, &png)) {
        *error = "--png wants MS:FILE, not \"" + value + "\"";
        return false;
      }
      o->pngs.push_back(png);
    } else if (opt == "--click") {
      record_click click;
      if (!parse_click(value, &click)) {
        *error = "--click wants MS:X,Y with X 0..639 and Y 0..479, not \"" + value + "\"";
        return false;
      }
      o->clicks.push_back(click);
    } else if (opt == "--key") {
      record_key key;
      if (!parse_key(value, &key)) {
        *error = "--key wants MS:CODE with CODE 0..255, not \"" + value + "\"";
        return false;
      }
      o->keys.push_back(key);
    } else {
      if (until_given) {
        *error = "--until given twice";
        return false;
      }
      if (!parse_ms(value, &o->until_ms)) {
        *error = "--until wants MS, not \"" + value + "\"";
        return false;
      }
      until_given = true;
    }
  }
  for (; i < argc; ++i) o->program_args.emplace_back(argv[i]);
  // Waits for the whole command line because --until may follow --png: 400000:a.png fails against
  // the default 300000 but passes with a later --until 400000.
  for (const record_png& png : o->pngs) {
    if (png.ms > o->until_ms) {
      *error = "--png " + std::to_string(png.ms) + ":" + png.file +
               " comes after the end of the run at " + std::to_string(o->until_ms) +
               " ms (--until)";
      return false;
    }
  }
  return true;
}
