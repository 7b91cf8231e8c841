#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace eng {

class Engine;

/// How the game is shown and driven from the command line.
struct WindowOptions {
    int width = 540, height = 960;  ///< window size (portrait), or the offscreen size
    /// The size was asked for: a window opens at it rather than at the
    /// remembered or the screen-fitted size.
    bool sizeGiven = false;
    bool fullscreen = false;
    double seconds = 0;                ///< stop after this much game time; 0: until closed or quit
    std::filesystem::path screenshot;  ///< write the frame at screenshotAt (or the last one)
    double screenshotAt = -1;          ///< game seconds; below 0: the last frame
    std::filesystem::path script;      ///< scripted input
    std::filesystem::path record;      ///< write the play as a script here
    unsigned seed = 0;                 ///< the seed the run was given, for the recording
    std::string title = "Rubberhook";
    std::string icon = "Image/UI/AppIcon";  ///< a picture of the content, by path
};

/// A window's place on the desktop.
struct WindowPlace {
    int x = 0, y = 0, width = 540, height = 960;
    bool fullscreen = false;
    bool placed = false;  ///< x and y are known; otherwise centred
};

/// Where a window opens: the size asked for; else the place remembered in the
/// settings store when it still lies on the usable area; else a portrait
/// window about 85 % of the usable height, centred. usable is the area of
/// the screen free of panels (x, y, w, h); remembered may be null.
WindowPlace ChooseWindowPlace(const WindowOptions& options, const WindowPlace* remembered, int usableX, int usableY,
                              int usableW, int usableH);

/// Parses "540x960"; false (and nothing changed) when malformed.
bool ParseSize(const std::string& text, int& width, int& height);

/// Opens a resizable window and runs the game in real time at the target
/// frame rate: window events become touches and keys, closing quits.
/// Returns the process exit code.
int RunWindow(Engine& engine, const WindowOptions& options);

/// A real-time clock for headless runs that moves 1/60 s with each frame
/// RunOffscreen runs, so waits in real seconds take as many frames on every
/// run and on every machine. Give it to the engine's config.
std::function<double()> OffscreenClock();

/// Runs headless as fast as the machine allows at 1/60 s a frame, feeding
/// the script and drawing offscreen only the frames a screenshot asks for.
int RunOffscreen(Engine& engine, const WindowOptions& options);

}  // namespace eng
