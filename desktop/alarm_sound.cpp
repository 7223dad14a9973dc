// SPDX-License-Identifier: MIT
#include "desktop/alarm_sound.h"

#include <dlfcn.h>

#include <canberra.h>

namespace {
// One sound at a time per context: each play cancels the one before by this id.
constexpr uint32_t kSoundId = 1;

// The libcanberra calls as function pointers. Their types come from canberra.h through decltype,
// which does not evaluate its operand, so the compiler checks each call while the addresses come
// from dlsym at run time.
struct CanberraLibrary {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_play) play = nullptr;
    decltype(&ca_context_cancel) cancel = nullptr;

    // Loaded once and kept: unloading a library that may have started its own
    // threads and output modules is not safe.
    static const CanberraLibrary* Get() {
        // A null result is kept as well, so a library that failed to load is not tried again in
        // this process.
        static const CanberraLibrary* const library = Load();
        return library;
    }

private:
    static const CanberraLibrary* Load() {
        void* handle = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return nullptr;
        auto* library = new CanberraLibrary;
        library->create = reinterpret_cast<decltype(create)>(dlsym(handle, "ca_context_create"));
        library->destroy = reinterpret_cast<decltype(destroy)>(dlsym(handle, "ca_context_destroy"));
        library->changeProps = reinterpret_cast<decltype(changeProps)>(dlsym(handle, "ca_context_change_props"));
        library->play = reinterpret_cast<decltype(play)>(dlsym(handle, "ca_context_play"));
        library->cancel = reinterpret_cast<decltype(cancel)>(dlsym(handle, "ca_context_cancel"));
        // All five or none: callers test only the library pointer and then call through any
        // member.
        if (!library->create || !library->destroy || !library->changeProps || !library->play || !library->cancel) {
            delete library;
            return nullptr;
        }
        return library;
    }
};

class CanberraSound : public AlarmSound {
public:
    ~CanberraSound() override { Stop(); }

    bool Play(const ReminderSound& sound) override {
        if (!Open()) return false;
        m_library->cancel(m_context, kSoundId);
        if (!sound.file.empty()) {
            return m_library->play(m_context, kSoundId, CA_PROP_MEDIA_FILENAME, sound.file.c_str(),
                                   CA_PROP_EVENT_DESCRIPTION, "reminder due", nullptr) == CA_SUCCESS;
        }
        return m_library->play(m_context, kSoundId, CA_PROP_EVENT_ID, sound.themeSound.c_str(),
                               CA_PROP_EVENT_DESCRIPTION, "reminder due", nullptr) == CA_SUCCESS;
    }

    void Stop() override {
        // Without a context there may be no library either, so this test must come before any call
        // through m_library.
        if (m_context == nullptr) return;
        m_library->cancel(m_context, kSoundId);
        m_library->destroy(m_context);
        // Makes a second Stop, such as the destructor's, do nothing instead of destroying the
        // context twice.
        m_context = nullptr;
    }

private:
    bool Open() {
        if (m_context != nullptr) return true;
        m_library = CanberraLibrary::Get();
        if (m_library == nullptr || m_library->create(&m_context) != CA_SUCCESS) {
            // Null is how Open and Stop recognise that nothing is open, so a failed create leaves
            // nothing to destroy and the next Play tries again.
            m_context = nullptr;
            return false;
        }
        m_library->changeProps(m_context, CA_PROP_APPLICATION_NAME, "TavroHelper", nullptr);
        return true;
    }

    const CanberraLibrary* m_library = nullptr;
    ca_context* m_context = nullptr;
};
}  // namespace

std::unique_ptr<AlarmSound> MakeCanberraSound() { return std::make_unique<CanberraSound>(); }
