// SPDX-License-Identifier: GPL-2.0-or-later
// White light's fast intensities against the diffraction formulas taken
// wavelength by wavelength.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "explorer.h"
#include "light_colour.h"
#include "physics.h"

namespace {

// Sets up the global explorer state for several arrangements and compares both arrays filled by
// white_intensities, sample by sample, with the single-wavelength formulas. The function receives
// only the sine; slits and sources reach it through explorer.set, which must therefore be filled
// before the call. The random sines have a fixed seed, so a failure can be repeated.
TEST(white_light, every_sample_is_the_exact_curve_and_the_sources_sum_at_its_wavelength) {
  struct row {
    int16_t arrangement;
    int32_t b_nm, g_nm;
    int16_t k, n;
  };
  const row table[] = {{ARRANGEMENT_SLIT, 2000, 10000, 10, 10},
                       {ARRANGEMENT_SLIT, 100000, 200000, 10, 200},
                       {ARRANGEMENT_DOUBLE_SLIT, 1000, 5000, 2, 3},
                       {ARRANGEMENT_GRATING, 4000, 20000, 50, 200},
                       {ARRANGEMENT_GRATING, 99990, 500000, 100, 1}};
  std::mt19937 random(17);
  std::uniform_real_distribution<double> sine(-1.0, 1.0);
  for (const row& r : table) {
    SCOPED_TRACE("b = " + std::to_string(r.b_nm) + " nm, K = " + std::to_string(r.k));
    // Each row starts from a fresh state, so nothing set for the previous one carries over.
    explorer_reset_state();
    explorer.set.arrangement = r.arrangement;
    explorer.set.b_nm = r.b_nm;
    explorer.set.g_nm = r.g_nm;
    explorer.set.grating_slits = r.k;
    explorer.set.sources = r.n;
    explorer.set.lambda_nm = LAMBDA_WHITE;
    for (int i = 0; i < 200; ++i) {
      // Exactly on the axis and at 90 degrees too, where the phases are largest.
      const double s = i == 0 ? 0.0 : i == 1 ? 1.0 : sine(random);
      double exact[WHITE_SAMPLES], sums[WHITE_SAMPLES];
      white_intensities(s, exact, sums);
      for (int w = 0; w < WHITE_SAMPLES; ++w) {
        const double nm = white_spectrum[w].nm;
        // The formulas take lengths in wavelengths: 2000 nm at 500 nm is 4. The slit count comes
        // from the settings, because a single-slit row's k does not apply.
        const slits_geometry g = {r.b_nm / nm, r.g_nm / nm, slit_count(explorer.set)};
        const double theta = std::asin(s);
        ASSERT_NEAR(exact[w], exact_intensity(g, theta), 1e-9)
            << "sin = " << s << ", " << nm << " nm";
        ASSERT_NEAR(sums[w], arrangement_sources_intensity(g, r.n, theta), 1e-9)
            << "sin = " << s << ", " << nm << " nm";
      }
    }
  }
}

}  // namespace
