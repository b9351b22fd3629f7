// Every maker kind makes its own driver, pointing back at it, whichever model is current.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "cutting/catalogue/cut_plugin.h"
#include "cutting/catalogue/cutter_cricut.h"
#include "cutting/catalogue/cutter_pelvor4.h"
#include "cutting/catalogue/cutter_zorvel.h"
#include "cutting/drivers/device_cricut.h"
#include "cutting/drivers/device_cut_plugin.h"
#include "cutting/drivers/device_hpgl.h"
#include "cutting/drivers/device_zorvel.h"
#include "tests/support/test_cutter.h"

namespace {

struct MakerCase {
    const char* maker;
    std::function<std::unique_ptr<CQB_VemoCutter>()> make;
    std::function<bool(const CQB_VemoDevice*)> is_its_driver;
    std::int32_t maker_id;
};

template <typename Driver>
bool is_exactly(const CQB_VemoDevice* device) {
    return device != nullptr && typeid(*device) == typeid(Driver);
}

TEST(MakerDevices, EveryMakerKindMakesItsDriverForEveryModel) {
    const MakerCase cases[] = {
        {"plain maker",
         [] {
             return std::make_unique<tarnix::test::TestCutter>(
                 3, L"testco", L"TestCo", std::initializer_list<const wchar_t*>{L"One", L"Two"});
         },
         is_exactly<CQB_VemoDeviceHpgl>, 3},
        {"Zorvel", [] { return std::make_unique<CQB_VemoCutter_Zorvel>(); },
         is_exactly<CQB_VemoDeviceZorvel>, 3},
        {"Pelvor4", [] { return std::make_unique<CQB_VemoCutter_Pelvor4>(); },
         is_exactly<CQB_VemoDevicePelvor4>, 131},
        {"Cricut", [] { return std::make_unique<CQB_VemoCutter_Cricut>(); },
         is_exactly<CQB_VemoDeviceCricut>, 2},
        {"plug-in", [] { return std::make_unique<CQB_VemoCutter_CutPlugin>(); },
         is_exactly<CQB_VemoDeviceCutPlugin>, 141},
    };
    for (const MakerCase& c : cases) {
        const std::unique_ptr<CQB_VemoCutter> maker = c.make();
        EXPECT_EQ(maker->GetMakerId(), c.maker_id) << c.maker;
        const auto count = static_cast<std::int32_t>(maker->GetModelCount());
        ASSERT_GT(count, 0) << c.maker;
        // Every model, and indexes outside the list, which the makers answer with a fallback.
        for (std::int32_t index = -1; index <= count; ++index) {
            maker->SetCurrentModel(index);
            const std::unique_ptr<CQB_VemoDevice> device = maker->CreateDevice();
            ASSERT_NE(device, nullptr) << c.maker << " " << index;
            EXPECT_TRUE(c.is_its_driver(device.get())) << c.maker << " " << index;
            EXPECT_EQ(device->cutter, maker.get()) << c.maker << " " << index;
        }
        // Each call makes a new driver the caller owns.
        const std::unique_ptr<CQB_VemoDevice> first = maker->CreateDevice();
        const std::unique_ptr<CQB_VemoDevice> second = maker->CreateDevice();
        EXPECT_NE(first.get(), second.get()) << c.maker;
    }
}

TEST(MakerDevices, ManagerVariantsFollowEachMakersManager) {
    const std::function<std::unique_ptr<CQB_VemoCutter>()> makers[] = {
        [] { return std::make_unique<CQB_VemoCutter_Zorvel>(); },
        [] { return std::make_unique<CQB_VemoCutter_Pelvor4>(); },
        [] { return std::make_unique<CQB_VemoCutter_Cricut>(); },
        [] { return std::make_unique<CQB_VemoCutter_CutPlugin>(); },
    };
    for (const auto& make : makers) {
        const std::unique_ptr<CQB_VemoCutter> maker = make();
        const CQB_VemoCutter& as_const = *maker;
        CQB_VemoCutMaterialPresetManager* expected = maker->GetMaterialPresetManager();
        EXPECT_EQ(maker->GetMaterialPresetManagerFor(1, 2, 3), expected) << maker->GetMakerId();
        EXPECT_EQ(as_const.GetMaterialPresetManagerFor(1, 2, 3), expected) << maker->GetMakerId();
    }
}

}  // namespace
