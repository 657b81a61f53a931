// The shared methods of MacUSBNotificationKWX that read a device through its handle: the BSD
// name found at or below it, and the strings and release number the device itself reports.
#pragma once

#include <cstdint>

#include "REALplugin.h"

REALstringStruct GetBSDName(int32_t deviceHandle);
bool GetUSBDeviceInfo(int32_t deviceHandle, REALstringStruct* vendor, REALstringStruct* product,
                      REALstringStruct* serialNumber, int32_t* revision);
