// The present serial ports as the USB chip links see their COM ports: numbered, with instance id
// and description; USB ids in device texts; the device node behind a port.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/text/wstring.h"
#include "cutting/links/device_port.h"
#include "platform/serial/serial_line.h"

namespace tarnix::cutting {

struct ComPort {
    std::int32_t number = 0;
    CQB_WString instanceId;
    CQB_WString description;
    std::string node;
    std::string stableName;
};

// In the order of their numbers.
std::vector<ComPort> present_com_ports();

// ASCII upper case made lower case.
CQB_WString lower_copy(const CQB_WString& text);

// Whether the lower-cased text holds "vid_xxxx&pid_yyyy", or with `allowPlus` also
// "vid_xxxx+pid_yyyy" (four lower-case hexadecimal digits each).
bool text_has_usb_ids(const wchar_t* lowerText, std::int32_t vendorId, std::int32_t productId,
                      bool allowPlus);

// The first present port whose lower-cased instance id holds the USB ids in either form; false
// when none does.
bool find_com_port_by_ids(std::int32_t vendorId, std::int32_t productId, ComPort& found);

// The device node to open for `port`: its path when set, else the present port of its index.
// `shown` is what a log names ("COM<n>" when nothing is present). False when there is none.
// Why a device node did not open, for the user: a missing group membership or a missing
// device in words, else the system's text for the errno.
std::wstring port_open_failure_text(int error);

bool com_port_node(const CQB_DevicePort& port, std::string& node, std::string& shown);

// Opens that node on `line`. On failure `error` is the open's errno, ENOENT when there is no
// node; `shown` as above.
bool open_com_port(const CQB_DevicePort& port, tarnix::platform::SerialLine& line,
                   std::string& shown, int& error);

}  // namespace tarnix::cutting
