// Edition defaults: media limits, first-run values and the cutters each edition offers.
#include "core/settings/edition.h"

#include "core/settings/app_settings.h"
#include "core/settings/settings_services.h"

std::int32_t edition_kind = 0;
std::int32_t installer_units = 0;
std::int32_t max_media_width = 1200000;
double max_media_width_in = 1200.0;
std::int32_t max_media_length = 1200000;
double max_media_length_in = 1200.0;

namespace {

// A3 landscape in hundredths of an inch, and a 100 mm grid.
constexpr std::int32_t kA3Width = 1654;
constexpr std::int32_t kA3Height = 1169;
constexpr double kGrid100mm = 100.0 / 25.4;

void set_limits(std::int32_t width, double width_in, std::int32_t length, double length_in) {
    max_media_width = width;
    max_media_width_in = width_in;
    max_media_length = length;
    max_media_length_in = length_in;
}

void set_a3_mat(CQB_AppSettings& s) {
    s.last_mat_xu = kA3Width;
    s.last_mat_yu = kA3Height;
    s.last_material_wu = kA3Width;
    s.last_material_hu = kA3Height;
    s.last_mat_units = installer_units;
}

void set_metric_grid(CQB_AppSettings& s) {
    s.user_grid_hdistance = kGrid100mm;
    s.user_grid_hsubdivisions = 5;
}

}  // namespace

void ApplyEditionDefaults() {
    ApplyEditionDefaults(GetAppSettings());
}

void ApplyEditionDefaults(CQB_AppSettings& s) {
    switch (edition_kind) {
        case 1:
        case 8:
            set_limits(74803, 1900 / 25.4, 5905512, 150000 / 25.4);
            if (s.first_run) {
                s.simplify_thresh = 10;
                s.last_mat_units = installer_units;
            }
            break;
        case 2:
        case 4:
            if (edition_kind == 2) {
                set_limits(72000, 72.0, 72000, 72.0);
            } else {
                set_limits(72000, 72.0, 196850, 196.85);
            }
            if (s.first_run) {
                set_a3_mat(s);
                set_metric_grid(s);
            }
            break;
        case 7:
            if (s.first_run) {
                set_metric_grid(s);
            }
            set_a3_mat(s);
            break;
        default:
            break;
    }
    CQB_VemoCutterCatalogUI* catalog = tarnix::core::settings_services().cutter_catalog;
    if (catalog == nullptr) {
        return;
    }
    CQB_VemoCutterRegistryUI* all = catalog->FindCutterRegistry(100);
    if (all != nullptr && all->RemoveUnofferedCutters()) {
        if (CQB_VemoCutterRegistryUI* user = catalog->FindCutterRegistry(0)) {
            user->KeepCuttersOf(*all);
        }
    }
}
