// The tables are filled here, so the names keep their meaning as SDL's own.
#define RH_SDL_TABLES_ONLY
#include "engine/platform/SdlLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "engine/log/Log.h"

namespace eng::sdl {

namespace {

// Set once the core table is completely bound; Img() and Fonts() leave it alone.
std::atomic<bool> g_opened{false};

[[noreturn]] void Fail(const char* soname, const char* what) {
    Log::Error("{} {}; the game cannot go on without it", soname, what);
    std::exit(1);
}

void* Open(const char* soname) {
    // Kept open for the life of the process.
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        // The loader's own reason is logged first, as Fail() only names the library and ends the
        // process.
        Log::Error("{}: {}", soname, why ? why : "not found");
        Fail(soname, "could not be opened");
    }
    return library;
}

template <class F>
void Bind(void* library, const char* soname, const char* name, F& to) {
    // F is deduced from the table's field, so the untyped address gets the signature declared in
    // SDL's header.
    to = reinterpret_cast<F>(dlsym(library, name));
    if (!to) Fail(soname, (std::string("has no ") + name).c_str());
}

}  // namespace

// Expects locals named library, soname and table where it is used. The name serves as both the
// symbol to look up and the field to fill.
#define RH_SDL_BIND(f) Bind(library, soname, #f, table.f);

const CoreFunctions& Sdl() {
    // A local static is initialised once, even when threads race to the first call; later calls
    // just return the filled table.
    static const CoreFunctions core = [] {
        CoreFunctions table;
        const char* soname = RH_SDL2_SONAME;
        void* library = Open(soname);
        RH_SDL_FUNCTIONS(RH_SDL_BIND)
        g_opened = true;
        return table;
    }();
    return core;
}

const ImageFunctions& Img() {
    static const ImageFunctions image = [] {
        ImageFunctions table;
        const char* soname = RH_SDL2_IMAGE_SONAME;
        void* library = Open(soname);
        RH_IMG_FUNCTIONS(RH_SDL_BIND)
        return table;
    }();
    return image;
}

const FontFunctions& Fonts() {
    static const FontFunctions fonts = [] {
        FontFunctions table;
        const char* soname = RH_SDL2_TTF_SONAME;
        void* library = Open(soname);
        RH_TTF_FUNCTIONS(RH_SDL_BIND)
        return table;
    }();
    return fonts;
}

#undef RH_SDL_BIND

bool Opened() {
    return g_opened;
}

}  // namespace eng::sdl
