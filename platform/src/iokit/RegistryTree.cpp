// The registry's tree: one scan of the records, the entries below and above each, their paths
// in a plane, and the searches of their properties.
#include <cstring>

#include "Registry.h"

namespace tdeio {
namespace {

bool InPlaneOf(Record::Kind kind, Plane plane) {
  // The USB plane shows only the root and devices, while the service plane shows interfaces and
  // ttys too.
  return plane == Plane::Service || kind == Record::Kind::Root || kind == Record::Kind::Device;
}

}  // namespace

bool PlaneNamed(const char* name, Plane& plane) {
  if (!name) return false;
  if (std::strcmp(name, kIOUSBPlane) == 0) {
    plane = Plane::USB;
    return true;
  }
  if (std::strcmp(name, kIOServicePlane) == 0) {
    plane = Plane::Service;
    return true;
  }
  return false;
}

std::shared_ptr<View> View::Scan() {
  auto v = std::make_shared<View>();
  v->Add(NewRootRecord());
  // The root is added first and the index built only after every record is in, since ParentKey
  // looks parents up in bySysPath_.
  for (RecordPtr& r : ScanRecords()) v->Add(std::move(r));
  v->IndexChildren();
  return v;
}

void View::Add(RecordPtr record) {
  bySysPath_[record->sysPath] = record;
  records_.push_back(std::move(record));
}

std::string_view View::ParentKey(const Record& r) const {
  // A device whose hub is not a USB device here (a root hub's host controller) hangs from the
  // root.
  if (r.kind == Record::Kind::Device && !bySysPath_.count(r.parentSysPath)) return "";
  return r.parentSysPath;
}

void View::IndexChildren() {
  // The keys view the records' own strings, which records_ keeps alive.
  childrenOf_.clear();
  for (size_t i = 0; i < records_.size(); ++i)
    if (records_[i]->kind != Record::Kind::Root) childrenOf_[ParentKey(*records_[i])].push_back(i);
}

std::vector<std::shared_ptr<Entry>> View::ChildrenOf(const std::string& sysPath, Plane plane) {
  std::vector<std::shared_ptr<Entry>> out;
  auto it = childrenOf_.find(sysPath);
  if (it == childrenOf_.end()) return out;
  for (size_t i : it->second)
    if (InPlaneOf(records_[i]->kind, plane)) out.push_back(EntryFor(records_[i]));
  return out;
}

RecordPtr View::ParentOf(const Record& record) const {
  if (record.kind == Record::Kind::Root) return nullptr;
  auto it = bySysPath_.find(ParentKey(record));
  return it == bySysPath_.end() ? nullptr : it->second;
}

std::shared_ptr<Entry> View::Root() { return EntryFor(bySysPath_.at("")); }

std::shared_ptr<Entry> View::EntryFor(const RecordPtr& record) {
  auto& slot = entries_[record->sysPath];
  // Returns the entry still held for this sysPath, or a new one sharing this view, so its handle
  // stays the same.
  if (auto e = slot.lock()) return e;
  auto e = std::make_shared<Entry>(record, shared_from_this());
  slot = e;
  return e;
}

bool Entry::ConformsTo(std::string_view className) const {
  // The class chain of each kind of entry, most derived first.
  static const std::map<std::string, std::vector<std::string>, std::less<>> chains = {
      {"IOUSBRootHubDevice", {"IOUSBRootHubDevice", "IOUSBHubDevice", "IOUSBDevice"}},
      {"IOUSBHubDevice", {"IOUSBHubDevice", "IOUSBDevice"}},
      {"IOUSBDevice", {"IOUSBDevice"}},
      {"IOUSBInterface", {"IOUSBInterface"}},
      {"IOSerialBSDClient", {"IOSerialBSDClient"}},
  };
  if (className == "IORegistryEntry") return true;
  if (className == "IOService") return record_->kind != Record::Kind::Root;
  auto it = chains.find(record_->className);
  // A class with no chain matches only its own name, e.g. the root's.
  if (it == chains.end()) return className == record_->className;
  for (const auto& c : it->second)
    if (c == className) return true;
  return false;
}

bool Entry::InPlane(Plane plane) const { return InPlaneOf(record_->kind, plane); }

View& Entry::Neighbours() {
  if (!view_) view_ = View::Scan();
  return *view_;
}

std::vector<std::shared_ptr<Entry>> Entry::Children(Plane plane) {
  if (!InPlane(plane)) return {};
  return Neighbours().ChildrenOf(record_->sysPath, plane);
}

std::string Entry::Path(Plane plane) {
  const std::string prefix = plane == Plane::USB ? kIOUSBPlane ":/" : kIOServicePlane ":/";
  std::vector<std::string> parts;
  View& view = Neighbours();
  // Climbs by the service-plane parent in either plane, stopping at the root or at a parent
  // missing from the view.
  for (const Record* r = record_.get(); r && r->kind != Record::Kind::Root;) {
    parts.push_back(r->location.empty() ? r->name : r->name + "@" + r->location);
    r = view.ParentOf(*r).get();  // the view holds its records
  }
  std::string path = prefix;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (it != parts.rbegin()) path += "/";
    path += *it;
  }
  return path;
}

CFTypeRef Entry::SearchAbove(Plane plane, CFStringRef key) {
  View& view = Neighbours();
  for (const Record* r = record_.get(); r; r = view.ParentOf(*r).get()) {
    if (!InPlaneOf(r->kind, plane)) continue;
    // Records outside the plane are skipped but climbed through; the value found is retained for
    // the caller.
    if (const void* v = CFDictionaryGetValue(r->properties.get(), key)) return CFRetain(v);
  }
  return nullptr;
}

}  // namespace tdeio
