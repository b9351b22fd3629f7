// The port kind codes shared by port descriptors, transports, the cutter connection and the model
// settings.
#pragma once

#include <cstdint>

namespace CQB_PortKind {
inline constexpr std::int32_t kUsb = 0;
inline constexpr std::int32_t kSerial = 1;
inline constexpr std::int32_t kBluetooth = 2;
inline constexpr std::int32_t kParallel = 3;
inline constexpr std::int32_t kPrinter = 4;
inline constexpr std::int32_t kLocalNetwork = 5;
inline constexpr std::int32_t kAirPrint = 6;
inline constexpr std::int32_t kTcp = 7;
inline constexpr std::int32_t kBluetoothLE = 8;
inline constexpr std::int32_t kFile = 9;
// A server reached over TCP: the second TCP kind.
inline constexpr std::int32_t kServer = 10;
inline constexpr std::int32_t kUsbPrinterClass = 11;
}  // namespace CQB_PortKind
