// The runtime's real plug-in host, seen through a resolver that tests can bend: names can be
// hidden (the host "does not offer" them) or replaced, and every request is counted.
#pragma once

#include <map>
#include <set>
#include <string>

#include "HostCallbacks.h"
#include "REALplugin.h"
#include "runtime/HostString.h"
#include "runtime/Object.h"
#include "runtime/PluginHost.h"

struct TestHost {
  static inline std::set<std::string> hidden;
  static inline std::map<std::string, REALproc> replaced;
  static inline std::map<std::string, int> asked;

  static REALproc Resolve(const char* name) {
    ++asked[name];
    if (hidden.count(name)) return nullptr;
    if (auto it = replaced.find(name); it != replaced.end()) return it->second;
    return rt::PluginResolve(name);
  }
  static void Reset() {
    hidden.clear();
    replaced.clear();
    asked.clear();
  }
};

// The host object behind a handle, adopting the handle's reference.
inline rt::Ref<rt::Object> Adopt(REALobjectStruct h) {
  return rt::Ref<rt::Object>::Adopt(reinterpret_cast<rt::Object*>(h));
}
inline rt::Ref<rt::HostString> Adopt(REALstringStruct h) {
  return rt::Ref<rt::HostString>::Adopt(reinterpret_cast<rt::HostString*>(h));
}
// The same for what the support code hands over in an owning handle.
inline rt::Ref<rt::Object> Adopt(HostObject h) { return Adopt(h.Detach()); }
inline rt::Ref<rt::HostString> Adopt(HostString h) { return Adopt(h.Detach()); }
