/*
 * Turns three lists of names into function tables and redirects ordinary SDL calls to them. Each
 * list is expanded twice: here to declare one typed pointer for each name, and in SdlLibrary.cpp
 * to look up the same names. The macros at the end replace a listed name with its field, reached
 * through Sdl(), Img() or Fonts(), so the first call through a table binds that whole library.
 * SdlLibrary.cpp defines RH_SDL_TABLES_ONLY to leave those macros out while it fills the tables.
 */
#pragma once
// SDL, SDL_image and SDL_ttf are opened the first time the game calls them
// rather than linked: a run without a window that draws no text and reads no
// PNG (the tests, the stage checker, a start timed to its first frame) loads
// none of them, nor the fifty-odd libraries SDL brings (X11, Wayland, the
// sound servers). Include this instead of <SDL.h>, <SDL_image.h> and
// <SDL_ttf.h>: each function below is then called through the table of its
// library, opened on first use. A function not listed does not link, so a
// new one is added to its list.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

// X is applied to each name, so one entry here yields both the field and its lookup. A new
// function also needs its redirecting macro at the end of the file: without that the call refers
// to SDL's own symbol, and with the macro but no entry here it names a field that does not exist.
#define RH_SDL_FUNCTIONS(X)               \
    X(SDL_AllocRW)                        \
    X(SDL_ConvertPixels)                  \
    X(SDL_ConvertSurfaceFormat)           \
    X(SDL_CreateRGBSurfaceWithFormat)     \
    X(SDL_CreateRGBSurfaceWithFormatFrom) \
    X(SDL_CreateRenderer)                 \
    X(SDL_CreateSoftwareRenderer)         \
    X(SDL_CreateTexture)                  \
    X(SDL_CreateWindow)                   \
    X(SDL_Delay)                          \
    X(SDL_DestroyRenderer)                \
    X(SDL_DestroyTexture)                 \
    X(SDL_DestroyWindow)                  \
    X(SDL_DisableScreenSaver)             \
    X(SDL_EnableScreenSaver)              \
    X(SDL_FillRects)                      \
    X(SDL_FreeRW)                         \
    X(SDL_FreeSurface)                    \
    X(SDL_FreeWAV)                        \
    X(SDL_GL_GetProcAddress)              \
    X(SDL_GameControllerClose)            \
    X(SDL_GameControllerFromInstanceID)   \
    X(SDL_GameControllerGetJoystick)      \
    X(SDL_GameControllerName)             \
    X(SDL_GameControllerOpen)             \
    X(SDL_GameControllerRumble)           \
    X(SDL_GetDisplayUsableBounds)         \
    X(SDL_GetError)                       \
    X(SDL_GetModState)                    \
    X(SDL_GetMouseState)                  \
    X(SDL_GetPerformanceCounter)          \
    X(SDL_GetPerformanceFrequency)        \
    X(SDL_GetRendererInfo)                \
    X(SDL_GetRendererOutputSize)          \
    X(SDL_GetWindowFlags)                 \
    X(SDL_GetWindowPosition)              \
    X(SDL_GetWindowSize)                  \
    X(SDL_GetWindowSizeInPixels)          \
    X(SDL_GetWindowSurface)               \
    X(SDL_InitSubSystem)                  \
    X(SDL_IsGameController)               \
    X(SDL_JoystickGetDeviceInstanceID)    \
    X(SDL_JoystickInstanceID)             \
    X(SDL_LoadWAV_RW)                     \
    X(SDL_LockSurface)                    \
    X(SDL_MapRGB)                         \
    X(SDL_NumJoysticks)                   \
    X(SDL_PollEvent)                      \
    X(SDL_QuitSubSystem)                  \
    X(SDL_RWFromFile)                     \
    X(SDL_RenderCopy)                     \
    X(SDL_RenderFillRect)                 \
    X(SDL_RenderFillRects)                \
    X(SDL_RenderGeometryRaw)              \
    X(SDL_RenderGetClipRect)              \
    X(SDL_RenderIsClipEnabled)            \
    X(SDL_RenderPresent)                  \
    X(SDL_RenderReadPixels)               \
    X(SDL_RenderSetClipRect)              \
    X(SDL_RenderSetViewport)              \
    X(SDL_SetHint)                        \
    X(SDL_SetRenderDrawBlendMode)         \
    X(SDL_SetRenderDrawColor)             \
    X(SDL_SetTextureAlphaMod)             \
    X(SDL_SetTextureBlendMode)            \
    X(SDL_SetTextureColorMod)             \
    X(SDL_SetTextureScaleMode)            \
    X(SDL_SetWindowFullscreen)            \
    X(SDL_SetWindowIcon)                  \
    X(SDL_UnlockSurface)                  \
    X(SDL_UpdateTexture)                  \
    X(SDL_UpdateWindowSurfaceRects)       \
    X(SDL_WasInit)

// Kept apart from the core list because these names are looked up in the SDL_image library, where
// a core SDL name does not belong.
#define RH_IMG_FUNCTIONS(X) \
    X(IMG_Load)             \
    X(IMG_SavePNG_RW)

// Looked up in the SDL_ttf library. An entry the installed library lacks ends the process when the
// table is filled, not when that function is called.
#define RH_TTF_FUNCTIONS(X)   \
    X(TTF_CloseFont)          \
    X(TTF_FontAscent)         \
    X(TTF_FontLineSkip)       \
    X(TTF_GlyphIsProvided32)  \
    X(TTF_GlyphMetrics32)     \
    X(TTF_Init)               \
    X(TTF_OpenFont)           \
    X(TTF_RenderUTF8_Blended) \
    X(TTF_SetFontHinting)     \
    X(TTF_SetFontOutline)     \
    X(TTF_SetFontStyle)       \
    X(TTF_WasInit)

namespace eng::sdl {

// For SDL_Delay this gives decltype(&::SDL_Delay) SDL_Delay = nullptr. The type comes from SDL's
// header, so arguments are checked as in a direct call, and decltype does not evaluate its
// operand, so no link to the library is needed. The leading :: picks the global function rather
// than the field being declared.
#define RH_SDL_MEMBER(f) decltype(&::f) f = nullptr;
// Fields are null only while the table is being filled: binding ends the process on a missing
// name, so callers of Sdl() need no null checks. Order does not matter, as fields are bound by
// name.
struct CoreFunctions {
    RH_SDL_FUNCTIONS(RH_SDL_MEMBER)
};
struct ImageFunctions {
    RH_IMG_FUNCTIONS(RH_SDL_MEMBER)
};
struct FontFunctions {
    RH_TTF_FUNCTIONS(RH_SDL_MEMBER)
};
#undef RH_SDL_MEMBER

/// The library, opened on the first call; a process that cannot open it stops with a log line
/// (the game cannot draw, read pictures or take input without it).
const CoreFunctions& Sdl();
// Opens SDL_image alone and does not make Opened() true.
const ImageFunctions& Img();
// Has its own table too, so reading pictures does not open SDL_ttf through this path, and drawing
// text does not open SDL_image.
const FontFunctions& Fonts();
/// Whether SDL has been opened yet: asking it what it has started would open it.
bool Opened();

}  // namespace eng::sdl

#ifndef RH_SDL_TABLES_ONLY
// A macro is not expanded again inside its own expansion, so the inner SDL_AllocRW stays the
// field's name. The leading :: makes it work from any namespace. These definitions must follow the
// SDL headers above, or they would rewrite the declarations there.
#define SDL_AllocRW (::eng::sdl::Sdl().SDL_AllocRW)
#define SDL_ConvertPixels (::eng::sdl::Sdl().SDL_ConvertPixels)
#define SDL_ConvertSurfaceFormat (::eng::sdl::Sdl().SDL_ConvertSurfaceFormat)
#define SDL_CreateRGBSurfaceWithFormat (::eng::sdl::Sdl().SDL_CreateRGBSurfaceWithFormat)
#define SDL_CreateRGBSurfaceWithFormatFrom (::eng::sdl::Sdl().SDL_CreateRGBSurfaceWithFormatFrom)
#define SDL_CreateRenderer (::eng::sdl::Sdl().SDL_CreateRenderer)
#define SDL_CreateSoftwareRenderer (::eng::sdl::Sdl().SDL_CreateSoftwareRenderer)
#define SDL_CreateTexture (::eng::sdl::Sdl().SDL_CreateTexture)
#define SDL_CreateWindow (::eng::sdl::Sdl().SDL_CreateWindow)
// SDL_Delay(5) becomes (::eng::sdl::Sdl().SDL_Delay)(5). The macro takes no parameters, so the
// bare name also works as a function pointer value.
#define SDL_Delay (::eng::sdl::Sdl().SDL_Delay)
#define SDL_DestroyRenderer (::eng::sdl::Sdl().SDL_DestroyRenderer)
#define SDL_DestroyTexture (::eng::sdl::Sdl().SDL_DestroyTexture)
// With the macro in place, &SDL_DestroyWindow is the address of the table's field, not of the
// function; a deleter type written as decltype(&SDL_DestroyWindow) would be a pointer to a
// pointer.
#define SDL_DestroyWindow (::eng::sdl::Sdl().SDL_DestroyWindow)
#define SDL_DisableScreenSaver (::eng::sdl::Sdl().SDL_DisableScreenSaver)
#define SDL_EnableScreenSaver (::eng::sdl::Sdl().SDL_EnableScreenSaver)
#define SDL_FillRects (::eng::sdl::Sdl().SDL_FillRects)
#define SDL_FreeRW (::eng::sdl::Sdl().SDL_FreeRW)
// Also frees surfaces from IMG_Load and TTF_RenderUTF8_Blended. Used that way it may be the first
// call through the core table, which makes Opened() true.
#define SDL_FreeSurface (::eng::sdl::Sdl().SDL_FreeSurface)
#define SDL_FreeWAV (::eng::sdl::Sdl().SDL_FreeWAV)
#define SDL_GL_GetProcAddress (::eng::sdl::Sdl().SDL_GL_GetProcAddress)
#define SDL_GameControllerClose (::eng::sdl::Sdl().SDL_GameControllerClose)
#define SDL_GameControllerFromInstanceID (::eng::sdl::Sdl().SDL_GameControllerFromInstanceID)
#define SDL_GameControllerGetJoystick (::eng::sdl::Sdl().SDL_GameControllerGetJoystick)
#define SDL_GameControllerName (::eng::sdl::Sdl().SDL_GameControllerName)
#define SDL_GameControllerOpen (::eng::sdl::Sdl().SDL_GameControllerOpen)
#define SDL_GameControllerRumble (::eng::sdl::Sdl().SDL_GameControllerRumble)
#define SDL_GetDisplayUsableBounds (::eng::sdl::Sdl().SDL_GetDisplayUsableBounds)
// IMG_GetError and TTF_GetError are macros for this name, so they come through the core table as
// well.
#define SDL_GetError (::eng::sdl::Sdl().SDL_GetError)
#define SDL_GetModState (::eng::sdl::Sdl().SDL_GetModState)
#define SDL_GetMouseState (::eng::sdl::Sdl().SDL_GetMouseState)
#define SDL_GetPerformanceCounter (::eng::sdl::Sdl().SDL_GetPerformanceCounter)
#define SDL_GetPerformanceFrequency (::eng::sdl::Sdl().SDL_GetPerformanceFrequency)
#define SDL_GetRendererInfo (::eng::sdl::Sdl().SDL_GetRendererInfo)
#define SDL_GetRendererOutputSize (::eng::sdl::Sdl().SDL_GetRendererOutputSize)
#define SDL_GetWindowFlags (::eng::sdl::Sdl().SDL_GetWindowFlags)
#define SDL_GetWindowPosition (::eng::sdl::Sdl().SDL_GetWindowPosition)
#define SDL_GetWindowSize (::eng::sdl::Sdl().SDL_GetWindowSize)
// One of SDL's later additions. As the whole list is bound at once, a library too old to have it
// stops the process on the first SDL call of any kind.
#define SDL_GetWindowSizeInPixels (::eng::sdl::Sdl().SDL_GetWindowSizeInPixels)
#define SDL_GetWindowSurface (::eng::sdl::Sdl().SDL_GetWindowSurface)
#define SDL_InitSubSystem (::eng::sdl::Sdl().SDL_InitSubSystem)
#define SDL_IsGameController (::eng::sdl::Sdl().SDL_IsGameController)
#define SDL_JoystickGetDeviceInstanceID (::eng::sdl::Sdl().SDL_JoystickGetDeviceInstanceID)
#define SDL_JoystickInstanceID (::eng::sdl::Sdl().SDL_JoystickInstanceID)
// SDL_LoadWAV is SDL's own macro over this and SDL_RWFromFile, so it works without an entry of its
// own.
#define SDL_LoadWAV_RW (::eng::sdl::Sdl().SDL_LoadWAV_RW)
#define SDL_LockSurface (::eng::sdl::Sdl().SDL_LockSurface)
#define SDL_MapRGB (::eng::sdl::Sdl().SDL_MapRGB)
#define SDL_NumJoysticks (::eng::sdl::Sdl().SDL_NumJoysticks)
#define SDL_PollEvent (::eng::sdl::Sdl().SDL_PollEvent)
#define SDL_QuitSubSystem (::eng::sdl::Sdl().SDL_QuitSubSystem)
#define SDL_RWFromFile (::eng::sdl::Sdl().SDL_RWFromFile)
#define SDL_RenderCopy (::eng::sdl::Sdl().SDL_RenderCopy)
#define SDL_RenderFillRect (::eng::sdl::Sdl().SDL_RenderFillRect)
#define SDL_RenderFillRects (::eng::sdl::Sdl().SDL_RenderFillRects)
#define SDL_RenderGeometryRaw (::eng::sdl::Sdl().SDL_RenderGeometryRaw)
#define SDL_RenderGetClipRect (::eng::sdl::Sdl().SDL_RenderGetClipRect)
#define SDL_RenderIsClipEnabled (::eng::sdl::Sdl().SDL_RenderIsClipEnabled)
#define SDL_RenderPresent (::eng::sdl::Sdl().SDL_RenderPresent)
#define SDL_RenderReadPixels (::eng::sdl::Sdl().SDL_RenderReadPixels)
#define SDL_RenderSetClipRect (::eng::sdl::Sdl().SDL_RenderSetClipRect)
#define SDL_RenderSetViewport (::eng::sdl::Sdl().SDL_RenderSetViewport)
#define SDL_SetHint (::eng::sdl::Sdl().SDL_SetHint)
#define SDL_SetRenderDrawBlendMode (::eng::sdl::Sdl().SDL_SetRenderDrawBlendMode)
#define SDL_SetRenderDrawColor (::eng::sdl::Sdl().SDL_SetRenderDrawColor)
#define SDL_SetTextureAlphaMod (::eng::sdl::Sdl().SDL_SetTextureAlphaMod)
#define SDL_SetTextureBlendMode (::eng::sdl::Sdl().SDL_SetTextureBlendMode)
#define SDL_SetTextureColorMod (::eng::sdl::Sdl().SDL_SetTextureColorMod)
#define SDL_SetTextureScaleMode (::eng::sdl::Sdl().SDL_SetTextureScaleMode)
#define SDL_SetWindowFullscreen (::eng::sdl::Sdl().SDL_SetWindowFullscreen)
#define SDL_SetWindowIcon (::eng::sdl::Sdl().SDL_SetWindowIcon)
#define SDL_UnlockSurface (::eng::sdl::Sdl().SDL_UnlockSurface)
#define SDL_UpdateTexture (::eng::sdl::Sdl().SDL_UpdateTexture)
#define SDL_UpdateWindowSurfaceRects (::eng::sdl::Sdl().SDL_UpdateWindowSurfaceRects)
// Even this question opens SDL. Code that may run without a window asks Opened() first, as
// Application.cpp and Haptics.cpp do.
#define SDL_WasInit (::eng::sdl::Sdl().SDL_WasInit)
#define IMG_Load (::eng::sdl::Img().IMG_Load)
#define IMG_SavePNG_RW (::eng::sdl::Img().IMG_SavePNG_RW)
#define TTF_CloseFont (::eng::sdl::Fonts().TTF_CloseFont)
#define TTF_FontAscent (::eng::sdl::Fonts().TTF_FontAscent)
#define TTF_FontLineSkip (::eng::sdl::Fonts().TTF_FontLineSkip)
// The 32 variants take full code points, so characters above U+FFFF, such as U+1F600, can be asked
// for.
#define TTF_GlyphIsProvided32 (::eng::sdl::Fonts().TTF_GlyphIsProvided32)
#define TTF_GlyphMetrics32 (::eng::sdl::Fonts().TTF_GlyphMetrics32)
// Opening the library does not initialise it: TTF_Init must still succeed before TTF_OpenFont is
// used.
#define TTF_Init (::eng::sdl::Fonts().TTF_Init)
#define TTF_OpenFont (::eng::sdl::Fonts().TTF_OpenFont)
#define TTF_RenderUTF8_Blended (::eng::sdl::Fonts().TTF_RenderUTF8_Blended)
#define TTF_SetFontHinting (::eng::sdl::Fonts().TTF_SetFontHinting)
#define TTF_SetFontOutline (::eng::sdl::Fonts().TTF_SetFontOutline)
#define TTF_SetFontStyle (::eng::sdl::Fonts().TTF_SetFontStyle)
#define TTF_WasInit (::eng::sdl::Fonts().TTF_WasInit)
#endif
