// System parameters that the harness may change.
#pragma once

namespace winapi::internal {

// SPI_GETHIGHCONTRAST reports HCF_HIGHCONTRASTON while set; off by default.
void SetHighContrastMode(bool on);

}  // namespace winapi::internal
