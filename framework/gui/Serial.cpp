#include "gui/Serial.h"

rt::Ref<SerialPortInfo> System::SerialPort(const String&) { return nullptr; }
