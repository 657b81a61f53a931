// The serial port control and the system's serial ports.
// (Placeholder until the serial link lands: no port is found and Open fails.)
#pragma once

#include <functional>

#include "gui/Control.h"
#include "runtime/Object.h"

// One serial port of the system, as the system's enumeration lists it.
class SerialPortInfo : public rt::Object {
 public:
  SerialPortInfo(String name, String devicePath)
      : name_(std::move(name)), devicePath_(std::move(devicePath)) {}
  std::string ClassName() const override { return "SerialPort"; }
  const String& Name() const { return name_; }
  const String& DevicePath() const { return devicePath_; }

 private:
  String name_, devicePath_;
};

namespace System {
// The system's serial port of that name, or Nil.
rt::Ref<SerialPortInfo> SerialPort(const String& name);
}  // namespace System

class Serial : public Control {
 public:
  explicit Serial(int index = -1) : Control() { (void)index; }
  void SetSerialPort(rt::Ref<SerialPortInfo> port) { port_ = std::move(port); }
  rt::Ref<SerialPortInfo> SerialPort() const { return port_; }
  // Line settings as the layout codes them.
  void SetBaud(int) {}
  void SetBits(int) {}
  void SetParity(int) {}
  void SetStop(int) {}
  void SetXON(bool) {}
  void SetCTS(bool) {}
  void SetDTR(bool) {}
  bool Open() { return false; }
  void Close() {}
  void Write(const String&) {}
  void Flush() {}
  String ReadAll() { return {}; }

  std::function<void(Serial&)> DataAvailable;

 private:
  rt::Ref<SerialPortInfo> port_;
};
