// The port scans that fill the cut settings window's port lists for USB, serial, parallel,
// USB printer-class and printer connections.
#pragma once

#include "cutting/links/device_port.h"

// USB printer class: the first present printer interface whose lower-cased device path matches
// the list's USB id list, as a printer port with the device path as `name` and the last part of
// its instance id as `serial`. Nothing without an id list. False when the devices cannot be
// listed.
bool FindUsbPrinterPort(CQB_DevicePortList& list);
// USB with an id list: every such interface, each as a printer port with `name`, `instanceId`
// and `serial`. False when the devices cannot be listed.
bool ListUsbPrinterPorts(CQB_DevicePortList& list);
// Serial: the list holds COM1 to COM99 in order; each present serial port numbered below 100
// gives its description as the `name` of the entry at its number minus one. True.
bool FillComPortNames(CQB_DevicePortList& ports);
// Serial: one entry per present port numbered below 100, in its number's order: the number as
// `index`, the "/dev/serial/by-id" name (else the device node) as `name` and the stable name as
// `path`, so the list shows "COMn (name)" and no number without a device. True.
bool ListPresentComPorts(CQB_DevicePortList& list);
// Parallel: the list holds LPT1 to LPT99 in order; each present printer port gives its
// description as the `name` of the entry at its number minus one. True.
bool FillParallelPortNames(CQB_DevicePortList& ports);
// Printer: every local print queue in the server's order, as a printer port with `index` 1, 2,
// 3 ... and the queue name as `name`. False when the server lists none (nothing is added).
bool ListSpoolerPrinters(CQB_DevicePortList& list);
