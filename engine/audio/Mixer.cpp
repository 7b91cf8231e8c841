/*
 * Opens the mixer library at run time and looks up its functions by name into a table of pointers.
 * Mixer::Get runs Open once and keeps the answer, a complete table or null, so a failed open is
 * not tried again.
 */
#include "engine/audio/Mixer.h"

#include <dlfcn.h>

#include "engine/log/Log.h"

namespace eng {

namespace {

template <class F>
bool Find(void* library, const char* name, F& to) {
    to = reinterpret_cast<F>(dlsym(library, name));
    if (!to) Log::Error("Mixer: {} has no {}", RH_MIXER_SONAME, name);
    return to != nullptr;
}

const Mixer* Open() {
    // Kept open for the life of the process: the mixer's own threads run from it.
    void* library = dlopen(RH_MIXER_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        Log::Error("Mixer: {} could not be opened ({}); playing silently", RH_MIXER_SONAME, why ? why : "");
        return nullptr;
    }
    static Mixer m;
    bool all = true;
    // Find stands to the left of && so that it runs for every name: after one missing function the
    // later ones are still looked up and logged.
    auto find = [&](const char* name, auto& to) { all = Find(library, name, to) && all; };
    find("Mix_OpenAudio", m.OpenAudio);
    find("Mix_CloseAudio", m.CloseAudio);
    find("Mix_AllocateChannels", m.AllocateChannels);
    find("Mix_HaltChannel", m.HaltChannel);
    find("Mix_PlayChannelTimed", m.PlayChannelTimed);
    find("Mix_GetChunk", m.GetChunk);
    find("Mix_Volume", m.Volume);
    find("Mix_LoadWAV_RW", m.LoadWAV_RW);
    find("Mix_FreeChunk", m.FreeChunk);
    return all ? &m : nullptr;
}

}  // namespace

const Mixer* Mixer::Get() {
    static const Mixer* opened = Open();
    return opened;
}

}  // namespace eng
