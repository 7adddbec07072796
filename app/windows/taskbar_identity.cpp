/*
 * Sets and reads a window's AppUserModel properties through the shell's property store for that
 * window. Each public call starts COM with ComScope for its own duration, gets the store from
 * storeOf, and then writes or reads strings. setText allocates each string with the COM task
 * allocator so that PropVariantClear can free it. giveProgramIdentity commits the store only after
 * all four writes succeed.
 */
#include "app/windows/taskbar_identity.h"

#include <cstring>
#include <memory>

// After windows.h, which they build on.
#include <objbase.h>
#include <propkey.h>
#include <propsys.h>
#include <shellapi.h>

namespace vh::windows {
namespace {

// COM for the calling thread, for as long as the object lives; a thread that already has it in
// another model keeps it.
class ComScope {
 public:
  // A result of S_FALSE also counts as success, because the thread already had this model and it
  // still needs a matching CoUninitialize. A thread in another model gets a failure instead, so
  // the destructor leaves COM alone.
  ComScope() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComScope() {
    if (initialised_) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool initialised_;
};

struct StoreRelease {
  void operator()(IPropertyStore* store) const { store->Release(); }
};
using Store = std::unique_ptr<IPropertyStore, StoreRelease>;

// Returns null when the shell gives no store for the window. The store is released when the
// returned pointer goes away.
Store storeOf(HWND window) {
  IPropertyStore* store = nullptr;
  if (FAILED(SHGetPropertyStoreForWindow(window, IID_IPropertyStore,
                                         reinterpret_cast<void**>(&store))))
    return nullptr;
  return Store(store);
}

bool setText(IPropertyStore& store, const PROPERTYKEY& key, const std::wstring& text) {
  PROPVARIANT value;
  PropVariantInit(&value);
  // The count includes the terminating null. For a three-character text with two-byte wchar_t it
  // is (3 + 1) * 2 = 8 bytes, and memcpy copies that null from c_str().
  size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  value.vt = VT_LPWSTR;
  value.pwszVal = static_cast<wchar_t*>(CoTaskMemAlloc(bytes));
  if (value.pwszVal == nullptr) return false;
  std::memcpy(value.pwszVal, text.c_str(), bytes);
  bool set = SUCCEEDED(store.SetValue(key, value));
  // Frees the string allocated above, whether or not SetValue accepted it.
  PropVariantClear(&value);
  return set;
}

}  // namespace

std::wstring relaunchCommand(const std::wstring& executable) {
  return L"\"" + executable + L"\"";
}

bool giveProgramIdentity(HWND window, const std::wstring& executable) {
  ComScope com;
  Store store = storeOf(window);
  if (!store) return false;
  // The relaunch properties count only beside the identity, so it goes first.
  bool given = setText(*store, PKEY_AppUserModel_ID, appUserModelId) &&
               setText(*store, PKEY_AppUserModel_RelaunchCommand, relaunchCommand(executable)) &&
               setText(*store, PKEY_AppUserModel_RelaunchDisplayNameResource, L"Vornhall") &&
               setText(*store, PKEY_AppUserModel_RelaunchIconResource, executable + L",0");
  // Commit is reached only when every write succeeded, because && stops at the first false.
  return given && SUCCEEDED(store->Commit());
}

std::wstring identityOf(HWND window) {
  ComScope com;
  Store store = storeOf(window);
  if (!store) return {};
  PROPVARIANT value;
  PropVariantInit(&value);
  std::wstring identity;
  if (SUCCEEDED(store->GetValue(PKEY_AppUserModel_ID, &value)) && value.vt == VT_LPWSTR &&
      value.pwszVal != nullptr)
    identity = value.pwszVal;
  // Frees whatever GetValue left in the variant, including a value of another type that was not
  // read.
  PropVariantClear(&value);
  return identity;
}

}  // namespace vh::windows
