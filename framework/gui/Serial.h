// The serial port control (a non-visual control owned by its window, like the Timer) and the
// system's serial ports as the program looks them up by name.
//
// The line is set up from the layout's codes when the port opens; a setting that the device
// cannot take (a pseudo-terminal has no speed and no DTR) is not an error.  The port is opened
// for this process alone.  DataAvailable runs on the main thread while received bytes wait.
#pragma once

#include <functional>
#include <memory>

#include "gui/Control.h"
#include "io/SerialPortDirectory.h"
#include "runtime/Object.h"

class QSocketNotifier;
namespace fw {
class SerialSender;
}

// One serial port of the system, as the system's enumeration lists it.  Made only from the
// listing (System::SerialPort), so no text of the user's ever becomes a path that is opened.
class SerialPortInfo : public rt::Object {
 public:
  std::string ClassName() const override { return "SerialPort"; }
  const String& Name() const { return entry_.name; }
  const String& DevicePath() const { return entry_.devicePath; }
  const io::SerialPortEntry& Entry() const { return entry_; }

  // Framework and tests only: a port for a device that udev does not list (one end of a
  // pseudo-terminal pair in tests).
  static rt::Ref<SerialPortInfo> FromEntry(io::SerialPortEntry entry);

 private:
  explicit SerialPortInfo(io::SerialPortEntry entry) : entry_(std::move(entry)) {}
  io::SerialPortEntry entry_;
};

namespace System {
// The system's serial port of that name, or Nil.
rt::Ref<SerialPortInfo> SerialPort(const String& name);
int SerialPortCount();
}  // namespace System

class Serial : public Control {
 public:
  explicit Serial(int index = -1);
  ~Serial() override;

  // Pointing an open port at another device closes it first; pointing it at the device it
  // has open keeps it open.
  void SetSerialPort(rt::Ref<SerialPortInfo> port);
  rt::Ref<SerialPortInfo> SerialPort() const { return port_; }

  // Line settings as the layout codes them: Baud 0..15 (300 .. 230400; 8 is 9600), Bits 0..3
  // (5 .. 8 data bits), Parity 0 none, 1 odd, 2 even, Stop 0 one, 2 two stop bits.  They take
  // effect at the next Open.
  void SetBaud(int code) { baud_ = code; }
  void SetBits(int code) { bits_ = code; }
  void SetParity(int code) { parity_ = code; }
  void SetStop(int code) { stop_ = code; }
  void SetXON(bool on) { xon_ = on; }
  void SetCTS(bool on) { cts_ = on; }
  void SetDTR(bool on) { dtr_ = on; }

  // True when the port is open after the call.  On an open port: true and the port stays
  // open, unless its device has gone, in which case the port is closed and the result false.
  bool Open();
  // Drops what is left to send; a send it cuts off ends with SendComplete(false) and
  // LastErrorCode ECANCELED, before Close returns.
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // Sends the bytes of data as they are.  The device takes what it can at once; whatever it
  // cannot is sent while the event loop runs, so Write never waits for the line.  False when
  // the port is closed or its device failed at once: then nothing is left to send.
  bool Write(const String& data);
  // True after a Write whose bytes have not all left the port yet, until SendComplete.
  bool Sending() const;
  // Bytes written but not yet handed to the device.
  size_t BytesLeftToWrite() const;
  // Returns once what was written has left the port.  False when the device failed before it
  // had (an adapter pulled while the bytes go out); a closed port has nothing to send.  While
  // Sending it waits for the line: call it after SendComplete.
  bool Flush();
  // Everything received and not yet read, at once; empty when nothing is there.
  String ReadAll();
  // How many received bytes a ReadAll would give now.  What has arrived is taken from the
  // device and held for ReadAll, as the port's own reading does.
  size_t BytesAvailable();
  // errno of the last failed operation, 0 after a success: why Open, Write or Flush failed.
  // Flush on a closed port has nothing to wait for and leaves it as it was, so that a failed
  // Write's reason is still there after the Flush that follows it.
  int LastErrorCode() const { return lastError_; }

  std::function<void(Serial&)> DataAvailable;
  // Ends every Write that left bytes to send: allSent once the last of them has left the port,
  // false when the device failed, the line took nothing for the stall limit or the port was
  // closed (LastErrorCode says which).  Only the port's destruction ends a send unheard.
  std::function<void(Serial&, bool allSent)> SendComplete;

  // Framework and tests only: how long a line may take nothing before the send fails.
  void SetStallLimitMs(int ms);

  // Received bytes held for ReadAll are capped: past this the port stops reading until they
  // are taken, so a flood can neither freeze the window nor fill the memory.
  static constexpr size_t kMaxHeld = 1 << 20;

 private:
  void OnReadable();
  void OnSent(int error);
  // Moves up to limit bytes from the device into held_; false when the line has hung up.
  bool Receive(size_t limit);
  bool DeviceGone();
  bool Configure();
  // Close without a word: what the destructor does.
  void Release();

  rt::Ref<SerialPortInfo> port_;
  io::SerialPortEntry open_;  // the device the port has open
  int fd_ = -1;
  bool inReadable_ = false;
  bool hungUp_ = false;
  String held_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::unique_ptr<fw::SerialSender> sender_;
  int stallLimitMs_;
  int baud_ = 8, bits_ = 3, parity_ = 0, stop_ = 0;
  bool xon_ = false, cts_ = false, dtr_ = false;
  int lastError_ = 0;
};
