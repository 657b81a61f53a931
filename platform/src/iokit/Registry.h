// The I/O registry's tree: one scan of its records, and the entries that callers hold by handle
// number.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "IOObject.h"
#include "Records.h"

namespace tdeio {

enum class Plane { USB, Service };
// The plane of a name; nothing for a plane the registry does not have.
bool PlaneNamed(const char* name, Plane& plane);

class Entry;

// One scan of the registry: every USB device, interface and USB tty present then.
class View : public std::enable_shared_from_this<View> {
 public:
  static std::shared_ptr<View> Scan();
  // The entries directly below the entry with that system path ("" is the root) in a plane,
  // in udev's order.
  std::vector<std::shared_ptr<Entry>> ChildrenOf(const std::string& sysPath, Plane plane);
  // The record of the entry above, or null when the entry is at the top (below the root).
  RecordPtr ParentOf(const Record& record) const;
  std::shared_ptr<Entry> EntryFor(const RecordPtr& record);
  std::shared_ptr<Entry> Root();

 private:
  void Add(RecordPtr record);
  // The key of the entry above a record in the IOService plane; "" for the root.
  std::string_view ParentKey(const Record& record) const;
  void IndexChildren();

  std::vector<RecordPtr> records_;
  std::map<std::string, RecordPtr, std::less<>> bySysPath_;
  // Positions in records_ of each entry's children, in udev's order, by the parent's key; the
  // keys view the records' own strings.  Made once per scan, so that a walk of the whole tree
  // reads each record once.
  std::unordered_map<std::string_view, std::vector<size_t>> childrenOf_;
  // One entry object per record while someone holds it, so that its handle number is stable.
  std::map<std::string, std::weak_ptr<Entry>> entries_;
};

class Entry : public IOObject {
 public:
  // view may be null: the entry then scans the registry the first time it needs its
  // neighbours (an entry made for a notification has none yet).
  Entry(RecordPtr record, std::shared_ptr<View> view)
      : record_(std::move(record)), view_(std::move(view)) {}
  const char* ClassName() const override { return record_->className.c_str(); }
  bool ConformsTo(std::string_view className) const override;

  const Record& Rec() const { return *record_; }
  bool InPlane(Plane plane) const;
  std::vector<std::shared_ptr<Entry>> Children(Plane plane);
  std::string Path(Plane plane);
  // The value of key in this entry or the first entry above it that has it; retained.
  CFTypeRef SearchAbove(Plane plane, CFStringRef key);

 private:
  View& Neighbours();
  RecordPtr record_;
  std::shared_ptr<View> view_;
};

}  // namespace tdeio
